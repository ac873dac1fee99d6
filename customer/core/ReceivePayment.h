#pragma once
// Receiving a payment on a customer's account: cash, cheques, or both, and post-dated cheques
// on a receipt of their own. The figures the Payment dialog shows, the rules a cheque must pass
// to join the list, and the save: the cheques and one receipt row (RECEIVABLE_RECEIVED) in one
// transaction, with the customer's outstanding balance after it.
//
// A cheque is post-dated when its date falls in a calendar month after the current one; a cheque
// dated later in the current month is not.

#include "foundation/Money.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::cust {

struct Cheque {
    QString bank;
    QString chequeNo;
    QDate date;
    Money amount;
};
using ChequeList = QVector<Cheque>;

// The first day of the date's month.
QDate MonthOf(const QDate& d);
bool IsPostDated(const QDate& chequeDate, const QDate& today);
bool IsPostDatedExists(const ChequeList& cheques, const QDate& today);

// Whether a cheque of this date may join the list: a post-dated cheque only while there is no
// cash and every listed cheque lies in its own month; a current cheque only while no listed
// cheque is post-dated. Current cheques of different months may share a receipt.
bool CheckValidPostDatedCheque(
    const QDate& entered, Money cash, const ChequeList& listed, const QDate& today);

// A cheque being entered, checked before it joins the list.
enum class ChequeProblem { None, MissingFields, BadAmount, BadDate, TooLong, PostDatedRule };
struct ChequeEntry {
    ChequeProblem problem = ChequeProblem::None;
    Cheque cheque;
    QString message() const;
};
ChequeEntry CheckChequeEntry(const QString& bank, const QString& chequeNo, const QString& amountText,
    const QDate& date, Money cash, const ChequeList& listed, const QDate& today);

// The cash box, or a cheque's amount, as typed: empty counts 0.00; digits with at most one point
// and at most two decimals (whole cents), else nothing.
std::optional<Money> ParseCash(const QString& text);

// What the dialog shows.
struct PaymentFigures {
    bool cashValid = true; // the cash text is an amount in whole cents
    bool cashEnabled = true; // false while a post-dated cheque is listed (the cash is then 0.00)
    Money outstanding; // the customer's outstanding balance
    Money cash;
    Money cheques; // sum of the listed cheques
    Money total; // cash + cheques
    Money balance; // outstanding - total; negative when more than owed was paid
    bool doneEnabled = false; // total received above 0, counting cash not in whole cents (Done
                              // refuses that with why)
};
PaymentFigures ComputeFigures(
    Money outstanding, const QString& cashText, const ChequeList& cheques, const QDate& today);

struct PaymentRequest {
    int customerId = -1;
    QString cashText; // the cash box as typed
    ChequeList cheques;
    QString remark;
};

enum class PaymentStatus {
    Recorded,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    NothingReceived, // total received not above 0
    CashInvalid, // the cash text is not an amount in whole cents
    ChequeDateInvalid, // a cheque dated a day that does not exist (30 February)
    ChequesInvalid, // a cheque without bank, number or amount above 0, or post-dated cheques
                    // mixed with cash, current cheques or other months
    OutstandingUnreadable, // the balance before the payment could not be read
    ChequeInsertFailed,
    ReceiptInsertFailed,
    SaveFailed, // the transaction could not start or commit
    Busy, // another workstation held the customer's account past the wait: nothing written
};

struct PaymentResult {
    PaymentStatus status = PaymentStatus::NoConnection;
    int receiptId = 0; // RECEIVABLE_RECEIVED.ID of the new receipt
    QString chequeIds; // ";12;13", empty without cheques
    Money outstanding; // before the payment
    Money total;
    Money balance; // BALANCE_RECEIVABLE written
    QDate postDate; // POST_DATE written, null when none
    QString dbError;
    bool ok() const { return status == PaymentStatus::Recorded; }
};

// Writes the payment in one transaction on c: the customer's lock first (finance/core/CustomerLock.h),
// each cheque (its id from INSERT ... RETURNING ID), then the receipt, stamped under the lock, with
// the outstanding balance read under the lock minus the amount received. CREDIT_NOTE_ID stays NULL. Any
// failure rolls everything back before it returns; a transaction already open on c is refused and nothing is
// written.
PaymentResult RecordPayment(ZoConnection& c, const PaymentRequest& p, const QDate& today);

// The message for a payment that was not recorded, and the event it writes (module
// "CUSTOMER", type 3); the event is empty text when nothing was attempted.
QString PaymentNotRecordedMessage(const PaymentResult& r);
QString PaymentFailureEvent(const PaymentResult& r);

// The customer's latest payment (highest id, CREDIT_NOTE_ID NULL); 0 when there is none.
int LatestPaymentId(ZoConnection& c, int customerId);

} // namespace zo::cust
