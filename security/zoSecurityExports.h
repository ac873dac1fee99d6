#pragma once
// Operations zoSecurity.so offers the other deliverables: the one login session of the process,
// feature checks, the event log and the security windows.

#include "foundation/ZoExport.h"

#include <QString>

class QApplication;

extern "C" {
ZO_EXPORT bool ShowLogin(QApplication* app);
ZO_EXPORT void Logout();
ZO_EXPORT void ChangePassword(QApplication* app);
ZO_EXPORT bool NewEvent(const QString& event, const QString& module, int eventType);
ZO_EXPORT void EventLog(QApplication* app);
ZO_EXPORT QString Encrypt(const QString& s);
ZO_EXPORT QString Decrypt(const QString& s);
ZO_EXPORT void Permission(QApplication* app);
ZO_EXPORT void UserLevel(QApplication* app);
ZO_EXPORT bool CheckFeatureAccess(const QString& featureCode);
ZO_EXPORT QString GetSessionUserID();
}
