// Benchmark of the accounting package exports on the ledger shop (bench/LedgerShop.h, made by
// bench_backoffice --generate), measured as the user meets them: the UBS and EMAS windows
// (offscreen, after a real login), a month shown, Export pressed, the question answered, the
// files chosen, until the message that ends the export. Beside each, in the same run, its limit
// (bench/ClientLimit.h): the statements that read the rows the file is written from through the
// Firebird client alone, each prepared once.
//
//   bench_accounting --db PATH [--month YYYY-MM] [--runs N]
//
// The time of an export is the user's wait: from the click on Export to the closing message,
// less the time each file dialog took from its making (from its showing when the window uses its
// kept dialog again) until it was answered, which is the user's own. Medians of N runs (default 5), the
// window and its limit taking turns, and the ratio window / limit of each run. Files go to a temporary
// folder.

#include "bench/LedgerShop.h"
#include "bench/WindowBench.h"
#include "finance/core/LedgerMonth.h"
#include "foundation/binding/zoFnHeader.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

using namespace zo::bench;
using zo::fin::LedgerMonth;
using zo::sale::SqlStatement;
using zo::test::Child;

namespace {

// Answers every file dialog with the next path of the queue as soon as it shows, and counts the
// time the dialogs took from their making (a dialog is made as a child of its window), or from
// their showing when the window uses its dialog again, until they were answered: the user's own
// time, not the export's.
class FileDialogs : public QObject {
public:
    FileDialogs() { qApp->installEventFilter(this); }
    ~FileDialogs() override { qApp->removeEventFilter(this); }
    QStringList paths;
    double dialogMs = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            m_childAdded[o].start();
            return false;
        }
        auto* d = qobject_cast<QFileDialog*>(o);
        if (!d || e->type() != QEvent::Show)
            return false;
        // A window keeps its file dialog: on a later use the user's time starts at its showing.
        QElapsedTimer made = m_childAdded.value(d->parentWidget());
        if (m_shown.contains(d))
            made.start();
        m_shown.insert(d);
        const QString path = paths.isEmpty() ? QString() : paths.takeFirst();
        QTimer::singleShot(0, d, [this, d, path, made] {
            // Typed as the user types it: selectFile() picks nothing in a folder whose listing
            // is older than the file.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name && !path.isEmpty()) {
                name->setText(path);
                static_cast<QDialog*>(d)->accept();
            } else {
                d->reject();
            }
            dialogMs += made.isValid() ? msSince(made) : 0;
        });
        return false;
    }

private:
    QHash<QObject*, QElapsedTimer> m_childAdded;
    QSet<QObject*> m_shown;
};

struct Series {
    QString name;
    int lines = 0, limitRows = 0;
    std::vector<double> window, limit, ratio;
};

void print(const Series& s)
{
    std::fflush(stderr);
    std::printf("%-24s lines %6d  window %9.1f ms  | limit rows %6d %9.1f ms  ", qPrintable(s.name), s.lines,
        median(s.window), s.limitRows, median(s.limit));
    // A month without such rows: the window stops at its first check, and a ratio of two
    // fractions of a millisecond says nothing.
    if (s.limitRows == 0)
        std::printf("ratio     -  (none in this month: nothing to write)\n");
    else
        std::printf("ratio %5.2f\n", median(s.ratio));
    std::fflush(stdout);
}

void chooseMonth(QWidget* w, const LedgerMonth& m)
{
    auto* year = Child<QComboBox>(w, "cbxYear");
    year->setCurrentIndex(year->findData(m.year));
    auto* month = Child<QComboBox>(w, "cbxMonth");
    month->setCurrentIndex(month->findData(m.month));
}

void type(QWidget* w, const char* edit, const char* text)
{
    Child<QLineEdit>(w, edit)->setText(QString::fromLatin1(text));
}

// The codes of both windows, typed into their edits.
void typeCodes(QWidget* w, bool ubs)
{
    const std::pair<const char*, const char*> codes[] = { { "edtCreditSaleCode", "500-000" },
        { "edtReturnedCode", "510-000" }, { "edtCNBatchNo", "B02" }, { "edtCNCashSaleCode", "310-000" },
        { "edtChqControlCode", "320-000" }, { "edtPBatchNo", "B03" }, { "edtCashSaleCode", "500-100" },
        { "edtCashInHandCode", "310-000" }, { "edtCSBatchNo", "B04" } };
    for (const auto& [edit, text] : codes)
        type(w, edit, text);
    if (ubs) {
        type(w, "edtInvPeriod", "9");
        type(w, "edtPeriod", "9");
        type(w, "edtCashCNBatchNo", "B05");
    } else {
        type(w, "edtCreditSaleBatchNo", "B01");
    }
}

// The invoices of the range with their customers, and every item of their credit sales in one
// join, by the invoice and the customer's receivable rows.
QVector<SqlStatement> creditSalesLimit(const LedgerMonth& m, bool items)
{
    const QVariantList range { m.firstDay(), m.lastDay() };
    QVector<SqlStatement> out {
        { QStringLiteral("SELECT I.ID, I.INVOICE_NO, I.CUSTOMER_ID, I.CLOSE_DATE, I.AMOUNT, "
                         "I.DATE_TIME_UPDATED, C.CUSTOMER_CODE, C.COMPANY_NAME, C.CREDIT_TERM "
                         "FROM INVOICE I JOIN CUSTOMER C ON C.ID = I.CUSTOMER_ID "
                         "WHERE I.ACCOUNT_RECEIVABLE_ID_START > 0 AND I.ACCOUNT_RECEIVABLE_ID_END > 0 "
                         "AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ?"),
            range }
    };
    if (items)
        out.append(
            { QStringLiteral(
                  "SELECT I.ID, SI.ID, SI.SALE_ID, SI.QUANTITY, SI.PRICE_SOLD, SI.DATE_TIME_UPDATED, "
                  "P.DESCRIPTION, P.UNIT_MEASURE FROM INVOICE I JOIN ACCOUNT_RECEIVABLE AR "
                  "ON AR.CUSTOMER_ID = I.CUSTOMER_ID AND AR.ID >= I.ACCOUNT_RECEIVABLE_ID_START "
                  "AND AR.ID <= I.ACCOUNT_RECEIVABLE_ID_END AND AR.SALE_ID <> 0 "
                  "JOIN SALE_ITEM SI ON SI.SALE_ID = AR.SALE_ID JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID "
                  "WHERE I.ACCOUNT_RECEIVABLE_ID_START > 0 AND I.ACCOUNT_RECEIVABLE_ID_END > 0 "
                  "AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ?"),
                range });
    return out;
}

// The month's receipts with their customers: for UBS all of them (every receipt takes two record
// ids, also where its file writes nothing), for EMAS those of one kind (payments or credit note
// settlements), and for EMAS's payments also the numbers of their cheques, by their ids in one
// statement.
enum class Receipts { All, Payments, Settlements };
QVector<SqlStatement> receiptsLimit(const LedgerMonth& m, Receipts which, bool cheques)
{
    const QVariantList month { m.start(), m.end(), m.firstDay(), m.end().date() };
    const QString base = QStringLiteral(
        "SELECT R.ID, R.CUSTOMER_ID, R.AMOUNT, R.DATE_RECEIVED, R.POST_DATE, R.CREDIT_NOTE_ID, %1 "
        "C.CUSTOMER_CODE, C.COMPANY_NAME, C.CREDIT_TERM FROM RECEIVABLE_RECEIVED R "
        "JOIN CUSTOMER C ON C.ID = R.CUSTOMER_ID "
        "WHERE ((R.POST_DATE IS NULL AND R.DATE_RECEIVED >= ? AND R.DATE_RECEIVED < ?) "
        "OR (R.POST_DATE >= ? AND R.POST_DATE < ?))%2");
    const QString kind = which == Receipts::Payments
        ? QStringLiteral(" AND COALESCE(R.CREDIT_NOTE_ID, 0) = 0")
        : which == Receipts::Settlements ? QStringLiteral(" AND COALESCE(R.CREDIT_NOTE_ID, 0) <> 0")
                                         : QString();
    const QString sql = base.arg(cheques ? QStringLiteral("R.CHEQUE_IDS,") : QString(), kind);
    QVector<SqlStatement> out { { sql, month } };
    if (!cheques)
        return out;
    // The cheque ids the month's payments name, as the limit's second statement binds them.
    QVariantList ids;
    auto ds = db()->query(sql, month);
    for (ds->first(); !ds->eof(); ds->next())
        for (const QString& id :
            ds->field("CHEQUE_IDS").asString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ids << id.toInt();
    if (!ids.isEmpty())
        out.append({ QStringLiteral("SELECT ID, CHEQUE_NO FROM CHEQUE WHERE ID IN (%1)")
                         .arg(SqlMarkers(int(ids.size()))),
            ids });
    return out;
}

QVector<SqlStatement> cashSalesLimit(const LedgerMonth& m)
{
    return { { QStringLiteral("SELECT ID, TOTAL_AMOUNT, DATE_TIME_UPDATED FROM SALE WHERE CUSTOMER_ID = -1 "
                              "AND DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?"),
        { m.start(), m.end() } } };
}

QVector<SqlStatement> refundsLimit(const LedgerMonth& m)
{
    return { { QStringLiteral("SELECT ID, REFUNDED, DATE_TIME_CREATED FROM CREDIT_NOTE WHERE REFUNDED > 0 "
                              "AND DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?"),
        { m.start(), m.end() } } };
}

struct ExportCase {
    QString name;
    bool ubs;
    const char* button;
    QStringList answers; // the file dialogs' answers, in turn
    QStringList written; // the files the export writes
    QVector<SqlStatement> limit;
    bool hasLines = false; // of the rows every month of the ledger shop has
};

ExportCase withLines(ExportCase k)
{
    k.hasLines = true;
    return k;
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    zoFn::binding().load();
    const QStringList args = QCoreApplication::arguments();
    const int monthArg = int(args.indexOf(QStringLiteral("--month")));
    const QDate first = QDate::fromString(
        monthArg > 0 && monthArg + 1 < args.size() ? args[monthArg + 1] : QStringLiteral("2026-09"),
        QStringLiteral("yyyy-MM"));
    if (!first.isValid()) {
        std::fprintf(stderr, "--month YYYY-MM\n");
        return 2;
    }
    const LedgerMonth m = LedgerMonth::of(first);
    // The exports of the ledger shop's month write its credit sales (by their invoices) and its
    // receipts; its cash sales and credit notes, where the shop has any.
    const QString month = first.toString(QStringLiteral("yyyy-MM"));
    if (!shopHas(qPrintable(QStringLiteral("invoices closed in %1").arg(month)),
            QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START > 0 "
                           "AND CLOSE_DATE BETWEEN DATE '%1' AND DATE '%2'")
                .arg(m.firstDay().toString(Qt::ISODate), m.lastDay().toString(Qt::ISODate)),
            1, kMakeLedgerShop)
        || !shopHas(qPrintable(QStringLiteral("receipts of %1").arg(month)),
            QStringLiteral("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE DATE_RECEIVED >= DATE '%1' "
                           "AND DATE_RECEIVED <= DATE '%2'")
                .arg(m.firstDay().toString(Qt::ISODate), m.lastDay().toString(Qt::ISODate)),
            1, kMakeLedgerShop))
        return 1;

    QTemporaryDir out;
    const auto file = [&](const char* name) { return out.filePath(QLatin1String(name)); };
    // The package's own files the windows read their last numbers from.
    for (const auto& [name, text] : { std::pair { "ARTRAN9-ubs.CSV", "\"INV\",\"I000100\"\r\n" },
             std::pair { "glpost9-ubs.csv", "1000,,A\r\n" } }) {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0)
            return 1;
    }

    ZO_FN(ShowUBS, qApp);
    QWidget* ubs = topLevel("frmUBS");
    ZO_FN(ShowEMAS, qApp);
    QWidget* emas = topLevel("frmEMAS");
    if (!ubs || !emas) {
        std::fprintf(stderr, "the UBS or EMAS window did not open\n");
        return 1;
    }
    FileDialogs dialogs;
    for (QWidget* w : { ubs, emas }) {
        typeCodes(w, w == ubs);
        chooseMonth(w, m);
        Child<QAbstractButton>(w, "btnShow")->click();
    }
    Child<QDateEdit>(ubs, "dtpFrom")->setDate(m.firstDay());
    Child<QDateEdit>(ubs, "dtpTo")->setDate(m.lastDay());
    Child<QAbstractButton>(ubs, "bbnRefresh")->click();
    dialogs.paths = QStringList { file("ARTRAN9-ubs.CSV") };
    Child<QAbstractButton>(ubs, "bbnBrowse")->click();

    const QString glpost = file("glpost9-ubs.csv");
    const auto ubsPosting = [&](const char* name, const char* button, const char* written,
                                const QVector<SqlStatement>& statements) {
        return ExportCase { QString::fromLatin1(name), true, button, { glpost, file(written) },
            { file(written) }, statements };
    };
    const auto emasExport = [&](const char* name, const char* button, const char* written,
                                const QVector<SqlStatement>& statements) {
        return ExportCase { QString::fromLatin1(name), false, button, { file(written) }, { file(written) },
            statements };
    };
    const QStringList credit { file("ARTRAN9.csv"), file("ICTRAN9.csv") };
    const QVector<ExportCase> cases {
        { QStringLiteral("UBS ARTRAN9 + ICTRAN9"), true, "bbnExport", credit, credit,
            creditSalesLimit(m, true), true },
        withLines(
            ubsPosting("UBS payments", "btnExportP", "Payment.csv", receiptsLimit(m, Receipts::All, false))),
        ubsPosting("UBS credit notes", "btnExportCN", "CreditNode.csv",
            receiptsLimit(m, Receipts::All, false) + refundsLimit(m)),
        ubsPosting("UBS cash sales", "btnExportCS", "CashSales.csv", cashSalesLimit(m)),
        withLines(
            emasExport("EMAS credit sales", "bbnExport", "emas-credit.txt", creditSalesLimit(m, false))),
        withLines(emasExport(
            "EMAS payments", "btnExportP", "emas-pay.txt", receiptsLimit(m, Receipts::Payments, true))),
        emasExport("EMAS credit notes", "btnExportCN", "emas-cn.txt",
            receiptsLimit(m, Receipts::Settlements, false) + refundsLimit(m)),
        emasExport("EMAS cash sales", "btnExportCS", "emas-cash.txt", cashSalesLimit(m)),
    };
    std::printf(
        "Accounting exports of %04d-%02d through their windows (offscreen), medians of %d runs; limit = "
        "the statements that read the same rows through the Firebird client, each prepared once\n",
        m.year, m.month, runs);
    for (const ExportCase& k : cases) {
        Series s { k.name };
        QWidget* w = k.ubs ? ubs : emas;
        for (int run = 0; run < runs; ++run) {
            QApplication::processEvents();
            double lim = runLimit(limit, k.limit, &s.limitRows);
            QApplication::processEvents();
            messages.clear();
            dialogs.paths = k.answers;
            dialogs.dialogMs = 0;
            QElapsedTimer t;
            t.start();
            Child<QAbstractButton>(w, k.button)->click();
            const double window = msSince(t) - dialogs.dialogMs;
            const QString said = messages.texts().value(messages.texts().size() - 1);
            if (!said.contains(QLatin1String("successfully")) && said != QLatin1String("No record found!")) {
                std::fprintf(
                    stderr, "%s: %s\n", qPrintable(k.name), qPrintable(messages.texts().join(" | ")));
                return 1;
            }
            s.lines = 0;
            if (said.contains(QLatin1String("successfully")))
                for (const QString& f : k.written) {
                    QFile written(f);
                    if (written.open(QIODevice::ReadOnly))
                        s.lines += int(written.readAll().count("\r\n"));
                    written.close();
                    written.remove();
                }
            // The credit sales and the payments are in the month: their files have lines. A file
            // with lines where the limit reads nothing is not of the rows the limit reads.
            if ((k.hasLines && s.lines == 0) || (s.lines > 0 && s.limitRows == 0))
                return nothingTimed(QStringLiteral("%1: %2 lines written, the limit reads %3 rows")
                                        .arg(k.name)
                                        .arg(s.lines)
                                        .arg(s.limitRows));
            s.window.push_back(window);
            s.limit.push_back(lim);
            s.ratio.push_back(window / std::max(lim, 0.001));
        }
        print(s);
    }
    zo::test::CloseWindow(ubs);
    zo::test::CloseWindow(emas);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv, "bench_accounting --db PATH [--month YYYY-MM] [--runs N]", 5, bench);
}
