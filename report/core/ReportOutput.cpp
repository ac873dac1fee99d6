/*
 * Reads the PDF output folder from the environment and picks the first free numbered file name in
 * it.
 */
#include "report/core/ReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zo::report {

QString PdfOutputFolder()
{
    return qEnvironmentVariable("ZENTORO_REPORT_PDF_DIR");
}

QString NextPdfOutputFile(const QString& kind, const QString& name)
{
    QString base = QFileInfo(name).completeBaseName();
    // Each run of other characters becomes one underscore: "Q3 sales!" gives "Q3_sales_".
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("report");
    const QDir dir(PdfOutputFolder());
    dir.mkpath(QStringLiteral("."));
    for (int n = 1;; ++n) {
        const QString file = dir.filePath(QStringLiteral("%1-%2-%3.pdf").arg(kind, base).arg(n));
        if (!QFileInfo::exists(file))
            return file;
    }
}

} // namespace zo::report
