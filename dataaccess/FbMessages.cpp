/*
 * Converts values between Qt and the byte messages of Firebird's client interface. decodeValue
 * reads one column of a fetched row at the offsets that a ColumnLayout records. buildInput picks
 * an Enc for each caller value and fills a zeroed input buffer. Before that, makeLayout builds a
 * fresh metadata layout only when the kinds, charsets or text lengths differ from the statement's
 * last run. Blob values are written through the given attachment and transaction, and the message
 * carries their ids. Errors surface as exceptions from the ThrowStatusWrapper; the blob helpers
 * release their handle and rethrow.
 */
#include "dataaccess/FbMessages.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>
#include <utility>

namespace zo::fb {

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

bool isTextType(unsigned t)
{
    return t == SQL_TEXT || t == SQL_VARYING;
}

// Turns a scaled integer into exact decimal text. With scale -2, -12345 gives digits "12345", a
// point before the last two and then "-123.45". With scale -3, 5 is padded to "0005" and gives
// "0.005". A scale of zero or more multiplies by ten that many times.
QString exactDecimal(qint64 v, int scale)
{
    if (scale >= 0) {
        for (int i = 0; i < scale; ++i)
            v *= 10;
        return QString::number(v);
    }
    const bool negative = v < 0;
    // Negating v+1 and then adding one as unsigned keeps the most negative qint64 from overflowing
    // on negation.
    QString digits = QString::number(negative ? -(v + 1) + 1ULL : quint64(v));
    const int decimals = -scale;
    while (digits.size() <= decimals)
        digits.prepend('0');
    digits.insert(digits.size() - decimals, '.');
    return negative ? "-" + digits : digits;
}

// Each pass grows the array by one segment, reads into the new tail and then shrinks it back to
// the bytes actually read.
QByteArray readBlob(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, ISC_QUAD* id)
{
    // Segments are read straight into the result, which grows as they come.
    constexpr unsigned kSegment = 8192;
    IBlob* blob = att->openBlob(&st, tra, id, 0, nullptr);
    QByteArray data;
    try {
        for (;;) {
            const qsizetype at = data.size();
            data.resize(at + kSegment);
            unsigned len = 0;
            const int r = blob->getSegment(&st, kSegment, data.data() + at, &len);
            // RESULT_SEGMENT means the segment did not fit in this read, so the loop reads on. Any
            // other result ends it, and on that end pass the added space is dropped.
            data.resize(at + (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT ? len : 0));
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return data;
}

// Writes the bytes in chunks of 32768, so 70000 bytes go as 32768, 32768 and 4464. Empty data
// creates a blob with no segments and still returns its id.
ISC_QUAD writeBlob(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, const QByteArray& data)
{
    ISC_QUAD id {};
    IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        constexpr int kChunk = 32768;
        for (int pos = 0; pos < data.size(); pos += kChunk)
            blob->putSegment(
                &st, unsigned(std::min<int>(kChunk, int(data.size()) - pos)), data.constData() + pos);
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

// The numeric value of each kind is stored in InputLayout::shape, so reordering these changes
// which cached layouts match.
enum class Enc { Null, Text, Int, Double, Date, Time, Timestamp, Blob };

} // namespace

ZoFieldType fieldTypeOf(unsigned type, int scale, int subType)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ZoFieldType::Text;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A scaled integer column, such as NUMERIC(10,2) with scale -2, reports as Numeric and is
        // decoded as decimal text.
        return scale < 0 ? ZoFieldType::Numeric : ZoFieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ZoFieldType::Float;
    case SQL_TYPE_DATE:
        return ZoFieldType::Date;
    case SQL_TYPE_TIME:
        return ZoFieldType::Time;
    case SQL_TIMESTAMP:
        return ZoFieldType::Timestamp;
    case SQL_BLOB:
        // Only blob sub-type 1 counts as text; decodeValue reads those as UTF-8 to match.
        return subType == 1 ? ZoFieldType::TextBlob : ZoFieldType::Blob;
    case SQL_BOOLEAN:
        return ZoFieldType::Boolean;
    default:
        return ZoFieldType::Null;
    }
}

QVariant decodeValue(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, const ColumnLayout& c,
    const unsigned char* buf)
{
    // A nonzero null indicator means SQL NULL, and an invalid QVariant is returned without reading
    // the value.
    if (*reinterpret_cast<const short*>(buf + c.nullOffset))
        return {};
    const unsigned char* p = buf + c.offset;
    switch (c.type) {
    case SQL_TEXT: {
        // CHAR is padded to its full byte length. Octet columns keep the padding as raw bytes,
        // while text columns lose their trailing spaces after UTF-8 decoding.
        const QByteArray raw(reinterpret_cast<const char*>(p), int(c.length));
        if (c.charSet == kCharsetOctets)
            return raw;
        QString s = QString::fromUtf8(raw);
        int end = int(s.size());
        while (end > 0 && s.at(end - 1) == ' ')
            --end;
        s.truncate(end);
        return s;
    }
    case SQL_VARYING: {
        // VARCHAR begins with a two-byte length, and only that many bytes follow.
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        const QByteArray raw(reinterpret_cast<const char*>(p + 2), int(len));
        if (c.charSet == kCharsetOctets)
            return raw;
        return QString::fromUtf8(raw);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 v = 0;
        if (c.type == SQL_SHORT)
            v = *reinterpret_cast<const qint16*>(p);
        else if (c.type == SQL_LONG)
            v = *reinterpret_cast<const qint32*>(p);
        else
            std::memcpy(&v, p, sizeof v);
        if (c.scale < 0)
            return exactDecimal(v, c.scale);
        // Only BIGINT comes back as qlonglong; SMALLINT and INTEGER come back as int.
        return c.type == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    }
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(p);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_TYPE_DATE: {
        unsigned y = 0, m = 0, d = 0;
        util()->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
        return QDate(int(y), int(m), int(d));
    }
    case SQL_TYPE_TIME: {
        unsigned h = 0, mi = 0, s = 0, frac = 0;
        util()->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &frac);
        // The engine's fraction counts ten-thousandths of a second, so 12345 becomes 1234 ms.
        return QTime(int(h), int(mi), int(s), int(frac / 10));
    }
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
        util()->decodeDate(ts->timestamp_date, &y, &m, &d);
        util()->decodeTime(ts->timestamp_time, &h, &mi, &s, &frac);
        return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // The blob is read in the same transaction as the row, so that transaction must still be
        // open here.
        const QByteArray data = readBlob(st, att, tra, &id);
        if (c.subType == 1)
            return QString::fromUtf8(data);
        return data;
    }
    default:
        return {};
    }
}

namespace {

// How a value travels in the input message, given the parameter's own type.
Enc encodingOf(const QVariant& v, unsigned original, bool emptyTextIsNullForNonText)
{
    if (v.isNull() || !v.isValid())
        return Enc::Null;
    // A blob parameter always travels as a blob, whatever type the value has.
    if (original == SQL_BLOB)
        return Enc::Blob;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Bool:
        return Enc::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return Enc::Double;
    case QMetaType::QDate:
        return Enc::Date;
    case QMetaType::QTime:
        return Enc::Time;
    case QMetaType::QDateTime:
        return Enc::Timestamp;
    default:
        // Strings, byte arrays and other types travel as text. An empty one becomes NULL only when
        // the flag is set and the parameter is not CHAR or VARCHAR, so that the database is not
        // asked to convert "" to a number or date.
        return emptyTextIsNullForNonText && v.toString().isEmpty() && !isTextType(original) ? Enc::Null
                                                                                            : Enc::Text;
    }
}

// The type and length a value of a fixed size travels in.
std::pair<unsigned, unsigned> fixedTypeOf(Enc kind)
{
    switch (kind) {
    case Enc::Int:
        return { SQL_INT64, unsigned(sizeof(qint64)) };
    case Enc::Double:
        return { SQL_DOUBLE, unsigned(sizeof(double)) };
    case Enc::Date:
        return { SQL_TYPE_DATE, unsigned(sizeof(ISC_DATE)) };
    case Enc::Time:
        return { SQL_TYPE_TIME, unsigned(sizeof(ISC_TIME)) };
    case Enc::Timestamp:
        return { SQL_TIMESTAMP, unsigned(sizeof(ISC_TIMESTAMP)) };
    default:
        // Text, NULL and blob have no fixed type; makeLayout never asks for them.
        return { 0, 0 };
    }
}

// A layout for values of these kinds (shape: each kind, a text's charset and length after it):
// each value in its own type, a NULL or a blob in the parameter's.
void makeLayout(ThrowStatusWrapper& st, IMessageMetadata* inMeta, const std::vector<Enc>& kinds,
    std::vector<unsigned> shape, InputLayout& out)
{
    const unsigned n = unsigned(kinds.size());
    Ref<IMetadataBuilder> builder(inMeta->getBuilder(&st));
    // at walks shape, which holds one entry per parameter and two more after a text. For kinds
    // Int, Text the shape is [Int, Text, charset, length]. At i=1 the two ++at reach indexes 2 and
    // 3, and the loop's ++at moves on past them.
    for (unsigned i = 0, at = 0; i < n; ++i, ++at) {
        // NULLs and blobs keep the parameter's own type, so the database needs no conversion for
        // them.
        if (kinds[i] == Enc::Null || kinds[i] == Enc::Blob)
            continue;
        builder->setScale(&st, i, 0);
        if (kinds[i] == Enc::Text) {
            builder->setType(&st, i, SQL_VARYING);
            builder->setSubType(&st, i, 0);
            builder->setCharSet(&st, i, shape[++at]);
            builder->setLength(&st, i, shape[++at]);
        } else {
            const auto [type, length] = fixedTypeOf(kinds[i]);
            builder->setType(&st, i, type);
            builder->setLength(&st, i, length);
        }
    }
    out.meta.reset(builder->getMetadata(&st));
    out.shape = std::move(shape);
    // Offsets are read once here so that later runs with the same shape can reuse them.
    out.length = out.meta->getMessageLength(&st);
    out.offsets.resize(n);
    out.nullOffsets.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        out.offsets[i] = out.meta->getOffset(&st, i);
        out.nullOffsets[i] = out.meta->getNullOffset(&st, i);
    }
}

} // namespace

void buildInput(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, IMessageMetadata* inMeta,
    const QVariantList& params, bool emptyTextIsNullForNonText, InputLayout& last, InputMessage& out)
{
    // A statement without parameters leaves out empty, and its data() is then null.
    const unsigned n = inMeta->getCount(&st);
    if (n == 0)
        return;
    std::vector<Enc> kinds(n);
    std::vector<QByteArray> bytes(n);
    std::vector<unsigned> shape;
    shape.reserve(3 * n);
    for (unsigned i = 0; i < n; ++i) {
        // params must hold at least as many values as the statement has parameters.
        const QVariant& v = params.at(int(i));
        // Clearing the low bit drops the nullable flag from the SQL type before it is compared.
        const Enc kind = encodingOf(v, inMeta->getType(&st, i) & ~1u, emptyTextIsNullForNonText);
        kinds[i] = kind;
        shape.push_back(unsigned(kind));
        if (kind == Enc::Text || kind == Enc::Blob)
            bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        if (kind == Enc::Text) {
            shape.push_back(v.typeId() == QMetaType::QByteArray ? kCharsetOctets : kCharsetUtf8);
            // An empty text is declared with length 1, which the builder is given as a VARCHAR
            // length.
            shape.push_back(unsigned(std::max<qsizetype>(1, bytes[i].size())));
        }
    }
    // The shape includes text lengths, so running "ab" and then "abc" rebuilds the layout, while
    // running "ab" and then "cd" reuses it.
    if (!last.meta || last.shape != shape)
        makeLayout(st, inMeta, kinds, std::move(shape), last);
    // out gets a counted reference of its own, so last and out each hold the metadata.
    last.meta->addRef();
    out.meta.reset(last.meta.p);
    out.buffer.assign(last.length, 0);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char* p = out.buffer.data() + last.offsets[i];
        auto* null = reinterpret_cast<short*>(out.buffer.data() + last.nullOffsets[i]);
        const QVariant& v = params.at(int(i));
        *null = 0;
        switch (kinds[i]) {
        case Enc::Null:
            *null = -1;
            break;
        case Enc::Text: {
            // The two-byte length prefix matches the VARCHAR length that the layout declared from
            // the same bytes.
            const auto len = static_cast<unsigned short>(bytes[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + 2, bytes[i].constData(), len);
            break;
        }
        case Enc::Int: {
            const qint64 x = v.toLongLong();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Double: {
            const double x = v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Date: {
            const QDate d = v.toDate();
            const ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Time: {
            const QTime t = v.toTime();
            const ISC_TIME x = util()->encodeTime(
                unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Timestamp: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util()->encodeDate(
                unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
            x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Blob: {
            // The blob is created in tra before the statement runs, and the message carries only
            // its id.
            const ISC_QUAD id = writeBlob(st, att, tra, bytes[i]);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        }
    }
}

} // namespace zo::fb
