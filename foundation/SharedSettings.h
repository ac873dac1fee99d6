#pragma once
// Settings shared by every workstation: one text value per item in the SETTINGS table, read and
// written through the caller's connection. An item's row is created the first time it is read or
// written. Nothing here shows a message: a refused write returns the text the window shows.

#include <QString>

class ZoConnection;

namespace zo {

// The value of a setting; empty text when it has none.
QString GetSetting(ZoConnection& db, const QString& item);

// The outcome of writing a setting: written, or the message that says why not.
struct SettingWrite {
    QString problem; // empty when the value was written
    bool ok() const { return problem.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

SettingWrite SetSetting(ZoConnection& db, const QString& item, const QString& value);

} // namespace zo
