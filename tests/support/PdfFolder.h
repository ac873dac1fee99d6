#pragma once
// Printed documents in the suites: every print and preview goes to a PDF file in a temporary
// folder, read back as text with pdftotext (poppler-utils).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zo::test {

// The text of a PDF, one string per page.
inline QStringList PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {
            QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()))
        };
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // the form feed after the last page
    return pages;
}

// A temporary folder that receives every print and preview of the process while it lives
// (ZENTORO_REPORT_PDF_DIR points at it).
class PdfFolder {
public:
    PdfFolder() { qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(m_dir.path())); }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // The PDF files by name ("print-receipt-1.pdf", ...).
    QStringList files() const
    {
        return QDir(path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }
    // The PDF files, the one written last at the end.
    QStringList filesByTime() const
    {
        return QDir(path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Time | QDir::Reversed);
    }
    // The pages of a file of the folder, joined by newlines.
    QString text(const QString& name) const { return PdfPages(filePath(name)).join(QLatin1Char('\n')); }
    // The text of the file written last; empty when there is none.
    QString lastText() const
    {
        const QStringList f = filesByTime();
        return f.isEmpty() ? QString() : text(f.last());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace zo::test
