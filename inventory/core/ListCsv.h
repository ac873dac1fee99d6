#pragma once
// A report list exported as a bare CSV file through the program's one CSV writer
// (foundation/Csv.h, bare form): the captions, then one line per row in the list's order, each ","
// inside a text written as a blank so that a line keeps one field per column; values are not
// quoted, and a cell a spreadsheet would run as a formula is kept as text. Lines end with CR LF.
// With a total column, a last line puts "Grand Total:," under the column before it and the sum of
// that column's numbers ("%.2f") under it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zo::inv {

// totalColumn: the column to sum (0 = the first), or -1 for no total line. A text of that column
// that is not a plain number ("12", "-3.50") adds nothing.
QVector<QStringList> ListCsvRows(
    const QStringList& captions, const QVector<QStringList>& rows, int totalColumn);
// The file's text (UTF-8).
QByteArray ListCsvText(const QStringList& captions, const QVector<QStringList>& rows, int totalColumn);
// Writes the list's file whole or not at all; false with *error set when it cannot be written.
bool WriteListCsv(const QString& fileName, const QStringList& captions, const QVector<QStringList>& rows,
    int totalColumn, QString* error);

} // namespace zo::inv
