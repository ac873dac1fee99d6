/*
 * Converts between QString and Windows-1252 bytes by hand, and both directions share kHigh for
 * bytes 0x80..0x9F. Encoding writes straight into the output buffer and rolls the buffer back at
 * the first character that has no byte. Decoding never fails: each byte gives exactly one
 * character.
 */
#include "finance/core/Cp1252.h"

namespace zo::fin {

namespace {

// The characters of bytes 0x80..0x9F; 0 where the code page assigns none.
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, // 88-8F
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, // 98-9F
};

// Gives the byte for a character outside ASCII by a linear search of kHigh, or -1 when nothing
// matches, for example a character above U+00FF that is not in the table, or a lone surrogate
// half.
int byteFor(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

bool AppendCp1252(QByteArray& out, const QString& text, QString* bad)
{
    const qsizetype at = out.size();
    // Grows out by one byte per UTF-16 unit up front, because each accepted unit yields exactly
    // one byte; to[i] then fills it in place.
    out.resize(at + text.size());
    char* to = out.data() + at;
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = from[i].unicode();
        const int b = u < 0x80 ? int(u) : byteFor(u);
        if (b < 0) {
            if (bad) {
                // When another unit follows a high surrogate, the reported character is both
                // units, so a pair outside the code page shows whole.
                const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
                *bad = text.mid(i, pair ? 2 : 1);
            }
            // Truncating back to at restores out's earlier length, so bytes appended before this
            // call survive a failed append.
            out.truncate(at);
            return false;
        }
        to[i] = char(b);
    }
    return true;
}

std::optional<QByteArray> EncodeCp1252(const QString& text, QString* bad)
{
    QByteArray out;
    if (!AppendCp1252(out, text, bad))
        return std::nullopt;
    return out;
}

QString DecodeCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char16_t(0xFFFD)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

} // namespace zo::fin
