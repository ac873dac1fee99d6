#pragma once
// Module state of zoCustomer: one variable per window class (empty while its window does not
// exist: a QPointer clears itself when the window is destroyed), and the entry points the
// customer windows give each other.

#include <QDateTime>
#include <QPointer>
#include <QString>

class QWidget;
class ZoConnection;
class TfrmCustPayment;
class TfrmCustomer;
class TfrmCustomerHistory;
class TfrmCustomerReports;
class TfrmDiscount;
class TfrmReceivePayment;

namespace zo::cust {

// The customer windows.
struct ModuleWindows {
    QPointer<TfrmCustomer> frmCustomer;
    QPointer<TfrmCustPayment> frmCustPayment;
    QPointer<TfrmCustomerHistory> frmCustomerHistory;
    QPointer<TfrmCustomerReports> frmCustomerReports;
    QPointer<TfrmReceivePayment> frmReceivePayment; // set by the dialog; its opener releases it
    QPointer<TfrmDiscount> frmDiscount; // set by its opener, which releases it
};
ModuleWindows& Windows();

// The payment of a customer: shows the Payment dialog modally on the owner's connection db, owned
// by owner, and releases it when it closes. True when a payment was recorded (its receipt printed).
bool ReceivePayment(QWidget* owner, ZoConnection& db, int customerId, const QString& customerName);

// The receipt of a payment (repayreceipt.fr3 with the RECEIVABLE_RECEIVED row's id), printed
// (print) or previewed, owned by owner, read with db's login. False when it could not be made.
bool PrintPaymentReceipt(QWidget* owner, ZoConnection& db, int paymentId, bool print);
// The receipt of the customer's latest payment, as PrintPaymentReceipt; when the customer has
// none, says so (naming customerName) and returns false.
bool PrintLastPaymentReceipt(
    QWidget* owner, ZoConnection& c, int customerId, const QString& customerName, bool print);

// A credit note shown again or right after a discount: previews creditnote.fr3 with the note's
// id, the customer's name, the sale person (empty when shown again), the moment it was created
// and its remark, read with db's login. False when the preview could not be made.
struct CreditNoteView {
    int creditNoteId = 0;
    QString customerName;
    QString salePersonId;
    QDateTime created;
    QString remark;
};
bool PreviewCreditNote(QWidget* parent, ZoConnection& db, const CreditNoteView& note);

} // namespace zo::cust
