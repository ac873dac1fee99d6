#pragma once
// A calendar month of the customer ledger. Every monthly view (statement, month closing,
// ageing, invoices up to a close date, the customer history) takes a month as the moments from
// its first day at 00:00:00 up to, but not including, the first moment of the next month. A row
// stamped exactly 00:00:00 on the first therefore belongs to that month and to no balance
// brought forward into it.

#include "foundation/General.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <compare>

namespace zo::fin {

struct LedgerMonth {
    int year = 0;
    int month = 0; // 1 to 12

    static LedgerMonth of(const QDate& d) { return { d.year(), d.month() }; }
    bool isValid() const { return month >= 1 && month <= 12 && year > 0; }

    QDate firstDay() const { return QDate(year, month, 1); }
    QDate lastDay() const { return firstDay().addMonths(1).addDays(-1); }
    // The first moment of the month, and the first moment after it.
    QDateTime start() const { return QDateTime(firstDay(), QTime(0, 0)); }
    QDateTime end() const { return QDateTime(firstDay().addMonths(1), QTime(0, 0)); }

    LedgerMonth previous() const { return of(firstDay().addMonths(-1)); }
    LedgerMonth next() const { return of(firstDay().addMonths(1)); }

    // "March of 2024", as the closing window names the month it closes.
    QString caption() const
    {
        return MonthNames.value(month - 1) + QStringLiteral(" of ") + QString::number(year);
    }

    auto operator<=>(const LedgerMonth&) const = default;
};

// The first moment after a close date: an invoice up to that date takes credit sales created
// before it.
inline QDateTime DayEnd(const QDate& d)
{
    return QDateTime(d.addDays(1), QTime(0, 0));
}

} // namespace zo::fin
