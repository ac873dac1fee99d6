/*
 * Runs the program's binding units once the application object exists.
 */
#include "app/AppBindings.h"

#include "foundation/binding/LibraryBinding.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "foundation/binding/zoUsHeader.h"

namespace zo {

void RunProgramLoadSteps()
{
    // A function-local static: the list is built on the first call, and each call runs the same
    // LoadSteps object over the units in this order.
    static LoadSteps steps({ &zoDa::binding(), &zoUs::binding(), &zoSc::binding(), &zoFn::binding(),
        &zoIn::binding(), &zoCm::binding(), &zoSl::binding() });
    steps.run();
}

} // namespace zo
