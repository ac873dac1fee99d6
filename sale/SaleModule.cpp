#include "sale/SaleModule.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "report/ReportLaunch.h"
#include "sale/core/SaleLogic.h"
#include "sale/forms/TfrmPayment.h"

namespace zo::sale {

ModuleWindows& Windows()
{
    static ModuleWindows w;
    return w;
}


int ShowPaymentForSale(QWidget* owner, ZoConnection* c, const SaleState& sale, PoleDisplay* pole)
{
    auto* payment = new TfrmPayment(owner, c, sale, pole);
    Windows().frmPayment = payment;
    // The window frees itself when it closes.
    const int result = payment->exec();
    return result == QDialog::Accepted ? mrOk : mrCancel;
}

void PrintSaleReceipt(QWidget* owner, ZoConnection* c, int saleId, bool printDirectly)
{
    ReportLaunch r(SaleDocumentTemplate(c, saleId));
    r.setStockIdFunction([](int productId, const QString&, const QString&) {
        return ZO_IN(GetStockID, productId, QString(), QString());
    });
    r.enableVerboseAmount();
    r.setVariable(QStringLiteral("SaleID"), saleId);
    if (printDirectly)
        r.print(owner);
    else
        r.preview(owner);
}

}  // namespace zo::sale
