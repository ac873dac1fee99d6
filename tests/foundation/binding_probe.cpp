// A stand-in for the program in the binding tests: runs the program's load steps from wherever
// it was copied, prints every message it was shown ("MSG ...") and what ended up loaded.

#include "app/AppBindings.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"

#include <QCoreApplication>

#include <cstdio>
#include <dlfcn.h>

static int printMessage(const QString& msg, zo::MsgKind, zo::MsgButtons, zo::MsgButtons)
{
    std::printf("MSG %s\n", qPrintable(msg));
    std::fflush(stdout);
    return zo::mrOk;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    zo::InstallMessageResponder(&printMessage);
    zo::RunProgramLoadSteps();
    // --serve DB: stay connected in the event loop until the program is told to end.
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0) {
        if (!ZO_DA(ConnectDB, QString::fromLocal8Bit(argv[2]), "SYSDBA", "x", &app))
            return 3;
        std::printf("SERVING\n");
        std::fflush(stdout);
        return app.exec() == 0 ? 0 : 4;
    }
    for (const char* lib : { "zoDataAccess.so", "zoUser.so", "zoSecurity.so", "zoLanguageEN.so",
             "zoFinance.so", "zoInventory.so", "zoCustomer.so", "zoSale.so" }) {
        void* h = dlopen(lib, RTLD_NOW | RTLD_NOLOAD);
        if (!h)
            continue;
        std::printf("LOADED %s\n", lib);
        // Hidden visibility: no library lets its shared-unit globals out to be merged.
        if (dlsym(h, "_ZN2zo9AppFolderE") || dlsym(h, "_ZN2zo12ReportDBPathE"))
            std::printf("LEAKS %s\n", lib);
        dlclose(h);
    }
    for (const char* name : { "InitModule", "ShowInv", "CloseInv" })
        if (zoIn::binding().isLoaded() && !zoIn::binding().address(name))
            std::printf("UNSET %s\n", name);
    // A call through an operation of a library that did not load is refused, not a crash.
    if (!zoSl::binding().isLoaded())
        ZO_SL(ShowPos, nullptr);
    std::printf("DONE\n");
    return 0;
}
