// The Sales Reports window of zoSale.so as ZOApp opens it (ShowSaleReport), on the shop of
// SalesReportFixture.h: a period refresh whose rows, total and bars agree, a second refresh that
// replaces them (also one asked for while the first still runs), the gross profit modes, the
// product search, and a credit note found in the browser and reprinted (PDF text).

#include "SaleFixture.h"
#include "SalesReportFixture.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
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
    // The bar labels a chart shows, and the names of its series.
    QStringList barLabels(const char* chart)
    {
        QChart* c = w<QWidget>(chart)->findChild<QChartView*>()->chart();
        auto* axis = qobject_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).value(0));
        return axis ? axis->categories() : QStringList { QStringLiteral("<no category axis>") };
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
        auto* t = w<QTableWidget>(table);
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < t->columnCount(); ++col)
                cells << (t->item(r, col) ? t->item(r, col)->text() : QString());
            out << cells.join('|');
        }
        return out;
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
        QCOMPARE(w<QLabel>("lblDailyTotal")->text(), QString("RM 0.00"));
        QVERIFY(w<QCheckBox>("ckbDaily3D")->isChecked());
        QVERIFY(!w<QCheckBox>("ckbMarks")->isChecked());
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
        choose("cbxYearFrom", "2025");
        QCOMPARE(w<QComboBox>("cbxYearTo")->currentIndex(), -1);
        Click(window(), "btnYearlyRefresh");
        QCOMPARE(w<QTableWidget>("sgdYearlyTable")->rowCount(), 0);
        choose("cbxYearTo", "2026");
        Click(window(), "btnYearlyRefresh");
        QCOMPARE(rows("sgdYearlyTable").last(), QString("|Grand Total|229.99|232.50|-157.50|304.99"));
        QCOMPARE(barLabels("chtYearly"), (QStringList { "2025", "2026" }));
    }

    void grossProfitModes()
    {
        w<QDateEdit>("dtpGPFrom")->setDate(QDate(2026, 3, 15));
        w<QDateEdit>("dtpGPTo")->setDate(QDate(2026, 4, 15));
        w<QRadioButton>("rbtGPMonthly")->click(); // a mode refreshes at once
        QCOMPARE(rows("sgdGrossProfit"),
            (QStringList { "2026-03|234.00|372.49|138.49", "2026-04|32.00|50.00|18.00",
                "Grand Total:|266.00|422.49|156.49" }));
        QCOMPARE(w<QTableWidget>("sgdGrossProfit")->horizontalHeaderItem(0)->text(), QString("Date"));
        w<QRadioButton>("rbtGPCategory")->click();
        QCOMPARE(w<QTableWidget>("sgdGrossProfit")->horizontalHeaderItem(0)->text(),
            QString("Category > Sub-Category"));
        QCOMPARE(rows("sgdGrossProfit").last(), QString("Grand Total:|122.00|194.99|72.99"));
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
