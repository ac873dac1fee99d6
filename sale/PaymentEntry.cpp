// The payment window's entry points, as the POS screen calls them: the payment of the sale being
// closed, and the cash bill or delivery order of a stored sale.

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "report/ReportLaunch.h"
#include "sale/SaleModule.h"
#include "sale/forms/TSaleInvoiceFrm.h"
#include "sale/forms/TfrmPayment.h"

#include <QPointer>

namespace zo::sale {

int ShowPaymentForSale(QWidget* pos, const SaleState& sale)
{
    auto* frm = qobject_cast<TSaleInvoiceFrm*>(pos);
    PoleDisplay* pole = frm ? &frm->pole() : nullptr;
    std::function<bool()> recheck;
    if (frm)
        recheck = [frm] { return frm->CheckStockAvail(); };
    else
        recheck = [&sale] {
            const QStringList shortLines = ShortLines(sale);
            for (const QString& l : shortLines)
                SoundMessageDlg(ShortLineMessage(l), MsgKind::Warning, mbOK);
            return shortLines.isEmpty();
        };
    QPointer<TfrmPayment> payment = new TfrmPayment(pos, sale, pole, std::move(recheck));
    const int result = payment->exec();
    // The window frees itself when it closes.
    return result == QDialog::Accepted ? mrOk : mrCancel;
}

void PrintSaleReceipt(QWidget* pos, int saleId, bool printDirectly)
{
    // A delivery order for a sale to an account, a cash bill otherwise.
    int paymentType = 0;
    if (ZoConnection* c = ZO_DA(GetConnection)) {
        auto ds = c->query(QStringLiteral("SELECT PAYMENT_TYPE FROM SALE WHERE ID = ?"), { saleId });
        if (!ds->isEmpty())
            paymentType = ds->field("PAYMENT_TYPE").asInteger();
    }
    ReportLaunch r(paymentType == 1 ? QStringLiteral("do.fr3") : QStringLiteral("receipt.fr3"));
    r.setStockIdFunction([](int productId, const QString&, const QString&) {
        return ZO_IN(GetStockID, productId, QString(), QString());
    });
    r.enableVerboseAmount();
    r.setVariable(QStringLiteral("SaleID"), saleId);
    if (printDirectly)
        r.print(pos);
    else
        r.preview(pos);
}

}  // namespace zo::sale
