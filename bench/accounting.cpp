// Benchmark of the accounting package exports on the ledger shop (bench/LedgerShop.h, made by
// bench_backoffice --generate): every UBS and EMAS file of one month written by the finance
// logic, beside the statements that read the same rows through the Firebird client alone
// (bench/ClientLimit.h).
//
//   bench_accounting --db PATH [--month YYYY-MM] [--runs N]
//
// For each export: its time, the lines written, how often the progress was told and the longest
// wait between two progress steps (the please-wait bar's pace); medians of N runs (default 3).
// Files go to a temporary folder. The program exits 1 when all files together take 10 s or more.

#include "bench/BenchShop.h"
#include "bench/ClientLimit.h"
#include "finance/core/EmasExport.h"
#include "finance/core/UbsExport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace zo;
using namespace zo::bench;
using namespace zo::fin;
using zo::sale::SqlStatement;

namespace {

struct Timing {
    QString name;
    int lines = 0;
    int steps = 0;
    std::vector<double> ms, longestStep;
};

UbsCodes ubsCodes()
{
    UbsCodes k;
    k.invoicePeriod = k.period = QStringLiteral("9");
    k.creditSaleCode = QStringLiteral("500-000");
    k.returnedCode = QStringLiteral("510-000");
    k.cnBatchNo = QStringLiteral("B02");
    k.cnCashSaleCode = k.cashInHandCode = QStringLiteral("310-000");
    k.cashCNBatchNo = QStringLiteral("B05");
    k.chqControlCode = QStringLiteral("320-000");
    k.pBatchNo = QStringLiteral("B03");
    k.cashSaleCode = QStringLiteral("500-100");
    k.csBatchNo = QStringLiteral("B04");
    return k;
}

EmasCodes emasCodes()
{
    const UbsCodes u = ubsCodes();
    EmasCodes k;
    k.creditSaleCode = u.creditSaleCode;
    k.creditSaleBatchNo = QStringLiteral("B01");
    k.returnedCode = u.returnedCode;
    k.cnBatchNo = u.cnBatchNo;
    k.cnCashSaleCode = u.cnCashSaleCode;
    k.cashCNBatchNo = u.cashCNBatchNo;
    k.chqControlCode = u.chqControlCode;
    k.pBatchNo = u.pBatchNo;
    k.cashSaleCode = u.cashSaleCode;
    k.cashInHandCode = u.cashInHandCode;
    k.csBatchNo = u.csBatchNo;
    return k;
}

// The statements that return the rows the exports read: the month's invoices with every item of
// their credit sales, its receipts, cash refunds and cash sales.
QVector<SqlStatement> limitStatements(const LedgerMonth& m)
{
    const QVariantList range { m.firstDay(), m.lastDay() };
    return {
        { QStringLiteral(
              "SELECT I.ID, I.INVOICE_NO, I.CUSTOMER_ID, I.CLOSE_DATE, I.ACCOUNT_RECEIVABLE_ID_START, "
              "I.ACCOUNT_RECEIVABLE_ID_END, I.AMOUNT, I.DATE_TIME_UPDATED, C.CUSTOMER_CODE, "
              "C.COMPANY_NAME, C.CREDIT_TERM FROM INVOICE I, CUSTOMER C WHERE I.CUSTOMER_ID = C.ID "
              "AND I.ACCOUNT_RECEIVABLE_ID_START > 0 AND I.ACCOUNT_RECEIVABLE_ID_END > 0 "
              "AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ? ORDER BY I.INVOICE_NO, I.ID"),
            range },
        { QStringLiteral(
              "SELECT SI.SALE_ID, SI.QUANTITY, SI.PRICE_SOLD, SI.DATE_TIME_UPDATED, P.DESCRIPTION, "
              "P.UNIT_MEASURE FROM INVOICE I JOIN ACCOUNT_RECEIVABLE AR ON AR.CUSTOMER_ID = I.CUSTOMER_ID "
              "AND AR.ID >= I.ACCOUNT_RECEIVABLE_ID_START AND AR.ID <= I.ACCOUNT_RECEIVABLE_ID_END "
              "AND AR.SALE_ID <> 0 JOIN SALE_ITEM SI ON SI.SALE_ID = AR.SALE_ID "
              "JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID WHERE I.ACCOUNT_RECEIVABLE_ID_START > 0 "
              "AND I.ACCOUNT_RECEIVABLE_ID_END > 0 AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ?"),
            range },
        { QStringLiteral(
              "SELECT R.ID, R.CUSTOMER_ID, R.AMOUNT, R.DATE_RECEIVED, R.POST_DATE, R.CREDIT_NOTE_ID, "
              "R.CHEQUE_IDS, C.CUSTOMER_CODE, C.COMPANY_NAME, C.CREDIT_TERM "
              "FROM CUSTOMER C, RECEIVABLE_RECEIVED R WHERE R.CUSTOMER_ID = C.ID "
              "AND ((EXTRACT(YEAR FROM R.DATE_RECEIVED) = ? AND EXTRACT(MONTH FROM R.DATE_RECEIVED) = ? "
              "AND R.POST_DATE IS NULL) "
              "OR (EXTRACT(YEAR FROM R.POST_DATE) = ? AND EXTRACT(MONTH FROM R.POST_DATE) = ?)) "
              "ORDER BY R.ID"),
            { m.year, m.month, m.year, m.month } },
        { QStringLiteral(
              "SELECT ID, REFUNDED, DATE_TIME_CREATED FROM CREDIT_NOTE WHERE REFUNDED > 0 "
              "AND EXTRACT(YEAR FROM DATE_TIME_CREATED) = ? AND EXTRACT(MONTH FROM DATE_TIME_CREATED) = ? "
              "ORDER BY ID"),
            { m.year, m.month } },
        { QStringLiteral(
              "SELECT ID, TOTAL_AMOUNT, DATE_TIME_UPDATED FROM SALE WHERE CUSTOMER_ID = -1 "
              "AND EXTRACT(YEAR FROM DATE_TIME_UPDATED) = ? AND EXTRACT(MONTH FROM DATE_TIME_UPDATED) = ? "
              "ORDER BY ID"),
            { m.year, m.month } },
    };
}

int runBench(const QString& path, const LedgerMonth& m, int runs)
{
    if (!connectShop(path)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(db()->lastError()));
        return 1;
    }
    ClientLimit limit;
    if (!limit.open(path))
        return 1;
    QTemporaryDir out;
    ZoConnection& c = *db();
    const UbsCodes u = ubsCodes();
    const EmasCodes e = emasCodes();

    // Each export with its progress watched: steps told and the longest wait between two.
    struct Export {
        QString name;
        std::function<int(const ExportProgress&)> run; // lines written, -1 on failure
    };
    const auto ubsPostings = [&](UbsPostingKind kind, const char* file) {
        return [&, kind, file](const ExportProgress& p) {
            const UbsExportResult r = ExportUbsPostings(
                c, kind, m, u, 1000, QLatin1Char('/'), out.filePath(QLatin1String(file)), p);
            if (!r.ok() && r.status != UbsExportStatus::NoRecord)
                std::fprintf(stderr, "%s: %s\n", file, qPrintable(r.message));
            return r.ok() ? r.lines : (r.status == UbsExportStatus::NoRecord ? 0 : -1);
        };
    };
    const auto emas = [&](EmasExportKind kind, const char* file) {
        return [&, kind, file](const ExportProgress& p) {
            p(0, 1);
            const EmasExportResult r = ExportEmas(c, kind, m, e, out.filePath(QLatin1String(file)));
            p(1, 1);
            if (!r.ok() && r.status != EmasExportStatus::NoRecord)
                std::fprintf(stderr, "%s: %s\n", file, qPrintable(r.message));
            return r.ok() ? r.lines : (r.status == EmasExportStatus::NoRecord ? 0 : -1);
        };
    };
    const QVector<Export> exports {
        { QStringLiteral("UBS ARTRAN9 + ICTRAN9"),
            [&](const ExportProgress& p) {
                const UbsExportResult r = ExportUbsCreditSales(c, m.firstDay(), m.lastDay(), u,
                    QStringLiteral("I000100"), out.filePath(QStringLiteral("ARTRAN9.csv")),
                    out.filePath(QStringLiteral("ICTRAN9.csv")), p);
                if (!r.ok())
                    std::fprintf(stderr, "ARTRAN9: %s\n", qPrintable(r.message));
                return r.ok() ? r.lines : -1;
            } },
        { QStringLiteral("UBS cash sales"), ubsPostings(UbsPostingKind::CashSales, "CashSales.csv") },
        { QStringLiteral("UBS credit notes"), ubsPostings(UbsPostingKind::CreditNotes, "CreditNode.csv") },
        { QStringLiteral("UBS payments"), ubsPostings(UbsPostingKind::Payments, "Payment.csv") },
        { QStringLiteral("EMAS credit sales"), emas(EmasExportKind::CreditSales, "emas-credit.txt") },
        { QStringLiteral("EMAS cash sales"), emas(EmasExportKind::CashSales, "emas-cash.txt") },
        { QStringLiteral("EMAS credit notes"), emas(EmasExportKind::CreditNotes, "emas-cn.txt") },
        { QStringLiteral("EMAS payments"), emas(EmasExportKind::Payments, "emas-pay.txt") },
    };

    QVector<Timing> timings(exports.size());
    std::vector<double> totals, limits;
    int limitRows = 0;
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        for (int i = 0; i < exports.size(); ++i) {
            Timing& t = timings[i];
            t.name = exports[i].name;
            QElapsedTimer clock, sinceStep;
            clock.start();
            sinceStep.start();
            double longest = 0;
            int steps = 0;
            const int lines = exports[i].run([&](int, int) {
                longest = std::max(longest, msSince(sinceStep));
                sinceStep.restart();
                ++steps;
            });
            const double ms = msSince(clock);
            longest = std::max(longest, msSince(sinceStep));
            if (lines < 0)
                return 1;
            t.lines = lines;
            t.steps = steps;
            t.ms.push_back(ms);
            t.longestStep.push_back(longest);
            total += ms;
        }
        totals.push_back(total);
        double all = 0;
        limitRows = 0;
        for (const SqlStatement& s : limitStatements(m)) {
            limitRows += limit.run(s, nullptr, &all);
            limits.push_back(all);
        }
    }
    std::printf("Month %04d-%02d, medians of %d runs\n", m.year, m.month, runs);
    for (const Timing& t : timings)
        std::printf("%-24s lines %7d  %9.1f ms  progress steps %5d, longest wait %8.1f ms\n",
            qPrintable(t.name), t.lines, median(t.ms), t.steps, median(t.longestStep));
    // The limit: every statement once per run (the credit-sales reads are shared by UBS and EMAS).
    double limitTotal = 0;
    for (std::size_t i = 0; i < limits.size(); ++i)
        limitTotal += limits[i];
    std::printf("%-24s %9.1f ms\n%-24s rows %6d %9.1f ms (the same rows through the client, once)\n",
        "All files", median(totals), "Limit", limitRows, limitTotal / runs);
    return median(totals) < 10000 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zoDa::binding().load();
    const QStringList args = app.arguments();
    const auto value = [&](const char* name) {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString path = value("--db");
    const QDate month = QDate::fromString(
        value("--month").isEmpty() ? QStringLiteral("2026-09") : value("--month"), QStringLiteral("yyyy-MM"));
    const int runs = std::max(1, value("--runs").isEmpty() ? 3 : value("--runs").toInt());
    if (path.isEmpty() || !month.isValid()) {
        std::fprintf(stderr, "usage: bench_accounting --db PATH [--month YYYY-MM] [--runs N]\n");
        return 2;
    }
    return runBench(path, LedgerMonth::of(month), runs);
}
