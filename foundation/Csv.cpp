/*
 * Turns rows of cells into CSV text, one row per CRLF-ended line, with fields either quoted or
 * bare. Cells that a spreadsheet would read as a formula get a leading apostrophe, but signed
 * numbers are left as they are. WriteCsvFile encodes the text as UTF-8 and writes it through
 * QSaveFile.
 */
#include "foundation/Csv.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace zo {

QString CsvProtectedCell(const QString& cell)
{
    // A number with an optional sign, optional thousands commas and optional decimals.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+|\\d{1,3}(,\\d{3})+)(\\.\\d+)?$|^[+-]?\\.\\d+$"));
    // An empty cell has no first character to check and is returned unchanged.
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r');
    const bool sign = first == QLatin1Char('+') || first == QLatin1Char('-');
    // A leading sign alone is harmless when the whole cell is a number. For example, "-1,234.50"
    // stays as it is, while "-A1" becomes "'-A1".
    if (formula || (sign && !number.match(cell).hasMatch()))
        return QLatin1Char('\'') + cell;
    return cell;
}

QString CsvField(const QString& cell, CsvFields form)
{
    // Bare fields are not quoted, so commas and line breaks are turned into spaces to keep the
    // columns and rows intact.
    if (form == CsvFields::Bare) {
        QString field = cell;
        for (QChar& ch : field)
            if (ch == QLatin1Char(',') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
        return CsvProtectedCell(field);
    }
    QString field = CsvProtectedCell(cell);
    // In quoted fields, inner quotes are doubled. For example, a"b is written as "a""b".
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString CsvText(const QVector<QStringList>& rows, CsvFields form)
{
    QString out;
    for (const QStringList& row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString& cell : row)
            fields << CsvField(cell, form);
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out;
}

bool WriteCsvFile(const QString& fileName, const QVector<QStringList>& rows, CsvFields form, QString* error)
{
    const QByteArray data = CsvText(rows, form).toUtf8();
    QSaveFile out(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace zo
