/*
 * Holds zoSale.so's binding; its destructor gives back the library reference taken by load().
 */
#include "foundation/binding/zoSlHeader.h"

namespace zoSl {

zo::LibraryBinding& binding()
{
    static zo::LibraryBinding b("zoSale.so", QStringLiteral("zoSale.so not loaded !"),
        { "ShowSale", "ShowPos", "ShowSearch", "ShowSaleHistory", "ShowSaleReport", "CloseSale" });
    return b;
}

} // namespace zoSl
