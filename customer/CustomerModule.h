#pragma once
// Module state of zoCustomer: one variable per window class (empty while its window does not
// exist: a QPointer clears itself when the window is destroyed), and the entry points the
// customer windows give each other.

#include <QPointer>
#include <QString>

class QWidget;
class TfrmCustomer;
class TfrmReceivePayment;

namespace zo::cust {

// The customer windows built so far. The Customer Payment, History and Customer Reports windows
// join this list when they are built; until then their commands answer that they are not
// available.
struct ModuleWindows {
    QPointer<TfrmCustomer> frmCustomer;
    QPointer<TfrmReceivePayment> frmReceivePayment;  // set by the dialog; its opener releases it
};
ModuleWindows& Windows();

// The payment of a customer: shows the Payment dialog modally, owned by owner, and releases it
// when it closes. True when a payment was recorded (its receipt printed).
bool ReceivePayment(QWidget* owner, int customerId, const QString& customerName);

}  // namespace zo::cust
