#pragma once
// Where printing and previews go. Normally to the printer and the preview window; when the
// environment variable ZENTORO_REPORT_PDF_DIR names a folder (tests, headless runs), every
// print and preview is written as a PDF file into that folder instead, and no dialog shows.

#include <QString>

namespace zo::report {

// The folder named by ZENTORO_REPORT_PDF_DIR, or empty text when output goes to real devices.
QString PdfOutputFolder();
// A new file name in that folder: "<kind>-<name>-<n>.pdf" with the first n not yet taken.
QString NextPdfOutputFile(const QString& kind, const QString& name);

} // namespace zo::report
