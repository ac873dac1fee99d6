/*
 * Holds zoFinance.so's binding, built on the first call to binding().
 */
#include "foundation/binding/zoFnHeader.h"

namespace zoFn {

zo::LibraryBinding& binding()
{
    // An operation the library lacks stays null after load and is refused when called.
    static zo::LibraryBinding b("zoFinance.so", QStringLiteral("zoFinance.so not loaded !"),
        { "ShowStatement", "ShowInvoice", "ShowUBS", "ShowEMAS", "GetCustCurOutstanding",
            "GetCustOutstandingBeforeDateTime", "CloseAccountStatement" });
    return b;
}

} // namespace zoFn
