#pragma once
// zoFinance's module state: one variable per window class (empty while its window does not
// exist: a QPointer clears itself when the window is destroyed), and the entry points the
// finance windows give each other.

#include <QPointer>

class QWidget;
class ZoConnection;
class TfrmStatement;
class TfrmInvoice;
class TfrmCloseAccount;
class TfrmUBS;
class TfrmEMAS;

namespace zo::fin {

// The finance windows.
struct ModuleWindows {
    QPointer<TfrmStatement> frmStatement;
    QPointer<TfrmInvoice> frmInvoice;
    QPointer<TfrmCloseAccount> frmCloseAccount;
    QPointer<TfrmUBS> frmUBS;
    QPointer<TfrmEMAS> frmEMAS;
};
ModuleWindows& Windows();

// Closes the month before today's for one customer (an id above 0), every customer (0) or
// nobody (-1), behind the closing window; returns when the closing is done. A customer whose
// month could not be closed is reported.
void CloseAccounts(ZoConnection& db, int customerId);

// Shows the invoice's document, read through db, in the report preview.
void PrintInvoice(QWidget* owner, ZoConnection& db, int invoiceId);

} // namespace zo::fin
