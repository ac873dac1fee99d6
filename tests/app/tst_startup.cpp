// The start-up sequence: the connection loop over a database that is missing, then reachable,
// the settings window in its start-up form, the retry question, the login and the splash.

#include "AppTestUtil.h"
#include "app/StartUp.h"
#include "app/TfrmSystemSettings.h"
#include "foundation/IniFile.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace zo;
using namespace zo::app;

namespace {
const QString kRetry = QStringLiteral("Do you want to try a new setting and re-connect?");

// Answers the next start-up settings window: notes which tabs it shows, types a path, then OK
// (or Cancel when path is null).
void answerSettings(const QString& path, QStringList* tabsSeen)
{
    zo::test::WhenShown(QStringLiteral("frmSystemSettings"), [path, tabsSeen](QWidget* w) {
        auto* frm = qobject_cast<TfrmSystemSettings*>(w);
        QVERIFY(frm);
        if (tabsSeen) {
            tabsSeen->clear();
            for (int i = 0; i < frm->PageControl1->count(); ++i)
                if (frm->PageControl1->isTabVisible(i))
                    *tabsSeen << frm->PageControl1->tabText(i);
        }
        if (path.isNull()) {
            frm->bbCancel->click();
            return;
        }
        frm->edtDBPath->setText(path);
        frm->bbClose->click();
    });
}
} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
    zo::test::TestWorkspace ws;
    QString db;
    zo::test::MessageRecorder rec;

    // A database of an earlier release (the scripts up to 7) or of a later one (it records a
    // version this program does not know), made once each.
    QString anotherRelease(bool older)
    {
        const QString name = older ? "older.fdb" : "newer.fdb";
        if (QFile::exists(ws.filePath(name)))
            return ws.filePath(name);
        const QString path = zo::test::CreateTestDatabaseUpTo(ws, name, older ? 7 : 999);
        if (path.isEmpty() || older)
            return path;
        if (!zo::test::ConnectShared(path)
            || zo::test::Shared()->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (999)") != 1)
            return {};
        ZO_DA(DisconnectDB);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        db = zo::test::CreateTestDatabase(ws);
        QVERIFY(!db.isEmpty());
        zoSc::binding().load();
        QVERIFY(zo::test::ConnectShared(db));
        QVERIFY(zo::test::AddUser(apptest::kBoss, apptest::kBossPassword, 1));
        ZO_DA(DisconnectDB);
    }
    void init()
    {
        ZO_DA(DisconnectDB);
        rec.clear();
        QFile::remove(IniFilePath());
    }

    void emptyPathOpensStartupSettingsFirst()
    {
        QStringList tabs;
        answerSettings(db, &tabs);
        QCOMPARE(RunConnectionLoop(qApp), ConnectOutcome::Connected);
        QCOMPARE(tabs, (QStringList { "General", "Database Tool" }));
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ReportDBPath, db);
        // An empty login connects with the defaults file's login.
        QCOMPARE(DatabaseUser, DefaultDatabaseUser());
        QCOMPARE(DatabasePassword, DefaultDatabasePassword());
        QVERIFY(!DatabaseUser.isEmpty());
        QVERIFY(rec.messages.isEmpty());
    }

    void unreachableThenRetryWithNewSettings()
    {
        WriteIniString("GENERAL", "DBPATH", ws.filePath("missing.fdb"));
        // A login of the workstation's own that may read the database (its schema is checked).
        WriteIniString("GENERAL", "DBUSERNAME", "SYSDBA");
        QStringList tabs;
        answerSettings(db, &tabs); // only after the failed first attempt and Yes
        QCOMPARE(RunConnectionLoop(qApp), ConnectOutcome::Connected);
        QCOMPARE(rec.texts(), QStringList { kRetry });
        QCOMPARE(rec.messages.first().buttons, MsgButtons(mbYes | mbNo));
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), db);
        QCOMPARE(DatabaseUser, QStringLiteral("SYSDBA"));
    }

    void cancelledSettingsStillTryTheStoredValues()
    {
        WriteIniString("GENERAL", "DBPATH", ws.filePath("missing.fdb"));
        rec.answers = { mrYes, mrNo };
        answerSettings(QString(), nullptr);
        QCOMPARE(RunConnectionLoop(qApp), ConnectOutcome::Cancelled);
        // Both attempts used the stored (missing) database: asked twice, then No.
        QCOMPARE(rec.texts(), (QStringList { kRetry, kRetry }));
        QVERIFY(!ZO_DA(IsConnected));
    }

    void noEndsTheStartSilently()
    {
        WriteIniString("GENERAL", "DBPATH", ws.filePath("missing.fdb"));
        rec.answers = { mrNo };
        StartOptions o;
        o.pinProcessor = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::ConnectCancelled);
        QCOMPARE(rec.texts(), QStringList { kRetry });
        QVERIFY(!zo::test::VisibleWindows("FrmSplash").value(0));
    }

    void secondInstanceIsRefusedBeforeConnecting()
    {
        WriteIniString("GENERAL", "DBPATH", db);
        StartOptions o;
        o.pinProcessor = false;
        o.isFirstInstance = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::AlreadyRunning);
        QCOMPARE(rec.texts(), QStringList { "Zentoro is already running!" });
        QCOMPARE(rec.messages.first().kind, MsgKind::Error);
        QVERIFY(!ZO_DA(IsConnected));
    }

    void loginAfterConnectingWithTheSplashShown()
    {
        WriteIniString("GENERAL", "DBPATH", db);
        bool splashDuringLogin = false;
        zo::test::WhenShown(QStringLiteral("LoginDlg"),
            [&](QWidget*) { splashDuringLogin = zo::test::VisibleWindows("FrmSplash").value(0); });
        apptest::answerLogin(apptest::kBoss, apptest::kBossPassword);
        StartOptions o;
        o.pinProcessor = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::LoggedIn);
        QVERIFY(splashDuringLogin);
        QVERIFY(!zo::test::VisibleWindows("FrmSplash").value(0));
        QCOMPARE(ZO_SC(GetSessionUserID), apptest::kBoss);
        QCOMPARE(AppFolder, QDir::currentPath());
        ZO_SC(Logout);
    }

    void refusedLoginEndsTheStart()
    {
        WriteIniString("GENERAL", "DBPATH", db);
        apptest::answerLogin(apptest::kBoss, QStringLiteral("wrongpassword1"));
        StartOptions o;
        o.pinProcessor = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::LoginRefused);
        QVERIFY(ZO_SC(GetSessionUserID).isEmpty());
    }

    // A start on a database of a later release: its message, then Yes to a new setting opens
    // System Settings, where a good database is typed, and the start goes on to the login.
    void aStartOnANewerDatabaseReachesTheSettings()
    {
        const QString path = anotherRelease(false);
        QVERIFY(!path.isEmpty());
        WriteIniString("GENERAL", "DBPATH", path);
        WriteIniString("GENERAL", "DBUSERNAME", "SYSDBA");
        QStringList tabs;
        answerSettings(db, &tabs);
        apptest::answerLogin(apptest::kBoss, apptest::kBossPassword);
        StartOptions o;
        o.pinProcessor = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::LoggedIn);
        QCOMPARE(tabs, (QStringList { "General", "Database Tool" }));
        QCOMPARE(rec.messages.size(), 2);
        QVERIFY2(rec.texts().first().contains("newer than this program"), qPrintable(rec.texts().first()));
        QCOMPARE(rec.texts().last(), kRetry);
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ZO_DA(GetDBPath), db);
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), db);
        QCOMPARE(ZO_SC(GetSessionUserID), apptest::kBoss);
        ZO_SC(Logout);
    }

    // A database of an earlier release (scripts up to 7) or of a later one (a version this
    // program does not know) is refused before the login, with what to do, and the settings are
    // offered as for an unreachable one; No ends the start disconnected. (Last: its window
    // watchers stay armed after it.)
    void aDatabaseOfAnotherReleaseEndsTheStartWhenNoOtherIsChosen_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older") << true;
        QTest::newRow("newer") << false;
    }
    void aDatabaseOfAnotherReleaseEndsTheStartWhenNoOtherIsChosen()
    {
        QFETCH(bool, older);
        const QString path = anotherRelease(older);
        QVERIFY(!path.isEmpty());
        WriteIniString("GENERAL", "DBPATH", path);
        WriteIniString("GENERAL", "DBUSERNAME", "SYSDBA");
        auto loginShown = std::make_shared<bool>(false), settingsShown = std::make_shared<bool>(false);
        zo::test::WhenShown(QStringLiteral("LoginDlg"), [loginShown](QWidget* dlg) {
            if (dlg) {
                *loginShown = true;
                zo::test::Click(dlg, "bbCancel");
            }
        });
        zo::test::WhenShown(QStringLiteral("frmSystemSettings"), [settingsShown](QWidget* w) {
            if (w) {
                *settingsShown = true;
                qobject_cast<TfrmSystemSettings*>(w)->bbCancel->click();
            }
        });
        rec.answers = { mrOk, mrNo };
        StartOptions o;
        o.pinProcessor = false;
        QCOMPARE(RunStartSequence(qApp, o), StartOutcome::SchemaMismatch);
        QVERIFY(!*loginShown);
        QVERIFY(!*settingsShown);
        QVERIFY(!ZO_DA(IsConnected));
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.messages.first().kind, MsgKind::Error);
        QCOMPARE(rec.texts().last(), kRetry);
        QCOMPARE(rec.messages.last().buttons, MsgButtons(mbYes | mbNo));
        const QString text = rec.messages.first().text;
        if (older) {
            QVERIFY2(text.contains("008_day_times.sql, 009_fit_model.sql"), qPrintable(text));
            QVERIFY2(text.contains(QCoreApplication::applicationDirPath() + "/zo-createdb --upgrade " + path
                         + " --db-user SYSDBA --db-password PASSWORD"),
                qPrintable(text));
        } else {
            QVERIFY2(text.contains("newer than this program") && text.contains("(999)"), qPrintable(text));
        }
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), path);
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
