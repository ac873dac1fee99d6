// Benchmark of the back office on the ledger shop (bench/LedgerShop.h), measured as the user
// meets it: the real windows (offscreen) after a real login.
//
//   bench_backoffice --generate PATH
//   bench_backoffice --db PATH [--runs N] [--only day|statement|closing|credit|search] [--case TEXT]
//
// - Sale item search: the Search window of the Sale History window, a keyword and a "Search
//   in" choice, Search pressed; timed to the first and to the last row in the result list.
// - The day's sales: a date set in the Sale History window, timed until the day is listed with
//   its summary and the first sale's lines.
// - Account statement: customer and month chosen in the Account Statement window, Show
//   pressed, timed until the rows are listed.
// - Month closing: every customer's open months closed from the Customer menu, through the
//   closing window and its progress per customer.
// - Credit status: every customer's balance in the Customer Reports window, over 5,000
//   customers (3,000 without a ledger added for it and removed after).
// Beside each, its limit (bench/ClientLimit.h): the statements that return the same rows through
// the Firebird client alone, each prepared once. Medians over N runs (default 5) and the ratio
// window / limit.

#include "bench/LedgerShop.h"
#include "bench/WindowBench.h"
#include "dataaccess/Connection.h"
#include "finance/core/LedgerMonth.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace zo::bench;
using zo::sale::SqlStatement;
using zo::test::Child;

namespace {

struct Series {
    QString name;
    int rows = 0;
    std::vector<double> first, last, limit, ratio;
};

void print(const Series& s)
{
    std::fflush(stderr);
    std::printf("%-44s rows %6d  first row %9.3f ms  last row %9.3f ms  | limit %9.3f ms  ratio %5.2f\n",
        qPrintable(s.name), s.rows, median(s.first), median(s.last), median(s.limit), median(s.ratio));
    std::fflush(stdout);
}

// The columns of a listed sale line, as the limits of the sale item search read them.
const char* const kLineColumns
    = "SELECT SI.ID, SI.SALE_ID, SI.PRODUCT_ID, SI.QUANTITY, SI.PRICE_SOLD, SI.DATE_TIME_UPDATED, "
      "P.DESCRIPTION, P.VENDOR_PART_ID, C.NAME, C.CODE, C.PARENT_HIERARCHY, B.NAME, B.CODE, "
      "CU.COMPANY_NAME, S.CASH_CUSTOMER_NAME ";
// From the matching products to their lines: kProductsFirst after the condition holds the
// optimizer to it (left alone, it reads every sale line and looks up its product).
const char* const kFromProducts = "FROM PRODUCT P JOIN SALE_ITEM SI ON SI.PRODUCT_ID = P.ID "
                                  "JOIN SALE S ON S.ID = SI.SALE_ID "
                                  "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID "
                                  "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID "
                                  "LEFT JOIN CUSTOMER CU ON CU.ID = S.CUSTOMER_ID ";
const char* const kProductsFirst
    = " PLAN JOIN (JOIN (JOIN (JOIN (P NATURAL, SI INDEX (IX_SALE_SALE_ITEM_PRODUCT), S INDEX (PK_SALE)), "
      "C INDEX (PK_CATEGORY)), B INDEX (PK_BRAND)), CU INDEX (PK_CUSTOMER))";
const char* const kFromLines = "FROM SALE_ITEM SI JOIN SALE S ON S.ID = SI.SALE_ID "
                               "LEFT JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID "
                               "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID "
                               "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID "
                               "LEFT JOIN CUSTOMER CU ON CU.ID = S.CUSTOMER_ID ";

struct SearchCase {
    const char* kind; // the "Search in" text
    QString keyword;
    QVector<SqlStatement> limit;
};

// One statement per search (two for the customers: the accounts by their index and the cash
// names; three for "All": categories, brands and the product texts), in no particular order:
// the same rows, the least work.
QVector<SearchCase> searchCases()
{
    const QString lines = QString::fromLatin1(kLineColumns);
    const QString fromProducts = lines + QString::fromLatin1(kFromProducts);
    const QString fromLines = lines + QString::fromLatin1(kFromLines);
    auto up = [](const char* k) { return QString::fromLatin1(k).toUpper(); };
    return {
        { "Sale ID", QStringLiteral("123456"), { { fromLines + "WHERE SI.SALE_ID = ?", { 123456 } } } },
        { "Stock ID (Number only)", QStringLiteral("4242"),
            { { fromLines + "WHERE SI.PRODUCT_ID = ?", { 4242 } } } },
        { "Vendor Part ID", QStringLiteral("VP-4242"),
            { { fromProducts + "WHERE UPPER(P.VENDOR_PART_ID) CONTAINING ?" + kProductsFirst,
                { up("VP-4242") } } } },
        { "Category", QStringLiteral("Sub-category 25"),
            { { lines
                    + "FROM CATEGORY C JOIN PRODUCT P ON P.CATEGORY_ID = C.ID "
                      "JOIN SALE_ITEM SI ON SI.PRODUCT_ID = P.ID JOIN SALE S ON S.ID = SI.SALE_ID "
                      "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID LEFT JOIN CUSTOMER CU ON CU.ID = S.CUSTOMER_ID "
                      "WHERE UPPER(C.NAME) CONTAINING ? OR UPPER(C.CODE) CONTAINING ? OR "
                      "UPPER(C.DESCRIPTION) CONTAINING ?",
                { up("Sub-category 25"), up("Sub-category 25"), up("Sub-category 25") } } } },
        { "Brand", QStringLiteral("Brand 17"),
            { { lines
                    + "FROM BRAND B JOIN PRODUCT P ON P.BRAND_ID = B.ID "
                      "JOIN SALE_ITEM SI ON SI.PRODUCT_ID = P.ID JOIN SALE S ON S.ID = SI.SALE_ID "
                      "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID LEFT JOIN CUSTOMER CU ON CU.ID = "
                      "S.CUSTOMER_ID "
                      "WHERE UPPER(B.NAME) CONTAINING ? OR UPPER(B.CODE) CONTAINING ?",
                { up("Brand 17"), up("Brand 17") } } } },
        { "Description", QStringLiteral("Part 4567"),
            { { fromProducts + "WHERE UPPER(P.DESCRIPTION) CONTAINING ?" + kProductsFirst,
                { up("Part 4567") } } } },
        { "Description", QStringLiteral("Part 99"),
            { { fromProducts + "WHERE UPPER(P.DESCRIPTION) CONTAINING ?" + kProductsFirst,
                { up("Part 99") } } } },
        { "Qty", QStringLiteral("3"), { { fromLines + "WHERE SI.QUANTITY = ?", { 3 } } } },
        { "Sold Price", QStringLiteral("123.00"),
            { { fromLines + "WHERE SI.PRICE_SOLD = ?", { QStringLiteral("123.00") } } } },
        { "Customer Name", QStringLiteral("Customer 1234"),
            { { lines
                      + "FROM CUSTOMER CU JOIN SALE S ON S.CUSTOMER_ID = CU.ID "
                        "JOIN SALE_ITEM SI ON SI.SALE_ID = S.ID LEFT JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID "
                        "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID LEFT JOIN BRAND B ON B.ID = P.BRAND_ID "
                        "WHERE CU.COMPANY_NAME CONTAINING ?",
                  { QStringLiteral("Customer 1234") } },
                { fromLines + "WHERE S.CASH_CUSTOMER_NAME CONTAINING ?",
                    { QStringLiteral("Customer 1234") } } } },
        // The matching categories' and brands' products by their indexes, and one pass over the
        // product texts (the keyword is in no category or brand here, so no line comes twice).
        { "All", QStringLiteral("Part 4567"),
            { { lines
                      + "FROM CATEGORY C JOIN PRODUCT P ON P.CATEGORY_ID = C.ID "
                        "JOIN SALE_ITEM SI ON SI.PRODUCT_ID = P.ID JOIN SALE S ON S.ID = SI.SALE_ID "
                        "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID LEFT JOIN CUSTOMER CU ON CU.ID = "
                        "S.CUSTOMER_ID "
                        "WHERE UPPER(C.NAME) CONTAINING ? OR UPPER(C.CODE) CONTAINING ? OR "
                        "UPPER(C.DESCRIPTION) CONTAINING ?",
                  { up("Part 4567"), up("Part 4567"), up("Part 4567") } },
                { lines
                        + "FROM BRAND B JOIN PRODUCT P ON P.BRAND_ID = B.ID "
                          "JOIN SALE_ITEM SI ON SI.PRODUCT_ID = P.ID JOIN SALE S ON S.ID = SI.SALE_ID "
                          "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID LEFT JOIN CUSTOMER CU ON CU.ID = "
                          "S.CUSTOMER_ID "
                          "WHERE UPPER(B.NAME) CONTAINING ? OR UPPER(B.CODE) CONTAINING ?",
                    { up("Part 4567"), up("Part 4567") } },
                { fromProducts
                        + "WHERE UPPER(P.VENDOR_PART_ID) CONTAINING ? OR UPPER(P.DESCRIPTION) CONTAINING ?"
                        + kProductsFirst,
                    { up("Part 4567"), up("Part 4567") } } } },
    };
}

bool benchSearch(QWidget* history, ClientLimit& limit, int runs, QVector<Series>& out)
{
    QVector<SearchCase> cases = searchCases();
    // --case TEXT keeps the searches whose "Search in" text or keyword contains TEXT.
    const QStringList args = QCoreApplication::arguments();
    const int only = int(args.indexOf(QStringLiteral("--case")));
    if (only > 0 && only + 1 < args.size())
        cases.removeIf([&](const SearchCase& k) {
            return !QString::fromLatin1(k.kind).contains(args[only + 1])
                && !k.keyword.contains(args[only + 1]);
        });
    for (const SearchCase& k : cases)
        out.append({ QStringLiteral("search %1 \"%2\"").arg(QLatin1String(k.kind), k.keyword) });
    const int first = int(out.size() - cases.size());
    bool ok = true;
    QTimer::singleShot(0, [&] {
        QWidget* d = topLevel("frmSearchSale");
        if (!d) {
            ok = false;
            nothingTimed(QStringLiteral("the search window did not open"));
            return;
        }
        auto* list = Child<QTreeWidget>(d, "lvwSearchResult");
        for (int i = 0; ok && i < cases.size(); ++i) {
            Series& s = out[first + i];
            for (int run = 0; ok && run < runs; ++run) {
                auto* edit = Child<QLineEdit>(d, "edtKeyword");
                edit->setText(cases[i].keyword);
                auto* in = Child<QComboBox>(d, "cbxSearchIn");
                in->setCurrentIndex(in->findText(QLatin1String(cases[i].kind)));
                QApplication::processEvents();
                // The limit and the search each start after the same repaint of the window, as
                // the search does when the user clicks: neither finds the processor's caches
                // warm from the other, nor from a run of its own just before.
                const auto repaint = [&] {
                    edit->update();
                    in->update();
                    QApplication::processEvents();
                };
                repaint();
                const double lim = runLimit(limit, cases[i].limit);
                repaint();
                QElapsedTimer t;
                double firstRow = -1;
                auto conn = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
                    if (firstRow < 0)
                        firstRow = msSince(t);
                });
                t.start();
                Child<QPushButton>(d, "bbnSearch")->click();
                const double last = msSince(t);
                QObject::disconnect(conn);
                int limitRows = 0;
                runLimit(limit, cases[i].limit, &limitRows);
                s.rows = list->topLevelItemCount();
                ok = measured(s.name, s.rows, limitRows);
                s.first.push_back(firstRow < 0 ? last : firstRow);
                s.last.push_back(last);
                s.limit.push_back(lim);
                s.ratio.push_back(last / lim);
            }
            if (ok)
                print(s);
        }
        Child<QPushButton>(d, "bbnClose")->click();
    });
    Child<QPushButton>(history, "btnSearch")->click();
    return ok;
}

// The day: its sales with their low-margin count, the three sums of the summary and the lines
// of the first sale, by the index on the times.
QVector<SqlStatement> dayLimit(const QDate& day)
{
    const QVariantList range { QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)) };
    return {
        { "SELECT S.ID, S.DATE_TIME_UPDATED, S.USER_ID, S.CUSTOMER_ID, C.COMPANY_NAME, S.CASH_CUSTOMER_NAME, "
          "S.TOTAL_AMOUNT, S.DISCOUNT, S.TOTAL_PAYMENT, S.PAYMENT_TYPE, "
          "(SELECT COUNT(*) FROM SALE_ITEM I JOIN PRODUCT P ON P.ID = I.PRODUCT_ID WHERE I.SALE_ID = S.ID "
          "AND P.MIN_PRICE + P.MIN_PRICE * COALESCE(P.MIN_PRICE_PERCENT, 0) / 100 >= I.PRICE_SOLD) "
          "FROM SALE S LEFT JOIN CUSTOMER C ON S.CUSTOMER_ID = C.ID "
          "WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ?",
            range },
        { "SELECT SUM(TOTAL_AMOUNT) FROM SALE WHERE PAYMENT_TYPE = 0 AND DATE_TIME_UPDATED >= ? AND "
          "DATE_TIME_UPDATED < ?",
            range },
        { "SELECT SUM(REFUNDED) FROM CREDIT_NOTE WHERE DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?",
            range },
        { "SELECT SUM(AMOUNT) FROM RECEIVABLE_RECEIVED WHERE CREDIT_NOTE_ID IS NULL AND DATE_RECEIVED >= ? "
          "AND DATE_RECEIVED < ?",
            range },
        { "SELECT I.ID, I.PRODUCT_ID, I.QUANTITY, I.PRICE_SOLD, I.DISCOUNT, P.DESCRIPTION, P.MIN_PRICE, "
          "P.MIN_PRICE_PERCENT, B.CODE, CA.CODE, "
          "(SELECT COALESCE(SUM(R.QUANTITY), 0) FROM SALE_RETURNED R WHERE R.SALE_ITEM_ID = I.ID) "
          "FROM SALE_ITEM I LEFT JOIN PRODUCT P ON I.PRODUCT_ID = P.ID "
          "LEFT JOIN BRAND B ON P.BRAND_ID = B.ID LEFT JOIN CATEGORY CA ON P.CATEGORY_ID = CA.ID "
          "WHERE I.SALE_ID = (SELECT MIN(ID) FROM SALE WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < "
          "?)",
            range },
    };
}

bool benchDay(QWidget* history, ClientLimit& limit, int runs, Series& out)
{
    auto* date = Child<QDateEdit>(history, "dtpDate");
    auto* list = Child<QTreeWidget>(history, "lvwList");
    for (int run = 0; run < runs; ++run) {
        const QDate day = QDate(2026, 6, 1).addDays(run * 3);
        const double lim = runLimit(limit, dayLimit(day));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        date->setDate(day);
        const double last = msSince(t);
        int limitRows = 0;
        QVector<SqlStatement> sales = dayLimit(day).mid(0, 1);
        runLimit(limit, sales, &limitRows);
        out.rows = list->topLevelItemCount();
        if (!measured(QStringLiteral("the sales of %1").arg(day.toString(Qt::ISODate)), out.rows, limitRows))
            return false;
        out.first.push_back(last);
        out.last.push_back(last);
        out.limit.push_back(lim);
        out.ratio.push_back(last / lim);
    }
    return true;
}

// The statement: both closing rows, the month's invoices and receipts, and the post-dated
// payments received in it, in one statement by the customer's indexes.
SqlStatement statementLimit(int customer, const QDate& month)
{
    const QDate next = month.addMonths(1);
    const QDateTime from(month, QTime(0, 0)), to(next, QTime(0, 0));
    return {
        "SELECT 0, CLOSE_DATE, AMOUNT, ID, CAST(NULL AS VARCHAR(255)) FROM INVOICE "
        "WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? "
        "AND CLOSE_DATE >= ? AND CLOSE_DATE < ? "
        "UNION ALL SELECT 1, CLOSE_DATE, AMOUNT, INVOICE_NO, NULL FROM INVOICE "
        "WHERE ACCOUNT_RECEIVABLE_ID_START <> 0 AND CUSTOMER_ID = ? AND CLOSE_DATE >= ? AND CLOSE_DATE < ? "
        "UNION ALL SELECT 2, DATE_RECEIVED, CAST(AMOUNT AS NUMERIC(18, 2)), ID, CHEQUE_IDS "
        "FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? "
        "AND ((POST_DATE IS NULL AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?) "
        "OR (POST_DATE >= ? AND POST_DATE < ?)) "
        "UNION ALL SELECT 3, DATE_RECEIVED, 0, ID, CHEQUE_IDS FROM RECEIVABLE_RECEIVED "
        "WHERE CUSTOMER_ID = ? AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ? AND POST_DATE IS NOT NULL",
        { customer, month.addMonths(-1), next, customer, month, next, customer, from, to, month, next,
            customer, from, to }
    };
}

bool benchStatement(ClientLimit& limit, int runs, Series& out)
{
    ZO_FN(ShowStatement, qApp);
    QWidget* w = topLevel("frmStatement");
    if (!w) {
        nothingTimed(QStringLiteral("the statement window did not open"));
        return false;
    }
    auto* customer = Child<QComboBox>(w, "cbxCustomer");
    auto* year = Child<QComboBox>(w, "cbxYear");
    auto* month = Child<QComboBox>(w, "cbxMonth");
    auto* list = Child<QTreeWidget>(w, "lvwHistory");
    for (int run = 0; run < runs; ++run) {
        const int id = 1 + (run * 397) % kLedgerCustomers;
        const QDate first = QDate(2026, 1 + run % 10, 1);
        const SqlStatement st = statementLimit(id, first);
        const double lim = runLimit(limit, { st });
        customer->setCurrentIndex(customer->findData(id));
        year->setCurrentIndex(year->findData(first.year()));
        month->setCurrentIndex(month->findData(first.month()));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        Child<QPushButton>(w, "btnShow")->click();
        const double last = msSince(t);
        out.rows = list->topLevelItemCount();
        if (!measured(
                QStringLiteral("the statement of customer %1, %2").arg(id).arg(first.toString("yyyy-MM")),
                out.rows)) {
            w->close();
            return false;
        }
        out.first.push_back(last);
        out.last.push_back(last);
        out.limit.push_back(lim);
        out.ratio.push_back(last / lim);
    }
    w->close();
    return true;
}

// The closing rows of the months from the ledger's open month on: removed before each run, so
// that every run closes the same customer-months.
const char* const kOpenClosings = "DELETE FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND "
                                  "ACCOUNT_RECEIVABLE_ID_END = 0 AND CLOSE_DATE >= ?";

// One customer-month closed in its own transaction, the least the rules allow: the customer's
// row locked, and the closing row written from the month before's closing, the month's invoices
// and its receipts (post-dated ones in the month of their date), each receipt to the cent.
QVector<SqlStatement> closingLimit(int customer, const zo::fin::LedgerMonth& m)
{
    return { { "SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { customer } },
        { "INSERT INTO INVOICE (ACCOUNT_RECEIVABLE_ID_START, ACCOUNT_RECEIVABLE_ID_END, CUSTOMER_ID, AMOUNT, "
          "CLOSE_DATE) SELECT 0, 0, CAST(? AS INTEGER), "
          "COALESCE((SELECT AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND "
          "ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? AND CLOSE_DATE = ?), 0) "
          "+ COALESCE((SELECT SUM(AMOUNT) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START <> 0 AND "
          "CUSTOMER_ID = ? AND CLOSE_DATE >= ? AND CLOSE_DATE < ?), 0) "
          "- COALESCE((SELECT SUM(CAST(AMOUNT AS NUMERIC(18, 2))) FROM RECEIVABLE_RECEIVED WHERE "
          "CUSTOMER_ID = ? AND ((POST_DATE IS NULL AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?) "
          "OR (POST_DATE >= ? AND POST_DATE < ?))), 0), CAST(? AS DATE) FROM RDB$DATABASE",
            { customer, customer, m.previous().lastDay(), customer, m.firstDay(), m.end().date(), customer,
                m.start(), m.end(), m.firstDay(), m.end().date(), m.lastDay() } } };
}

// Month closing of every customer as the Customer menu runs it (the closing window, its
// progress per customer), against the limit closing the same customer-months.
bool benchClosing(ClientLimit& limit, int runs, Series& out)
{
    ZoConnection* db = ZO_DA(GetConnection);
    const QVariantList open { kLedgerOpenMonth };
    for (int run = 0; run < runs; ++run) {
        if (!limit.runCommitted({ { kOpenClosings, open } }))
            return false;
        QElapsedTimer t;
        t.start();
        ZO_FN(CloseAccountStatement, 0);
        const double window = msSince(t);
        // The closing window is gone only once its deletion has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The customer-months the window closed, closed again by the limit.
        QVector<QPair<int, QDate>> closed;
        auto ds
            = db->query(QStringLiteral("SELECT CUSTOMER_ID, CLOSE_DATE FROM INVOICE WHERE "
                                       "ACCOUNT_RECEIVABLE_ID_START = 0 AND ACCOUNT_RECEIVABLE_ID_END = 0 "
                                       "AND CLOSE_DATE >= ? ORDER BY CUSTOMER_ID, CLOSE_DATE"),
                open);
        for (ds->first(); !ds->eof(); ds->next())
            closed.append({ ds->field(0).asInteger(), ds->field(1).asDate() });
        if (!limit.runCommitted({ { kOpenClosings, open } }))
            return false;
        t.restart();
        for (const auto& [customer, day] : std::as_const(closed))
            if (!limit.runCommitted(closingLimit(customer, zo::fin::LedgerMonth::of(day))))
                return false;
        const double lim = msSince(t);
        out.rows = int(closed.size());
        if (!measured(QStringLiteral("the customer-months closed"), out.rows))
            return false;
        out.first.push_back(window);
        out.last.push_back(window);
        out.limit.push_back(lim);
        out.ratio.push_back(window / lim);
    }
    return limit.runCommitted({ { kOpenClosings, open } });
}

// The customers the credit status is measured over: the ledger's and as many more without a
// ledger, added for the measure and removed after it.
constexpr int kCreditCustomers = 5000;
const char* const kAddCustomers = "EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO CUSTOMER (COMPANY_NAME) VALUES ('Bench Extra ' || :I); "
                                  "I = I + 1; END END";
const char* const kRemoveCustomers = "DELETE FROM CUSTOMER WHERE COMPANY_NAME STARTING 'Bench Extra '";

// Presses refresh runs times, each run timed until the click returns, beside the limit's
// statement run just before it (of several forms of it, the fastest in that run); tells when the
// window lists other than the limit's rows.
bool timeRefreshes(ClientLimit& limit, const QVector<zo::sale::SqlStatement>& forms, int runs,
    QPushButton* refresh, const std::function<int()>& rowsShown, Series& out)
{
    for (int run = 0; run < runs; ++run) {
        double lim = -1;
        int limitRows = 0;
        for (const zo::sale::SqlStatement& statement : forms) {
            double ms = 0;
            const int rows = limit.run(statement, nullptr, &ms);
            if (lim < 0 || ms < lim) {
                lim = ms;
                limitRows = rows;
            }
        }
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        refresh->click();
        const double last = msSince(t);
        out.rows = rowsShown();
        if (!measured(out.name, out.rows, limitRows))
            return false;
        out.first.push_back(last);
        out.last.push_back(last);
        out.limit.push_back(lim);
        out.ratio.push_back(last / lim);
    }
    return true;
}

// Every customer by name with the outstanding balance now: the newest receipt's balance and
// the credit sales after its second, in one statement.
const char* const kCreditLimit
    = "SELECT C.ID, C.COMPANY_NAME, R.BALANCE_RECEIVABLE, (SELECT SUM(A.AMOUNT) FROM ACCOUNT_RECEIVABLE A "
      "WHERE A.SALE_ID <> 0 AND A.CUSTOMER_ID = C.ID AND A.DATE_TIME_CREATED > COALESCE(R.DATE_RECEIVED, "
      "TIMESTAMP '1899-12-31 00:00:00')) FROM CUSTOMER C LEFT JOIN RECEIVABLE_RECEIVED R ON R.ID = "
      "(SELECT MAX(X.ID) FROM RECEIVABLE_RECEIVED X WHERE X.CUSTOMER_ID = C.ID) ORDER BY C.COMPANY_NAME";

// The credit status of the Customer Reports window (Refresh pressed until the rows and bars
// are there, the please-wait progress moving meanwhile) against the limit.
bool benchCredit(ClientLimit& limit, int runs, Series& out)
{
    if (!limit.runCommitted(
            { { QString::fromLatin1(kAddCustomers).arg(kCreditCustomers - kLedgerCustomers), {} } }))
        return false;
    ZO_CM(ShowCusReports, qApp);
    bool ok = false;
    if (QWidget* w = topLevel("frmCustomerReports")) {
        auto* table = Child<QTableWidget>(w, "sgdCredit");
        ok = timeRefreshes(
            limit, { { kCreditLimit, {} } }, runs, Child<QPushButton>(w, "BitBtn1"),
            [table] { return table->rowCount(); }, out);
        Child<QPushButton>(w, "btnClose")->click();
        // Gone once its deletion has run: the next part opens the window anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    } else {
        nothingTimed(QStringLiteral("the customer reports window did not open"));
    }
    return limit.runCommitted({ { kRemoveCustomers, {} } }) && ok;
}

// Each customer's sales in a range, in one statement: the limit of Sales by Customer, in two
// forms. The first groups in the order of the index on the customer, which walks the whole
// index but reads the rows in the order they are stored on a shop whose sales were entered
// customer by customer; the second sorts the rows the index on the time finds, then names them.
const char* const kCustomerSalesLimit
    = "SELECT S.CUSTOMER_ID, COUNT(*), SUM(S.TOTAL_AMOUNT), MAX(C.ID), MAX(C.COMPANY_NAME) "
      "FROM SALE S LEFT JOIN CUSTOMER C ON C.ID = S.CUSTOMER_ID "
      "WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ? GROUP BY S.CUSTOMER_ID";
const char* const kCustomerSalesSortedLimit
    = "SELECT X.CUSTOMER_ID, X.SALES, X.TOTAL, C.ID, C.COMPANY_NAME FROM (SELECT CUSTOMER_ID + 0 AS "
      "CUSTOMER_ID, COUNT(*) AS SALES, SUM(TOTAL_AMOUNT) AS TOTAL FROM SALE "
      "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1) X "
      "LEFT JOIN CUSTOMER C ON C.ID = X.CUSTOMER_ID";

// Sales by Customer of the Customer Reports window over [from, to] (the dates set, Refresh
// pressed until the rows are there) against the faster form of the limit.
bool benchCustomerSales(ClientLimit& limit, int runs, const QDate& from, const QDate& to, Series& out)
{
    ZO_CM(ShowCusReports, qApp);
    QWidget* w = topLevel("frmCustomerReports");
    if (!w) {
        nothingTimed(QStringLiteral("the customer reports window did not open"));
        return false;
    }
    QTest::qWait(50); // the refresh it opens with
    auto* table = Child<QTableWidget>(w, "sgdSales");
    Child<QDateEdit>(w, "dtpFrom")->setDate(from);
    Child<QDateEdit>(w, "dtpTo")->setDate(to);
    const QVariantList range { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) };
    const QVector<zo::sale::SqlStatement> forms { { kCustomerSalesLimit, range },
        { kCustomerSalesSortedLimit, range } };
    // Without the TOTAL row.
    const bool ok = timeRefreshes(
        limit, forms, runs, Child<QPushButton>(w, "btnRefresh"),
        [table] { return std::max(0, table->rowCount() - 1); }, out);
    Child<QPushButton>(w, "btnClose")->click();
    QApplication::processEvents();
    return ok;
}

// --only NAME runs one part: day, statement, closing, credit, custsales or search.
bool wanted(const char* part)
{
    const QStringList args = QCoreApplication::arguments();
    const int only = int(args.indexOf(QStringLiteral("--only")));
    return only < 0 || only + 1 >= args.size() || args[only + 1] == QLatin1String(part);
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    // Two years of credit sales with their receipts, invoices and closings, over the ledger's
    // customers.
    if (!shopHas("sales", QStringLiteral("SELECT COUNT(*) FROM SALE"), kLedgerSales, kMakeLedgerShop)
        || !shopHas(
            "customers", QStringLiteral("SELECT COUNT(*) FROM CUSTOMER"), kLedgerCustomers, kMakeLedgerShop)
        || !shopHas("closing rows",
            QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0"), 1,
            kMakeLedgerShop))
        return 1;
    zoSl::binding().load();
    zoFn::binding().load();
    zoCm::binding().load();
    ZO_SL(ShowSaleHistory, qApp);
    QWidget* history = topLevel("frmSaleHistory");
    if (!history) {
        std::fprintf(stderr, "the sale history window did not open\n");
        return 1;
    }
    QApplication::processEvents();
    std::printf("Back office windows offscreen, medians of %d runs; limit = the statements that return the "
                "same rows through the Firebird client, each prepared once\n",
        runs);
    if (wanted("day")) {
        Series day { QStringLiteral("the day's sales (Sale History, a date set)") };
        if (!benchDay(history, limit, runs, day))
            return 1;
        print(day);
    }
    if (wanted("statement")) {
        Series statement { QStringLiteral("account statement (a customer's month, Show)") };
        if (!benchStatement(limit, runs, statement))
            return 1;
        print(statement);
    }
    if (wanted("closing")) {
        Series closing { QStringLiteral("month closing (every customer, the window)") };
        if (!benchClosing(limit, runs, closing))
            return 1;
        print(closing);
    }
    if (wanted("credit")) {
        Series credit { QStringLiteral("credit status (Customer Reports, Refresh)") };
        if (!benchCredit(limit, runs, credit))
            return 1;
        print(credit);
    }
    if (wanted("custsales")) {
        Series month { QStringLiteral("sales by customer, a month (Refresh)") };
        if (!benchCustomerSales(limit, runs, QDate(2026, 10, 1), QDate(2026, 10, 31), month))
            return 1;
        print(month);
        Series years { QStringLiteral("sales by customer, two years (Refresh)") };
        if (!benchCustomerSales(limit, runs, QDate(2024, 12, 1), QDate(2026, 11, 30), years))
            return 1;
        print(years);
    }
    QVector<Series> searches;
    const bool searched = !wanted("search") || benchSearch(history, limit, runs, searches);
    reportMessages(messages);
    return searched ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // --grown-in-place with --generate leaves the indexes' statistics as created on empty tables.
    const bool grown
        = std::any_of(argv, argv + argc, [](const char* a) { return qstrcmp(a, "--grown-in-place") == 0; });
    return windowBenchMain(argc, argv,
        "bench_backoffice --generate PATH [--grown-in-place] | --db PATH [--runs N] [--only PART] [--case "
        "TEXT]",
        5, bench, [grown](const QString& path) {
            return generateLedgerShop(path, grown ? LedgerStatistics::AsCreated : LedgerStatistics::Computed);
        });
}
