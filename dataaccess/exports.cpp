// zoDataAccess.so: the one shared database connection of the process.

#include "dataaccess/FbConnection.h"
#include "dataaccess/zoDataAccessExports.h"

#include <QRegularExpression>

namespace {

FbConnection& shared()
{
    // A function-local static: one connection for the process, made on the first call and kept
    // until exit.
    static FbConnection connection;
    return connection;
}

ZoStoredProc& sharedProc()
{
    // Bound to the shared connection, made on its first use.
    static ZoStoredProc proc(&shared());
    return proc;
}

// The table an editable query saves to: the first name after FROM.
QString tableOfSelect(const QString& sql)
{
    // Only the first name after FROM counts. Example: "select a from items i join b ..." gives
    // "ITEMS", "SELECT (SELECT x FROM t) FROM u" gives "T", and SQL with no FROM gives an empty
    // string.
    static const QRegularExpression re(
        QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// A connection of its own, or null with the reason in *error.
ZoConnection* newConnection(
    const QString& dbPath, const QString& userName, const QString& password, bool create, QString* error)
{
    // The unique_ptr deletes a connection that failed to open; release hands a good one to the
    // caller.
    auto c = std::make_unique<FbConnection>();
    if (!c->open(dbPath, userName, password, create)) {
        if (error)
            *error = c->lastError();
        return nullptr;
    }
    return c.release();
}

} // namespace

extern "C" {

ZO_EXPORT bool ConnectDB(
    const QString& dbPath, const QString& userName, const QString& password, QCoreApplication*)
{
    return shared().open(dbPath, userName, password, false);
}

ZO_EXPORT bool IsConnected()
{
    return shared().isConnected();
}

ZO_EXPORT int QueryIfRecordExists(const QString& sql)
{
    return shared().countRows(sql);
}

ZO_EXPORT void QueryRecords(const QString& sql, ZoDataSet*& dataSet)
{
    // The caller owns and frees the dataset.
    dataSet = shared().query(sql).release();
}

ZO_EXPORT void QueryRecordsEx(const QString& sql, ZoDataSet*& dataSet)
{
    dataSet = shared().query(sql).release();
    // Attaching the dataset to the shared connection and the query's table lets its edits be saved
    // there.
    dataSet->attach(&shared(), tableOfSelect(sql));
}

ZO_EXPORT int InsertRecord(const QString& table, const QStringList& fields, const QStringList& values)
{
    return shared().insertTexts(table, fields, values);
}

ZO_EXPORT int UpdateRecords(const QString& sql)
{
    return shared().execute(sql);
}

ZO_EXPORT ZoConnection* GetConnection()
{
    return &shared();
}

ZO_EXPORT void DisconnectDB()
{
    shared().close();
}

ZO_EXPORT int DeleteRecords(const QString& table, const QString& condition)
{
    // Only a bare identifier passes, e.g. ORDERS; "ORDERS;" or "A.B" give -1 before any statement
    // runs.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!name.match(table).hasMatch())
        return -1;
    return shared().execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition));
}

ZO_EXPORT ZoStoredProc* GetStoredProc()
{
    return &sharedProc();
}

ZO_EXPORT QString GetDBPath()
{
    return shared().databasePath();
}

ZO_EXPORT ZoConnection* OpenConnection(
    const QString& dbPath, const QString& userName, const QString& password, QString* error)
{
    return newConnection(dbPath, userName, password, false, error);
}

ZO_EXPORT ZoConnection* CreateDatabase(
    const QString& dbPath, const QString& userName, const QString& password, QString* error)
{
    return newConnection(dbPath, userName, password, true, error);
}

} // extern "C"
