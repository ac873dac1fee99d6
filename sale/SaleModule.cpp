/*
 * Holds the module's window pointers in one shared object and provides the entry points the sale
 * windows call. These cover the modal payment dialog, the stock check with one warning per short
 * line, and the printing or preview of a sale's document or a credit note through ReportLaunch.
 * They also open the history and reports windows.
 */
#include "sale/SaleModule.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/FormCommon.h"
#include "report/ReportLaunch.h"
#include "sale/core/SaleLogic.h"
#include "sale/core/SaleReturns.h"
#include "sale/forms/TfrmPayment.h"
#include "sale/forms/TfrmSaleHistory.h"
#include "sale/forms/TfrmSalesReports.h"

#include <QDateTime>

namespace zo::sale {

ModuleWindows& Windows()
{
    // A function-local static built on the first call and shared by every caller, so every entry
    // point sees the same pointers.
    static ModuleWindows w;
    return w;
}

int ShowPaymentForSale(QWidget* owner, ZoConnection& db, const SaleState& sale, PoleDisplay* pole)
{
    auto* payment = new TfrmPayment(db, sale, pole, owner);
    // Stored before exec so the payment window can be reached through Windows() while it is modal;
    // the QPointer empties once the window is destroyed.
    Windows().frmPayment = payment;
    // The window frees itself when it closes.
    const int result = payment->exec();
    // Any result other than Accepted, including a rejected or closed dialog, is reported as
    // mrCancel.
    return result == QDialog::Accepted ? mrOk : mrCancel;
}

bool CheckStockAvail(ZoConnection& db, const SaleState& sale)
{
    const QStringList shortLines = ShortLines(db, sale);
    for (const QString& l : shortLines)
        SoundMessageDlg(ShortLineMessage(l), MsgKind::Warning, mbOK);
    // Every warning is shown before the answer; an empty list of short lines means the sale can go
    // on.
    return shortLines.isEmpty();
}

void PrintSaleReceipt(QWidget* owner, ZoConnection& db, int saleId, bool printDirectly)
{
    // The template is chosen for this sale by SaleDocumentTemplate, while the report finds the
    // sale through its SaleID variable.
    ReportLaunch r(&db, SaleDocumentTemplate(&db, saleId));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.enableVerboseAmount();
    r.setVariable(QStringLiteral("SaleID"), saleId);
    if (printDirectly)
        r.print(owner);
    else
        r.preview(owner);
}

void ShowCreditNote(QWidget* owner, ZoConnection& db, const ReturnResult& r, const QString& customerName,
    const QString& userId, int saleId, const QString& remark)
{
    ReportLaunch launch(&db, QStringLiteral("creditnote.fr3"));
    launch.setStockIdFunction(zoIn::DocumentStockId);
    // Each name/value pair that CreditNoteVariables builds becomes one report variable; the
    // current time is taken here, when the note is shown.
    for (const auto& [name, value] :
        CreditNoteVariables(r, customerName, userId, saleId, remark, QDateTime::currentDateTime()))
        launch.setVariable(name, value);
    launch.preview(owner);
}

void OpenSaleHistory()
{
    zo::ui::ShowModuleWindow(Windows().frmHistory, "SALE_HISTORY");
}

void OpenSalesReports()
{
    zo::ui::ShowModuleWindow(Windows().frmReports, "SALE_REPORTS");
}

} // namespace zo::sale
