// Helper of tst_ledger_server: one workstation working on one customer's account through a server
// database. The suite starts two at once.
//
//   ledger_worker DBPATH USER PASSWORD CUSTOMER WORK COUNT START_MSECS
//
// WORK is "pay" (a cash payment), "credit:PRODUCT" (a sale on account of one unit of the product)
// or "cancel" (the cancel of the customer's last payment). Connects, waits until START_MSECS
// (milliseconds since the epoch), does the work COUNT times, and prints one line per operation:
// "OK <amount>" for a payment or a sale written, "OK 0" for a cancel made, "NONE" for a cancel
// that found nothing to cancel, or "FAILED <message>".

#include "customer/core/PaymentOverview.h"
#include "customer/core/ReceivePayment.h"
#include "foundation/binding/zoDaHeader.h"
#include "sale/core/PaymentLogic.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QThread>

#include <cstdio>

namespace {

// Amounts that differ between operations and workstations, 1.00 to 9.99.
zo::Money amountOf(int i)
{
    return zo::Money::fromCents(100 + (int(QCoreApplication::applicationPid()) * 7 + i * 131) % 900);
}

QString oneLine(QString s)
{
    return s.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString pay(ZoConnection& c, int customer, int i)
{
    const zo::Money cash = amountOf(i);
    zo::cust::PaymentResult r;
    // A busy account is tried again a few times, as the cashier would.
    for (int attempt = 0; attempt < 5; ++attempt) {
        r = zo::cust::RecordPayment(
            c, { customer, cash.toText(), {}, QStringLiteral("worker") }, QDate::currentDate());
        if (r.status != zo::cust::PaymentStatus::Busy)
            break;
    }
    return r.ok() ? QStringLiteral("OK ") + cash.toText()
                  : QStringLiteral("FAILED ") + oneLine(zo::cust::PaymentNotRecordedMessage(r));
}

QString sell(ZoConnection& c, int customer, int product, int i)
{
    zo::sale::SaleLine line;
    line.productId = product;
    line.qty = 1;
    line.stockId = QStringLiteral("P%1").arg(product);
    line.description = QStringLiteral("Account sale");
    line.unitPrice = amountOf(i);
    zo::sale::SaleRecord sale;
    sale.customerId = customer;
    sale.userId = QStringLiteral("admin");
    sale.totalAmount = line.unitPrice;
    sale.credit = true;
    const zo::sale::WriteResult r = zo::sale::WriteSale(&c, sale, { line });
    return r.ok() ? QStringLiteral("OK ") + sale.totalAmount.toText()
                  : QStringLiteral("FAILED ") + oneLine(zo::sale::SaleNotWrittenMessage(r));
}

QString cancel(ZoConnection& c, int customer)
{
    zo::cust::CancelResult r;
    for (int attempt = 0; attempt < 5; ++attempt) {
        r = zo::cust::CancelLastReceipt(c, customer, zo::cust::CancelKind::Payment);
        if (r.status != zo::cust::CancelStatus::Busy)
            break;
    }
    if (r.status == zo::cust::CancelStatus::NothingToCancel)
        return QStringLiteral("NONE");
    return r.ok() ? QStringLiteral("OK 0")
                  : QStringLiteral("FAILED ")
            + oneLine(zo::cust::CancelFailedMessage(zo::cust::CancelKind::Payment, r));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8) {
        std::fprintf(stderr, "usage: ledger_worker DBPATH USER PASSWORD CUSTOMER WORK COUNT START_MSECS\n");
        return 2;
    }
    zoDa::binding().load();
    if (!ZO_DA(ConnectDB, a[1], a[2], a[3], nullptr)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(a[1]));
        return 3;
    }
    ZoConnection* c = ZO_DA(GetConnection);
    const int customer = a[4].toInt();
    const QString work = a[5];
    const int count = a[6].toInt();
    const qint64 start = a[7].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    for (int i = 0; i < count; ++i) {
        QString line;
        if (work == QLatin1String("pay"))
            line = pay(*c, customer, i);
        else if (work.startsWith(QLatin1String("credit:")))
            line = sell(*c, customer, work.section(QLatin1Char(':'), 1, 1).toInt(), i);
        else if (work == QLatin1String("cancel"))
            line = cancel(*c, customer);
        else
            line = QStringLiteral("FAILED unknown work ") + work;
        std::printf("%s\n", qPrintable(line));
    }
    std::fflush(stdout);
    ZO_DA(DisconnectDB);
    return 0;
}
