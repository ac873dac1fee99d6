/*
 * Holds zoUser.so's binding, whose single operation is UserManager.
 */
#include "foundation/binding/zoUsHeader.h"

namespace zoUs {

zo::LibraryBinding& binding()
{
    static zo::LibraryBinding b("zoUser.so", QStringLiteral("zoUser.so not loaded!"), { "UserManager" });
    return b;
}

} // namespace zoUs
