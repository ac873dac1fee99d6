#include "report/PdfFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zo::report {

namespace {

// Whether the file holds a whole PDF: the printer's PDF engine does not report failed writes, so
// a file cut short (a full disk) is told by its missing end-of-file marker. The data is flushed
// to the disk before it is trusted.
bool CompletePdf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || f.size() < 16)
        return false;
    if (!f.seek(std::max<qint64>(0, f.size() - 64)))
        return false;
    const QByteArray tail = f.read(64);
    return tail.contains("%%EOF") && ::fsync(f.handle()) == 0;
}

} // namespace

WholePdfFile::~WholePdfFile()
{
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
}

bool WholePdfFile::begin(QPrinter* printer, const QString& target)
{
    m_target = target;
    const QFileInfo info(target);
    QTemporaryFile reserve(
        info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        m_error = QStringLiteral("Cannot write the file '%1': %2").arg(target, reserve.errorString());
        return false;
    }
    m_temp = reserve.fileName();
    printer->setOutputFileName(m_temp);
    return true;
}

bool WholePdfFile::commit()
{
    if (m_temp.isEmpty())
        return false;
    if (!CompletePdf(m_temp)) {
        m_error
            = QStringLiteral("Cannot write the file '%1': it could not be written whole (is the disk full?). "
                             "Any earlier file of that name is unchanged.")
                  .arg(m_target);
        return false;
    }
    // The new file gets the permissions of the one it replaces, or the usual ones of a document.
    const QFileInfo target(m_target);
    QFile::setPermissions(m_temp,
        target.exists() ? target.permissions()
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = QStringLiteral("Cannot write the file '%1': %2")
                      .arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_temp.clear();
    return true;
}

} // namespace zo::report
