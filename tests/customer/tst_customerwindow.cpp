// The Customer window of zoCustomer.so as ZOApp opens it (ShowCustomer): opened once, at its
// place, only for a permitted user; staff add, change and delete customers, with the duplicate
// checks, the unsaved-changes question and the refusal to delete a customer with history; the
// events written.

#include "CustomerFixture.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace custtest;

namespace { } // namespace

// Opens the customer window through ShowCustomer and drives it by control names, checking what it
// shows, the messages MessageRecorder collects and the rows written to the database. The test
// slots run in declaration order and share one database and one open window, so later slots depend
// on earlier ones: the customers added, renamed and deleted carry over, and
// changesAreSavedOrDropped starts with the name refused at the end of addsWithDuplicateChecks
// still typed. Every helper looks up the single visible frmCustomer window, so a window must be
// open before any of them is called. Answers queued in messages->answers decide the confirmation
// questions, and init clears the recorded messages before each slot.
class TestCustomerWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;

    // value(0) on an empty list yields null when no window is shown; the helpers below dereference
    // it without a check.
    QWidget* window() { return zo::test::VisibleWindows("frmCustomer").value(0); }
    // findChild searches every descendant by object name and returns null when no child has that
    // name.
    template <typename T> T* w(const char* name) { return window()->findChild<T*>(QLatin1String(name)); }
    void type(const char* edit, const QString& text)
    {
        // Selecting all and then typing replaces the text keystroke by keystroke, so the box's
        // input filtering applies as it would for a user, which the credit term and credit limit
        // checks rely on.
        auto* e = w<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void click(const char* button) { w<QPushButton>(button)->click(); }
    void select(const QString& name)
    {
        auto* list = w<QListWidget>("lbExploreList");
        const auto found = list->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, and the failure message names the item that was sought.
        QVERIFY2(found.size() == 1, qPrintable(name));
        list->setCurrentItem(found.first());
        // setCurrentItem alone does not emit itemClicked, so the signal is emitted too; a handler
        // connected to clicks then runs as it would on a mouse click.
        Q_EMIT list->itemClicked(found.first());
    }
    QStringList events()
    {
        // Each event is joined with its module and type as "event /module/type" for the startsWith
        // checks, and ordering by ID makes last() the newest.
        return rows("SELECT EVENT || ' /' || MODULE || '/' || EVENT_TYPE FROM EVENTLOG ORDER BY ID");
    }

private Q_SLOTS:
    // Two customers are seeded: the first gets a 10.00 credit sale so that it has history when
    // deletesOnlyWithoutHistory runs, and the second gets code TA-1 so that a duplicate code can
    // be tried.
    void initTestCase()
    {
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(fx->ok);
        QVERIFY(zo::test::LogInAsAdmin());
        zoCm::binding().load();
        QVERIFY(zoCm::binding().isLoaded());
        QVERIFY(creditSale(AddCustomer("Lim & Sons (History)"), "10.00") > 0);
        AddCustomer("Tan Auto", "TA-1");
    }
    void init() { messages->clear(); }

    // Saves the CUSTOMERS feature's level list, blanks it to deny access, and then restores it; an
    // update count of 1 confirms that the row exists.
    void opensOnceAtItsPlaceForPermittedUsers()
    {
        const QString levels
            = db().queryValue("SELECT USER_LEVEL_IDS FROM FEATURE WHERE FEATURE_CODE = 'CUSTOMERS'")
                  .toString();
        QVERIFY(db().execute("UPDATE FEATURE SET USER_LEVEL_IDS = '' WHERE FEATURE_CODE = 'CUSTOMERS'") == 1);
        ZO_CM(ShowCustomer, qApp);
        QVERIFY(!window());
        QCOMPARE(messages->texts(), QStringList { "You are not permitted to use this function." });
        QVERIFY(
            db().execute("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE FEATURE_CODE = 'CUSTOMERS'", { levels })
            == 1);

        messages->clear();
        ZO_CM(ShowCustomer, qApp);
        QVERIFY(window());
        // A second ShowCustomer must bring back the window already open, leaving one visible.
        ZO_CM(ShowCustomer, qApp);
        QCOMPARE(zo::test::VisibleWindows("frmCustomer").size(), 1);
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(window()->windowTitle(), QString("Customer"));
        QCOMPARE(window()->pos(), QPoint(1, 88));
        QVERIFY(!(window()->windowFlags() & Qt::WindowCloseButtonHint));
        // The total of 2 counts the two seeded customers; with nothing selected, the edit boxes
        // and the Delete and Update buttons stay disabled.
        QCOMPARE(w<QLabel>("lblTotalCustomer")->text(), QString("2"));
        QCOMPARE(w<QListWidget>("lbExploreList")->item(0)->text(), QString("Lim & Sons (History)"));
        QVERIFY(!w<QLineEdit>("edtCompanyName")->isEnabled());
        QVERIFY(!w<QPushButton>("bbDelete")->isEnabled() && !w<QPushButton>("bbUpdate")->isEnabled());
        QVERIFY(events().last().startsWith("Customer Manager started. /Security/1"));
    }

    void addsWithDuplicateChecks()
    {
        // New switches the form into adding: the Update button reads &Add and the company name box
        // takes focus.
        click("bbNewUser");
        QCOMPARE(w<QPushButton>("bbUpdate")->text(), QString("&Add"));
        QCOMPARE(window()->focusWidget(), w<QLineEdit>("edtCompanyName"));
        type("edtCompanyName", "O'Neil Motor");
        // TA-1 duplicates the seeded code, so the first Add is refused and the row count stays at
        // 2.
        type("edtCode", "TA-1");
        type("edtCity", "Ipoh");
        w<QComboBox>("cbCountry")->setCurrentIndex(w<QComboBox>("cbCountry")->findText("Malaysia"));
        // setCurrentIndex does not emit activated, so the signal is emitted to run the handler as
        // a user's choice would.
        Q_EMIT w<QComboBox>("cbCountry")->activated(w<QComboBox>("cbCountry")->currentIndex());
        type("edtCreditTerm", "3x0"); // the box takes digits only
        type("edtCreditLimit", "1500.5.0"); // and one point
        w<QPlainTextEdit>("mmoRemark")->setPlainText("Ask for 'Danny'");
        QVERIFY(w<QPushButton>("bbUpdate")->isEnabled());
        click("bbUpdate");
        QCOMPARE(messages->texts(), QStringList { "Company Code already exists!" });
        QCOMPARE(count("CUSTOMER"), 2);

        messages->clear();
        type("edtCode", "ON'01");
        click("bbUpdate");
        QCOMPARE(messages->texts(), QStringList { "New Customer 'O'Neil Motor' added!" });
        // The fields come back joined by '|': "3x0" was stored as 30, "1500.5.0" as 1500.5, the
        // remark gained a "\r\n" ending, and the quotes were kept as typed.
        QCOMPARE(
            rows("SELECT CITY, COUNTRY_ID, CREDIT_TERM, CREDIT_LIMIT, REMARK, CUSTOMER_CODE FROM CUSTOMER "
                 "WHERE COMPANY_NAME = ?",
                { "O'Neil Motor" }),
            QStringList { "Ipoh|23|30|1500.5|Ask for 'Danny'\r\n|ON'01" });
        QVERIFY(events().last().startsWith("New Customer 'O'Neil Motor' added. /Security/3"));
        // Ready for the next customer: empty boxes, still adding.
        QCOMPARE(w<QLabel>("lblTotalCustomer")->text(), QString("3"));
        QVERIFY(w<QLineEdit>("edtCompanyName")->isEnabled());
        QCOMPARE(w<QLineEdit>("edtCompanyName")->text(), QString());
        QCOMPARE(w<QPushButton>("bbUpdate")->text(), QString("&Add"));
        QVERIFY(!w<QPushButton>("bbUpdate")->isEnabled());

        messages->clear();
        type("edtCompanyName", "O'Neil Motor");
        // The same company name typed again is refused, and the count stays at 3.
        click("bbUpdate");
        QCOMPARE(messages->texts(), QStringList { "Company Name already exists!" });
        QCOMPARE(count("CUSTOMER"), 3);
    }

    void changesAreSavedOrDropped()
    {
        // The name refused above is still typed: dropped on the question.
        messages->answers = { zo::mrNo };
        select("Tan Auto");
        // Selecting another customer with an unsaved edit asks one confirmation; No drops the edit
        // and writes nothing.
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].kind, zo::MsgKind::Confirmation);
        QCOMPARE(count("CUSTOMER"), 3);
        messages->clear();
        QCOMPARE(w<QLineEdit>("edtCode")->text(), QString("TA-1"));
        // The credit limit is shown with two decimals.
        QCOMPARE(w<QLineEdit>("edtCreditLimit")->text(), QString("0.00"));
        QVERIFY(w<QPushButton>("bbDelete")->isEnabled());
        QCOMPARE(w<QPushButton>("bbUpdate")->text(), QString("&Update"));
        type("edtCity", "Klang");
        messages->answers = { zo::mrNo };
        select("O'Neil Motor");
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].kind, zo::MsgKind::Confirmation);
        // The city edited on Tan Auto was dropped on No, so its stored city stays empty, and the
        // form shows the city of the newly selected customer.
        QCOMPARE(rows("SELECT CITY FROM CUSTOMER WHERE COMPANY_NAME = 'Tan Auto'"), QStringList { "" });
        QCOMPARE(w<QLineEdit>("edtCity")->text(), QString("Ipoh"));

        messages->clear();
        type("edtCompanyName", "O'Neil Motor Sdn. Bhd.");
        select("Tan Auto"); // Yes: saved as Update does
        QCOMPARE(
            messages->texts().value(1), QString("Customer details of 'O'Neil Motor Sdn. Bhd.' updated!"));
        QCOMPARE(rows("SELECT COUNT(*) FROM CUSTOMER WHERE COMPANY_NAME = ?", { "O'Neil Motor Sdn. Bhd." }),
            QStringList { "1" });
        QCOMPARE(w<QLineEdit>("edtCompanyName")->text(), QString("Tan Auto"));
        QVERIFY(
            events().last().startsWith("Customer details of 'O'Neil Motor Sdn. Bhd.' updated. /Security/1"));
    }

    void arrowKeysLoadTheRowTheyReach()
    {
        // The list's current row and the form agree however the row is reached, and Delete acts
        // on the customer shown.
        auto* list = w<QListWidget>("lbExploreList");
        // The test starts from row 0; the Down key moves to row 1 and the form follows it without
        // any click.
        select(list->item(0)->text());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w<QLineEdit>("edtCompanyName")->text(), list->item(1)->text());
        messages->answers = { zo::mrCancel };
        click("bbDelete");
        // The question names the row 1 customer, which shows that Delete acts on the row reached
        // by the arrow key; Cancel keeps the customer.
        QCOMPARE(messages->texts(),
            QStringList {
                QString("Are you sure you want to delete this Customer '%1'?").arg(list->item(1)->text()) });
        QCOMPARE(count("CUSTOMER"), 3);
    }

    void deletesOnlyWithoutHistory()
    {
        select("Lim & Sons (History)");
        click("bbDelete");
        QCOMPARE(messages->texts().value(0),
            QString("Are you sure you want to delete this Customer 'Lim & Sons (History)'?"));
        QCOMPARE(messages->messages.value(0).defaultButton, zo::MsgButtons(zo::mbCancel)); // Enter keeps him
        // The question comes first and the refusal second, caused by the credit sale seeded in
        // initTestCase.
        QVERIFY(messages->texts().value(1).startsWith("Customer 'Lim & Sons (History)' cannot be deleted: "
                                                      "the customer's account has sales and credit sales."));
        QCOMPARE(count("CUSTOMER"), 3);

        messages->clear();
        select("Tan Auto");
        messages->answers = { zo::mrCancel };
        click("bbDelete");
        QCOMPARE(count("CUSTOMER"), 3);
        // The first Delete was cancelled; the second deletes, so its notice is the third message,
        // after two questions.
        click("bbDelete");
        QCOMPARE(messages->texts().value(2), QString("Customer 'Tan Auto' has been deleted!"));
        QCOMPARE(rows("SELECT COUNT(*) FROM CUSTOMER WHERE COMPANY_NAME = 'Tan Auto'"), QStringList { "0" });
        // After the delete the total drops to 2 and the form returns to its no-selection state.
        QCOMPARE(w<QLabel>("lblTotalCustomer")->text(), QString("2"));
        QVERIFY(!w<QPushButton>("bbDelete")->isEnabled());
        QVERIFY(!w<QLineEdit>("edtCompanyName")->isEnabled());
        QVERIFY(events().last().startsWith("Customer 'Tan Auto' deleted. /Security/1"));
    }

    void closesThroughItsButton()
    {
        // Round 0 closes the window left open by the earlier slots; round 1 opens a fresh one
        // through ShowCustomer.
        for (int round = 0; round < 2; ++round) {
            if (round)
                ZO_CM(ShowCustomer, qApp);
            QPointer<QWidget> open = window();
            QVERIFY(open);
            click("bbClose");
            // The QPointer becomes null only when the widget is destroyed, which can come after
            // the click returns, so it is polled.
            QTRY_VERIFY(!open); // freed, so the next command opens a new one
        }
    }
};

QTEST_MAIN(TestCustomerWindow)
#include "tst_customerwindow.moc"
