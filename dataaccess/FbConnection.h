#pragma once
// ZoConnection over Firebird's client library: a bare path opens the file with the embedded
// engine, "server:path" reaches a Firebird server.

#include "dataaccess/Connection.h"

#include <QHash>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
class IStatus;
}  // namespace Firebird

class FbConnection final : public ZoConnection {
public:
    FbConnection();
    ~FbConnection() override;

    bool open(const QString& path, const QString& user, const QString& password, bool create);
    void close();

    bool isConnected() const override { return m_attachment != nullptr && !m_lost; }
    QString databasePath() const override { return m_path; }
    QString userName() const override { return m_user; }
    bool inTransaction() const override { return m_transaction != nullptr; }
    bool startTransaction() override;
    bool startTransactionWaiting(int lockTimeoutSeconds) override;
    bool commit() override;
    bool rollback() override;
    std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params = {}) override;
    QVariant queryValue(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    qint64 insertReturningId(const QString& sql, const QVariantList& params = {}) override;
    bool executeProcedure(const QString& name, const QList<QPair<QString, QVariant>>& inputs,
                          QVariantMap& outputs) override;
    int applyDataSet(ZoDataSet& dataSet) override;
    QString lastError() const override { return m_error; }
    QString loginPassword() const override { return m_password; }

    // Rows of a SELECT without keeping them.
    int countRows(const QString& sql, const QVariantList& params = {});
    // INSERT of raw texts: an empty text goes to a non-text column as NULL.
    int insertTexts(const QString& table, const QStringList& fields, const QStringList& values);

private:
    struct Result;
    enum class Mode { Rows, Count, Execute };
    bool run(const QString& sql, const QVariantList& params, Mode mode, Result& result, bool textParams = false);
    Firebird::ITransaction* beginOwn(bool readOnly, int lockTimeoutSeconds = 0);
    void fail(const QString& sql, const QString& message);
    void noteError(Firebird::IStatus* status, const QString& sql);

    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    QString m_path;
    QString m_user;
    QString m_password;
    QString m_error;
    bool m_lost = false;
};
