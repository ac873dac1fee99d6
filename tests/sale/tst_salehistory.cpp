// The Sale History window of zoSale.so as ZOApp opens it (ShowSaleHistory): the day's sales and
// cash, a return through the return dialog with its credit note, a delete of today's line, the
// edit dialog's bounds, and the sale item search handing a sale back to the window.

#include "SaleFixture.h"
#include "foundation/General.h"
#include "foundation/binding/zoSlHeader.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/WindowDriving.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace zo;
using namespace zo::sale;
using namespace saletest;
using namespace zo::test;

namespace {

// Counts the PRODUCT_ITEM rows of a product, which the tests read as the units in stock. Each test
// reads it before an action and compares afterwards: a return of 1 adds 1, an edit from 3 down to
// 2 adds 1, and deleting a line of 2 adds 2.
int units(int productId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { productId });
}

} // namespace

// QtTest runs the private slots in the order they are declared, and they all share one database
// and one open window, so each test starts from the state the one before it left. For example, the
// return makes creditSale's line a returned line, the edit cuts cashSale to 2 units at 40.00, and
// the delete then removes that line.
class TestSaleHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageRecorder> messages;
    // Held for the whole run; initTestCase stops at once if its ok flag is false.
    std::unique_ptr<DatabaseFixture> fx;
    // Its path is put in ZENTORO_REPORT_PDF_DIR, and returnThroughTheDialog counts the credit-note
    // PDFs written into it, so it must live as long as the test object.
    QTemporaryDir pdfDir;
    // Product ids made in initTestCase; both have unit price 50.00, minimum 40.00 and tag price
    // 60.00.
    int pad = 0, disc = 0;
    // cashSale is 3 pads at 50.00 with no customer; creditSale is 2 discs at 50.00 on the account
    // of customer.
    int cashSale = 0, creditSale = 0, customer = 0;

    // Returns null when no such window is visible, because value(0) on an empty list gives a null
    // pointer; the close tests rely on this with !window().
    QWidget* window() { return VisibleWindows("frmSaleHistory").value(0); }
    // Looks a child up by object name under window(), so it needs the history window to be open.
    template <typename T> T* w(const char* name) { return window()->findChild<T*>(QLatin1String(name)); }

    // Puts qty units into stock first, so the sale has units to take, then writes a one-line sale
    // as the admin user and returns its id. For example, sell(-1, pad, 3, "50.00") writes a total
    // of 150.00 that is paid in full.
    int sell(int customerId, int product, int qty, const char* price)
    {
        AddUnits(product, qty);
        SaleLine l;
        l.productId = product;
        l.qty = qty;
        // The dereference requires the price text to parse.
        l.unitPrice = *Money::parse(QLatin1String(price));
        SaleRecord s;
        s.customerId = customerId;
        s.userId = kAdminUser;
        s.totalAmount = l.amount();
        // A positive customer id makes an account sale with no payment; -1 makes a cash sale paid
        // with the line amount.
        s.credit = customerId > 0;
        s.totalPayment = s.credit ? Money() : l.amount();
        return WriteSale(&db(), s, { l }).saleId;
    }

    // Chooses the sale in the list and the item rows given.
    void choose(int saleId, const QList<int>& rows)
    {
        // Matches the sale id against column 1 up to its first space, and makes each matching row
        // current.
        auto* list = w<QTreeWidget>("lvwList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1).section(' ', 0, 0).toInt() == saleId)
                list->setCurrentItem(list->topLevelItem(i));
        auto* items = w<QTreeWidget>("lvwSaleItems");
        // Clears the selection first so that only the given rows stay selected; the rows are
        // selected in the order given, and itemButtonsFollowTheLastChosenLine depends on that
        // order.
        items->clearSelection();
        for (int r : rows)
            items->topLevelItem(r)->setSelected(true);
    }

private Q_SLOTS:
    // Runs once before any test. The message recorder, the fixture, the login and the loaded
    // binding must all be in place before the first ZO_SL call opens a window.
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        // Set before any report is made, so that the credit note later lands in pdfDir.
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(pdfDir.path()));
        messages = std::make_unique<MessageRecorder>();
        fx = std::make_unique<DatabaseFixture>();
        QVERIFY(fx->ok);
        QVERIFY(LogInAsAdmin());
        // ZO_SL calls need the binding to be loaded, so the load is checked here.
        zoSl::binding().load();
        QVERIFY(zoSl::binding().isLoaded());
        const int cat = AddCategory("Brake", "BR");
        const int brand = AddBrand("Alpha", "AL");
        Product p;
        p.categoryId = cat;
        p.brandId = brand;
        p.description = QStringLiteral("Pad set");
        p.vendorPartId = QStringLiteral("PV-1");
        // These prices give the edit dialog bounds of 40.00 − 50.00 = −10 and 60.00 − 50.00 = +10,
        // which editDialogKeepsItsBounds checks.
        p.unitPrice = QStringLiteral("50.00");
        p.minPrice = QStringLiteral("40.00");
        p.tagPrice = QStringLiteral("60.00");
        pad = AddProduct(p);
        // Reuses p, so the disc gets the same category, brand and prices; only the description and
        // the vendor part id change.
        p.description = QStringLiteral("Disc rotor");
        p.vendorPartId = QStringLiteral("DV-2");
        disc = AddProduct(p);
        // The apostrophe in the name is checked as it shows in the sale list and in the search
        // results.
        customer = AddCustomer(QStringLiteral("O'Neil Motor"));
        // 3 × 50.00 = 150.00 paid in cash; 2 × 50.00 = 100.00 on account with nothing paid.
        cashSale = sell(-1, pad, 3, "50.00");
        creditSale = sell(customer, disc, 2, "50.00");
        QVERIFY(cashSale > 0 && creditSale > 0);
    }
    // Runs before each test, so each test's message checks see only that test's own messages.
    void init() { messages->clear(); }

    // Calling ShowSaleHistory a second time must reuse the window and show no message. The day
    // counts 2 sales. Cash sales and cash are both 150.00, because the 100.00 account sale has no
    // payment.
    void opensOnceWithTheDay()
    {
        ZO_SL(ShowSaleHistory, qApp);
        QVERIFY(window());
        ZO_SL(ShowSaleHistory, qApp);
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(window()->windowTitle(), QString("Sale History"));
        QCOMPARE(window()->pos(), QPoint(1, 88));
        QCOMPARE(w<QLabel>("lblTotalSale")->text(), QString("2"));
        QCOMPARE(w<QLabel>("lblCashSales")->text(), QString("150.00"));
        QCOMPARE(w<QLabel>("lblCash")->text(), QString("150.00"));
        QCOMPARE(w<QTreeWidget>("lvwList")->topLevelItem(1)->text(3), QString("O'Neil Motor"));
        // Row 0 is the cash sale and shows "Cash" where there is no customer; row 1 is the account
        // sale.
        QCOMPARE(w<QTreeWidget>("lvwList")->topLevelItem(0)->text(3), QString("Cash"));
        QVERIFY(w<QPushButton>("btnDelete")->isVisible() && w<QPushButton>("btnEdit")->isVisible());
        // Return stays disabled until a line of a sale is chosen.
        QVERIFY(!w<QPushButton>("btnReturn")->isEnabled());
        choose(cashSale, { 0 });
        QVERIFY(w<QPushButton>("btnReturn")->isEnabled() && w<QPushButton>("btnDelete")->isEnabled());
        // The grand total is the chosen sale's 150.00.
        QCOMPARE(w<QLabel>("lblGrandTotal")->text(), QString("150.00"));

        // Another day has no sales.
        w<QDateEdit>("dtpDate")->setDate(QDate::currentDate().addDays(-3));
        // Changing the date reloads the window: three days back there are no sales, so the count
        // is 0, the items list is empty and cash is 0.00.
        QCOMPARE(w<QLabel>("lblTotalSale")->text(), QString("0"));
        QCOMPARE(w<QTreeWidget>("lvwSaleItems")->topLevelItemCount(), 0);
        QCOMPARE(w<QLabel>("lblCash")->text(), QString("0.00"));
        // Back to today, so that the later tests find their sales.
        w<QDateEdit>("dtpDate")->setDate(QDate::currentDate());
    }

    // One of 2 discs comes back on the account sale: the credit note is shown, the line shows
    // 1 returned, and Delete and Edit are no longer offered for it.
    void returnThroughTheDialog()
    {
        // The account sale's only line, which holds 2 discs.
        choose(creditSale, { 0 });
        const int stock = units(disc);
        // The handler is registered before the click at btnReturn that opens the dialog. It opens
        // on the whole line: 2 × 50.00 = 100.00, all of it outstanding.
        WhenShown("frmSaleReturned", [](QWidget* d) {
            QCOMPARE(d->findChild<QLabel*>("pnlTotal")->text(), QString("100.00"));
            QCOMPARE(d->findChild<QLabel*>("pnlOutstanding")->text(), QString("100.00"));
            QCOMPARE(d->findChild<QLabel*>("lblBalance")->text(), QString("RM 0.00"));
            // Typed quantities are kept in range on leaving the box: 12 of 2 becomes 2, 0 becomes 1.
            auto* qty = d->findChild<QSpinBox*>("speQty0");
            // Selecting all first makes the typed text replace the old value instead of adding to
            // it.
            auto typeQty = [qty](const QString& text) {
                qty->selectAll();
                QTest::keyClicks(qty, text);
                qty->interpretText(); // as when the box is left
            };
            typeQty("1");
            typeQty("12");
            QCOMPARE(qty->value(), 2);
            QCOMPARE(d->findChild<QLabel*>("pnlTotal")->text(), QString("100.00"));
            typeQty("0");
            QCOMPARE(qty->value(), 1);
            // One disc at 50.00; the balance is 100.00 outstanding − 50.00 returned = RM 50.00,
            // and the refund stays 0.00.
            QCOMPARE(d->findChild<QLabel*>("pnlTotal")->text(), QString("50.00"));
            QCOMPARE(d->findChild<QLabel*>("lblBalance")->text(), QString("RM 50.00"));
            QCOMPARE(d->findChild<QLabel*>("pnlRefund")->text(), QString("0.00"));
            // Done returns 1 disc.
            d->findChild<QPushButton*>("bbnDone")->click();
        });
        w<QPushButton>("btnReturn")->click();
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(units(disc), stock + 1);
        // Column 6 of the line now shows 1 returned.
        QCOMPARE(w<QTreeWidget>("lvwSaleItems")->topLevelItem(0)->text(6), QString("1"));
        // Exactly one credit-note preview was written.
        QVERIFY(QDir(pdfDir.path()).entryList({ "preview-creditnote-*.pdf" }).size() == 1);
        choose(creditSale, { 0 });
        // Return stays offered, because 1 disc is still sold.
        QVERIFY(w<QPushButton>("btnReturn")->isEnabled());
        QVERIFY(!w<QPushButton>("btnDelete")->isEnabled() && !w<QPushButton>("btnEdit")->isEnabled());
    }

    void editDialogKeepsItsBounds()
    {
        // The cash sale's line: 3 pads at 50.00.
        choose(cashSale, { 0 });
        WhenShown("frmSaleHistoryEdit", [](QWidget* d) {
            auto* qty = d->findChild<QSpinBox*>("speQty");
            auto* adj = d->findChild<QLineEdit*>("edtDiscount");
            auto* ok = d->findChild<QPushButton*>("btnOK");
            // The quantity cannot go above the 3 sold, and OK stays disabled until something
            // changes.
            QCOMPARE(qty->maximum(), 3);
            QVERIFY(!ok->isEnabled());
            adj->setText("-15");
            Q_EMIT adj->editingFinished();
            // −15 is below the bound of 40.00 − 50.00 = −10, so it is cut to −10.
            QCOMPARE(adj->text(), QString("-10")); // minimum 40.00 on a base of 50.00, shortest form
            qty->setValue(2);
            // 2 × (50.00 − 10.00) = 80.00.
            QCOMPARE(d->findChild<QLabel*>("lblAmount")->text(), QString("80.00"));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        // Read before the edit; going from 3 units to 2 puts one unit back.
        const int stock = units(pad);
        w<QPushButton>("btnEdit")->click();
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(units(pad), stock + 1);
        QCOMPARE(w<QLabel>("lblGrandTotal")->text(), QString("80.00"));
        // The sale and the day's cash sales both drop from 150.00 to 80.00.
        QCOMPARE(w<QLabel>("lblCashSales")->text(), QString("80.00"));
    }

    void deleteAfterConfirming()
    {
        // After the edit this line holds 2 pads.
        choose(cashSale, { 0 });
        const int stock = units(pad);
        messages->clear();
        // The queued answer replies to the next message box; Cancel must leave the stock and the
        // line as they were.
        messages->answers = { mrCancel };
        w<QPushButton>("btnDelete")->click();
        QCOMPARE(units(pad), stock);
        QVERIFY(messages->texts().value(0).startsWith(
            "Are you sure you want to delete these items permanently?"));
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps them
        // With OK both units go back to stock, the day counts 1 sale, and one event-log row names
        // the deleted sale id.
        messages->answers = { mrOk };
        w<QPushButton>("btnDelete")->click();
        QCOMPARE(units(pad), stock + 2);
        QCOMPARE(w<QLabel>("lblTotalSale")->text(), QString("1"));
        QCOMPARE(Count("SELECT COUNT(*) FROM EVENTLOG WHERE EVENT = ?",
                     { QString("SALE record with ID '%1' deleted!").arg(cashSale) }),
            1);
    }

    void searchHandsTheSaleBack()
    {
        // Moving the date away first lets the test show that handing a sale back resets the date
        // to today.
        w<QDateEdit>("dtpDate")->setDate(QDate::currentDate().addDays(-3));
        WhenShown("frmSearchSale", [](QWidget* d) {
            // Searching with nothing chosen in cbxSearchIn gives the message checked after the
            // click and leaves the dialog open.
            d->findChild<QPushButton*>("bbnSearch")->click(); // nowhere to search in yet
            d->findChild<QComboBox*>("cbxSearchIn")->setCurrentIndex(3);
            // This lower-case keyword finds exactly one line: the disc's line on the account sale.
            d->findChild<QLineEdit*>("edtKeyword")->setText("dv-");
            d->findChild<QPushButton*>("bbnSearch")->click();
            auto* result = d->findChild<QTreeWidget*>("lvwSearchResult");
            QCOMPARE(result->topLevelItemCount(), 1);
            QCOMPARE(d->findChild<QLabel*>("lblResult")->text(), QString("1 items found"));
            QCOMPARE(result->topLevelItem(0)->text(9), QString("O'Neil Motor"));
            result->setCurrentItem(result->topLevelItem(0));
            // Show/Edit hands the chosen sale back: the window's date goes back to today and
            // lblSaleId shows creditSale.
            d->findChild<QPushButton*>("bbnShowEdit")->click();
        });
        w<QPushButton>("btnSearch")->click();
        QCOMPARE(messages->texts(), QStringList { "Please select where to Search in!" });
        QCOMPARE(w<QDateEdit>("dtpDate")->date(), QDate::currentDate());
        QCOMPARE(w<QLabel>("lblSaleId")->text(), QString::number(creditSale));
    }

    // Forty products sold in one sale, their lines written from the newest product to the oldest:
    // the search reads the lines of the older products first (a few keys, then more), shows them
    // as they come and ends with the list in line order; Stop between batches keeps what shows.
    void searchListsBatchesThenInLineOrder()
    {
        // Makes 40 products named "Batched 1" to "Batched 40" in pad's category and brand, and one
        // cash sale of 40. The sale gets one line per product at quantity 1 and price 1, written
        // in descending product id, so Batched 40's line is written first.
        QVERIFY(db().execute(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INT = 1; DECLARE S INT; DECLARE P INT; BEGIN "
                    "WHILE (I <= 40) DO BEGIN INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, "
                    "BRAND_ID, UNIT_PRICE) SELECT 'Batched ' || :I, CATEGORY_ID, BRAND_ID, 1 "
                    "FROM PRODUCT WHERE ID = %1; I = I + 1; END "
                    "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                    "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (-1, 'admin', "
                    "40, 0, 0, 40, 'Walk-in', TIMESTAMP '2001-01-01 10:00:00') RETURNING ID INTO :S; "
                    "FOR SELECT ID FROM PRODUCT WHERE DESCRIPTION STARTING 'Batched ' ORDER BY ID "
                    "DESC INTO :P DO INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, "
                    "PRICE_SOLD, DISCOUNT, DATE_TIME_UPDATED) VALUES (:S, :P, 1, 1, 0, "
                    "TIMESTAMP '2001-01-01 10:00:00'); END")
                                 .arg(pad))
            >= 0);
        // The number in "Batched N".
        auto number = [](const QTreeWidgetItem* it) { return it->text(6).section(' ', 1).toInt(); };
        // Captures by reference, which is valid because the handler runs while this test method is
        // still running.
        WhenShown("frmSearchSale", [&](QWidget* d) {
            auto* search = d->findChild<QPushButton*>("bbnSearch");
            // Closes the dialog on any way out of the handler, including a failed QCOMPARE
            // returning early, so the click on btnSearch always comes back.
            const auto close = qScopeGuard([d] { d->findChild<QPushButton*>("bbnClose")->click(); });
            auto* list = d->findChild<QTreeWidget*>("lvwSearchResult");
            d->findChild<QComboBox*>("cbxSearchIn")->setCurrentIndex(6); // Description
            d->findChild<QLineEdit*>("edtKeyword")->setText("batched ");
            // A batch for every row after the first screenful; Stop in the first turn of the
            // event loop after the first batch.
            qputenv("ZENTORO_LIST_PACE", "0,0");
            // Stays −1 until the first rows arrive, so the slot acts only once.
            int shownAtStop = -1;
            QVector<int> firstShown;
            const auto stopAfterFirstBatch
                = connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
                      if (shownAtStop >= 0)
                          return;
                      shownAtStop = 0;
                      for (int i = 0; i < list->topLevelItemCount(); ++i)
                          firstShown << number(list->topLevelItem(i));
                      // The context object is search, so the timer's call is dropped if the button
                      // is destroyed first.
                      QTimer::singleShot(0, search, [&] {
                          shownAtStop = list->topLevelItemCount();
                          search->click();
                      });
                  });
            search->click();
            // Disconnected so that the full run at the later click is not stopped as well.
            disconnect(stopAfterFirstBatch);
            qunsetenv("ZENTORO_LIST_PACE");
            // The first rows are the lines of the oldest products (the first keys), as read.
            QVERIFY(!firstShown.isEmpty());
            // The first rows are not the line written first (Batched 40).
            QVERIFY(firstShown.first() != 40);
            // The run stopped partway: some rows but not all 40. The list keeps them, and the
            // label counts them.
            QVERIFY(shownAtStop > 0 && shownAtStop < 40);
            QCOMPARE(list->topLevelItemCount(), shownAtStop);
            QCOMPARE(d->findChild<QLabel*>("lblResult")->text(), QString("%1 items found.").arg(shownAtStop));
            // Run to the end: line order, the newest product's line first.
            search->click();
            QCOMPARE(list->topLevelItemCount(), 40);
            for (int i = 0; i < 40; ++i)
                QCOMPARE(number(list->topLevelItem(i)), 40 - i);
        });
        // The handler runs once the dialog shows, and the scope guard closes it.
        w<QPushButton>("btnSearch")->click();
    }

    // With a returned line and a clean one chosen the buttons follow the line chosen last, and
    // Edit and Delete then say why they refuse.
    void itemButtonsFollowTheLastChosenLine()
    {
        // A cash sale of 2 pads and 1 disc at 50.00, paid in full at 150.00; stock for both is
        // added first.
        AddUnits(pad, 2);
        SaleLine first;
        first.productId = pad;
        first.qty = 2;
        first.unitPrice = *Money::parse(QLatin1String("50.00"));
        // The copy keeps the unit price of 50.00.
        SaleLine second = first;
        second.productId = disc;
        second.qty = 1;
        AddUnits(disc, 1);
        SaleRecord sale;
        sale.customerId = -1;
        sale.userId = kAdminUser;
        sale.totalAmount = first.amount() + second.amount();
        sale.totalPayment = sale.totalAmount;
        const int twoLines = WriteSale(&db(), sale, { first, second }).saleId;
        QVERIFY(twoLines > 0);
        // Setting the date away and back reloads today's list; setting the same date again would
        // not emit dateChanged, so the new sale would not appear.
        w<QDateEdit>("dtpDate")->setDate(QDate::currentDate().addDays(-1));
        w<QDateEdit>("dtpDate")->setDate(QDate::currentDate());
        choose(twoLines, { 0 });
        WhenShown("frmSaleReturned", [](QWidget* d) {
            d->findChild<QSpinBox*>("speQty0")->setValue(1);
            d->findChild<QPushButton*>("bbnDone")->click();
        });
        w<QPushButton>("btnReturn")->click();
        QCOMPARE(w<QTreeWidget>("lvwSaleItems")->topLevelItem(0)->text(6), QString("1"));
        // Drops the messages from the return, so the comparison below sees only the refusals.
        messages->clear();

        // With both lines chosen, Edit refuses more than one line and Delete refuses because a
        // returned line is among them. Stock and lines do not change.
        choose(twoLines, { 0, 1 }); // the clean line last
        QVERIFY(w<QPushButton>("btnReturn")->isEnabled());
        QVERIFY(w<QPushButton>("btnEdit")->isEnabled() && w<QPushButton>("btnDelete")->isEnabled());
        const int pads = units(pad), discs = units(disc);
        w<QPushButton>("btnEdit")->click();
        w<QPushButton>("btnDelete")->click();
        QCOMPARE(messages->texts(),
            (QStringList { "Please select 1 only item!",
                "The selected item has been returned before!\n\nDelete is not allowed." }));
        QCOMPARE(units(pad), pads);
        QCOMPARE(units(disc), discs);
        QCOMPARE(w<QTreeWidget>("lvwSaleItems")->topLevelItemCount(), 2);

        // With the returned line chosen last, Edit and Delete turn off.
        choose(twoLines, { 1, 0 }); // the returned line last
        QVERIFY(w<QPushButton>("btnReturn")->isEnabled());
        QVERIFY(!w<QPushButton>("btnEdit")->isEnabled() && !w<QPushButton>("btnDelete")->isEnabled());
    }

    // The module stays loaded while the window is open; the side bar's History opens it again.
    void closesAndReopensFromTheSideBar()
    {
        // CloseSale refuses while a Sale window is open and reports why.
        QVERIFY(!ZO_SL(CloseSale));
        QCOMPARE(messages->texts(),
            QStringList { "Please close all Sale windows first to quit from Sale module!" });
        w<QPushButton>("btnClose")->click();
        QTRY_VERIFY(!window());
        // Runs the pending deleteLater calls, so the closed window is really gone before the
        // module is asked to close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // ShowSale opens the side bar, and its History button must open the history window again.
        ZO_SL(ShowSale, qApp);
        QWidget* bar = VisibleWindows("frmSaleSideBar").value(0);
        QVERIFY(bar);
        bar->findChild<QToolButton*>("btnHistory")->click();
        QVERIFY(window());
        w<QPushButton>("btnClose")->click();
        QTRY_VERIFY(!window());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With every Sale window closed and deleted, CloseSale succeeds.
        QVERIFY(ZO_SL(CloseSale));
    }
};

QTEST_MAIN(TestSaleHistory)
#include "tst_salehistory.moc"
