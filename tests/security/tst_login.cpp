// The login rule against a real database, through the real login dialog: the alphanumeric
// check, the credentials (hashed), a disabled account, the active-user limit and the attempts
// counter that closes the dialog; and the session that Logout ends.

#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/SessionLogic.h"
#include "tests/security/SecurityTestUtil.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace zo;
using namespace sectest;

namespace {

// The outcome of one tryLogin call: what ShowLogin returned, whether the dialog survived the Login
// click, what the two boxes held right after that click, and the message texts shown during the
// call.
struct LoginRun {
    bool result = false;
    bool stayedOpen = false; // the dialog was still open after the Login click
    QString userAfter, passwordAfter;
    QStringList messages;
};

// Opens ShowLogin, types into the dialog and clicks Login once; a dialog still open is cancelled.
LoginRun tryLogin(test::MessageRecorder& rec, const QString& user, const QString& password)
{
    LoginRun run;
    // Clearing first makes messages hold only what this attempt showed, so each test can compare
    // it with exactly one expected text.
    rec.clear();
    // The handler is set before ShowLogin opens the dialog. Visibility and box contents are read
    // straight after the Login click, because a later Cancel would close the dialog and hide what
    // the click did.
    WhenShown("TLoginDlg", [&](QWidget* dlg) {
        type(dlg, "edtUserID", user);
        type(dlg, "edtPassword", password);
        Click(dlg, "bbLogin");
        run.stayedOpen = dlg->isVisible();
        run.userAfter = Child<QLineEdit>(dlg, "edtUserID")->text();
        run.passwordAfter = Child<QLineEdit>(dlg, "edtPassword")->text();
        // A dialog left open after the click is cancelled here, so that the ShowLogin call below
        // can return with its result.
        if (run.stayedOpen)
            Click(dlg, "bbCancel");
    });
    // Both refused attempts and cancelled dialogs end here with a false result, as the tests
    // check.
    run.result = ZO_SC(ShowLogin, qApp);
    run.messages = rec.texts();
    return run;
}

// Other workstations: each user of the list marked active in USERS and, while the object lives,
// logged in on an attachment of its own. Ending the object is a workstation killed with its
// mark left behind.
struct Workstations {
    // One connection per attached user. Destroying the Workstations destroys these connections but
    // leaves the LAST_ACTIVE marks, which the tests treat as workstations that ended without
    // logging out.
    std::vector<std::unique_ptr<ZoConnection>> live;

    explicit Workstations(const QStringList& users, bool attached = true)
    {
        // Clearing every mark first makes the set of active users exactly the list passed in,
        // whatever earlier slots left behind.
        db().execute(QStringLiteral("UPDATE USERS SET LAST_ACTIVE = NULL"));
        for (const QString& u : users) {
            db().execute(
                QStringLiteral("UPDATE USERS SET LAST_ACTIVE = CURRENT_TIMESTAMP(0) WHERE USER_ID = ?"),
                { u });
            // With attached false, only the mark is written and no attachment holds it;
            // marksOfEndedWorkstationsDoNotCount uses this to show that a bare mark does not
            // count.
            if (!attached)
                continue;
            QString error;
            std::unique_ptr<ZoConnection> c(ZO_DA(OpenConnection, db().databasePath(),
                QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), &error));
            // On failure QVERIFY2 records it and returns from this constructor, so the remaining
            // users in the list are left unmarked.
            QVERIFY2(c, qPrintable(error));
            // Ties user u to this attachment. The later tests show that the active-user count only
            // includes marks whose attachment still exists.
            zo::sc::MarkSessionAttachment(*c, u);
            live.push_back(std::move(c));
        }
    }
};

// others(3) gives other0, other1 and other2; initTestCase creates ten of them, so any count up to
// ten can be set up.
QStringList others(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("other%1").arg(i);
    return out;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    SuiteDatabase fx;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fx.open());
        // locked gets the extra true argument, which refusedLogins shows to be a disabled account.
        QVERIFY(AddUser(QStringLiteral("clerk"), QStringLiteral("pass1"), 3));
        QVERIFY(AddUser(QStringLiteral("locked"), QStringLiteral("pass2"), 3, true));
        QVERIFY(AddUser(QStringLiteral("twin"), QStringLiteral("pass3"), 3));
        // A second twin row with the same password: refusedLogins expects two matching rows to be
        // refused with the unknown-user text, not resolved to one of them.
        QVERIFY(AddUser(QStringLiteral("twin"), QStringLiteral("pass3"), 2));
        // nopass has a blank password, yet logging in with a blank password box still gets the
        // same refusal as any other blank box.
        QVERIFY(AddUser(QStringLiteral("nopass"), QString(), 3));
        for (const QString& u : others(10))
            QVERIFY(AddUser(u, QStringLiteral("x1"), 3));
    }
    void cleanupTestCase() { fx.close(false); }

    // The attempts counter never resets: these three clicks come first in the process.
    void thirdClickWithWrongPasswordClosesTheDialog()
    {
        // A wrong password keeps the dialog open with the user id kept and only the password box
        // emptied.
        LoginRun r = tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("wrong"));
        QCOMPARE(r.messages, QStringList { text(3405) });
        QVERIFY(r.stayedOpen);
        QCOMPARE(r.userAfter, QStringLiteral("clerk"));
        QCOMPARE(r.passwordAfter, QString());
        QVERIFY(!r.result);

        // A blank password also counts toward the limit: after it, the next wrong click is the
        // third and closes the dialog.
        r = tryLogin(recorder, QStringLiteral("clerk"), QString());
        QCOMPARE(r.messages, QStringList { text(3403) });
        QVERIFY(r.stayedOpen);

        r = tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("wrong"));
        QCOMPARE(r.messages, QStringList { text(3405) });
        QVERIFY(!r.stayedOpen);
        QVERIFY(!r.result);
        // Closing the dialog after the third attempt is logged with text 3207 as the newest event.
        QCOMPARE(eventTexts().last(), text(3207));
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
    }

    // Each row fails the letters-and-digits check: blanks, a space, a quote and a sign. The quote
    // row shows that such input is refused before it can take part in any query text.
    void onlyLettersAndDigitsAreChecked_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("blank user id") << ""
                                       << "pass1";
        QTest::newRow("blank password") << "clerk"
                                        << "";
        QTest::newRow("space in user id") << "cl erk"
                                          << "pass1";
        QTest::newRow("quote in user id") << "clerk' OR '1'='1"
                                          << "pass1";
        QTest::newRow("sign in password") << "clerk"
                                          << "pass1!";
        QTest::newRow("user without password") << "nopass"
                                               << "";
    }
    void onlyLettersAndDigitsAreChecked()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        const LoginRun r = tryLogin(recorder, user, password);
        QCOMPARE(r.messages, QStringList { text(3403) });
        QVERIFY(r.stayedOpen); // never closes the dialog, whatever the attempts
        // Both boxes are emptied whatever was typed, whereas a wrong password keeps the user id.
        QCOMPARE(r.userAfter, QString());
        QCOMPARE(r.passwordAfter, QString());
        QVERIFY(!r.result);
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("message");
        QTest::newRow("unknown user") << "nobody"
                                      << "pass1" << 3405;
        // User ids are compared case by case, so CLERK is refused like an unknown user even though
        // clerk exists with pass1.
        QTest::newRow("user id in other case") << "CLERK"
                                               << "pass1" << 3405;
        // Two rows that match both id and password are refused rather than resolved to one
        // account.
        QTest::newRow("two rows with one id and password") << "twin"
                                                           << "pass3" << 3405;
        QTest::newRow("disabled account") << "locked"
                                          << "pass2" << 3415;
    }
    void refusedLogins()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, message);
        const LoginRun r = tryLogin(recorder, user, password);
        QCOMPARE(r.messages, QStringList { text(message) });
        QVERIFY(!r.result);
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
        // A refused login must leave no LAST_ACTIVE mark on any row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE LAST_ACTIVE IS NOT NULL")), 0);
    }

    void disabledAccountIsLogged()
    {
        tryLogin(recorder, QStringLiteral("locked"), QStringLiteral("pass2"));
        // Besides the 3415 message that refusedLogins checks, a disabled account writes text 3213
        // to the event log.
        QVERIFY(eventTexts().contains(text(3213)));
    }

    void tenOtherActiveUsersRefuseTheLogin()
    {
        // The object lives until the end of the slot, so all ten attachments stay open during the
        // attempt. At ten others the login is refused, the dialog closes anyway, and event 3205 is
        // logged.
        const Workstations active(others(10));
        const LoginRun r = tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("pass1"));
        QCOMPARE(r.messages, QStringList { text(3404) });
        QVERIFY(!r.stayedOpen);
        QVERIFY(!r.result);
        QVERIFY(eventTexts().contains(text(3205)));
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
    }

    void nineOtherActiveUsersLetItIn()
    {
        QStringList active = others(9);
        active << QStringLiteral("clerk"); // the user himself is not counted
        // Nine others plus clerk's own mark: since clerk is not counted, nine are under the limit
        // and the login goes through, while ten in the test above are refused.
        const Workstations live(active);
        const LoginRun r = tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("pass1"));
        QVERIFY(r.result);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(ZO_SC(GetSessionUserID), QStringLiteral("clerk"));
        // clerk still has exactly one marked row after logging in over its own earlier mark.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM USERS WHERE USER_ID = 'clerk' AND LAST_ACTIVE IS NOT NULL")),
            1);
        // Newest event first by ID, so first() is the login just made: text 3206, module Security,
        // type 1, user clerk.
        auto ds = db().query(
            QStringLiteral("SELECT EVENT, MODULE, EVENT_TYPE, USER_ID FROM EVENTLOG ORDER BY ID DESC"));
        ds->first();
        QCOMPARE(ds->field("EVENT").asString(), text(3206));
        QCOMPARE(ds->field("MODULE").asString(), QStringLiteral("Security"));
        QCOMPARE(ds->field("EVENT_TYPE").asInteger(), 1);
        QCOMPARE(ds->field("USER_ID").asString(), QStringLiteral("clerk"));
        // Features follow the level read at login.
        QVERIFY(ZO_SC(CheckFeatureAccess, QStringLiteral("POS")));
        QVERIFY(!ZO_SC(CheckFeatureAccess, QStringLiteral("USER_MANAGER")));
    }

    // Depends on the previous slot leaving clerk logged in; Qt runs the slots in the order they
    // are declared.
    void logoutEndsTheSession()
    {
        recorder.clear();
        ZO_SC(Logout);
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM USERS WHERE USER_ID = 'clerk' AND LAST_ACTIVE IS NOT NULL")),
            0);
        // Every feature is refused; the menus asking for each of them bring one message only.
        for (const char* code : { "POS", "EXIT", "HELP", "SALE", "NO_SUCH" })
            QVERIFY(!ZO_SC(CheckFeatureAccess, QLatin1String(code)));
        // The recorder was cleared before Logout, so this single text covers both the logout and
        // all five refused checks.
        QCOMPARE(recorder.texts(), QStringList { text(3402) });
    }

    void cancelLeavesTheSessionAsItWas()
    {
        // Cancelling the dialog over an existing session keeps clerk as the session user and adds
        // exactly one event, text 3208.
        QVERIFY(test::LogIn(QStringLiteral("clerk"), QStringLiteral("pass1")));
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG"));
        WhenShown("TLoginDlg", [](QWidget* dlg) { Click(dlg, "bbCancel"); });
        QVERIFY(!ZO_SC(ShowLogin, qApp));
        QCOMPARE(ZO_SC(GetSessionUserID), QStringLiteral("clerk"));
        // before is the row count, so mid(before) takes only the events written during the cancel,
        // given that eventTexts lists them oldest first.
        QCOMPARE(eventTexts().mid(before), QStringList { text(3208) });
        test::LogOut();
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
    }

    // Workstations killed while logged in leave their marks; only attachments that still exist
    // count, so the next user gets in.
    void marksOfEndedWorkstationsDoNotCount()
    {
        {
            // The block destroys the ten connections at its closing brace; the next line confirms
            // that all ten marks remain.
            const Workstations killed(others(10));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE LAST_ACTIVE IS NOT NULL")), 10);
        const LoginRun r = tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("pass1"));
        QVERIFY(r.result);
        QVERIFY(r.messages.isEmpty());
        test::LogOut();
        // Ten marks with no attachment behind any of them still let clerk in.
        const Workstations marksOnly(others(10), false);
        QVERIFY(tryLogin(recorder, QStringLiteral("clerk"), QStringLiteral("pass1")).result);
        test::LogOut();
    }

    // The heartbeat renews the session user's mark, and leaves a save's open transaction alone.
    void heartbeatRenewsTheMark()
    {
        QVERIFY(test::LogIn(QStringLiteral("clerk"), QStringLiteral("pass1")));
        const QString aged = QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'clerk' "
                                            "AND LAST_ACTIVE < DATEADD(MINUTE, -30, CURRENT_TIMESTAMP)");
        // Ageing clerk's mark by an hour makes the aged query match, so any renewal shows up as a
        // count change from 1 to 0.
        db().execute(QStringLiteral(
            "UPDATE USERS SET LAST_ACTIVE = DATEADD(HOUR, -1, CURRENT_TIMESTAMP) WHERE USER_ID = 'clerk'"));
        QVERIFY(db().startTransaction());
        zo::sc::KeepSessionAlive(db(), QStringLiteral("clerk"));
        // After the rollback the mark is still an hour old, so a heartbeat run inside the open
        // transaction did not renew it.
        QVERIFY(db().rollback());
        QCOMPARE(count(aged), 1);
        // With no transaction open, the heartbeat brings the mark back within the last 30 minutes.
        zo::sc::KeepSessionAlive(db(), QStringLiteral("clerk"));
        QCOMPARE(count(aged), 0);
        test::LogOut();
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM USERS WHERE USER_ID = 'clerk' AND LAST_ACTIVE IS NOT NULL")),
            0);
    }
};

// QTEST_MAIN runs the slots in declaration order. That order matters here because the slots share
// the session, the marks and an attempts counter that never resets.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
