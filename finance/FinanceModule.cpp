#include "finance/FinanceModule.h"

#include "finance/core/InvoiceLogic.h"
#include "finance/forms/FinanceDocuments.h"
#include "finance/forms/TfrmCloseAccount.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

namespace zo::fin {

ModuleWindows& Windows()
{
    static ModuleWindows w;
    return w;
}

bool FeatureGranted(const char* featureCode)
{
    // Without a session the check itself tells the user to log in.
    if (ZO_SC(GetSessionUserID).isEmpty())
        return ZO_SC(CheckFeatureAccess, QString::fromLatin1(featureCode));
    if (ZO_SC(CheckFeatureAccess, QString::fromLatin1(featureCode)))
        return true;
    SoundMessageDlg(QStringLiteral("You are not permitted to use this function."), MsgKind::Warning, mbOK);
    return false;
}

void CloseAccounts(int customerId)
{
    if (Windows().frmCloseAccount)
        return;  // a closing is already running
    auto* w = new TfrmCloseAccount();
    Windows().frmCloseAccount = w;
    w->run(customerId);
}

void PrintInvoice(QWidget* owner, int invoiceId)
{
    ZoConnection* c = ui::Connection();
    if (!c) {
        SoundMessageDlg(QStringLiteral("Not connected to the database."), MsgKind::Error, mbOK);
        return;
    }
    QString error;
    const auto invoice = ReadInvoice(*c, invoiceId, &error);
    if (!invoice) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    ReportLaunch r(kInvoiceTemplate);
    SetUpInvoiceDocument(r, *invoice);
    r.setStockIdFunction([](int productId, const QString&, const QString&) {
        return ZO_IN(GetStockID, productId, QString(), QString());
    });
    r.enableVerboseAmount();
    r.preview(owner);
}

}  // namespace zo::fin
