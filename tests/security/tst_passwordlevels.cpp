// Change Password (the checks in order, a wrong current password, the new password taking
// effect at the next login) and the User Level window (unique names on add and rename, delete).

#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/security/SecurityTestUtil.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace zo;
using namespace sectest;

namespace {

// Reads the stored password value; comparing it before and after shows whether a click changed the
// password.
QString storedHash(const QString& user)
{
    return db()
        .queryValue(QStringLiteral("SELECT USER_PASSWORD FROM USERS WHERE USER_ID = ?"), { user })
        .toString();
}

// The texts typed into the current, new and confirm boxes, in that order.
struct Typed {
    const char* current;
    const char* fresh;
    const char* confirm;
};

struct Outcome {
    QStringList messages;
    QString currentAfter, freshAfter, confirmAfter;
    bool open = false;
};

// Fills all three boxes and clicks Change once. It returns only this click's messages (the
// recorder is cleared first), the box contents after the click, and whether the dialog is still
// visible.
Outcome change(QWidget* dlg, test::MessageRecorder& rec, const Typed& t)
{
    rec.clear();
    type(dlg, "edtCurPwd", QLatin1String(t.current));
    type(dlg, "edtNewPwd", QLatin1String(t.fresh));
    type(dlg, "edtConfirmPwd", QLatin1String(t.confirm));
    Click(dlg, "bbChange");
    return { rec.texts(), Child<QLineEdit>(dlg, "edtCurPwd")->text(),
        Child<QLineEdit>(dlg, "edtNewPwd")->text(), Child<QLineEdit>(dlg, "edtConfirmPwd")->text(),
        dlg->isVisible() };
}

// Clicks every grid row whose first cell reads name; with no match nothing is clicked and the
// current row stays selected.
void chooseLevel(QWidget* frm, const QString& name)
{
    auto* grid = Child<QTableWidget>(frm, "dbgBrand");
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == name)
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
}

// Sorted by NAME, so comparisons do not depend on the order in which levels were added.
QStringList levelNames()
{
    return db().query(QStringLiteral("SELECT NAME FROM USER_LEVEL ORDER BY NAME"))->texts("NAME");
}

} // namespace

class TestPasswordLevels : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    SuiteDatabase fx;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fx.open());
        QVERIFY(AddUser(QStringLiteral("worker"), QStringLiteral("old1"), 3));
    }
    void cleanupTestCase() { fx.close(); }
    // Clears the messages before every slot, so each slot sees only its own.
    void init() { recorder.clear(); }

    void changePasswordNeedsALogin()
    {
        // Called with no login, it shows text 3401 and writes no 3201 event.
        ZO_SC(ChangePassword, qApp);
        QCOMPARE(recorder.texts(), QStringList { text(3401) });
        QVERIFY(!eventTexts().contains(text(3201)));
    }

    void changePassword()
    {
        QVERIFY(test::LogIn(QStringLiteral("worker"), QStringLiteral("old1")));
        const QString hashBefore = storedHash(QStringLiteral("worker"));
        QList<Outcome> out;
        QString hashAfterRefusals;
        // Seven clicks in one showing of the dialog, each breaking one rule in turn: blank
        // current, blank new, blank confirm, a space, a mismatch, a wrong current password, then a
        // valid change. The expected messages follow this order.
        WhenShown("TChangePasswordDlg", [&](QWidget* dlg) {
            out << change(dlg, recorder, { "", "new2", "new2" });
            out << change(dlg, recorder, { "old1", "", "new2" });
            out << change(dlg, recorder, { "old1", "new2", "" });
            out << change(dlg, recorder, { "old1", "new 2", "new 2" });
            out << change(dlg, recorder, { "old1", "new2", "new3" });
            out << change(dlg, recorder, { "wrong", "new2", "new2" });
            // Read after the six refusals and before the accepted click, to show that refusals
            // never write the password.
            hashAfterRefusals = storedHash(QStringLiteral("worker"));
            out << change(dlg, recorder, { "old1", "new2", "new2" });
        });
        // Counted before the dialog opens, so mid(eventsBefore) picks up exactly the events from
        // opening to closing: 3201, 3209, 3202.
        const int eventsBefore = count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG"));
        ZO_SC(ChangePassword, qApp);
        QCOMPARE(out.size(), 7);
        const int expected[] = { 3406, 3407, 3408, 3409, 3410, 3413, 3411 };
        for (int i = 0; i < 7; ++i)
            QCOMPARE(out[i].messages, QStringList { text(expected[i]) });
        // Only the seventh, accepted click closes the dialog.
        for (int i = 0; i < 6; ++i)
            QVERIFY(out[i].open);
        QVERIFY(!out[6].open);
        // Letters and digits only, and a wrong current password: all three boxes emptied.
        for (int i : { 3, 5 })
            QVERIFY(out[i].currentAfter.isEmpty() && out[i].freshAfter.isEmpty()
                && out[i].confirmAfter.isEmpty());
        // A mismatch keeps the current password and empties the other two.
        QCOMPARE(out[4].currentAfter, QStringLiteral("old1"));
        QVERIFY(out[4].freshAfter.isEmpty() && out[4].confirmAfter.isEmpty());
        QCOMPARE(hashAfterRefusals, hashBefore);
        QVERIFY(storedHash(QStringLiteral("worker")) != hashBefore);
        // The new value differs from the old one and verifies against new2 through VerifyPassword,
        // not by comparing text.
        QVERIFY(VerifyPassword(QStringLiteral("new2"), storedHash(QStringLiteral("worker"))));
        QCOMPARE(eventTexts().mid(eventsBefore), (QStringList { text(3201), text(3209), text(3202) }));
    }

    // Relies on changePassword having left worker logged in; the old password is now refused with
    // text 3405.
    void newPasswordTakesEffectAtTheNextLogin()
    {
        test::LogOut();
        QVERIFY(!test::LogIn(QStringLiteral("worker"), QStringLiteral("old1")));
        QVERIFY(recorder.texts().contains(text(3405)));
        QVERIFY(test::LogIn(QStringLiteral("worker"), QStringLiteral("new2")));
    }

    void userLevels()
    {
        // The user level window opens for a level that is permitted it.
        QVERIFY(test::LogInAsAdmin());
        QStringList afterDuplicateAdd, afterAdd, afterBadRename, afterRename, afterDelete;
        QStringList messages;
        QString total;
        WhenShown("TfrmUserLevel", [&](QWidget* frm) {
            auto* name = Child<QLineEdit>(frm, "dbeUserLevel");
            // Manager already exists, so this add changes nothing and records the first
            // already-exists message.
            Click(frm, "btnNewBrand");
            name->setText(QStringLiteral("Manager"));
            Click(frm, "btnAddUserLevel");
            afterDuplicateAdd = levelNames();
            Click(frm, "btnNewBrand");
            name->setText(QStringLiteral("Supervisor"));
            Click(frm, "btnAddUserLevel");
            afterAdd = levelNames();
            // Read after Supervisor is added, when four levels exist.
            total = Child<QLabel>(frm, "lblTotalUserLevel")->text();
            chooseLevel(frm, QStringLiteral("Supervisor"));
            // Renaming Supervisor to Cashier clashes, giving the second message, and the list
            // stays as it was after the add.
            name->setText(QStringLiteral("Cashier"));
            Click(frm, "nbPost");
            afterBadRename = levelNames();
            messages = recorder.texts();
            recorder.clear();
            chooseLevel(frm, QStringLiteral("Supervisor"));
            name->setText(QStringLiteral("Senior Cashier"));
            Click(frm, "nbPost");
            // Posting Manager without any change is accepted; its own name is not a clash.
            chooseLevel(frm, QStringLiteral("Manager"));
            Click(frm, "nbPost"); // its own name again is no clash
            afterRename = levelNames();
            chooseLevel(frm, QStringLiteral("Senior Cashier"));
            // Delete asks Delete record? with No as the default button; afterDelete shows that
            // Senior Cashier was removed.
            Click(frm, "nbDelete");
            afterDelete = levelNames();
            Click(frm, "btnClose");
        });
        ZO_SC(UserLevel, qApp);
        const QStringList shipped { "Administrator", "Cashier", "Manager" };
        QCOMPARE(afterDuplicateAdd, shipped);
        QCOMPARE(afterAdd, (QStringList { "Administrator", "Cashier", "Manager", "Supervisor" }));
        QCOMPARE(total, QStringLiteral("4"));
        QCOMPARE(messages, (QStringList { "User Level already exists!", "User Level already exists!" }));
        QCOMPARE(afterBadRename, afterAdd);
        QCOMPARE(afterRename, (QStringList { "Administrator", "Cashier", "Manager", "Senior Cashier" }));
        QCOMPARE(recorder.texts(), QStringList { "Delete record?" });
        QCOMPARE(recorder.messages.first().defaultButton, MsgButtons(mbNo)); // Enter keeps it
        QCOMPARE(afterDelete, shipped);
        const QStringList events = eventTexts();
        QVERIFY(events.contains(QStringLiteral("Open User Level")));
        // The window's closing is the newest event.
        QCOMPARE(events.last(), QStringLiteral("Close User Level"));
    }
};

QTEST_MAIN(TestPasswordLevels)
#include "tst_passwordlevels.moc"
