// Benchmark of a product's stock history and its count at a moment on the generated shop (100,000
// products, 1,000,000 units) with a history added to it: every product an opening count and an
// arrival, every fifth a return to its supplier, and product 4242 a busy one (1,000 arrivals, 500
// sales, 100 customer returns and 100 supplier returns over two years); 4250 is an ordinary one.
//
//   bench_stock_history --db PATH [--runs N]
//
// - Stock History: the Stock window with the product chosen, its Stock History dialog over the
//   two years, timed from Show until the list is filled (balances included).
// - Count at a moment: zo::inv::StockBalanceAt on the program's connection.
// Beside each, its limit (bench/ClientLimit.h): the statements that read the same rows through the
// Firebird client alone, each prepared once. Medians over N runs (default 21).

#include "bench/WindowBench.h"
#include "foundation/binding/zoInHeader.h"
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

// The Stock window's Stock History of the product, Show pressed runs times.
void benchHistory(int productId, ClientLimit& limit, int runs, Series& out)
{
    ZoConnection& c = *zo::test::Shared();
    auto row = c.query(QStringLiteral("SELECT C.PARENT_HIERARCHY, P.CATEGORY_ID, P.BRAND_ID FROM PRODUCT P "
                                      "JOIN CATEGORY C ON C.ID = P.CATEGORY_ID WHERE P.ID = ?"),
        { productId });
    ZO_IN(ShowStock, qApp);
    QWidget* stock = topLevel("frmStock");
    if (!stock || row->eof()) {
        std::fprintf(stderr, "the stock window did not open\n");
        return;
    }
    // The tree re-selects a product of a sub-category: its parent, the sub-category, the brand.
    ZO_IN(ShowInEditTree, row->field("PARENT_HIERARCHY").asString().toInt(),
        row->field("CATEGORY_ID").asInteger(), row->field("BRAND_ID").asInteger(), productId);
    QApplication::processEvents();
    auto* historyButton = stock->findChild<QPushButton*>(QStringLiteral("btnStockHistory"));
    if (!historyButton->isEnabled()) {
        std::fprintf(stderr, "product %d was not chosen in the Stock window\n", productId);
        return;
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
    stock->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    QApplication::processEvents();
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
    zoIn::binding().load();
    std::printf("Stock history and count at a moment, medians of %d runs; limit = the statements that read "
                "the same rows through the Firebird client, each prepared once\n",
        runs);
    for (int product : { 4242, 4250 }) {
        Series history { QStringLiteral("Stock History, product %1, two years").arg(product) };
        benchHistory(product, limit, runs, history);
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
    return windowBenchMain(argc, argv, "bench_stock_history --db PATH [--runs N]", 21, bench);
}
