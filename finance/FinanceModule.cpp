/*
 * Keeps one module-wide ModuleWindows, created on the first call to Windows() and shared by every
 * caller. CloseAccounts checks its closing slot so that only one closing window runs at a time.
 * PrintInvoice reads an invoice, shows a failed read in a message box, and otherwise fills and
 * previews the invoice report.
 */
#include "finance/FinanceModule.h"

#include "finance/core/InvoiceLogic.h"
#include "finance/forms/FinanceDocuments.h"
#include "finance/forms/TfrmCloseAccount.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"

namespace zo::fin {

ModuleWindows& Windows()
{
    static ModuleWindows w;
    return w;
}

void CloseAccounts(ZoConnection& db, int customerId)
{
    if (Windows().frmCloseAccount)
        return; // a closing is already running
    // The window is created without a parent; the QPointer slot set next empties itself when the
    // window is destroyed, which allows the next closing.
    auto* w = new TfrmCloseAccount(db, nullptr);
    Windows().frmCloseAccount = w;
    w->run(customerId);
}

void PrintInvoice(QWidget* owner, ZoConnection& db, int invoiceId)
{
    QString error;
    const auto invoice = ReadInvoice(db, invoiceId, &error);
    if (!invoice) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    ReportLaunch r(&db, kInvoiceTemplate);
    SetUpInvoiceDocument(r, *invoice);
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.enableVerboseAmount();
    r.preview(owner);
}

} // namespace zo::fin
