/*
 * Keeps a count typed into a spin box: validate lets up to nine digits stand while they are typed
 * and marks a number outside the range as unfinished rather than refusing the key, and fixup,
 * which the spin box runs when an unfinished entry is left or confirmed, clamps it into the range
 * or puts the empty value into an empty box.
 */
#include "foundation/ui/CountSpinBox.h"

namespace zo::ui {

namespace {

// Beyond this many digits the number no longer fits a count: the key is refused.
constexpr int kMaxDigits = 9;

bool allDigits(const QString& s)
{
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

CountSpinBox::CountSpinBox(int min, int max, int emptyValue, QWidget* parent)
    : QSpinBox(parent)
    , m_emptyValue(emptyValue)
{
    setRange(min, max);
}

QValidator::State CountSpinBox::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    // Nine digits at most keep toInt within int range (999999999 fits), and any non-digit,
    // including a minus sign, is refused outright.
    if (input.size() > kMaxDigits || !allDigits(input))
        return QValidator::Invalid;
    const int n = input.toInt();
    return n >= minimum() && n <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void CountSpinBox::fixup(QString& input) const
{
    if (input.isEmpty()) {
        input = QString::number(qBound(minimum(), m_emptyValue, maximum()));
        return;
    }
    if (input.size() > kMaxDigits || !allDigits(input))
        return;
    // Example with range 1..8: "12" becomes "8" and "0" becomes "1".
    input = QString::number(qBound(minimum(), input.toInt(), maximum()));
}

} // namespace zo::ui
