// The Edit Product window (tree, update, duplicate, delete), the price tag and the credit note
// viewer of the Stock window, opened through zoInventory.so's exports and driven headless
// against a real embedded database with the administrator logged in.

#include "tests/support/Catalogue.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace zo;
using namespace zo::test;

namespace {

// The first top-level item whose first column matches exactly, or nullptr when none does, so
// callers check the result before use.
QTreeWidgetItem* topLevel(QTreeWidget* tree, const QString& caption)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    return nullptr;
}

// Texts of the direct children only, in the tree's order.
QStringList captions(const QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// The codes followed by the id zero-padded to at least five digits, e.g. "RWBO" and 42 give
// "RWBO00042". Longer ids keep all their digits.
QString stockId(const QString& codes, int id)
{
    return codes + QString::asprintf("%.5d", id);
}

// Runs of whitespace, line breaks included, become one space. A phrase split across lines of the
// PDF text can then be matched whole.
QString squeezed(QString s)
{
    return s.replace(QRegularExpression("\\s+"), " ");
}

// Answers the Double Confirm dialog once it shows: types its word (or the text given) and
// presses Yes when it can; records whether Yes was enabled.
void answerDoubleConfirm(bool* yesEnabled, const std::function<QString(const QString&)>& typed = {})
{
    // The handler is registered before the click that opens the dialog. It does nothing when
    // called without a dialog.
    WhenShown("frmDoubleConfirm", [=](QWidget* d) {
        if (!d)
            return;
        const QString word = Child<QLabel>(d, "lblWord")->text();
        // When typed is given, it maps the shown word to the text to type; otherwise the word
        // itself is typed.
        QTest::keyClicks(Child<QLineEdit>(d, "edtText"), typed ? typed(word) : word);
        auto* yes = Child<QAbstractButton>(d, "bbnDone");
        *yesEnabled = yes->isEnabled();
        if (yes->isEnabled())
            yes->click();
        else
            Click(d, "bbnCancel");
    });
}

} // namespace

class TestProductEditWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    // messages collects the texts of the message boxes shown; init clears it before each test.
    // pdfs gives the text of the last printed document.
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<PdfFolder> pdfs;
    // The tests rely on their order: the duplicate made in loadUpdateAndKeepRefusedEdits is
    // deleted in deleteNeedsTheWordAndAnUnusedProduct.
    int brand = 0, sub = 0, wiper = 0, pad = 0, supplier = 0;

    QWidget* editWindow()
    {
        // Opens the window through the library's export and returns the first visible Edit Product
        // window. It returns nullptr if none is shown, which each test verifies.
        ZO_IN(ShowEdit, qApp);
        return VisibleWindows("frmEditProduct").value(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        pdfs = std::make_unique<PdfFolder>();
        messages = std::make_unique<MessageRecorder>();
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        // The administrator's password is replaced by a known hash so the login below can succeed.
        // Exactly one user row must change.
        QVERIFY(Shared()->execute("UPDATE USERS SET USER_PASSWORD = ? WHERE USER_ID = ?",
                    { HashPassword("InvTest1"), kAdminUser })
            == 1);
        QVERIFY(LogIn(kAdminUser, "InvTest1"));
        // The library takes the current folder, where pricetag.fr3 lies, as its application folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        // The library is loaded only after the current folder is set, because it takes that folder
        // as its application folder.
        zoIn::binding().load();
        QVERIFY(zoIn::binding().isLoaded());

        // Category 1 and category 12 with a sub-category: the sub-category belongs to 12 only.
        // "Lamps" is top-level with an empty (not NULL) parent.
        QVERIFY(Shared()->execute("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (1, 'Brakes', 'BR')") == 1);
        QVERIFY(Shared()->execute("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (12, 'Wipers', 'WP')") == 1);
        QVERIFY(Shared()->execute(
                    "INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) VALUES (20, 'Lamps', 'LM', '')")
            == 1);
        // The sub-category's id is fixed at 30 so later calls can pass it as sub.
        sub = 30;
        QVERIFY(Shared()->execute("INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) "
                                  "VALUES (30, 'Rear wipers', 'RW', '12')")
            == 1);
        brand = AddBrand("Bosch", "BO");
        // The supplier code holds a quote, which the price tag must print as one character.
        supplier = AddSupplier("O'Neil Parts", "O'K7");
        // The supplier list has the form ";id", one entry here.
        pad = AddProduct(1, brand, "Brake pad", ";" + QString::number(supplier));
        wiper = AddProduct(sub, brand, "Wiper blade", ";" + QString::number(supplier));
    }

    void init() { messages->clear(); }

    void treeMatchesSubCategoriesExactly()
    {
        QWidget* w = editWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit Product"));
        QCOMPARE(Child<QAbstractButton>(w, "btnAdd")->text(), QStringLiteral("&Update"));
        // Update and Delete stay disabled until a product is loaded.
        QVERIFY(!Child<QAbstractButton>(w, "btnAdd")->isEnabled());
        QVERIFY(!Child<QAbstractButton>(w, "btnDelete")->isEnabled());
        auto* tree = Child<QTreeWidget>(w, "tvwList");
        QTreeWidgetItem* brakes = topLevel(tree, "Brakes");
        QTreeWidgetItem* wipers = topLevel(tree, "Wipers");
        QVERIFY(brakes && wipers);
        QVERIFY(topLevel(tree, "Lamps"));
        // Only categories with a NULL or empty parent are top-level. The sub-category is absent
        // here and appears only under its parent.
        QVERIFY(!topLevel(tree, "Rear wipers"));
        brakes->setExpanded(true);
        // Expanding a category lists what lies under it: the brand for Brakes, and only the
        // sub-category for Wipers.
        QCOMPARE(captions(brakes), QStringList { "Bosch" });
        wipers->setExpanded(true);
        QCOMPARE(captions(wipers), QStringList { "Rear wipers" });
        zo::test::CloseWindow(w);
    }

    // Tab reads the window as it is laid out: the tree on the left first, Close last.
    void tabReadsTheTreeFirstAndCloseLast()
    {
        QWidget* w = editWindow();
        QVERIFY(w);
        QList<QWidget*> stops;
        // The walk follows the focus chain until it is back at the window. It skips widgets
        // without tab focus, hidden ones, those with a focus proxy and the inner children of combo
        // boxes, so each control counts once.
        for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(w) && !c->focusProxy()
                && c->parentWidget() && !qobject_cast<QComboBox*>(c->parentWidget()))
                stops << c;
        // More than ten stops keeps the first and last checks from passing on a near-empty window.
        QVERIFY(stops.size() > 10);
        QCOMPARE(stops.first()->objectName(), QStringLiteral("tvwList"));
        QCOMPARE(stops.last()->objectName(), QStringLiteral("btnClose"));
        zo::test::CloseWindow(w);
    }

    void loadUpdateAndKeepRefusedEdits()
    {
        QWidget* w = editWindow();
        QVERIFY(w);
        // The arguments are category, sub-category, brand and product. The stock id uses the
        // sub-category's code (RW), not its parent's.
        ZO_IN(ShowInEditTree, 12, sub, brand, wiper);
        QCOMPARE(Child<QLabel>(w, "lblStockID")->text(), stockId("RWBO", wiper));
        QCOMPARE(Child<QComboBox>(w, "cbxCategory")->currentData().toInt(), 12);
        auto* subs = Child<QComboBox>(w, "cbxSubcategory");
        // The sub-category box lists only the children of category 12.
        QCOMPARE(subs->count(), 1);
        QCOMPARE(subs->currentText(), QStringLiteral("Rear wipers"));
        QCOMPARE(Child<QLineEdit>(w, "edtCostPrice")->text(), QStringLiteral("10.00"));
        QVERIFY(Child<QAbstractButton>(w, "btnAdd")->isEnabled());

        // A change the database refuses: the message says so, nothing is written, the edits stay.
        QVERIFY(Shared()->execute(
                    "ALTER TABLE PRODUCT ADD CONSTRAINT CHK_TEST_REFUSED CHECK (DESCRIPTION <> 'Refused')")
            >= 0);
        TypeInto(w, "edtDescription", "Refused");
        TypeInto(w, "edtCostPrice", "11.5");
        Click(w, "btnAdd");
        // The confirmation is asked first, and the error is the last message shown.
        QVERIFY(messages->texts().contains("Are you sure to update this item?"));
        QVERIFY2(messages->texts().last().startsWith("Error occurred while updating product details!"),
            qPrintable(messages->texts().join(" | ")));
        QCOMPARE(Child<QLineEdit>(w, "edtDescription")->text(), QStringLiteral("Refused"));
        QCOMPARE(Child<QLineEdit>(w, "edtCostPrice")->text(), QStringLiteral("11.5"));
        QCOMPARE(Shared()->queryValue("SELECT DESCRIPTION FROM PRODUCT WHERE ID = ?", { wiper }).toString(),
            QStringLiteral("Wiper blade"));
        // The constraint is dropped so the next save and the later tests can write.
        QVERIFY(Shared()->execute("ALTER TABLE PRODUCT DROP CONSTRAINT CHK_TEST_REFUSED") >= 0);

        // Then written: the tree shows the new description and the product is loaded again.
        messages->clear();
        TypeInto(w, "edtDescription", "Wiper blade 'Aero'");
        Click(w, "btnAdd");
        QVERIFY2(messages->texts().contains("Product details of '" + stockId("RWBO", wiper) + "' updated!"),
            qPrintable(messages->texts().join(" | ")));
        auto ds = Shared()->query("SELECT DESCRIPTION, COST_PRICE FROM PRODUCT WHERE ID = ?", { wiper });
        QCOMPARE(ds->field("DESCRIPTION").asString(), QStringLiteral("Wiper blade 'Aero'"));
        QCOMPARE(ds->field("COST_PRICE").asString(), QStringLiteral("11.50"));
        auto* tree = Child<QTreeWidget>(w, "tvwList");
        QVERIFY(tree->currentItem());
        // After the save the tree selects the product again. Its caption is the description
        // followed by " ()".
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Wiper blade 'Aero' ()"));
        QCOMPARE(Child<QLineEdit>(w, "edtDescription")->text(), QStringLiteral("Wiper blade 'Aero'"));
        QCOMPARE(Child<QLineEdit>(w, "edtCostPrice")->text(), QStringLiteral("11.50"));

        // Duplicating saves the fields as a new product under the same sub-category.
        const int before = Count("SELECT COUNT(*) FROM PRODUCT");
        messages->clear();
        Click(w, "btnDuplicate");
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT"), before + 1);
        const int copy = Count("SELECT MAX(ID) FROM PRODUCT");
        QCOMPARE(Shared()->queryValue("SELECT CATEGORY_ID FROM PRODUCT WHERE ID = ?", { copy }).toInt(), sub);
        QVERIFY(messages->texts().contains("New product '" + stockId("RWBO", copy) + "' added!"));
        zo::test::CloseWindow(w);
    }

    void deleteNeedsTheWordAndAnUnusedProduct()
    {
        QWidget* w = editWindow();
        QVERIFY(w);
        // Two units of the wiper are added; the loaded form shows the count.
        AddUnits(wiper, 2);
        ZO_IN(ShowInEditTree, 12, sub, brand, wiper);
        QCOMPARE(Child<QLabel>(w, "lblCurQty")->text(), QStringLiteral("2"));

        // The word typed in the other letter case keeps Yes disabled: nothing happens.
        bool yesEnabled = true;
        answerDoubleConfirm(&yesEnabled, [](const QString& word) {
            // Flipping the letter case changes nothing for a word without letters, so such a word
            // gets an extra "x". Either way the typed text differs from the shown word and Yes
            // must stay disabled.
            const QString other = word.toLower() == word ? word.toUpper() : word.toLower();
            return other == word ? word + "x" : other; // a word of digits only gets a letter more
        });
        Click(w, "btnDelete");
        QVERIFY(!yesEnabled);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT WHERE ID = ?", { wiper }), 1);

        // With the word: refused while the product has units, and the window says why.
        answerDoubleConfirm(&yesEnabled);
        Click(w, "btnDelete");
        // The right word enables Yes; the refusal then comes from the product's units, not from
        // the dialog.
        QVERIFY(yesEnabled);
        QVERIFY2(
            messages->texts().contains("This product cannot be deleted: it still has 2 unit(s) in stock. "
                                       "Its stock and history would point at nothing."),
            qPrintable(messages->texts().join(" | ")));
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT WHERE ID = ?", { wiper }), 1);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { wiper }), 2);

        // The duplicate, never stocked, goes; the tree no longer shows it.
        const int copy = Count("SELECT MAX(ID) FROM PRODUCT");
        ZO_IN(ShowInEditTree, 12, sub, brand, copy);
        QCOMPARE(Child<QLabel>(w, "lblStockID")->text(), stockId("RWBO", copy));
        answerDoubleConfirm(&yesEnabled);
        Click(w, "btnDelete");
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT WHERE ID = ?", { copy }), 0);
        // After a delete the form is cleared and Update is disabled again.
        QVERIFY(Child<QLabel>(w, "lblStockID")->text().isEmpty());
        QVERIFY(!Child<QAbstractButton>(w, "btnAdd")->isEnabled());
        zo::test::CloseWindow(w);
    }

    void priceTagsAndCreditNoteOfTheStockWindow()
    {
        // A batch from the supplier and a batch taken back from a customer on a credit note.
        const int customer = AddCustomer("Kelly's Garage");
        // Unlike the helper in the other test, the sale's id is left to the database, and the
        // expected previous-sale id is padded from it.
        const int sale
            = InsertId("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE) "
                       "VALUES (?, 'ann', 31, 0, 1)",
                { customer });
        const int line
            = InsertId("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                       "VALUES (?, ?, 2, 15.50, 0)",
                { sale, pad });
        const int note
            = InsertId("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID) VALUES (31, 31, 'ann')", {});
        const int returned
            = InsertId("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) VALUES (?, ?, 1)",
                { line, note });
        QVERIFY(Shared()->execute("UPDATE PRODUCT SET TAG_PRICE = 23.90 WHERE ID = ?", { pad }) == 1);
        // Batch ids have the form "product-timestamp". The returned batch has supplier -1 and
        // links to its SALE_RETURNED row.
        QVERIFY(
            Shared()->execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, SUPPLIER_ID) VALUES (?, ?, ?)",
                { pad, QString::number(pad) + "-20240305101010", supplier })
            == 1);
        QVERIFY(Shared()->execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, SUPPLIER_ID, "
                                  "SALE_RETURNED_ID) VALUES (?, ?, -1, ?)",
                    { pad, QString::number(pad) + "-20240306101010-returned", returned })
            == 1);
        // The tag's date code is expected to be today's in yyMMdd form, whatever day the batch id
        // holds.
        const QString today = QDate::currentDate().toString("yyMMdd");

        ZO_IN(ShowStock, qApp);
        QWidget* w = VisibleWindows("frmStock").value(0);
        QVERIFY(w);
        auto* tree = Child<QTreeWidget>(w, "tvwList");
        QTreeWidgetItem* brakes = topLevel(tree, "Brakes");
        QVERIFY(brakes);
        brakes->setExpanded(true);
        // The current item is the first product under the first brand of Brakes, which loads its
        // batches.
        tree->setCurrentItem(brakes->child(0)->child(0));
        auto* batches = Child<QTreeWidget>(w, "lvwDetails");
        QCOMPARE(batches->topLevelItemCount(), 2);
        // The returned batch shows "-" in column 1, so the order of the two batches is not
        // assumed.
        const int normal = batches->topLevelItem(0)->text(1) == "-" ? 1 : 0;

        // The tag of each batch: its values reach the document as they are (a quote prints as one).
        for (const bool fromSupplier : { true, false }) {
            batches->clearSelection();
            batches->topLevelItem(fromSupplier ? normal : 1 - normal)->setSelected(true);
            QVERIFY(Child<QAbstractButton>(w, "btnPrintTag")->isEnabled());
            Click(w, "btnPrintTag");
            const QString text = squeezed(pdfs->lastText());
            // A supplier batch prints the supplier's code between the stock id and the date code;
            // the returned batch prints only a space there.
            const QString expected = stockId("BRBO", pad) + (fromSupplier ? " O'K7 " : " ") + today;
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
            QVERIFY2(text.contains("RM 23.90"), qPrintable(text));
            // Each label of the sheet repeats the phrase; 24 copies are expected.
            QCOMPARE(text.count(expected), 24); // a sheet of labels
        }

        // The returned batch's credit note.
        batches->clearSelection();
        batches->topLevelItem(1 - normal)->setSelected(true);
        QStringList fields;
        // The handler copies the six labels, the line count and the first line's amount (column
        // 5), then closes the dialog so trigger() can return.
        WhenShown("frmCreditNote", [&](QWidget* d) {
            if (!d)
                return;
            for (const char* name : { "lblCreditNoteNo", "lblSalesPersonID", "lblPreviousSaleID",
                     "lblCustomer", "lblTotal", "lblRefunded" })
                fields << Child<QLabel>(d, name)->text();
            auto* items = Child<QTreeWidget>(d, "lvwSaleItems");
            fields << QString::number(items->topLevelItemCount()) << items->topLevelItem(0)->text(5);
            Click(d, "bbnClose");
        });
        auto* action = w->findChild<QAction*>("mnuShowCreditNote");
        // The menu action is enabled only because a returned batch is selected.
        QVERIFY(action && action->isEnabled());
        action->trigger();
        // One unit came back at 15.50. The total and refunded both show the note's stored 31, and
        // both ids are zero-padded to six digits.
        QCOMPARE(fields,
            QStringList({ QString::asprintf("%06d", note), "ann", QString::asprintf("%06d", sale),
                "Kelly's Garage", "RM 31.00", "RM 31.00", "1", "15.50" }));
        zo::test::CloseWindow(w);
    }
};

QTEST_MAIN(TestProductEditWindows)
#include "tst_producteditwindows.moc"
