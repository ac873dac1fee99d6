#pragma once
// The login rule, the session's start and end, and the feature check.

#include <QString>

class ZoConnection;

namespace zo::sc {

enum class LoginVerdict {
    Accepted,
    NotAlphaNumeric, // a field is empty or holds other characters than letters and digits
    WrongCredentials, // no single user with that id and password
    AccountDisabled,
    TooManyActive, // MaxActiveUsers other users are logged in on live attachments
};

struct LoginCheck {
    LoginVerdict verdict = LoginVerdict::WrongCredentials;
    int userLevelId = 0; // of the matching user, when the credentials hold
};

LoginCheck CheckLogin(ZoConnection& db, const QString& userId, const QString& password);

// True when exactly one USERS row has this id and its stored hash matches the password.
bool PasswordMatches(ZoConnection& db, const QString& userId, const QString& password,
    int* userLevelId = nullptr, bool* disabled = nullptr);
// Stores a new password (as its hash) for the user; false when no row took it.
bool StorePassword(ZoConnection& db, const QString& userId, const QString& password);

// Starts the session of a checked user: event 3206, the user marked active.
void BeginSession(ZoConnection& db, const QString& userId, int userLevelId);
// Clears the session user's active mark and ends the session.
void EndSession(ZoConnection& db);

// Seconds between two heartbeats of a logged-in workstation, and the age after which a mark no
// heartbeat renewed stops counting where the login cannot see other attachments.
constexpr int kHeartbeatSeconds = 60;
constexpr int kHeartbeatAgeLimitSeconds = 180;
// Marks this attachment as the session of userId (an empty id removes the mark). The login
// count sees the mark for as long as the attachment lives.
void MarkSessionAttachment(ZoConnection& db, const QString& userId);
// Renews the active mark of the session user userId (skipped while a transaction is open).
void KeepSessionAlive(ZoConnection& db, const QString& userId);

// Whether the session user's level is permitted the feature code (any FEATURE row of that code).
// Nobody logged in: not allowed, and the first such check until the next login carries the
// notice the caller shows (language text 3402); menus ask for every feature at once, so the
// user hears it once.
struct FeatureCheck {
    bool allowed = false;
    QString notice; // for the caller to show; empty when there is nothing to say
};
FeatureCheck CheckFeature(ZoConnection& db, const QString& featureCode);

} // namespace zo::sc
