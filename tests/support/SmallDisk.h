#pragma once
// A small file system of its own (a tmpfs mounted on a temporary folder) for the tests of writes
// on a full disk. Mounting needs root; elsewhere ok() is false and reason() says why, for QSKIP.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

namespace zo::test {

class SmallDisk {
public:
    explicit SmallDisk(int kib = 512)
    {
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("mounting a small file system needs root");
            return;
        }
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"),
            { "-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kib), "tmpfs", m_dir.path() });
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0) {
            m_reason = QStringLiteral("tmpfs could not be mounted: %1")
                           .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_dir.path() });
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return m_mounted; }
    const QString& reason() const { return m_reason; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk with a file of its own, then gives back about freeBytes of it.
    bool fill(qint64 freeBytes = 0)
    {
        QFile f(m_dir.filePath(QStringLiteral(".filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) { }
        f.close();
        return freeBytes <= 0 || f.resize(std::max<qint64>(0, f.size() - freeBytes));
    }
    // Removes the filler.
    void makeRoom() { QFile::remove(m_dir.filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace zo::test
