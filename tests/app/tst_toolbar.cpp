// The main window: menus and buttons by the logged-in level, the logged-out state, the function
// keys, Exit, Help, and the report designer with the start-up's login.

#include "AppTestUtil.h"
#include "app/ConnectionOwner.h"
#include "app/TFrmToolBar.h"
#include "app/TfrmReportDesigner.h"
#include "foundation/General.h"
#include "foundation/SharedSettings.h"
#include "report/ReportDesigner.h"
#include "tests/support/RealMessageBox.h"

#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace zo;

namespace {
// The toolbar buttons, in the order enabledButtons reports them. QCOMPARE on QStringList also
// compares order, so each expected button list in accessByLevel keeps this relative order, as the
// cashier row does.
const QStringList kButtons = { "tbSale", "tbInventory", "tbCustomer", "tbFinance", "tbUser", "tbAdmin",
    "tbExit", "tbAbout", "ToolButton3" };
// The top menus visible to the administrator and manager rows. visibleTops lists them in
// MainMenu's own action order, so this list has to follow that order to compare equal.
const QStringList kTops = { "F1Sale1", "F2Inventory1", "F3Customer1", "F4Finance1", "F5User1", "F6Admin1",
    "F10Exit1", "F11About1" };

// Filters kButtons down to the enabled buttons, keeping kButtons order. The result of findChild is
// used without a check, so every name must be a QToolButton child of the window.
QStringList enabledButtons(const TFrmToolBar& w)
{
    QStringList out;
    for (const QString& name : kButtons)
        if (w.findChild<QToolButton*>(name)->isEnabled())
            out << name;
    return out;
}

// Lists the object names of MainMenu's visible actions in the menu's order, including any action
// not named in kTops.
QStringList visibleTops(const TFrmToolBar& w)
{
    QStringList out;
    for (QAction* a : w.MainMenu->actions())
        if (a->isVisible())
            out << a->objectName();
    return out;
}

// Lists the object names of the menu's enabled actions in their menu order; the accessByLevel rows
// state them exactly.
QStringList enabledIn(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isEnabled())
            out << a->objectName();
    return out;
}
} // namespace

// Registered with QDesktopServices::setUrlHandler for the "file" scheme, so the help button's URL
// is recorded here instead of opening in a viewer. The handler is invoked by the slot name
// "openUrl", so that name must stay as it is.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void openUrl(const QUrl& url) { urls << url; }
};

class TestToolBar : public QObject {
    Q_OBJECT
    zo::test::DatabaseFixture fx;
    zo::test::MessageRecorder rec;
    // Passed to every TFrmToolBar the tests create.
    zo::app::SharedConnectionOwner connection;

    // Queues the user and password for the login prompt before UserLogIn runs, because the prompt
    // is answered while the click runs. A failed QCOMPARE here returns only from this helper, so
    // the calling test goes on.
    void logInThrough(TFrmToolBar& w, const QString& user, const QString& password)
    {
        apptest::answerLogin(user, password);
        w.UserLogInClick();
        QCOMPARE(ZO_SC(GetSessionUserID), user);
    }

private Q_SLOTS:
    // Adds users with levels 1, 2 and 3, which the administrator, manager and cashier rows of
    // accessByLevel_data rely on. The binding is loaded before ZO_SC is used in init and the
    // tests.
    void initTestCase()
    {
        QVERIFY(fx.ok);
        zoSc::binding().load();
        QVERIFY(zo::test::AddUser(apptest::kBoss, apptest::kBossPassword, 1));
        QVERIFY(zo::test::AddUser("manager", "manager1", 2));
        QVERIFY(zo::test::AddUser("cashier", "cashier1", 3));
    }
    // Each test starts logged out with no recorded messages. The isLoaded check keeps ZO_SC from
    // being called while the binding is not loaded.
    void init()
    {
        rec.clear();
        if (zoSc::binding().isLoaded() && !ZO_SC(GetSessionUserID).isEmpty())
            ZO_SC(Logout);
    }

    // One row per level: the visible top menus, the enabled buttons, and the enabled commands of
    // the Finance, Admin and Inventory menus. For the cashier, an empty financeCommands list makes
    // accessByLevel check only that UBS is disabled.
    void accessByLevel_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("tops");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("financeCommands");
        QTest::addColumn<QStringList>("adminCommands");
        QTest::addColumn<QStringList>("inventoryCommands");
        QTest::newRow("administrator") << apptest::kBoss << apptest::kBossPassword << kTops << kButtons
                                       << QStringList { "Invoice", "Statement", "Export1" }
                                       << QStringList { "UserManager2", "PermissionManager1", "UserLevel1",
                                              "EventLog1", "SystemSettings1", "ReportEditor1" }
                                       << QStringList { "Stock", "Return", "AddProd", "EditProd", "Vehicle",
                                              "Supplier", "Master", "InvReports" };
        QTest::newRow("manager") << "manager"
                                 << "manager1" << kTops << kButtons
                                 << QStringList { "Invoice", "Statement", "Export1" }
                                 << QStringList { "EventLog1" }
                                 << QStringList { "Stock", "Return", "AddProd", "EditProd", "Vehicle",
                                        "Supplier", "Master", "InvReports" };
        QTest::newRow("cashier") << "cashier"
                                 << "cashier1"
                                 << QStringList { "F1Sale1", "F2Inventory1", "F3Customer1", "F5User1",
                                        "F10Exit1", "F11About1" }
                                 << QStringList { "tbSale", "tbInventory", "tbCustomer", "tbUser", "tbExit",
                                        "tbAbout", "ToolButton3" }
                                 << QStringList {} << QStringList {} << QStringList { "Stock" };
    }
    void accessByLevel()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, tops);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, financeCommands);
        QFETCH(QStringList, adminCommands);
        QFETCH(QStringList, inventoryCommands);
        // Each row builds its own window, so no menu state carries over from the previous level.
        TFrmToolBar w(qApp, connection);
        w.show();
        logInThrough(w, user, password);
        QCOMPARE(visibleTops(w), tops);
        QCOMPARE(enabledButtons(w), buttons);
        QCOMPARE(enabledIn(w.F2Inventory1), inventoryCommands);
        QCOMPARE(enabledIn(w.F6Admin1), adminCommands);
        QCOMPARE(enabledIn(w.F5User1), (QStringList { "UserLogOut", "ChangeUserPassword" }));
        // Only the cashier row has no Finance commands; for the other rows, UBS and EMAS1 must be
        // enabled as well.
        if (!financeCommands.isEmpty()) {
            QCOMPARE(enabledIn(w.F4Finance1), financeCommands);
            QVERIFY(w.command("UBS")->isEnabled() && w.command("EMAS1")->isEnabled());
        } else {
            QVERIFY(!w.command("UBS")->isEnabled());
        }
        // A module button's click brings back nothing the level took away.
        w.tbSale->click();
        QCOMPARE(enabledButtons(w), buttons);
        QCOMPARE(enabledIn(w.F6Admin1), adminCommands);
        w.F1Sale1->hide();
        // A key for a menu the level cannot use opens nothing.
        w.handleFunctionKey(Qt::Key_F6);
        // F6 shows the Admin menu only when the level has the Admin button: true for the
        // administrator and manager, false for the cashier. The menu is hidden again so that it
        // does not stay open.
        QCOMPARE(w.F6Admin1->isVisible(), buttons.contains("tbAdmin"));
        w.F6Admin1->hide();
        // None of the clicks, keys or menu checks above may show a message.
        QVERIFY(rec.messages.isEmpty());
    }

    void logoutLeavesOnlyTheFourCommands()
    {
        TFrmToolBar w(qApp, connection);
        w.show();
        logInThrough(w, apptest::kBoss, apptest::kBossPassword);
        // The Yes answer is queued before the command, since the logout question is asked while
        // trigger() runs; its buttons must be Yes and Cancel.
        rec.answers = { mrYes };
        w.command("UserLogOut")->trigger();
        QCOMPARE(rec.texts(), QStringList { "Do you want to log out ?" });
        QCOMPARE(rec.messages.first().buttons, MsgButtons(mbYes | mbCancel));
        QVERIFY(ZO_SC(GetSessionUserID).isEmpty());
        // After logout only the User, Exit and About buttons and ToolButton3 (the help button, as
        // helpOpensTheWelcomeAnchor shows) stay enabled, and the User menu offers only UserLogIn.
        const QStringList four = { "tbUser", "tbExit", "tbAbout", "ToolButton3" };
        QCOMPARE(enabledButtons(w), four);
        QCOMPARE(enabledIn(w.F5User1), QStringList { "UserLogIn" });

        // Activating the window asks nothing and changes nothing.
        rec.clear();
        w.activateWindow();
        // Waits until activation is delivered, then processEvents runs whatever the activation
        // queued before the buttons are compared again.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        QCOMPARE(enabledButtons(w), four);
        // Commands, clicks and keys of module menus do nothing.
        w.command("POS")->trigger();
        w.command("SystemSettings1")->trigger();
        w.tbAdmin->click();
        w.handleFunctionKey(Qt::Key_F1);
        QVERIFY(!w.F1Sale1->isVisible());
        w.handleFunctionKey(Qt::Key_F5);
        QVERIFY(w.F5User1->isVisible());
        w.F5User1->hide();
        QVERIFY(!zo::test::VisibleWindows("frmSystemSettings").value(0));
        QVERIFY(rec.messages.isEmpty());

        // Logging in again gives the level's menus back.
        logInThrough(w, "cashier", "cashier1");
        QVERIFY(!w.tbAdmin->isEnabled());
        QVERIFY(w.tbSale->isEnabled());
        QCOMPARE(enabledIn(w.F5User1), (QStringList { "UserLogOut", "ChangeUserPassword" }));
    }

    void exitAsksAndCloseIsRefusedOtherwise()
    {
        TFrmToolBar w(qApp, connection);
        w.show();
        logInThrough(w, apptest::kBoss, apptest::kBossPassword);
        // Counts emissions of exitRequested; Cancel must leave it at zero, with the window shown
        // and the session kept.
        QSignalSpy exit(&w, &TFrmToolBar::exitRequested);
        rec.answers = { mrCancel };
        w.handleFunctionKey(Qt::Key_F10);
        QCOMPARE(rec.texts(), QStringList { "Do you want to logout and quit ?" });
        QCOMPARE(exit.count(), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(ZO_SC(GetSessionUserID), apptest::kBoss);

        // Here rec.answers is empty; the window must stay visible after close(), so only the Exit
        // command ends the program.
        w.close(); // the system menu's Close
        QVERIFY(w.isVisible());

        // Answering Yes to the Exit question emits exitRequested once, hides the window and ends
        // the session.
        rec.answers = { mrYes };
        w.tbExit->click();
        QCOMPARE(exit.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(ZO_SC(GetSessionUserID).isEmpty());
    }

    void helpOpensTheWelcomeAnchor()
    {
        const QString bin = qEnvironmentVariable("ZENTORO_BIN_DIR");
        QFile help(bin + "/help/index.html");
        // Reads the help file that ships in ZENTORO_BIN_DIR to confirm it has the Welcome anchor,
        // so a URL fragment that points at nothing would fail here.
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QByteArray html = help.readAll();
        QVERIFY(html.contains("id=\"Welcome\"") && html.contains("id=\"supplier\""));

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "openUrl");
        const QString saved = AppFolder;
        // The window builds the help path from AppFolder. AppFolder and the URL handler are both
        // restored before any check runs, because a failing QCOMPARE returns at once and would
        // leave them changed.
        AppFolder = bin;
        TFrmToolBar w(qApp, connection);
        w.ToolButton3->click();
        AppFolder = saved;
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls.size(), 1);
        // toLocalFile drops the "#Welcome" part, so the fragment is compared on its own below.
        QCOMPARE(catcher.urls.first().toLocalFile(), bin + "/help/index.html");
        QCOMPARE(catcher.urls.first().fragment(), QStringLiteral("Welcome"));
    }

    void reportDesignerOpensEditsAndSaves()
    {
        QTemporaryDir folder;
        const QString saved = AppFolder;
        // The designer looks templates up in AppFolder, here a temporary folder holding
        // receipt.fr3 with a single line of text.
        AppFolder = folder.path();
        {
            QFile f(folder.filePath("receipt.fr3"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{{page size=A4}}\n<p>Receipt</p>\n");
        }
        // These globals and the COMPANY_LOGO setting are expected to reach the designer as the
        // DBPath, DBUserID, DBPassword and CompanyLogo variables read in the callback.
        ReportDBPath = fx.dbPath;
        DatabaseUser = QStringLiteral("SYSDBA");
        DatabasePassword = QStringLiteral("masterkey");
        SetSetting(zo::test::db(), "COMPANY_LOGO", "/srv/logo.bmp");

        TFrmToolBar w(qApp, connection);
        w.show();
        logInThrough(w, apptest::kBoss, apptest::kBossPassword);
        QVariantMap seen;
        QString previewBefore, previewAfter, previewError;
        // Runs while the designer is shown from the trigger at the end. A QVERIFY inside the
        // lambda returns only from the lambda, so the values it records are checked after
        // trigger() returns.
        zo::test::WhenShown("frmReportDesigner", [&](QWidget* widget) {
            auto* d = qobject_cast<TfrmReportDesigner*>(widget);
            QVERIFY(d);
            for (const char* name : { "DBPath", "DBUserID", "DBPassword", "CompanyLogo" })
                seen.insert(name, d->variable(name));
            QVERIFY(d->openTemplate("receipt.fr3"));
            previewBefore = d->core()->previewHtml();
            auto* editor = d->findChild<QPlainTextEdit*>("edtTemplate");
            // The new text uses the CompanyLogo variable; the refreshed preview must show its
            // value, "/srv/logo.bmp", with no preview error.
            editor->setPlainText("{{page size=A4}}\n<p>Receipt of {{CompanyLogo}}</p>\n");
            d->core()->refreshPreview();
            previewAfter = d->core()->previewHtml();
            previewError = d->core()->previewError();
            QVERIFY(d->saveTemplate());
            d->actClose->trigger();
        });
        w.command("ReportEditor1")->trigger();
        AppFolder = saved;

        QCOMPARE(seen.value("DBPath").toString(), fx.dbPath);
        QCOMPARE(seen.value("DBUserID").toString(), QStringLiteral("SYSDBA"));
        QCOMPARE(seen.value("DBPassword").toString(), QStringLiteral("masterkey"));
        QCOMPARE(seen.value("CompanyLogo").toString(), QStringLiteral("/srv/logo.bmp"));
        QVERIFY(previewBefore.contains("Receipt"));
        QCOMPARE(previewError, QString());
        QVERIFY2(previewAfter.contains("Receipt of /srv/logo.bmp"), qPrintable(previewAfter));
        QFile f(folder.filePath("receipt.fr3"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The saved file keeps the {{CompanyLogo}} placeholder rather than its value, and never
        // the database password given as a variable.
        QVERIFY(text.contains("Receipt of {{CompanyLogo}}"));
        QVERIFY(!text.contains("masterkey"));
        QVERIFY(rec.messages.isEmpty());
    }

    // The designer opens unchanged, a new report and the shop's receipt alike; the receipt's
    // preview shows the bill's layout (the company, the headings) with its sale fields empty, not
    // an error about the sale that has no number yet.
    void reportDesignerOpensUnchangedWithTheReceiptLayout()
    {
        QTemporaryDir folder;
        // Copies the receipt template shipped with the sources into a temporary folder used as
        // AppFolder.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/sale/templates/receipt.fr3",
            folder.filePath("receipt.fr3")));
        const QString saved = AppFolder;
        AppFolder = folder.path();
        // Restores AppFolder on every return, including a failed check.
        const auto restore = qScopeGuard([&] { AppFolder = saved; });
        TfrmReportDesigner d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Report Designer - (new report)"));
        QVERIFY(!d.core()->isModified());
        // The database variables are set before the template opens, so its preview is built with
        // them and must not report an error.
        designerLogin(d);
        QVERIFY(d.openTemplate("receipt.fr3"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Report Designer - receipt.fr3"));
        QVERIFY(!d.core()->isModified());
        QCOMPARE(d.core()->previewError(), QString());
        const QString html = d.core()->previewHtml();
        // Texts the preview must contain: the company name, the bill's heading, a column heading
        // and the total caption.
        for (const char* shown : { "Demo Auto Parts Sdn. Bhd.", "CASH BILL", "Description", "Total:" })
            QVERIFY2(html.contains(shown), shown);
        // A picture of it when ZENTORO_GRAB_DIR names a folder.
        if (const QString dir = qEnvironmentVariable("ZENTORO_GRAB_DIR"); !dir.isEmpty()) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // Gives the shown designer time to paint before the picture is grabbed.
            QTest::qWait(300);
            d.grab().save(dir + "/reportdesigner.png");
            d.close();
        }
        QVERIFY(rec.messages.isEmpty());
    }

    // Esc closes the designer, asking only about unsaved edits; that question keeps the edits on
    // Enter (they are saved) and on Esc (the designer stays open with them). Its commands have
    // access keys of their own: Alt+C closes it instead of typing a "c".
    void reportDesignerEscAndAccessKeys_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("closeKey"); // in the editor, with Alt for a letter
        // Zero means no question is expected, because the template was not edited.
        QTest::addColumn<int>("answer"); // the key pressed in the question, when one is asked
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("editSaved");
        QTest::newRow("unchanged, Esc") << false << int(Qt::Key_Escape) << 0 << true << false;
        QTest::newRow("unchanged, Alt+C") << false << int(Qt::Key_C) << 0 << true << false;
        QTest::newRow("edited, Esc, Enter saves")
            << true << int(Qt::Key_Escape) << int(Qt::Key_Return) << true << true;
        QTest::newRow("edited, Alt+C, keypad Enter saves")
            << true << int(Qt::Key_C) << int(Qt::Key_Enter) << true << true;
        QTest::newRow("edited, Esc, Esc keeps it open")
            << true << int(Qt::Key_Escape) << int(Qt::Key_Escape) << false << false;
        // Pressing N answers No: the designer closes and the file keeps its old text.
        QTest::newRow("edited, Esc, No discards")
            << true << int(Qt::Key_Escape) << int(Qt::Key_N) << true << false;
    }
    void reportDesignerEscAndAccessKeys()
    {
        QFETCH(bool, edit);
        QFETCH(int, closeKey);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, editSaved);
        // Each row writes its own bill.fr3, so the "Thank you" check reads only that row's save.
        QTemporaryDir folder;
        const QString file = folder.filePath("bill.fr3");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<p>Bill</p>\n");
        }
        TfrmReportDesigner d;
        QVERIFY(d.openTemplate(file));
        // The commands' access keys: one each, none twice.
        QStringList keys;
        // Collects the access key of every toolbar button that carries an action. Sorting makes
        // the comparison independent of button order, and a key used twice would appear twice and
        // fail it.
        for (QToolButton* b : d.tbDesigner->findChildren<QToolButton*>())
            if (b->defaultAction())
                keys << QKeySequence::mnemonic(b->text()).toString();
        keys.sort();
        QCOMPARE(keys, (QStringList { "Alt+A", "Alt+C", "Alt+O", "Alt+P", "Alt+S" }));

        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* editor = d.findChild<QPlainTextEdit*>("edtTemplate");
        // The editor has focus as soon as the window is active, so the keys below reach it without
        // a click.
        QCOMPARE(QApplication::focusWidget(), editor); // the template takes the keys at once
        if (edit) {
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, "<p>Thank you</p>");
        }
        // Recorded after any typing, so that the text check after the key presses shows Alt+C
        // typed no "c".
        const QString typed = editor->toPlainText();
        // Plain keys are clicked in the editor. For Alt+C, the wait for the window to hide is
        // bounded and its result ignored, because the QTRY_COMPARE below checks visibility.
        const auto press = [&] {
            if (closeKey != Qt::Key_C) {
                QTest::keyClick(editor, Qt::Key(closeKey));
                return;
            }
            QTest::keyClick(editor, Qt::Key_C, Qt::AltModifier);
            // The button clicks a moment later; the closed window is checked below.
            static_cast<void>(QTest::qWaitFor([&] { return !d.isVisible(); }));
        };
        if (answer) {
            // Presses the answer key in the message box that press() raises, and returns the texts
            // of the questions asked.
            const QStringList asked = zo::test::PressInMessageBox(Qt::Key(answer), press);
            QCOMPARE(asked, QStringList { "Save changes to the report?" });
        } else {
            press();
            QVERIFY(rec.messages.isEmpty());
        }
        QTRY_COMPARE(d.isVisible(), !closed);
        QCOMPARE(editor->toPlainText(), typed); // no "c" typed
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the typed line only when the question was answered with Enter or keypad
        // Enter.
        QCOMPARE(f.readAll().contains("Thank you"), editSaved);
        if (!closed) {
            QVERIFY(d.core()->isModified());
            // After startNew with an empty name, the designer closes without the save question, so
            // the test leaves no window open.
            d.core()->startNew(QString()); // leaves without a question
            d.close();
        }
    }

private:
    // Sets the same database variables that reportDesignerOpensEditsAndSaves passes through the
    // globals, directly on a designer that no main window opened.
    void designerLogin(TfrmReportDesigner& d)
    {
        d.setVariable(QStringLiteral("DBPath"), fx.dbPath);
        d.setVariable(QStringLiteral("DBUserID"), QStringLiteral("SYSDBA"));
        d.setVariable(QStringLiteral("DBPassword"), QStringLiteral("masterkey"));
    }
};

QTEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
