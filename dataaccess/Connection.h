#pragma once
// The shared database connection that zoDataAccess holds (GetConnection), and the safe forms
// the modules use: statements with bound parameters, INSERT ... RETURNING, transactions.
//
// The class is abstract so that every deliverable can call it; zoDataAccess implements it.

#include "dataaccess/DataSet.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

// startTransactionWaiting's "do not wait for a held row".
inline constexpr int kNoLockWait = -1;

class ZoConnection {
public:
    virtual ~ZoConnection() = default;

    // Open and not closed. A connection whose server went away stays open: the next operation
    // outside a transaction logs in again with the same path and login.
    virtual bool isConnected() const = 0;
    virtual QString databasePath() const = 0;
    virtual QString userName() const = 0;

    // One transaction at a time (read committed, waits for locks). While it is open, every
    // statement sent through this connection, by any operation, runs inside it; otherwise each
    // statement commits by itself (reads share one read-only, read-committed transaction, which
    // sees every commit). When the connection is lost inside a transaction, the transaction is
    // lost with it: every operation fails until rollback() (or commit(), which fails).
    virtual bool inTransaction() const = 0;
    virtual bool startTransaction() = 0;
    // The same, waiting at most lockTimeoutSeconds (>= 1) for a row another transaction holds
    // before a statement fails with a lock time-out: for saves that retry rather than freeze.
    // kNoLockWait: such a statement fails at once (a lock conflict), for saves that pause between
    // tries of their own, shorter than the whole seconds a lock time-out counts in.
    virtual bool startTransactionWaiting(int lockTimeoutSeconds)
    {
        (void)lockTimeoutSeconds;
        return startTransaction();
    }
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    // A SELECT with '?' parameters bound from params (QString, integers, double, QDate,
    // QDateTime, QByteArray for blobs, zo::Money as text; a null QVariant is NULL). Never null:
    // on failure an empty dataset carrying the error (its own lastError(), and lastError()).
    virtual std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params = {}) = 0;
    // A SELECT whose rows are handed to onRow one by one as the database delivers them, none
    // kept: the first row is there long before the last one. onRow returns false to stop
    // reading; it may use this connection meanwhile. False on failure, with lastError() set
    // (rows already handed out stay handed out).
    virtual bool forEachRow(
        const QString& sql, const QVariantList& params, const std::function<bool(const ZoRecord& row)>& onRow)
        = 0;
    // The first column of the first row, or an invalid QVariant.
    virtual QVariant queryValue(const QString& sql, const QVariantList& params = {}) = 0;
    // Any statement without a result set; the number of rows it touched, -1 on failure.
    virtual int execute(const QString& sql, const QVariantList& params = {}) = 0;
    // An INSERT ... RETURNING ID (or any statement returning one row): the first returned value
    // as an integer, -1 on failure.
    virtual qint64 insertReturningId(const QString& sql, const QVariantList& params = {}) = 0;
    // Runs an executable stored procedure with named inputs; its outputs by name.
    virtual bool executeProcedure(
        const QString& name, const QList<QPair<QString, QVariant>>& inputs, QVariantMap& outputs)
        = 0;
    // Saves the edits of a dataset from QueryRecordsEx; the number of errors.
    virtual int applyDataSet(ZoDataSet& dataSet) = 0;

    // Ends the statement this connection is running on another thread at once: it fails with
    // the database's "operation was cancelled", and the connection stays usable. Safe to call
    // from any thread; nothing happens when no statement runs. (RunStoppable uses it.)
    virtual void cancelRunning() { }

    // The error of the last operation; every operation clears it when it starts (rollback()
    // keeps the error that led to it). A dataset carries its own error: read that one.
    virtual QString lastError() const = 0;
    // Called, once per outage, when the connection to the database was lost and logging in
    // again failed; the program turns it into one message for the user. Without a handler the
    // message goes to the log.
    virtual void setConnectionLostHandler(std::function<void(const QString& message)> handler) = 0;
    // The password this connection logged in with: documents that read their own data connect
    // with the login the workstation actually uses. Never shown, logged or stored.
    virtual QString loginPassword() const = 0;
};

inline int ZoDataSet::applyUpdates(int /*maxErrors*/)
{
    if (!m_connection) {
        m_error = QStringLiteral("This dataset cannot be saved.");
        return 1;
    }
    return m_connection->applyDataSet(*this);
}

// The markers of n bound values, for an IN list: "?,?,?".
inline QString SqlMarkers(int n)
{
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

// The database refused because another transaction holds the row: a lock conflict, a lock
// wait that timed out, a deadlock or an update conflict (the texts of isc_lock_conflict,
// isc_lock_timeout, isc_deadlock, isc_update_conflict and isc_concurrent_transaction as the
// client library words them). Callers wait or try again; any other error is a real failure.
inline bool IsLockConflict(const QString& dbError)
{
    static const char* const kConflicts[]
        = { "deadlock", "update conflicts with concurrent update", "lock conflict on no wait transaction",
              "lock time-out on wait transaction", "concurrent transaction number is" };
    for (const char* text : kConflicts)
        if (dbError.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

// One unit of work on a connection: rolls back unless committed. When the connection already
// had a transaction open, begin() fails and nothing is done.
class DbTransaction {
public:
    explicit DbTransaction(ZoConnection* c)
        : m_c(c)
    { }
    ~DbTransaction()
    {
        if (m_active)
            m_c->rollback();
    }
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    bool begin()
    {
        if (!m_c || m_c->inTransaction() || !m_c->startTransaction())
            return false;
        m_active = true;
        return true;
    }
    bool begin(int lockTimeoutSeconds)
    {
        if (!m_c || m_c->inTransaction() || !m_c->startTransactionWaiting(lockTimeoutSeconds))
            return false;
        m_active = true;
        return true;
    }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_c->commit();
    }
    void rollback()
    {
        if (m_active)
            m_c->rollback();
        m_active = false;
    }
    bool isActive() const { return m_active; }

private:
    ZoConnection* m_c;
    bool m_active = false;
};

// The stored-procedure component kept on the shared connection (GetStoredProc): set the name and
// inputs, run it, read the outputs by name. Never freed by a caller.
class ZoStoredProc {
public:
    explicit ZoStoredProc(ZoConnection* c)
        : m_c(c)
    { }
    void close() { m_outputs.clear(); }
    void setProcName(const QString& name)
    {
        m_name = name;
        m_inputs.clear();
        m_outputs.clear();
    }
    const QString& procName() const { return m_name; }
    void clearParams() { m_inputs.clear(); }
    void setParam(const QString& name, const QVariant& value)
    {
        for (auto& p : m_inputs)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                p.second = value;
                return;
            }
        m_inputs.append({ name, value });
    }
    void prepare() { }
    bool execProc()
    {
        m_outputs.clear();
        return m_c && m_c->executeProcedure(m_name, m_inputs, m_outputs);
    }
    ZoField output(const QString& name) const
    {
        for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return ZoField(it.value(), it.value().isNull() ? ZoFieldType::Null : ZoFieldType::Text);
        return {};
    }
    QString lastError() const { return m_c ? m_c->lastError() : QString(); }

private:
    ZoConnection* m_c;
    QString m_name;
    QList<QPair<QString, QVariant>> m_inputs;
    QVariantMap m_outputs;
};
