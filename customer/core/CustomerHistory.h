#pragma once
// A customer's account for one month (the balance brought forward, the month's credit sales,
// payments and credit notes with the balance after each), the lines behind a sale or a credit
// note, and the rectification of the balances stored on the customer's receipts.
//
// The month is a fin::LedgerMonth: from 00:00:00 on its first day up to the next month's first
// moment. The balance brought forward takes everything strictly before that start, so a credit
// sale stamped exactly 00:00:00 on the first is listed in its month and not brought forward into
// it, as the statement and the month closing count it.

#include "finance/core/LedgerMonth.h"
#include "foundation/Money.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::cust {

enum class HistoryKind { BroughtForward, Sale, Payment, CreditNote };

struct HistoryRow {
    HistoryKind kind = HistoryKind::BroughtForward;
    QDateTime moment;
    QString dateText; // "yyyy-MM-dd hh:mm:ss"; the brought-forward row writes its month "%2d"
    QString description; // "Balance B/F", "Sale ID: 12", "Payment: Receipt #7", "Credit Note #3"
    int key = 0; // the sale id, the receipt id or the credit note id; 0 for brought forward
    std::optional<Money> debit; // a credit sale's amount
    std::optional<Money> credit; // a receipt's amount
    Money balance; // after the row
    bool pending = false; // a credit sale that no single invoice covers
};

struct History {
    QVector<HistoryRow> rows; // brought forward first, then in order of their moment
    QString error; // set when a statement failed (rows then incomplete)
    bool ok() const { return error.isEmpty(); }
};

History BuildHistory(ZoConnection& c, int customerId, const fin::LedgerMonth& month);

// One line behind a sale or a credit note. A discount's credit note has no returned items and
// gives one line: its remark, quantity 1, discount 0.00, its total.
struct DetailLine {
    int productId = 0; // 0 for a discount line
    QString description; // PRODUCT.DESCRIPTION, or the discount's remark
    int quantity = 0;
    Money discount;
    Money unitPrice;
    Money amount; // quantity x unit price
};
struct Details {
    QVector<DetailLine> lines;
    QString error;
};
Details SaleDetails(ZoConnection& c, int saleId);
Details CreditNoteDetails(ZoConnection& c, int creditNoteId);

// Rectifying the balances stored on a customer's receipts. Walking the receipts in the order they
// were received, each must hold the outstanding balance just before it minus its amount; a
// receipt off by a cent or more is corrected, and the correction carries into the next receipt's
// expected balance. Everything is in whole cents, so a negative balance rounds as a positive one
// does. The whole run is one transaction: every update must change its row, or nothing is kept.
//
// ask, when given, is asked before a correction that differs from the one before (a run of
// receipts off by the same amount is asked once); false leaves that receipt as it is. The
// questions are asked before the customer's lock is taken, never while it is held: the run then
// locks, reads the receipts again and writes what was agreed. When another workstation changed
// the account meanwhile so that a discrepancy nobody was asked about turns up, the new questions
// are asked (a few rounds at most) before anything is written.
using AskCorrection = std::function<bool(Money discrepancy, const QDateTime& received)>;

struct RectifyResult {
    bool ok = false;
    int examined = 0;
    int corrected = 0;
    QString error;
};

// Inside the caller's open transaction, under the customer's lock the caller holds (the cancel of
// a payment uses this): corrects every receipt without asking; never commits.
RectifyResult RectifyInTransaction(ZoConnection& c, int customerId);
// In a transaction of its own; a transaction already open on c is refused.
RectifyResult RectifyCustomerBalance(ZoConnection& c, int customerId, const AskCorrection& ask = {});

} // namespace zo::cust
