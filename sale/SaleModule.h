#pragma once
// Module state of zoSale: one variable per window class (empty while its window does not
// exist: a QPointer clears itself when the window is destroyed), and the entry points that
// the windows of the sale module give each other.

#include <QPointer>
#include <QWidget>

class ZoConnection;
class TSaleInvoiceFrm;
class TfrmPayment;
class TfrmSaleSideBar;
class TfrmSearch;
class TfrmToolTip;

namespace zo::sale {

class PoleDisplay;
class SaleState;

// The sale windows built so far. The sale history and sales reports windows join this list
// when they are built; until then their commands answer with zo::ui::ShowNotAvailable(). The
// pick list is a modal window of the POS screen and its request list belongs to it.
struct ModuleWindows {
    QPointer<TSaleInvoiceFrm> frmPos;
    QPointer<TfrmPayment> frmPayment;
    QPointer<TfrmSaleSideBar> frmSideBar;  // the side bar opened last
    QPointer<TfrmSearch> frmSearch;
    QPointer<TfrmToolTip> frmToolTip;  // the hover card, owned by the window that made it
};
ModuleWindows& Windows();

// The payment of the sale being closed: shows the payment window modally, owned by owner (the
// POS screen), and returns its modal result (zo::mrCancel when nothing was paid). The payment
// writes through c and shows its outcome on pole (may be null).
int ShowPaymentForSale(QWidget* owner, ZoConnection* c, const SaleState& sale, PoleDisplay* pole);
// Prints (printDirectly) or previews the document of a stored sale read through c.
void PrintSaleReceipt(QWidget* owner, ZoConnection* c, int saleId, bool printDirectly);

}  // namespace zo::sale
