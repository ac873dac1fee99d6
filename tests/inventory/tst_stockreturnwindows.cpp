// The Stock Return window and the Stock History dialog of zoInventory.so, driven headless by their
// control names against a real embedded database, with the administrator logged in.

#include "tests/inventory/StockHistoryFixture.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include "foundation/binding/zoInHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace zo;
using namespace zo::test;

namespace {

// Types the stock id into the scan field and presses Return, as a barcode scanner would.
void scan(QWidget* w, const QString& stockId)
{
    auto* e = Child<QLineEdit>(w, "edtStockID");
    e->setText(stockId);
    QTest::keyClick(e, Qt::Key_Return);
}

QString stockIdOf(int productId)
{
    // Goes through the library binding, so it works only once initTestCase has loaded it.
    return ZO_IN(GetStockID, productId, QString(), QString());
}

int units(int productId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { productId });
}

} // namespace

// The tests depend on their order: initTestCase adds three units (two from supplier, one from
// other), returnToSupplier returns two, and anOpenTransactionKeepsTheEntries expects the one debit
// note and the one unit left behind.
class TestStockReturnWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    std::unique_ptr<MessageRecorder> messages;
    PdfFolder pdfs;
    int supplier = 0, other = 0, product = 0;

    // Returns null if the window did not show. The supplier is chosen by its item data, the
    // supplier id, not by its position in the list.
    QWidget* openReturn()
    {
        ZO_IN(ShowReturn, qApp);
        QWidget* w = VisibleWindows("frmReturnStock").value(0);
        if (w) {
            auto* combo = Child<QComboBox>(w, "cbxSupplier");
            combo->setCurrentIndex(combo->findData(supplier));
        }
        return w;
    }
    // Column 3 of row 0 holds the quantity; an empty string means the grid has no row.
    QString gridQty(QWidget* w)
    {
        QTableWidgetItem* qty = Child<QTableWidget>(w, "sgdReturn")->item(0, 3);
        return qty ? qty->text() : QString();
    }

private Q_SLOTS:
    // Logging in and setting the folder come before the binding is loaded. The units are inserted
    // with no purchase date.
    void initTestCase()
    {
        // The library finds its templates in the folder it is started in.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        messages = std::make_unique<MessageRecorder>();
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        QVERIFY(LogInAsAdmin());
        zoIn::binding().load();
        QVERIFY(zoIn::binding().isLoaded());
        const int cat = AddCategory("Filters", "FL");
        const int brand = AddBrand("Bosch", "BO");
        supplier = AddSupplier("O'Neil Parts", "ON");
        other = AddSupplier("Other Supplies", "OS");
        product = AddProduct(cat, brand, "Oil filter", ";" + QString::number(supplier));
        for (int s : { supplier, supplier, other })
            Shared()->execute(
                QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, ?)"),
                { product, s });
    }

    // Each test sees only the messages it causes itself.
    void init() { messages->clear(); }

    // Four scans against three units: the fourth is refused with "No more stock available!" and
    // the quantity stays at 3. The totals imply 10.00 per unit: 3 gives 30.00, and 2 gives 20.00.
    void returnToSupplier()
    {
        QWidget* w = openReturn();
        QVERIFY(w);
        QVERIFY(Child<QPushButton>(w, "btnList")->isEnabled());
        // Three scans: the product has three units in all, so the quantity reaches 3.
        for (int i = 0; i < 4; ++i)
            scan(w, stockIdOf(product));
        QCOMPARE(gridQty(w), QStringLiteral("3"));
        QVERIFY(messages->texts().contains("No more stock available!"));
        QCOMPARE(Child<QLabel>(w, "pnlTotal")->text(), QStringLiteral("30.00"));
        Child<QPlainTextEdit>(w, "mmoRemark")->setPlainText("Don't send more");

        // Only two of them came from this supplier: refused, nothing written, the grid kept.
        messages->clear();
        Click(w, "btnDone");
        QVERIFY2(
            messages->texts().join("|").contains("Only 2 unit(s)"), qPrintable(messages->texts().join("|")));
        QCOMPARE(Count("SELECT COUNT(*) FROM DEBIT_NOTE"), 0);
        QCOMPARE(units(product), 3);
        QCOMPARE(gridQty(w), QStringLiteral("3"));
        QVERIFY(pdfs.files().isEmpty());

        // The quantity lowered to 2 in its editor: written, previewed, the window cleared.
        auto* grid = Child<QTableWidget>(w, "sgdReturn");
        // Selecting the quantity cell shows the spin box over it, capped at the three units in
        // stock.
        grid->setCurrentCell(0, 3);
        auto* qty = Child<QSpinBox>(w, "speQty");
        QVERIFY(qty->isVisible());
        QCOMPARE(qty->maximum(), 3);
        qty->setValue(2);
        // Moving focus back to the grid commits the editor's value, which updates the total.
        grid->setFocus();
        QCOMPARE(Child<QLabel>(w, "pnlTotal")->text(), QStringLiteral("20.00"));
        Click(w, "btnDone");
        QCOMPARE(
            Count("SELECT COUNT(*) FROM DEBIT_NOTE WHERE SUPPLIER_ID = ? AND TOTAL = 20", { supplier }), 1);
        QCOMPARE(units(product), 1);
        // Only one unit is left, so this single-row select returns its supplier, which must be
        // other.
        QCOMPARE(Count("SELECT SUPPLIER_ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { product }), other);
        const QStringList notes = pdfs.files();
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().startsWith("preview-debitnote"));
        const QString text = pdfs.text(notes.first()).simplified();
        QVERIFY2(text.contains("O'Neil Parts (ON)"), qPrintable(text));
        QVERIFY2(text.contains("Don't send more"), qPrintable(text));
        QVERIFY2(text.contains("Total: RM 20.00"), qPrintable(text));
        // After a save the grid, total and supplier are cleared, but the remark is kept.
        QCOMPARE(gridQty(w), QString());
        QCOMPARE(Child<QLabel>(w, "pnlTotal")->text(), QStringLiteral("0.00"));
        QCOMPARE(Child<QComboBox>(w, "cbxSupplier")->currentIndex(), -1);
        QCOMPARE(Child<QPlainTextEdit>(w, "mmoRemark")->toPlainText(), QStringLiteral("Don't send more"));
        Click(w, "btnClose");
        // QTRY_VERIFY waits for the window to go, since the close may take effect later.
        QTRY_VERIFY(VisibleWindows("frmReturnStock").isEmpty());
    }

    void anOpenTransactionKeepsTheEntries()
    {
        const int pdfsBefore = int(pdfs.files().size());
        QWidget* w = openReturn();
        QVERIFY(w);
        // One unit is left from the previous test, so one scan gives a quantity of 1.
        scan(w, stockIdOf(product));
        QCOMPARE(gridQty(w), QStringLiteral("1"));
        // The transaction is opened on the shared connection the window saves through, so the save
        // is refused.
        QVERIFY(Shared()->startTransaction());
        Click(w, "btnDone");
        Shared()->rollback();
        QVERIFY2(messages->texts().join("|").contains("another save is still in progress"),
            qPrintable(messages->texts().join("|")));
        // Still only the note written by returnToSupplier: nothing new is written, no PDF is made,
        // and the entries and supplier stay in the window.
        QCOMPARE(Count("SELECT COUNT(*) FROM DEBIT_NOTE"), 1);
        QCOMPARE(units(product), 1);
        QCOMPARE(int(pdfs.files().size()), pdfsBefore);
        QCOMPARE(gridQty(w), QStringLiteral("1"));
        QCOMPARE(Child<QComboBox>(w, "cbxSupplier")->currentData().toInt(), supplier);
        messages->clear();
        Click(w, "btnClose"); // asks first, Cancel its default: the recorder answers Yes
        QCOMPARE(messages->texts(),
            QStringList { "The items of this return have not been issued. Close anyway?" });
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel));
        QTRY_VERIFY(VisibleWindows("frmReturnStock").isEmpty());
    }

    void stockHistory()
    {
        // Made inside this test, so the brake-pad history exists only from here on, in the same
        // database the library reads.
        StockHistoryFixture history(QStringLiteral("Brake pad"));
        ZO_IN(ShowStock, qApp);
        QWidget* stock = VisibleWindows("frmStock").value(0);
        QVERIFY(stock);
        ZO_IN(ShowInEditTree, history.category, history.subCategory, history.brand, history.product);
        QCOMPARE(Child<QLabel>(stock, "dbtStockID")->text(), stockIdOf(history.product));

        QStringList qtyOrder, dateOrder;
        QString title;
        // The handler runs when the history dialog appears. It drives the dialog to the end and
        // closes it, so the click at the bottom of this test can return.
        WhenShown("frmStockHistory", [&](QWidget* d) {
            if (!d)
                return;
            Child<QDateEdit>(d, "dtpFrom")->setDate(QDate(2026, 3, 10));
            Child<QDateEdit>(d, "dtpTo")->setDate(QDate(2026, 3, 11));
            Click(d, "btnRefresh");
            auto* list = Child<QTreeWidget>(d, "lvwHistory");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                dateOrder << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(3);
            // Emitting the header signal sorts by the quantity column.
            list->header()->sectionClicked(2);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                qtyOrder << list->topLevelItem(i)->text(2);
            Click(d, "btnPrint");
            Click(d, "btnClose");
        });
        Click(stock, "btnStockHistory");
        QCOMPARE(dateOrder,
            (QStringList { "2026-03-10 09:00:00 10", "2026-03-10 10:00:00 7", "2026-03-10 12:00:00 5",
                "2026-03-10 12:00:00 4", "2026-03-10 15:30:00 6", "2026-03-10 23:59:59 5",
                "2026-03-11 00:00:00 3", "2026-03-11 00:00:01 7" }));
        // The quantities sort as numbers, ascending: as text, "10" would come before "2".
        QCOMPARE(qtyOrder, (QStringList { "-3", "-2", "-2", "-1", "-1", "2", "4", "10" }));
        // Printing writes one list-*.pdf, whose title names the stock id and both dates.
        const QStringList printed = QDir(pdfs.path()).entryList({ "list-*.pdf" });
        QCOMPARE(printed.size(), 1);
        const QString text = pdfs.text(printed.first()).simplified();
        const QString expectedTitle
            = "Stock History for " + stockIdOf(history.product) + " from 2026-03-10 to 2026-03-11";
        QVERIFY2(text.contains(expectedTitle), qPrintable(text));
        QVERIFY2(text.contains("Stock Return"), qPrintable(text));
        QVERIFY2(text.contains("(O'Neil Parts)"), qPrintable(text));
        Click(stock, "btnClose");
    }
};

QTEST_MAIN(TestStockReturnWindows)
#include "tst_stockreturnwindows.moc"
