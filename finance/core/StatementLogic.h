#pragma once
// The account statement of one customer for one month, in the monthly view: the balance brought
// forward (the previous month's closing balance), the invoices dated in the month, the receipts of
// the month (payments and credits; a post-dated payment counts in the month of its post date) and
// a running balance; twelve months of ageing of the month's closing balance; and the revert of the
// customer's newest month closing.

#include "finance/core/LedgerMonth.h"
#include "foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

class ZoConnection;

namespace zo::fin {

// The company's document number prefixes (COMPANY row).
struct DocumentPrefixes {
    QString invoice; // INVOICE_NUMBER_PREFIX
    QString receipt; // OFFICIAL_RECEIPT_NUMBER_PREFIX
    QString creditNote; // CREDIT_NOTE_NUMBER_PREFIX
};
std::optional<DocumentPrefixes> ReadDocumentPrefixes(ZoConnection& c, QString* error);

// A document number: the prefix and the number in six digits.
inline QString DocumentNumber(const QString& prefix, qint64 number)
{
    return prefix + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

struct ChequeRecord {
    int id = 0;
    QString chequeNo;
    QString bank;
    QDate chequeDate;
    Money amount;
    QDateTime created;
};

struct StatementRow {
    enum Kind { BroughtForward, Invoice, CreditNote, Payment };
    Kind kind = BroughtForward;
    QDate date;
    QString refNo;
    QString description;
    std::optional<Money> debit;
    std::optional<Money> credit;
    Money balance; // the running balance after the row
    int invoiceId = 0; // invoice rows: the invoice's ID
    QString dateText() const { return date.toString(QStringLiteral("yyyy-MM-dd")); }
};

struct Statement {
    int customerId = 0;
    LedgerMonth month;
    // "Balance B/F" first, then by date; on one date the invoices (by id) and then the receipts
    // by the moment they were received and their id, so that equal dates always give the same
    // running balances.
    QVector<StatementRow> rows;
    Money total; // the running balance after the last row
    std::optional<Money> closingAmount; // the month's own closing balance, when it is closed
    QVector<ChequeRecord> postDatedCheques; // cheques of post-dated payments received in the month
    // The customer's newest closed month when it is this month or a later one; invalid otherwise.
    LedgerMonth newestClosed;
};

std::optional<Statement> BuildStatement(ZoConnection& c, int customerId, const LedgerMonth& month,
    const DocumentPrefixes& prefixes, QString* error);

// Show asks to close the month first when neither it nor a later month of the customer is closed
// and the month has begun (today is later than its first day).
inline bool MonthNeedsClosing(const Statement& s, const QDate& today)
{
    return today > s.month.firstDay() && !s.newestClosed.isValid();
}
// A month's statement can be printed once today is later than its first day.
inline bool CanPrintStatement(const LedgerMonth& month, const QDate& today)
{
    return today > month.firstDay();
}
// The month is the customer's newest closed month (only that one can be reverted).
inline bool IsNewestClosedMonth(const Statement& s)
{
    return s.newestClosed == s.month;
}
std::optional<bool> IsNewestClosedMonth(
    ZoConnection& c, int customerId, const LedgerMonth& month, QString* error);

// One line per cheque: "2024-06-15: Maybank (100234) => RM1,200.00".
QString PostDatedChequesText(const QVector<ChequeRecord>& cheques);

// The sales behind an invoice: its customer's credit sales in its receivable range.
struct InvoiceSale {
    int saleId = 0;
    Money amount; // the sale's TOTAL_AMOUNT
};
std::optional<QVector<InvoiceSale>> ReadInvoiceSales(ZoConnection& c, int invoiceId, QString* error);

// Ageing of the month's closing balance over twelve months, newest first: each month takes at
// most its net credit sales (credit sales less credits) from what remains, a month with a
// negative net gives that negative amount back to the remainder.
struct Ageing {
    std::array<Money, 12> amounts;
    std::array<QString, 12> months; // "Mar, 2024"
};
std::optional<Ageing> ComputeAgeing(
    ZoConnection& c, int customerId, const LedgerMonth& month, QString* error);
// The same from the month's closing balance as already read (a statement's closingAmount).
std::optional<Ageing> ComputeAgeing(ZoConnection& c, int customerId, const LedgerMonth& month,
    const std::optional<Money>& closing, QString* error);

enum class RevertStatus { Done, NotNewest, Busy, TransactionOpen, Failed };
struct RevertResult {
    RevertStatus status = RevertStatus::Failed;
    QString error;
};
// Deletes the month's closing row when it is the customer's newest, checked under the customer's
// lock in one transaction.
RevertResult RevertClosing(ZoConnection& c, int customerId, const LedgerMonth& month);
QString RevertMessage(const RevertResult& r);

// What the statement document (accountstatement.fr3) receives: its variables and the rows of
// its two window-supplied datasets, Main (DATE, REF_NO, DESCRIPTION, DEBIT, CREDIT, BALANCE) and
// PDCheques (ID, CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT, DATE_TIME_CREATED).
struct DocumentRows {
    QStringList columns;
    QVector<QVariantList> rows;
};
struct StatementDocument {
    QVector<QPair<QString, QVariant>> variables;
    DocumentRows main;
    DocumentRows postDatedCheques;
};
StatementDocument MakeStatementDocument(const Statement& s, const Ageing& ageing);

} // namespace zo::fin
