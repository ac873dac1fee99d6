#pragma once
// Money kept exactly, in whole cents. Amounts go to the database as text with two decimals and
// '.' as the decimal point, whatever the workstation's locale.

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace zo {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // Rounds to the nearest cent, halves away from zero.
    static Money fromDouble(double v) { return fromCents(qint64(std::llround(v * 100.0))); }

    // Parses "12", "12.5", "-1,234.56", " 3.456 " (rounded to cents). Empty or bad text: nothing.
    static std::optional<Money> parse(const QString& text)
    {
        if (const std::optional<Money> plain = parsePlain(text))
            return plain;
        QString t = text.trimmed();
        t.remove(',');
        if (t.startsWith("RM", Qt::CaseInsensitive))
            t = t.mid(2).trimmed();
        if (t.isEmpty())
            return std::nullopt;
        bool negative = false;
        if (t.startsWith('-') || t.startsWith('+')) {
            negative = t.startsWith('-');
            t = t.mid(1);
        }
        const int dot = int(t.indexOf('.'));
        const QString whole = dot < 0 ? t : t.left(dot);
        QString frac = dot < 0 ? QString() : t.mid(dot + 1);
        if ((whole.isEmpty() && frac.isEmpty()) || !allDigits(whole) || !allDigits(frac) || whole.size() > 15)
            return std::nullopt;
        qint64 cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100;
        const QString two = (frac + "00").left(2);
        cents += two.toLongLong();
        if (frac.size() > 2 && frac.at(2) >= '5')
            cents += 1;
        return fromCents(negative ? -cents : cents);
    }

    // An amount as a user types it: digits with at most one point and at most two decimals
    // ("10", "10.5", "10.", ".50"). Anything else, a third decimal included, gives nothing: a typed
    // amount is never rounded into another one.
    static std::optional<Money> parseTyped(const QString& text)
    {
        const QString t = text.trimmed();
        const qsizetype dot = t.indexOf('.');
        if (t.isEmpty() || t == QLatin1String(".") || (dot >= 0 && t.size() - dot - 1 > 2))
            return std::nullopt;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (!t.at(i).isDigit() && i != dot)
                return std::nullopt;
        return parse(t);
    }

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }

    // "1234.50": the form written to the database and to files ("%.2f").
    QString toText() const
    {
        const qint64 a = std::llabs(m_cents);
        const int cents = int(a % 100);
        QString t = QString::number(a / 100);
        if (m_cents < 0)
            t.prepend(QLatin1Char('-'));
        t += QLatin1Char('.');
        t += QLatin1Char(char('0' + cents / 10));
        t += QLatin1Char(char('0' + cents % 10));
        return t;
    }
    // "-5", "12.5", "0.25": the shortest form, without trailing zeros or a bare point.
    QString toShortText() const
    {
        QString t = toText();
        while (t.endsWith('0') && t.contains('.'))
            t.chop(1);
        if (t.endsWith('.'))
            t.chop(1);
        return t;
    }
    // "1,234.50": with thousand separators ("%.2n").
    QString toGroupedText() const
    {
        const qint64 a = std::llabs(m_cents);
        QString whole = QString::number(a / 100);
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, ',');
        return QString("%1%2.%3").arg(m_cents < 0 ? "-" : "").arg(whole).arg(a % 100, 2, 10, QChar('0'));
    }

    constexpr Money operator+(Money o) const { return fromCents(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return fromCents(m_cents - o.m_cents); }
    constexpr Money operator-() const { return fromCents(-m_cents); }
    Money& operator+=(Money o)
    {
        m_cents += o.m_cents;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_cents -= o.m_cents;
        return *this;
    }
    // Price times quantity, exact.
    constexpr Money operator*(qint64 qty) const { return fromCents(m_cents * qty); }
    constexpr auto operator<=>(const Money&) const = default;

private:
    // The plain form a decimal column arrives in ("-1234.5", "12", "0.125"): read without copying
    // the text, as parse reads it. Any other text (blanks, commas, "RM", "+") gives nothing here.
    static std::optional<Money> parsePlain(QStringView t)
    {
        qsizetype i = 0;
        const bool negative = !t.isEmpty() && t.front() == u'-';
        if (negative)
            ++i;
        qint64 whole = 0;
        int wholeDigits = 0, fracDigits = 0, cents = 0;
        bool roundUp = false, dot = false;
        for (; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c == u'.' && !dot) {
                dot = true;
                continue;
            }
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const int digit = c - u'0';
            if (!dot) {
                if (++wholeDigits > 15)
                    return std::nullopt;
                whole = whole * 10 + digit;
            } else if (++fracDigits <= 2) {
                cents += digit * (fracDigits == 1 ? 10 : 1);
            } else if (fracDigits == 3) {
                roundUp = digit >= 5;
            }
        }
        if (wholeDigits == 0 && fracDigits == 0)
            return std::nullopt;
        const qint64 total = whole * 100 + cents + (roundUp ? 1 : 0);
        return fromCents(negative ? -total : total);
    }

    static bool allDigits(const QString& s)
    {
        for (QChar c : s)
            if (!c.isDigit())
                return false;
        return true;
    }
    qint64 m_cents = 0;
};

} // namespace zo
