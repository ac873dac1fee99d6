#pragma once
// Module state of zoSale: one variable per window class (empty while its window does not
// exist: a QPointer clears itself when the window is destroyed), and the entry points that
// the windows of the sale module give each other.

#include <QPointer>
#include <QWidget>

namespace zo::sale {

class SaleState;

struct ModuleWindows {
    QPointer<QWidget> pos;          // TSaleInvoiceFrm
    QPointer<QWidget> search;       // TfrmSearch
    QPointer<QWidget> history;      // TfrmSaleHistory
    QPointer<QWidget> reports;      // TfrmSalesReports
    QPointer<QWidget> payment;      // TfrmPayment
    QPointer<QWidget> pickList;     // TfPickList
    QPointer<QWidget> requestList;  // TfrmRequestList
    QPointer<QWidget> toolTip;      // TfrmToolTip
    QPointer<QWidget> sideBar;      // TfrmSaleSideBar
};
ModuleWindows& windows();

// Opens the POS screen unless it is open, at (left, top). Returns the window.
QWidget* OpenPos(int left, int top);

// The payment of the sale being closed: shows the payment window modally, owned by the POS
// screen, and returns its modal result (zo::mrCancel when nothing was paid).
int ShowPaymentForSale(QWidget* pos, const SaleState& sale);
// Prints (printDirectly) or previews the document of a stored sale.
void PrintSaleReceipt(QWidget* pos, int saleId, bool printDirectly);

}  // namespace zo::sale
