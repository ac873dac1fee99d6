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
class TfrmSaleHistory;
class TfrmSearch;
class TfrmSalesReports;

namespace zo::sale {

class PoleDisplay;
class SaleState;
struct ReturnResult;

// The sale windows. The pick list is a modal window of the POS screen and its request list
// belongs to it.
struct ModuleWindows {
    QPointer<TSaleInvoiceFrm> frmPos;
    QPointer<TfrmPayment> frmPayment;
    QPointer<TfrmSaleSideBar> frmSideBar; // the side bar opened last
    QPointer<TfrmSaleHistory> frmHistory;
    QPointer<TfrmSearch> frmSearch;
    QPointer<TfrmSalesReports> frmReports;
};
ModuleWindows& Windows();

// The payment of the sale being closed: shows the payment window modally, owned by owner (the
// POS screen), and returns its modal result (zo::mrCancel when nothing was paid). The payment
// writes through db and shows its outcome on pole (may be null).
int ShowPaymentForSale(QWidget* owner, ZoConnection& db, const SaleState& sale, PoleDisplay* pole);
// The stock check of a sale being closed or paid: one warning per line whose units are no longer
// in stock (read through db); true when every line still has its units.
bool CheckStockAvail(ZoConnection& db, const SaleState& sale);
// Prints (printDirectly) or previews the document of a stored sale read through db.
void PrintSaleReceipt(QWidget* owner, ZoConnection& db, int saleId, bool printDirectly);
// Shows the credit note of a recorded return in the report preview (creditnote.fr3), read with
// db's login.
void ShowCreditNote(QWidget* owner, ZoConnection& db, const ReturnResult& r, const QString& customerName,
    const QString& userId, int saleId, const QString& remark);
// Opens the Sale History window (ShowModuleWindow): its feature is checked first; a no-op while it
// is open.
void OpenSaleHistory();
// Opens the Sales Reports window the same way (feature SALE_REPORTS).
void OpenSalesReports();

} // namespace zo::sale
