#pragma once
// A report list exported as a bare CSV file: the captions, then one line per row in the list's
// order, each "," inside a text written as a blank so that a line keeps one field per column;
// values are not quoted. Lines end with CR LF. With a total column, a last line puts
// "Grand Total:," under the column before it and the sum of that column's numbers ("%.2f")
// under it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zo::inv {

// totalColumn: the column to sum (0 = the first), or -1 for no total line. A text of that column
// that is not a plain number ("12", "-3.50") adds nothing.
QByteArray ListCsvText(const QStringList& captions, const QVector<QStringList>& rows, int totalColumn);

// Writes data to the file whole or not at all: under a temporary name in the same folder, then
// renamed over the old file. False with *error set (the system's text) when it cannot be written.
bool WriteWholeFile(const QString& fileName, const QByteArray& data, QString* error);

} // namespace zo::inv
