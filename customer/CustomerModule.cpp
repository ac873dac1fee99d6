/*
 * Implements the customer module's shared window registry and the entry points that open the
 * Payment dialog and launch the receipt and credit-note reports. Each report function builds a
 * ReportLaunch on the caller's connection, sets the stock-id function and the report variables,
 * then prints or previews. PrintLastPaymentReceipt looks up the latest payment id first and hands
 * it to PrintPaymentReceipt.
 */
#include "customer/CustomerModule.h"

#include "customer/core/ReceivePayment.h"
#include "customer/forms/TfrmReceivePayment.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "report/ReportLaunch.h"

#include <memory>

namespace zo::cust {

ModuleWindows& Windows()
{
    // A function-local static, built on the first call and shared by every caller for the rest of
    // the process.
    static ModuleWindows w;
    return w;
}

bool ReceivePayment(QWidget* owner, ZoConnection& db, int customerId, const QString& customerName)
{
    // The unique_ptr deletes the dialog when this returns, whatever exec returned.
    std::unique_ptr<TfrmReceivePayment> dialog(new TfrmReceivePayment(db, customerId, customerName, owner));
    return dialog->exec() == QDialog::Accepted;
}

bool PrintPaymentReceipt(QWidget* owner, ZoConnection& db, int paymentId, bool print)
{
    ReportLaunch r(&db, QStringLiteral("repayreceipt.fr3"));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.enableVerboseAmount();
    r.setVariable(QStringLiteral("PaymentID"), paymentId);
    return print ? r.print(owner) : r.preview(owner);
}

bool PrintLastPaymentReceipt(
    QWidget* owner, ZoConnection& c, int customerId, const QString& customerName, bool print)
{
    const int paymentId = LatestPaymentId(c, customerId);
    // An id of zero or below counts as no payment, so the user is told and no report is launched.
    if (paymentId <= 0) {
        SoundMessageDlg(QStringLiteral("There is no payment receipt of %1 to print.").arg(customerName),
            MsgKind::Information, mbOK);
        return false;
    }
    return PrintPaymentReceipt(owner, c, paymentId, print);
}

bool PreviewCreditNote(QWidget* parent, ZoConnection& db, const CreditNoteView& note)
{
    if (note.creditNoteId <= 0)
        return false;
    ReportLaunch r(&db, QStringLiteral("creditnote.fr3"));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.setVariable(QStringLiteral("CreditNoteID"), note.creditNoteId);
    r.setVariable(QStringLiteral("CustomerName"), note.customerName);
    r.setVariable(QStringLiteral("SalePersonID"), note.salePersonId);
    r.setVariable(QStringLiteral("PreviousSaleID"), QString());
    r.setVariable(QStringLiteral("TotalRefund"), QStringLiteral("RM 0.00"));
    r.setVariable(QStringLiteral("Refundable"), QStringLiteral("Account has been credited"));
    r.setVariable(
        QStringLiteral("DateTimeCreated"), note.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    r.setVariable(QStringLiteral("Remark"), note.remark);
    return r.preview(parent);
}

} // namespace zo::cust
