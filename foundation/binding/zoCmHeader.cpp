/*
 * Holds zoCustomer.so's binding: its file name, its load-failure message and its five operation
 * names.
 */
#include "foundation/binding/zoCmHeader.h"

namespace zoCm {

zo::LibraryBinding& binding()
{
    static zo::LibraryBinding b("zoCustomer.so", QStringLiteral("zoCustomer.so not loaded !"),
        { "ShowCustomer", "ShowPayment", "ShowCusReports", "ShowCusHistory", "CloseCustomer" });
    return b;
}

} // namespace zoCm
