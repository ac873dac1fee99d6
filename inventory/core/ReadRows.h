#pragma once
// The one way the inventory logic reads a statement's rows: each row is handed to onRow as the
// database delivers it, none kept. False, with *error set to the connection's error, when the
// read fails (rows already handed out stay handed out). A read that can be stopped asks stop every
// 256 rows and ends there, true: the caller asks stop again to tell a stopped read.

#include "dataaccess/Connection.h"
#include "foundation/StopRequest.h"

#include <functional>

namespace zo::inv {

inline bool ReadRows(ZoConnection& c, const QString& sql, const QVariantList& params, QString* error,
    const std::function<void(const ZoRecord&)>& onRow, const StopRequested& stop = {})
{
    int seen = 0;
    const bool ok = c.forEachRow(sql, params, [&](const ZoRecord& row) {
        onRow(row);
        return (++seen & 255) != 0 || !IsStopRequested(stop);
    });
    if (!ok && error)
        *error = c.lastError();
    return ok;
}

} // namespace zo::inv
