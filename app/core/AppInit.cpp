/*
 * Names a lock file after the program's full path and tries to take it without waiting, so a
 * second start of the same program file finds it held. MutexName feeds LockFilePathFor, and
 * SingleInstance holds the lock until it is destroyed.
 */
#include "app/core/AppInit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace zo::app {

QString MutexName(const QString& programPath)
{
    QString path = programPath;
    path.replace(QLatin1Char('/'), QLatin1Char('_'));
    return (QStringLiteral("APPLICATION-") + path).toUpper();
}

QString LockFilePathFor(const QString& mutexName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Only the first 32 hex characters of the SHA-256 name the file, so a long path still gives a
    // short file name.
    const QByteArray hash = QCryptographicHash::hash(mutexName.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(QStringLiteral("zentoro-%1.lock").arg(QString::fromLatin1(hash.left(32))));
}

SingleInstance::SingleInstance(const QString& programPath)
    : m_name(MutexName(programPath))
    , m_lock(std::make_unique<QLockFile>(LockFilePathFor(m_name)))
{
    // Only a holder that no longer runs makes the lock stale, however old the lock is.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 returns at once: a second start gets false instead of waiting.
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (m_first)
        m_lock->unlock();
}

} // namespace zo::app
