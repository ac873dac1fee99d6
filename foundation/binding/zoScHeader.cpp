/*
 * Holds zoSecurity.so's binding with its eleven operation names.
 */
#include "foundation/binding/zoScHeader.h"

namespace zoSc {

zo::LibraryBinding& binding()
{
    // These names are looked up in this order each time the load step runs.
    static zo::LibraryBinding b("zoSecurity.so", QStringLiteral("zoSecurity.so not loaded!"),
        { "ShowLogin", "Logout", "ChangePassword", "NewEvent", "EventLog", "Encrypt", "Decrypt", "Permission",
            "UserLevel", "CheckFeatureAccess", "GetSessionUserID" });
    return b;
}

} // namespace zoSc
