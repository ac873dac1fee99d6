#pragma once
// One copy of the program per program file: a lock named after the program's full path.
// The lock lives in the user's runtime folder; a process that dies without releasing it
// leaves a stale lock that the next start takes over.

#include <QString>

#include <memory>

class QLockFile;

namespace zo::app {

// "APPLICATION-" + the program path with every '/' as '_', all in upper case.
QString MutexName(const QString& programPath);
// The lock file that stands for a mutex name (a hash of the name in the runtime folder).
QString LockFilePathFor(const QString& mutexName);

class SingleInstance {
public:
    explicit SingleInstance(const QString& programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object took the lock: no other live process of that program file runs.
    bool isFirstInstance() const { return m_first; }
    const QString& mutexName() const { return m_name; }

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

} // namespace zo::app
