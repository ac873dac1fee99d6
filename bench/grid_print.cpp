// Benchmark: a long table printed to PDF through the shared grid printing (PrintGrid), as the
// Sales Reports window prints its daily table of two years (six columns, one row per day and
// customer; about 3,700 A4 pages with the default rows).
//
//   bench_grid_print [--rows N] [--runs N] [--once]
//
// Offscreen, every print going to a PDF file in a temporary folder (ZENTORO_REPORT_PDF_DIR). Timed:
// PrintGrid from the table to the finished file (the table read, the pages laid out and painted,
// the please-wait window with its progress, the file put in place). Beside it, in the same run,
// its limit: the same pages, already laid out, painted into a PDF file and nothing else. Medians of
// N runs (default 3) after a warm-up run. --once prints once without the limit or a warm-up, for
// timing the whole process from outside.

#include "bench/BenchCheck.h"
#include "report/GridTools.h"
#include "report/StringGridPrinter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// The daily table's columns and texts: day, customer, three amounts and the total, the amounts
// right-aligned.
class DailyRows : public QAbstractTableModel {
public:
    explicit DailyRows(int rows)
        : m_rows(rows)
    { }
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return 6; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList captions { "Day", "Customer", "Cash (RM)", "Credit (RM)", "Returned (RM)",
            "Total (RM)" };
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return captions.value(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row();
        const int c = index.column();
        if (role == Qt::TextAlignmentRole)
            return int((c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (c) {
        case 0:
            return QDate(2024, 1, 1).addDays(r / 200).toString(QStringLiteral("yyyy-MM-dd"));
        case 1:
            return r % 200 == 0 ? QStringLiteral("Cash") : QStringLiteral("Customer %1 Trading").arg(r % 997);
        case 2:
            return QStringLiteral("%1.50").arg(r % 7 ? 0 : r % 5000);
        case 3:
            return QStringLiteral("1,%1.00").arg(r % 1000, 3, 10, QLatin1Char('0'));
        case 4:
            return r % 5 ? QStringLiteral("0.00") : QStringLiteral("-68.00");
        default:
            return QStringLiteral("%1,%2.90").arg(r % 9 + 1).arg(r * 7 % 1000, 3, 10, QLatin1Char('0'));
        }
    }

private:
    int m_rows;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The pages of the PDF file (its page objects counted); -1 when it is missing or no PDF.
int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return -1;
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        pages += !std::isalpha(static_cast<unsigned char>(pdf.at(std::min(at + 11, pdf.size() - 1))));
    return pages;
}

// The PDF file the print left in the folder: the one that is not among before.
QString newPdf(const QDir& folder, const QStringList& before)
{
    for (const QString& f : folder.entryList({ QStringLiteral("*.pdf") }, QDir::Files))
        if (!before.contains(f))
            return folder.filePath(f);
    return {};
}

// The pages of the table laid out (not timed), then painted into a PDF file (timed).
double paintOnly(const QTableView& table, const QString& file, int* pages)
{
    zo::TStringGridPrinter p;
    p.SetGrid(table);
    p.title = QStringLiteral("Daily Sales");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QElapsedTimer t;
    QPainter painter(&printer);
    *pages = p.LayOut(
        &printer, printer.paperRect(QPrinter::DevicePixel), printer.pageRect(QPrinter::DevicePixel));
    t.start();
    for (int i = 0; i < *pages; ++i) {
        if (i > 0)
            printer.newPage();
        p.PaintPage(painter, i);
    }
    painter.end();
    return msSince(t);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir out;
    qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(out.path()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, int fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int rows = option("--rows", 150000);
    const int runs = std::max(1, option("--runs", 3));
    const bool once = args.contains(QStringLiteral("--once"));
    if (rows <= 0)
        return zo::bench::nothingTimed(
            QStringLiteral("--rows %1: a table of no rows prints nothing").arg(rows));

    DailyRows model(rows);
    QTableView table;
    table.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    table.verticalHeader()->hide();
    table.setModel(&model);
    const int widths[] = { 80, 190, 80, 80, 90, 80 };
    for (int c = 0; c < 6; ++c)
        table.setColumnWidth(c, widths[c]);
    table.resize(900, 600);

    // The print, timed; the file it wrote and its pages counted after.
    const QDir folder(out.path());
    int printedPages = 0;
    auto printOnce = [&] {
        const QStringList before = folder.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        QElapsedTimer t;
        t.start();
        zo::PrintGrid(table, QStringLiteral("Daily Sales from 2024-01-01 to 2025-12-31"));
        const double ms = msSince(t);
        printedPages = pdfPages(newPdf(folder, before));
        return ms;
    };
    if (once) {
        const double ms = printOnce();
        if (printedPages <= 0)
            return zo::bench::nothingTimed(QStringLiteral("PrintGrid wrote no PDF of pages"));
        std::printf("PrintGrid %d rows, %d pages: %.1f ms\n", rows, printedPages, ms);
        return 0;
    }

    int pages = 0;
    std::vector<double> print, limit;
    for (int run = 0; run <= runs; ++run) {
        const double p = printOnce();
        const QString limitFile = folder.filePath(QStringLiteral("limit.pdf"));
        const double l = paintOnly(table, limitFile, &pages);
        // Both made the same pages, or the ratio compares other work.
        if (printedPages <= 0 || pdfPages(limitFile) != pages || printedPages != pages)
            return zo::bench::nothingTimed(
                QStringLiteral("PrintGrid wrote %1 pages, the limit laid out %2 and wrote %3")
                    .arg(printedPages)
                    .arg(pages)
                    .arg(pdfPages(limitFile)));
        if (run == 0)
            continue; // warm-up
        print.push_back(p);
        limit.push_back(l);
        for (const QString& f : QDir(out.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files))
            QFile::remove(QDir(out.path()).filePath(f));
    }
    std::printf("Grid printing to PDF offscreen, medians of %d runs; limit = the laid-out pages painted, "
                "nothing else\n",
        runs);
    std::printf("%-34s rows %7d  pages %5d  %9.1f ms  | limit %9.1f ms  ratio %5.2f\n",
        "PrintGrid, table to finished file", rows, pages, median(print), median(limit),
        median(limit) > 0 ? median(print) / median(limit) : 0.0);
    return 0;
}
