#include "inventory/core/ListCsv.h"

#include "foundation/Money.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace zo::inv {

QByteArray ListCsvText(const QStringList& captions, const QVector<QStringList>& rows, int totalColumn)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString eol = QStringLiteral("\r\n");
    QString text = captions.join(QLatin1Char(',')) + eol;
    Money total;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (int col = 0; col < captions.size(); ++col) {
            QString field = row.value(col);
            field.replace(QLatin1Char(','), QLatin1Char(' '));
            fields << field;
        }
        text += fields.join(QLatin1Char(',')) + eol;
        const QString value = row.value(totalColumn).trimmed();
        if (totalColumn >= 0 && number.match(value).hasMatch())
            total += Money::parse(value).value_or(Money {});
    }
    if (totalColumn >= 1)
        text += QString(totalColumn - 1, QLatin1Char(',')) + QStringLiteral("Grand Total:,") + total.toText()
            + eol;
    else if (totalColumn == 0)
        text += total.toText() + eol;
    return text.toUtf8();
}

bool WriteWholeFile(const QString& fileName, const QByteArray& data, QString* error)
{
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace zo::inv
