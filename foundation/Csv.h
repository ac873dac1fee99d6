#pragma once
// The one CSV writer of the program, for files a person opens in a spreadsheet (the report grids,
// the stock lists). The accounting packages' files are not written here: they keep the bytes
// their package reads (finance/core/ExportFile.h).
//
// Every cell is written as text the spreadsheet shows, never as a formula: a cell that begins
// with '=', '+', '-' or '@' (or a tab or carriage return) gets an apostrophe in front, unless it is
// a plain number such as -5.00, +1,234.50 or 12, which stays a number.
//
// Two forms of field:
//   Quoted: every field between double quotes, a double quote inside it doubled; a comma or a line
//           break stays inside the field.
//   Bare:   fields as they stand, no quotes; a comma, CR or LF inside a field is written as a blank,
//           so that a line keeps one field per column.
// Fields are joined by commas and every line ends with CR LF. The text is written as UTF-8.

#include <QString>
#include <QStringList>
#include <QVector>

namespace zo {

enum class CsvFields { Quoted, Bare };

// The cell as a spreadsheet should read it: led by an apostrophe when it would start a formula.
QString CsvProtectedCell(const QString& cell);
// One field of a line, protected and in the form given.
QString CsvField(const QString& cell, CsvFields form);
// The rows as CSV text, each line ended by CR LF.
QString CsvText(const QVector<QStringList>& rows, CsvFields form);

// Writes the rows to the file whole or not at all: under a temporary name in the same folder,
// then renamed over the old file. False with *error set (the system's text) when it cannot be
// written; an old file then stays as it was.
bool WriteCsvFile(const QString& fileName, const QVector<QStringList>& rows, CsvFields form, QString* error);

} // namespace zo
