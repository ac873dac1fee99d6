// Helper of tst_payment_server: one workstation selling one unit of a product through a
// server database. Started twice at once by the suite.
//
//   payment_seller DBPATH USER PASSWORD PRODUCT_ID START_MSECS
//
// Connects, waits until START_MSECS (milliseconds since the epoch), writes a cash sale of one
// unit at 10.00 as the payment window does, and prints "RESULT <status> <sale id>" followed by
// its time, and one "MESSAGE <text>" line per message the cashier would have been shown.

#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6) {
        std::fprintf(stderr, "usage: payment_seller DBPATH USER PASSWORD PRODUCT_ID START_MSECS\n");
        return 2;
    }
    zo::test::MessageRecorder recorder;
    zoDa::binding().load();
    zoSc::binding().load();
    if (!ZO_DA(ConnectDB, a[1], a[2], a[3], nullptr)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(a[1]));
        return 3;
    }
    zo::sale::SaleLine line;
    line.productId = a[4].toInt();
    line.stockId = QStringLiteral("P%1").arg(line.productId);
    line.description = QStringLiteral("Last unit");
    line.qty = 1;
    line.unitPrice = zo::Money::fromCents(1000);
    zo::sale::SaleRecord sale;
    sale.userId = QStringLiteral("admin");
    sale.totalAmount = line.unitPrice;
    sale.totalPayment = line.unitPrice;
    sale.cashCustomerName = QStringLiteral("Workstation %1").arg(QCoreApplication::applicationPid());

    const qint64 start = a[5].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    QElapsedTimer t;
    t.start();
    const zo::sale::WriteResult r = zo::sale::WriteSale(ZO_DA(GetConnection), sale, { line });
    const qint64 ms = t.elapsed();
    zo::sale::ReportSaleNotWritten(r);
    std::printf("RESULT %d %d\n", int(r.status), r.saleId);
    std::printf("ELAPSED %lld ms from %lld\n", ms, start);
    for (const QString& m : recorder.texts())
        std::printf("MESSAGE %s\n", qPrintable(QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    ZO_DA(DisconnectDB);
    return 0;
}
