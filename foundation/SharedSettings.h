#pragma once
// Settings shared by every workstation: one text value per item in the SETTINGS table.
// An item's row is created the first time it is read or written.

#include <QString>

namespace zo {

QString GetSetting(const QString& item);
bool SetSetting(const QString& item, const QString& value);

} // namespace zo
