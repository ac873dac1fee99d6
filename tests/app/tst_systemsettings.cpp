// System Settings: OK in both forms (a quote in a company line), the banner kept when its tab is
// never visited, Test Connection in the menu form, and the Database Tool's commit and rollback.

#include "AppTestUtil.h"
#include "app/ConnectionOwner.h"
#include "app/TfrmSystemSettings.h"
#include "app/core/SystemSettingsLogic.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"
#include "tests/support/SmallDisk.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zo;
using namespace zo::app;

// Drives the System Settings window through its widgets on the fixture's database and checks what
// reaches kv7.ini, the COMPANY row and the stored settings, and which messages the recorder
// caught. initTestCase logs in a level-1 user and sets the program's login to SYSDBA, which later
// tests compare against to show that a failed connection test left the program's own login alone.
// Every window is built on the same connection owner; calling hideMenuTabs before show turns it
// into the start-up form. The ini file, the COMPANY row and the connection carry from one test to
// the next, so tests that disconnect or repoint the shared connection reconnect it to the
// fixture's database before they end. init empties the recorder before each test.
class TestSystemSettings : public QObject {
    Q_OBJECT
    zo::test::DatabaseFixture fx;
    // Stands in for the message boxes; tests read its texts and kinds, and init clears it so each
    // test sees only its own messages.
    zo::test::MessageRecorder rec;
    SharedConnectionOwner connection;

    // The query has no WHERE, so it reads whichever COMPANY row comes first; other tests check
    // that the table holds exactly one row. The column name goes straight into the SQL text, so
    // only literal column names are passed.
    QString company(const char* column)
    {
        return zo::test::Shared()
            ->queryValue(QStringLiteral("SELECT %1 FROM COMPANY").arg(QLatin1String(column)))
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every test uses the fixture's database, so nothing else is worth doing if it was not
        // made.
        QVERIFY(fx.ok);
        zoSc::binding().load();
        QVERIFY(zo::test::AddUser(apptest::kBoss, apptest::kBossPassword, 1));
        // The level-1 login is what makes the Database Tool tab visible;
        // databaseToolHiddenWithoutTheFeature hides it by taking level 1 out of the feature's
        // levels.
        QVERIFY(apptest::logIn(apptest::kBoss, apptest::kBossPassword));
        // The tests that type a login into the window use these same values, and the failed-test
        // cases check DatabaseUser is still SYSDBA afterwards.
        DatabaseUser = QStringLiteral("SYSDBA");
        DatabasePassword = QStringLiteral("masterkey");
    }
    void init() { rec.clear(); }

    void startupFormWritesOnlyTheConnection()
    {
        const QString line1 = company("LINE1");
        SetSetting(zo::test::db(), "POLE_BANNER", "Welcome");
        TfrmSystemSettings frm(connection);
        // Called before show, so the window opens in its start-up form; isMenuForm below confirms
        // it.
        frm.hideMenuTabs();
        frm.show();
        QVERIFY(!frm.isMenuForm());
        QVERIFY(frm.isTabShown(frm.tstDBTool));
        // Typed into a company field the start-up form must not save; LINE1 is compared with its
        // earlier value below.
        frm.edtLine1->setText("ignored");
        // Checking Remote enables the server name and disables Browse.
        frm.ckbRemote->click();
        QVERIFY(frm.edtServerName->isEnabled());
        QVERIFY(!frm.btnBrowse->isEnabled());
        frm.edtServerName->setText("shop-server");
        frm.edtDBPath->setText("/data/shop.fdb");
        frm.edtUserName->setText("clerk");
        frm.edtPassword->setText("pw");
        frm.bbClose->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        const ConnectionSettings s = ReadConnectionSettings();
        // The server and path are joined with a colon: "shop-server" and "/data/shop.fdb" give
        // "shop-server:/data/shop.fdb".
        QCOMPARE(s.fullPath(), QStringLiteral("shop-server:/data/shop.fdb"));
        QCOMPARE(s.userName, QStringLiteral("clerk"));
        QCOMPARE(s.password, QStringLiteral("pw"));
        QCOMPARE(company("LINE1"), line1);
        QCOMPARE(GetSetting(zo::test::db(), "POLE_BANNER"), QStringLiteral("Welcome"));
        QVERIFY(rec.messages.isEmpty());
    }

    void blankPathKeepsTheWindowOpen()
    {
        WriteIniString("GENERAL", "DBPATH", "/keep.fdb");
        TfrmSystemSettings frm(connection);
        frm.hideMenuTabs();
        frm.show();
        frm.edtDBPath->clear();
        // With an empty path, Test Connection is disabled.
        QVERIFY(!frm.btnTest->isEnabled());
        frm.bbClose->click();
        QCOMPARE(rec.texts(), QStringList { "Database path cannot be blank!" });
        QVERIFY(frm.isVisible());
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), QStringLiteral("/keep.fdb"));
    }

    // A pasted value with a line break is not saved; Close says why and stays open.
    void lineBreakInAFieldKeepsTheWindowOpen()
    {
        WriteIniString("GENERAL", "SERVERNAME", "old-server");
        WriteIniString("GENERAL", "DBPATH", "/keep.fdb");
        TfrmSystemSettings frm(connection);
        frm.hideMenuTabs();
        frm.show();
        // Besides the line break, the pasted text carries a section header and a key; had it been
        // saved, kv7.ini would have gained a SALE section with that key, which the last check
        // rules out.
        frm.edtServerName->setText("shop-server\n[SALE]\nPOLE_DISPLAY_DEVICE=/dev/ttyS9");
        frm.edtDBPath->setText("/data/new.fdb");
        frm.bbClose->click();
        QCOMPARE(rec.texts(),
            QStringList { "Server Name holds a line break or another control character that cannot be "
                          "saved. Please retype it on one line." });
        QVERIFY(frm.isVisible());
        QCOMPARE(ReadIniString("GENERAL", "SERVERNAME"), QStringLiteral("old-server"));
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), QStringLiteral("/keep.fdb"));
        QCOMPARE(ReadIniString("SALE", "POLE_DISPLAY_DEVICE"), QString());
    }

    // kv7.ini on a full disk: Close says the settings were not saved and stays open.
    void fullDiskKeepsTheWindowOpen()
    {
        // A file system small enough to fill; where none can be made, the test is skipped rather
        // than failed.
        test::SmallDisk disk(64);
        if (!disk.ok())
            QSKIP(qPrintable("no small file system for the full-disk case: " + disk.reason()));
        // Kept so the real config folder can be put back after the window is gone.
        const QByteArray configDir = qgetenv("ZENTORO_CONFIG_DIR");
        qputenv("ZENTORO_CONFIG_DIR", QFile::encodeName(disk.filePath("cfg")));
        // Written before the disk is filled, so kv7.ini already exists there with an older path.
        QVERIFY(WriteIniString("GENERAL", "DBPATH", "/keep.fdb"));
        QVERIFY(disk.fill());
        {
            // Built in a scope of its own, so the window is destroyed while the config folder
            // still points at the full disk.
            TfrmSystemSettings frm(connection);
            frm.hideMenuTabs();
            frm.show();
            frm.edtDBPath->setText("/data/new.fdb");
            frm.bbClose->click();
            QVERIFY(frm.isVisible());
        }
        // Read before the variable is restored, so the expected path is the one on the full disk
        // that the message names.
        const QString ini = IniFilePath();
        qputenv("ZENTORO_CONFIG_DIR", configDir);
        QCOMPARE(rec.texts().size(), 1);
        QVERIFY2(
            rec.texts().first().startsWith("The connection settings could not be saved in '" + ini + "'"),
            qPrintable(rec.texts().first()));
    }

    void uncheckingRemoteEmptiesTheServer()
    {
        WriteIniString("GENERAL", "SERVERNAME", "old-server");
        WriteIniString("GENERAL", "DBPATH", fx.dbPath);
        TfrmSystemSettings frm(connection);
        frm.hideMenuTabs();
        frm.show();
        // A stored server name opens the window with Remote checked and the name shown.
        QVERIFY(frm.ckbRemote->isChecked());
        QCOMPARE(frm.edtServerName->text(), QStringLiteral("old-server"));
        frm.ckbRemote->click();
        // Unchecking Remote clears the name, so OK writes an empty SERVERNAME rather than keeping
        // the old one.
        QVERIFY(frm.edtServerName->text().isEmpty());
        frm.bbClose->click();
        QCOMPARE(ReadIniString("GENERAL", "SERVERNAME"), QString());
    }

    void menuFormSavesAndReloadsEveryField()
    {
        // An empty server and the fixture's path, so the reloaded DBPath field below compares with
        // fx.dbPath alone.
        WriteIniString("GENERAL", "SERVERNAME", "");
        WriteIniString("GENERAL", "DBPATH", fx.dbPath);
        SetSetting(zo::test::db(), "POLE_BANNER", "Old banner");
        {
            TfrmSystemSettings frm(connection);
            frm.show();
            QVERIFY(frm.isMenuForm());
            QVERIFY(frm.isTabShown(frm.tstDBTool)); // the administrator may use it
            // Apostrophes in several fields check that quoted text reaches the database unchanged.
            frm.edtLine1->setText("O'Neil Motor Parts");
            frm.edtLine2->setText("12, Jalan 'Besar'");
            frm.edtLine3->setText("Line three");
            frm.edtLine4->setText("Tel: 03-1234");
            frm.edtCompanyCode->setText("ONM");
            frm.edtTagPriceHeader->setText("O'NEIL");
            frm.edtPrefixDO->setText("DO-");
            frm.edtPrefixCB->setText("CB-");
            frm.edtPrefixCN->setText("CN-");
            frm.edtPrefixDN->setText("DN-");
            frm.edtPrefixOR->setText("OR-");
            frm.edtPrefixInv->setText("IV-");
            frm.edtPrefixAS->setText("AS-");
            frm.edtCompanyLogo->setText("/srv/logo.bmp");
            frm.cbxPrintTagPreview->setChecked(true);
            frm.cbxAutoPromptLastPrice->setChecked(false);
            // The banner is loaded when its tab is shown; okWithoutVisitingPoleKeepsTheBanner
            // covers OK without showing it.
            frm.PageControl1->setCurrentWidget(frm.tbsPole);
            QCOMPARE(frm.edtBanner->text(), QStringLiteral("Old banner"));
            frm.edtBanner->setText("Sale: 10% off 'brakes'");
            frm.PageControl1->setCurrentWidget(frm.tbsCompany); // leaving the tab keeps the text
            frm.bbClose->click();
            QCOMPARE(frm.result(), int(QDialog::Accepted));
        }
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(company("LINE1"), QStringLiteral("O'Neil Motor Parts"));
        QCOMPARE(company("TAG_PRICE_HEADER"), QStringLiteral("O'NEIL"));
        // The AS prefix field is stored in the STATEMENT_NUMBER_PREFIX column.
        QCOMPARE(company("STATEMENT_NUMBER_PREFIX"), QStringLiteral("AS-"));
        QCOMPARE(GetSetting(zo::test::db(), "POLE_BANNER"), QStringLiteral("Sale: 10% off 'brakes'"));
        QCOMPARE(GetSetting(zo::test::db(), "COMPANY_LOGO"), QStringLiteral("/srv/logo.bmp"));
        // An unchecked box is stored as "0".
        QCOMPARE(GetSetting(zo::test::db(), "AUTO_PROMPT_CUSTOMER_LAST_PRICE"), QStringLiteral("0"));
        // The tag-preview choice goes to kv7.ini's STOCK section, not to the database.
        QVERIFY(ReadIniBool("STOCK", "PRINT_TAG_SHOW_PREVIEW"));

        // A new window shows what was saved.
        TfrmSystemSettings again(connection);
        again.show();
        // Each field of the new window paired with the text typed into the first one; the loop
        // compares them one by one.
        const std::pair<QLineEdit*, QString> expected[] = {
            { again.edtLine1, "O'Neil Motor Parts" },
            { again.edtLine2, "12, Jalan 'Besar'" },
            { again.edtLine3, "Line three" },
            { again.edtLine4, "Tel: 03-1234" },
            { again.edtCompanyCode, "ONM" },
            { again.edtTagPriceHeader, "O'NEIL" },
            { again.edtPrefixDO, "DO-" },
            { again.edtPrefixCB, "CB-" },
            { again.edtPrefixCN, "CN-" },
            { again.edtPrefixDN, "DN-" },
            { again.edtPrefixOR, "OR-" },
            { again.edtPrefixInv, "IV-" },
            { again.edtPrefixAS, "AS-" },
            { again.edtCompanyLogo, "/srv/logo.bmp" },
            { again.edtDBPath, fx.dbPath },
        };
        for (const auto& [edit, text] : expected)
            QCOMPARE(edit->text(), text);
        QVERIFY(again.cbxPrintTagPreview->isChecked());
        QVERIFY(!again.cbxAutoPromptLastPrice->isChecked());
    }

    void okWithoutVisitingPoleKeepsTheBanner()
    {
        // The banner is set only in the database; this window never shows the Pole tab, so OK must
        // not overwrite it.
        SetSetting(zo::test::db(), "POLE_BANNER", "Keep me");
        TfrmSystemSettings frm(connection);
        frm.show();
        frm.bbClose->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(GetSetting(zo::test::db(), "POLE_BANNER"), QStringLiteral("Keep me"));
    }

    // The company record is saved whole or not at all: a prefix too long for its column, after six
    // columns that fit, is reported and leaves every column as it was.
    void failedCompanyUpdateLeavesTheRecordAsItWas()
    {
        const QString line1 = company("LINE1"), line2 = company("LINE2");
        TfrmSystemSettings frm(connection);
        frm.show();
        frm.edtLine2->setText("Second line not saved");
        // Sixty characters, longer than the DO prefix column, so that column's update fails after
        // earlier ones succeeded.
        frm.edtPrefixDO->setText(QString(60, QChar('d'))); // longer than the column
        frm.bbClose->click();
        QCOMPARE(rec.messages.size(), 1);
        // The message opens with the failing field's label and ends by saying nothing was saved.
        QVERIFY2(rec.texts().first().startsWith("Update DO Number Prefix failed!\n\n"),
            qPrintable(rec.texts().first()));
        QVERIFY(rec.texts().first().endsWith("The company details were not saved."));
        QCOMPARE(rec.messages.first().kind, MsgKind::Error);
        QCOMPARE(company("LINE1"), line1);
        // LINE2 was changed in the window before the failing prefix, yet it is unchanged, so the
        // whole update was undone.
        QCOMPARE(company("LINE2"), line2);
        QVERIFY(company("DO_NUMBER_PREFIX") != QString(60, QChar('d')));
        // The window stays open with what was typed.
        QVERIFY(frm.isVisible());
        QCOMPARE(frm.edtLine2->text(), QStringLiteral("Second line not saved"));
    }

    void failedTestConnectionKeepsTheProgramConnected()
    {
        TfrmSystemSettings frm(connection);
        frm.show();
        // A missing file and an unknown user make the test fail for certain.
        frm.edtDBPath->setText(fx.dbPath + ".missing");
        frm.edtUserName->setText("nobody");
        frm.btnTest->click();
        QCOMPARE(rec.texts(), QStringList { "Connection Test FAILED!" });
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ZO_DA(GetDBPath), fx.dbPath);
        QCOMPARE(DatabaseUser, QStringLiteral("SYSDBA"));
        // A query still runs, so the program's connection is usable, not only marked connected.
        QCOMPARE(zo::test::Shared()->queryValue("SELECT COUNT(*) FROM COMPANY").toInt(), 1);
    }

    // A database of an earlier release (scripts up to 7) or of a later one (a version this program
    // does not know) is refused by the switch as start-up refuses it: its message, then the test
    // failed, and the program stays on the database it runs on.
    void aDatabaseOfAnotherReleaseIsRefused_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older") << true;
        QTest::newRow("newer") << false;
    }
    void aDatabaseOfAnotherReleaseIsRefused()
    {
        QFETCH(bool, older);
        // Seven scripts give an older database; 999 runs them all, and a version row of 999 is
        // then added to make it newer.
        const QString path = zo::test::CreateTestDatabaseUpTo(
            fx.workspace, older ? "older.fdb" : "newer.fdb", older ? 7 : 999);
        QVERIFY(!path.isEmpty());
        if (!older) {
            QVERIFY(zo::test::ConnectShared(path));
            QCOMPARE(zo::test::Shared()->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (999)"), 1);
            // The version row is written through the shared connection, which is then moved back
            // to the fixture's database that the checks below expect.
            QVERIFY(zo::test::ConnectShared(fx.dbPath));
        }
        // Kept to show that a refused test leaves the report database path as it was.
        const QString reportPath = ReportDBPath;
        TfrmSystemSettings frm(connection);
        frm.show();
        frm.edtDBPath->setText(path);
        frm.edtUserName->setText("SYSDBA");
        frm.edtPassword->setText("masterkey");
        frm.btnTest->click();
        const QStringList texts = rec.texts();
        // Two messages: the refusal, then the failed test.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(rec.messages.first().kind, MsgKind::Error);
        if (older)
            QVERIFY2(texts.first().contains("older than this program")
                    && texts.first().contains("008_day_times.sql")
                    && texts.first().contains(
                        "--upgrade " + path + " --db-user SYSDBA --db-password PASSWORD"),
                qPrintable(texts.first()));
        else
            QVERIFY2(texts.first().contains("newer than this program") && texts.first().contains("(999)"),
                qPrintable(texts.first()));
        QCOMPARE(texts.last(), QStringLiteral("Connection Test FAILED!"));
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ZO_DA(GetDBPath), fx.dbPath);
        QCOMPARE(DatabaseUser, QStringLiteral("SYSDBA"));
        QCOMPARE(ReportDBPath, reportPath);
        QCOMPARE(zo::test::Shared()->queryValue("SELECT COUNT(*) FROM COMPANY").toInt(), 1);
    }

    // A database the connection test refused as of another release is not saved by OK, in either
    // form: kv7.ini stays byte for byte as it was, the window stays open with what was typed, and
    // says why. Another database typed after it is saved.
    void aRefusedDatabaseIsNotSaved_data()
    {
        QTest::addColumn<bool>("startupForm");
        QTest::newRow("menu form") << false;
        QTest::newRow("start-up form") << true;
    }
    void aRefusedDatabaseIsNotSaved()
    {
        QFETCH(bool, startupForm);
        const QString path = fx.workspace.filePath("newer.fdb");
        // Reuses newer.fdb when an earlier test made it; otherwise it is made here the same way,
        // and the connection is returned to the fixture's database.
        if (!QFile::exists(path)) {
            QCOMPARE(zo::test::CreateTestDatabaseUpTo(fx.workspace, "newer.fdb", 999), path);
            QVERIFY(zo::test::ConnectShared(path));
            QCOMPARE(zo::test::Shared()->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (999)"), 1);
            QVERIFY(zo::test::ConnectShared(fx.dbPath));
        }
        WriteIniString("GENERAL", "SERVERNAME", "");
        WriteIniString("GENERAL", "DBPATH", fx.dbPath);
        WriteIniString("GENERAL", "DBUSERNAME", "SYSDBA");
        // Reads the raw bytes so the comparison below is byte for byte; an unreadable file gives
        // an empty array.
        const auto iniBytes = [] {
            QFile f(IniFilePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = iniBytes();
        // Proves the file exists with content, so the equality at the end cannot pass on two empty
        // reads.
        QVERIFY(!before.isEmpty());

        TfrmSystemSettings frm(connection);
        if (startupForm)
            frm.hideMenuTabs();
        frm.show();
        frm.edtDBPath->setText(path);
        frm.edtUserName->setText("SYSDBA");
        frm.edtPassword->setText("masterkey");
        // The test runs first, so the window knows this database was refused when OK is clicked.
        frm.btnTest->click();
        QCOMPARE(rec.texts().last(), QStringLiteral("Connection Test FAILED!"));
        // Cleared so the message from OK is the only one counted.
        rec.clear();
        frm.bbClose->click();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().kind, MsgKind::Warning);
        QVERIFY2(rec.texts().first().startsWith("The connection settings were not saved: the connection test "
                                                "refused the database '"
                     + path + "'"),
            qPrintable(rec.texts().first()));
        QVERIFY(frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QCOMPARE(frm.edtDBPath->text(), path);
        QCOMPARE(iniBytes(), before);

        // Another database is saved as ever.
        rec.clear();
        // A path other than the refused one is saved as usual.
        frm.edtDBPath->setText(fx.dbPath + ".other");
        frm.bbClose->click();
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), fx.dbPath + ".other");
        // Puts the fixture's path back for later tests, and the connection too in case the
        // start-up form's test left it disconnected.
        WriteIniString("GENERAL", "DBPATH", fx.dbPath);
        if (!ZO_DA(IsConnected))
            QVERIFY(zo::test::ConnectShared(fx.dbPath));
    }

    void passedTestConnectionInTheMenuFormStaysConnected()
    {
        TfrmSystemSettings frm(connection);
        frm.show();
        frm.edtDBPath->setText(fx.dbPath);
        frm.edtUserName->setText("SYSDBA");
        frm.edtPassword->setText("masterkey");
        frm.btnTest->click();
        QCOMPARE(rec.texts(), QStringList { "Connection Test PASSED!" });
        // Even after Cancel, the menu form's successful test leaves the program connected.
        frm.bbCancel->click();
        QVERIFY(ZO_DA(IsConnected));
    }

    void startupFormTestLeavesTheDatabaseDisconnected()
    {
        TfrmSystemSettings frm(connection);
        frm.hideMenuTabs();
        frm.show();
        frm.edtDBPath->setText(fx.dbPath);
        frm.edtUserName->setText("SYSDBA");
        frm.edtPassword->setText("masterkey");
        frm.btnTest->click();
        QCOMPARE(rec.texts(), QStringList { "Connection Test PASSED!" });
        // The start-up form's test disconnects after it passes, so the shared connection is
        // reopened for the tests that follow.
        QVERIFY(!ZO_DA(IsConnected));
        QVERIFY(zo::test::ConnectShared(fx.dbPath));
    }

    void databaseToolCommitsAndRollsBack()
    {
        TfrmSystemSettings frm(connection);
        frm.show();
        // Execute stays disabled until the query has text.
        QVERIFY(!frm.btnExecute->isEnabled());
        frm.mmoQuery->setPlainText("UPDATE COMPANY SET COMPANY_CODE = 'TOOL'");
        QVERIFY(frm.btnExecute->isEnabled());
        frm.btnExecute->click();
        QCOMPARE(rec.texts(), QStringList { "The SQL Query has been executed successfully!" });
        QCOMPARE(company("COMPANY_CODE"), QStringLiteral("TOOL"));
        // After a successful run no transaction is left open, so the update was committed.
        QVERIFY(!zo::test::Shared()->inTransaction());

        rec.clear();
        // A column that does not exist makes the statement fail; the tool reports it and leaves no
        // transaction open.
        frm.mmoQuery->setPlainText("UPDATE COMPANY SET NO_SUCH_COLUMN = 1");
        frm.btnExecute->click();
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(rec.texts().first().startsWith(
            "Failed to execute the SQL Query!\n\nPlease verify the SQL query."));
        QVERIFY(!zo::test::Shared()->inTransaction());
    }

    void databaseToolWaitsForAnOpenTransaction()
    {
        ZoConnection* c = zo::test::Shared();
        // An open transaction on the shared connection makes the tool refuse with a warning
        // instead of running the query.
        QVERIFY(c->startTransaction());
        TfrmSystemSettings frm(connection);
        frm.show();
        frm.mmoQuery->setPlainText("UPDATE COMPANY SET COMPANY_CODE = 'BUSY'");
        frm.btnExecute->click();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().kind, MsgKind::Warning);
        c->rollback();
        // The rollback would have undone BUSY anyway; the check only holds if the tool never
        // committed it.
        QVERIFY(company("COMPANY_CODE") != QStringLiteral("BUSY"));
    }

    void databaseToolHiddenWithoutTheFeature()
    {
        // The feature's level list no longer holds level 1, the logged-in user's level, so the tab
        // is hidden while the company tab stays.
        QVERIFY(zo::test::Shared()->execute(
                    "UPDATE FEATURE SET USER_LEVEL_IDS = ';2' WHERE FEATURE_CODE = 'DATABASE_TOOL'")
            == 1);
        TfrmSystemSettings frm(connection);
        frm.show();
        QVERIFY(!frm.isTabShown(frm.tstDBTool));
        QVERIFY(frm.isTabShown(frm.tbsCompany));
        // Puts level 1 back for any later use of the tool; the result is not checked.
        zo::test::Shared()->execute(
            "UPDATE FEATURE SET USER_LEVEL_IDS = ';1' WHERE FEATURE_CODE = 'DATABASE_TOOL'");
    }
};

// QtTest runs the private slots in the order they are declared, so what one test leaves in
// kv7.ini, the COMPANY row or the connection reaches the next.
QTEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
