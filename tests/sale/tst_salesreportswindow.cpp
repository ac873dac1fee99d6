// The Sales Reports window of zoSale.so as ZOApp opens it (ShowSaleReport), on the shop of
// SalesReportFixture.h: a period refresh whose rows, total and bars agree, a second refresh that
// replaces them (also one asked for while the first still runs), the gross profit modes, the
// product search, and a credit note found in the browser and reprinted (PDF text); the window
// opening on the current month with its figures shown, cells as wide as their texts, a refused
// empty year, and a stopped refresh keeping what the tab showed.

#include "SaleFixture.h"
#include "SalesReportFixture.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace zo;
using namespace zo::test;
using namespace saletest;

namespace {
// Presses Stop of every please-wait window that offers it as soon as the window shows.
class StopAtOnce : public QObject {
public:
    StopAtOnce() { qApp->installEventFilter(this); }
    ~StopAtOnce() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The window lives in the library: known by its class name.
        if (e->type() == QEvent::Show && o->inherits("TfrmWait"))
            if (auto* stop = o->findChild<QPushButton*>(QStringLiteral("btnStop")))
                stop->click();
        return false;
    }
};

// Presses Stop of the please-wait window when its progress bar becomes full: the report's rows
// are read and what follows them (its chart) is under way.
class StopOnceRead : public QObject {
public:
    StopOnceRead() { qApp->installEventFilter(this); }
    ~StopOnceRead() override { qApp->removeEventFilter(this); }
    bool pressed = false;
    QElapsedTimer sincePress;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->inherits("TfrmWait")) {
            auto* bar = o->findChild<QProgressBar*>(QStringLiteral("pgbProgress"));
            auto* stop = o->findChild<QPushButton*>(QStringLiteral("btnStop"));
            connect(bar, &QProgressBar::valueChanged, this, [this, bar, stop](int value) {
                if (pressed || bar->maximum() <= 0 || value < bar->maximum())
                    return;
                pressed = true;
                sincePress.start();
                stop->click();
            });
        }
        return false;
    }
};
} // namespace

class TestSalesReportsWindow : public QObject {
    Q_OBJECT
    PdfFolder pdf;
    QTemporaryDir config;
    ShopDatabase shop;
    SalesReportFixture f;

    QWidget* window() { return VisibleWindows("frmSalesReports").value(0); }
    template <typename T> T* w(const char* name)
    {
        T* found = window()->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }
    void choose(const char* combo, const QString& text)
    {
        auto* c = w<QComboBox>(combo);
        c->setCurrentIndex(c->findText(text));
    }
    // The bar labels a chart writes on its axis, and the names of its series.
    QStringList barLabels(const char* chart)
    {
        QChart* c = w<QWidget>(chart)->findChild<QChartView*>()->chart();
        QAbstractAxis* axis = c->axes(Qt::Horizontal).value(0);
        if (auto* each = qobject_cast<QBarCategoryAxis*>(axis))
            return each->categories();
        if (auto* some = qobject_cast<QCategoryAxis*>(axis))
            return some->categoriesLabels();
        return { QStringLiteral("<no category axis>") };
    }
    QStringList seriesNames(const char* chart)
    {
        QStringList out;
        for (QAbstractSeries* s : w<QWidget>(chart)->findChild<QChartView*>()->chart()->series())
            for (QBarSet* set : qobject_cast<QAbstractBarSeries*>(s)->barSets())
                out << set->label();
        return out;
    }
    QStringList rows(const char* table)
    {
        QStringList out;
        const QAbstractItemModel* m = w<QTableView>(table)->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < m->columnCount(); ++col)
                cells << m->index(r, col).data().toString();
            out << cells.join('|');
        }
        return out;
    }
    QString lastRow(const char* table)
    {
        const QAbstractItemModel* m = w<QTableView>(table)->model();
        QStringList cells;
        for (int col = 0; col < m->columnCount(); ++col)
            cells << m->index(m->rowCount() - 1, col).data().toString();
        return cells.join('|');
    }
    QString header(const char* table, int column = 0)
    {
        return w<QTableView>(table)->model()->headerData(column, Qt::Horizontal).toString();
    }
    // Every column at least as wide as the table's own measure of its texts and caption.
    void verifyColumnsFit(const char* table)
    {
        QAbstractItemView* t = w<QTableView>(table);
        auto* header = w<QTableView>(table)->horizontalHeader();
        for (int c = 0; c < t->model()->columnCount() - 1; ++c) { // the last one stretches
            const int needed = std::max(t->sizeHintForColumn(c), header->sectionSizeHint(c));
            QVERIFY2(header->sectionSize(c) >= needed,
                qPrintable(QString("%1 column %2: %3 < %4")
                               .arg(table)
                               .arg(c)
                               .arg(header->sectionSize(c))
                               .arg(needed)));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pdf.isValid());
        QVERIFY(shop.open());
        QVERIFY(LogInAsAdmin());
        QVERIFY2(f.build(), qPrintable(f.error));
        // The documents of zoSale.so: their templates in the application folder (the current
        // folder when the library loads), their data from this database, as kv7.ini names it.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        QVERIFY(config.isValid());
        qputenv("ZENTORO_CONFIG_DIR", QFile::encodeName(config.path()));
        QFile ini(config.filePath("kv7.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[GENERAL]\nSERVERNAME=\nDBPATH=" + QFile::encodeName(shop.fx->dbPath) + "\n");
        ini.close();
        zoSl::binding().load();
        QVERIFY(zoSl::binding().isLoaded());
        ZO_SL(ShowSaleReport, qApp);
        QVERIFY(window());
    }

    void opensOnceWithEveryTab()
    {
        ZO_SL(ShowSaleReport, qApp);
        QCOMPARE(VisibleWindows("frmSalesReports").size(), 1);
        auto* tabs = w<QTabWidget>("pgcReports");
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                shown << tabs->tabText(i);
        QCOMPARE(shown,
            (QStringList { "Daily Sales", "Monthly Sales", "Yearly Sales", "Sales By Category", "Credit Note",
                "Gross Profit", "Product Sales" }));
        QVERIFY(w<QCheckBox>("ckbDaily3D")->isChecked());
        QVERIFY(!w<QCheckBox>("ckbMarks")->isChecked());
    }

    void opensOnTheCurrentMonthWithItsFigures()
    {
        const QDate today = QDate::currentDate();
        QCOMPARE(w<QDateEdit>("dtpFrom")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w<QDateEdit>("dtpTo")->date(), today);
        QCOMPARE(w<QDateEdit>("dtpGPFrom")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w<QDateEdit>("dtpGPTo")->date(), today);
        QCOMPARE(w<QComboBox>("cbxYearFrom")->currentText(), QString::number(today.year()));
        QCOMPARE(w<QComboBox>("cbxYearTo")->currentText(), QString::number(today.year()));
        // The daily figures are there without a Refresh: at least the grand total.
        QTRY_VERIFY(!rows("sgdDailyTable").isEmpty());
        QCOMPARE(rows("sgdDailyTable").last().section('|', 1, 1), QString("Grand Total"));
        // The yearly tab shows its year when first shown.
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsYearly"));
        QVERIFY(!rows("sgdYearlyTable").isEmpty());
        QCOMPARE(barLabels("chtYearly"), QStringList { QString::number(today.year()) });
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsDaily"));
    }

    void dailyDatesAndAmountsFitTheirCells()
    {
        w<QDateEdit>("dtpFrom")->setDate(QDate(2026, 3, 1));
        w<QDateEdit>("dtpTo")->setDate(QDate(2026, 4, 30));
        Click(window(), "btnRefresh");
        QCOMPARE(rows("sgdDailyTable").last(), QString("|Grand Total|189.99|232.50|-157.50|264.99"));
        verifyColumnsFit("sgdDailyTable");
        auto* t = w<QTableView>("sgdDailyTable");
        QCOMPARE(t->model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
            Qt::AlignRight);
        // 61 days: too many to label each, so the Mondays are.
        QCOMPARE(barLabels("chtDaily"),
            (QStringList { "2026-03-02", "2026-03-09", "2026-03-16", "2026-03-23", "2026-03-30", "2026-04-06",
                "2026-04-13", "2026-04-20", "2026-04-27" }));
    }

    // A stopped refresh leaves the table, total and chart of the refresh before.
    void aStoppedRefreshKeepsTheTable_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("daily") << "tbsDaily"
                               << "sgdDailyTable"
                               << "btnRefresh";
        QTest::newRow("gross profit") << "tbsGrossProfit"
                                      << "sgdGrossProfit"
                                      << "btnGPRefresh";
    }
    void aStoppedRefreshKeepsTheTable()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(QString, refresh);
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>(qPrintable(page)));
        w<QRadioButton>("rbtGPDaily")->setChecked(true);
        for (const char* from : { "dtpFrom", "dtpGPFrom" })
            w<QDateEdit>(from)->setDate(QDate(2026, 3, 1));
        for (const char* to : { "dtpTo", "dtpGPTo" })
            w<QDateEdit>(to)->setDate(QDate(2026, 3, 31));
        Click(window(), qPrintable(refresh));
        const QStringList before = rows(qPrintable(table));
        QVERIFY(before.size() > 1);
        const QString total = w<QLabel>("lblDailyTotal")->text();
        for (const char* from : { "dtpFrom", "dtpGPFrom" })
            w<QDateEdit>(from)->setDate(QDate(2026, 4, 1));
        for (const char* to : { "dtpTo", "dtpGPTo" })
            w<QDateEdit>(to)->setDate(QDate(2026, 4, 30));
        {
            StopAtOnce stop;
            Click(window(), qPrintable(refresh));
        }
        QCOMPARE(rows(qPrintable(table)), before);
        QCOMPARE(w<QLabel>("lblDailyTotal")->text(), total);
        Click(window(), qPrintable(refresh)); // not stopped: April
        QVERIFY(rows(qPrintable(table)) != before);
    }

    // Stop pressed once a report of every day since 1900 is read, while its chart is made: the
    // refresh ends at once and the tab keeps its table, total and chart. Not stopped, the report
    // holds every sale, its chart drawn in at most a thousand bars.
    void aWideDailyReportStopsWhileItsChartIsMade()
    {
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsDaily"));
        w<QDateEdit>("dtpFrom")->setDate(QDate(2026, 3, 1));
        w<QDateEdit>("dtpTo")->setDate(QDate(2026, 3, 31));
        Click(window(), "btnRefresh");
        const QStringList table = rows("sgdDailyTable");
        const QString total = w<QLabel>("lblDailyTotal")->text();
        const QStringList bars = barLabels("chtDaily");
        w<QDateEdit>("dtpFrom")->setDate(QDate(1900, 1, 1));
        w<QDateEdit>("dtpTo")->setDate(QDate::currentDate());
        {
            // The please-wait window lets events through at every step, so that the bar shows
            // full as soon as the read is.
            qputenv("ZENTORO_WAIT_PACE", "0");
            StopOnceRead stop;
            Click(window(), "btnRefresh");
            qunsetenv("ZENTORO_WAIT_PACE");
            QVERIFY(stop.pressed);
            QVERIFY2(
                stop.sincePress.elapsed() < 2000, qPrintable(QString::number(stop.sincePress.elapsed())));
        }
        QCOMPARE(rows("sgdDailyTable"), table);
        QCOMPARE(w<QLabel>("lblDailyTotal")->text(), total);
        QCOMPARE(barLabels("chtDaily"), bars);

        Click(window(), "btnRefresh");
        QCOMPARE(rows("sgdDailyTable").last(), QString("|Grand Total|229.99|232.50|-157.50|304.99"));
        QCOMPARE(w<QLabel>("lblDailyTotal")->text(), QString("RM 304.99"));
        QChart* chart = w<QWidget>("chtDaily")->findChild<QChartView*>()->chart();
        const QList<QBarSet*> sets = qobject_cast<QAbstractBarSeries*>(chart->series().value(0))->barSets();
        QVERIFY(!sets.isEmpty() && sets.first()->count() > 500 && sets.first()->count() <= 1000);
    }

    void monthlyRowsTotalAndBarsAgree()
    {
        auto* tabs = w<QTabWidget>("pgcReports");
        tabs->setCurrentWidget(w<QWidget>("tbsMonthly"));
        choose("cbxYear", "2026");
        choose("cbxMonth", "March");
        const QStringList expected { "2026/3|Cash|189.99|0.00|0.00|189.99",
            "2026/3|Ahmad Motor|0.00|137.50|-112.50|25.00", "2026/3|Bengkel O'Neil|0.00|45.00|0.00|45.00",
            "|Grand Total|189.99|182.50|-112.50|259.99" };
        Click(window(), "btnRefreshMonthly");
        QCOMPARE(rows("sgdMonthlyTable"), expected);
        verifyColumnsFit("sgdMonthlyTable");
        QCOMPARE(w<QLabel>("lblMonthlyTotal")->text(), QString("RM 259.99"));
        QCOMPARE(barLabels("chtMonthly"), QStringList { "March" });
        QCOMPARE(seriesNames("chtMonthly"),
            (QStringList { "Monthly Cash Sales", "Monthly Credit Sales", "Monthly Sales Returned" }));

        // A refresh replaces the rows; one asked for while another runs does not start.
        QTimer::singleShot(0, this, [this] { Click(window(), "btnRefreshMonthly"); });
        Click(window(), "btnRefreshMonthly");
        QCOMPARE(rows("sgdMonthlyTable"), expected);
        QCOMPARE(barLabels("chtMonthly"), QStringList { "March" });
    }

    void yearlyNeedsBothYears()
    {
        // A new from-year lists the years from it on as to-years, none chosen: the report is
        // refused with a message until a to-year is chosen again, and the table stays.
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsYearly"));
        const QStringList before = rows("sgdYearlyTable");
        choose("cbxYearFrom", "2025");
        auto* to = w<QComboBox>("cbxYearTo");
        QCOMPARE(to->currentIndex(), -1);
        QCOMPARE(to->count(), QDate::currentDate().year() - 2025 + 1);
        QCOMPARE(to->itemText(0), QString("2025"));
        shop.messages->clear();
        Click(window(), "btnYearlyRefresh");
        QCOMPARE(shop.messages->texts(), QStringList { "Please choose the years to report, from and to." });
        QCOMPARE(rows("sgdYearlyTable"), before);
        shop.messages->clear();

        choose("cbxYearTo", "2026");
        Click(window(), "btnYearlyRefresh");
        QCOMPARE(rows("sgdYearlyTable").last(), QString("|Grand Total|229.99|232.50|-157.50|304.99"));
        QCOMPARE(barLabels("chtYearly"), (QStringList { "2025", "2026" }));
        verifyColumnsFit("sgdYearlyTable");
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsDaily"));
    }

    void grossProfitModes()
    {
        w<QDateEdit>("dtpGPFrom")->setDate(QDate(2026, 3, 15));
        w<QDateEdit>("dtpGPTo")->setDate(QDate(2026, 4, 15));
        w<QRadioButton>("rbtGPMonthly")->click(); // a mode refreshes at once
        QCOMPARE(rows("sgdGrossProfit"),
            (QStringList { "2026-03|234.00|372.49|138.49", "2026-04|32.00|50.00|18.00",
                "Grand Total:|266.00|422.49|156.49" }));
        QCOMPARE(header("sgdGrossProfit"), QString("Date"));
        w<QRadioButton>("rbtGPCategory")->click();
        QCOMPARE(header("sgdGrossProfit"), QString("Category > Sub-Category"));
        QCOMPARE(rows("sgdGrossProfit").last(), QString("Grand Total:|122.00|194.99|72.99"));
        verifyColumnsFit("sgdGrossProfit");
    }

    // Gross profit by day over the widest range the pickers allow: every day a row, made when
    // shown, the chart drawn in at most a thousand bars; it ends in moments with the figures of
    // the shop's span.
    void grossProfitOverEveryDay()
    {
        w<QTabWidget>("pgcReports")->setCurrentWidget(w<QWidget>("tbsGrossProfit"));
        w<QDateEdit>("dtpGPFrom")->setDate(QDate(2025, 1, 1));
        w<QDateEdit>("dtpGPTo")->setDate(QDate(2026, 12, 31));
        w<QRadioButton>("rbtGPYearly")->click();
        const QString shopTotal = lastRow("sgdGrossProfit");
        w<QDateEdit>("dtpGPFrom")->setDate(QDate(1900, 1, 1));
        w<QDateEdit>("dtpGPTo")->setDate(QDate(9999, 12, 31));
        QElapsedTimer clock;
        clock.start();
        w<QRadioButton>("rbtGPDaily")->click();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const QAbstractItemModel* m = w<QTableView>("sgdGrossProfit")->model();
        const int days = int(QDate(1900, 1, 1).daysTo(QDate(9999, 12, 31))) + 1;
        QCOMPARE(m->rowCount(), days + 1);
        QCOMPARE(lastRow("sgdGrossProfit"), shopTotal);
        const int at = int(QDate(1900, 1, 1).daysTo(QDate(2026, 3, 31)));
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << m->index(at, c).data().toString() + '/' + m->index(days - 1, c).data().toString();
        QCOMPARE(cells.join('|'), QString("2026-03-31/9999-12-31|60.00/0.00|99.99/0.00|39.99/0.00"));
        QChart* chart = w<QWidget>("chtGrossProfit")->findChild<QChartView*>()->chart();
        const QList<QBarSet*> sets = qobject_cast<QAbstractBarSeries*>(chart->series().value(0))->barSets();
        QVERIFY(!sets.isEmpty() && sets.first()->count() > 500 && sets.first()->count() <= 1000);
        verifyColumnsFit("sgdGrossProfit");
    }

    void productSearchBySubCategory()
    {
        choose("cbxCategory", "Brakes");
        QVERIFY(w<QComboBox>("cbxSubCat")->isEnabled());
        QVERIFY(!w<QComboBox>("cbxProduct")->isEnabled());
        QVERIFY(w<QComboBox>("cbxSubCat")->findText("Pads") > 0);
        w<QDateEdit>("dtpPFrom")->setDate(QDate(2026, 3, 1));
        w<QDateEdit>("dtpPTo")->setDate(QDate(2026, 4, 30));
        Click(window(), "bnProSearch"); // a top-level category alone searches nothing
        QCOMPARE(w<QTreeWidget>("lvwResult")->topLevelItemCount(), 0);
        choose("cbxSubCat", "Pads");
        Click(window(), "bnProSearch");
        auto* list = w<QTreeWidget>("lvwResult");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("2026-03-01 00:00:00"));
        QCOMPARE(list->topLevelItem(1)->text(5), QString("45.00"));
        QCOMPARE(w<QLabel>("lblQty")->text(), QString("3"));
        QCOMPARE(w<QLabel>("lblAmount")->text(), QString("RM 135.00"));
    }

    void creditNoteReprinted()
    {
        choose("cbxCNYear", "2026");
        choose("cbxCNMonth", "March");
        Click(window(), "btnShow");
        auto* list = w<QListWidget>("lbxCredit");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString::number(f.cn1));
        QCOMPARE(w<QLabel>("dbtCustomer")->text(), QString("Ahmad Motor"));
        QCOMPARE(w<QLabel>("dbtCredited")->text(), QString("RM 112.50"));
        auto* items = w<QTreeWidget>("lvwSaleItems");
        QCOMPARE(items->topLevelItemCount(), 2);
        QCOMPARE(items->topLevelItem(1)->text(0), QString("2"));
        QCOMPARE(items->topLevelItem(0)->text(2), QString("1")); // returned, not sold
        QVERIFY(w<QPushButton>("btnPrint")->isEnabled());

        Click(window(), "btnPrint");
        QCOMPARE(shop.messages->texts().join("; "), QString());
        const QString text = pdf.lastText().replace(QRegularExpression("\\s+"), " ");
        for (const QString& expected : { QString("CREDIT NOTE"), QString("Customer: Ahmad Motor"),
                 QString("Previous Sale No.: %1").arg(f.s2, 6, 10, QChar('0')),
                 QString("Total Returned: RM 112.50"), QString("Account has been credited"),
                 QString("Date: 2026-03-20 10:00:00"), QString("Remark: Wrong parts") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n in: " + text));

        // The arrow key shows the next credit note: a discount, its customer from its receipt.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w<QLabel>("dbtSaleID")->text(), QString());
        QCOMPARE(w<QLabel>("dbtCustomer")->text(), QString("Ahmad Motor"));
        QCOMPARE(items->topLevelItem(0)->text(1), QString("Loyal customer discount"));

        // A click on the discount that arrives while the first note is being shown is handled
        // after it: the note shown is the one chosen.
        PostRowClick(list, 1);
        list->setCurrentRow(0);
        QCOMPARE(w<QLabel>("dbtSaleID")->text(), QString::number(f.s2).rightJustified(6, '0'));
        QCoreApplication::processEvents();
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w<QLabel>("dbtSaleID")->text(), QString());
        QCOMPARE(items->topLevelItem(0)->text(1), QString("Loyal customer discount"));

        choose("cbxCNMonth", "May");
        Click(window(), "btnShow");
        QCOMPARE(list->count(), 0);
        QVERIFY(!w<QPushButton>("btnPrint")->isEnabled());
    }

    void closes()
    {
        Click(window(), "btnClose");
        QTRY_VERIFY(!window());
    }
};

QTEST_MAIN(TestSalesReportsWindow)
#include "tst_salesreportswindow.moc"
