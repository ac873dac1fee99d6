// ZOApp: the program. Binds its libraries, connects to the database of kv7.ini and shows the
// main window.

#include "app/AppBindings.h"
#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zentoro");
    zo::RunProgramLoadSteps();

    zo::AppFolder = QDir::currentPath();
    zo::ReportDBPath = zo::ReadReportDBPath();
    const QString user = zo::ReadIniString("GENERAL", "DBUSERNAME");
    const QString password = zo::ReadIniString("GENERAL", "DBPASSWORD");
    zo::DatabaseUser = user.isEmpty() ? zo::DefaultDatabaseUser() : user;
    zo::DatabasePassword = password.isEmpty() ? zo::DefaultDatabasePassword() : password;

    if (!ZO_DA(ConnectDB, zo::ReportDBPath, zo::DatabaseUser, zo::DatabasePassword, &app)) {
        zo::SoundMessageDlg("Cannot connect to the database '" + zo::ReportDBPath + "'.", zo::MsgKind::Error, zo::mbOK);
        return 1;
    }

    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle("Zentoro");
    window.setCentralWidget(new QLabel("Connected to " + zo::ReportDBPath, &window));
    window.resize(800, 120);
    window.show();
    if (qEnvironmentVariableIsSet("ZENTORO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
