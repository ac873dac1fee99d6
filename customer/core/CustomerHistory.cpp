#include "customer/core/CustomerHistory.h"

#include "dataaccess/Connection.h"
#include "finance/core/CreditNotes.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>

namespace zo::cust {

namespace {

QString stamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Order of rows sharing one second: a credit sale of that second counts before a receipt of it,
// as the outstanding balance before a receipt includes it.
int kindOrder(HistoryKind k)
{
    switch (k) {
    case HistoryKind::BroughtForward:
        return 0;
    case HistoryKind::Sale:
        return 1;
    default:
        return 2;
    }
}

} // namespace

History BuildHistory(ZoConnection& c, int customerId, const fin::LedgerMonth& month)
{
    History h;
    CustomerLedger ledger(&c);
    const std::optional<Money> forward = ledger.broughtForward(customerId, month.start());
    if (!forward) {
        h.error = ledger.lastError();
        return h;
    }
    HistoryRow bf;
    bf.moment = month.start();
    bf.dateText
        = QStringLiteral("%1-%2-01 00:00:00").arg(month.year).arg(month.month, 2, 10, QLatin1Char(' '));
    bf.description = QStringLiteral("Balance B/F");
    bf.balance = *forward;

    QVector<HistoryRow> rows;
    auto sales = fin::Read(c, QStringLiteral("Reading the credit sales"),
        QStringLiteral(
            "SELECT A.ID, A.SALE_ID, A.AMOUNT, A.DATE_TIME_CREATED, "
            "(SELECT COUNT(*) FROM INVOICE I WHERE I.CUSTOMER_ID = A.CUSTOMER_ID "
            "AND I.ACCOUNT_RECEIVABLE_ID_START <= A.ID AND I.ACCOUNT_RECEIVABLE_ID_END >= A.ID) AS COVERING "
            "FROM ACCOUNT_RECEIVABLE A WHERE A.SALE_ID <> 0 AND A.CUSTOMER_ID = ? "
            "AND A.DATE_TIME_CREATED >= ? AND A.DATE_TIME_CREATED < ?"),
        { customerId, month.start(), month.end() }, &h.error);
    if (!sales)
        return h;
    for (; !sales->eof(); sales->next()) {
        HistoryRow r;
        r.kind = HistoryKind::Sale;
        r.moment = sales->field("DATE_TIME_CREATED").asDateTime();
        r.key = sales->field("SALE_ID").asInteger();
        r.description = QStringLiteral("Sale ID: %1").arg(r.key);
        r.debit = sales->field("AMOUNT").asMoney();
        r.pending = sales->field("COVERING").asInteger() != 1;
        rows.append(r);
    }

    auto receipts = fin::Read(c, QStringLiteral("Reading the receipts"),
        QStringLiteral(
            "SELECT ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, CREDIT_NOTE_ID FROM RECEIVABLE_RECEIVED "
            "WHERE CUSTOMER_ID = ? AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?"),
        { customerId, month.start(), month.end() }, &h.error);
    if (!receipts)
        return h;
    for (; !receipts->eof(); receipts->next()) {
        HistoryRow r;
        r.moment = receipts->field("DATE_RECEIVED").asDateTime();
        const int creditNote = receipts->field("CREDIT_NOTE_ID").asInteger();
        if (creditNote != 0) {
            r.kind = HistoryKind::CreditNote;
            r.key = creditNote;
            r.description = QStringLiteral("Credit Note #%1").arg(creditNote);
        } else {
            r.kind = HistoryKind::Payment;
            r.key = receipts->field("ID").asInteger();
            r.description = QStringLiteral("Payment: Receipt #%1").arg(r.key);
        }
        r.credit = receipts->field("AMOUNT").asMoney();
        r.balance = receipts->field("BALANCE_RECEIVABLE").asMoney(); // NULL reads 0.00
        rows.append(r);
    }

    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        const QDateTime ta = CustomerLedger::toLedgerSecond(a.moment);
        const QDateTime tb = CustomerLedger::toLedgerSecond(b.moment);
        if (ta != tb)
            return ta < tb;
        if (kindOrder(a.kind) != kindOrder(b.kind))
            return kindOrder(a.kind) < kindOrder(b.kind);
        return a.key < b.key;
    });

    // Sales carry the running balance on from the row before; receipts show the balance stored
    // with them.
    h.rows.append(bf);
    Money running = bf.balance;
    for (HistoryRow& r : rows) {
        r.dateText = stamp(r.moment);
        if (r.kind == HistoryKind::Sale)
            r.balance = running + *r.debit;
        running = r.balance;
        h.rows.append(r);
    }
    return h;
}

Details SaleDetails(ZoConnection& c, int saleId)
{
    Details d;
    auto ds = fin::Read(c, QStringLiteral("Reading the sale's items"),
        QStringLiteral("SELECT SALE_ITEM.PRODUCT_ID, SALE_ITEM.QUANTITY, SALE_ITEM.DISCOUNT, "
                       "SALE_ITEM.PRICE_SOLD, PRODUCT.DESCRIPTION FROM SALE_ITEM, PRODUCT "
                       "WHERE SALE_ITEM.SALE_ID = ? AND SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
                       "ORDER BY SALE_ITEM.ID"),
        { saleId }, &d.error);
    if (!ds)
        return d;
    for (; !ds->eof(); ds->next()) {
        DetailLine l;
        l.productId = ds->field("PRODUCT_ID").asInteger();
        l.description = ds->field("DESCRIPTION").asString();
        l.quantity = ds->field("QUANTITY").asInteger();
        l.discount = ds->field("DISCOUNT").asMoney();
        l.unitPrice = ds->field("PRICE_SOLD").asMoney();
        l.amount = l.unitPrice * l.quantity;
        d.lines.append(l);
    }
    return d;
}

Details CreditNoteDetails(ZoConnection& c, int creditNoteId)
{
    Details d;
    const fin::CreditNote note = fin::ReadCreditNote(c, creditNoteId, &d.error);
    if (note.id == 0)
        return d;
    for (const fin::ReturnedLine& r : note.lines) {
        if (r.productFound)
            d.lines.append({ r.productId, r.description, r.quantity, r.discount, r.unitPrice, r.amount() });
    }
    if (d.lines.isEmpty()) {
        // A discount: the credit note itself, as one line.
        d.lines.append({ 0, note.remark, 1, Money(), note.total, note.total });
    }
    return d;
}

namespace {

// A receipt's new balance, as a rectification works it out.
struct Correction {
    int receiptId;
    Money balance;
};

// Whether a receipt off by diff is corrected; nothing when the question cannot be answered now.
using Decide = std::function<std::optional<bool>(int receiptId, Money diff, const QDateTime& received)>;

// Walks the customer's receipts in the order they were received and works out, without writing
// anything, the balance each should hold: the outstanding balance just before it (the newest
// receipt of an earlier second, as corrected, plus the credit sales after that receipt's second
// and up to this one's) minus its amount. decide, when given, is asked before a correction that
// differs from the one before. Nothing when a read fails (result.error) or decide gave no answer
// (*unanswered).
std::optional<QVector<Correction>> planCorrections(
    ZoConnection& c, int customerId, const Decide& decide, RectifyResult& result, bool* unanswered)
{
    result = RectifyResult();
    auto receipts = fin::Read(c, QStringLiteral("Reading the receipts"),
        QStringLiteral("SELECT ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM RECEIVABLE_RECEIVED "
                       "WHERE CUSTOMER_ID = ? ORDER BY DATE_RECEIVED, ID"),
        { customerId }, &result.error);
    if (!receipts)
        return std::nullopt;
    struct Receipt {
        int id;
        Money amount;
        Money balance; // as stored, then as corrected
        QDateTime received;
    };
    QVector<Receipt> list;
    for (; !receipts->eof(); receipts->next())
        list.append({ receipts->field("ID").asInteger(), receipts->field("AMOUNT").asMoney(),
            receipts->field("BALANCE_RECEIVABLE").asMoney(), receipts->field("DATE_RECEIVED").asDateTime() });

    CustomerLedger ledger(&c);
    QVector<Correction> plan;
    Money last;
    for (int i = 0; i < list.size(); ++i) {
        Receipt& r = list[i];
        ++result.examined;
        // The base the ledger takes: the receipt with the highest id received before this one's
        // second. It lies earlier in the walk, so its balance is already corrected.
        const QDateTime second = CustomerLedger::toLedgerSecond(r.received);
        const Receipt* base = nullptr;
        for (int k = 0; k < i; ++k)
            if (list[k].received < second && (!base || list[k].id > base->id))
                base = &list[k];
        const std::optional<Money> sales
            = ledger.creditSalesBetween(customerId, base ? base->received : QDateTime(), second);
        if (!sales) {
            result.error = ledger.lastError();
            return std::nullopt;
        }
        const Money expected = (base ? base->balance : Money()) + *sales - r.amount;
        const Money diff = r.balance - expected;
        if (diff == Money())
            continue;
        if (decide && diff != last) {
            const std::optional<bool> yes = decide(r.id, diff, r.received);
            if (!yes) {
                *unanswered = true;
                return std::nullopt;
            }
            if (!*yes)
                continue;
        }
        last = diff;
        r.balance = expected;
        plan.append({ r.id, expected });
    }
    return plan;
}

bool writeCorrections(ZoConnection& c, const QVector<Correction>& plan, RectifyResult& result)
{
    for (const Correction& k : plan) {
        const int changed
            = c.execute(QStringLiteral("UPDATE RECEIVABLE_RECEIVED SET BALANCE_RECEIVABLE = ? WHERE ID = ?"),
                { k.balance.toText(), k.receiptId });
        if (changed != 1) {
            result.error = changed < 0
                ? fin::Failure(c, QStringLiteral("Correcting receipt #%1").arg(k.receiptId))
                : QStringLiteral("Receipt #%1 no longer exists.").arg(k.receiptId);
            return false;
        }
        ++result.corrected;
    }
    result.ok = true;
    return true;
}

// Questions and their answers from the rounds before the lock, by receipt.
struct Answer {
    Money diff;
    bool yes;
};

// A rectification asks at most this many rounds of questions while other workstations keep
// changing the account; then it gives up without a change.
constexpr int kRectifyRounds = 3;

} // namespace

RectifyResult RectifyInTransaction(ZoConnection& c, int customerId)
{
    RectifyResult result;
    bool unanswered = false;
    const auto plan = planCorrections(c, customerId, {}, result, &unanswered);
    if (plan)
        writeCorrections(c, *plan, result);
    return result;
}

RectifyResult RectifyCustomerBalance(ZoConnection& c, int customerId, const AskCorrection& ask)
{
    RectifyResult result;
    if (!c.isConnected()) {
        result.error = QStringLiteral("There is no connection to the database.");
        return result;
    }
    if (c.inTransaction()) {
        result.error
            = QStringLiteral("Another save is still in progress on this workstation. Please try again.");
        return result;
    }
    QHash<int, Answer> answers;
    for (int round = 0; round < kRectifyRounds; ++round) {
        bool unanswered = false;
        if (ask) {
            // The questions first, on what is committed now, holding no lock: a question already
            // answered for the same discrepancy is not asked again.
            const Decide askUser = [&](int id, Money diff, const QDateTime& received) -> std::optional<bool> {
                const auto known = answers.constFind(id);
                if (known != answers.constEnd() && known->diff == diff)
                    return known->yes;
                const bool yes = ask(diff, received);
                answers.insert(id, { diff, yes });
                return yes;
            };
            if (!planCorrections(c, customerId, askUser, result, &unanswered))
                return result;
        }

        DbTransaction tx(&c);
        if (!tx.begin()) {
            result.ok = false;
            result.error = c.inTransaction()
                ? QStringLiteral("Another save is still in progress on this workstation. Please try again.")
                : fin::Failure(c, QStringLiteral("Starting the rectification"));
            return result;
        }
        if (!fin::LockCustomer(c, customerId, &result.error)) {
            result.ok = false;
            return result;
        }
        // Read again under the lock; a discrepancy nobody was asked about (another workstation
        // changed the account meanwhile) sends the rectification round again.
        const Decide replay = [&](int id, Money diff, const QDateTime&) -> std::optional<bool> {
            const auto known = answers.constFind(id);
            if (known == answers.constEnd() || known->diff != diff)
                return std::nullopt;
            return known->yes;
        };
        const auto plan = planCorrections(c, customerId, ask ? replay : Decide(), result, &unanswered);
        if (!plan) {
            if (unanswered)
                continue; // rolled back as tx goes
            return result;
        }
        if (!writeCorrections(c, *plan, result))
            return result; // rolled back as tx goes
        if (!tx.commit()) {
            result.ok = false;
            result.error = fin::Failure(c, QStringLiteral("Saving the rectified balances"));
            c.rollback();
        }
        return result;
    }
    result.ok = false;
    result.error = QStringLiteral(
        "The customer's account kept changing on other workstations while the questions were answered. "
        "Please try again.");
    return result;
}

} // namespace zo::cust
