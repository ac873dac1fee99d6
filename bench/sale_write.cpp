// Benchmark of writing a paid sale (the payment window's Done) on the bench shop with a sales
// history, embedded.
//
//   bench_sale_write --generate PATH   create PATH with the bench shop (BenchShop.h) and add a
//                                      history of 200,000 sales of 1-3 lines over two years,
//                                      a third of them to customer accounts with their
//                                      receivables
//   bench_sale_write --db PATH         time writing 20-line sales (every line taking its units,
//                                      oldest purchase first), cash and credit in turn

#include "bench/BenchShop.h"
#include "sale/core/PaymentLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zo::bench;

namespace {

constexpr int kHistorySales = 200000;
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
    std::printf("sales: %d, lines: %d, receivables: %d, history added in %.1f s\n",
        db()->queryValue("SELECT COUNT(*) FROM SALE").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM SALE_ITEM").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE").toInt(), double(t.elapsed()) / 1000.0);
    return true;
}

int bench(const QString& path, int repeats)
{
    if (!connectShop(path))
        return 1;
    // Products with enough units for every line of every sale (two units at most per line).
    std::vector<int> products;
    auto ds = db()->query(QStringLiteral(
        "SELECT FIRST %1 PRODUCT_ID FROM PRODUCT_ITEM GROUP BY PRODUCT_ID HAVING COUNT(*) >= 4")
                              .arg((repeats + 1) * kLinesPerSale));
    for (ds->first(); !ds->eof(); ds->next())
        products.push_back(ds->field(0).asInteger());
    if (int(products.size()) < (repeats + 1) * kLinesPerSale) {
        std::fprintf(stderr, "not enough products with units: run --generate first\n");
        return 1;
    }
    const int saleCount = db()->queryValue("SELECT COUNT(*) FROM SALE").toInt();
    std::vector<double> cash, credit;
    for (int i = 0; i <= repeats; ++i) { // the first run warms the pages and is not counted
        QVector<zo::sale::SaleLine> lines;
        zo::Money total;
        for (int j = 0; j < kLinesPerSale; ++j) {
            zo::sale::SaleLine l;
            l.productId = products[size_t(i * kLinesPerSale + j)];
            l.stockId = QString::number(l.productId);
            l.description = QStringLiteral("Part");
            l.qty = 1 + j % 2;
            l.unitPrice = zo::Money::fromCents(4550 + 100 * j);
            total += l.amount();
            lines << l;
        }
        zo::sale::SaleRecord sale;
        sale.userId = QStringLiteral("admin");
        sale.totalAmount = total;
        sale.credit = i % 2 == 1;
        sale.customerId = sale.credit ? 1 + i : -1;
        sale.totalPayment = sale.credit ? zo::Money {} : total;
        sale.cashCustomerName = sale.credit ? QString() : QStringLiteral("O'Neil");
        QElapsedTimer t;
        t.start();
        const zo::sale::WriteResult r = zo::sale::WriteSale(db(), sale, lines);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!r.ok()) {
            std::fprintf(
                stderr, "sale %d not written: %s\n", i, qPrintable(zo::sale::SaleNotWrittenMessage(r)));
            return 1;
        }
        if (i > 0)
            (sale.credit ? credit : cash).push_back(ms);
    }
    auto report = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const double median = v[v.size() / 2];
        std::printf("%-40s median %7.1f ms  max %7.1f ms%s\n", what, median, v.back(),
            median < 100 ? "  target met" : "  TARGET MISSED");
    };
    std::printf("writing a %d-line sale over %d sales of history, %d runs (embedded Firebird)\n",
        kLinesPerSale, saleCount, repeats);
    report("cash sale", cash);
    report("credit sale (with the receivable)", credit);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return benchMain(
        argc, argv, "bench_sale_write",
        [](const QString& path) { return generate(path) && addSalesHistory(); }, bench);
}
