// The paged bar chart: its model (series, values, order, pages, unique labels) and what the
// widget puts into Qt Charts for the page shown.

#include "foundation/BarChartPages.h"
#include "foundation/ui/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QtTest>

using zo::BarChartPages;
using zo::Money;

namespace {

// The turned texts the chart's scene draws (the category labels), each on one line.
QStringList turnedTexts(const zo::ui::BarChart& chart)
{
    QStringList out;
    for (QGraphicsItem* item : chart.chart()->scene()->items(Qt::AscendingOrder))
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && text->rotation() != 0 && !text->toPlainText().isEmpty()) {
            QString plain = text->toPlainText();
            plain.replace(QChar::LineSeparator, ' ').replace(QChar::ParagraphSeparator, ' ');
            out << plain.replace('\n', ' ');
        }
    return out;
}

Money rm(qint64 cents)
{
    return Money::fromCents(cents);
}

// The process's resident memory in MB now (VmRSS) or at its peak (VmHWM); -1 where /proc does
// not tell.
double memoryMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Makes the present memory the peak again; false where the system does not allow it.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

BarChartPages bars(int count, int perPage)
{
    BarChartPages m({ "Value" }, perPage);
    for (int i = 0; i < count; ++i)
        m.addBar(QString("B%1").arg(i + 1), rm((i + 1) * 100));
    return m;
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageBars");
        QTest::newRow("empty chart: one empty page") << 0 << 10 << 1 << 0;
        QTest::newRow("ten bars: one page") << 10 << 10 << 1 << 10;
        QTest::newRow("fourteen bars: ten and four") << 14 << 10 << 2 << 4;
        QTest::newRow("twenty-three: 10, 10, 3") << 23 << 10 << 3 << 3;
        QTest::newRow("all on one page") << 23 << 0 << 1 << 23;
    }
    void pages()
    {
        QFETCH(int, count);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        QFETCH(int, lastPageBars);
        const BarChartPages m = bars(count, perPage);
        QCOMPARE(m.pageCount(), pages);
        QCOMPARE(m.page(pages - 1).size(), lastPageBars);
        QVERIFY(m.page(pages).isEmpty());
        QVERIFY(m.page(-1).isEmpty());
        int seen = 0;
        for (int p = 0; p < pages; ++p)
            seen += int(m.page(p).size());
        QCOMPARE(seen, count);
    }

    void seriesValuesAndTotals()
    {
        BarChartPages m({ "Cash", "Credit", "Returned" }, 10);
        m.addBar("January", { rm(10000), rm(2550), rm(-1200) });
        m.addBar("February", { rm(500) }); // the missing values count 0
        m.addBar("March", { rm(1), rm(2), rm(3), rm(4) }); // the extra value is dropped
        QCOMPARE(m.seriesCount(), 3);
        QCOMPARE(m.bar(1).values, (QList<Money> { rm(500), rm(0), rm(0) }));
        QCOMPARE(m.bar(2).values.size(), 3);
        QCOMPARE(m.bar(0).total(), rm(10000 + 2550 - 1200));
        QCOMPARE(m.seriesTotal(0), rm(10000 + 500 + 1));
        QCOMPARE(m.seriesTotal(2), rm(-1200 + 0 + 3));
    }

    void sortsByValueKeepingTiesInOrder()
    {
        BarChartPages m({ "Value" }, 2);
        m.addBar("small", rm(100));
        m.addBar("ten", rm(1000));
        m.addBar("nine", rm(900));
        m.addBar("also ten", rm(1000));
        m.addBar("negative", rm(-50));
        m.sortByValue();
        QStringList order;
        for (int i = 0; i < m.barCount(); ++i)
            order << m.label(i);
        QCOMPARE(order, (QStringList { "ten", "also ten", "nine", "small", "negative" }));
        // A page after sorting holds the next largest bars.
        QCOMPARE(m.page(1).first().label, QString("nine"));
        m.sortByValue(Qt::AscendingOrder);
        QCOMPARE(m.bar(0).label, QString("negative"));
        QCOMPARE(m.bar(3).label, QString("ten"));
    }

    void twoBarsNeverShareALabel()
    {
        BarChartPages m({ "Value" }, 10);
        QCOMPARE(m.addBar("Brakes", rm(1)), QString("Brakes"));
        QCOMPARE(m.addBar("Brakes", rm(2)), QString("Brakes (2)"));
        QCOMPARE(m.addBar("Brakes (2)", rm(3)), QString("Brakes (2) (2)"));
        QCOMPARE(m.addBar("Brakes", rm(4)), QString("Brakes (3)"));
        m.clear();
        QCOMPARE(m.addBar("Brakes", rm(5)), QString("Brakes"));
    }

    // A bar costs the same however many there are: 200,000 bars, every label twice and one label
    // 20,000 times, are added in a second or less (searching the bars before for each label took
    // minutes), and every label stays unique.
    void manyBarsAreAddedInLinearTime()
    {
        BarChartPages m({ "Value" }, 0);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 180000; ++i) {
            m.addBar(QString("D%1").arg(i / 2), rm(i));
            // A generous bound, asked as it goes, so that a slow add fails soon instead of
            // running for minutes.
            if (i % 1000 == 0 && clock.elapsed() > 10000)
                QFAIL(qPrintable(QString("%1 bars took %2 ms").arg(i).arg(clock.elapsed())));
        }
        for (int i = 0; i < 20000; ++i) {
            m.addBar("Same", rm(i));
            if (i % 1000 == 0 && clock.elapsed() > 10000)
                QFAIL(qPrintable(QString("%1 copies took %2 ms").arg(i).arg(clock.elapsed())));
        }
        QCOMPARE(m.barCount(), 200000);
        QCOMPARE(m.bar(0).label, QString("D0"));
        QCOMPARE(m.bar(1).label, QString("D0 (2)"));
        QCOMPARE(m.bar(179999).label, QString("D89999 (2)"));
        QCOMPARE(m.bar(180000).label, QString("Same"));
        QCOMPARE(m.bar(199999).label, QString("Same (20000)"));
        QCOMPARE(m.addBar("Same (5)", rm(1)), QString("Same (5) (2)"));
        QCOMPARE(m.addBar("Same", rm(1)), QString("Same (20001)"));
        QSet<QString> labels;
        for (int i = 0; i < m.barCount(); ++i)
            labels.insert(m.label(i));
        QCOMPARE(labels.size(), m.barCount());
    }

    // Bars named by their place keep no label each: a range's days are made in a moment and
    // cost their values alone.
    void barsNamedByTheirPlace()
    {
        BarChartPages m({ "cash", "credit" }, 0);
        const QDate first(1900, 1, 1);
        m.setLabelOf([first](int i) { return first.addDays(i).toString("yyyy-MM-dd"); });
        const int days = int(first.daysTo(QDate(9999, 12, 31))) + 1;
        m.reserve(days);
        for (int i = 0; i < days; ++i)
            m.addPlacedBar({ rm(i % 7), rm(1) });
        QCOMPARE(m.barCount(), days);
        QCOMPARE(m.label(0), QString("1900-01-01"));
        QCOMPARE(m.label(days - 1), QString("9999-12-31"));
        QCOMPARE(m.bar(8).values, (QList<Money> { rm(1), rm(1) }));
        QCOMPARE(m.total(13), rm(6 + 1));
        QCOMPARE(m.seriesTotal(1), rm(days));
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.barsOn(0), days);
        m.clear();
        QCOMPARE(m.barCount(), 0);
        m.addPlacedBar({ rm(5) });
        QCOMPARE(m.bar(0).label, QString("1900-01-01")); // the naming stays
        QCOMPARE(m.bar(0).values, (QList<Money> { rm(5), rm(0) }));
    }

    void widgetShowsThePageChosen()
    {
        zo::ui::BarChart chart;
        chart.setGradient(false);
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
        BarChartPages m = bars(14, 10);
        m.sortByValue();
        chart.setModel(m);
        QCOMPARE(chart.pageCount(), 2);
        QCOMPARE(chart.shownLabels().size(), 10);
        QCOMPARE(chart.shownLabels().first(), QString("B14"));

        chart.showPage(1);
        QCOMPARE(chart.currentPage(), 1);
        QCOMPARE(chart.shownLabels(), (QStringList { "B4", "B3", "B2", "B1" }));
        const auto series = chart.chart()->series();
        QCOMPARE(series.size(), 1);
        auto* stacked = qobject_cast<QStackedBarSeries*>(series.first());
        QVERIFY(stacked);
        QBarSet* set = stacked->barSets().first();
        QCOMPARE(set->count(), 4);
        QCOMPARE(set->at(0), 4.0);
        QCOMPARE(set->at(3), 1.0);
        QCOMPARE(set->color(), QColor(0, 128, 192));
        auto* axis = qobject_cast<QBarCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).first());
        QVERIFY(axis);
        QCOMPARE(axis->categories(), (QStringList { "B4", "B3", "B2", "B1" }));

        chart.showPage(7); // kept within the pages
        QCOMPARE(chart.currentPage(), 1);
        chart.setModel(m); // a new model starts at its first page
        QCOMPARE(chart.currentPage(), 0);
    }

    void stackedAndPlainSeriesGoToTheirGroups()
    {
        zo::ui::BarChart chart;
        chart.setGradient(false);
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
        chart.setSeriesStyle(1, zo::ui::ColorFromBgr(3508509), true);
        chart.setSeriesStyle(2, zo::ui::ColorFromBgr(196), false);
        BarChartPages m({ "Cash", "Credit", "Returned" }, 0);
        m.addBar("2026-01-01", { rm(100), rm(200), rm(-50) });
        chart.setModel(m);
        const auto series = chart.chart()->series();
        QCOMPARE(series.size(), 2);
        auto* stacked = qobject_cast<QStackedBarSeries*>(series.at(0));
        QVERIFY(stacked);
        QCOMPARE(stacked->barSets().size(), 2);
        QCOMPARE(stacked->barSets().at(1)->label(), QString("Credit"));
        auto* plain = qobject_cast<QAbstractBarSeries*>(series.at(1));
        QCOMPARE(plain->barSets().first()->at(0), -0.5);
        QCOMPARE(plain->barSets().first()->color(), QColor(196, 0, 0));
        chart.setGradient(true);
        QCOMPARE(qobject_cast<QAbstractBarSeries*>(chart.chart()->series().at(0))
                     ->barSets()
                     .first()
                     ->brush()
                     .style(),
            Qt::LinearGradientPattern);
    }

    // A chart that draws at most 1,000 bars draws 46,000 days a run of 46 to a bar: the run's
    // first day labels it, its tallest stacked column and its deepest plain value show. The model
    // keeps every bar, and a page of fewer bars is drawn whole.
    void manyBarsAreDrawnInRuns()
    {
        zo::ui::BarChart chart;
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
        chart.setSeriesStyle(1, zo::ui::ColorFromBgr(3508509), true);
        chart.setSeriesStyle(2, zo::ui::ColorFromBgr(196), false);
        chart.setMostDrawnBars(1000);
        BarChartPages m({ "Cash", "Credit", "Returned" }, 0);
        const QDate first(1900, 1, 1);
        for (int i = 0; i < 46000; ++i)
            m.addBar(first.addDays(i).toString(Qt::ISODate),
                { rm(i == 50 ? 900 : 100), rm(i == 60 ? 500 : 10),
                    rm(i == 70        ? -300
                            : i == 80 ? 200
                                      : 0) });
        chart.setModel(m);
        QCOMPARE(chart.shownLabels().size(), 46000);
        const auto series = chart.chart()->series();
        const QList<QBarSet*> stacked = qobject_cast<QAbstractBarSeries*>(series.at(0))->barSets();
        const QBarSet* plain = qobject_cast<QAbstractBarSeries*>(series.at(1))->barSets().first();
        QCOMPARE(stacked.first()->count(), 1000);
        QCOMPARE(plain->count(), 1000);
        // Days 46 to 91: day 50's column (9.00 + 0.10) is taller than day 60's (1.00 + 5.00).
        QCOMPARE(stacked.at(0)->at(1), 9.0);
        QCOMPARE(stacked.at(1)->at(1), 0.1);
        QCOMPARE(plain->at(1), -3.0);
        QCOMPARE(stacked.at(0)->at(0), 1.0);
        QCOMPARE(plain->at(0), 0.0);
        QVERIFY(chart.axisLabels().size() <= zo::ui::BarChart::kLabelledBars);
        QCOMPARE(chart.axisLabels().first(), QString("1900-01-01"));

        chart.setModel(bars(1000, 0));
        QCOMPARE(qobject_cast<QAbstractBarSeries*>(chart.chart()->series().at(0))->barSets().first()->count(),
            1000);
    }

    // A page of every day from 1900 to 9999 (2.9 million bars named by their place) is drawn a
    // run to a bar: read by place, never made bar by bar, in well under 2 s and a few MB beyond
    // the model. Its runs are labelled as days are, far enough apart.
    void millionsOfDaysAreDrawnInBoundedMemory()
    {
        BarChartPages m({ "Cash", "Credit", "Returned" }, 0);
        const QDate first(1900, 1, 1);
        m.setLabelOf([first](int i) { return first.addDays(i).toString(Qt::ISODate); });
        const int days = int(first.daysTo(QDate(9999, 12, 31))) + 1;
        m.reserve(days);
        for (int i = 0; i < days; ++i)
            m.addPlacedBar({ rm(i == 1000 ? 90000 : 100), rm(10), rm(i == 2000 ? -700 : 0) });
        zo::ui::BarChart chart;
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
        chart.setSeriesStyle(1, zo::ui::ColorFromBgr(3508509), true);
        chart.setSeriesStyle(2, zo::ui::ColorFromBgr(196), false);
        chart.setMostDrawnBars(1000);
        const bool peakKnown = resetPeakMemory();
        const double before = memoryMb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        chart.setModel(m);
        const qint64 ms = clock.elapsed();
        const double added = memoryMb("VmHWM:") - before;
        qInfo("%d bars drawn in %lld ms, %.1f MB added at the peak", days, ms, peakKnown ? added : -1.0);
        QVERIFY2(ms < 1500, qPrintable(QString("%1 ms").arg(ms)));
        if (peakKnown && before > 0)
            QVERIFY2(added < 100, qPrintable(QString("%1 MB").arg(added)));

        const auto series = chart.chart()->series();
        const QList<QBarSet*> stacked = qobject_cast<QAbstractBarSeries*>(series.at(0))->barSets();
        const QBarSet* plain = qobject_cast<QAbstractBarSeries*>(series.at(1))->barSets().first();
        const int run = (days + 999) / 1000;
        QCOMPARE(stacked.first()->count(), (days + run - 1) / run);
        QVERIFY(stacked.first()->count() <= 1000);
        QCOMPARE(stacked.at(0)->at(1000 / run), 900.0);
        QCOMPARE(plain->at(2000 / run), -7.0);
        const QStringList labels = chart.axisLabels();
        QVERIFY(labels.size() >= 10 && labels.size() <= zo::ui::BarChart::kLabelledBars);
        QCOMPARE(labels.first(), QString("1900-01-01"));
        const int nearest = stacked.first()->count() / zo::ui::BarChart::kLabelledBars;
        for (int k = 1; k < labels.size(); ++k) {
            const qint64 apart = QDate::fromString(labels[k - 1], Qt::ISODate)
                                     .daysTo(QDate::fromString(labels[k], Qt::ISODate));
            QVERIFY2(apart >= qint64(nearest) * run, qPrintable(labels[k - 1] + " and " + labels[k]));
        }
    }

    // Bars too thin for a gradient to show are filled flat (the gradient costs as much to draw
    // on a bar of one pixel as on a wide one); a page of fewer bars, or a wider chart, gets it
    // back.
    void thinBarsAreFilledFlat()
    {
        zo::ui::BarChart chart;
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
        chart.setSeriesStyle(1, zo::ui::ColorFromBgr(3508509), true);
        chart.setSeriesStyle(2, zo::ui::ColorFromBgr(196), false);
        auto days = [](int count) {
            BarChartPages m({ "Cash", "Credit", "Returned" }, 0);
            for (int d = 0; d < count; ++d)
                m.addBar(QDate(2025, 1, 1).addDays(d).toString(Qt::ISODate), { rm(100), rm(200), rm(-5) });
            return m;
        };
        chart.setModel(days(730));
        chart.resize(1000, 330);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        auto brushOf = [&](int series) {
            return qobject_cast<QAbstractBarSeries*>(chart.chart()->series().at(series))
                ->barSets()
                .first()
                ->brush();
        };
        QCOMPARE(brushOf(0).style(), Qt::SolidPattern);
        QCOMPARE(brushOf(0).color(), zo::ui::ColorFromBgr(12615680));
        QCOMPARE(brushOf(1).style(), Qt::SolidPattern);

        chart.setModel(days(7));
        QCoreApplication::processEvents();
        QCOMPARE(brushOf(0).style(), Qt::LinearGradientPattern);
        QCOMPARE(brushOf(1).style(), Qt::LinearGradientPattern);

        // Thin again as the chart narrows: the bars' thickness is measured on the plot.
        chart.setModel(days(31));
        QCoreApplication::processEvents();
        QCOMPARE(brushOf(1).style(), Qt::LinearGradientPattern);
        chart.resize(300, 330);
        QTRY_COMPARE(brushOf(1).style(), Qt::SolidPattern);
    }

    // The value axis runs from the data's low to its high (a little beyond, for the marks), its
    // top on a round step: one small return does not mirror the axis below 0.
    void valueAxisFollowsTheData_data()
    {
        QTest::addColumn<QList<qint64>>("cents");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("deepest"); // the axis's low end at or above this
        QTest::newRow("a small return") << QList<qint64> { 180000, -6800 } << 0.0 << 2000.0 << -300.0;
        QTest::newRow("no return: from 0") << QList<qint64> { 243050, 100000 } << 0.0 << 3000.0 << 0.0;
        QTest::newRow("returns only") << QList<qint64> { -6800, -1000 } << 0.0 << 0.0 << -80.0;
    }
    void valueAxisFollowsTheData()
    {
        QFETCH(QList<qint64>, cents);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, deepest);
        zo::ui::BarChart chart;
        chart.setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), false);
        BarChartPages m({ "Value" }, 0);
        for (int i = 0; i < cents.size(); ++i)
            m.addBar(QString("B%1").arg(i), rm(cents[i]));
        chart.setModel(m);
        auto* axis = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).first());
        QVERIFY(axis);
        QCOMPARE(axis->max(), max);
        QVERIFY2(axis->min() <= min && axis->min() >= deepest, qPrintable(QString::number(axis->min())));
        double lowest = 0;
        for (qint64 c : cents)
            lowest = std::min(lowest, c / 100.0);
        QVERIFY(axis->min() <= lowest);
        QCOMPARE(axis->tickAnchor(), 0.0);
    }

    // Days drawn as runs (a century of them) are labelled on the runs that begin a month or a
    // year, never two so close that their labels would be drawn over each other.
    void labelsOfRunsOfDaysKeepApart()
    {
        zo::ui::BarChart chart;
        chart.setMostDrawnBars(1000);
        BarChartPages m({ "Value" }, 0);
        const QDate first(1900, 1, 1);
        for (QDate d = first; d <= QDate(2026, 12, 14); d = d.addDays(1))
            m.addBar(d.toString(Qt::ISODate), rm(100));
        chart.setModel(m);
        // Runs of run days each, labelled as their first day.
        const int days = m.barCount();
        const int run = (days + 999) / 1000;
        const int nearest = ((days + run - 1) / run) / zo::ui::BarChart::kLabelledBars;
        const QStringList labels = chart.axisLabels();
        QVERIFY(labels.size() >= 10 && labels.size() <= zo::ui::BarChart::kLabelledBars);
        for (int k = 1; k < labels.size(); ++k) {
            const qint64 apart = QDate::fromString(labels[k - 1], Qt::ISODate)
                                     .daysTo(QDate::fromString(labels[k], Qt::ISODate));
            QVERIFY2(apart >= qint64(nearest) * run, qPrintable(labels[k - 1] + " and " + labels[k]));
        }
    }

    // Many dates are labelled a week, a month or a year apart; every bar while they fit.
    void fewerLabelsForManyDays_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("someLabels");
        QTest::addColumn<int>("labels");
        QTest::newRow("a month: every day") << QDate(2026, 3, 1) << 31 << QStringList { "2026-03-01" } << 31;
        QTest::newRow("three months: Mondays")
            << QDate(2026, 9, 1) << 92 << QStringList { "2026-09-07", "2026-09-14", "2026-11-30" } << 13;
        QTest::newRow("two years: firsts of the months")
            << QDate(2024, 12, 15) << 730 << QStringList { "2025-01-01", "2026-12-01" } << 24;
        QTest::newRow("ten years: New Year's days")
            << QDate(2016, 1, 1) << 3653 << QStringList { "2016-01-01", "2025-01-01" } << 10;
    }
    void fewerLabelsForManyDays()
    {
        QFETCH(QDate, first);
        QFETCH(int, days);
        QFETCH(QStringList, someLabels);
        QFETCH(int, labels);
        zo::ui::BarChart chart;
        BarChartPages m({ "Value" }, 0);
        for (int i = 0; i < days; ++i)
            m.addBar(first.addDays(i).toString(Qt::ISODate), rm(100));
        chart.setModel(m);
        QCOMPARE(chart.shownLabels().size(), days);
        QCOMPARE(chart.axisLabels().size(), labels);
        for (const QString& label : someLabels)
            QVERIFY2(chart.axisLabels().contains(label), qPrintable(label));
        // Other labels: every so many bars.
        chart.setModel(bars(81, 0));
        QCOMPARE(chart.axisLabels().size(), 27);
        QCOMPARE(chart.axisLabels().at(1), QString("B4"));
    }

    void marksAreMoneyAndTheChartIsNoTabStop()
    {
        zo::ui::BarChart chart;
        QCOMPARE(chart.markText(rm(243050)), QString("2,430.50"));
        chart.setMarkPrefix("RM ");
        QCOMPARE(chart.markText(rm(-6800)), QString("RM -68.00"));
        QCOMPARE(chart.focusPolicy(), Qt::NoFocus);
        for (QWidget* part : chart.findChildren<QWidget*>())
            QVERIFY2(!(part->focusPolicy() & Qt::TabFocus), part->metaObject()->className());
    }

    // Names turned upright on the axis show whole, broken into lines where they are long, at the
    // chart's size in the report windows (800x470); a name of one long word alone may be cut.
    void turnedNamesShowWhole_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("angle");
        QTest::newRow("short") << QStringList { "Oil", "Cash", "Tyres" } << 90;
        QTest::newRow("one blank") << QStringList { "Battery & Electrical", "Engine > Filters" } << -90;
        QTest::newRow("long") << QStringList { "Bengkel Ah Kow Motor Sdn Bhd", "Brake <Pads> and shoes" }
                              << 90;
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QString("Syarikat Lim Brothers Auto Parts %1").arg(i);
        QTest::newRow("ten long") << ten << 90;
        QStringList dated;
        for (int i = 0; i < 10; ++i)
            dated << QString("Engine oil 10W-40 semi synthetic 4L\n2030-05-%1").arg(i + 10);
        QTest::newRow("own lines") << dated << 90;
    }
    void turnedNamesShowWhole()
    {
        QFETCH(QStringList, names);
        QFETCH(int, angle);
        zo::ui::BarChart chart;
        chart.setTitle("Sales by Customer");
        chart.setLegendAlignment({});
        chart.setLabelAngle(angle);
        BarChartPages m({ "Sales" }, 10);
        for (int i = 0; i < names.size(); ++i)
            m.addBar(names[i], rm((i + 1) * 12345));
        chart.setModel(m);
        chart.resize(780, 330);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        QStringList drawn = turnedTexts(chart);
        drawn.sort();
        names.replaceInStrings("\n", " ");
        names.sort();
        QCOMPARE(drawn, names);
    }

    // A bar labelled with a name and, on a line of its own, its day: a name too long for the
    // label area is shortened ("…"), its day always written whole.
    void aLongNameNeverCutsTheDay_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("a report window's chart") << QSize(780, 200);
        QTest::newRow("taller") << QSize(740, 300);
        QTest::newRow("tall and narrow") << QSize(640, 470);
    }
    void aLongNameNeverCutsTheDay()
    {
        QFETCH(QSize, size);
        zo::ui::BarChart chart;
        chart.setLegendAlignment({});
        chart.setMarksVisible(true);
        chart.setLabelAngle(90);
        BarChartPages m({ "Product" }, 10);
        const QStringList names { "Battery 12V 45Ah maintenance free heavy duty", "Engine oil 5W-30",
            "Engine oil 5W-30 fully synthetic 4 litre can for petrol engines", "Oil",
            "Brake fluid DOT4 1 litre", "Supercalifragilisticexpialidocious-filter", "Wiper blade 24 inch",
            "Radiator coolant long life premium green concentrate", "Fuse", "Spark plug iridium" };
        for (int i = 0; i < names.size(); ++i)
            m.addBar(names[i] + QString("\n2026-12-%1").arg(i + 10), rm((i + 1) * 12345));
        chart.setModel(m);
        chart.resize(size);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        const QStringList drawn = turnedTexts(chart);
        QCOMPARE(drawn.size(), names.size());
        for (const QString& label : drawn) {
            // Each label ends with its day whole, which tells which name it shows.
            const int i = label.right(2).toInt() - 10;
            QVERIFY2(i >= 0 && i < names.size() && label.endsWith(QString(" 2026-12-%1").arg(i + 10)),
                qPrintable(label));
            // The name whole, or its beginning and "…".
            const QString name = label.chopped(11);
            QVERIFY2(name == names[i]
                    || (name.endsWith(QChar(0x2026)) && name.size() > 3
                        && names[i].startsWith(name.chopped(1).split(' ').first())),
                qPrintable(label));
        }
        QVERIFY(drawn.contains("Oil 2026-12-13"));
        QVERIFY(drawn.contains("Engine oil 5W-30 2026-12-11"));

        // Two names shortened alike, on one day, stay two bars.
        BarChartPages alike({ "Product" }, 10);
        alike.addBar("Battery 12V 45Ah maintenance free heavy duty left\n2026-12-01", rm(100));
        alike.addBar("Battery 12V 45Ah maintenance free heavy duty right\n2026-12-01", rm(200));
        chart.setModel(alike);
        QCoreApplication::processEvents();
        auto* axis = qobject_cast<QBarCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).first());
        QVERIFY(axis);
        QCOMPARE(axis->count(), 2);
    }

    // Values too wide to stand level side by side are turned upright: none is written over
    // another; a chart with the room writes them level.
    void marksNeverMeet()
    {
        zo::ui::BarChart chart;
        chart.setLegendAlignment({});
        chart.setMarksVisible(true);
        BarChartPages m({ "Sales" }, 10);
        for (int i = 0; i < 10; ++i)
            m.addBar(QString("Item %1").arg(i + 1), rm(1234500 + i * 100));
        chart.setModel(m);
        chart.resize(480, 250);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        const auto check = [&](bool turned) {
            const QList<QRectF> boxes = chart.markBoxes();
            QCOMPARE(boxes.size(), 10);
            for (int i = 0; i < boxes.size(); ++i) {
                QCOMPARE(boxes[i].height() > boxes[i].width(), turned);
                for (int j = i + 1; j < boxes.size(); ++j)
                    QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QString("%1 and %2").arg(i).arg(j)));
            }
        };
        check(true);
        chart.resize(1200, 250);
        QCoreApplication::processEvents();
        check(false);

        // A short negative bar's value stays above the category labels.
        BarChartPages owed({ "Owed" }, 10);
        owed.addBar("Alpha", rm(25000));
        owed.addBar("Cero", rm(-1800));
        chart.setModel(owed);
        chart.resize(700, 250);
        QCoreApplication::processEvents();
        for (const QRectF& box : chart.markBoxes())
            QVERIFY(box.bottom() <= chart.chart()->plotArea().bottom());
    }

    // A chart of figures not read yet draws nothing, no axis either; its next model shows again.
    void unreadShowsNothing()
    {
        zo::ui::BarChart chart;
        chart.setModel(bars(3, 10));
        chart.setUnread();
        QVERIFY(chart.isUnread());
        QCOMPARE(chart.model().barCount(), 0);
        auto* view = chart.findChild<QChartView*>();
        QVERIFY(!view->isVisibleTo(&chart));
        chart.setModel(bars(2, 10));
        QVERIFY(!chart.isUnread());
        QVERIFY(view->isVisibleTo(&chart));
    }

    void pageBoxListsEveryPage()
    {
        QComboBox box;
        zo::ui::FillPageBox(&box, 3);
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(2), QString("3"));
        QCOMPARE(box.currentIndex(), 0);
        zo::ui::FillPageBox(&box, 0);
        QCOMPARE(box.count(), 1);
    }
};

QTEST_MAIN(TestBarChart)
#include "tst_barchart.moc"
