#pragma once
// ZoConnection over Firebird's client library: a bare path opens the file with the embedded
// engine, "server:path" reaches a Firebird server.
//
// Statements stay prepared, by their SQL text, for as long as the connection lives (up to a
// limit, the least recently used going first, and all of them after a long idle period), and
// so do the input lists of stored procedures. Reads outside a transaction share one read-only
// read-committed transaction, committed when a write or a transaction starts and after a short
// idle period.

#include "dataaccess/Connection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <mutex>

class QTimer;

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
class IStatus;
class ThrowStatusWrapper;
} // namespace Firebird

namespace zo::fb {
enum class ReadKind;
} // namespace zo::fb

class FbConnection final : public ZoConnection {
public:
    FbConnection();
    ~FbConnection() override;

    bool open(const QString& path, const QString& user, const QString& password, bool create);
    void close();

    bool isConnected() const override { return m_open; }
    QString databasePath() const override { return m_path; }
    QString userName() const override { return m_user; }
    bool inTransaction() const override { return m_transaction != nullptr || m_transactionLost; }
    bool startTransaction() override;
    bool startTransactionWaiting(int lockTimeoutSeconds) override;
    bool commit() override;
    bool rollback() override;
    std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params = {}) override;
    bool forEachRow(const QString& sql, const QVariantList& params,
        const std::function<bool(const ZoRecord& row)>& onRow) override;
    QVariant queryValue(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    qint64 insertReturningId(const QString& sql, const QVariantList& params = {}) override;
    bool executeProcedure(
        const QString& name, const QList<QPair<QString, QVariant>>& inputs, QVariantMap& outputs) override;
    int applyDataSet(ZoDataSet& dataSet) override;
    QString lastError() const override { return m_error; }
    QString loginPassword() const override { return m_password; }
    void setConnectionLostHandler(std::function<void(const QString& message)> handler) override;
    void cancelRunning() override;

    // Rows of a SELECT without keeping them.
    int countRows(const QString& sql, const QVariantList& params = {});
    // INSERT of raw texts: an empty text goes to a non-text column as NULL.
    int insertTexts(const QString& table, const QStringList& fields, const QStringList& values);

private:
    struct Statement;
    struct Result;
    enum class Mode { Rows, FirstRow, Stream, Count, Execute };
    enum class Outcome { Done, Failed, Stale, Lost, LostUnsent };
    using RowCallback = std::function<bool(const ZoRecord&)>;

    bool run(const QString& sql, const QVariantList& params, Mode mode, Result& result,
        const RowCallback* onRow = nullptr, bool textParams = false);
    Outcome attempt(const QString& sql, const QVariantList& params, Mode mode, Result& result,
        const RowCallback* onRow, bool textParams, zo::fb::ReadKind readKind);
    bool ready(const QString& what);
    bool reattach();
    void markLost();
    void dropStatements();
    void endReadTransaction();
    void releaseAll(bool reachable = true);
    void setAttachment(Firebird::IAttachment* attachment);
    void noteUse();
    void onIdle();
    std::shared_ptr<Statement> statementFor(
        Firebird::ThrowStatusWrapper& st, Firebird::ITransaction* tra, const QString& sql, bool& reused);
    QStringList procedureInputs(const QString& name);
    Firebird::ITransaction* beginOwn(bool readOnly, int lockTimeoutSeconds = 0);
    void fail(const QString& sql, const QString& message);
    void noteError(Firebird::IStatus* status, const QString& sql);

    // Changed only through setAttachment, under m_attachmentGuard, which cancelRunning takes
    // from another thread.
    Firebird::IAttachment* m_attachment = nullptr;
    std::mutex m_attachmentGuard;
    // One thread at a time sends statements: a statement run on a thread of its own (a stoppable
    // read) keeps this thread's own calls waiting until it ends.
    std::recursive_mutex m_inUse;
    Firebird::ITransaction* m_transaction = nullptr;
    Firebird::ITransaction* m_readTransaction = nullptr;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    QHash<QString, QStringList> m_procedureInputs;
    quint64 m_useCount = 0;
    int m_openCursors = 0; // cursors on the read transaction still handing out rows
    int m_depth = 0; // operations in progress (a row callback may start another)
    quint64 m_generation = 0; // changes whenever the attachment is closed, lost or reopened
    QElapsedTimer m_lastUse;
    QPointer<QTimer> m_idleTimer;
    QString m_path;
    QString m_user;
    QString m_password;
    QString m_error;
    bool m_open = false;
    bool m_lost = false;
    bool m_transactionLost = false;
    bool m_lossTold = false;
    QElapsedTimer m_lastReattachFailure;
    QString m_lossReason;
    std::function<void(const QString&)> m_onLost;
};
