#pragma once
// Writing an accounting package file: every record encoded in Windows-1252 and ended by CR LF,
// checked whole before the file is touched, then written under a temporary name in the same
// folder and renamed over the old file only when complete. A record that the character set
// cannot hold, or that holds a control character (a byte below 0x20 or 0x7F, which no field of
// the packages' files may carry), stops the export with a message naming it; nothing is replaced
// by '?' or dropped. An export the user stops before that leaves the old file as it was.

#include "foundation/StopRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace zo::fin {

// Told how far a long export has come: done of total steps.
using ExportProgress = std::function<void(int done, int total)>;

struct ExportRecord {
    QString text; // the line, without its line end
    QString what; // names the record in a message ("payment OR000012 of A001")
};

// Removes what would break a bare comma-separated field: commas, double quotes and line breaks.
QString BareField(const QString& value);
// A field in double quotes, with every double quote and line break of the value removed.
QString QuotedField(const QString& value);

// A document reference: the prefix, then the number in at least six digits ("OR000012").
QString SixDigitReference(const QString& prefix, qint64 number);

// A day as "dd<sep>MM<sep>yyyy" (empty for an invalid day), made without reading a format, for
// files of thousands of lines.
QString PackageDay(const QDate& d, QChar sep);

// A decimal column "as stored": the shortest text of its value, without trailing zeros or an
// exponent ("800", "12.5", "1234567.89", "2000000").
QString StoredDecimal(const QVariant& value);

// The pieces of a line between separators, as the package windows split a line: blank pieces
// are dropped and do not count, pieces are trimmed except the last, which is kept as it is.
QStringList SplitPieces(QString line, const QString& sep);

// A byte as two upper-case hexadecimal digits ("1A"), for messages.
QString ByteHex(int byte);
// A package file's bytes; nothing, with *error set, when the file cannot be read.
std::optional<QByteArray> ReadPackageBytes(const QString& fileName, QString* error);
// A package file's whole text, read as Windows-1252; nothing, with *error set, when the file
// cannot be read.
std::optional<QString> ReadPackageFile(const QString& fileName, QString* error);

// The last line of a package file that is not blank (read as Windows-1252): empty text for an
// empty file (a fresh installation); nothing, with *error set, when the file cannot be read.
std::optional<QString> ReadLastLine(const QString& fileName, QString* error);

// A code or batch number an export needs: the text typed, the name of its edit and the warning
// shown when it is blank.
struct ExportCheck {
    const QString* value;
    const char* focus;
    const char* message;
};

// The first check whose text is blank; nullptr when every one is filled.
const ExportCheck* FirstBlank(const QList<ExportCheck>& checks);

enum class ExportFileStatus { Written, NotEncodable, WriteFailed, Stopped };

// What an export says when the user stopped it.
QString ExportStoppedMessage();

struct ExportFileResult {
    ExportFileStatus status = ExportFileStatus::WriteFailed;
    QString message; // why it was not written
    bool ok() const { return status == ExportFileStatus::Written; }
};

struct ExportFileContent {
    QString fileName;
    QVector<ExportRecord> records;
};

// Writes the files together: all are encoded and written under temporary names first, and
// none replaces its old file unless every one was written and stop was not asked for meanwhile.
// progress is told as the records are encoded (done of all records), every few hundred.
ExportFileResult WriteExportFiles(const QVector<ExportFileContent>& files,
    const ExportProgress& progress = {}, const StopRequested& stop = {});
ExportFileResult WriteExportFile(const QString& fileName, const QVector<ExportRecord>& records,
    const ExportProgress& progress = {}, const StopRequested& stop = {});

} // namespace zo::fin
