// zoInventory.so: the catalogue, stock units and movements, returns and inventory reports.
// While the library loads: its binding units, in order, then its load block.

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"

namespace {

struct LibraryLoad {
    zo::LoadSteps steps { { &zoDa::binding(), &zoSc::binding() } };
    LibraryLoad()
    {
        steps.run();
        zo::LoadLibraryGlobals();
    }
} s_libraryLoad;

}  // namespace
