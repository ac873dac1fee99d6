// The user manager end to end: a user added with a password and a photo logs in through
// ShowLogin, his features follow his level, his details update without touching the stored
// password, and he is deleted; the refusals on the way.

#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoUsHeader.h"
#include "security/user/core/UserData.h"
#include "tests/security/SecurityTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zo;
using namespace sectest;

namespace {

// Selects the entry whose text matches exactly, then emits activated by hand, because
// setCurrentIndex alone only emits the index-changed signals and the form may react to activated.
// A text not in the list gives index -1, which clears the box and emits activated(-1).
void pick(QWidget* frm, const char* combo, const QString& text)
{
    auto* cb = Child<QComboBox>(frm, combo);
    const int i = cb->findText(text);
    cb->setCurrentIndex(i);
    Q_EMIT cb->activated(i);
}

// Makes the exactly matching list entry current, as a click on it would. An id not in the list
// leaves the current entry as it was and reports nothing, so a later check is what catches the
// miss.
void chooseUser(QWidget* frm, const QString& id)
{
    auto* lb = Child<QListWidget>(frm, "lbExploreList");
    const auto found = lb->findItems(id, Qt::MatchExactly);
    if (!found.isEmpty())
        lb->setCurrentItem(found.first());
}

// Opens the user manager, runs fn in it, closes it with its Close button.
void inUserManager(std::function<void(QWidget*)> fn)
{
    // The lambda is what opens the window; inWindow is given the form's class name to find it once
    // shown.
    inWindow("TfrmUserManager", std::move(fn), [] { ZO_US(UserManager, qApp); });
}

} // namespace

// Qt Test runs the private slots in declaration order against one database, and the tests depend
// on that order: addedUserLogsIn creates cashier1, updateKeepsThePassword... edits him, and
// deleteUser removes him.
class TestUserManager : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    // Opened once in initTestCase and closed in cleanupTestCase, so rows written by one test
    // function are still there for the next.
    SuiteDatabase fx;
    // A JPEG written into the suite workspace in initTestCase and chosen in the file dialog when a
    // photo is loaded.
    QString photoPath;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fx.open());
        zoUs::binding().load();
        QVERIFY(zoUs::binding().isLoaded());
        // A plain 60 by 80 image saved as JPEG, so the stored PHOTO can later be recognised by the
        // JPEG start-of-image marker FF D8.
        photoPath = fx->workspace.filePath(QStringLiteral("face.jpg"));
        QImage face(60, 80, QImage::Format_RGB32);
        face.fill(Qt::darkCyan);
        QVERIFY(face.save(photoPath, "JPEG"));
        // The admin session is the session user for every test that does not change it; the event
        // log check relies on it.
        QVERIFY(test::LogInAsAdmin());
    }
    void cleanupTestCase() { fx.close(); }
    // Clears the recorder before each test, so texts() holds only the messages of the running
    // test.
    void init() { recorder.clear(); }

    void addedUserLogsIn()
    {
        QStringList messages;
        QString total;
        bool enabledAtStart = true;
        inUserManager([&](QWidget* frm) {
            // Read before bbNewUser, so it shows whether the detail boxes start disabled before
            // any user is chosen (checked false below).
            enabledAtStart = Child<QWidget>(frm, "edtFullName")->isEnabled();
            Click(frm, "bbNewUser");
            type(frm, "edtUserID", QStringLiteral("cashier1"));
            // The name holds an apostrophe so that the FULLNAME check below shows it is stored
            // exactly as typed.
            QTest::keyClicks(Child<QLineEdit>(frm, "edtFullName"), QStringLiteral("Ah Kow O'Neil"));
            pick(frm, "cbUserLevel", QStringLiteral("Cashier"));
            pick(frm, "cbCountry", QStringLiteral("Malaysia"));
            Child<QCheckBox>(frm, "cxDisabled")->setChecked(false);
            // The handler is registered before the click that opens the modal dialog, since the
            // dialog runs inside that click.
            WhenShown("TSetPasswordDlg", [](QWidget* dlg) {
                type(dlg, "edtNewPwd", QStringLiteral("Cash1"));
                type(dlg, "edtConfirmPwd", QStringLiteral("Cash1"));
                Click(dlg, "bbOK");
            });
            Click(frm, "bbSetPwd");
            WhenShown("QFileDialog", [this](QWidget* w) { test::ChooseFile(w, photoPath); });
            Click(frm, "bbLoadPhoto");
            // An address without a dot after the @ is refused with "Invalid Email format!", the
            // first expected message; the corrected address then lets the second Update add the
            // user.
            type(frm, "edtEmail", QStringLiteral("ahkow@mail"));
            Click(frm, "bbUpdate");
            type(frm, "edtEmail", QStringLiteral("ahkow@mail.my"));
            Click(frm, "bbUpdate");
            // Read after the add, when the list holds admin and cashier1, hence "2" below.
            total = Child<QLabel>(frm, "lblTotalUser")->text();
            // The same user id once more is refused.
            Click(frm, "bbNewUser");
            type(frm, "edtUserID", QStringLiteral("cashier1"));
            Click(frm, "bbUpdate");
            messages = recorder.texts();
            recorder.answers = { mrNo }; // leave the refused new user unsaved
        });
        QVERIFY(!enabledAtStart);
        QCOMPARE(messages,
            (QStringList { "Invalid Email format!", "New user 'cashier1' added!",
                "User ID already exists!\nPlease use a different User ID" }));
        QCOMPARE(total, QStringLiteral("2"));
        // Exactly one row: the second attempt with the same id was refused and never written.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'cashier1'")), 1);
        auto ds = db().query(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = 'cashier1'"));
        ds->first();
        QCOMPARE(ds->field("FULLNAME").asString(), QStringLiteral("Ah Kow O'Neil"));
        // Level 3 is the "Cashier" picked in the form; the -1, 0.00 and 1900-01-01 values below
        // are what the untouched fields are stored as.
        QCOMPARE(ds->field("USER_LEVEL_ID").asInteger(), 3);
        QCOMPARE(ds->field("ACCOUNT_DISABLED").asInteger(), 0);
        QCOMPARE(ds->field("CARD_NO").asInteger(), -1);
        QCOMPARE(ds->field("SUPERIOR_ID").asInteger(), -1);
        QCOMPARE(ds->field("SALARY").asMoney().toText(), QStringLiteral("0.00"));
        QCOMPARE(ds->field("BIRTH_DATE").asDate(), QDate(1900, 1, 1));
        QVERIFY(ds->field("PHOTO").asBytes().startsWith("\xFF\xD8"));
        // Stored as a one-way hash, never as the password or its scrambled form.
        const QString stored = ds->field("USER_PASSWORD").asString();
        QVERIFY(!stored.contains(QStringLiteral("Cash1")));
        QVERIFY(stored != ZO_SC(Encrypt, QStringLiteral("Cash1")));
        // The hash must still verify against the typed password, or the login as cashier1 further
        // down fails.
        QVERIFY(VerifyPassword(QStringLiteral("Cash1"), stored));

        // Written by zoUser through zoSecurity: the session user of the process.
        QCOMPARE(db().queryValue(QStringLiteral("SELECT USER_ID FROM EVENTLOG WHERE EVENT = ?"),
                         { QStringLiteral("New user 'cashier1' added.") })
                     .toString(),
            test::kAdminUser);
        // The window's Close writes the last event, after the add.
        QCOMPARE(eventTexts().last(), QStringLiteral("User Manager closed."));

        // Logs in as the new user to check that his features follow his level, then returns to the
        // admin session that the later tests expect.
        test::LogOut();
        QVERIFY(test::LogIn(QStringLiteral("cashier1"), QStringLiteral("Cash1")));
        QCOMPARE(ZO_SC(GetSessionUserID), QStringLiteral("cashier1"));
        QVERIFY(ZO_SC(CheckFeatureAccess, QStringLiteral("POS")));
        QVERIFY(!ZO_SC(CheckFeatureAccess, QStringLiteral("USER_MANAGER")));
        test::LogOut();
        QVERIFY(test::LogInAsAdmin());
    }

    void updateKeepsThePasswordAndAsksBeforeLeavingChanges()
    {
        // Kept to compare after the update: saving details must leave USER_PASSWORD byte for byte
        // as it was.
        const QString hashBefore
            = db().queryValue(QStringLiteral("SELECT USER_PASSWORD FROM USERS WHERE USER_ID = 'cashier1'"))
                  .toString();
        QString shownName, shownLevel;
        QStringList superiors, questions;
        bool photoShown = false, disabledShown = true;
        inUserManager([&](QWidget* frm) {
            chooseUser(frm, QStringLiteral("cashier1"));
            shownName = Child<QLineEdit>(frm, "edtFullName")->text();
            shownLevel = Child<QComboBox>(frm, "cbUserLevel")->currentText();
            disabledShown = Child<QCheckBox>(frm, "cxDisabled")->isChecked();
            // A non-null pixmap means the photo stored by the first test is read back and shown.
            photoShown = !Child<QLabel>(frm, "iPhoto")->pixmap().isNull();
            // Collected to check that the only candidate superior is admin: cashier1 is not
            // offered as his own superior.
            auto* cb = Child<QComboBox>(frm, "cbSuperior");
            for (int i = 0; i < cb->count(); ++i)
                superiors << cb->itemText(i);
            // Edits answered No are forgotten when another user is chosen.
            QTest::keyClicks(Child<QLineEdit>(frm, "edtCity"), QStringLiteral("Ipoh"));
            // The answer to the unsaved-changes question raised when admin is chosen; No drops the
            // typed city, so CITY stays empty below.
            recorder.answers = { mrNo };
            chooseUser(frm, test::kAdminUser);
            // Choosing cashier1 again reloads him from the database, so the name edit below starts
            // from stored values.
            chooseUser(frm, QStringLiteral("cashier1"));
            questions = recorder.texts();
            // Cleared so the final comparison holds only the update's message.
            recorder.clear();
            auto* name = Child<QLineEdit>(frm, "edtFullName");
            // Selecting all first makes keyClicks replace the name instead of appending to it.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Tan Ah Kow"));
            Click(frm, "bbUpdate");
        });
        QCOMPARE(shownName, QStringLiteral("Ah Kow O'Neil"));
        QCOMPARE(shownLevel, QStringLiteral("Cashier"));
        QVERIFY(!disabledShown);
        QVERIFY(photoShown);
        QCOMPARE(superiors, QStringList { test::kAdminUser });
        QCOMPARE(questions,
            QStringList { "You did not save the changes to the previous user details.\n"
                          "Do you want to update the changes?" });
        QCOMPARE(recorder.texts(), QStringList { "User details of 'cashier1' updated!" });
        auto ds = db().query(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = 'cashier1'"));
        ds->first();
        QCOMPARE(ds->field("FULLNAME").asString(), QStringLiteral("Tan Ah Kow"));
        QCOMPARE(ds->field("CITY").asString(), QString());
        QCOMPARE(ds->field("USER_PASSWORD").asString(), hashBefore);
        QVERIFY(!ds->field("PHOTO").asBytes().isEmpty());
    }

    // A click on another user that arrives while a user is being shown is handled after it: the
    // details shown are always those of the user chosen in the list, never the one before.
    void clickDuringALoadShowsTheClickedUser()
    {
        inUserManager([&](QWidget* frm) {
            auto* lb = Child<QListWidget>(frm, "lbExploreList");
            QVERIFY(lb->count() >= 2);
            // With no current row, the setCurrentRow(0) below is a real change and starts showing
            // user 0.
            lb->setCurrentRow(-1);
            // The click is posted, not sent, so it is delivered only on the next event-loop turn.
            test::PostRowClick(lb, 1);
            lb->setCurrentRow(0); // shows the first user; the click waits for the next event turn
            QCOMPARE(Child<QLineEdit>(frm, "edtUserID")->text(), lb->item(0)->text());
            // Delivers the queued click: row 1 becomes current and its user id replaces row 0's.
            QCoreApplication::processEvents();
            QCOMPARE(lb->currentRow(), 1);
            QCOMPARE(Child<QLineEdit>(frm, "edtUserID")->text(), lb->item(1)->text());
        });
    }

    void deleteUser()
    {
        // Cancel answers the delete question, so cashier1 is still there after the first pass.
        recorder.answers = { mrCancel };
        inUserManager([&](QWidget* frm) {
            chooseUser(frm, QStringLiteral("cashier1"));
            Click(frm, "bbDelete");
        });
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'cashier1'")), 1);
        recorder.clear();
        inUserManager([&](QWidget* frm) {
            chooseUser(frm, QStringLiteral("cashier1"));
            Click(frm, "bbDelete");
        });
        QCOMPARE(recorder.texts(),
            (QStringList { "Are you sure you want to delete this user 'cashier1'?",
                "User 'cashier1' has been deleted!" }));
        // The question's default button is Cancel, so the first message recorded carries mbCancel.
        QCOMPARE(recorder.messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps him
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'cashier1'")), 0);
        QVERIFY(eventTexts().contains(QStringLiteral("User 'cashier1' deleted.")));
    }

    // While another workstation holds the administrators' rows, a delete waits for it without
    // freezing the window: the window's timers run meanwhile, a 20 ms one never held up for long
    // (no try blocks for seconds in the window's thread), another lets the other workstation go
    // after several tries, reading the title that says the window waits, and the delete then goes
    // through.
    void deleteWaitingForAnotherWorkstationKeepsTheWindowResponsive()
    {
        // A throwaway level 3 user, so the delete below does not disturb users the other tests
        // rely on.
        QVERIFY(AddUser(QStringLiteral("temp9"), QStringLiteral("pass7"), 3));
        QString why;
        // A second connection plays the other workstation.
        std::unique_ptr<ZoConnection> other(
            ZO_DA(OpenConnection, db().databasePath(), QStringLiteral("SYSDBA"), QString(), &why));
        QVERIFY2(other, qPrintable(why));
        QVERIFY(other->startTransactionWaiting(1));
        // The lock must be taken, or the delete would not wait and the timing checks would prove
        // nothing.
        QVERIFY(other
                    ->query(QStringLiteral("SELECT ID FROM USERS WHERE USER_ID = ? WITH LOCK"),
                        { test::kAdminUser })
                    ->lastError()
                    .isEmpty());
        QString title, titleMeanwhile, titleAfter;
        QElapsedTimer clock;
        // lastTick starts at 0 with the clock started just before the click, so the first gap is
        // measured from the click.
        qint64 lastTick = 0, longestGap = 0;
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(20);
        // Each tick records the longest gap between two ticks; a wait that blocks the window's
        // thread stretches one gap by its whole length.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        inUserManager([&](QWidget* frm) {
            chooseUser(frm, QStringLiteral("temp9"));
            title = frm->windowTitle();
            // After 700 ms the title is read while the delete still waits, then the rollback
            // releases the lock; the timer is parented to frm so it cannot fire after the window
            // is gone.
            QTimer::singleShot(700, frm, [&] {
                titleMeanwhile = frm->windowTitle();
                other->rollback();
            });
            clock.start();
            ticker.start();
            Click(frm, "bbDelete");
            // Stopped right after the click returns, so the gaps cover only the delete.
            ticker.stop();
            titleAfter = frm->windowTitle();
        });
        // Releases the lock if the timer never fired, so the other connection does not hold the
        // administrators' rows past this test.
        if (other->inTransaction())
            other->rollback();
        qInfo("longest stand-still of the window: %lld ms (%d ticks of 20 ms)", longestGap, ticks);
        QVERIFY2(
            longestGap < 300, qPrintable(QStringLiteral("the window stood still %1 ms").arg(longestGap)));
        // 700 ms of waiting gives room for about 35 ticks of 20 ms; 5 is a floor showing the
        // timers ran during the click.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(titleMeanwhile, title + QStringLiteral(" - waiting for another workstation..."));
        QCOMPARE(titleAfter, title);
        QCOMPARE(recorder.texts(),
            (QStringList {
                "Are you sure you want to delete this user 'temp9'?", "User 'temp9' has been deleted!" }));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'temp9'")), 0);
    }

    void ownAccountIsNotDeleted()
    {
        // Yes confirms the question, yet the delete is refused afterwards: the question comes
        // first and the own-account refusal second.
        recorder.answers = { mrYes };
        inUserManager([&](QWidget* frm) {
            chooseUser(frm, test::kAdminUser);
            Click(frm, "bbDelete");
        });
        QCOMPARE(recorder.texts(),
            (QStringList { "Are you sure you want to delete this user 'admin'?",
                "You cannot delete your own account!" }));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'admin'")), 1);
    }

    // Someone must always be able to log in at the top level: the last enabled Administrator is
    // neither deleted, disabled nor given another level, by anyone; nobody disables or deletes
    // his own account.
    void lastAdministratorStays()
    {
        using namespace zo::us;
        // boss2 is a top-level user created disabled, so he does not count as an enabled
        // Administrator until the UPDATE below.
        QVERIFY(AddUser(QStringLiteral("boss2"), QStringLiteral("pass9"), kTopUserLevel, true));
        QVERIFY(AddUser(QStringLiteral("mgr"), QStringLiteral("pass8"), 2));
        ZoConnection& c = db();
        // Each copy differs from the stored admin in one field, so each guard result below turns
        // on that field alone.
        const UserRecord admin = *ReadUser(c, test::kAdminUser);
        UserRecord disabled = admin;
        disabled.accountDisabled = true;
        UserRecord demoted = admin;
        demoted.userLevelId = 2;
        UserRecord renamedOnly = admin;
        renamedOnly.fullName = QStringLiteral("Still in charge");

        // DeleteGuard takes the user to delete, then the acting user; OwnAccount takes precedence
        // over LastTopLevelUser when both apply, as the admin-on-admin case shows.
        QCOMPARE(DeleteGuard(c, "admin", "admin"), AccountGuard::OwnAccount);
        QCOMPARE(DeleteGuard(c, "admin", "mgr"), AccountGuard::LastTopLevelUser);
        QCOMPARE(DeleteGuard(c, "mgr", "admin"), AccountGuard::Allowed);
        QCOMPARE(DeleteGuard(c, "boss2", "admin"), AccountGuard::Allowed); // disabled: not counted
        QCOMPARE(UpdateGuard(c, disabled, "admin"), AccountGuard::OwnAccount);
        QCOMPARE(UpdateGuard(c, disabled, "mgr"), AccountGuard::LastTopLevelUser);
        // Demoting oneself is refused as LastTopLevelUser, not OwnAccount: only disabling or
        // deleting one's own account is refused as one's own.
        QCOMPARE(UpdateGuard(c, demoted, "admin"), AccountGuard::LastTopLevelUser);
        QCOMPARE(UpdateGuard(c, renamedOnly, "admin"), AccountGuard::Allowed);

        // A second enabled Administrator frees the first.
        QCOMPARE(
            c.execute(QStringLiteral("UPDATE USERS SET ACCOUNT_DISABLED = 0 WHERE USER_ID = 'boss2'")), 1);
        // With boss2 enabled there are two Administrators, so the admin may be deleted, demoted or
        // disabled by another user, but still not disable himself (the last check).
        QCOMPARE(DeleteGuard(c, "admin", "mgr"), AccountGuard::Allowed);
        QCOMPARE(UpdateGuard(c, demoted, "admin"), AccountGuard::Allowed);
        QCOMPARE(UpdateGuard(c, disabled, "mgr"), AccountGuard::Allowed);
        QCOMPARE(UpdateGuard(c, disabled, "admin"), AccountGuard::OwnAccount);
        // Both helper users are removed, leaving admin the only top-level user again for the tests
        // after this one.
        QCOMPARE(c.execute(QStringLiteral("DELETE FROM USERS WHERE USER_ID IN ('boss2', 'mgr')")), 2);
    }

    // A new user whose e-mail is refused stays on screen, still to be added: the page that shows
    // the e-mail box takes the focus from the hidden page without the user list choosing a user.
    void refusedNewUserStaysOnScreen()
    {
        // Kept to check at the end that the refused new user's e-mail was not written onto the
        // admin row.
        const QString adminEmail
            = db().queryValue(QStringLiteral("SELECT EMAIL FROM USERS WHERE USER_ID = 'admin'")).toString();
        QString shownId, caption, focused;
        int listRow = 0;
        inUserManager([&](QWidget* frm) {
            // The window must be active for focus changes to happen, and the check on the focused
            // widget relies on them.
            frm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(frm));
            Click(frm, "bbNewUser");
            QTest::keyClicks(Child<QLineEdit>(frm, "edtUserID"), QStringLiteral("clerk9"));
            auto* tabs = Child<QTabWidget>(frm, "pcUserDetails");
            // The e-mail is typed on the Contact page, then the General page is shown again, so
            // the e-mail box is hidden when Update is pressed.
            tabs->setCurrentIndex(tabs->indexOf(Child<QWidget>(frm, "tsContact")));
            QTest::keyClicks(Child<QLineEdit>(frm, "edtEmail"), QStringLiteral("clerk9@mail"));
            tabs->setCurrentIndex(tabs->indexOf(Child<QWidget>(frm, "tsGeneral")));
            auto* name = Child<QLineEdit>(frm, "edtFullName");
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Clerk Nine"));
            Click(frm, "bbUpdate"); // refused: the e-mail has no domain
            // Read right after the refusal: the id is still clerk9, the button still says "&Add",
            // no list row is current (-1) and edtEmail has the focus.
            shownId = Child<QLineEdit>(frm, "edtUserID")->text();
            caption = Child<QPushButton>(frm, "bbUpdate")->text();
            listRow = Child<QListWidget>(frm, "lbExploreList")->currentRow();
            focused = frm->focusWidget() ? frm->focusWidget()->objectName() : QString();
            auto* email = Child<QLineEdit>(frm, "edtEmail");
            // Selecting all makes the corrected address replace the refused one.
            email->selectAll();
            QTest::keyClicks(email, QStringLiteral("clerk9@mail.my"));
            Click(frm, "bbUpdate");
        });
        QCOMPARE(recorder.texts(), (QStringList { "Invalid Email format!", "New user 'clerk9' added!" }));
        QCOMPARE(shownId, QStringLiteral("clerk9"));
        QCOMPARE(caption, QStringLiteral("&Add"));
        QCOMPARE(listRow, -1);
        QCOMPARE(focused, QStringLiteral("edtEmail"));
        // One row with both the corrected e-mail and the full name typed before the refusal, so
        // nothing typed earlier was lost.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'clerk9' AND EMAIL = "
                                      "'clerk9@mail.my' AND FULLNAME = 'Clerk Nine'")),
            1);
        QCOMPARE(
            db().queryValue(QStringLiteral("SELECT EMAIL FROM USERS WHERE USER_ID = 'admin'")).toString(),
            adminEmail);
    }
};

// Creates the application object and runs the slots in order; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestUserManager)
#include "tst_usermanager.moc"
