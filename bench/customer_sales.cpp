// Benchmark: sales by customer through the Customer Reports window (bench/CustomerSalesBench.h)
// on a copy of the ledger shop (bench/LedgerShop.h, 200,000 sales over two years; the bench only
// reads), or on any shop with sales.
//
//   bench_customer_sales --db COPY.fdb [--runs N]
//
// bench_sale_reports runs the same parts among its own.

#include "bench/CustomerSalesBench.h"
#include "bench/WindowBench.h"

using namespace zo::bench;

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv,
        "bench_customer_sales --db PATH (a copy of a shop with sales) [--runs N]", 3,
        [](const QString& path, int runs) {
            ClientLimit limit;
            zo::test::MessageRecorder messages;
            if (!startWindowBench(path, limit))
                return 1;
            const int result = RunCustomerSalesBench(limit, runs);
            reportMessages(messages);
            return result;
        });
}
