// Benchmark: the outstanding balance of a customer with 500 credit sales and 500 receipts, in a
// shop database with a realistic history (by default 200,000 sales across 5,000 customers, two
// in five on account, receipts now and then), embedded. Measures the exports as the other
// deliverables call them, and for comparison the ledger reads without the shortcuts taken.
//
//   bench_finance_outstanding [--sales N] [--customers N] [--calls N] [--keep DIR]

#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoFnHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds a fresh embedded shop database, fills it with generated customers, sales, receivables and
// receipts through server-side blocks, then times the finance library's outstanding-balance
// exports for one measured customer. measure runs an untimed warm-up call and then timed calls,
// reducing them to a mean, median and maximum that report prints. main goes in a fixed order:
// options, config directory, create, connect, fill, load the finance binding, time the exports,
// then a hand-written ledger read and a run with the two ledger indexes inactive. The exit code is
// 0 only when GetCustCurOutstanding's mean stays under kTargetMs.
constexpr double kTargetMs = 20.0;

struct Options {
    int sales = 200000;
    int customers = 5000;
    int calls = 200;
    QString keepDir;
};

struct Timing {
    double mean = 0, median = 0, max = 0;
};

// calls must be positive, or the mean divides by zero and the median indexes an empty vector;
// parseOptions and the min with 20 keep it so. Sorting gives the median as the upper middle for
// even counts: with 200 calls it is ms[100], the 101st smallest.
Timing measure(int calls, const std::function<void(int)>& call)
{
    call(0); // warm the statement cache and the pages
    std::vector<double> ms;
    ms.reserve(size_t(calls));
    QElapsedTimer t;
    for (int i = 0; i < calls; ++i) {
        t.start();
        call(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    Timing r;
    for (double v : ms)
        r.mean += v;
    r.mean /= double(ms.size());
    r.median = ms[ms.size() / 2];
    r.max = ms.back();
    return r;
}

void report(const char* what, const Timing& t)
{
    std::printf("  %-62s mean %7.2f ms  median %7.2f ms  max %7.2f ms\n", what, t.mean, t.median, t.max);
}

// Any negative result from execute counts as failure; the error and the whole statement go to
// stderr so the caller can just return 1.
bool run(ZoConnection* c, const QString& sql, const QVariantList& params = {})
{
    if (c->execute(sql, params) < 0) {
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(c->lastError()), qPrintable(sql));
        return false;
    }
    return true;
}

// The shop's history, written inside the database: sale i happens 5 minutes after sale i-1
// from 2022-01-01; two in five are credit sales of a customer, the rest cash sales; every
// sixth credit sale of a customer is followed a day later by a payment of twice its amount.
const char* const kHistory = R"(
EXECUTE BLOCK (FROM_I INTEGER = ?, TO_I INTEGER = ?, CUSTOMERS INTEGER = ?)
AS
DECLARE I INTEGER;
DECLARE CUST INTEGER;
DECLARE T TIMESTAMP;
DECLARE AMT NUMERIC(15,2);
DECLARE SID INTEGER;
BEGIN
  I = FROM_I;
  WHILE (I < TO_I) DO
  BEGIN
    T = DATEADD(SECOND, I * 300, TIMESTAMP '2022-01-01 08:00:00');
    AMT = (MOD(I * 37, 50000) + 100) / 100.00;
    IF (MOD(I, 5) < 2) THEN
    BEGIN
      CUST = MOD(I * 7919, CUSTOMERS) + 1;
      INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT,
                        CASH_CUSTOMER_NAME, DATE_TIME_UPDATED)
        VALUES (:CUST, 'bench', :AMT, 0, 1, 0, '', :T) RETURNING ID INTO :SID;
      INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED, DATE_TIME_UPDATED)
        VALUES (:SID, :CUST, :AMT, :T, :T);
      IF (MOD(I / 5, 6) = 0) THEN
        INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, CASH)
          VALUES (:CUST, :AMT * 2, 0, DATEADD(DAY, 1, :T), :AMT * 2);
    END
    ELSE
      INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT,
                        CASH_CUSTOMER_NAME, DATE_TIME_UPDATED)
        VALUES (-1, 'bench', :AMT, 0, 0, :AMT, 'walk-in', :T);
    I = I + 1;
  END
END)";

// The measured customer: 500 credit sales and 500 receipts over the same two years, each
// receipt an hour after its sale, with the running balance written on it.
const char* const kMeasuredCustomer = R"(
EXECUTE BLOCK (CUST INTEGER = ?)
AS
DECLARE I INTEGER = 0;
DECLARE T TIMESTAMP;
DECLARE AMT NUMERIC(15,2);
DECLARE SID INTEGER;
DECLARE BAL NUMERIC(15,2) = 0;
BEGIN
  WHILE (I < 500) DO
  BEGIN
    T = DATEADD(MINUTE, I * 2000, TIMESTAMP '2022-01-01 09:00:00');
    AMT = 100 + MOD(I * 13, 400) + 0.25;
    INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT,
                      CASH_CUSTOMER_NAME, DATE_TIME_UPDATED)
      VALUES (:CUST, 'bench', :AMT, 0, 1, 0, '', :T) RETURNING ID INTO :SID;
    INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED, DATE_TIME_UPDATED)
      VALUES (:SID, :CUST, :AMT, :T, :T);
    BAL = BAL + AMT - (AMT - 10);
    INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, CASH)
      VALUES (:CUST, :AMT - 10, :BAL, DATEADD(HOUR, 1, :T), :AMT - 10);
    I = I + 1;
  END
END)";

// Each flag needs a following value, and an unknown flag or a missing value fails the whole parse.
// A non-numeric count becomes 0 through toInt and is then rejected by the final check, so main
// prints the usage and exits with 2.
bool parseOptions(const QStringList& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--sales" && hasValue)
            o.sales = args[++i].toInt();
        else if (a == "--customers" && hasValue)
            o.customers = args[++i].toInt();
        else if (a == "--calls" && hasValue)
            o.calls = args[++i].toInt();
        else if (a == "--keep" && hasValue)
            o.keepDir = args[++i];
        else
            return false;
    }
    return o.sales > 0 && o.customers > 0 && o.calls > 0;
}

} // namespace

int main(int argc, char** argv)
{
    zo::NameLocalTimeZoneOnce(); // as the program does
    QCoreApplication app(argc, argv);
    Options o;
    if (!parseOptions(app.arguments(), o)) {
        std::fprintf(stderr, "usage: %s [--sales N] [--customers N] [--calls N] [--keep DIR]\n", argv[0]);
        return 2;
    }

    // Without --keep, the temporary directory and the database in it are removed when tmp goes out
    // of scope. With --keep, the named directory is created if needed and the database stays
    // there.
    QTemporaryDir tmp;
    const QString dir = o.keepDir.isEmpty() ? tmp.path() : o.keepDir;
    QDir().mkpath(dir);
    qputenv("ZENTORO_CONFIG_DIR", QFile::encodeName(dir)); // kv7.ini of this run only
    const QString dbPath = QDir(dir).filePath("bench_finance.fdb");
    // A database left by an earlier run with the same --keep directory is deleted, so the creator
    // always starts from an empty file.
    QFile::remove(dbPath);

    zoDa::binding().load();
    zo::CreateOptions co;
    co.path = dbPath;
    co.dbUser = QStringLiteral("SYSDBA");
    co.dbPassword = QStringLiteral("masterkey");
    co.schemaDir
        = qEnvironmentVariable("ZENTORO_SCHEMA_DIR", QCoreApplication::applicationDirPath() + "/schema");
    co.adminPassword = QStringLiteral("BenchAdmin1"); // letters and digits, as the login takes them
    const zo::CreateResult created = zo::CreateZentoroDatabase(co);
    if (!created.ok) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(created.error));
        return 1;
    }
    if (!ZO_DA(ConnectDB, dbPath, co.dbUser, co.dbPassword, nullptr)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(dbPath));
        return 1;
    }
    ZoConnection* c = ZO_DA(GetConnection);

    QElapsedTimer fill;
    fill.start();
    // The history gives credit sales to MOD(I * 7919, N) + 1, which lies in 1..N, so customer N +
    // 1 (the extra one inserted here) gets only the measured customer's 500 sales and receipts,
    // provided customer ids are numbered from 1.
    const int measured = o.customers + 1;
    if (!run(c,
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= N) DO BEGIN "
            "INSERT INTO CUSTOMER (COMPANY_NAME, COUNTRY_ID, CREDIT_TERM, CREDIT_LIMIT) "
            "VALUES ('Customer ' || :I, -1, 30, 10000); I = I + 1; END END",
            { measured }))
        return 1;
    // Each block covers sales [from, min(sales, from + chunk)). With 50,000 sales the blocks run
    // 0–20,000, 20,000–40,000 and 40,000–50,000, and sale indexes stay continuous, so timestamps
    // keep their 5-minute steps.
    const int chunk = 20000;
    for (int from = 0; from < o.sales; from += chunk) {
        if (!run(c, kHistory, { from, std::min(o.sales, from + chunk), o.customers }))
            return 1;
    }
    if (!run(c, kMeasuredCustomer, { measured }))
        return 1;
    // These counts cover the whole database, the measured customer's 500 credits and 500 receipts
    // included.
    const int credits = c->queryValue("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE").toInt();
    const int receipts = c->queryValue("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED").toInt();
    const int sales = c->queryValue("SELECT COUNT(*) FROM SALE").toInt();
    std::printf("history: %d sales (%d on account), %d receipts, %d customers; filled in %.1f s\n", sales,
        credits, receipts, o.customers + 1, double(fill.elapsed()) / 1000.0);

    zoFn::binding().load();
    // The export is looked up before its first call, so a library without it ends the run with a
    // message instead of a call through a missing address.
    if (!zoFn::binding().address("GetCustCurOutstanding")) {
        std::fprintf(stderr, "zoFinance.so does not offer GetCustCurOutstanding\n");
        return 1;
    }
    // The balance is printed once before timing, as a visible check of the figure the timed calls
    // compute.
    const double now = ZO_FN(GetCustCurOutstanding, measured);
    std::printf("customer %d (500 credit sales, 500 receipts): outstanding %.2f\n", measured, now);

    // The history starts on 2022-01-01 and, at the default size, spans about 694 days (200,000
    // sales five minutes apart; 500 sales 2,000 minutes apart), so this moment falls about eleven
    // months into the data.
    const QDateTime midway(QDate(2022, 12, 1), QTime(12, 0, 0));
    std::printf("calls per figure: %d\n", o.calls);
    const Timing current = measure(o.calls, [&](int) { ZO_FN(GetCustCurOutstanding, measured); });
    report("GetCustCurOutstanding", current);
    report("GetCustOutstandingBeforeDateTime (midway)",
        measure(o.calls, [&](int) { ZO_FN(GetCustOutstandingBeforeDateTime, measured, midway); }));
    auto* rng = QRandomGenerator::global();
    // bounded(customers) yields 0..customers-1, so ids run from 1 to customers and never reach the
    // measured customer.
    report("GetCustCurOutstanding, random customers of the history",
        measure(o.calls, [&](int) { ZO_FN(GetCustCurOutstanding, 1 + int(rng->bounded(o.customers))); }));

    // For comparison: the receipts read whole, newest first, and the first row taken.
    report("reading every receipt newest first (no FIRST 1) + sum", measure(o.calls, [&](int) {
        // The first row of this newest-first list is the latest receipt. Its date then bounds the
        // sum of credit sales created after it, reading every receipt instead of only the first.
        auto ds = c->query("SELECT AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM RECEIVABLE_RECEIVED "
                           "WHERE CUSTOMER_ID = ? ORDER BY ID DESC",
            { measured });
        ds->first();
        c->query("SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? "
                 "AND DATE_TIME_CREATED > ?",
            { measured, ds->field("DATE_RECEIVED").asDateTime() });
    }));
    // And without the ledger indexes.
    const QStringList indexes { "IDX_ACCOUNT_RECEIVABLE_CUST", "IDX_RECEIVABLE_RECEIVED_CUST" };
    // Each ALTER runs even if an earlier one failed, and the timing runs only when both succeeded.
    // It uses at most 20 calls.
    bool inactive = true;
    for (const QString& ix : indexes)
        inactive = run(c, QString("ALTER INDEX %1 INACTIVE").arg(ix)) && inactive;
    if (inactive)
        report("GetCustCurOutstanding without the ledger indexes",
            measure(std::min(o.calls, 20), [&](int) { ZO_FN(GetCustCurOutstanding, measured); }));
    // Reactivation runs whether or not deactivation succeeded, so a kept database normally ends
    // with both indexes active.
    for (const QString& ix : indexes)
        run(c, QString("ALTER INDEX %1 ACTIVE").arg(ix));

    // The verdict uses only the measured customer's current-balance mean, compared strictly
    // against the target. A miss gives exit code 1, the same code used for setup failures.
    const bool met = current.mean < kTargetMs;
    std::printf("target: GetCustCurOutstanding under %.0f ms per call: %s (mean %.2f ms)\n", kTargetMs,
        met ? "met" : "MISSED", current.mean);
    ZO_DA(DisconnectDB);
    return met ? 0 : 1;
}
