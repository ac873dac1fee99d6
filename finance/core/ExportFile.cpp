#include "finance/core/ExportFile.h"

#include "finance/core/Cp1252.h"

#include <QLocale>

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace zo::fin {

QString BareField(const QString& value)
{
    QString out = value;
    out.remove(QLatin1Char(','));
    out.remove(QLatin1Char('"'));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

const ExportCheck* FirstBlank(const QList<ExportCheck>& checks)
{
    for (const ExportCheck& check : checks)
        if (check.value->trimmed().isEmpty())
            return &check;
    return nullptr;
}

QString QuotedField(const QString& value)
{
    QString v = value;
    v.remove(QLatin1Char('"'));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString StoredDecimal(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("0");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    QString t = value.toString().trimmed();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QStringList SplitPieces(QString line, const QString& sep)
{
    QStringList out;
    for (qsizetype at = line.indexOf(sep); at >= 0; at = line.indexOf(sep)) {
        const QString piece = line.left(at).trimmed();
        if (!piece.isEmpty())
            out << piece;
        line = line.mid(at + sep.size());
    }
    if (!line.trimmed().isEmpty())
        out << line;
    return out;
}

QString ByteHex(int byte)
{
    return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<QByteArray> ReadPackageBytes(const QString& fileName, QString* error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 could not be read: %2").arg(fileName, f.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The file %1 could not be read: %2").arg(fileName, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> ReadPackageFile(const QString& fileName, QString* error)
{
    const auto bytes = ReadPackageBytes(fileName, error);
    if (!bytes)
        return std::nullopt;
    return DecodeCp1252(*bytes);
}

std::optional<QString> ReadLastLine(const QString& fileName, QString* error)
{
    const auto text = ReadPackageFile(fileName, error);
    if (!text)
        return std::nullopt;
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty())
            return QString(*it).remove(QLatin1Char('\r'));
    return QString();
}

namespace {

// The first control byte of an encoded line (below 0x20, or 0x7F), or -1.
int firstControlByte(const QByteArray& line)
{
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F)
            return b;
    }
    return -1;
}

// A record's name as a message can show it: its control characters as blanks.
QString shown(QString what)
{
    for (QChar& ch : what)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QLatin1Char(' ');
    return what;
}

std::optional<QByteArray> encode(const QVector<ExportRecord>& records, ExportFileResult* refusal)
{
    QByteArray bytes;
    for (const ExportRecord& r : records) {
        QString bad;
        const auto line = EncodeCp1252(r.text, &bad);
        if (!line) {
            *refusal = { ExportFileStatus::NotEncodable,
                QStringLiteral("The export was stopped: %1 holds \"%2\", which the accounting package's "
                               "character set (Windows-1252) cannot hold. Correct it and export again.")
                    .arg(r.what, bad) };
            return std::nullopt;
        }
        if (const int control = firstControlByte(*line); control >= 0) {
            *refusal = { ExportFileStatus::NotEncodable,
                QStringLiteral("The export was stopped: %1 holds the control character 0x%2, which no field "
                               "of the accounting package's file may carry. Correct it and export again.")
                    .arg(shown(r.what), ByteHex(control)) };
            return std::nullopt;
        }
        bytes += *line;
        bytes += "\r\n";
    }
    return bytes;
}

ExportFileResult writeFailure(const QSaveFile& f)
{
    return { ExportFileStatus::WriteFailed,
        QStringLiteral("The file %1 could not be written: %2").arg(f.fileName(), f.errorString()) };
}

} // namespace

ExportFileResult WriteExportFiles(const QVector<ExportFileContent>& files)
{
    QVector<QByteArray> contents;
    for (const ExportFileContent& f : files) {
        ExportFileResult refusal;
        const auto bytes = encode(f.records, &refusal);
        if (!bytes)
            return refusal;
        contents << *bytes;
    }
    std::vector<std::unique_ptr<QSaveFile>> open;
    for (int i = 0; i < files.size(); ++i) {
        open.push_back(std::make_unique<QSaveFile>(files[i].fileName));
        QSaveFile& out = *open.back();
        if (!out.open(QIODevice::WriteOnly) || out.write(contents[i]) != contents[i].size())
            return writeFailure(out); // the temporary files go with their QSaveFile
    }
    for (auto& out : open)
        if (!out->commit())
            return writeFailure(*out);
    return { ExportFileStatus::Written, {} };
}

ExportFileResult WriteExportFile(const QString& fileName, const QVector<ExportRecord>& records)
{
    return WriteExportFiles({ { fileName, records } });
}

} // namespace zo::fin
