// A lost connection: marked lost, and made again with the saved path and login by the next
// operation outside a transaction.

#include "dataaccess/FbStatement.h"

namespace {

// After a failed attempt to log in again, operations fail at once for this long rather than
// each waiting for the server again.
constexpr int kReattachPauseMs = 2000;

} // namespace

using namespace Firebird;
using namespace zo::fb;

// The server went away or ended this attachment: everything on it is gone. A transaction the
// caller had open is lost; the caller learns it from every operation until it rolls back.
void FbConnection::markLost()
{
    m_lost = true;
    if (m_transaction)
        m_transactionLost = true;
    releaseAll(false);
}

// Logs in again with the saved path and login after a loss; tells once per outage when that fails.
bool FbConnection::reattach()
{
    if (m_lastReattachFailure.isValid() && !m_lastReattachFailure.hasExpired(kReattachPauseMs)) {
        fail(m_path, m_lossReason);
        return false;
    }
    releaseAll();
    QString why;
    setAttachment(attach(m_path, m_user, m_password, false, why));
    if (!m_attachment) {
        m_lastReattachFailure.start();
        m_lossReason
            = QStringLiteral("The connection to the database was lost and cannot be made again: %1").arg(why);
        fail(m_path, m_lossReason);
        if (!m_lossTold) {
            m_lossTold = true;
            if (m_onLost)
                m_onLost(m_lossReason);
            else
                qWarning("%s", qPrintable(m_lossReason));
        }
        return false;
    }
    m_lost = false;
    m_lossTold = false;
    m_lastReattachFailure.invalidate();
    if (traceEnabled())
        qInfo("SQL connection to %s made again", qPrintable(m_path));
    return true;
}

// Every operation starts here: a clean error, and a connection that works or a reason why not.
bool FbConnection::ready(const QString& what)
{
    m_error.clear();
    if (!m_open) {
        fail(what, QStringLiteral("Not connected to the database."));
        return false;
    }
    if (m_transactionLost) {
        fail(what, QString::fromLatin1(kTransactionLost));
        return false;
    }
    if (m_lost || !m_attachment)
        return reattach();
    return true;
}
