// The Customer Payment and History windows of zoCustomer.so as ZOApp opens them (ShowPayment,
// ShowCusHistory): the payment overview of a customer, a discount given through the Discount
// dialog and cancelled again, and a month of history with the hidden Rectify Balance button.

#include "CustomerFixture.h"
#include "foundation/binding/zoCmHeader.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace custtest;
using zo::test::Child;

namespace {

// Saves a picture of the window when ZENTORO_GRAB_DIR names a folder.
void grab(QWidget* w, const char* name)
{
    // The variable is read on every call, so pictures are saved only while it names a folder;
    // unset or empty, or a null widget, saves nothing.
    const QString dir = qEnvironmentVariable("ZENTORO_GRAB_DIR");
    if (!dir.isEmpty() && w)
        w->grab().save(dir + "/" + name + ".png");
}

} // namespace

// The slots share one database, and QtTest runs them in declaration order, so each relies on what
// earlier ones leave: the payment list must still hold only the two customers from initTestCase
// when paymentOverviewDiscountAndCancel runs, and historyOfAMonth expects that discount to have
// been cancelled again.
class TestAccountWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<zo::test::MessageRecorder> messages;
    // Lives for the whole run; every row written by any slot stays visible to the slots after it.
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    // The report PDFs are written here, and the folder goes away with the test object.
    QTemporaryDir pdfDir;
    // Id of the customer with the 1250.00 credit sale, set in initTestCase and used for database
    // checks.
    int owing = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any window prints, so every credit note preview lands in the temporary folder
        // that the discount test counts.
        qputenv("ZENTORO_REPORT_PDF_DIR", pdfDir.path().toUtf8());
        // The application folder, where the credit note template lies, is the current folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        // Messages the program shows are captured here; the tests read their texts and default
        // buttons and can queue answers for them.
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(fx->ok);
        QVERIFY(zo::test::LogInAsAdmin());
        zoCm::binding().load();
        QVERIFY(zoCm::binding().isLoaded());
        AddCustomer("A Paid Up"); // owes nothing: first in the list
        owing = AddCustomer("O'Neil Motor");
        // Every later figure comes from this amount: 1250.00 less a 10.50 discount gives 1239.50.
        creditSale(owing, "1250.00");
    }
    // Cleared before each slot, so texts() holds only that slot's messages.
    void init() { messages->clear(); }

    void paymentOverviewDiscountAndCancel()
    {
        ZO_CM(ShowPayment, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustPayment").value(0);
        QVERIFY(w);
        // Called again while the window is already open; the checks that follow still use the
        // window found first.
        ZO_CM(ShowPayment, qApp);
        QCOMPARE(w->pos(), QPoint(1, 88));
        QCOMPARE(w->windowTitle(), QString("Customer Payment"));
        auto* list = Child<QTreeWidget>(w, "dbgList");
        // Exactly the two customers of initTestCase; a customer added by an earlier slot would
        // break this count.
        QCOMPARE(list->topLevelItemCount(), 2);
        // Owing nothing: neither a payment nor a discount can be given.
        QVERIFY(!Child<QPushButton>(w, "btnPay")->isEnabled()
            && !Child<QPushButton>(w, "btnDiscount")->isEnabled());
        QVERIFY(Child<QPushButton>(w, "btnCancelPayment")->isVisibleTo(w)); // the administrator may cancel

        // Row 1 is the owing customer, because "A Paid Up" sorts before it.
        list->setCurrentItem(list->topLevelItem(1));
        QCOMPARE(Child<QLabel>(w, "DBText1")->text(), QString("O'Neil Motor"));
        QCOMPARE(Child<QLabel>(w, "lblTotalOutstanding")->text(), QString("1,250.00"));
        // One detail row: the single ACCOUNT_RECEIVABLE row written by creditSale.
        QCOMPARE(Child<QTreeWidget>(w, "lvwDetails")->topLevelItemCount(), 1);
        QVERIFY(Child<QPushButton>(w, "btnDiscount")->isEnabled());
        QVERIFY(!Child<QPushButton>(w, "btnCancelDiscount")->isEnabled());
        grab(w, "custpayment");

        bool seen = false;
        // A zero timer fires only once the event loop runs, which is inside the dialog opened by
        // the click below; any other modal is rejected so the test cannot hang, and seen then
        // stays false.
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != "frmDiscount") {
                if (d)
                    d->reject();
                return;
            }
            seen = true;
            QCOMPARE(d->focusWidget(), Child<QLineEdit>(d, "edtDiscount"));
            // The dialog shows the total without the thousands separator that the window uses.
            QCOMPARE(Child<QLabel>(d, "pnlGrandTotal")->text(), QString("1250.00"));
            QVERIFY(!Child<QPushButton>(d, "bbnDone")->isEnabled());
            // A third decimal is refused with why, and the dialog stays with what was typed.
            Child<QLineEdit>(d, "edtDiscount")->setText("10.005");
            QVERIFY(Child<QPushButton>(d, "bbnDone")->isEnabled());
            Child<QPushButton>(d, "bbnDone")->click();
            QCOMPARE(messages->texts(),
                QStringList { "The discount must be an amount in whole cents, such as 10.50!" });
            QVERIFY(d->isVisible());
            QCOMPARE(Child<QLineEdit>(d, "edtDiscount")->text(), QString("10.005"));
            Child<QLineEdit>(d, "edtDiscount")->setText("10.50");
            Child<QLineEdit>(d, "edtRemark")->setText("Loyal & prompt");
            // 1250.00 - 10.50 = 1239.50, shown while typing, before anything is written.
            QCOMPARE(Child<QLabel>(d, "pnlBalance")->text(), QString("1239.50"));
            grab(d, "discount");
            Child<QPushButton>(d, "bbnDone")->click();
        });
        Child<QPushButton>(w, "btnDiscount")->click();
        QVERIFY(seen);
        // The database gives the numbers back without trailing zeros, so 10.50 and 1239.50 read as
        // 10.5 and 1239.5.
        QCOMPARE(rows("SELECT AMOUNT, BALANCE_RECEIVABLE FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?",
                     { owing }),
            QStringList { "10.5|1239.5" });
        QCOMPARE(
            Child<QLabel>(w, "DBText1")->text(), QString("O'Neil Motor")); // the same customer stays chosen
        QCOMPARE(Child<QLabel>(w, "lblLastDiscount")->text(), QString("10.50"));
        QCOMPARE(Child<QLabel>(w, "lblTotalOutstanding")->text(), QString("1,239.50"));
        QVERIFY(Child<QPushButton>(w, "btnCancelDiscount")->isEnabled());

        // The last discount's credit note again, with its remark and the time it was written.
        const QString created = db().queryValue("SELECT DATE_TIME_CREATED FROM CREDIT_NOTE")
                                    .toDateTime()
                                    .toString("yyyy-MM-dd hh:mm:ss");
        // Previews are counted before the click so the new file's name is known: with none yet,
        // preview-creditnote-1.pdf is expected.
        const QDir pdfs(pdfDir.path());
        const int previews = int(pdfs.entryList({ "preview-creditnote-*.pdf" }).size());
        Child<QPushButton>(w, "btnLastDiscountCN")->click();
        const QString again = pdfDir.filePath(QString("preview-creditnote-%1.pdf").arg(previews + 1));
        // Pages are joined and spacing simplified so that words broken across lines still match.
        const QString text = zo::test::PdfPages(again).join(" ").simplified();
        QVERIFY2(text.contains("Remark: Loyal & prompt") && text.contains(created)
                && text.contains("O'Neil Motor"),
            qPrintable(text));

        messages->clear();
        Child<QPushButton>(w, "btnCancelDiscount")->click();
        QCOMPARE(messages->texts(), QStringList { "Are you sure to cancel this discount?" });
        QCOMPARE(messages->messages.first().defaultButton, zo::MsgButtons(zo::mbCancel)); // Enter keeps it
        // No row left shows the recorder's answer to the question let the cancel go through,
        // restoring the full 1,250.00.
        QCOMPARE(count("RECEIVABLE_RECEIVED"), 0);
        QCOMPARE(Child<QLabel>(w, "lblTotalOutstanding")->text(), QString("1,250.00"));
        QCOMPARE(Child<QLabel>(w, "lblLastDiscount")->text(), QString("0.00"));
        w->close();
        // Lets the close take effect before the next slot opens its windows.
        QApplication::processEvents();
    }

    // Cancel Payment's question defaults to Cancel: a cashier who presses Alt+C (Cancel Payment
    // here, Close elsewhere) and Enter keeps the payment. The message box is the program's own.
    void altCThenEnterKeepsThePayment()
    {
        const int id = AddCustomer("Enter Keeps Motor");
        creditSale(id, "300.00");
        // A 100 payment leaves 200 of the 300 owing; written directly so the window has a last
        // payment to cancel.
        insert("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED) "
               "VALUES (?, 100, 200, CURRENT_TIMESTAMP(0))",
            { id });
        ZO_CM(ShowPayment, qApp);
        // QPointer turns null if the window is deleted, so later uses never touch a freed widget.
        QPointer<QWidget> w = zo::test::VisibleWindows("frmCustPayment").value(0);
        QVERIFY(w);
        auto* list = Child<QTreeWidget>(w, "dbgList");
        const auto found = list->findItems("Enter Keeps Motor", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        QCOMPARE(Child<QLabel>(w, "lblLastPayment")->text(), QString("100.00"));
        QVERIFY(Child<QPushButton>(w, "btnCancelPayment")->isEnabled());
        // The window must be active for the Alt+C shortcut to reach its button.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // With no responder the real QMessageBox appears; the scope guard gives the later slots a
        // fresh recorder however this slot ends, failures included.
        zo::InstallMessageResponder(nullptr); // the box shows as it does in the program
        const auto recordAgain
            = qScopeGuard([this] { messages = std::make_unique<zo::test::MessageRecorder>(); });
        QString asked;
        // The box blocks in its own event loop, so a timer polling every 10 ms finds it; it stops
        // at the first box, so Return is pressed only once.
        QTimer enter;
        enter.setInterval(10);
        connect(&enter, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            enter.stop();
            asked = box->text();
            grab(box, "cancelpaymentquestion");
            QTest::keyClick(box, Qt::Key_Return);
        });
        enter.start();
        QTest::keyClick(w, Qt::Key_C, Qt::AltModifier); // the button clicks a moment later
        QTRY_COMPARE(asked, QString("Are you sure to cancel this payment?"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The payment is still there: Return chose the default Cancel button.
        QCOMPARE(rows("SELECT AMOUNT FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?", { id }),
            QStringList { "100" });
        QCOMPARE(Child<QLabel>(w, "lblLastPayment")->text(), QString("100.00"));
        w->close();
    }

    // Alt+F4 leaves the account windows open with what was typed; their Close buttons close
    // them, the Customer window after its question about the unsaved edit.
    void closeOnlyThroughTheirCloseButton_data()
    {
        // Each row gives a window's object name and the name of its own Close button.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("closeButton");
        QTest::newRow("Customer") << "frmCustomer"
                                  << "bbClose";
        QTest::newRow("Customer Payment") << "frmCustPayment"
                                          << "btnClose";
        QTest::newRow("History") << "frmCustomerHistory"
                                 << "btnClose";
    }
    void closeOnlyThroughTheirCloseButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, closeButton);
        if (window == "frmCustomer")
            ZO_CM(ShowCustomer, qApp);
        else if (window == "frmCustPayment")
            ZO_CM(ShowPayment, qApp);
        else
            ZO_CM(ShowCusHistory, qApp);
        QPointer<QWidget> w = zo::test::VisibleWindows(window).value(0);
        QVERIFY(w);
        QLineEdit* city = nullptr;
        if (window == "frmCustomer") {
            auto* list = Child<QListWidget>(w, "lbExploreList");
            const auto found = list->findItems("O'Neil Motor", Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found.first());
            // setCurrentItem does not emit itemClicked, so it is emitted by hand for the window to
            // load the customer before the city is edited.
            Q_EMIT list->itemClicked(found.first());
            city = Child<QLineEdit>(w, "edtCity");
            QTest::keyClicks(city, "Ipoh");
        }
        // A system close request, as Alt+F4 would send; the window is expected to ignore it and
        // keep the typed city.
        zo::test::WindowSystemClose(w);
        QVERIFY(w && w->isVisible());
        if (city)
            QCOMPARE(city->text(), QString("Ipoh"));
        QCOMPARE(messages->texts(), QStringList());

        // No is queued for the Customer window's unsaved-changes question; the window still closes
        // after it.
        messages->answers = { zo::mrNo };
        Child<QPushButton>(w, closeButton)->click();
        // Deferred deletes are run so a window closed through deleteLater is really gone; either
        // deleted or hidden passes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w || !w->isVisible());
        // Only the Customer window, which has the unsaved city, asks a question.
        QCOMPARE(messages->texts().size(), city ? 1 : 0); // the unsaved-changes question
    }

    void historyOfAMonth()
    {
        ZO_CM(ShowCusHistory, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerHistory").value(0);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("History"));
        auto* show = Child<QPushButton>(w, "btnShow");
        // Show stays disabled until a customer is picked.
        QVERIFY(!show->isEnabled()); // no customer chosen yet
        auto* customers = Child<QComboBox>(w, "cbxCustomer");
        customers->setCurrentIndex(customers->findText("O'Neil Motor"));
        QVERIFY(show->isEnabled());
        const QDate today = QDate::currentDate();
        Child<QComboBox>(w, "cbxYear")
            ->setCurrentIndex(Child<QComboBox>(w, "cbxYear")->findData(today.year()));
        // Months are listed from January, so the index is the month less one.
        Child<QComboBox>(w, "cbxMonth")->setCurrentIndex(today.month() - 1);
        show->click();
        auto* history = Child<QTreeWidget>(w, "lvwHistory");
        // A Balance B/F row and the sale; the discount from the payment test was cancelled, so no
        // other row appears.
        QCOMPARE(history->topLevelItemCount(), 2);
        QCOMPARE(history->topLevelItem(0)->text(1), QString("Balance B/F"));
        QCOMPARE(history->topLevelItem(1)->text(4), QString("1,250.00"));
        history->setCurrentItem(history->topLevelItem(1));
        // The sale row has no receipt, so Receipt stays disabled.
        QVERIFY(!Child<QPushButton>(w, "btnReceipt")->isEnabled());

        auto* rectify = Child<QPushButton>(w, "btnRectifyBalance");
        QVERIFY(!rectify->isVisibleTo(w));
        // The hidden button appears on the release of Ctrl+Alt+Z over the history list, not on the
        // press.
        QTest::keyRelease(history, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(rectify->isVisibleTo(w));
        grab(w, "history");
        messages->clear();
        rectify->click();
        QCOMPARE(messages->texts(), QStringList { "Done!" });
        w->close();
    }
};

// Creates the application object and runs the private slots above in their declared order.
QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
