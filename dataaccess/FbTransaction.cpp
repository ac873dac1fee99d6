// The caller's transaction and the shared read transaction.

#include "dataaccess/FbStatement.h"

#include <ibase.h>

using namespace Firebird;
using namespace zo::fb;

// Ends the shared read transaction only when no cursor still reads through it; otherwise it stays
// open and a later call ends it. The pointer is cleared before markLost runs, so a lost connection
// never keeps a dead read transaction.
void FbConnection::endReadTransaction()
{
    if (!m_readTransaction || m_openCursors > 0)
        return;
    const bool lost = endQuietly(m_readTransaction, true);
    m_readTransaction = nullptr;
    if (lost)
        markLost();
}

// Builds the transaction's parameter block: read committed with record versions, read or write by
// readOnly, and the wait mode from lockTimeout. Example: -1 gives no wait, 0 waits
// lockTimeoutSeconds(), and 15 waits 15 seconds. The builder and status are disposed on both the
// success and the exception path, and the exception is rethrown.
ITransaction* FbConnection::beginOwn(bool readOnly, int lockTimeout)
{
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    ITransaction* t = nullptr;
    try {
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
        if (lockTimeout < 0) {
            tpb->insertTag(&st, isc_tpb_nowait);
        } else {
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout > 0 ? lockTimeout : lockTimeoutSeconds());
        }
        t = m_attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    } catch (...) {
        tpb->dispose();
        st.dispose();
        throw;
    }
    tpb->dispose();
    st.dispose();
    return t;
}

bool FbConnection::startTransaction()
{
    // 0 selects the connection's default lock timeout in beginOwn.
    return startTransactionWaiting(0);
}

bool FbConnection::startTransactionWaiting(int lockTimeout)
{
    const std::lock_guard<std::recursive_mutex> inUse(m_inUse);
    if (inTransaction()) {
        // A transaction lost with its connection is reported as such until commit or rollback
        // clears the flag.
        m_error = m_transactionLost ? QString::fromLatin1(kTransactionLost)
                                    : QStringLiteral("A transaction is already open.");
        return false;
    }
    // Nothing has happened yet: a connection found lost here is made again and tried once more.
    for (int attemptNo = 0; attemptNo < 2; ++attemptNo) {
        if (!ready(QStringLiteral("START TRANSACTION")))
            return false;
        // The read transaction must end before the caller's own one begins. If ending it marks the
        // connection lost, the loop goes round so that ready() can deal with it, at most twice in
        // all.
        endReadTransaction();
        if (m_lost)
            continue;
        try {
            m_transaction = beginOwn(false, lockTimeout);
            return true;
        } catch (const FbException& e) {
            noteError(e.getStatus(), QStringLiteral("START TRANSACTION"));
            // An error that was not a lost connection ends the attempt at once; only a loss is
            // retried.
            if (!m_lost)
                return false;
        }
    }
    return false;
}

bool FbConnection::commit()
{
    const std::lock_guard<std::recursive_mutex> inUse(m_inUse);
    // A transaction lost with its connection fails its commit once, and the flag is cleared so
    // that a new transaction can start.
    if (m_transactionLost) {
        m_transactionLost = false;
        m_error = QString::fromLatin1(kTransactionLost);
        return false;
    }
    if (!m_transaction)
        return false;
    m_error.clear();
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->commit(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok) {
        // After a loss nobody can tell whether the commit reached the server, so the message says
        // the changes may not have been saved.
        if (isConnectionLoss(st.getErrors())) {
            fail(QStringLiteral("COMMIT"), formatStatus(&st));
            markLost();
            m_transactionLost = false;
            m_error = QStringLiteral(
                "The connection to the database was lost while the changes were being saved: "
                "they may not have been saved.");
        } else {
            noteError(&st, QStringLiteral("COMMIT"));
            const bool lost = endQuietly(m_transaction, false);
            m_transaction = nullptr;
            if (lost)
                markLost();
        }
    }
    // Cleared on every path past the null check, so the connection is never left holding a
    // finished transaction.
    m_transaction = nullptr;
    st.dispose();
    noteUse();
    return ok;
}

bool FbConnection::rollback()
{
    const std::lock_guard<std::recursive_mutex> inUse(m_inUse);
    if (m_transactionLost) {
        m_transactionLost = false;
        // The server drops the lost transaction's work by itself, so the rollback counts as done.
        return true;
    }
    if (!m_transaction)
        return false;
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->rollback(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok) {
        m_transaction->release();
        m_transaction = nullptr;
        if (isConnectionLoss(st.getErrors()))
            markLost(); // the server rolls it back by itself
    }
    m_transaction = nullptr;
    st.dispose();
    noteUse();
    // A rollback that failed because the connection is gone still reports success.
    return ok || m_lost;
}
