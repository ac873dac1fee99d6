// The counter's extra windows through zoSale.so: Add History parks the sale and Recall History
// brings the verified lines back; the pick list and request list documents as PDF; the search
// window adds a product to the sale; the hover card over the search results, with and without
// a photo, never takes the focus.

#include "PosSuite.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/PdfFolder.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace saletest;
using namespace zo::test;

// Runs against one shared database and one POS window, so the tests depend on their declared
// order, which QtTest keeps. The first test leaves one pick list holding the pad. The second test
// expects two pick lists and deletes one. The third expects exactly one. The search window opened
// in searchWindowAddsToTheSale stays open and is reused by the two tests after it.
class TestCounterExtras : public PosSuite {
    Q_OBJECT

    zo::test::PdfFolder m_pdfDir;
    // Ids filled in by initTestCase; they stay 0 if the shop setup failed and the case returned
    // early.
    int m_cat = 0, m_brand = 0, m_oil = 0, m_pad = 0, m_belt = 0;

    // Stock id of a product as the inventory binding reports it; the tests compare grid cells,
    // search results and PDF text against it.
    QString stockId(int productId) { return ZO_IN(GetStockID, productId, "", ""); }
    // Text of one cell of the sale grid; the tests read column 1 as the stock id and column 3 as
    // the quantity. The item must exist, so only rows that are on screen are read.
    QString cell(int row, int col) { return w<QTableWidget>("sgdSale")->item(row, col)->text(); }
    // First visible top-level window of that class, or nullptr when none is shown, because
    // QList::value returns a default value for a missing index.
    QWidget* window(const char* className) { return zo::test::VisibleWindows(className).value(0); }

private Q_SLOTS:
    // Builds the catalogue the later tests rely on: three products of one category and brand. The
    // oil filter gets 3 units, the pad 2 and the belt none, so the belt is the out-of-stock item.
    void initTestCase()
    {
        QVERIFY(m_pdfDir.isValid());
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        openShopWithPole();
        // A failed QVERIFY inside openShopWithPole only returns from that helper, so the case
        // stops here itself rather than adding products to a shop that was not opened.
        if (QTest::currentTestFailed())
            return;
        m_cat = AddCategory("Engine", "EN");
        m_brand = AddBrand("Zeta", "ZE");
        // The second price appears as the minimum price on the hover card (90.00 for the oil
        // filter, 40.00 for the pad), and the first is the selling price (2 × 100.00 = 200.00
        // below). "Keep dry" is the remark the card shows.
        m_oil = AddProduct(
            { "Oil filter", m_cat, m_brand, "OF-1", {}, "100.00", "90.00", "120.00", "Keep dry" });
        m_pad = AddProduct({ "Disc pad", m_cat, m_brand, "PAD-1", {}, "45.50", "40.00", "50.00" });
        m_belt = AddProduct({ "Timing belt", m_cat, m_brand, "TB-1", {}, "125.00", "120.00", "130.00" });
        AddUnits(m_oil, 3);
        AddUnits(m_pad, 2);
        QVERIFY(LogInAsAdmin());
        zoIn::binding().load();
        zoSl::binding().load();
        reopenPos();
        // Drops whatever setup and login showed, so each test's message checks start from an empty
        // recorder.
        m_messages->clear();
    }

    void addHistoryThenRecallVerifiedLines()
    {
        // Two oil filters and one pad give two sale lines; the oil line is worth 200.00.
        scan(m_oil, 2);
        scan(m_pad);
        QCOMPARE(lines(), 2);
        // Parks the sale as a pick list. Since this is the first pick list in the database,
        // MAX(ID) is the new one.
        w<QPushButton>("bbnHistory")->click();
        const int id = Count("SELECT MAX(ID) FROM PICKLIST");
        QVERIFY(id > 0);
        QCOMPARE(m_messages->texts(),
            (QStringList { "Are you sure to add current sale to history (Pick List)?",
                QStringLiteral("Your new pick list has been added successfully!\n"
                               "Your Pick List ID is '%1'.")
                    .arg(id) }));
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id }), 2);
        QCOMPARE(lines(), 2); // the sale stays on the screen
        m_messages->clear();

        // Find the pick list, verify both units of the oil filter only, print it, proceed.
        bool driven = false;
        // The review window is modal, and its event loop blocks the click at 209 until it closes.
        // A zero-delay timer therefore runs this lambda inside that loop to drive the dialog.
        QTimer::singleShot(0, [&] {
            auto* dlg = QApplication::activeModalWidget();
            // A failing QVERIFY only returns from the lambda, so the flag checked at 210 stays
            // false and the outer test fails too.
            QVERIFY(dlg && qstrcmp(dlg->metaObject()->className(), "TfPickList") == 0);
            QCOMPARE(dlg->size(), QSize(930, 472));
            auto* search = dlg->findChild<QLineEdit*>("edtSearch");
            search->setText(QString::number(id));
            QTest::keyClick(search, Qt::Key_Return);
            auto* grid = dlg->findChild<QTableWidget*>("sgdPickData");
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 1)->text(), stockId(m_oil));
            // Column 6 is the line amount: 2 units × 100.00.
            QCOMPARE(grid->item(0, 6)->text(), QStringLiteral("200.00"));
            auto* verify = dlg->findChild<QLineEdit*>("edtPickItem");
            // Three scans for a line of two units; the verified count in column 7 stops at 2, and
            // column 8 turns to "Yes" only for the line that is fully verified.
            for (int i = 0; i < 3; ++i) {
                verify->setText(stockId(m_oil));
                QTest::keyClick(verify, Qt::Key_Return);
            }
            QCOMPARE(grid->item(0, 7)->text(), QStringLiteral("2"));
            QCOMPARE(grid->item(0, 8)->text(), QStringLiteral("Yes"));
            QCOMPARE(grid->item(1, 8)->text(), QStringLiteral("NO"));
            // Printing writes a PDF into m_pdfDir, which is read back at 221.
            dlg->findChild<QPushButton*>("bnPrintReport")->click();
            auto* proceed = dlg->findChild<QPushButton*>("bnProceed");
            // Proceed is allowed with the pad unverified; the confirmation it raises is the
            // message checked at 211.
            QVERIFY(proceed->isEnabled());
            proceed->click();
            driven = true;
        });
        w<QPushButton>("btnReviewHistory")->click();
        QVERIFY(driven);
        QCOMPARE(m_messages->texts(),
            QStringList { "Some items are not verified yet, are you sure you want to proceed?" });
        // Only the verified oil line returns to the sale, so the total becomes 200.00.
        QCOMPARE(lines(), 1);
        QCOMPARE(cell(0, 1), stockId(m_oil));
        QCOMPARE(cell(0, 3), QStringLiteral("2"));
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("200.00"));
        QVERIFY(w<QPushButton>("bbnCloseSale")->isEnabled());
        // The pad stays parked; the document listed both items.
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id }), 1);
        // The pick list row survives because the unverified pad is still in it; the next test
        // counts on this.
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST WHERE ID = ?", { id }), 1);
        const QString doc = m_pdfDir.lastText();
        QVERIFY2(doc.contains(QStringLiteral("PICK LIST %1").arg(id)), qPrintable(doc));
        QVERIFY2(doc.contains(stockId(m_oil)) && doc.contains("Disc pad") && doc.contains("200.00"),
            qPrintable(doc));
        QVERIFY(doc.contains(stockId(m_pad)));
        m_messages->clear();

        // An unknown id is refused and the window refreshed; Quit changes nothing on the POS.
        QTimer::singleShot(0, [&] {
            auto* dlg = QApplication::activeModalWidget();
            auto* search = dlg->findChild<QLineEdit*>("edtSearch");
            // An id with no pick list, to get the not-found message.
            search->setText("999999");
            QTest::keyClick(search, Qt::Key_Return);
            dlg->findChild<QPushButton*>("bnQuit")->click();
        });
        w<QPushButton>("btnReviewHistory")->click();
        QCOMPARE(m_messages->texts(), QStringList { "PickList '999999' not found in the list" });
        QCOMPARE(lines(), 1);
        // Voiding clears the recalled line but leaves the parked pad for the next test.
        w<QPushButton>("bbnVoid")->click();
        m_messages->clear();
    }

    // The arrow keys in the list of pick lists show the items of the pick list they reach, as a
    // click does; Delete then acts on the pick list on screen.
    void pickListFollowsArrowKeys()
    {
        // The new pick list holds the oil filter and the pad, next to the one left holding the pad
        // alone; that makes two.
        scan(m_oil);
        scan(m_pad, 2);
        w<QPushButton>("bbnHistory")->click();
        w<QPushButton>("bbnVoid")->click();
        m_messages->clear();
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST"), 2);
        QStringList shown;
        int deleted = 0;
        QTimer::singleShot(0, [&] {
            auto* dlg = QApplication::activeModalWidget();
            auto* list = dlg->findChild<QListWidget*>("lstPickList");
            auto* grid = dlg->findChild<QTableWidget*>("sgdPickData");
            list->setFocus();
            // With two rows, the checks at 279–281 expect the first and third keys to land on the
            // same row and the second key on the other.
            for (Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }) {
                QTest::keyClick(list, key);
                // Each list item carries its pick list id in Qt::UserRole.
                const int id = list->currentItem()->data(Qt::UserRole).toInt();
                const int items = Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id });
                QString rows;
                for (int r = 0; r < grid->rowCount(); ++r)
                    rows += grid->item(r, 1) ? grid->item(r, 1)->text() + ' ' : QString();
                shown << QStringLiteral("%1:%2:%3").arg(list->currentRow()).arg(items).arg(rows.trimmed());
                QVERIFY(dlg->findChild<QPushButton*>("bnPrintReport")->isEnabled());
            }
            // Delete acts on the row the Up key left current; its id is kept for the check at 284.
            deleted = list->currentItem()->data(Qt::UserRole).toInt();
            dlg->findChild<QPushButton*>("bnDelete")->click();
            dlg->findChild<QPushButton*>("bnQuit")->click();
        });
        w<QPushButton>("btnReviewHistory")->click();
        const QString oil = stockId(m_oil), pad = stockId(m_pad);
        // Row 0 is one of the two pick lists, row 1 the other: the pad alone, or the oil filter
        // and the pad.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0], shown[2]);
        QCOMPARE(QSet<QString>({ shown[0].section(':', 1), shown[1].section(':', 1) }),
            QSet<QString>({ "1:" + pad, "2:" + oil + ' ' + pad }));
        QCOMPARE(m_messages->texts(), QStringList { "Are you sure to delete the selected pick list?" });
        // The question defaults to No, so Enter alone would keep the pick list. The recorder's
        // answer still let the delete through, as 284 shows.
        QCOMPARE(m_messages->messages.first().defaultButton, zo::MsgButtons(zo::mbNo)); // Enter keeps it
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST WHERE ID = ?", { deleted }), 0);
        // One pick list remains, which is what the next test starts from.
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST"), 1);
        m_messages->clear();
    }

    // A mouse click on a pick list loads it as the keys do (Home, End and the page keys too), and
    // Proceed brings the clicked pick list's verified items to the sale.
    void pickListLoadsOnMouseClickAndEveryKey()
    {
        // Relies on the previous test leaving exactly one pick list.
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST"), 1);
        scan(m_oil);
        w<QPushButton>("bbnHistory")->click();
        w<QPushButton>("bbnVoid")->click();
        // The newest pick list, holding the oil filter alone.
        const int clickedId = Count("SELECT MAX(ID) FROM PICKLIST");
        m_messages->clear();
        QStringList problems;
        QTimer::singleShot(0, [&] {
            auto* dlg = QApplication::activeModalWidget();
            auto* list = dlg->findChild<QListWidget*>("lstPickList");
            auto* grid = dlg->findChild<QTableWidget*>("sgdPickData");
            auto* print = dlg->findChild<QPushButton*>("bnPrintReport");
            // What the window shows against the stock ids of the row's pick list.
            const auto check = [&](const QString& how) {
                QStringList shown, stored;
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, 1))
                        shown << grid->item(r, 1)->text();
                const int id = list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : -1;
                auto ds = db().query("SELECT STOCK_ID FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id });
                for (ds->first(); !ds->eof(); ds->next())
                    stored << ds->field("STOCK_ID").asString();
                shown.sort();
                stored.sort();
                // A missing current row gives id −1. The check flags that, an empty grid, a grid
                // that differs from the stored stock ids (both sorted, so order does not matter),
                // or a disabled Print button.
                if (id < 0 || shown.isEmpty() || shown != stored || !print->isEnabled())
                    problems << QStringLiteral("%1: row %2 shows [%3], holds [%4]")
                                    .arg(how)
                                    .arg(list->currentRow())
                                    .arg(shown.join(' '), stored.join(' '));
            };
            const auto click = [&](int row) {
                // Clicks the centre of the row's rectangle in viewport coordinates, as a real
                // mouse click would land.
                const QRect rect = list->visualItemRect(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                check(QStringLiteral("click on row %1").arg(row));
            };
            click(0);
            click(1);
            list->setFocus();
            // With two rows, Home/End and PageUp/PageDown alternate between them, so every key
            // changes the pick list shown.
            for (Qt::Key key : { Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown }) {
                QTest::keyClick(list, key);
                check(QKeySequence(key).toString());
            }
            // List entries begin with the pick list id followed by three spaces; the prefix match
            // finds the clicked pick list's row.
            const int row = list->row(
                list->findItems(QString::number(clickedId) + "   ", Qt::MatchStartsWith).value(0));
            // The other row is clicked first so that the click on the target row is a real change
            // of selection.
            click(row == 0 ? 1 : 0);
            click(row);
            auto* verify = dlg->findChild<QLineEdit*>("edtPickItem");
            // Verifying the one oil unit leaves nothing unverified, so Proceed asks no question.
            verify->setText(stockId(m_oil));
            QTest::keyClick(verify, Qt::Key_Return);
            dlg->findChild<QPushButton*>("bnProceed")->click();
            // Quit is clicked only if Proceed left the window open, so the modal loop always ends.
            if (dlg->isVisible())
                dlg->findChild<QPushButton*>("bnQuit")->click();
        });
        w<QPushButton>("btnReviewHistory")->click();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(lines(), 1);
        QCOMPARE(cell(0, 1), stockId(m_oil));
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("100.00"));
        // The verified item was taken from the pick list, leaving it with none.
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { clickedId }), 0);
        w<QPushButton>("bbnVoid")->click();
        m_messages->clear();
    }

    void outOfStockGoesToTheRequestList()
    {
        // The belt has no units. Both scans add no sale line and open the request list, which
        // still lists the belt only once.
        scan(m_belt);
        scan(m_belt);
        QCOMPARE(lines(), 0);
        auto* req = window("TfrmRequestList");
        QVERIFY(req);
        auto* list = req->findChild<QTreeWidget*>("lvwRequestList");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("Timing belt"));
        QCOMPARE(req->findChild<QLabel*>("lblCustomer")->text(), QStringLiteral("Cash Sale"));
        m_messages->clear();

        // Close answered No keeps the items for later; the next request shows the window again.
        m_messages->answers << zo::mrNo;
        req->findChild<QPushButton*>("bbnClose")->click();
        QCOMPARE(m_messages->texts(), QStringList { "Do you want to save the Request List?" });
        QVERIFY(!req->isVisible());
        // Nothing is saved on No, yet the item stays listed and comes back when the next scan
        // reopens the window.
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_REQUEST"), 0);
        scan(m_belt);
        QVERIFY(req->isVisible());
        QCOMPARE(list->topLevelItemCount(), 1);
        m_messages->clear();

        req->findChild<QPushButton*>("bbnPrint")->click();
        QVERIFY(!req->isVisible());
        // A cash sale is stored with CUSTOMER_ID −1, and the request id ends in "*admin", the
        // logged-in user.
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_REQUEST WHERE PRODUCT_ID = ? AND CUSTOMER_ID = -1 AND "
                       "CASH_CUSTOMER_NAME = 'Cash Sale' AND REQUEST_ID LIKE '%*admin'",
                     { m_belt }),
            1);
        const QString doc = m_pdfDir.lastText();
        QVERIFY2(doc.contains("REQUEST LIST") && doc.contains("Timing belt") && doc.contains("TB-1"),
            qPrintable(doc));
        QVERIFY(doc.contains(stockId(m_belt)));
        // Printing saves and closes without asking anything.
        QVERIFY(m_messages->texts().isEmpty());
    }

    void searchWindowAddsToTheSale()
    {
        ZO_SL(ShowSearch, qApp);
        auto* s = window("TfrmSearch");
        QVERIFY(s);
        // The window opens at a fixed position with no field chosen to search in.
        QCOMPARE(s->pos(), QPoint(1, 88));
        QCOMPARE(s->findChild<QComboBox*>("cbxSearchIn")->currentIndex(), -1);
        s->findChild<QLineEdit*>("edtKeyword")->setText("zeta");
        s->findChild<QComboBox*>("cbxSearchIn")->setCurrentIndex(4); // Brand
        s->findChild<QPushButton*>("bbnSearch")->click();
        auto* list = s->findChild<QTreeWidget*>("lvwSearchResult");
        // The keyword matches the brand of all three products.
        QCOMPARE(list->topLevelItemCount(), 3);
        // Sorted by stock id; the units in stock and the price as listed.
        QCOMPARE(list->topLevelItem(0)->text(0), stockId(m_oil));
        // Column 9 is filled by a background loader, so the test waits for it; "-" means no
        // supplier.
        QTRY_COMPARE(list->topLevelItem(1)->text(9), QStringLiteral("-"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("3"));
        QCOMPARE(list->topLevelItem(1)->text(8), QStringLiteral("45.50"));
        // The info loader fills the suppliers and vehicles.
        QTRY_COMPARE(list->topLevelItem(2)->text(9), QStringLiteral("-"));
        // A click on a header sorts the list by that column, by value; the stock id's sorts it back.
        auto clickHeader = [list](int column) {
            QHeaderView* h = list->header();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                QPoint(h->sectionViewportPosition(column) + 4, h->height() / 2));
        };
        const auto column = [list](int c) {
            QStringList out;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                out << list->topLevelItem(i)->text(c);
            return out;
        };
        const QStringList byStockId = column(0);
        clickHeader(8);
        QStringList prices = column(8);
        // The prices are sorted numerically, because a string sort would put "125.00" before
        // "45.50". In stock id order the prices are 100.00, 45.50, 125.00; by value they are
        // 45.50, 100.00, 125.00, which is also why the order differs at 430.
        std::sort(prices.begin(), prices.end(),
            [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
        QCOMPARE(column(8), prices);
        QVERIFY(column(0) != byStockId);
        clickHeader(0);
        QCOMPARE(column(0), byStockId);

        // Row 2 is the belt, so adding it is refused.
        list->setCurrentItem(list->topLevelItem(2)); // the belt: none in stock
        s->findChild<QPushButton*>("bbnAdd")->click();
        QCOMPARE(m_messages->texts(), QStringList { "The selected item is out of stock!" });
        QCOMPARE(lines(), 0);
        m_messages->clear();
        list->setCurrentItem(list->topLevelItem(1));
        s->findChild<QPushButton*>("bbnAdd")->click();
        QCOMPARE(lines(), 1);
        QCOMPARE(cell(0, 1), stockId(m_pad));
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("45.50"));
        QVERIFY(m_messages->texts().isEmpty());
        // Not a second time.
        list->setCurrentItem(list->topLevelItem(1));
        s->findChild<QPushButton*>("bbnAdd")->click();
        QCOMPARE(m_messages->texts(), QStringList { "The selected item is already added!" });
        QCOMPARE(lines(), 1);
        m_messages->clear();
        // Only the sale is cleared; the search window stays open for the next two tests.
        w<QPushButton>("bbnVoid")->click();
        m_messages->clear();
    }

    void stoppingASearchKeepsWhatWasFound()
    {
        // Adds 60 products named "Bulk 1" to "Bulk 60" in one EXECUTE BLOCK statement, enough rows
        // to span several batches.
        QVERIFY(Shared()->execute(
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN WHILE (I <= 60) DO BEGIN "
                                   "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE) "
                                   "VALUES ('Bulk ' || :I, %1, %2, 1); I = I + 1; END END")
                        .arg(m_cat)
                        .arg(m_brand))
            >= 0);
        auto* s = window("TfrmSearch");
        QVERIFY(s);
        auto* search = s->findChild<QPushButton*>("bbnSearch");
        auto* result = s->findChild<QLabel*>("lblResult");
        s->findChild<QLineEdit*>("edtKeyword")->setText("bulk");
        s->findChild<QComboBox*>("cbxSearchIn")->setCurrentIndex(5); // Description
        // A brisk pace (a batch for every row after the first screenful, events between them);
        // Stop is pressed in the first turn of the event loop after the first batch.
        qputenv("ZENTORO_LIST_PACE", "0,0");
        auto* list = s->findChild<QTreeWidget*>("lvwSearchResult");
        QString captionWhileRunning;
        int shownAtStop = -1;
        // On the first batch the value is set to 0 so later batches schedule nothing. The
        // zero-delay timer, tied to the Search button, then records the caption and the row count
        // and clicks the button to stop.
        const auto stopAfterFirstBatch = connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (shownAtStop >= 0)
                return;
            shownAtStop = 0;
            QTimer::singleShot(0, search, [&] {
                captionWhileRunning = search->text();
                shownAtStop = list->topLevelItemCount();
                search->click();
            });
        });
        // Returns only once the search is over, whether stopped or finished.
        search->click();
        // Disconnected so that the full search at 497 is not stopped too.
        disconnect(stopAfterFirstBatch);
        qunsetenv("ZENTORO_LIST_PACE");
        QCOMPARE(captionWhileRunning, QStringLiteral("Stop"));
        // Stopping partway keeps between 1 and 59 of the 60 rows.
        QVERIFY(shownAtStop > 0 && shownAtStop < 60);
        QCOMPARE(list->topLevelItemCount(), shownAtStop);
        // The result label counts the rows kept at the stop.
        QCOMPARE(result->text(), QStringLiteral("%1 items found.").arg(list->topLevelItemCount()));
        QCOMPARE(search->text(), QStringLiteral("&Search"));
        QVERIFY(search->isEnabled());
        // A search that ends by itself leaves the count as it was.
        const QString before = result->text();
        search->click();
        QCOMPARE(list->topLevelItemCount(), 60);
        QCOMPARE(result->text(), before);
    }

    void hoverCardShowsDetails()
    {
        // Builds a 40 × 20 red JPEG in memory to store as the oil filter's photo, together with
        // location B7.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, "JPG"));
        Shared()->execute(
            "UPDATE PRODUCT SET PRODUCT_PHOTO = ?, DISPLAY_LOCATION = 'B7' WHERE ID = ?", { jpeg, m_oil });

        // Reuses the search window left open by searchWindowAddsToTheSale.
        auto* s = window("TfrmSearch");
        QVERIFY(s);
        s->activateWindow();
        auto* keyword = s->findChild<QLineEdit*>("edtKeyword");
        keyword->setText("zeta");
        s->findChild<QComboBox*>("cbxSearchIn")->setCurrentIndex(4); // Brand
        s->findChild<QPushButton*>("bbnSearch")->click();
        // The focus is put on the keyword field so the test can show that the card does not take
        // it.
        keyword->setFocus();
        auto* list = s->findChild<QTreeWidget*>("lvwSearchResult");
        QCOMPARE(list->topLevelItem(0)->text(0), stockId(m_oil));
        QTRY_COMPARE(list->topLevelItem(1)->text(9), QStringLiteral("-"));
        // Sends a synthetic mouse move straight to the list's viewport at the row's centre; the
        // real cursor never moves.
        auto hover = [&](int row) {
            const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
            QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
        };
        hover(0);
        auto* card = window("TfrmToolTip");
        QVERIFY(card);
        QCOMPARE(card->size(), QSize(583, 264));
        QCOMPARE(card->findChild<QLabel*>("lblMinPrice")->text(), QStringLiteral("90.00"));
        QCOMPARE(card->findChild<QLabel*>("lblLocation")->text(), QStringLiteral("B7"));
        QCOMPARE(
            card->findChild<QPlainTextEdit*>("memUserRemark")->toPlainText(), QStringLiteral("Keep dry"));
        QCOMPARE(card->findChild<QLabel*>("lblSupplier")->text(), QStringLiteral("-"));
        // The 40-pixel-wide photo is shown at a width of 249.
        QCOMPARE(card->findChild<QLabel*>("imgPhoto")->pixmap().width(), 249);
        QVERIFY(!card->hasFocus());
        QVERIFY(keyword->hasFocus() || QApplication::focusWidget() != card);

        // The same product again is not read again.
        const int reads = card->property("readCount").toInt();
        QVERIFY(reads >= 1);
        hover(0);
        QCOMPARE(card->property("readCount").toInt(), reads);
        hover(1); // the pad: no photo
        // The pad has no photo or location, so the picture is cleared rather than kept from the
        // oil filter.
        QVERIFY(card->findChild<QLabel*>("imgPhoto")->pixmap().isNull());
        QCOMPARE(card->findChild<QLabel*>("lblMinPrice")->text(), QStringLiteral("40.00"));
        QCOMPARE(card->findChild<QLabel*>("lblLocation")->text(), QString());

        // Leaving the items hides the card.
        QEvent leave(QEvent::Leave);
        // A Leave event on the viewport alone hides the card.
        QApplication::sendEvent(list->viewport(), &leave);
        QVERIFY(!card->isVisible());

        s->findChild<QPushButton*>("bbnClose")->click();
        // Waits until no TfrmSearch window is visible any more.
        QTRY_VERIFY(!window("TfrmSearch"));
    }

    void posResultsGetInfoAndCard()
    {
        // A second supplier is added first, so the pad's supplier is not the only one in the table
        // and the name must come from the id stored on the product.
        AddSupplier("Zenith Parts");
        const int supplier = AddSupplier("Acme Trading");
        // SUPPLIER_IDS holds ids each preceded by ';'.
        Shared()->execute("UPDATE PRODUCT SET SUPPLIER_IDS = ? WHERE ID = ?",
            { QStringLiteral(";%1").arg(supplier), m_pad });
        // Scanning fills the POS result list with the pad, and it also adds a sale line, which 584
        // voids.
        scan(m_pad);
        auto* list = w<QTreeWidget>("lvwResult");
        QCOMPARE(list->topLevelItemCount(), 1);
        // The loader fills the hidden supplier column after the search.
        QTRY_COMPARE(list->topLevelItem(0)->text(9), QStringLiteral("Acme Trading"));
        auto* scanner = w<QLineEdit>("edtStockID");
        scanner->setFocus();
        const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QWidget* card = window("TfrmToolTip");
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>("lblSupplier")->text(), QStringLiteral("Acme Trading"));
        QCOMPARE(card->findChild<QLabel*>("lblMinPrice")->text(), QStringLiteral("40.00"));
        // Neither the card nor any child of it may hold the focus; the scanner field keeps it.
        QVERIFY(QApplication::focusWidget() != card && !card->isAncestorOf(QApplication::focusWidget()));
        w<QPushButton>("bbnVoid")->click();
    }
};

// QTEST_MAIN creates the application object and runs the private slots in their declared order.
QTEST_MAIN(TestCounterExtras)
#include "tst_counterextras.moc"
