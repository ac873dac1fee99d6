#include "app/StartUp.h"

#include "app/ConnectionOwner.h"
#include "app/TFrmSplash.h"
#include "app/TFrmToolBar.h"
#include "app/TfrmAbout.h"
#include "app/TfrmSystemSettings.h"
#include "app/core/HT_Dual.h"
#include "db/SchemaScripts.h"
#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace zo::app {

namespace {

// Connects the shared connection; a connection lost later is taken up again by the data layer,
// and when that fails the user is told once per outage.
bool ConnectSharedConnection(const QString& path, const QString& user, const QString& password)
{
    if (!ZO_DA(ConnectDB, path, user, password, QCoreApplication::instance()))
        return false;
    if (ZoConnection* c = ZO_DA(GetConnection))
        c->setConnectionLostHandler(
            [](const QString& message) { SoundMessageDlg(message, MsgKind::Error, mbOK); });
    return true;
}

} // namespace

ZoConnection* SharedConnectionOwner::connection()
{
    return ZO_DA(IsConnected) ? ZO_DA(GetConnection) : nullptr;
}

QString SharedConnectionOwner::databasePath()
{
    return ZO_DA(IsConnected) ? ZO_DA(GetDBPath) : QString();
}

// The one schema check of a connection, at start-up and at every switch: a database that does not
// have exactly the schema scripts this program was built with is refused with what is missing
// (and the command that applies it) or that the database is newer.
ConnectResult SharedConnectionOwner::connectTo(
    const QString& path, const QString& user, const QString& password)
{
    if (!ConnectSharedConnection(path, user, password))
        return ConnectResult::Failed;
    ZoConnection* c = ZO_DA(GetConnection);
    const SchemaMatch match = c ? MatchSchema(*c, ProgramSchemaScripts()) : SchemaMatch {};
    if (match.state == SchemaMatch::State::Current)
        return ConnectResult::Connected;
    ZO_DA(DisconnectDB);
    // The upgrade logs in as this workstation does; the tool's own default login needs no mention.
    const bool defaultLogin = user == DefaultDatabaseUser() && password == DefaultDatabasePassword();
    const QString command
        = SchemaUpgradeCommand(QCoreApplication::applicationDirPath(), path, defaultLogin ? QString() : user);
    SoundMessageDlg(SchemaMismatchMessage(match, command), MsgKind::Error, mbOK);
    return ConnectResult::SchemaMismatch;
}

void SharedConnectionOwner::disconnect()
{
    ZO_DA(DisconnectDB);
}

void ShowStartupSettings()
{
    SharedConnectionOwner connection;
    TfrmSystemSettings frm(connection);
    frm.hideMenuTabs();
    frm.exec();
}

ConnectOutcome RunConnectionLoop(QApplication* /*app*/)
{
    SharedConnectionOwner connection;
    const QString general = QStringLiteral("GENERAL");
    bool showSettings = ReadIniString(general, QStringLiteral("DBPATH")).isEmpty();
    while (!ZO_DA(IsConnected)) {
        if (showSettings)
            ShowStartupSettings();
        const QString server = ReadIniString(general, QStringLiteral("SERVERNAME"));
        ReportDBPath = (server.isEmpty() ? QString() : server + QLatin1Char(':'))
            + ReadIniString(general, QStringLiteral("DBPATH"));
        const QString user = ReadIniString(general, QStringLiteral("DBUSERNAME"));
        const QString password = ReadIniString(general, QStringLiteral("DBPASSWORD"));
        DatabaseUser = user.isEmpty() ? DefaultDatabaseUser() : user;
        DatabasePassword = password.isEmpty() ? DefaultDatabasePassword() : password;
        const ConnectResult result = connection.connectTo(ReportDBPath, DatabaseUser, DatabasePassword);
        if (result == ConnectResult::Connected)
            break;
        // A database of another release has had its message (with the command that upgrades it);
        // like an unreachable one it leaves the way to the settings open.
        if (SoundMessageDlg(QStringLiteral("Do you want to try a new setting and re-connect?"),
                MsgKind::Confirmation, mbYes | mbNo)
            != mrYes)
            return result == ConnectResult::SchemaMismatch ? ConnectOutcome::SchemaMismatch
                                                           : ConnectOutcome::Cancelled;
        showSettings = true;
    }
    return ConnectOutcome::Connected;
}

StartOutcome RunStartSequence(QApplication* app, const StartOptions& options)
{
    if (options.pinProcessor) {
        THTCPUID cpu;
        PinToFirstProcessor(cpu);
    }
    if (!options.isFirstInstance) {
        SoundMessageDlg(QStringLiteral("Zentoro is already running!"), MsgKind::Error, mbOK);
        return StartOutcome::AlreadyRunning;
    }
    auto splash = std::make_unique<TFrmSplash>();
    splash->showAndPaint();
    AppFolder = QDir::currentPath();
    QApplication::setApplicationDisplayName(QStringLiteral("Zentoro"));

    switch (RunConnectionLoop(app)) {
    case ConnectOutcome::Cancelled:
        return StartOutcome::ConnectCancelled;
    case ConnectOutcome::SchemaMismatch:
        return StartOutcome::SchemaMismatch;
    case ConnectOutcome::Connected:
        break;
    }
    if (!ZO_SC(ShowLogin, app))
        return StartOutcome::LoginRefused;
    return StartOutcome::LoggedIn;
}

int RunProgram(QApplication& app, bool isFirstInstance)
{
    StartOptions options;
    options.isFirstInstance = isFirstInstance;
    if (RunStartSequence(&app, options) != StartOutcome::LoggedIn)
        return 0;
    SharedConnectionOwner connection;
    TFrmToolBar toolBar(&app, connection);
    TfrmAbout about(&toolBar);
    toolBar.setAboutBox(&about);
    QObject::connect(&toolBar, &TFrmToolBar::exitRequested, &app, &QCoreApplication::quit);
    toolBar.show();
    const int code = app.exec();
    // However the loop ended (the Exit command, a closed session, SIGTERM), the user's active
    // mark goes with the program.
    if (!ZO_SC(GetSessionUserID).isEmpty())
        ZO_SC(Logout);
    return code;
}

} // namespace zo::app
