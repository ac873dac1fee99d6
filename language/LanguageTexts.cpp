// zoLanguageEN.so: the English texts of the security windows, by text id.

#include "language/zoLanguageExports.h"

#include <QHash>

namespace {

// texts() builds one table from text ids to English strings and hands out a reference to it;
// LoadLanguageText reads only through this function, so the table is built only on the first
// request.
const QHash<int, QString>& texts()
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // initialisation thread-safe. The ids come in groups by window: 3000 for the module name,
    // 3001–3006 login, 3011–3018 change password, 3021–3033 event log, 3041–3051 permission
    // manager, 3201–3214 event texts and 3401–3416 messages. The gaps between groups hold no
    // entries, so an id such as 3007 or 3100 yields empty text. Some captions repeat under
    // different ids (3005 and 3018 are both "C&ancel"), so each window looks up an id of its own.
    static const QHash<int, QString> t {
        // Module name of the security events.
        { 3000, QStringLiteral("Security") },
        // Login dialog.
        { 3001, QStringLiteral("Please enter your User ID and Password.") },
        { 3002, QStringLiteral("User ID:") },
        { 3003, QStringLiteral("Password:") },
        { 3004, QStringLiteral("&Login") },
        { 3005, QStringLiteral("C&ancel") },
        { 3006, QStringLiteral("Login") },
        // Change password dialog.
        { 3011, QStringLiteral("Change Password") },
        { 3012, QStringLiteral("Enter your old password.") },
        { 3013, QStringLiteral("Current Password:") },
        { 3014, QStringLiteral("Enter your new password to change to.") },
        { 3015, QStringLiteral("New Password:") },
        { 3016, QStringLiteral("Confirm New Password:") },
        { 3017, QStringLiteral("&Change") },
        { 3018, QStringLiteral("C&ancel") },
        // Event log.
        { 3021, QStringLiteral("Event Log") },
        { 3022, QStringLiteral("ID") },
        { 3023, QStringLiteral("Date Time") },
        { 3024, QStringLiteral("Event") },
        { 3025, QStringLiteral("Module") },
        { 3026, QStringLiteral("Type") },
        { 3027, QStringLiteral("User ID") },
        { 3028, QStringLiteral("Computer Name") },
        { 3029, QStringLiteral("&Purge") },
        { 3030, QStringLiteral("&Close") },
        { 3031, QStringLiteral("&Help") },
        { 3032, QStringLiteral("Close the Event Log") },
        { 3033, QStringLiteral("Total Records:") },
        // Permission manager.
        { 3041, QStringLiteral("Permission Manager") },
        { 3042, QStringLiteral("Features:") },
        { 3043, QStringLiteral("Permitted User Levels:") },
        { 3044, QStringLiteral("All User Levels:") },
        { 3045, QStringLiteral("&Apply to Subs") },
        { 3046, QStringLiteral("Apply to All Sub-features of the selected Feature") },
        { 3047,
            QStringLiteral("Add the selected user levels into the list of Permitted User Levels for the "
                           "selected Feature") },
        { 3048,
            QStringLiteral("Remove the selected user levels from the list of Permitted User Levels for the "
                           "selected Feature") },
        { 3049, QStringLiteral("&Close") },
        { 3050, QStringLiteral("&Help") },
        { 3051, QStringLiteral("Close the Permission Manager") },
        // Events.
        { 3201, QStringLiteral("Change Password Dialog opened.") },
        { 3202, QStringLiteral("Change Password Dialog closed.") },
        { 3203, QStringLiteral("Event Log closed.") },
        { 3204, QStringLiteral("Permission Manager closed.") },
        { 3205, QStringLiteral("Login refused: too many users are active.") },
        { 3206, QStringLiteral("User logged in.") },
        { 3207, QStringLiteral("Login Dialog closed after too many failed attempts.") },
        { 3208, QStringLiteral("Login Dialog opened.") },
        { 3209, QStringLiteral("Password changed.") },
        { 3210, QStringLiteral("Error while changing password.") },
        { 3211, QStringLiteral("Event Log opened.") },
        { 3212, QStringLiteral("Permission Manager opened.") },
        { 3213, QStringLiteral("Login refused: the account is disabled.") },
        { 3214, QStringLiteral("Error while saving the permitted user levels.") },
        // Messages.
        { 3401, QStringLiteral("Please log in before changing your password.") },
        { 3402, QStringLiteral("Nobody is logged in. Please log in first.") },
        { 3403, QStringLiteral("User ID and Password should only contain alpha-numerical characters!") },
        { 3404, QStringLiteral("Too many users are active at the moment. Please try again later.") },
        { 3405, QStringLiteral("Invalid User ID or Password!") },
        { 3406, QStringLiteral("Current Password cannot be blank!") },
        { 3407, QStringLiteral("New Password cannot be blank!") },
        { 3408, QStringLiteral("Confirm Password cannot be blank!") },
        { 3409, QStringLiteral("Passwords should only contain alpha-numerical characters!") },
        { 3410, QStringLiteral("New Password and Confirm Password do not match!") },
        { 3411, QStringLiteral("Your password has been changed.") },
        { 3412, QStringLiteral("Error occurred while changing your password!") },
        { 3413, QStringLiteral("Current Password is incorrect!") },
        { 3414, QStringLiteral("Apply the permitted user levels of '%s' to all its sub-features?") },
        { 3415, QStringLiteral("This account has been disabled. Please contact your administrator.") },
        { 3416, QStringLiteral("Error occurred while saving the permitted user levels!") },
    };
    // Returning a const reference gives every caller the one shared table without building or
    // copying it again.
    return t;
}

} // namespace

// C linkage keeps the exported name exactly as written, while the parameter and result stay Qt
// types, so the caller and this library must use compatible Qt builds.
extern "C" ZO_EXPORT QString LoadLanguageText(int textId)
{
    // QHash::value gives a default-constructed QString for a key it lacks, which is how an unknown
    // id becomes empty text rather than an error. No entry in the table is empty, so empty text
    // here always means the id is absent.
    return texts().value(textId);
}
