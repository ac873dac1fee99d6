#pragma once
// Taking the payment of a sale and writing it: the balance rule of the payment window, and the
// save of the sale in one transaction (the sale row, its lines, the removal of the sold units,
// oldest purchase first, and for a sale to an account the receivable). No widgets here.

#include "foundation/Money.h"
#include "sale/core/SaleLogic.h"

#include <QString>
#include <QVector>

#include <functional>

class ZoConnection;

namespace zo::sale {

// The balance rule: received - grand total, and what the window makes of it.
struct BalanceState {
    bool valid = true; // the received text is a number (empty counts as 0.00)
    zo::Money received;
    zo::Money balance;
    QString caption; // pnlBalance: the balance as "%.2f" ("-" when not a number)
    bool doneEnabled = false; // balance >= 0, or credit
    bool skyBlue = false; // balance >= 0 with Cash selected; red otherwise
};
BalanceState ComputeBalance(const QString& receivedText, zo::Money grandTotal, bool credit);

// The SALE row as the payment window prepares it.
struct SaleRecord {
    int customerId = -1; // SaleCustomerID: -1 for a cash sale
    QString userId; // the session user
    zo::Money totalAmount; // the grand total
    zo::Money discount; // the sale-level discount (the POS writes 0.00)
    bool credit = false; // PAYMENT_TYPE 1
    zo::Money totalPayment; // received in cash; 0.00 for a credit sale
    QString cashCustomerName; // empty for a customer sale
};

enum class WriteStatus {
    Written,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    SaleInsertFailed, // the SALE row
    ItemInsertFailed, // a SALE_ITEM row or the receivable
    StockShort, // fewer units could be removed than a line sells
    SaveFailed, // the transaction could not start or commit, or a read failed
    Busy, // other workstations held the sale's products or customer through every attempt
};

struct WriteResult {
    WriteStatus status = WriteStatus::NoConnection;
    int saleId = 0; // the new sale, when written
    QString shortLine; // StockShort: "stock id - description" of the line
    QString dbError; // the database's text for a failed statement
    bool ok() const { return status == WriteStatus::Written; }
};

// How long one attempt of a sale waits for a row another workstation holds, and how long the
// attempts go on before the sale is given up as busy.
inline constexpr int kSaleLockWaitSeconds = 1;
inline constexpr int kSaleRetryBudgetMs = 15000;

// Called between two attempts of a sale, after the conflicted one was rolled back, with the
// number of attempts made so far; false gives the sale up (Busy). The payment window uses it
// to stay responsive and say that it is waiting.
using SaleRetryHook = std::function<bool(int attempts)>;

// Writes the sale in one transaction on c; on any failure everything is rolled back before it
// returns. The transaction first locks the sale's products in ascending id order, then, for a
// sale to an account, the customer row (the order every unit writer keeps: see StockUnits.h);
// then it writes the sale row, the lines from the first down with their units, and the
// receivable. A lock another workstation holds past kSaleLockWaitSeconds (or a conflict) rolls
// the attempt back and the sale is tried again until kSaleRetryBudgetMs has passed; it is then
// reported as Busy, never as short of stock. StockShort means the stock really did not cover a line.
WriteResult WriteSale(ZoConnection* c, const SaleRecord& sale, const QVector<SaleLine>& lines,
    const SaleRetryHook& beforeRetry = {});

// Why a sale was not written, for the cashier's error box.
QString SaleNotWrittenMessage(const WriteResult& r);
// The failure event of a sale that was not written (module "SALE", type 3), to be written after
// WriteSale returned, that is after the rollback; empty text when no statement failed.
QString SaleFailureEvent(const WriteResult& r);

// The pole display's texts after the sale was written.
struct PoleTexts {
    QString line1, line2;
};
PoleTexts PaidPoleTexts(bool credit, const QString& balanceCaption);

} // namespace zo::sale
