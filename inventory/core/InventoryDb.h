#pragma once
// The shared connection as the inventory logic uses it: bound parameters only.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"

namespace zo::inv {

inline ZoConnection* Db() { return ZO_DA(GetConnection); }

// The data layer's last error, or a plain reason when there is no connection.
inline QString DbError()
{
    ZoConnection* c = Db();
    return c ? c->lastError() : QStringLiteral("Not connected to the database.");
}

}  // namespace zo::inv
