// Helper of tst_session_server: one workstation logged in on a server database until it is
// ended.
//
//   session_holder DBPATH USER PASSWORD SESSION_USER
//
// Connects, starts the session of SESSION_USER as the login does and prints "SESSION"; stays in
// its event loop until the program is told to end, then leaves as the program does (the session
// ended) and prints "ENDED".

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/core/SessionLogic.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) {
        std::fprintf(stderr, "usage: session_holder DBPATH USER PASSWORD SESSION_USER\n");
        return 2;
    }
    zo::test::MessageRecorder recorder;
    zoDa::binding().load();
    if (!ZO_DA(ConnectDB, a[1], a[2], a[3], nullptr)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(a[1]));
        return 3;
    }
    ZoConnection* db = ZO_DA(GetConnection);
    zo::sc::BeginSession(*db, a[4], 3);
    std::printf("SESSION\n");
    std::fflush(stdout);
    const int code = app.exec();
    zo::sc::EndSession(*db);
    std::printf("ENDED\n");
    std::fflush(stdout);
    return code;
}
