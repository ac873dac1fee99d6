// Helper of tst_payment_server: one workstation writing through a server database. Started
// several at once by the suite.
//
//   payment_seller DBPATH USER PASSWORD WORK START_MSECS [once]
//
// WORK is either a sale, "ID[:QTY],ID[:QTY]..." (lines in that order, 10.00 a unit; "credit:CUSTOMER_ID;"
// before them makes it a sale to that customer's account), or an addition of units through the
// Stock window's logic, "add:ID:QTY". Connects, waits until
// START_MSECS (milliseconds since the epoch), does the work, and prints "RESULT <status> <sale id>"
// (for an addition: "RESULT 0 <units>" or "RESULT 1 0"), its time, and one "MESSAGE <text>" line
// per message the cashier would have been shown. With "once" a sale is not tried again after a
// lock conflict.

#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "inventory/core/StockLogic.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6 && a.size() != 7) {
        std::fprintf(stderr, "usage: payment_seller DBPATH USER PASSWORD WORK START_MSECS [once]\n");
        return 2;
    }
    zo::test::MessageRecorder recorder;
    zoDa::binding().load();
    zoSc::binding().load();
    if (!ZO_DA(ConnectDB, a[1], a[2], a[3], nullptr)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(a[1]));
        return 3;
    }
    ZoConnection* c = ZO_DA(GetConnection);
    QString work = a[4];
    const bool once = a.size() == 7 && a[6] == QLatin1String("once");

    QVector<zo::sale::SaleLine> lines;
    zo::sale::SaleRecord sale;
    sale.userId = QStringLiteral("admin");
    sale.cashCustomerName = QStringLiteral("Workstation %1").arg(QCoreApplication::applicationPid());
    if (work.startsWith(QLatin1String("credit:"))) {
        sale.credit = true;
        sale.customerId = work.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 1, 1).toInt();
        sale.cashCustomerName.clear();
        work = work.section(QLatin1Char(';'), 1);
    }
    if (!work.startsWith(QLatin1String("add:"))) {
        for (const QString& item : work.split(QLatin1Char(','))) {
            zo::sale::SaleLine line;
            line.productId = item.section(QLatin1Char(':'), 0, 0).toInt();
            line.qty = item.contains(QLatin1Char(':')) ? item.section(QLatin1Char(':'), 1, 1).toInt() : 1;
            line.stockId = QStringLiteral("P%1").arg(line.productId);
            line.description = QStringLiteral("Last unit");
            line.unitPrice = zo::Money::fromCents(1000);
            sale.totalAmount = sale.totalAmount + line.unitPrice * line.qty;
            lines << line;
        }
        sale.totalPayment = sale.credit ? zo::Money {} : sale.totalAmount;
    }

    const qint64 start = a[5].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    QElapsedTimer t;
    t.start();
    if (work.startsWith(QLatin1String("add:"))) {
        const zo::inv::StockResult r = zo::inv::AddByQuantity(*c,
            work.section(QLatin1Char(':'), 1, 1).toInt(), 1, work.section(QLatin1Char(':'), 2, 2).toInt(),
            QStringLiteral("B%1").arg(QCoreApplication::applicationPid()), QString(), QString(),
            QStringLiteral("admin"));
        std::printf("RESULT %d %d\n", r.ok ? 0 : 1, r.count);
        if (!r.ok)
            std::printf(
                "MESSAGE %s\n", qPrintable(QString(r.error).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    } else {
        const zo::sale::WriteResult r = zo::sale::WriteSale(c, sale, lines, [once](int) { return !once; });
        // What the payment window does with a sale that was not written.
        if (const QString event = zo::sale::SaleFailureEvent(r); !event.isEmpty())
            ZO_SC(NewEvent, event, QStringLiteral("SALE"), 3);
        if (!r.ok())
            zo::SoundMessageDlg(zo::sale::SaleNotWrittenMessage(r), zo::MsgKind::Error, zo::mbOK);
        std::printf("RESULT %d %d\n", int(r.status), r.saleId);
    }
    std::printf("ELAPSED %lld ms from %lld\n", t.elapsed(), start);
    for (const QString& m : recorder.texts())
        std::printf("MESSAGE %s\n", qPrintable(QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    ZO_DA(DisconnectDB);
    return 0;
}
