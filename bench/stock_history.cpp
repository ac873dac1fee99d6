// Benchmark of a product's stock history and its count at a moment on the generated shop (100,000
// products, 1,000,000 units) with a history added to it: every product an opening count and an
// arrival, every fifth a return to its supplier, and product 4242 a busy one (1,000 arrivals, 500
// sales, 100 customer returns and 100 supplier returns over two years); 4250 is an ordinary one.
//
//   bench_stock_history --generate PATH   (PATH: a copy of the bench shop; adds the history)
//   bench_stock_history --db PATH [--runs N]
//
// - Stock History: the Stock window with the product chosen, its Stock History dialog over the
//   two years, timed from Show until the list is filled (balances included).
// - Count at a moment: zo::inv::StockBalanceAt on the program's connection.
// Beside each, its limit (bench/ClientLimit.h): the statements that read the same rows through the
// Firebird client alone, each prepared once. Medians over N runs (default 21).

#include "bench/BenchShop.h"
#include "bench/WindowBench.h"
#include "foundation/binding/zoInHeader.h"
#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/StockBalance.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace zo::bench;
using zo::sale::SqlStatement;

namespace {

const QDate kFrom(2024, 11, 1);
const QDate kTo(2026, 12, 31);

// The count at a moment: the units now and the four kinds of change after it, as one statement.
SqlStatement balanceLimitFor(int productId, const QDateTime& at)
{
    return { "SELECT (SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?), "
             "(SELECT SUM(QUANTITY) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? AND DATE_TIME_CREATED > ?), "
             "(SELECT SUM(I.QUANTITY) FROM SALE_ITEM I JOIN SALE S ON S.ID = I.SALE_ID "
             "WHERE I.PRODUCT_ID = ? AND S.DATE_TIME_UPDATED > ?), "
             "(SELECT SUM(R.QUANTITY) FROM SALE_RETURNED R JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
             "WHERE I.PRODUCT_ID = ? AND R.DATE_TIME_RETURNED > ?), "
             "(SELECT SUM(D.QUANTITY) FROM DEBIT_NOTE_ITEM D JOIN DEBIT_NOTE N ON N.ID = D.DEBIT_NOTE_ID "
             "WHERE D.PRODUCT_ID = ? AND N.DATE_TIME_CREATED > ?) FROM RDB$DATABASE",
        { productId, productId, at, productId, at, productId, at, productId, at } };
}

// The rows the history lists and the count it starts from, read the plainest way.
QVector<SqlStatement> historyLimit(int productId)
{
    const QVariantList range { productId, QDateTime(kFrom, QTime(0, 0)), QDateTime(kTo, QTime(23, 59, 59)) };
    const QDateTime end(kTo, QTime(23, 59, 59));
    return {
        { "SELECT M.ID, M.DATE_TIME_CREATED, M.QUANTITY, M.BALANCE_QTY, M.INVOICE_NO, M.USER_ID, M.REMARK, "
          "S.COMPANY_NAME FROM PRODUCT_ITEM_INOUT M LEFT JOIN SUPPLIER S ON S.ID = M.SUPPLIER_ID "
          "WHERE M.PRODUCT_ID = ? AND M.DATE_TIME_CREATED >= ? AND M.DATE_TIME_CREATED <= ?",
            range },
        { "SELECT I.ID, I.SALE_ID, I.QUANTITY, S.USER_ID, S.CUSTOMER_ID, S.CASH_CUSTOMER_NAME, "
          "S.DATE_TIME_UPDATED, C.COMPANY_NAME FROM SALE_ITEM I JOIN SALE S ON S.ID = I.SALE_ID "
          "LEFT JOIN CUSTOMER C ON C.ID = S.CUSTOMER_ID "
          "WHERE I.PRODUCT_ID = ? AND S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED <= ?",
            range },
        { "SELECT R.ID, R.CREDIT_NOTE_ID, R.QUANTITY, R.DATE_TIME_RETURNED, N.USER_ID, S.CASH_CUSTOMER_NAME, "
          "S.CUSTOMER_ID, C.COMPANY_NAME FROM SALE_RETURNED R JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
          "JOIN SALE S ON S.ID = I.SALE_ID LEFT JOIN CUSTOMER C ON C.ID = S.CUSTOMER_ID "
          "JOIN CREDIT_NOTE N ON N.ID = R.CREDIT_NOTE_ID "
          "WHERE I.PRODUCT_ID = ? AND R.DATE_TIME_RETURNED >= ? AND R.DATE_TIME_RETURNED <= ?",
            range },
        { "SELECT D.ID, D.DEBIT_NOTE_ID, D.QUANTITY, N.DATE_TIME_CREATED, N.USER_ID, S.COMPANY_NAME, "
          "N.REMARK "
          "FROM DEBIT_NOTE_ITEM D JOIN DEBIT_NOTE N ON N.ID = D.DEBIT_NOTE_ID "
          "LEFT JOIN SUPPLIER S ON S.ID = N.SUPPLIER_ID "
          "WHERE D.PRODUCT_ID = ? AND N.DATE_TIME_CREATED >= ? AND N.DATE_TIME_CREATED <= ?",
            range },
        balanceLimitFor(productId, end),
    };
}

// The history of the shop, written inside the database by EXECUTE BLOCK. Each product's opening
// count (its units now, on 2024-11-30) and an arrival of 5 on 2025-06-01; every fifth product
// one unit returned to its supplier (ten products a debit note, spread over the two years); and
// product 4242's busy two years (in sub-category 101): 1,000 arrivals of 2, 500 cash sales of 1, 100 of those
// sales returned (a credit note each) and 100 returns of 1 to the supplier, its arrivals' balances counting
// its own events. The units now are left as they are: the history only reads.
bool addHistory(const QString& path)
{
    QElapsedTimer t;
    t.start();
    if (!connectShop(path))
        return false;
    if (db()->queryValue(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT")).toInt() > 0) {
        std::fprintf(stderr, "%s already has a history: generate on a fresh copy of the bench shop\n",
            qPrintable(path));
        return false;
    }
    // The Stock window's tree chooses a product of a sub-category: the busy one is put in one.
    const bool ok = run("UPDATE PRODUCT SET CATEGORY_ID = 101 WHERE ID = 4242")
        && run("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, USER_ID, "
               "INVOICE_NO, DATE_TIME_CREATED, PURCHASED_DATE) "
               "SELECT P.ID, 1, COALESCE(U.N, 0), COALESCE(U.N, 0), 'admin', 'OPEN-' || P.ID, "
               "TIMESTAMP '2024-11-30 18:00:00', DATE '2024-11-30' FROM PRODUCT P LEFT JOIN "
               "(SELECT PRODUCT_ID, COUNT(*) AS N FROM PRODUCT_ITEM GROUP BY PRODUCT_ID) U ON U.PRODUCT_ID = "
               "P.ID")
        && run("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, USER_ID, "
               "INVOICE_NO, DATE_TIME_CREATED, PURCHASED_DATE) "
               "SELECT P.ID, 1, 5, COALESCE(U.N, 0) + 5, 'admin', 'INV-' || P.ID, "
               "TIMESTAMP '2025-06-01 09:00:00', DATE '2025-06-01' FROM PRODUCT P LEFT JOIN "
               "(SELECT PRODUCT_ID, COUNT(*) AS N FROM PRODUCT_ITEM GROUP BY PRODUCT_ID) U ON U.PRODUCT_ID = "
               "P.ID")
        // Every fifth product: one unit back to supplier 1, ten products a note, over two years.
        && run(
            "EXECUTE BLOCK AS DECLARE P INT = 5; DECLARE NOTE INT; DECLARE MOMENT TIMESTAMP; BEGIN "
            "WHILE (P <= 100000) DO BEGIN "
            "  IF (MOD(P, 50) = 5) THEN BEGIN "
            "    MOMENT = DATEADD(MOD(P / 50, 700) DAY TO TIMESTAMP '2024-12-02 15:00:00'); "
            "    INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, DATE_TIME_CREATED, "
            "DATE_TIME_UPDATED) VALUES (1, 'admin', 10, 'faulty', :MOMENT, :MOMENT) RETURNING ID INTO :NOTE; "
            "  END "
            "  INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, PRODUCT_VALUE, "
            "DATE_TIME_UPDATED) VALUES (:NOTE, :P, 1, 1, :MOMENT); "
            "  P = P + 5; END END")
        // Product 4242 over two years from 2024-12-01: an arrival every 17 hours, a sale every
        // 34 hours, every fifth sale returned the next day, a supplier return every week.
        && run("EXECUTE BLOCK AS DECLARE I INT = 0; DECLARE SALE INT; DECLARE LINE INT; DECLARE NOTE INT; "
               "DECLARE MOMENT TIMESTAMP; DECLARE B INT = 0; BEGIN "
               "WHILE (I < 1000) DO BEGIN B = B + 2; "
               "  MOMENT = DATEADD(I * 17 HOUR TO TIMESTAMP '2024-12-01 08:00:00'); "
               "  INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, USER_ID, "
               "INVOICE_NO, REMARK, DATE_TIME_CREATED, PURCHASED_DATE) VALUES (4242, 1, 2, :B, 'admin', "
               "'INV-4242-' || :I, 'arrival ' || :I, :MOMENT, CAST(:MOMENT AS DATE)); "
               "  IF (MOD(I, 2) = 0) THEN BEGIN "
               "    MOMENT = DATEADD(30 MINUTE TO MOMENT); B = B - 1; "
               "    INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
               "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (-1, 'admin', 45, 0, 0, 'Walk-in ' || :I, "
               ":MOMENT) "
               "RETURNING ID INTO :SALE; "
               "    INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, "
               "DATE_TIME_UPDATED) VALUES (:SALE, 4242, 1, 45, 0, :MOMENT) RETURNING ID INTO :LINE; "
               "    IF (MOD(I, 10) = 0) THEN BEGIN "
               "      MOMENT = DATEADD(1 DAY TO MOMENT); B = B + 1; "
               "      INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, DATE_TIME_CREATED, "
               "DATE_TIME_UPDATED) VALUES (45, 45, 'admin', :MOMENT, :MOMENT) RETURNING ID INTO :NOTE; "
               "      INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY, DATE_TIME_RETURNED, "
               "DATE_TIME_UPDATED) VALUES (:LINE, :NOTE, 1, :MOMENT, :MOMENT); "
               "    END "
               "  END "
               "  IF (MOD(I, 10) = 5) THEN BEGIN "
               "    MOMENT = DATEADD(I * 17 + 2 HOUR TO TIMESTAMP '2024-12-01 08:00:00'); B = B - 1; "
               "    INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, DATE_TIME_CREATED, "
               "DATE_TIME_UPDATED) VALUES (1, 'admin', 30, 'damaged in transit', :MOMENT, :MOMENT) "
               "RETURNING ID INTO :NOTE; "
               "    INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, PRODUCT_VALUE, "
               "DATE_TIME_UPDATED) VALUES (:NOTE, 4242, 1, 30, :MOMENT); "
               "  END "
               "  I = I + 1; END END");
    if (!ok)
        return false;
    std::printf("history added in %.1f s: %d movements, %d debit note items, product 4242: %d sale lines, "
                "%d returned lines\n",
        double(t.elapsed()) / 1000.0, db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM DEBIT_NOTE_ITEM").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM SALE_ITEM WHERE PRODUCT_ID = 4242").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM SALE_RETURNED").toInt());
    return true;
}

} // namespace

namespace {

struct Series {
    QString name;
    int rows = 0;
    std::vector<double> took, limit;
};

void print(const Series& s)
{
    std::fflush(stderr);
    std::printf("%-52s rows %5d  %8.2f ms  | limit %8.2f ms  ratio %5.2f\n", qPrintable(s.name), s.rows,
        median(s.took), median(s.limit), median(s.took) / std::max(median(s.limit), 0.001));
    std::fflush(stdout);
}

// The Stock window's Stock History of the product, Show pressed runs times; false (with the reason
// on stderr) when the product could not be chosen or its history did not open: there is nothing to
// time then.
bool benchHistory(int productId, ClientLimit& limit, int runs, Series& out)
{
    ZoConnection& c = *zo::test::Shared();
    auto row = c.query(QStringLiteral("SELECT C.PARENT_HIERARCHY, P.CATEGORY_ID, P.BRAND_ID FROM PRODUCT P "
                                      "JOIN CATEGORY C ON C.ID = P.CATEGORY_ID WHERE P.ID = ?"),
        { productId });
    ZO_IN(ShowStock, qApp);
    QWidget* stock = topLevel("frmStock");
    if (!stock) {
        std::fprintf(stderr, "the stock window did not open\n");
        return false;
    }
    const auto closeStock = [stock] { stock->findChild<QPushButton*>(QStringLiteral("btnClose"))->click(); };
    if (row->eof()) {
        std::fprintf(stderr, "product %d is not in the shop (or not in a category)\n", productId);
        closeStock();
        return false;
    }
    // The tree re-selects the product by its category (a sub-category's parent first), brand, id.
    const int parent = zo::inv::ParentCategoryId(row->field("PARENT_HIERARCHY").asString());
    const int category = row->field("CATEGORY_ID").asInteger();
    ZO_IN(ShowInEditTree, parent > 0 ? parent : category, parent > 0 ? category : -1,
        row->field("BRAND_ID").asInteger(), productId);
    QApplication::processEvents();
    auto* historyButton = stock->findChild<QPushButton*>(QStringLiteral("btnStockHistory"));
    if (!historyButton->isEnabled()) {
        std::fprintf(stderr, "product %d was not chosen in the Stock window\n", productId);
        closeStock();
        return false;
    }
    QTimer::singleShot(0, [&] {
        QWidget* d = topLevel("frmStockHistory");
        if (!d) {
            std::fprintf(stderr, "the stock history did not open\n");
            return;
        }
        d->findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(kFrom);
        d->findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(kTo);
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lvwHistory"));
        auto* show = d->findChild<QPushButton*>(QStringLiteral("btnRefresh"));
        const QVector<SqlStatement> statements = historyLimit(productId);
        for (int run = 0; run < runs; ++run) {
            out.limit.push_back(runLimit(limit, statements));
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            show->click();
            out.took.push_back(msSince(t));
            out.rows = list->topLevelItemCount();
        }
        d->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    historyButton->click();
    closeStock();
    QApplication::processEvents();
    return int(out.took.size()) == runs;
}

void benchBalance(int productId, ClientLimit& limit, int runs, Series& out)
{
    ZoConnection& c = *zo::test::Shared();
    for (int run = 0; run < runs; ++run) {
        const QDateTime at(QDate(2025, 1 + run % 12, 10), QTime(12, 0));
        out.limit.push_back(runLimit(limit, { balanceLimitFor(productId, at) }));
        QElapsedTimer t;
        t.start();
        const std::optional<int> n = zo::inv::StockBalanceAt(c, productId, at);
        out.took.push_back(msSince(t));
        out.rows = n ? 1 : 0;
    }
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    // The history --generate adds: product 4242's busy two years, 4250's opening count and arrival.
    const char* const make = "make the shop with bench_stock_history --generate PATH";
    if (!shopHas("movements of product 4242",
            QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = 4242"), 1000, make)
        || !shopHas("movements of product 4250",
            QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = 4250"), 1, make))
        return 1;
    zoIn::binding().load();
    std::printf("Stock history and count at a moment, medians of %d runs; limit = the statements that read "
                "the same rows through the Firebird client, each prepared once\n",
        runs);
    for (int product : { 4242, 4250 }) {
        Series history { QStringLiteral("Stock History, product %1, two years").arg(product) };
        if (!benchHistory(product, limit, runs, history)) {
            std::fprintf(stderr, "%s: not measured\n", qPrintable(history.name));
            reportMessages(messages);
            return 1;
        }
        if (!measured(history.name, history.rows))
            return 1;
        print(history);
        Series balance { QStringLiteral("count at a moment, product %1").arg(product) };
        benchBalance(product, limit, runs, balance);
        print(balance);
    }
    reportMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv,
        "bench_stock_history --generate PATH (a copy of the bench shop) | --db PATH [--runs N]", 21, bench,
        addHistory);
}
