/*
 * Shapes a report list into CSV rows and passes them to the shared CSV writer, either as UTF-8
 * text or as a file. ListCsvRows does all the shaping, and ListCsvText and WriteListCsv differ
 * only in where its rows go.
 */
#include "inventory/core/ListCsv.h"

#include "foundation/Csv.h"
#include "foundation/Money.h"

#include <QRegularExpression>

namespace zo::inv {

QVector<QStringList> ListCsvRows(
    const QStringList& captions, const QVector<QStringList>& rows, int totalColumn)
{
    // Only plain decimals match, so a text such as "1,200.00" or "$5" adds nothing to the total
    // rather than being half-parsed.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QVector<QStringList> out { captions };
    out.reserve(rows.size() + 2);
    Money total;
    for (const QStringList& row : rows) {
        QStringList fields;
        // row.value past the row's end gives an empty text, so a short row is padded and a long
        // one cut to one field per caption.
        for (int col = 0; col < captions.size(); ++col)
            fields << row.value(col);
        out << fields;
        const QString value = row.value(totalColumn).trimmed();
        if (totalColumn >= 0 && number.match(value).hasMatch())
            total += Money::parse(value).value_or(Money {});
    }
    // For total column 3 the last line is two blanks, "Grand Total:" under column 2 and the sum
    // under column 3; column 0 has no column before it, so that line holds only the sum.
    if (totalColumn >= 1)
        out << QStringList(totalColumn - 1, QString())
                + QStringList { QStringLiteral("Grand Total:"), total.toText() };
    else if (totalColumn == 0)
        out << QStringList { total.toText() };
    return out;
}

QByteArray ListCsvText(const QStringList& captions, const QVector<QStringList>& rows, int totalColumn)
{
    return CsvText(ListCsvRows(captions, rows, totalColumn), CsvFields::Bare).toUtf8();
}

bool WriteListCsv(const QString& fileName, const QStringList& captions, const QVector<QStringList>& rows,
    int totalColumn, QString* error)
{
    return WriteCsvFile(fileName, ListCsvRows(captions, rows, totalColumn), CsvFields::Bare, error);
}

} // namespace zo::inv
