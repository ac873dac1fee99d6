// zoSecurity.so: the login session, feature checks, the event log and the security windows.
// While the library loads: its binding units, in order, then its load block.

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoLgHeader.h"
#include "security/core/ScGeneral.h"

namespace {

struct LibraryLoad {
    zo::LoadSteps steps { { &zoDa::binding(), &zoLg::binding() } };
    LibraryLoad()
    {
        steps.run();
        zo::LoadLibraryGlobals();
        zo::sc::ModuleName() = zo::sc::LangText(3000);
    }
} s_libraryLoad;

}  // namespace
