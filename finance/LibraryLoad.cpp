// zoFinance.so: outstanding balances, month closing, statements, invoices and accounting exports.
// While the library loads: its binding units, in order, then its load block.

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"

namespace {

struct LibraryLoad {
    zo::LoadSteps steps { { &zoDa::binding(), &zoIn::binding(), &zoSc::binding() } };
    LibraryLoad()
    {
        steps.run();
        zo::LoadLibraryGlobals();
    }
} s_libraryLoad;

}  // namespace
