// Helper of tst_inifile: a program linked without an $ORIGIN run path. It starts (no static
// initialiser of the shared units asks the dynamic linker for $ORIGIN) and prints its own folder.

#include "foundation/General.h"
#include "foundation/IniFile.h"

#include <cstdio>

int main()
{
    std::printf("%s\n", qPrintable(zo::DeliverableFolder()));
    std::printf("%s\n", qPrintable(zo::DefaultDatabaseUser()));
    return 0;
}
