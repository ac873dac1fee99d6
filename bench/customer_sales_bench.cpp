// Sales by customer through the Customer Reports window: see CustomerSalesBench.h.

#include "bench/CustomerSalesBench.h"

#include "bench/PeakMemory.h"
#include "bench/WindowBench.h"
#include "foundation/binding/zoCmHeader.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace zo::bench {

namespace {

QString day(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The range [first, last] as the report reads it: from the first day's midnight up to the
// midnight after the last day.
QVariantList rangeOf(const QDate& first, const QDate& last)
{
    return { QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)) };
}

const char* const kNames = "SELECT ID, COMPANY_NAME FROM CUSTOMER";
// The range's sales per customer, in the forms the limit takes the faster of: the rows the
// index on the sale time finds, sorted by customer (as the program reads them, each sale in
// cents; and summed as stored), or grouped in the order of the customer index.
const char* const kSalesForms[] = {
    "SELECT CUSTOMER_ID + 0, COUNT(*), SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE "
    "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1",
    "SELECT CUSTOMER_ID + 0, COUNT(*), SUM(TOTAL_AMOUNT) FROM SALE "
    "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1",
    "SELECT CUSTOMER_ID, COUNT(*), SUM(TOTAL_AMOUNT) FROM SALE "
    "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY CUSTOMER_ID",
};

// The best statements of [first, last]: the names once and the faster form of the sales; the
// customers' rows they read are given in *rows (-1 when a statement failed).
double bestStatements(ClientLimit& limit, const QDate& first, const QDate& last, int* rows)
{
    double names = 0;
    *rows = limit.run({ QString::fromLatin1(kNames), {} }, nullptr, &names) < 0 ? -1 : 0;
    double best = -1;
    for (const char* form : kSalesForms) {
        double ms = 0;
        const int read = limit.run({ QString::fromLatin1(form), rangeOf(first, last) }, nullptr, &ms);
        if (read < 0 || *rows < 0) {
            *rows = -1;
            return 0;
        }
        *rows = read;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return names + best;
}

// The Sales by Customer tab of the window, opened at the bench's size with its first figures
// (the current month) read.
struct Tab {
    QWidget* window = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QPushButton* refresh = nullptr;
    QTableWidget* table = nullptr;
    QLabel* total = nullptr;

    // The customers' rows of the table (without the TOTAL row).
    int rows() const { return std::max(0, table->rowCount() - 1); }

    // Refresh over [first, last], timed until the table and the chart are filled and painted.
    double refreshOver(const QDate& first, const QDate& last)
    {
        from->setDate(first);
        to->setDate(last);
        QElapsedTimer t;
        t.start();
        refresh->click();
        QApplication::processEvents();
        window->repaint();
        return msSince(t);
    }
};

std::optional<Tab> openTab()
{
    ZO_CM(ShowCusReports, qApp);
    QWidget* w = topLevel("frmCustomerReports");
    if (!w)
        return std::nullopt;
    w->resize(1024, 700);
    QApplication::processEvents(); // the refresh it opens with
    QApplication::processEvents();
    using zo::test::Child;
    return Tab { w, Child<QDateEdit>(w, "dtpFrom"), Child<QDateEdit>(w, "dtpTo"),
        Child<QPushButton>(w, "btnRefresh"), Child<QTableWidget>(w, "sgdSales"),
        Child<QLabel>(w, "lblTotal") };
}

const char* verdict(bool met)
{
    return met ? "target met" : "target MISSED";
}

void line(const QString& what, int rows, double ms, double otherMs, const char* other, double target)
{
    const double ratio = otherMs > 0 ? ms / otherMs : 0.0;
    std::printf("%-58s rows %5d  %8.1f ms  | %s %8.1f ms  ratio %5.2f (target %.1f: %s)\n", qPrintable(what),
        rows, ms, other, otherMs, ratio, target, verdict(ratio <= target));
    std::fflush(stdout);
}

// Says why on stderr; 1.
int fail(const QString& why)
{
    std::fprintf(stderr, "sales by customer: %s\n", qPrintable(why));
    return 1;
}

// Refresh over [first, last] with Stop pressed at each moment (ms after Refresh): the time from
// the press to the end of the refresh, and the table and total of the two years kept. The worst
// latency in *worst; false when a stopped refresh changed what the tab showed.
bool stops(Tab& tab, const QDate& shownFirst, const QDate& shownLast, const QDate& first, const QDate& last,
    const QList<int>& moments, double* worst)
{
    tab.refreshOver(shownFirst, shownLast);
    const int shownRows = tab.table->rowCount();
    const QString shownTotal = tab.total->text();
    tab.from->setDate(first);
    tab.to->setDate(last);
    *worst = 0;
    for (const int at : moments) {
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.setTimerType(Qt::PreciseTimer);
        QObject::connect(&press, &QTimer::timeout, [&] { pressed = pressStop(); });
        QElapsedTimer clock;
        press.start(at);
        clock.start();
        tab.refresh->click();
        const double latency = msSince(clock) - at;
        press.stop(); // the refresh ended before the press
        if (latency < 0 || !pressed) {
            std::printf(
                "  Stop pressed %4d ms after Refresh: the refresh had ended (%.1f ms)\n", at, at + latency);
            tab.refreshOver(shownFirst, shownLast); // not stopped: the two years shown again
            tab.from->setDate(first);
            tab.to->setDate(last);
            continue;
        }
        const bool kept = tab.table->rowCount() == shownRows && tab.total->text() == shownTotal;
        std::printf("  Stop pressed %4d ms after Refresh: %s, the refresh ended %.1f ms after the press\n",
            at, kept ? "stopped, table and total kept" : "stopped but the table or total CHANGED", latency);
        *worst = std::max(*worst, latency);
        if (!kept)
            return false;
    }
    return true;
}

} // namespace

int RunCustomerSalesBench(ClientLimit& limit, int runs)
{
    zoCm::binding().load();
    ZoConnection& c = *db();
    auto span = c.query(QStringLiteral(
        "SELECT MIN(DATE_TIME_UPDATED) AS F, MAX(DATE_TIME_UPDATED) AS L, COUNT(*) AS N FROM SALE"));
    const int sales = span->field("N").asInteger();
    if (!span->lastError().isEmpty())
        return fail(QStringLiteral("cannot read the shop's sales: ") + span->lastError());
    if (sales == 0)
        return fail(QStringLiteral("the shop has no sales: sales by customer has nothing to measure"));
    const QDate shopFirst = span->field("F").asDateTime().date();
    const QDate shopLast = span->field("L").asDateTime().date();
    const QDate twoYearsLast = std::min(shopLast, shopFirst.addYears(2).addDays(-1));
    const QDate today = QDate::currentDate();
    std::printf("sales by customer (Customer Reports, offscreen): %d sales from %s to %s; medians of %d runs "
                "after a warm-up; limit = the names and the range's sales per customer through the Firebird "
                "client, the faster of %d forms\n",
        sales, qPrintable(day(shopFirst)), qPrintable(day(shopLast)), runs, int(std::size(kSalesForms)));
    std::optional<Tab> tab = openTab();
    if (!tab)
        return fail(QStringLiteral("the customer reports window did not open"));

    // Two years against the best statements.
    {
        std::vector<double> window, limits;
        int rows = 0, limitRows = 0;
        for (int r = 0; r <= runs; ++r) {
            const double l = bestStatements(limit, shopFirst, twoYearsLast, &limitRows);
            if (limitRows < 0)
                return fail(QStringLiteral("the limit's statements failed"));
            const double ms = tab->refreshOver(shopFirst, twoYearsLast);
            rows = tab->rows();
            if (r > 0) {
                window.push_back(ms);
                limits.push_back(l);
            }
        }
        std::printf("%s to %s: the window lists %d customers, the statements read %d\n",
            qPrintable(day(shopFirst)), qPrintable(day(twoYearsLast)), rows, limitRows);
        if (rows != limitRows || rows == 0)
            return fail(QStringLiteral("the window listed %1 customers, the statements read %2")
                            .arg(rows)
                            .arg(limitRows));
        line(QStringLiteral("two years (window vs the best statements)"), rows, median(window),
            median(limits), "limit", 1.2);
    }

    // From 1900 to today against the shop's own span, with the peak memory of the wide refresh.
    {
        std::vector<double> wide, own;
        double peak = 0;
        int wideRows = 0, ownRows = 0;
        for (int r = 0; r <= runs; ++r) {
            const double o = tab->refreshOver(shopFirst, shopLast);
            ownRows = tab->rows();
            resetPeak();
            const double w = tab->refreshOver(QDate(1900, 1, 1), today);
            wideRows = tab->rows();
            if (r > 0) {
                own.push_back(o);
                wide.push_back(w);
                peak = std::max(peak, peakMb());
            }
        }
        std::printf("1900-01-01 to %s: %d customers; the shop's span %s to %s: %d customers\n",
            qPrintable(day(today)), wideRows, qPrintable(day(shopFirst)), qPrintable(day(shopLast)), ownRows);
        if (shopLast <= today && wideRows != ownRows)
            return fail(QStringLiteral("1900 to today listed %1 customers, the shop's span %2")
                            .arg(wideRows)
                            .arg(ownRows));
        line(QStringLiteral("1900-01-01 to today (window vs the shop's span)"), wideRows, median(wide),
            median(own), "span ", 1.2);
        std::printf("%-58s peak memory during the refresh %.0f MB (target 200 MB: %s)\n",
            "1900-01-01 to today", peak, verdict(peak <= 200));
    }

    // To the pickers' last day: it ends, in bounded memory.
    {
        std::vector<double> times;
        double peak = 0;
        int rows = 0;
        for (int r = 0; r <= runs; ++r) {
            resetPeak();
            const double ms = tab->refreshOver(QDate(1900, 1, 1), QDate(9999, 12, 31));
            rows = tab->rows();
            if (r > 0) {
                times.push_back(ms);
                peak = std::max(peak, peakMb());
            }
        }
        if (rows == 0)
            return fail(QStringLiteral("1900-01-01 to 9999-12-31 listed no customer"));
        std::printf("%-58s rows %5d  %8.1f ms, peak memory during the refresh %.0f MB (target 300 MB: %s)\n",
            "1900-01-01 to 9999-12-31 (window, ends)", rows, median(times), peak, verdict(peak <= 300));
    }

    // Stop at moments spread over a refresh of the whole range, the statement's run included.
    double worst = 0;
    if (!stops(*tab, shopFirst, twoYearsLast, QDate(1900, 1, 1), QDate(9999, 12, 31),
            { 0, 10, 20, 40, 60, 80, 100, 150, 200, 250, 300, 400, 600 }, &worst))
        return fail(QStringLiteral("a stopped refresh changed the table or the total it showed"));
    std::printf("%-58s Stop obeyed at most %.1f ms after the press (target 300 ms: %s)\n",
        "1900-01-01 to 9999-12-31, Stop", worst, verdict(worst <= 300));

    tab->window->close();
    QApplication::processEvents();
    return 0;
}

} // namespace zo::bench
