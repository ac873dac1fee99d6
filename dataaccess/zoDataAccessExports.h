#pragma once
// Operations zoDataAccess.so offers: the one shared database connection of the process, SQL
// text in and datasets out. Insert, update and delete give -1 on failure. The caller frees the
// datasets it gets; the connection and the stored-procedure component are never freed by callers.

#include "dataaccess/Connection.h"
#include "foundation/ZoExport.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

extern "C" {
ZO_EXPORT bool ConnectDB(
    const QString& dbPath, const QString& userName, const QString& password, QCoreApplication* app);
ZO_EXPORT bool IsConnected();
ZO_EXPORT int QueryIfRecordExists(const QString& sql);
ZO_EXPORT void QueryRecords(const QString& sql, ZoDataSet*& dataSet);
ZO_EXPORT void QueryRecordsEx(const QString& sql, ZoDataSet*& dataSet);
ZO_EXPORT int InsertRecord(const QString& table, const QStringList& fields, const QStringList& values);
ZO_EXPORT int UpdateRecords(const QString& sql);
ZO_EXPORT ZoConnection* GetConnection();
ZO_EXPORT void DisconnectDB();
ZO_EXPORT int DeleteRecords(const QString& table, const QString& condition);
ZO_EXPORT ZoStoredProc* GetStoredProc();
ZO_EXPORT QString GetDBPath();
// A connection of the caller's own (report templates read their data through one). The caller
// deletes it; nullptr when it cannot connect (the reason in *error when given).
ZO_EXPORT ZoConnection* OpenConnection(
    const QString& dbPath, const QString& userName, const QString& password, QString* error);
// Creates a new, empty database file (UTF8, dialect 3) and keeps it connected as a connection
// of the caller's own; nullptr on failure.
ZO_EXPORT ZoConnection* CreateDatabase(
    const QString& dbPath, const QString& userName, const QString& password, QString* error);
}
