// The exports of zoFinance.so that other deliverables look up by name: the statement, invoice,
// UBS and EMAS windows, the month closing and customers' outstanding balances.

#include "finance/zoFinanceExports.h"

#include "finance/FinanceModule.h"
#include "finance/core/CustomerLedger.h"
#include "finance/forms/TfrmEMAS.h"
#include "finance/forms/TfrmInvoice.h"
#include "finance/forms/TfrmStatement.h"
#include "finance/forms/TfrmUBS.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QtGlobal>

using namespace zo::fin;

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

// Whether somebody is logged in; otherwise says so.
bool sessionOpen()
{
    if (!ZO_SC(GetSessionUserID).isEmpty())
        return true;
    zo::SoundMessageDlg(
        QStringLiteral("Nobody is logged in. Please log in first."), zo::MsgKind::Warning, zo::mbOK);
    return false;
}

} // namespace

// The library shares the host's application object, so its windows belong to the host.
extern "C" ZO_EXPORT void ShowStatement(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmStatement, "STATEMENT");
}

extern "C" ZO_EXPORT void ShowInvoice(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmInvoice, "INVOICE");
}

// The accounting package windows have no feature code of their own: whoever may use the Finance
// menu may open them, but, like every module window, only while somebody is logged in.
extern "C" ZO_EXPORT void ShowUBS(QApplication* /*app*/)
{
    if (sessionOpen())
        zo::ui::ShowModuleWindow(Windows().frmUBS, nullptr);
}

extern "C" ZO_EXPORT void ShowEMAS(QApplication* /*app*/)
{
    if (sessionOpen())
        zo::ui::ShowModuleWindow(Windows().frmEMAS, nullptr);
}

extern "C" ZO_EXPORT void CloseAccountStatement(int customerId)
{
    if (ZoConnection* db = zo::ui::Connection())
        CloseAccounts(*db, customerId);
    else if (customerId != -1)
        zo::SoundMessageDlg(QStringLiteral("Not connected to the database."), zo::MsgKind::Error, zo::mbOK);
}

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
