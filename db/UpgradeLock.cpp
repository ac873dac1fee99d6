/*
 * Recognises, from the error text of an open, an embedded database file already open in another
 * program, and keeps one upgrade of a database running at a time. take begins a transaction on its
 * own connection, changes the comment of a sequence and leaves that transaction open. A second
 * taker's change then waits on the first, and release rolls back.
 */
#include "db/UpgradeLock.h"

#include "dataaccess/Connection.h"

#include <QList>

namespace zo {

bool IsOpenInAnotherProgram(const QString& openError)
{
    // Either of the two engine phrases, in any letter case, counts.
    return openError.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive)
        || openError.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive);
}

QString OpenInAnotherProgramMessage(const QString& path, const QString& openError)
{
    QString detail = openError.simplified();
    return QStringLiteral("The database file %1 is open in another program (Zentoro itself or another "
                          "upgrade): it can be open in one program at a time. Close that program first, "
                          "then run the upgrade again. Nothing was changed.\n(%2)")
        .arg(path, detail);
}

UpgradeLock::UpgradeLock(ZoConnection& lockConnection)
    : m_c(lockConnection)
{ }

UpgradeLock::~UpgradeLock()
{
    release();
}

UpgradeLock::Outcome UpgradeLock::take(
    int waitSeconds, const std::function<void()>& onWaiting, QString* error)
{
    if (m_held)
        return Outcome::Held;
    // A first short wait tells a free lock from a held one; only then is the caller told it waits.
    const int firstWait = 1;
    // Example: 600 gives waits {1, 599}; a value of 1 or less gives only {1}, so there is always
    // at least one attempt.
    const QList<int> waits = waitSeconds > firstWait ? QList<int> { firstWait, waitSeconds - firstWait }
                                                     : QList<int> { firstWait };
    for (qsizetype i = 0; i < waits.size(); ++i) {
        // Each attempt starts a transaction whose lock wait is that attempt's number of seconds.
        if (!m_c.startTransactionWaiting(waits.at(i))) {
            if (error)
                *error = QStringLiteral("The upgrade lock cannot be asked for: %1").arg(m_c.lastError());
            return Outcome::Failed;
        }
        if (m_c.execute(
                QStringLiteral("COMMENT ON SEQUENCE GEN_SCHEMA_VERSION_ID IS 'An upgrade is running.'"))
            >= 0) {
            m_held = true;
            return Outcome::Held;
        }
        const QString why = m_c.lastError();
        m_c.rollback();
        // Only a lock conflict moves on to the next wait; a conflict on the last one ends as Busy.
        if (!IsLockConflict(why)) {
            if (error)
                *error = QStringLiteral("The upgrade lock cannot be taken: %1").arg(why);
            return Outcome::Failed;
        }
        // Called once, after the short first attempt, and only when a longer wait follows.
        if (i == 0 && waits.size() > 1 && onWaiting)
            onWaiting();
    }
    return Outcome::Busy;
}

void UpgradeLock::release()
{
    // The rollback undoes the comment change, so the committed comment never changes.
    if (m_held)
        m_c.rollback();
    m_held = false;
}

} // namespace zo
