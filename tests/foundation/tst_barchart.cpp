// The paged bar chart: its model (series, values, order, pages, unique labels) and what the
// widget puts into Qt Charts for the page shown.

#include "foundation/BarChartPages.h"
#include "foundation/ui/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QStackedBarSeries>
#include <QtTest>

using zo::BarChartPages;
using zo::Money;

namespace {

Money rm(qint64 cents)
{
    return Money::fromCents(cents);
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
        for (const auto& b : m.bars())
            order << b.label;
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
