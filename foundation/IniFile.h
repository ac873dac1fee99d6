#pragma once
// The workstation settings file kv7.ini, shared by every deliverable of a workstation.
// Each call opens the file, reads or writes one value and closes it: nothing is cached.

#include <QString>

namespace zo {

// $ZENTORO_CONFIG_DIR when set, otherwise ~/.config/zentoro.
QString ConfigFolder();
QString IniFilePath(); // ConfigFolder() + "/kv7.ini"

QString ReadIniString(const QString& section, const QString& key);
bool ReadIniBool(const QString& section, const QString& key);
// Whether the text may go into kv7.ini: a CR, LF or NUL would end its line there and start keys
// of its own, so such text is refused.
bool IniTextAccepted(const QString& text);
// Write the value; the file is replaced whole and stays readable by its owner only.
// Returns false when the file could not be written or the section, key or value is refused
// (IniTextAccepted); the old values then stay in place.
bool WriteIniString(const QString& section, const QString& key, const QString& value);
bool WriteIniBool(const QString& section, const QString& key, bool value);

// The database login used when kv7.ini leaves it empty, from the defaults file installed beside
// the program (zentoro-defaults.ini, section DATABASE, keys DEFAULT_USER and DEFAULT_PASSWORD).
QString DefaultDatabaseUser();
QString DefaultDatabasePassword();
// The folder of the file this deliverable was loaded from: a library's folder in a library, the
// program's folder (from /proc/self/exe) in the program. Safe in any program, with or without an
// $ORIGIN run path; still, call it when needed, never from a static initialiser.
QString DeliverableFolder();

} // namespace zo
