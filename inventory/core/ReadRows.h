#pragma once
// The one way the inventory logic reads a statement's rows: each row is handed to onRow as the
// database delivers it, none kept. False, with *error set to the connection's error, when the
// read fails (rows already handed out stay handed out).

#include "dataaccess/Connection.h"

#include <functional>

namespace zo::inv {

inline bool ReadRows(ZoConnection& c, const QString& sql, const QVariantList& params, QString* error,
    const std::function<void(const ZoRecord&)>& onRow)
{
    const bool ok = c.forEachRow(sql, params, [&](const ZoRecord& row) {
        onRow(row);
        return true;
    });
    if (!ok && error)
        *error = c.lastError();
    return ok;
}

} // namespace zo::inv
