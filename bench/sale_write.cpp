// Benchmark of writing a paid sale (the payment window's Done) on the bench shop with a sales
// history, embedded.
//
//   bench_sale_write --generate PATH   create PATH with the bench shop (BenchShop.h) and add a
//                                      history of 200,000 sales of 1-3 lines over two years,
//                                      a third of them to customer accounts with their
//                                      receivables
//   bench_sale_write --db PATH         time writing 20-line sales (every line taking its units,
//                                      oldest purchase first), cash and credit in turn, and
//                                      beside each the same work done by one server-side block
//                                      (EXECUTE BLOCK: the same locks, rows and deletes, one
//                                      statement, one commit): the limit of the sale's statements

#include "bench/BenchShop.h"
#include "sale/core/PaymentLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zo::bench;

namespace {

// The history size, written in chunks of 20,000 sales (ten EXECUTE BLOCK statements); bench also
// checks the shop against it before timing.
constexpr int kHistorySales = 200000;
// Each timed sale and each block get this many lines, one product per line.
constexpr int kLinesPerSale = 20;

bool addSalesHistory()
{
    QElapsedTimer t;
    t.start();
    if (!runChunks(kHistorySales / 20000, [](int chunk) {
            return QStringLiteral("EXECUTE BLOCK AS DECLARE I INT = %1; DECLARE S INT; DECLARE N INT; "
                                  "DECLARE P INT; DECLARE C INT; "
                                  "DECLARE Q INT; DECLARE PR NUMERIC(15,2); DECLARE TOTAL NUMERIC(15,2); "
                                  "DECLARE T TIMESTAMP; BEGIN "
                                  "WHILE (I < %2) DO BEGIN "
                                  "  T = DATEADD(-MOD(:I * 37, 1051200) MINUTE TO CAST('NOW' AS TIMESTAMP)); "
                                  "  C = IIF(MOD(:I, 3) = 0, MOD(:I, 5000) + 1, -1); "
                                  "  INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                  "PAYMENT_TYPE, TOTAL_PAYMENT, CASH_CUSTOMER_NAME, "
                                  "    DATE_TIME_UPDATED) VALUES (:C, 'admin', 0, 0, IIF(:C > 0, 1, 0), 0, "
                                  "IIF(:C > 0, '', 'CASH CUSTOMER'), :T) "
                                  "    RETURNING ID INTO :S; "
                                  "  N = 1 + MOD(:I, 3); TOTAL = 0; "
                                  "  WHILE (N > 0) DO BEGIN "
                                  "    P = MOD(:I * 7919 + :N * 104729, 100000) + 1; Q = 1 + MOD(:I + :N, "
                                  "2); PR = 20 + MOD(:P, 180); "
                                  "    INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, "
                                  "DISCOUNT, DATE_TIME_UPDATED) "
                                  "      VALUES (:S, :P, :Q, :PR, 0, :T); "
                                  "    TOTAL = TOTAL + :PR * :Q; N = N - 1; END "
                                  "  UPDATE SALE SET TOTAL_AMOUNT = :TOTAL, TOTAL_PAYMENT = IIF(:C > 0, 0, "
                                  ":TOTAL) WHERE ID = :S; "
                                  "  IF (C > 0) THEN INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, "
                                  "AMOUNT, DATE_TIME_CREATED, DATE_TIME_UPDATED) "
                                  "    VALUES (:S, :C, :TOTAL, :T, :T); "
                                  "  I = I + 1; END END")
                .arg(chunk * 20000)
                .arg(chunk * 20000 + 20000);
        }))
        return false;
    // Counts read back from the tables, so they include any sales the shop already held.
    std::printf("sales: %d, lines: %d, receivables: %d, history added in %.1f s\n",
        db()->queryValue("SELECT COUNT(*) FROM SALE").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM SALE_ITEM").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE").toInt(), double(t.elapsed()) / 1000.0);
    return true;
}

// The same work as WriteSale in one statement the server runs as a whole: products locked in
// ascending id (then the customer of a sale on account), the sale, its lines each taking its
// oldest units, the receivable. Returns the milliseconds from begin to commit, -1 on failure.
double writeAsOneBlock(const zo::sale::SaleRecord& sale, const QVector<zo::sale::SaleLine>& lines)
{
    // Each entry declares a block input parameter bound to a positional ?, so values must be
    // appended in exactly the same order as params throughout the function.
    QStringList params { QStringLiteral("CUST INTEGER = ?"), QStringLiteral("USR VARCHAR(50) = ?"),
        QStringLiteral("TOTAL NUMERIC(15,2) = ?"), QStringLiteral("DISC NUMERIC(15,2) = ?"),
        QStringLiteral("CREDIT INTEGER = ?"), QStringLiteral("PAID NUMERIC(15,2) = ?"),
        QStringLiteral("CASHNAME VARCHAR(255) = ?") };
    // Money goes in as text for the NUMERIC(15,2) parameters. credit becomes 1 or 0 because the
    // body tests CREDIT = 1.
    QVariantList values { sale.customerId, sale.userId, sale.totalAmount.toText(), sale.discount.toText(),
        sale.credit ? 1 : 0, sale.totalPayment.toText(), sale.cashCustomerName };
    // Product ids are sorted and deduplicated, so a product on two lines is locked once and every
    // lock is taken in ascending id.
    QVector<int> sorted;
    for (const zo::sale::SaleLine& l : lines)
        sorted << l.productId;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QString body;
    for (int i = 0; i < sorted.size(); ++i) {
        params << QStringLiteral("L%1 INTEGER = ?").arg(i);
        values << sorted[i];
        // X only receives the locked row's id; its value is never used.
        body += QStringLiteral("SELECT ID FROM PRODUCT WHERE ID = :L%1 WITH LOCK INTO :X; ").arg(i);
    }
    // SHORT is cleared before the lines so that any single line can set it.
    body += QStringLiteral("IF (CREDIT = 1) THEN SELECT ID FROM CUSTOMER WHERE ID = :CUST WITH LOCK INTO :X; "
                           "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                           "TOTAL_PAYMENT, CASH_CUSTOMER_NAME) VALUES (:CUST, :USR, :TOTAL, :DISC, :CREDIT, "
                           ":PAID, :CASHNAME) RETURNING ID INTO :SALE_ID; SHORT = 0; ");
    // Lines are not deduplicated; each one gets its own P/Q/PR/A parameters and its own SALE_ITEM
    // row.
    for (int i = 0; i < lines.size(); ++i) {
        params << QStringLiteral(
            "P%1 INTEGER = ?, Q%1 INTEGER = ?, PR%1 NUMERIC(15,2) = ?, A%1 NUMERIC(15,2) = ?")
                      .arg(i);
        values << lines[i].productId << lines[i].qty << lines[i].unitPrice.toText()
               << lines[i].adjustment.toText();
        // The FOR SELECT deletes up to Q units, oldest PURCHASED_DATE first and then lowest ID,
        // counting them in N. With Q=2 and one unit left, N ends at 1 and SHORT becomes 1.
        body += QStringLiteral(
            "INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
            "VALUES (:SALE_ID, :P%1, :Q%1, :PR%1, :A%1); N = 0; "
            "FOR SELECT ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = :P%1 ORDER BY PURCHASED_DATE, ID ROWS :Q%1 "
            "INTO :U DO BEGIN DELETE FROM PRODUCT_ITEM WHERE ID = :U; N = N + 1; END "
            "IF (N < Q%1) THEN SHORT = 1; ")
                    .arg(i);
    }
    // SUSPEND returns the single SALE_ID/SHORT row; without it the caller sees eof and treats the
    // block as failed.
    body += QStringLiteral("IF (CREDIT = 1) THEN INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, "
                           "AMOUNT) VALUES (:SALE_ID, :CUST, :TOTAL); SUSPEND; ");
    const QString sql
        = QStringLiteral("EXECUTE BLOCK (%1) RETURNS (SALE_ID INTEGER, SHORT INTEGER) AS "
                         "DECLARE X INTEGER; DECLARE U INTEGER; DECLARE N INTEGER; BEGIN %2 END")
              .arg(params.join(QStringLiteral(", ")), body);
    QElapsedTimer t;
    t.start();
    DbTransaction tx(db());
    // Uses the same lock wait as the sale itself, so both wait for locks on equal terms.
    if (!tx.begin(zo::sale::kSaleLockWaitSeconds))
        return -1;
    auto row = db()->query(sql, values);
    // Fails on an error, on no returned row, or when any line found too few units. The transaction
    // is not committed in that case.
    if (!row->lastError().isEmpty() || row->eof() || row->field(QStringLiteral("SHORT")).asInteger() != 0) {
        std::fprintf(stderr, "block not written: %s\n", qPrintable(row->lastError()));
        return -1;
    }
    if (!tx.commit())
        return -1;
    // Nanoseconds to milliseconds.
    return double(t.nsecsElapsed()) / 1e6;
}

// The lines of a 20-line sale over products[from, from + 20): one or two units each.
QVector<zo::sale::SaleLine> saleLines(const std::vector<int>& products, size_t from, zo::Money* total)
{
    QVector<zo::sale::SaleLine> lines;
    for (int j = 0; j < kLinesPerSale; ++j) {
        zo::sale::SaleLine l;
        l.productId = products[from + size_t(j)];
        l.stockId = QString::number(l.productId);
        l.description = QStringLiteral("Part");
        l.qty = 1 + j % 2;
        l.unitPrice = zo::Money::fromCents(4550 + 100 * j);
        *total += l.amount();
        lines << l;
    }
    return lines;
}

// Takes a copy so sorting leaves the caller's vector alone. For even sizes it returns the upper
// middle: 4 values give index 2. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int bench(const QString& path, int repeats)
{
    if (!connectShop(path))
        return 1;
    const char* const make = "make the shop with bench_sale_write --generate PATH";
    if (!shopHas("sales of history", QStringLiteral("SELECT COUNT(*) FROM SALE"), kHistorySales, make))
        return 1;
    // Products with enough units for every line of every sale and of its block (two units at
    // most per line).
    const int needed = 2 * (repeats + 1) * kLinesPerSale;
    // Run i uses products [40i, 40i+20) for the sale and [40i+20, 40i+40) for the block, so no
    // product serves two lines. At most 2 units per line against at least 4 per product leaves
    // each line enough. With 10 repeats, needed is 2*11*20 = 440.
    std::vector<int> products;
    auto ds = db()->query(QStringLiteral(
        "SELECT FIRST %1 PRODUCT_ID FROM PRODUCT_ITEM GROUP BY PRODUCT_ID HAVING COUNT(*) >= 4")
                              .arg(needed));
    for (ds->first(); !ds->eof(); ds->next())
        products.push_back(ds->field(0).asInteger());
    // Too few qualifying products means no run can be trusted to find its units, so nothing is
    // timed.
    if (int(products.size()) < needed)
        return nothingTimed(
            QStringLiteral("the shop has %1 products of 4 units or more, the bench needs %2 (%3)")
                .arg(products.size())
                .arg(needed)
                .arg(QLatin1String(make)));
    const int saleCount = db()->queryValue("SELECT COUNT(*) FROM SALE").toInt();
    std::vector<double> cash, credit, cashBlock, creditBlock, ratio;
    // Runs 0..repeats, i.e. repeats+1 runs in total.
    for (int i = 0; i <= repeats; ++i) { // the first run warms the pages and is not counted
        zo::Money total;
        const QVector<zo::sale::SaleLine> lines = saleLines(products, size_t(2 * i * kLinesPerSale), &total);
        zo::Money blockTotal;
        const QVector<zo::sale::SaleLine> blockLines
            = saleLines(products, size_t((2 * i + 1) * kLinesPerSale), &blockTotal);
        zo::sale::SaleRecord sale;
        sale.userId = QStringLiteral("admin");
        sale.totalAmount = total;
        // Odd runs are credit sales to customer 1+i (run 1 uses customer 2); even runs are cash
        // with customer -1. The cash name contains an apostrophe and travels as a bound value.
        sale.credit = i % 2 == 1;
        sale.customerId = sale.credit ? 1 + i : -1;
        sale.totalPayment = sale.credit ? zo::Money {} : total;
        sale.cashCustomerName = sale.credit ? QString() : QStringLiteral("O'Neil");
        // The block copies the sale's header but carries its own lines' totals.
        zo::sale::SaleRecord blockSale = sale;
        blockSale.totalAmount = blockTotal;
        blockSale.totalPayment = sale.credit ? zo::Money {} : blockTotal;
        // The two take turns going first.
        double block = i % 4 < 2 ? writeAsOneBlock(blockSale, blockLines) : 0;
        // Only WriteSale is inside this timer; writeAsOneBlock times itself.
        QElapsedTimer t;
        t.start();
        const zo::sale::WriteResult r = zo::sale::WriteSale(db(), sale, lines);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!r.ok()) {
            std::fprintf(
                stderr, "sale %d not written: %s\n", i, qPrintable(zo::sale::SaleNotWrittenMessage(r)));
            return 1;
        }
        // i mod 4 alternates the order for each payment kind: run 0 (cash) and run 1 (credit) run
        // the block first, run 2 (cash) and run 3 (credit) run the sale first.
        if (i % 4 >= 2)
            block = writeAsOneBlock(blockSale, blockLines);
        if (block < 0)
            return 1;
        // Run 0 is dropped. The ratio pairs each sale with the block from the same run.
        if (i > 0) {
            (sale.credit ? credit : cash).push_back(ms);
            (sale.credit ? creditBlock : cashBlock).push_back(block);
            ratio.push_back(ms / block);
        }
    }
    // A median under 100 ms counts as meeting the target. The block median is shown beside it as
    // the limit.
    auto report = [](const char* what, const std::vector<double>& v, const std::vector<double>& limit) {
        const double m = median(v);
        std::printf("%-36s median %6.1f ms  max %6.1f ms%s | one block: median %6.1f ms  ratio %4.2f\n", what,
            m, *std::max_element(v.begin(), v.end()), m < 100 ? "  (target met)" : "  (TARGET MISSED)",
            median(limit), m / median(limit));
    };
    std::printf("writing a %d-line sale over %d sales of history, %d runs (embedded Firebird)\n",
        kLinesPerSale, saleCount, repeats);
    report("cash sale", cash, cashBlock);
    report("credit sale (with the receivable)", credit, creditBlock);
    // The median of per-run ratios, not the ratio of medians.
    std::printf("sale / one block, pair by pair: median %.2f (target within 1.5)\n", median(ratio));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The history is added only if generate succeeded, since && short-circuits.
    return benchMain(
        argc, argv, "bench_sale_write",
        [](const QString& path) { return generate(path) && addSalesHistory(); }, bench);
}
