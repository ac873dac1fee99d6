/*
 * Scrambles Latin-1 text into hex pairs and back with a 16-bit running state seeded from the key.
 * Each byte is XORed with the state's high byte, and the state then advances from the scrambled
 * byte, so both directions stay in step only when they see the same scrambled bytes in the same
 * order.
 */
#include "security/core/Scrambler.h"

namespace zo {

namespace {

constexpr std::uint16_t kMultiplier = 31469;
constexpr std::uint16_t kAddend = 13877;

std::uint16_t nextState(std::uint16_t state, std::uint8_t b)
{
    // The sum and the product both wrap to 16 bits.
    return std::uint16_t((std::uint16_t(state + b) * std::uint32_t(kMultiplier) + kAddend) & 0xFFFFu);
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString EncryptWithKey(const QString& s, std::uint16_t key)
{
    static const char digits[] = "0123456789ABCDEF";
    const QByteArray plain = s.toLatin1();
    QString out;
    out.reserve(plain.size() * 2);
    std::uint16_t state = key;
    for (char ch : plain) {
        // The scrambled byte, say 0x3C, is written as "3C", high digit first.
        const std::uint8_t b = std::uint8_t(std::uint8_t(ch) ^ std::uint8_t(state >> 8));
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0x0F]);
        state = nextState(state, b);
    }
    return out;
}

QString DecryptWithKey(const QString& s, std::uint16_t key)
{
    QByteArray plain;
    std::uint16_t state = key;
    // An odd-length input ends with a one-digit piece, which is read as that single digit.
    for (qsizetype i = 0; i < s.size(); i += 2) {
        const QStringView piece = QStringView(s).mid(i, 2);
        int value = 0;
        for (QChar c : piece) {
            const int d = hexDigit(c);
            if (d < 0)
                return QString::fromLatin1(plain);
            value = value * 16 + d;
        }
        const std::uint8_t b = std::uint8_t(value);
        plain += char(b ^ std::uint8_t(state >> 8));
        state = nextState(state, b);
    }
    return QString::fromLatin1(plain);
}

} // namespace zo
