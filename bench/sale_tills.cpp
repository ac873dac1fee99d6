// Load benchmark of several tills selling at once through a Firebird server on this machine.
//
//   bench_sale_tills --server HOST --dir FOLDER [--user U --password P] [--tills 1,2,4,8]
//                    [--sales N] [--products P] [--units U] [--mixed]
//
// Creates a database in FOLDER on the server at HOST (127.0.0.1 or another loopback address
// only; the server's login defaults to ZENTORO_TEST_SERVER_USER / _PASSWORD, as scripts/test.sh
// sets them). For each till count T it adds a fresh set of P products with U units each and
// starts T processes of itself (--till) at the same moment; together they try N cash sales of two
// lines (two different products, 1 unit each, in random order), so the stock runs out part way
// (2 N units wanted against P U in stock). Each till writes through the payment window's
// WriteSale. Printed per T: written sales per second (over the whole round, refusals included), p50 / p95
// time per sale, written and refused sales, wrongful refusals (a sale refused while the stock covered it:
// refused as busy or failed, or as short while both products still had a unit after the refusal; stock only
// goes down during the run, so that proves the stock covered the sale when it was refused) and the balance
// check (units at start = units left + units sold, and the units sold = what the tills counted). Every
// request goes to the given loopback address; each till stops after its share of sales.
//
// With --mixed, each round works on one customer's account instead: of its T tills (T >= 2) half
// sell on account to the customer (one unit, through WriteSale) and half take the customer's cash
// payments (RecordPayment), N operations in all. Printed per T: operations per second, p50 / p95
// time per operation, operations that failed, and the audit of the account (every receipt holds the
// outstanding before it less its amount; the outstanding is the credit sales less the receipts; the
// credit sales and payments are those the tills counted).

#include "customer/core/ReceivePayment.h"
#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/binding/zoDaHeader.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/LedgerAudit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

ZoConnection* db()
{
    return ZO_DA(GetConnection);
}

QString argValue(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const int i = int(args.indexOf(name));
    return i > 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// One till: --till DB USER PASSWORD FIRST_PRODUCT PRODUCTS SALES SEED START_MSECS
// Prints one line per sale: "<status> <ms> <wrongful 0/1> <units sold>".
int till(const QStringList& a)
{
    const int i = int(a.indexOf(QStringLiteral("--till")));
    if (i < 0 || i + 8 >= a.size())
        return 2;
    const QString path = a[i + 1];
    if (!ZO_DA(ConnectDB, path, a[i + 2], a[i + 3], nullptr)) {
        std::fprintf(stderr, "till: cannot connect to %s\n", qPrintable(path));
        return 3;
    }
    const int firstProduct = a[i + 4].toInt();
    const int products = a[i + 5].toInt();
    const int sales = a[i + 6].toInt();
    QRandomGenerator random(a[i + 7].toUInt());
    const qint64 start = a[i + 8].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    for (int s = 0; s < sales; ++s) {
        const int x = firstProduct + int(random.bounded(products));
        int y = x;
        while (y == x)
            y = firstProduct + int(random.bounded(products));
        QVector<zo::sale::SaleLine> lines;
        for (int id : { x, y }) {
            zo::sale::SaleLine l;
            l.productId = id;
            l.stockId = QString::number(id);
            l.description = QStringLiteral("Bench part");
            l.qty = 1;
            l.unitPrice = zo::Money::fromCents(1250);
            lines << l;
        }
        zo::sale::SaleRecord sale;
        sale.userId = QStringLiteral("admin");
        sale.totalAmount = zo::Money::fromCents(2500);
        sale.totalPayment = sale.totalAmount;
        sale.cashCustomerName = QStringLiteral("Till");
        QElapsedTimer t;
        t.start();
        const zo::sale::WriteResult r = zo::sale::WriteSale(db(), sale, lines);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        int wrongful = 0;
        if (!r.ok()) {
            // Stock only goes down while the tills run: both products still holding a unit now
            // means they held one when the sale was refused.
            const int left
                = db()->queryValue(QStringLiteral("SELECT COUNT(DISTINCT PRODUCT_ID) FROM PRODUCT_ITEM "
                                                  "WHERE PRODUCT_ID IN (?, ?)"),
                          { x, y })
                      .toInt();
            wrongful = left == 2 || r.status != zo::sale::WriteStatus::StockShort ? 1 : 0;
            if (wrongful)
                std::fprintf(stderr, "refused: %s\n", qPrintable(zo::sale::SaleNotWrittenMessage(r)));
        }
        std::printf("%d %.3f %d %d\n", int(r.status), ms, wrongful, r.ok() ? 2 : 0);
    }
    std::fflush(stdout);
    ZO_DA(DisconnectDB);
    return 0;
}

// One till of a mixed round: --account-till DB USER PASSWORD CUSTOMER PRODUCT KIND OPS START_MSECS,
// KIND "sell" or "pay". Prints one line per operation: "<0 written / 1 failed> <ms> <cents>".
int accountTill(const QStringList& a)
{
    const int i = int(a.indexOf(QStringLiteral("--account-till")));
    if (i < 0 || i + 8 >= a.size())
        return 2;
    if (!ZO_DA(ConnectDB, a[i + 1], a[i + 2], a[i + 3], nullptr)) {
        std::fprintf(stderr, "till: cannot connect to %s\n", qPrintable(a[i + 1]));
        return 3;
    }
    const int customer = a[i + 4].toInt();
    const int product = a[i + 5].toInt();
    const bool sell = a[i + 6] == QLatin1String("sell");
    const int ops = a[i + 7].toInt();
    const qint64 start = a[i + 8].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    for (int k = 0; k < ops; ++k) {
        // Payments and sales of different amounts, so that the account does not come out at 0.
        const zo::Money amount
            = zo::Money::fromCents(sell ? 100 + (k * 131 + customer) % 900 : 100 + (k * 97) % 500);
        QElapsedTimer t;
        t.start();
        bool ok = false;
        QString why;
        if (sell) {
            zo::sale::SaleLine l;
            l.productId = product;
            l.stockId = QString::number(product);
            l.description = QStringLiteral("Bench part");
            l.qty = 1;
            l.unitPrice = amount;
            zo::sale::SaleRecord sale;
            sale.customerId = customer;
            sale.userId = QStringLiteral("admin");
            sale.totalAmount = amount;
            sale.credit = true;
            const zo::sale::WriteResult r = zo::sale::WriteSale(db(), sale, { l });
            ok = r.ok();
            why = zo::sale::SaleNotWrittenMessage(r);
        } else {
            const zo::cust::PaymentResult r = zo::cust::RecordPayment(
                *db(), { customer, amount.toText(), {}, QStringLiteral("bench") }, QDate::currentDate());
            ok = r.ok();
            why = zo::cust::PaymentNotRecordedMessage(r);
        }
        if (!ok)
            std::fprintf(stderr, "failed: %s\n", qPrintable(why));
        std::printf("%d %.3f %lld\n", ok ? 0 : 1, double(t.nsecsElapsed()) / 1e6, ok ? amount.cents() : 0LL);
    }
    std::fflush(stdout);
    ZO_DA(DisconnectDB);
    return 0;
}

bool run(const QString& sql, const QVariantList& params = {})
{
    if (db()->execute(sql, params) < 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(db()->lastError()));
        return false;
    }
    return true;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The mixed rounds: for each till count, one fresh customer and one product with a unit for every
// sale; half the tills sell on account, half take payments. True when every round's account is exact.
bool mixedRounds(const QString& path, const QString& user, const QString& password,
    const QVector<int>& tillCounts, int totalOps, int category, int brand)
{
    std::printf("%d operations on one customer's account: sales on account beside payments\n", totalOps);
    std::printf("%5s %9s %9s %9s %8s %8s %8s %s\n", "tills", "ops/s", "p50 ms", "p95 ms", "sales", "payments",
        "failed", "account");
    bool allExact = true;
    for (int tills : tillCounts) {
        tills = std::max(2, tills);
        const int customer = int(db()->insertReturningId(
            QStringLiteral("INSERT INTO CUSTOMER (COMPANY_NAME) VALUES (?) RETURNING ID"),
            { QStringLiteral("Bench account %1").arg(tills) }));
        const int product = int(db()->insertReturningId(
            QStringLiteral(
                "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE, MIN_PRICE, "
                "TAG_PRICE, COST_PRICE, UNIT_MEASURE) VALUES ('Bench part', ?, ?, 1, 1, 1, 1, 'PC') "
                "RETURNING ID"),
            { category, brand }));
        if (customer <= 0 || product <= 0
            || !run(QStringLiteral("EXECUTE BLOCK AS DECLARE U INT = 0; BEGIN WHILE (U < %1) DO BEGIN "
                                   "INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (%2, 1); "
                                   "U = U + 1; END END")
                        .arg(totalOps)
                        .arg(product)))
            return false;

        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int t = 0; t < tills; ++t) {
            const int share = totalOps / tills + (t < totalOps % tills ? 1 : 0);
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QCoreApplication::applicationFilePath(),
                { "--account-till", path, user, password, QString::number(customer), QString::number(product),
                    t % 2 == 0 ? QStringLiteral("sell") : QStringLiteral("pay"), QString::number(share),
                    start });
        }
        std::vector<double> times;
        int sales = 0, payments = 0, failed = 0;
        qint64 soldCents = 0, paidCents = 0, lastEnd = 0;
        for (size_t t = 0; t < procs.size(); ++t) {
            QProcess& p = *procs[t];
            if (!p.waitForFinished(300000) || p.exitCode() != 0) {
                std::fprintf(stderr, "a till failed: %s\n", p.readAllStandardError().constData());
                return false;
            }
            lastEnd = std::max(lastEnd, QDateTime::currentMSecsSinceEpoch());
            const QByteArray err = p.readAllStandardError();
            if (!err.isEmpty())
                std::fprintf(stderr, "%s", err.constData());
            for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() != 3)
                    continue;
                times.push_back(f[1].toDouble());
                if (f[0].toInt() != 0) {
                    ++failed;
                    continue;
                }
                (t % 2 == 0 ? sales : payments) += 1;
                (t % 2 == 0 ? soldCents : paidCents) += f[2].toLongLong();
            }
        }
        const double seconds = double(lastEnd - start.toLongLong()) / 1000.0;
        const zo::test::LedgerAudit audit = zo::test::AuditLedger(*db(), customer);
        const bool exact = audit.exact() && failed == 0 && audit.sales.cents() == soldCents
            && audit.received.cents() == paidCents && audit.receipts == payments;
        std::printf(
            "%5d %9.1f %9.1f %9.1f %8d %8d %8d %s (%d of %d receipts wrong; outstanding %s = %s sold - "
            "%s received)%s\n",
            tills, double(sales + payments) / seconds, percentile(times, 0.5), percentile(times, 0.95), sales,
            payments, failed, exact ? "exact" : "WRONG", int(audit.wrong.size()), audit.receipts,
            qPrintable(audit.outstanding.toText()), qPrintable(audit.sales.toText()),
            qPrintable(audit.received.toText()), qPrintable(audit.error));
        std::fflush(stdout);
        // A round that did nothing has nothing exact about it.
        allExact = allExact && exact && sales > 0 && payments > 0;
    }
    std::printf("target (every account exact, no operation failed): %s\n", allExact ? "met" : "MISSED");
    return allExact;
}

} // namespace

int main(int argc, char** argv)
{
    zo::NameLocalTimeZoneOnce(); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    zoDa::binding().load();
    if (args.contains(QStringLiteral("--till")))
        return till(args);
    if (args.contains(QStringLiteral("--account-till")))
        return accountTill(args);

    const QString server = argValue(args, QStringLiteral("--server"));
    const QString dir = argValue(args, QStringLiteral("--dir"));
    const QString user = argValue(
        args, QStringLiteral("--user"), qEnvironmentVariable("ZENTORO_TEST_SERVER_USER", "SYSDBA"));
    const QString password
        = argValue(args, QStringLiteral("--password"), qEnvironmentVariable("ZENTORO_TEST_SERVER_PASSWORD"));
    const int totalSales = argValue(args, QStringLiteral("--sales"), QStringLiteral("2000")).toInt();
    const int products = argValue(args, QStringLiteral("--products"), QStringLiteral("40")).toInt();
    const int units = argValue(args, QStringLiteral("--units"), QStringLiteral("80")).toInt();
    QVector<int> tillCounts;
    for (const QString& t :
        argValue(args, QStringLiteral("--tills"), QStringLiteral("1,2,4,8")).split(QLatin1Char(',')))
        tillCounts << t.toInt();
    if (server.isEmpty() || dir.isEmpty() || totalSales < 1 || products < 2 || units < 1) {
        std::fprintf(stderr,
            "usage: bench_sale_tills --server HOST --dir FOLDER [--user U --password P] "
            "[--tills 1,2,4,8] [--sales N] [--products P] [--units U] [--mixed]\n");
        return 2;
    }
    if (!server.startsWith(QLatin1String("127.")) && server != QLatin1String("localhost")) {
        std::fprintf(stderr, "bench_sale_tills runs against a server on this machine only (127.0.0.1)\n");
        return 2;
    }

    zo::CreateOptions o;
    o.path = server + QLatin1Char(':') + dir + QStringLiteral("/tills-")
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    o.schemaDir = QCoreApplication::applicationDirPath() + QStringLiteral("/schema");
    o.dbUser = user;
    o.dbPassword = password;
    o.adminUser = QStringLiteral("admin");
    o.adminPassword = QStringLiteral("AdminBench1");
    const zo::CreateResult created = zo::CreateZentoroDatabase(o);
    if (!created.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(created.error));
        return 1;
    }
    if (!ZO_DA(ConnectDB, o.path, user, password, nullptr))
        return 1;
    if (!run("INSERT INTO CATEGORY (NAME, CODE) VALUES ('Bench', 'BN')")
        || !run("INSERT INTO BRAND (NAME, CODE) VALUES ('Bench', 'BN')"))
        return 1;
    const int category = db()->queryValue("SELECT MAX(ID) FROM CATEGORY").toInt();
    const int brand = db()->queryValue("SELECT MAX(ID) FROM BRAND").toInt();
    if (args.contains(QStringLiteral("--mixed"))) {
        const bool met = mixedRounds(o.path, user, password, tillCounts, totalSales, category, brand);
        ZO_DA(DisconnectDB);
        return met ? 0 : 1;
    }

    std::printf("%d sales of 2 lines in random product order over %d products x %d units (%d units wanted), "
                "server %s\n",
        totalSales, products, units, 2 * totalSales, qPrintable(server));
    std::printf("%5s %9s %9s %9s %8s %8s %9s %s\n", "tills", "sales/s", "p50 ms", "p95 ms", "written",
        "refused", "wrongful", "balance");
    bool allMet = true;
    for (int tills : tillCounts) {
        // A fresh set of products for this round, each with its units.
        const int first = db()->queryValue("SELECT COALESCE(MAX(ID), 0) + 1 FROM PRODUCT").toInt();
        if (!run(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INT = 0; DECLARE P INT; DECLARE U INT; BEGIN "
                "WHILE (I < %1) DO BEGIN "
                "INSERT INTO PRODUCT (ID, DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE, MIN_PRICE, "
                "TAG_PRICE, "
                "COST_PRICE, UNIT_MEASURE) VALUES (%2 + :I, 'Bench part', %3, %4, 12.5, 12.5, 12.5, 5, 'PC') "
                "RETURNING ID INTO :P; U = 0; "
                "WHILE (U < %5) DO BEGIN INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (:P, 1); "
                "U = U + 1; END I = I + 1; END END")
                     .arg(products)
                     .arg(first)
                     .arg(category)
                     .arg(brand)
                     .arg(units)))
            return 1;
        const QVariantList range { first, first + products - 1 };
        const int unitsAtStart
            = db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID BETWEEN ? AND ?", range)
                  .toInt();

        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int t = 0; t < tills; ++t) {
            const int share = totalSales / tills + (t < totalSales % tills ? 1 : 0);
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QCoreApplication::applicationFilePath(),
                { "--till", o.path, user, password, QString::number(first), QString::number(products),
                    QString::number(share), QString::number(1000 * tills + t + 1), start });
        }
        std::vector<double> times;
        int written = 0, refused = 0, wrongful = 0, soldCounted = 0;
        qint64 lastEnd = 0;
        for (auto& p : procs) {
            if (!p->waitForFinished(300000) || p->exitCode() != 0) {
                std::fprintf(stderr, "a till failed: %s\n", p->readAllStandardError().constData());
                return 1;
            }
            lastEnd = std::max(lastEnd, QDateTime::currentMSecsSinceEpoch());
            const QByteArray err = p->readAllStandardError();
            if (!err.isEmpty())
                std::fprintf(stderr, "%s", err.constData());
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() != 4)
                    continue;
                (f[0].toInt() == 0 ? written : refused) += 1;
                times.push_back(f[1].toDouble());
                wrongful += f[2].toInt();
                soldCounted += f[3].toInt();
            }
        }
        // The wall time of the round: from the common start to the last till's end.
        const double seconds = double(lastEnd - start.toLongLong()) / 1000.0;
        const int left
            = db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID BETWEEN ? AND ?", range)
                  .toInt();
        const int sold
            = db()->queryValue(
                      "SELECT COALESCE(SUM(QUANTITY), 0) FROM SALE_ITEM WHERE PRODUCT_ID BETWEEN ? AND ?",
                      range)
                  .toInt();
        const bool balanced = unitsAtStart == left + sold && sold == soldCounted;
        const double rate = double(written) / seconds;
        const double p50 = percentile(times, 0.5), p95 = percentile(times, 0.95);
        std::printf("%5d %9.1f %9.1f %9.1f %8d %8d %9d %s (%d = %d left + %d sold)\n", tills, rate, p50, p95,
            written, refused, wrongful, balanced ? "exact" : "WRONG", unitsAtStart, left, sold);
        std::fflush(stdout);
        allMet
            = allMet && written > 0 && wrongful == 0 && balanced && (tills != 8 || (rate >= 50 && p95 < 500));
    }
    std::printf("target (8 tills >= 50 sales/s, p95 < 500 ms, no wrongful refusal, exact balance): %s\n",
        allMet ? "met" : "MISSED");
    ZO_DA(DisconnectDB);
    return allMet ? 0 : 1;
}
