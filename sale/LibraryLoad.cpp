// zoSale.so: the sale screen, payments, pick lists, sale history and sales reports.
// While the library loads: its binding units, in order, then its load block.

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoCmHeader.h"

namespace {

struct LibraryLoad {
    zo::LoadSteps steps { { &zoDa::binding(), &zoIn::binding(), &zoSc::binding(), &zoFn::binding(), &zoCm::binding() } };
    LibraryLoad()
    {
        steps.run();
        zo::LoadLibraryGlobals();
    }
} s_libraryLoad;

}  // namespace
