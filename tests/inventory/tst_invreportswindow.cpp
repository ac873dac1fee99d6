// The Inventory Reports window opened through zoInventory's export and driven headless by its
// control names against a real embedded database, with the administrator logged in: the stock
// lists on screen, their printouts and the Stock Status CSV file.
//
// The shop: categories 1 Engine (parent NULL), 12 Body (parent ''), 13 Filters (parent '1');
//   product 101 "Spark plug, long"  Engine  Denso  cost 1,250.00  2 units  maintain 5  Kelly's Supply
//   product 102 "Air filter"        Filters Bosch  cost    10.00  1 unit   maintain NULL
//   product 103 "Bumper"            Body    Bosch  cost   100.00  0 units  maintain 1
// Engine/All lists 102 then 101 (brand, then description): 10.00 + 2 x 1,250.00 = 2,510.00;
// 101 is below its quantity to maintain (2 < 5) and is the only low-stock row of Engine.

#include "tests/support/Catalogue.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include "foundation/binding/zoInHeader.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace zo;
using namespace zo::test;

namespace {

void choose(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

QStringList column(QAbstractItemView* list, int col)
{
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out << list->model()->index(i, col).data().toString();
    return out;
}

// The bars of a chart's first series; 0 when it has none.
int chartBarCount(QWidget* chart)
{
    auto* view = chart->findChild<QChartView*>();
    const auto series = view ? view->chart()->series() : QList<QAbstractSeries*>();
    auto* bars = series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries*>(series.first());
    return bars && !bars->barSets().isEmpty() ? bars->barSets().first()->count() : 0;
}

} // namespace

class TestInvReportsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<PdfFolder> pdf;
    QWidget* w = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        messages = std::make_unique<MessageRecorder>();
        pdf = std::make_unique<PdfFolder>();
        // The templates travel beside the program: the window's library looks there.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        QVERIFY(LogInAsAdmin());
        const auto category = [](int id, const QString& name, const QString& code, const QVariant& parent) {
            InsertId("INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, ?, ?)",
                { id, name, code, parent.isValid() ? parent : NullText() });
        };
        category(1, "Engine", "EN", QVariant());
        category(12, "Body", "BO", QString(""));
        category(13, "Filters", "FI", QString("1"));
        const int bosch = AddBrand("Bosch", "BS");
        const int denso = AddBrand("Denso", "DN");
        const int kelly = AddSupplier("Kelly's Supply");
        AddProduct(1, denso, "Spark plug, long", ";" + QString::number(kelly), 101);
        AddProduct(13, bosch, "Air filter", "", 102);
        AddProduct(12, bosch, "Bumper", "", 103);
        Shared()->execute("UPDATE PRODUCT SET COST_PRICE = 1250, QTY_MAINTAIN = 5 WHERE ID = 101");
        Shared()->execute("UPDATE PRODUCT SET COST_PRICE = 10, QTY_MAINTAIN = NULL WHERE ID = 102");
        Shared()->execute("UPDATE PRODUCT SET COST_PRICE = 100, QTY_MAINTAIN = 1 WHERE ID = 103");
        AddUnits(101, 2);
        AddUnits(102, 1);

        zoIn::binding().load();
        QVERIFY(zoIn::binding().isLoaded());
        ZO_IN(ShowInvReports, qApp);
        ZO_IN(ShowInvReports, qApp);
        QCOMPARE(int(VisibleWindows("frmInventoryReports").size()), 1);
        w = VisibleWindows("frmInventoryReports").value(0);
        QVERIFY(w);
    }

    void init() { messages->clear(); }

    // The window opens on something: the first category's stock listed, each stock tab on that
    // category, the period tabs on the current month, their figures read when first shown.
    void opensOnTheFirstCategoryAndTheMonth()
    {
        QTRY_COMPARE(column(Child<QTreeView>(w, "lvwStock"), 4), QStringList({ "Bumper" }));
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("1 records"));
        for (const char* box : { "cbxCategory", "cbxCatLow", "cbxBalanceCat" })
            QCOMPARE(Child<QComboBox>(w, box)->currentText(), QString("Body"));
        auto* tabs = Child<QTabWidget>(w, "pgcReports");
        tabs->setCurrentWidget(Child<QWidget>(w, "tbsLowStock"));
        QCOMPARE(column(Child<QTreeView>(w, "lvwLowStock"), 4), QStringList({ "Bumper" }));
        const QDate today = QDate::currentDate();
        QCOMPARE(Child<QComboBox>(w, "cbxDNYear")->currentData().toInt(), today.year());
        QCOMPARE(Child<QComboBox>(w, "cbxDNMonth")->currentData().toInt(), today.month());
        QCOMPARE(Child<QDateEdit>(w, "dtpFrom")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(Child<QDateEdit>(w, "dtpTo")->date(), today);
        tabs->setCurrentIndex(0);
        QVERIFY(messages->texts().isEmpty());
    }

    // The Stock Value and Stock Balance tabs show read figures from their first showing: no empty
    // chart and "RM 0.00", no "0 records" of a list not read yet.
    void valueAndBalanceReadWhenFirstShown()
    {
        auto* tabs = Child<QTabWidget>(w, "pgcReports");
        tabs->setCurrentWidget(Child<QWidget>(w, "tbsStockValue"));
        QTRY_COMPARE(Child<QLabel>(w, "lblOverallTotal")->text(), QString("RM 2,510.00"));
        QCOMPARE(chartBarCount(Child<QWidget>(w, "chtStockValue")), 2);
        QCOMPARE(Child<QTableWidget>(w, "sgdReports")->item(0, 0)->text(), QString("Engine"));
        tabs->setCurrentWidget(Child<QWidget>(w, "tstStockBalance"));
        QTRY_COMPARE(column(Child<QTreeView>(w, "lvwBalance"), 4), QStringList({ "Bumper" }));
        QCOMPARE(Child<QLabel>(w, "lblBalanceTotal")->text(), QString("1 records"));
        tabs->setCurrentIndex(0);
        QVERIFY(messages->texts().isEmpty());
    }

    void categoryBoxes()
    {
        auto* category = Child<QComboBox>(w, "cbxCategory");
        QCOMPARE(category->count(), 3); // "-", Body (parent ''), Engine
        choose(category, 1);
        auto* sub = Child<QComboBox>(w, "cbxSubCategory");
        QCOMPARE(sub->count(), 2);
        QCOMPARE(sub->itemText(0), QString("All"));
        QCOMPARE(sub->itemText(1), QString("Filters"));
        choose(category, -1);
        Click(w, "btnRefreshStockStatus");
        QCOMPARE(messages->texts(), QStringList({ "Please select a Category first!" }));
    }

    void stockStatusShowsPrintsAndExports()
    {
        choose(Child<QComboBox>(w, "cbxCategory"), 1);
        Click(w, "btnRefreshStockStatus");
        auto* list = Child<QTreeView>(w, "lvwStock");
        QCOMPARE(column(list, 4), QStringList({ "Air filter", "Spark plug, long" }));
        QCOMPARE(column(list, 8), QStringList({ "10.00", "1,250.00" }));
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("2 records"));
        QCOMPARE(Child<QLabel>(w, "lblGrandTotal")->text(), QString("2,510.00"));
        // Only the row below its quantity to maintain is marked.
        QVERIFY(!list->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(list->model()->index(1, 0).data(Qt::BackgroundRole).isValid());

        // Cost sorted by value, largest first (as text "10.00" would come first), then back.
        list->sortByColumn(8, Qt::DescendingOrder);
        QCOMPARE(column(list, 8), QStringList({ "1,250.00", "10.00" }));
        list->sortByColumn(4, Qt::AscendingOrder);

        Click(w, "btnPrintStockStatus");
        const QString printed = pdf->lastText();
        QVERIFY2(printed.contains("ENDN00101") && printed.contains("FIBS00102"), qPrintable(printed));
        QVERIFY(printed.contains("Engine > All"));
        QVERIFY(printed.contains("2,500.00"));

        QTemporaryDir dir;
        const QString file = dir.filePath("stock.csv");
        WhenShown("dlgExportCsv", [&](QWidget* d) { ChooseFile(d, file); });
        Click(w, "btnExport");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
            QByteArray("Stock ID,Vendor Part ID,Category,Brand,Description,Cur.Qty,Qty to Maintain,Suppliers,"
                       "Cost Price,Total (RM)\r\n"
                       "FIBS00102,,Engine > Filters,Bosch,Air filter,1,0,,10.00,10.00\r\n"
                       "ENDN00101,,Engine,Denso,Spark plug  long,2,5,Kelly's Supply,1 250.00,2500.00\r\n"
                       ",,,,,,,,Grand Total:,2510.00\r\n"));
        QCOMPARE(messages->texts().last(), QString("CSV file exported successfully"));
    }

    void lowStockPrintsItsOwnRows()
    {
        choose(Child<QComboBox>(w, "cbxCatLow"), 1);
        Click(w, "btnLowRefresh");
        QCOMPARE(column(Child<QTreeView>(w, "lvwLowStock"), 0), QStringList({ "ENDN00101" }));
        Click(w, "btnPrint");
        const QString printed = pdf->lastText();
        QVERIFY2(printed.contains("ENDN00101") && !printed.contains("FIBS00102"), qPrintable(printed));
    }

    // A sale of 101 in the first second after the chosen day: at the day's end 101 had 3 units.
    void stockBalancePrintsItsMoment()
    {
        Child<QDateEdit>(w, "dtpBalance")->setDate(QDate(2026, 1, 31));
        const int sale
            = InsertId("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                       "DATE_TIME_UPDATED) VALUES (-1, 'admin', 1, 0, 0, '2026-02-01 00:00:00')",
                {});
        InsertId("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                 "VALUES (?, 101, 1, 1, 0)",
            { sale });
        choose(Child<QComboBox>(w, "cbxBalanceCat"), 1);
        Click(w, "btnBalanceRefresh");
        auto* list = Child<QTreeView>(w, "lvwBalance");
        QCOMPARE(column(list, 5), QStringList({ "1", "3" }));
        QCOMPARE(Child<QLabel>(w, "lblBalanceGrandTotal")->text(), QString("3,760.00"));

        // Sorted by quantity, largest first, as the print shows it.
        list->sortByColumn(5, Qt::DescendingOrder);
        QCOMPARE(column(list, 4), QStringList({ "Spark plug, long", "Air filter" }));
        Click(w, "btnBalancePrint");
        const QString printed = pdf->lastText();
        QVERIFY2(
            printed.contains("2026-01-31 23:59:59") && printed.contains("3,750.00"), qPrintable(printed));
        QVERIFY2(printed.indexOf("ENDN00101") < printed.indexOf("FIBS00102"), qPrintable(printed));
    }

    // Engine's own value 2 x 1,250.00 and its sub-category's 10.00; Body has none and no row.
    void stockValueChartAndTable()
    {
        Click(w, "BitBtn1");
        QCOMPARE(Child<QLabel>(w, "lblOverallTotal")->text(), QString("RM 2,510.00"));
        auto* grid = Child<QTableWidget>(w, "sgdReports");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QString("Engine"));
        QCOMPARE(grid->item(0, 1)->text(), QString("2,500.00"));
        QCOMPARE(grid->item(1, 0)->text(), QString("Engine > Filters"));
        QCOMPARE(grid->item(1, 1)->text(), QString("10.00"));
        QCOMPARE(Child<QComboBox>(w, "cbxPage")->count(), 1);
        QCOMPARE(Child<QLabel>(w, "lblTotalPages")->text(), QString("1"));
        Click(w, "btnPrintStockValue");
        const QString printed = pdf->lastText();
        QVERIFY2(printed.contains("Engine > Filters") && printed.contains("2,500.00"), qPrintable(printed));
    }

    // Stop (Esc) during the Stock Value's and the Stock Balance's refresh keeps the rows and the
    // totals shown before, though a cost changed meanwhile.
    void stoppedRefreshKeepsWhatWasShown()
    {
        Click(w, "BitBtn1");
        auto* grid = Child<QTableWidget>(w, "sgdReports");
        QCOMPARE(grid->item(1, 1)->text(), QString("10.00"));
        choose(Child<QComboBox>(w, "cbxBalanceCat"), 1);
        Click(w, "btnBalanceRefresh");
        auto* balance = Child<QTreeView>(w, "lvwBalance");
        const QStringList balanceQty = column(balance, 5);
        const QString grandTotal = Child<QLabel>(w, "lblBalanceGrandTotal")->text();

        Shared()->execute("UPDATE PRODUCT SET COST_PRICE = 20 WHERE ID = 102");
        zo::test::EscOnWait esc;
        qApp->installEventFilter(&esc);
        Click(w, "BitBtn1");
        Click(w, "btnBalanceRefresh");
        qApp->removeEventFilter(&esc);
        Shared()->execute("UPDATE PRODUCT SET COST_PRICE = 10 WHERE ID = 102");
        QCOMPARE(esc.pressed, 2);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 1)->text(), QString("10.00"));
        QCOMPARE(Child<QLabel>(w, "lblOverallTotal")->text(), QString("RM 2,510.00"));
        QCOMPARE(column(balance, 5), balanceQty);
        QCOMPARE(Child<QLabel>(w, "lblBalanceGrandTotal")->text(), grandTotal);
        QVERIFY(messages->texts().isEmpty());
    }

    // A debit note of one 101 to Kelly's Supply in April 2026: Show lists it and shows it at once;
    // a month without notes empties the details and disables Print.
    void debitNoteShowsTheMonthsFirstNote()
    {
        const int kelly = Count("SELECT ID FROM SUPPLIER WHERE COMPANY_NAME = 'Kelly''s Supply'");
        const QDateTime at(QDate(2026, 4, 10), QTime(9, 30));
        const int note
            = InsertId("INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, "
                       "DATE_TIME_CREATED, DATE_TIME_UPDATED) VALUES (?, 'clerk', '12.50', 'faulty', ?, ?)",
                { kelly, at, at });
        QVERIFY(note > 0);
        QVERIFY(InsertId("INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, PRODUCT_VALUE, "
                         "DATE_TIME_UPDATED) VALUES (?, 101, 1, '12.50', ?)",
                    { note, at })
            > 0);
        choose(Child<QComboBox>(w, "cbxDNYear"), 2026);
        choose(Child<QComboBox>(w, "cbxDNMonth"), 4);
        Click(w, "btnShow");
        auto* notes = Child<QListWidget>(w, "lbxDebit");
        auto* items = Child<QTreeWidget>(w, "lvwReturnedItems");
        QCOMPARE(notes->count(), 1);
        QCOMPARE(notes->currentRow(), 0);
        QCOMPARE(Child<QLabel>(w, "lblDNSupplier")->text(), QString("Kelly's Supply"));
        QCOMPARE(Child<QLabel>(w, "lblDNTotal")->text(), QString("12.50"));
        QCOMPARE(items->topLevelItemCount(), 1);
        QVERIFY(Child<QPushButton>(w, "btnPrintNote")->isEnabled());

        // A second note of the month: a click on it that arrives while the first is being shown
        // is handled after it, and the note shown is the one chosen.
        QVERIFY(InsertId("INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, DATE_TIME_CREATED, "
                         "DATE_TIME_UPDATED) VALUES (?, 'clerk', '7.00', 'late', ?, ?)",
                    { kelly, at.addDays(1), at.addDays(1) })
            > 0);
        Click(w, "btnShow");
        QCOMPARE(notes->count(), 2);
        notes->setCurrentRow(1);
        test::PostRowClick(notes, 1);
        notes->setCurrentRow(0);
        QCOMPARE(Child<QLabel>(w, "lblDNTotal")->text(), QString("12.50"));
        QCoreApplication::processEvents();
        QCOMPARE(notes->currentRow(), 1);
        QCOMPARE(Child<QLabel>(w, "lblDNTotal")->text(), QString("7.00"));

        choose(Child<QComboBox>(w, "cbxDNMonth"), 5);
        Click(w, "btnShow");
        QCOMPARE(notes->count(), 0);
        QCOMPARE(Child<QLabel>(w, "lblDNSupplier")->text(), QString());
        QCOMPARE(items->topLevelItemCount(), 0);
        QVERIFY(!Child<QPushButton>(w, "btnPrintNote")->isEnabled());
    }

    // Two units of 101 (cost 1,250.00) received from Kelly's Supply on 2026-03-02 with invoice
    // INV-7: 2,500.00. The printout holds the list's columns alone, a row whole on one sheet.
    void stockPurchasePrintsTheList()
    {
        const int kelly = Count("SELECT ID FROM SUPPLIER WHERE COMPANY_NAME = 'Kelly''s Supply'");
        QVERIFY(Shared()->execute("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, "
                                  "BALANCE_QTY, DATE_TIME_CREATED, PURCHASED_DATE, INVOICE_NO) "
                                  "VALUES (101, ?, 2, 2, ?, ?, 'INV-7')",
                    { kelly, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), QDate(2026, 3, 2) })
            == 1);
        Child<QDateEdit>(w, "dtpFrom")->setDate(QDate(2026, 3, 1));
        Child<QDateEdit>(w, "dtpTo")->setDate(QDate(2026, 3, 31));
        Click(w, "btnStockPurchaseRefresh");
        Click(w, "btnPrintStockPurchase");
        const QStringList pages = PdfPages(pdf->filePath(pdf->filesByTime().last()));
        QCOMPARE(pages.size(), 1);
        const QRegularExpression row(
            "^2026-03-02 +Kelly's Supply +INV-7 +2,500\\.00 *$", QRegularExpression::MultilineOption);
        QVERIFY2(pages.first().contains(row), qPrintable(pages.first()));
    }

    void cleanupTestCase() { CloseWindow(w); }
};

QTEST_MAIN(TestInvReportsWindow)
#include "tst_invreportswindow.moc"
