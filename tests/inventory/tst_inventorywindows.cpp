// The windows of zoInventory.so, opened through its exports and driven headless by their
// control names against a real embedded database, with the administrator logged in.

#include "tests/support/Catalogue.h"
#include "tests/support/WindowDriving.h"

#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace zo;
using namespace zo::test;

namespace {

// Forwards its three arguments unchanged to TypeInto, so each step below reads as "type into the
// control with this object name".
void type(QWidget* w, const QString& name, const QString& text)
{
    TypeInto(w, name, text);
}

// Selects the entry whose item data equals value, then emits activated by hand. setCurrentIndex
// alone emits only currentIndexChanged, so a window that refreshes on activated would otherwise
// not react. If value is absent, findData gives -1: the box is cleared and activated(-1) is still
// emitted.
void choose(QComboBox* combo, int value)
{
    const int i = combo->findData(value);
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

// True only when a recorded message text equals text as a whole string; partial matches do not
// count (see the join-and-contains check in stockWindow for that).
bool hasMessage(const MessageRecorder& m, const QString& text)
{
    return m.texts().contains(text);
}

} // namespace

// Qt Test runs the private slots in declaration order against one shared database. Later cases
// read rows made by earlier ones (addProduct looks up Filters, Oil, BO and Auto Hub Sdn), so the
// order of the slots must be kept.
class TestInventoryWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    // Records each message box the windows show. answers is consumed in order to reply to
    // questions, and init clears it before every case.
    std::unique_ptr<MessageRecorder> messages;

private Q_SLOTS:
    void initTestCase()
    {
        messages = std::make_unique<MessageRecorder>();
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        // Stores the hash of a known password for the administrator so the LogIn below can
        // succeed. Exactly one updated row also proves the administrator row exists.
        QVERIFY(Shared()->execute("UPDATE USERS SET USER_PASSWORD = ? WHERE USER_ID = ?",
                    { HashPassword("InvTest1"), kAdminUser })
            == 1);
        // The library's windows are opened only after the login succeeds, so they run as the
        // administrator.
        QVERIFY(LogIn(kAdminUser, "InvTest1"));
        // Every ZO_IN call in the cases goes through this binding, so it must be loaded before the
        // first case runs.
        zoIn::binding().load();
        QVERIFY(zoIn::binding().isLoaded());
    }

    // Runs before each case, so message checks see only what that case caused.
    void init() { messages->clear(); }

    void masterTable()
    {
        ZO_IN(ShowMaster, qApp);
        // Called a second time on purpose: the count below requires that the already open
        // frmMaster is reused, not duplicated.
        ZO_IN(ShowMaster, qApp);
        QCOMPARE(int(zo::test::VisibleWindows("frmMaster").size()), 1);
        QWidget* w = zo::test::VisibleWindows("frmMaster").value(0);
        Click(w, "btnNewCat");
        type(w, "dbeCatName", "Filters");
        type(w, "dbeCatCode", "FL");
        Click(w, "btnAddCat");
        Click(w, "btnNewCat");
        type(w, "dbeCatName", "Lamp's");
        type(w, "dbeCatCode", "LP");
        Click(w, "btnAddCat");
        // Both new categories are top-level (PARENT_HIERARCHY NULL), and lblTotalCat agrees with
        // the database.
        QCOMPARE(Count("SELECT COUNT(*) FROM CATEGORY WHERE PARENT_HIERARCHY IS NULL"), 2);
        QCOMPARE(Child<QLabel>(w, "lblTotalCat")->text(), QStringLiteral("2"));
        // The same name again is refused and the appended row discarded.
        Click(w, "btnNewCat");
        type(w, "dbeCatName", "Lamp's");
        type(w, "dbeCatCode", "L2");
        // A new name with the taken name "Lamp's" is refused even though its code L2 is new.
        Click(w, "btnAddCat");
        QVERIFY(hasMessage(*messages, "Category Name or Code already exists!"));
        QCOMPARE(Count("SELECT COUNT(*) FROM CATEGORY"), 2);
        // Counts every category, not only top-level ones, so nothing at all was written; the grid
        // also dropped the appended row.
        QCOMPARE(Child<QTableWidget>(w, "dbgCat")->rowCount(), 2);

        // Renaming "Lamp's" to "Filters" and its code too, then posting: refused, nothing saved.
        auto* grid = Child<QTableWidget>(w, "dbgCat");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton);
        grid->setCurrentCell(1, 0);
        // Row 1 is the second category added, as the name field confirms before anything is typed.
        QCOMPARE(Child<QLineEdit>(w, "dbeCatName")->text(), QStringLiteral("Lamp's"));
        // Cleared so the next check sees only the post's refusal.
        messages->clear();
        type(w, "dbeCatName", "Filters");
        type(w, "dbeCatCode", "ZZ");
        Click(Child<QWidget>(w, "dbnCat"), "nbPost");
        QVERIFY(hasMessage(*messages, "Category Name or Code already exists!"));
        // Only one Filters exists, so the refused rename never reached the database.
        QCOMPARE(Count("SELECT COUNT(*) FROM CATEGORY WHERE NAME = 'Filters'"), 1);
        // A description-only change posts.
        grid->setCurrentCell(1, 0);
        Child<QPlainTextEdit>(w, "dbmDesc")->setPlainText("Bulbs and lamps");
        Click(Child<QWidget>(w, "dbnCat"), "nbPost");
        // The row is looked up by the name "Lamp's", which also confirms the name was restored to
        // its saved value before this post.
        QCOMPARE(
            Shared()->queryValue("SELECT DESCRIPTION FROM CATEGORY WHERE NAME = ?", { "Lamp's" }).toString(),
            QStringLiteral("Bulbs and lamps"));

        // A sub-category under "Filters", then the same code under "Lamp's" is allowed.
        const int filters = Count("SELECT ID FROM CATEGORY WHERE NAME = 'Filters'");
        // Count here reads a single ID value, not a number of rows.
        const int lamps = Count("SELECT ID FROM CATEGORY WHERE NAME = ?", { "Lamp's" });
        w->findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* cbx = Child<QComboBox>(w, "cbxCategory");
        // choose emits activated, so the window's sub-category list switches to the children of
        // Filters.
        choose(cbx, filters);
        Click(w, "btnNewSubCat");
        type(w, "dbeSubCatName", "Oil");
        type(w, "dbeSubCatCode", "OF");
        Click(w, "btnAddSubCat");
        choose(cbx, lamps);
        Click(w, "btnNewSubCat");
        type(w, "dbeSubCatName", "Head");
        // Same code OF as Oil, but under another parent; the checks below show both rows are saved
        // with their own parents.
        type(w, "dbeSubCatCode", "OF");
        Click(w, "btnAddSubCat");
        QCOMPARE(Shared()->queryValue("SELECT PARENT_HIERARCHY FROM CATEGORY WHERE NAME = 'Oil'").toString(),
            QString::number(filters));
        QCOMPARE(Shared()->queryValue("SELECT PARENT_HIERARCHY FROM CATEGORY WHERE NAME = 'Head'").toString(),
            QString::number(lamps));
        // Shows 1 while two sub-categories exist in all, so the total counts only those of the
        // parent chosen last (Lamp's).
        QCOMPARE(Child<QLabel>(w, "lblTotalSubCat")->text(), QStringLiteral("1"));

        w->findChild<QTabWidget*>()->setCurrentIndex(2);
        Click(w, "btnNewBrand");
        type(w, "dbeBrandName", "Bosch");
        type(w, "dbeBrandCode", "BO");
        Click(w, "btnAddBrand");
        QCOMPARE(Count("SELECT COUNT(*) FROM BRAND WHERE CODE = 'BO'"), 1);
        // Delete asks first, Cancel its default: the brand stays.
        Child<QTableWidget>(w, "dbgBrand")->setCurrentCell(0, 0);
        messages->clear();
        // The next question is answered with Cancel.
        messages->answers = { mrCancel };
        Click(Child<QWidget>(w, "dbnBrand"), "nbDelete");
        QCOMPARE(messages->texts(), QStringList { "Delete record?" });
        // The delete prompt's default button is Cancel, so pressing Enter on it keeps the record.
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel));
        QCOMPARE(Count("SELECT COUNT(*) FROM BRAND WHERE CODE = 'BO'"), 1);
        zo::test::CloseWindow(w);
        // After closing, no visible frmMaster remains.
        QVERIFY(!zo::test::VisibleWindows("frmMaster").value(0));
    }

    void vehicles()
    {
        ZO_IN(ShowVehicle, qApp);
        QWidget* w = zo::test::VisibleWindows("frmVehicle").value(0);
        QVERIFY(w);
        type(w, "edtManufacturer", "Proton");
        type(w, "edtManufacturerCode", "PR");
        Click(w, "btnAdd");
        type(w, "edtManufacturer", "Perodua");
        type(w, "edtManufacturerCode", "PD");
        Click(w, "btnAdd");
        type(w, "edtManufacturer", "Proton");
        type(w, "edtManufacturerCode", "P2");
        Click(w, "btnAdd");
        QVERIFY(hasMessage(*messages, "The Manufacturer Name already exists!"));
        // Only two makers exist: the second Proton was refused even though its code P2 differs.
        QCOMPARE(Count("SELECT COUNT(*) FROM VEHICLE_MANUFACTURER"), 2);
        auto* makers = Child<QTableWidget>(w, "DBGrid1");
        // Makers are listed by name, so Perodua is row 0 and Proton row 1.
        makers->setCurrentCell(1, 0); // Proton (by name)
        type(w, "edtModel", "Saga");
        type(w, "edtModelCode", "S1");
        Click(w, "btnModelAdd");
        QCOMPARE(Count("SELECT COUNT(*) FROM VEHICLE_MODEL M JOIN VEHICLE_MANUFACTURER V "
                       "ON V.ID = M.VEHICLE_MANUFACTURER_ID WHERE V.NAME = 'Proton'"),
            1);
        // The model is filed under Proton, and the label counts the selected maker's models.
        QCOMPARE(Child<QLabel>(w, "lblTotalModel")->text(), QStringLiteral("1"));

        // A grid edit that copies another maker's name is refused when the row is left, and stays.
        messages->clear();
        // nbEdit puts the maker grid into edit mode, so the cell text set below is treated as an
        // edit of Perodua.
        Click(Child<QWidget>(w, "DBNavigator1"), "nbEdit");
        makers->setCurrentCell(0, 0); // Perodua
        makers->item(0, 0)->setText("Proton");
        // Leaving the row is what triggers the duplicate check and the save.
        makers->setCurrentCell(1, 0);
        QVERIFY(hasMessage(*messages, "The Manufacturer Name already exists!"));
        // The move is undone: the grid stays on the edited row, with the rejected text kept for
        // correction.
        QCOMPARE(makers->currentRow(), 0);
        QCOMPARE(makers->item(0, 0)->text(), QStringLiteral("Proton"));
        QCOMPARE(Count("SELECT COUNT(*) FROM VEHICLE_MANUFACTURER WHERE NAME = 'Perodua'"), 1);
        // A valid grid edit is saved when the row is left.
        makers->item(0, 0)->setText("Perodua Sdn");
        makers->setCurrentCell(1, 0);
        // The same path with a unique name writes the change.
        QCOMPARE(Count("SELECT COUNT(*) FROM VEHICLE_MANUFACTURER WHERE NAME = 'Perodua Sdn'"), 1);
        zo::test::CloseWindow(w);
    }

    void suppliers()
    {
        ZO_IN(ShowSupplier, qApp);
        QWidget* w = zo::test::VisibleWindows("FrmSupplier").value(0);
        QVERIFY(w);
        auto* list = Child<QListWidget>(w, "lbExploreList");
        Click(w, "bbNewUser");
        type(w, "edtCompanyName", "O'Neil Parts");
        // An address with no dot after the @ is refused before anything is saved.
        type(w, "edtEmail", "sales@oneil");
        Click(w, "bbUpdate");
        QVERIFY(hasMessage(*messages, "Invalid Email format!"));
        type(w, "edtEmail", "sales@oneil.my");
        Click(w, "bbUpdate");
        // The confirmation quotes the name with its apostrophe intact.
        QVERIFY(hasMessage(*messages, "New Supplier 'O'Neil Parts' added!"));
        type(w, "edtCompanyName", "Auto Hub");
        Click(w, "bbUpdate");
        // The second update added Auto Hub as a new supplier, and the list and label both show
        // two.
        QCOMPARE(list->count(), 2);
        QCOMPARE(Child<QLabel>(w, "lblTotalSupplier")->text(), QStringLiteral("2"));

        // Load "Auto Hub", rename it to the other supplier's name, then click the other entry:
        // the save is refused and the typed name stays on screen.
        list->setCurrentRow(0);
        // setCurrentRow does not emit itemClicked, so the click is emitted by hand to make the
        // window load the entry. Row 0 is Auto Hub, as the next check confirms.
        Q_EMIT list->itemClicked(list->item(0));
        QCOMPARE(Child<QLineEdit>(w, "edtCompanyName")->text(), QStringLiteral("Auto Hub"));
        messages->clear();
        type(w, "edtCompanyName", "O'Neil Parts");
        list->setCurrentRow(1);
        // Choosing another entry first tries to save the pending rename of Auto Hub.
        Q_EMIT list->itemClicked(list->item(1));
        QVERIFY(hasMessage(*messages, "Company Name already exists!"));
        QCOMPARE(Child<QLineEdit>(w, "edtCompanyName")->text(), QStringLiteral("O'Neil Parts"));
        // The database still holds Auto Hub under its old name.
        QCOMPARE(Count("SELECT COUNT(*) FROM SUPPLIER WHERE COMPANY_NAME = 'Auto Hub'"), 1);
        // Close also asks, fails to save, and stays open.
        Click(w, "bbClose");
        QVERIFY(zo::test::VisibleWindows("FrmSupplier").value(0));
        type(w, "edtCompanyName", "Auto Hub Sdn");
        Click(w, "bbUpdate");
        QVERIFY(hasMessage(*messages, "Supplier details of 'Auto Hub Sdn' updated!"));
        Click(w, "bbClose");
        // Delivers pending deferred-delete events, so a window released by deleteLater is gone
        // before the visibility check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!zo::test::VisibleWindows("FrmSupplier").value(0));
    }

    void addProduct()
    {
        // These IDs come from rows made by masterTable and suppliers, so this case must run after
        // them.
        const int filters = Count("SELECT ID FROM CATEGORY WHERE NAME = 'Filters'");
        const int oil = Count("SELECT ID FROM CATEGORY WHERE NAME = 'Oil'");
        const int brand = Count("SELECT ID FROM BRAND WHERE CODE = 'BO'");
        const int supplier = Count("SELECT ID FROM SUPPLIER WHERE COMPANY_NAME = 'Auto Hub Sdn'");
        // The folder and the photo are removed when dir leaves scope at the end of the case.
        QTemporaryDir dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString photo = dir.filePath("photo.jpg");
        // The product photo is a small solid JPEG; the save must succeed for the byte comparison
        // later.
        QVERIFY(image.save(photo, "JPEG"));

        ZO_IN(ShowAdd, qApp);
        QWidget* w = zo::test::VisibleWindows("FrmInv").value(0);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Add Product"));
        Click(w, "btnAdd");
        // An empty form is refused with this message.
        QVERIFY(hasMessage(*messages, "Please fill in the compulsory fields before proceeding!"));
        // The refused form is left as it was typed: no 0 put into the optional figures.
        for (const char* name : { "edtWeight", "edtUnitPrice", "edtQtyMaintain", "edtPerMinPrice" })
            QVERIFY2(Child<QLineEdit>(w, name)->text().isEmpty(), name);
        choose(Child<QComboBox>(w, "cbxCategory"), filters);
        // Set without activated, because the list already holds Filters' children after choose on
        // cbxCategory.
        Child<QComboBox>(w, "cbxSubcategory")
            ->setCurrentIndex(Child<QComboBox>(w, "cbxSubcategory")->findData(oil));
        choose(Child<QComboBox>(w, "cbxBrand"), brand);
        type(w, "edtDescription", "Oil filter 5W");
        type(w, "edtCostPrice", "12.5");
        type(w, "edtMinPrice", "1x4"); // the key filter drops the letter
        // Confirms that only the letter was dropped from "1x4", leaving "14".
        QCOMPARE(Child<QLineEdit>(w, "edtMinPrice")->text(), QStringLiteral("14"));
        // Each text edit holds no more than its column.
        const QList<QPair<const char*, int>> sizes { { "edtPartID", 255 }, { "edtDescription", 255 },
            { "edtUnitMeasure", 100 }, { "edtDisplayLocation", 10 }, { "edtVC", 50 },
            { "edtTagPriceRemark", 1000 }, { "edtSupplierCode", 255 }, { "edtCostPrice", 16 },
            { "edtQtyMaintain", 9 } };
        // QVERIFY2 reports the name of the control whose maxLength differs from its column size.
        for (const auto& [name, size] : sizes)
            QVERIFY2(Child<QLineEdit>(w, name)->maxLength() == size, name);
        // A save the database refuses (here a rule added for the test): its reason is shown,
        // nothing is written and the entries stay for the correction.
        QVERIFY(Shared()->execute(
                    "ALTER TABLE PRODUCT ADD CONSTRAINT CHK_TEST_REFUSED CHECK (DESCRIPTION <> 'Refused')")
            >= 0);
        // Row count before the refused save, to prove it wrote nothing.
        const int products = Count("SELECT COUNT(*) FROM PRODUCT");
        type(w, "edtDescription", "Refused");
        messages->clear();
        Click(w, "btnAdd");
        // Exactly one message: the refusal, with no separate success message.
        QCOMPARE(messages->messages.size(), 1);
        const QString refusal = messages->messages[0].text;
        // The text is the fixed prefix and a blank line, followed by the database's own reason,
        // which names the constraint.
        QVERIFY2(refusal.startsWith("Error occurred while adding product details!\n\n")
                && refusal.contains("CHK_TEST_REFUSED"),
            qPrintable(refusal));
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT"), products);
        QCOMPARE(Child<QLineEdit>(w, "edtCostPrice")->text(), QStringLiteral("12.5"));
        QCOMPARE(Child<QComboBox>(w, "cbxCategory")->currentData().toInt(), filters);
        // Dropped again so the next add and later cases are not refused.
        QVERIFY(Shared()->execute("ALTER TABLE PRODUCT DROP CONSTRAINT CHK_TEST_REFUSED") >= 0);
        type(w, "edtDescription", "Oil filter 5W");
        // Each supplier item carries its ID in Qt::UserRole; only Auto Hub Sdn is selected.
        auto* suppliers = Child<QListWidget>(w, "lbxSupplier");
        for (int i = 0; i < suppliers->count(); ++i)
            suppliers->item(i)->setSelected(suppliers->item(i)->data(Qt::UserRole).toInt() == supplier);
        auto* vehicles = Child<QListWidget>(w, "lbxVehicle");
        QCOMPARE(vehicles->count(), 1);
        // The only vehicle entry is the maker code, a dash, then the model name and its code.
        QCOMPARE(vehicles->item(0)->text(), QStringLiteral("PR - Saga S1"));
        vehicles->item(0)->setSelected(true);
        bool loaded = false;
        QVERIFY(
            QMetaObject::invokeMethod(w, "loadPhotoFile", Q_RETURN_ARG(bool, loaded), Q_ARG(QString, photo)));
        QVERIFY(loaded);
        messages->clear();
        Click(w, "btnAdd");
        // The new product is the one with the highest ID.
        const int id = Count("SELECT MAX(ID) FROM PRODUCT");
        // The product code is the sub-category code plus the brand code plus the ID padded to five
        // digits. For example, ID 7 gives "OFBO00007": OF is Oil's code, not Filters' FL.
        QVERIFY(hasMessage(*messages, "New product 'OFBO" + QString::asprintf("%.5d", id) + "' added!"));
        auto ds = Shared()->query("SELECT * FROM PRODUCT WHERE ID = ?", { id });
        QCOMPARE(ds->field("CATEGORY_ID").asInteger(), oil);
        // One ";"-prefixed ID per selected supplier. For example, supplier 3 gives ";3".
        QCOMPARE(ds->field("SUPPLIER_IDS").asString(), ";" + QString::number(supplier));
        const int maker = Count("SELECT ID FROM VEHICLE_MANUFACTURER WHERE CODE = 'PR'");
        const int model = Count("SELECT ID FROM VEHICLE_MODEL WHERE NAME = 'Saga'");
        // Each vehicle is stored as ";maker-model". For example, maker 1 with model 2 gives
        // ";1-2".
        QCOMPARE(ds->field("FOR_VEHICLE_IDS").asString(), QStringLiteral(";%1-%2").arg(maker).arg(model));
        QCOMPARE(ds->field("WEIGHT").asMoney().toText(), QStringLiteral("0.00"));
        // The empty weight is saved as 0.00, and MADE_COUNTRY_ID is -1 with no country chosen.
        QCOMPARE(ds->field("MADE_COUNTRY_ID").asInteger(), -1);
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The photo column holds the file's bytes exactly as read.
        QCOMPARE(ds->field("PRODUCT_PHOTO").asBytes(), file.readAll());
        // Cleared for the next product.
        QCOMPARE(Child<QLineEdit>(w, "edtUnitMeasure")->text(), QStringLiteral("PC"));
        QCOMPARE(Child<QLineEdit>(w, "edtTagPrice")->text(), QStringLiteral("0"));
        // After the add, the form resets: unit PC, tag price 0 and no category.
        QCOMPARE(Child<QComboBox>(w, "cbxCategory")->currentIndex(), -1);
        zo::test::CloseWindow(w);
    }

    void stockWindow()
    {
        // Categories 101 and 1012: a sub-category of 1012 must not show under 101.
        QVERIFY(Shared()->execute("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (101, 'Brakes', 'BR')") == 1);
        QVERIFY(
            Shared()->execute("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (1012, 'Wipers', 'WP')") == 1);
        // The parent is given as the text "1012", which begins with "101".
        const int sub = AddCategory("Rear wipers", "RW", "1012");
        const int brand = Count("SELECT ID FROM BRAND WHERE CODE = 'BO'");
        const int supplier = Count("SELECT ID FROM SUPPLIER WHERE COMPANY_NAME = 'Auto Hub Sdn'");
        const int own = AddProduct(101, brand, "Brake pad", ";" + QString::number(supplier));
        // Brake pad sits directly under 101, and the wiper under 1012's sub-category.
        const int wiper = AddProduct(sub, brand, "Wiper blade", ";" + QString::number(supplier));

        ZO_IN(ShowStock, qApp);
        ZO_IN(ShowStock, qApp);
        // The second ShowStock reuses the open window.
        QCOMPARE(int(zo::test::VisibleWindows("frmStock").size()), 1);
        QWidget* w = zo::test::VisibleWindows("frmStock").value(0);
        auto* tree = Child<QTreeWidget>(w, "tvwList");
        QTreeWidgetItem* brakes = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == "Brakes")
                brakes = tree->topLevelItem(i);
        QVERIFY(brakes);
        brakes->setExpanded(true);
        QCOMPARE(brakes->childCount(), 1); // its own brand only
        QCOMPARE(brakes->child(0)->text(0), QStringLiteral("Bosch"));
        QCOMPARE(brakes->child(0)->child(0)->text(0), QStringLiteral("Brake pad"));
        brakes->child(0)->setExpanded(true);
        // Once the brand node is expanded, the product's label gains the "()" suffix.
        QCOMPARE(brakes->child(0)->child(0)->text(0), QStringLiteral("Brake pad ()"));
        tree->setCurrentItem(brakes->child(0)->child(0));
        // The stock ID is the category code, the brand code and the zero-padded product ID.
        QCOMPARE(Child<QLabel>(w, "dbtStockID")->text(), "BRBO" + QString::asprintf("%.5d", own));

        // Re-selection from outside selects the wiper under its sub-category.
        ZO_IN(ShowInEditTree, 1012, sub, brand, wiper);
        // The wiper's code takes its sub-category's code RW, not the parent's WP.
        QCOMPARE(Child<QLabel>(w, "dbtStockID")->text(), "RWBO" + QString::asprintf("%.5d", wiper));
        QCOMPARE(Child<QLabel>(w, "lblProductTree")->text(), QStringLiteral("Wipers > Rear wipers > Bosch"));
        QCOMPARE(Child<QLabel>(w, "lblProductDesc")->text(), QStringLiteral("Wiper blade ()"));
        QCOMPARE(Child<QLabel>(w, "lblSupplier")->text(), QStringLiteral("Auto Hub Sdn"));

        // Add three by quantity.
        auto* suppliers = Child<QComboBox>(w, "cbxSupplier");
        // Add is disabled until a supplier is chosen in cbxSupplier.
        QVERIFY(!Child<QAbstractButton>(w, "btnAdd")->isEnabled());
        suppliers->setCurrentIndex(suppliers->findData(supplier));
        type(w, "edtQtyAdd", "3");
        // The apostrophe in the invoice number is saved and shown as typed.
        type(w, "edtInvoiceNo", "INV'9");
        Click(w, "btnAdd");
        QVERIFY(hasMessage(*messages, "3 stock items added!"));
        QCOMPARE(Child<QLabel>(w, "dbtCurQty")->text(), QStringLiteral("3"));
        auto* batches = Child<QTreeWidget>(w, "lvwDetails");
        QCOMPARE(batches->topLevelItemCount(), 1);
        QCOMPARE(batches->topLevelItem(0)->text(1), QStringLiteral("INV'9"));
        QCOMPARE(batches->topLevelItem(0)->text(2), QStringLiteral("3"));
        // The library export reports the same quantity as the label.
        QCOMPARE(ZO_IN(GetStockQty, wiper), 3);

        // One serial number with leading zeros, a second later: a batch of its own.
        QTest::qWait(1100);
        suppliers->setCurrentIndex(suppliers->findData(supplier));
        Child<QRadioButton>(w, "rbnAddSerial")->setChecked(true);
        type(w, "edtSerialFrom", "007");
        Click(w, "btnAdd");
        QVERIFY(hasMessage(*messages, "1 stock items added!"));
        auto* serials = Child<QListWidget>(w, "lbxSerial");
        // Four serial entries: the three added by quantity plus 007, which keeps its leading
        // zeros.
        QCOMPARE(serials->count(), 4);
        QVERIFY(!serials->findItems("007", Qt::MatchExactly).isEmpty());

        // Remove 5 from the batch of 3: confirmed, the three go, the serial unit stays.
        messages->clear();
        QCOMPARE(batches->topLevelItemCount(), 2);
        // Batch order is not assumed; the batch is found by its quantity column.
        const int threeBatch = batches->topLevelItem(0)->text(2) == "3" ? 0 : 1;
        batches->topLevelItem(threeBatch)->setSelected(true);
        // Five is more than the batch holds, which leads to the prompt to remove the whole batch.
        type(w, "edtQtyRmv", "5");
        Click(w, "btnDelete");
        QVERIFY(messages->texts().join("|").contains(
            "Do you want to remove all the stock of the selected batch?"));
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps them
        // The empty answers list still let the removal go ahead, and exactly the batch's three
        // were removed.
        QVERIFY(hasMessage(*messages, "3 stock items removed!"));
        QCOMPARE(ZO_IN(GetStockQty, wiper), 1);
        // The newest movement row records the removal as a negative quantity by the logged-in
        // administrator.
        QCOMPARE(Shared()
                     ->queryValue("SELECT FIRST 1 QUANTITY FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? "
                                  "ORDER BY ID DESC",
                         { wiper })
                     .toInt(),
            -3);
        QCOMPARE(Shared()
                     ->queryValue("SELECT FIRST 1 USER_ID FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? "
                                  "ORDER BY ID DESC",
                         { wiper })
                     .toString(),
            kAdminUser);
        QCOMPARE(Child<QLabel>(w, "dbtCurQty")->text(), QStringLiteral("1"));

        // Movements exist: F11 keeps "Update Balance" hidden.
        QTest::keyClick(w, Qt::Key_F11);
        // With stock movements on record, F11 does not reveal btnUpdateBalance.
        QVERIFY(!Child<QWidget>(w, "btnUpdateBalance")->isVisible());
        zo::test::CloseWindow(w);
        QVERIFY(!zo::test::VisibleWindows("frmStock").value(0));
    }
};

QTEST_MAIN(TestInventoryWindows)
#include "tst_inventorywindows.moc"
