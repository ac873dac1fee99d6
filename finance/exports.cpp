// The exports of zoFinance.so that other deliverables look up by name. The window exports come
// with their windows; until then the binding refuses them with its message.

#include "finance/zoFinanceExports.h"

#include "finance/core/CustomerLedger.h"
#include "foundation/binding/zoDaHeader.h"

#include <QtGlobal>

namespace {

// The declared result has no room for a failure: a failed read gives 0 and leaves its reason in
// the process log, so that a dead connection is traceable rather than silent.
double resultOf(const char* exportName, int customerId, const std::optional<zo::Money>& balance,
                const zo::CustomerLedger& ledger)
{
    if (balance)
        return balance->toDouble();
    qWarning("%s(%d) failed: %s", exportName, customerId, qPrintable(ledger.lastError()));
    return 0.0;
}

}  // namespace

extern "C" ZO_EXPORT double GetCustCurOutstanding(int customerId)
{
    zo::CustomerLedger ledger(ZO_DA(GetConnection));
    return resultOf("GetCustCurOutstanding", customerId, ledger.currentOutstanding(customerId), ledger);
}

extern "C" ZO_EXPORT double GetCustOutstandingBeforeDateTime(int customerId, const QDateTime& dateTime)
{
    zo::CustomerLedger ledger(ZO_DA(GetConnection));
    return resultOf("GetCustOutstandingBeforeDateTime", customerId,
                    ledger.outstandingBefore(customerId, dateTime), ledger);
}
