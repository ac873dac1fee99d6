#pragma once
// zoSecurity's own state: the one login session of the process, the module name of its events
// and its language texts.

#include <QString>

class ZoConnection;

namespace zo::sc {

// A login succeeds only while fewer than this many other users are marked active.
inline constexpr int MaxActiveUsers = 10;

struct Session {
    QString userId; // exactly as typed at the last successful login; empty when logged out
    int userLevelId = 0; // USER_LEVEL_ID of that user; 0 when logged out
    int loginAttempts = 0; // Login clicks since the library loaded; never reset
    bool loggedOutNoticeShown = false; // "nobody logged in" shown once per logged-out spell
};

Session& session();
bool LoggedIn();

// Module name of zoSecurity's events (language text 3000, read once when the library loads).
QString& ModuleName();
// Reads the module name from the language library; the library's load unit calls it.
void ReadModuleName();

// A text of the language library, at most 255 characters; empty when the library is missing.
QString LangText(int id);

// Event types.
inline constexpr int kInformation = 1;
inline constexpr int kError = 3;

// Writes an event of zoSecurity (its module name) with a language text or a text of its own.
bool WriteEvent(ZoConnection& db, int textId, int eventType = kInformation);
bool WriteEventText(ZoConnection& db, const QString& text, int eventType = kInformation);

} // namespace zo::sc
