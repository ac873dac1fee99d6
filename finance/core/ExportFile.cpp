/*
 * Formats fields for the packages' comma-separated lines, reads package files as Windows-1252, and
 * writes export files. WriteExportFiles works in two passes. First, encode turns every record of
 * every file into bytes in memory; it refuses at the first record that Windows-1252 cannot hold or
 * that carries a control byte, and it asks for progress and stop every 256 records. Only then is
 * each file opened as a QSaveFile and written, and after one last stop check each file is
 * committed. A refusal or a stop while encoding therefore returns before any file is opened.
 */
#include "finance/core/ExportFile.h"

#include "finance/core/Cp1252.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zo::fin {

// Returns the value itself when none of the four characters occurs; otherwise each one is removed,
// so "1,200" becomes "1200".
QString BareField(const QString& value)
{
    const auto breaks = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    if (std::none_of(value.cbegin(), value.cend(), breaks))
        return value; // most values: shared, not copied
    QString out = value;
    out.remove(QLatin1Char(','));
    out.remove(QLatin1Char('"'));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

// Checks run in list order, so the earliest blank one names the focus when several edits are
// empty. A text of spaces counts as blank, and the pointer refers into checks.
const ExportCheck* FirstBlank(const QList<ExportCheck>& checks)
{
    for (const ExportCheck& check : checks)
        if (check.value->trimmed().isEmpty())
            return &check;
    return nullptr;
}

// Commas stay, since the quotes enclose them; an empty value gives "".
QString QuotedField(const QString& value)
{
    QString v = value;
    v.remove(QLatin1Char('"'));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Negative numbers go through arg with a zero-filled width of six; the others are padded by hand.
// For example, 12 has two digits, so four zeros go in, giving "OR000012" for prefix "OR", while
// 1234567 stays whole.
QString SixDigitReference(const QString& prefix, qint64 number)
{
    if (number < 0)
        return prefix + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
    const QString digits = QString::number(number);
    QString out = prefix;
    out.reserve(prefix.size() + std::max<qsizetype>(6, digits.size()));
    for (qsizetype i = digits.size(); i < 6; ++i)
        out += QLatin1Char('0');
    return out + digits;
}

// Each two-digit part is written as v / 10 % 10 and v % 10, so day 7 gives "07", and a year is
// written as year / 100 followed by year % 100.
QString PackageDay(const QDate& d, QChar sep)
{
    if (!d.isValid())
        return {};
    const auto two = [](char* at, int v) {
        at[0] = char('0' + v / 10 % 10);
        at[1] = char('0' + v % 10);
    };
    // The dashes only hold the separator places; sep overwrites them below.
    char text[10] = { 0, 0, '-', 0, 0, '-' };
    two(text, d.day());
    two(text + 3, d.month());
    two(text + 6, d.year() / 100);
    two(text + 8, d.year() % 100);
    QString out = QString::fromLatin1(text, 10);
    out[2] = out[5] = sep;
    return out;
}

// A null or invalid value gives "0". Doubles use fixed notation at the shortest precision that
// reads back the same value. Other values are taken as text, and zeros are cut only after a point:
// "800.00" gives "800", "12.50" gives "12.5", "2000000" stays whole, and "-0.00" becomes "-0" and
// then "0".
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

// Each pass keeps the trimmed text before the next separator when it is not blank, then cuts it
// off together with the separator. With ";" the line "A; ;B;C " gives "A", "B" and "C ".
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
    // readAll can stop on an error, so the device is checked again; otherwise a partial read would
    // pass as a short file.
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
    // Lines are split on LF alone, and the CR of a CR LF end is removed only from the line
    // returned. Lines of spaces are skipped, so a file of blank lines gives empty text, as an
    // empty file does.
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty())
            return QString(*it).remove(QLatin1Char('\r'));
    return QString();
}

namespace {

// The first control byte of an encoded line (below 0x20, or 0x7F), or -1.
int firstControlByte(QByteArrayView line)
{
    // It scans the encoded bytes, so a tab (0x09) counts as a control byte too.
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
    // The name may hold the very control character being reported, so it is blanked before it goes
    // into the message.
    for (QChar& ch : what)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QLatin1Char(' ');
    return what;
}

// Records between two progress reports and stop questions while encoding.
constexpr int kRecordsPerStep = 256;

// Encodes the records, asking goOn(records done) every kRecordsPerStep records whether to go on.
std::optional<QByteArray> encode(const QVector<ExportRecord>& records, ExportFileResult* refusal,
    const std::function<bool(int done)>& goOn)
{
    qsizetype size = 0;
    for (const ExportRecord& r : records)
        size += r.text.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < records.size(); ++i) {
        // goOn is asked at records 0, 256, 512 and so on, so 600 records mean three calls, the
        // first before any record is encoded.
        if (i % kRecordsPerStep == 0 && !goOn(i)) {
            *refusal = { ExportFileStatus::Stopped, ExportStoppedMessage() };
            return std::nullopt;
        }
        const ExportRecord& r = records[i];
        QString bad;
        // Marks where this record's bytes begin, so the control check sees only them and not the
        // CR LF ends of earlier records.
        const qsizetype start = bytes.size();
        if (!AppendCp1252(bytes, r.text, &bad)) {
            *refusal = { ExportFileStatus::NotEncodable,
                QStringLiteral("The export was stopped: %1 holds \"%2\", which the accounting package's "
                               "character set (Windows-1252) cannot hold. Correct it and export again.")
                    .arg(r.what, bad) };
            return std::nullopt;
        }
        if (const int control = firstControlByte(QByteArrayView(bytes).sliced(start)); control >= 0) {
            *refusal = { ExportFileStatus::NotEncodable,
                QStringLiteral("The export was stopped: %1 holds the control character 0x%2, which no field "
                               "of the accounting package's file may carry. Correct it and export again.")
                    .arg(shown(r.what), ByteHex(control)) };
            return std::nullopt;
        }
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

QString ExportStoppedMessage()
{
    return QStringLiteral("The export was stopped; no file was written.");
}

ExportFileResult WriteExportFiles(
    const QVector<ExportFileContent>& files, const ExportProgress& progress, const StopRequested& stop)
{
    int total = 0;
    for (const ExportFileContent& f : files)
        total += int(f.records.size());
    int before = 0; // the records of the files before
    QVector<QByteArray> contents;
    for (const ExportFileContent& f : files) {
        ExportFileResult refusal;
        // done counts within one file, so before is added to it. After a first file of 1000
        // records, record 256 of the second file is reported as 1256 of the total.
        const auto bytes = encode(f.records, &refusal, [&](int done) {
            if (progress)
                progress(before + done, total);
            return !IsStopRequested(stop);
        });
        if (!bytes)
            return refusal;
        before += int(f.records.size());
        contents << *bytes;
    }
    std::vector<std::unique_ptr<QSaveFile>> open;
    for (int i = 0; i < files.size(); ++i) {
        open.push_back(std::make_unique<QSaveFile>(files[i].fileName));
        QSaveFile& out = *open.back();
        if (!out.open(QIODevice::WriteOnly) || out.write(contents[i]) != contents[i].size())
            return writeFailure(out); // the temporary files go with their QSaveFile
    }
    // The last moment to stop: the temporary files go, the old files stay.
    if (IsStopRequested(stop))
        return { ExportFileStatus::Stopped, ExportStoppedMessage() };
    for (auto& out : open)
        if (!out->commit())
            return writeFailure(*out);
    // encode never reports the end, so the full count is sent once every file is committed.
    if (progress)
        progress(total, total);
    return { ExportFileStatus::Written, {} };
}

ExportFileResult WriteExportFile(const QString& fileName, const QVector<ExportRecord>& records,
    const ExportProgress& progress, const StopRequested& stop)
{
    return WriteExportFiles({ { fileName, records } }, progress, stop);
}

} // namespace zo::fin
