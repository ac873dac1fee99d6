// zoCustomer.so: customer records, payments, discounts, history and reports.
// While the library loads: its binding units, in order, then its load block.

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"

namespace {

struct LibraryLoad {
    zo::LoadSteps steps { { &zoDa::binding(), &zoSc::binding(), &zoFn::binding(), &zoIn::binding() } };
    LibraryLoad()
    {
        steps.run();
        zo::LoadLibraryGlobals();
    }
} s_libraryLoad;

}  // namespace
