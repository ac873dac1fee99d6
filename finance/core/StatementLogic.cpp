/*
 * Builds one customer's monthly statement from INVOICE, RECEIVABLE_RECEIVED and CHEQUE rows, ages
 * the closing balance over twelve months, reverts the newest closing and turns a statement into
 * the document's variables and datasets. BuildStatement reads in order: the invoice rows with the
 * newest closing, then the receipts, then every cheque those receipts name, and merges invoices
 * and receipts into rows with a running balance. Each reader returns nothing when a Read fails,
 * passing error through. RevertClosing needs a connection with no open transaction; it opens its
 * own, takes the customer's lock and rechecks the newest closing before deleting.
 */
#include "finance/core/StatementLogic.h"

#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"

#include <QHash>

#include <algorithm>

namespace zo::fin {

namespace {

// A customer's INVOICE rows dated in a range of days (NEWEST 0), and the newest closing dated on
// or after a day (NEWEST 1; a NULL date when there is none). A closing has both range ids 0.
const char* const kInvoiceRowsOfMonth
    = "SELECT 0 AS NEWEST, ID, CLOSE_DATE, AMOUNT, INVOICE_NO, ACCOUNT_RECEIVABLE_ID_START AS RANGE_START, "
      "ACCOUNT_RECEIVABLE_ID_END AS RANGE_END FROM INVOICE "
      "WHERE CUSTOMER_ID = ? AND CLOSE_DATE >= ? AND CLOSE_DATE < ? "
      "UNION ALL SELECT 1, 0, MAX(CLOSE_DATE), 0, 0, 0, 0 FROM INVOICE "
      "WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? "
      "AND CLOSE_DATE >= ?";

// A customer's receipts received in a month or post-dated into it. Receipt amounts are floating
// point; they are read to the cent.
const char* const kReceiptsOfMonth = "SELECT ID, CAST(AMOUNT AS NUMERIC(18, 2)) AS AMOUNT, DATE_RECEIVED, "
                                     "POST_DATE, CREDIT_NOTE_ID, CHEQUE_IDS "
                                     "FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? "
                                     "AND ((DATE_RECEIVED >= ? AND DATE_RECEIVED < ?) "
                                     "OR (POST_DATE >= ? AND POST_DATE < ?))";

// The ids of a separator-led list such as ";12;13"; parts that are not numbers are left out.
QVector<int> chequeIdsOf(const QString& list)
{
    // Parts are trimmed, repeats are dropped and first order is kept: ";12;x; 12;13" gives 12, 13.
    QVector<int> ids;
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Cheque rows by id, read in slices that stay well inside the database's limit on IN lists.
std::optional<QHash<int, ChequeRecord>> readCheques(ZoConnection& c, const QVector<int>& ids, QString* error)
{
    QHash<int, ChequeRecord> out;
    // For 450 ids this runs three statements of 200, 200 and 50; no ids runs none and gives an
    // empty hash.
    constexpr int kSlice = 200;
    for (int from = 0; from < ids.size(); from += kSlice) {
        const QVector<int> slice = ids.mid(from, kSlice);
        QStringList marks;
        QVariantList params;
        for (int id : slice) {
            marks << QStringLiteral("?");
            params << id;
        }
        auto ds = Read(c, QStringLiteral("Reading the cheques"),
            QStringLiteral("SELECT ID, CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT, DATE_TIME_CREATED FROM CHEQUE "
                           "WHERE ID IN (%1)")
                .arg(marks.join(QStringLiteral(", "))),
            params, error);
        if (!ds)
            return std::nullopt;
        for (; !ds->eof(); ds->next()) {
            ChequeRecord r;
            r.id = ds->field("ID").asInteger();
            r.chequeNo = ds->field("CHEQUE_NO").asString();
            r.bank = ds->field("BANK").asString();
            r.chequeDate = ds->field("CHEQUE_DATE").asDate();
            r.amount = ds->field("AMOUNT").asMoney();
            r.created = ds->field("DATE_TIME_CREATED").asDateTime();
            // Ids with no CHEQUE row are simply absent, so callers check contains() before
            // value().
            out.insert(r.id, r);
        }
    }
    return out;
}

// Sums of a column by year and month over a range of months, keyed year * 100 + month.
std::optional<QHash<int, Money>> monthlySums(
    ZoConnection& c, const QString& what, const QString& sql, const QVariantList& params, QString* error)
{
    auto ds = Read(c, what, sql, params, error);
    if (!ds)
        return std::nullopt;
    QHash<int, Money> out;
    // The key matches the one ComputeAgeing builds: March 2024 is 202403.
    for (; !ds->eof(); ds->next())
        out.insert(
            ds->field("Y").asInteger() * 100 + ds->field("M").asInteger(), ds->field("TOTAL").asMoney());
    return out;
}

QString moneyText(const std::optional<Money>& m)
{
    // An absent amount gives an empty cell rather than zero.
    return m ? m->toGroupedText() : QString();
}

} // namespace

std::optional<DocumentPrefixes> ReadDocumentPrefixes(ZoConnection& c, QString* error)
{
    // With several COMPANY rows, the one with the lowest id gives the prefixes.
    auto ds = Read(c, QStringLiteral("Reading the company's document prefixes"),
        QStringLiteral("SELECT FIRST 1 INVOICE_NUMBER_PREFIX, OFFICIAL_RECEIPT_NUMBER_PREFIX, "
                       "CREDIT_NOTE_NUMBER_PREFIX FROM COMPANY ORDER BY ID"),
        {}, error);
    if (!ds)
        return std::nullopt;
    DocumentPrefixes p;
    p.invoice = ds->field("INVOICE_NUMBER_PREFIX").asString();
    p.receipt = ds->field("OFFICIAL_RECEIPT_NUMBER_PREFIX").asString();
    p.creditNote = ds->field("CREDIT_NOTE_NUMBER_PREFIX").asString();
    return p;
}

std::optional<Statement> BuildStatement(ZoConnection& c, int customerId, const LedgerMonth& month,
    const DocumentPrefixes& prefixes, QString* error)
{
    Statement s;
    s.customerId = customerId;
    s.month = month;

    // The customer's invoice rows of the month before and of the month (closings and invoices),
    // and the newest closing from the month on, in one read by the customer's index.
    const LedgerMonth before = month.previous();
    // The range runs from the previous month's first day up to, not including, the month's end
    // date, so rows of both months come back; the closing part starts at the month's first day.
    auto inv = Read(c, QStringLiteral("Reading the invoices and closings of %1").arg(month.caption()),
        QString::fromLatin1(kInvoiceRowsOfMonth),
        { customerId, before.firstDay(), month.end().date(), customerId, month.firstDay() }, error);
    if (!inv)
        return std::nullopt;
    std::optional<Money> broughtForward;
    QVector<StatementRow> invoices;
    for (; !inv->eof(); inv->next()) {
        const QDate date = inv->field("CLOSE_DATE").asDate();
        // MAX without GROUP BY always yields this one row; with no closing its date is NULL, so
        // newestClosed stays invalid.
        if (inv->field("NEWEST").asInteger() == 1) {
            if (date.isValid())
                s.newestClosed = LedgerMonth::of(date);
            continue;
        }
        const bool closing
            = inv->field("RANGE_START").asInteger() == 0 && inv->field("RANGE_END").asInteger() == 0;
        const bool inMonth = LedgerMonth::of(date) == month;
        if (closing) {
            // The month's closing goes to closingAmount and the previous month's to
            // broughtForward; only the first row read for each is kept.
            std::optional<Money>& amount = inMonth ? s.closingAmount : broughtForward;
            if (!amount)
                amount = inv->field("AMOUNT").asMoney();
        } else if (inv->field("RANGE_START").asInteger() != 0 && inMonth) {
            StatementRow r;
            r.kind = StatementRow::Invoice;
            r.date = date;
            r.refNo = DocumentNumber(prefixes.invoice, inv->field("INVOICE_NO").asInt64());
            r.description = QStringLiteral("Invoice");
            r.debit = inv->field("AMOUNT").asMoney();
            r.invoiceId = inv->field("ID").asInteger();
            invoices << r;
        }
    }
    // By date and id (put in order here rather than sorting the union in the database).
    std::sort(invoices.begin(), invoices.end(), [](const StatementRow& a, const StatementRow& b) {
        return a.date != b.date ? a.date < b.date : a.invoiceId < b.invoiceId;
    });
    StatementRow bf;
    bf.kind = StatementRow::BroughtForward;
    bf.date = month.firstDay();
    bf.description = QStringLiteral("Balance B/F");
    // With no closing for the previous month the statement starts from zero.
    bf.balance = broughtForward.value_or(Money());

    // The receipts counted in the month (payments and credits; a post-dated payment in the month
    // of its post date) and the post-dated payments received in the month, in one read.
    struct Receipt {
        StatementRow row;
        QDateTime received;
        int id = 0;
        QVector<int> chequeIds;
        bool hasChequeList = false;
    };
    QVector<Receipt> receipts;
    QVector<QPair<int, QVector<int>>> postDated; // payment id, its cheques
    // Receipts match when received within the month's moments or post-dated within its days.
    auto rec = Read(c, QStringLiteral("Reading the receipts of %1").arg(month.caption()),
        QString::fromLatin1(kReceiptsOfMonth),
        { customerId, month.start(), month.end(), month.firstDay(), month.end().date() }, error);
    if (!rec)
        return std::nullopt;
    QVector<int> allChequeIds;
    const auto noteCheques = [&allChequeIds](const QVector<int>& ids) {
        for (int id : ids)
            if (!allChequeIds.contains(id))
                allChequeIds << id;
    };
    for (; !rec->eof(); rec->next()) {
        Receipt r;
        r.id = rec->field("ID").asInteger();
        r.received = rec->field("DATE_RECEIVED").asDateTime();
        const QDate post = rec->field("POST_DATE").asDate();
        const int creditNoteId = rec->field("CREDIT_NOTE_ID").asInteger();
        // Credit note receipts get no cheque list.
        const QString list = creditNoteId != 0 ? QString() : rec->field("CHEQUE_IDS").asString();
        // A post-dated receipt received in this month has its cheques listed whatever month its
        // post date falls in; this reads CHEQUE_IDS directly, not the filtered list.
        if (post.isValid() && r.received >= month.start() && r.received < month.end()) {
            postDated.append({ r.id, chequeIdsOf(rec->field("CHEQUE_IDS").asString()) });
            noteCheques(postDated.last().second);
        }
        r.row.date = post.isValid() ? post : r.received.date();
        // Received 2024-05-20 and post-dated 2024-06-10: the May statement lists only its cheques,
        // the June statement shows it as a row dated 2024-06-10.
        if (LedgerMonth::of(r.row.date) != month)
            continue; // post-dated into another month: only its cheques are listed
        r.row.credit = rec->field("AMOUNT").asMoney();
        if (creditNoteId != 0) {
            r.row.kind = StatementRow::CreditNote;
            r.row.refNo = DocumentNumber(prefixes.creditNote, creditNoteId);
            r.row.description = QStringLiteral("Credit Note");
        } else {
            r.row.kind = StatementRow::Payment;
            r.row.refNo = DocumentNumber(prefixes.receipt, r.id);
            r.row.description = QStringLiteral("Payment ");
            // The cheque suffix is added whenever the list text is non-empty.
            r.hasChequeList = !list.isEmpty();
            r.chequeIds = chequeIdsOf(list);
            noteCheques(r.chequeIds);
        }
        receipts << r;
    }
    // One cheque read serves both the payment descriptions and the post-dated list.
    const auto cheques = readCheques(c, allChequeIds, error);
    if (!cheques)
        return std::nullopt;
    for (Receipt& r : receipts) {
        if (!r.hasChequeList)
            continue;
        QStringList numbers;
        // Ids with no CHEQUE row are left out of the numbers.
        for (int id : r.chequeIds)
            if (cheques->contains(id))
                numbers << cheques->value(id).chequeNo;
        r.row.description
            += QStringLiteral(" (Chq. ") + numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Date, then the received moment, then id, so equal dates always give the same running
    // balances.
    std::sort(receipts.begin(), receipts.end(), [](const Receipt& a, const Receipt& b) {
        if (a.row.date != b.row.date)
            return a.row.date < b.row.date;
        if (a.received != b.received)
            return a.received < b.received;
        return a.id < b.id;
    });

    // Merge by date: on one date the invoices come before the receipts.
    s.rows << bf;
    int i = 0, k = 0;
    // The <= puts an invoice ahead of a receipt of the same date: an invoice and a payment both on
    // 2024-06-05 come out invoice first.
    while (i < invoices.size() || k < receipts.size()) {
        const bool takeInvoice
            = k >= receipts.size() || (i < invoices.size() && invoices[i].date <= receipts[k].row.date);
        s.rows << (takeInvoice ? invoices[i++] : receipts[k++].row);
    }
    Money balance = bf.balance;
    // Starts after the B/F row. Each row has a debit or a credit: B/F 100.00, an invoice of 50.00
    // gives 150.00, then a payment of 30.00 gives 120.00.
    for (int r = 1; r < s.rows.size(); ++r) {
        StatementRow& row = s.rows[r];
        if (row.debit)
            balance += *row.debit;
        else if (row.credit)
            balance -= *row.credit;
        row.balance = balance;
    }
    s.total = balance;

    // Cheques of the post-dated payments received in the month, whatever month they are dated in,
    // in the order of the payments.
    std::sort(
        postDated.begin(), postDated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<int> listed;
    for (const auto& payment : std::as_const(postDated))
        for (int id : payment.second)
            if (!listed.contains(id) && cheques->contains(id)) {
                listed << id;
                s.postDatedCheques << cheques->value(id);
            }
    return s;
}

std::optional<bool> IsNewestClosedMonth(
    ZoConnection& c, int customerId, const LedgerMonth& month, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading the last closed month"),
        QStringLiteral("SELECT FIRST 1 CLOSE_DATE FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                       "AND ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? ORDER BY CLOSE_DATE DESC"),
        { customerId }, error);
    if (!ds)
        return std::nullopt;
    // No closing at all gives false; otherwise the month of the newest closing date must equal the
    // month.
    return !ds->isEmpty() && LedgerMonth::of(ds->field("CLOSE_DATE").asDate()) == month;
}

QString PostDatedChequesText(const QVector<ChequeRecord>& cheques)
{
    QString out;
    for (const ChequeRecord& q : cheques)
        out += q.chequeDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(": ") + q.bank
            + QStringLiteral(" (") + q.chequeNo + QStringLiteral(") => RM") + q.amount.toGroupedText()
            + QLatin1Char('\n');
    return out;
}

std::optional<QVector<InvoiceSale>> ReadInvoiceSales(ZoConnection& c, int invoiceId, QString* error)
{
    // The sales come through the invoice's receivable rows of the same customer that name a sale,
    // in receivable id order.
    auto ds = Read(c, QStringLiteral("Reading the sales of the invoice"),
        QStringLiteral("SELECT SALE.ID, SALE.TOTAL_AMOUNT FROM SALE, INVOICE, ACCOUNT_RECEIVABLE "
                       "WHERE INVOICE.ID = ? "
                       "AND ACCOUNT_RECEIVABLE.ID >= INVOICE.ACCOUNT_RECEIVABLE_ID_START "
                       "AND ACCOUNT_RECEIVABLE.ID <= INVOICE.ACCOUNT_RECEIVABLE_ID_END "
                       "AND INVOICE.CUSTOMER_ID = ACCOUNT_RECEIVABLE.CUSTOMER_ID "
                       "AND ACCOUNT_RECEIVABLE.SALE_ID <> 0 "
                       "AND SALE.ID = ACCOUNT_RECEIVABLE.SALE_ID ORDER BY ACCOUNT_RECEIVABLE.ID"),
        { invoiceId }, error);
    if (!ds)
        return std::nullopt;
    QVector<InvoiceSale> out;
    for (; !ds->eof(); ds->next())
        out << InvoiceSale { ds->field("ID").asInteger(), ds->field("TOTAL_AMOUNT").asMoney() };
    return out;
}

std::optional<Ageing> ComputeAgeing(ZoConnection& c, int customerId, const LedgerMonth& month, QString* error)
{
    // Reads the month's closing balance, then ages it with the overload below.
    const auto closing = ReadClosingAmount(c, customerId, month, error);
    if (!closing)
        return std::nullopt;
    return ComputeAgeing(c, customerId, month, *closing, error);
}

std::optional<Ageing> ComputeAgeing(ZoConnection& c, int customerId, const LedgerMonth& month,
    const std::optional<Money>& closing, QString* error)
{
    // Eleven steps back: for June 2024 the oldest month is July 2023, so both sums cover twelve
    // months.
    LedgerMonth oldest = month;
    for (int k = 0; k < 11; ++k)
        oldest = oldest.previous();

    const auto sales = monthlySums(c, QStringLiteral("Reading the credit sales for the ageing"),
        QStringLiteral(
            "SELECT EXTRACT(YEAR FROM DATE_TIME_CREATED) AS Y, EXTRACT(MONTH FROM DATE_TIME_CREATED) AS M, "
            "SUM(AMOUNT) AS TOTAL FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? "
            "AND DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ? "
            "GROUP BY EXTRACT(YEAR FROM DATE_TIME_CREATED), EXTRACT(MONTH FROM DATE_TIME_CREATED)"),
        { customerId, oldest.start(), month.end() }, error);
    if (!sales)
        return std::nullopt;
    const auto credits = monthlySums(c, QStringLiteral("Reading the credits for the ageing"),
        QStringLiteral(
            "SELECT EXTRACT(YEAR FROM DATE_RECEIVED) AS Y, EXTRACT(MONTH FROM DATE_RECEIVED) AS M, "
            "SUM(CAST(AMOUNT AS NUMERIC(18, 2))) AS TOTAL FROM RECEIVABLE_RECEIVED "
            "WHERE CREDIT_NOTE_ID IS NOT NULL AND CREDIT_NOTE_ID <> 0 AND CUSTOMER_ID = ? "
            "AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ? "
            "GROUP BY EXTRACT(YEAR FROM DATE_RECEIVED), EXTRACT(MONTH FROM DATE_RECEIVED)"),
        { customerId, oldest.start(), month.end() }, error);
    if (!credits)
        return std::nullopt;

    Ageing a;
    Money remaining = closing.value_or(Money());
    LedgerMonth m = month;
    for (int k = 0; k < 12; ++k, m = m.previous()) {
        const int key = m.year * 100 + m.month;
        // A month with no sales or credits has no key and counts as zero.
        const Money net = sales->value(key) - credits->value(key);
        // Closing 1000.00, June net 600.00, May net 700.00: June takes 600.00, leaving 400.00; May
        // takes 400.00, the remainder goes to -300.00 and is clamped to zero, so older months take
        // nothing unless a negative net gives some back.
        a.amounts[k] = net <= remaining ? net : remaining;
        // The first three letters of the month's name, as "Mar, 2024".
        a.months[k] = MonthNames.value(m.month - 1).left(3) + QStringLiteral(", ") + QString::number(m.year);
        remaining -= net;
        if (remaining < Money())
            remaining = Money();
    }
    return a;
}

RevertResult RevertClosing(ZoConnection& c, int customerId, const LedgerMonth& month)
{
    RevertResult r;
    // Refuses here because it begins its own transaction on the connection.
    if (c.inTransaction()) {
        r.status = RevertStatus::TransactionOpen;
        return r;
    }
    DbTransaction tx(&c);
    if (!tx.begin()) {
        r.error = Failure(c, QStringLiteral("Starting the transaction"));
        return r;
    }
    // The newest check below runs under this lock inside the transaction; a lock conflict is Busy,
    // any other failure stays Failed with the error.
    if (!LockCustomer(c, customerId, &r.error)) {
        if (IsLockConflict(r.error))
            r.status = RevertStatus::Busy;
        return r;
    }
    // A failed read leaves the status Failed with the error set.
    const auto newest = IsNewestClosedMonth(c, customerId, month, &r.error);
    if (!newest)
        return r;
    if (!*newest) {
        r.status = RevertStatus::NotNewest;
        return r;
    }
    // Deletes every closing row dated in the month; execute reports failure with a negative count.
    if (c.execute(
            QStringLiteral(
                "DELETE FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND ACCOUNT_RECEIVABLE_ID_END = 0 "
                "AND CUSTOMER_ID = ? AND CLOSE_DATE >= ? AND CLOSE_DATE < ?"),
            { customerId, month.firstDay(), month.end().date() })
        < 0) {
        r.error = Failure(c, QStringLiteral("Deleting the closing"));
        return r;
    }
    if (!tx.commit()) {
        r.error = Failure(c, QStringLiteral("Saving the revert"));
        return r;
    }
    r.status = RevertStatus::Done;
    // Clears any text earlier steps left, since Done carries no error.
    r.error.clear();
    return r;
}

QString RevertMessage(const RevertResult& r)
{
    switch (r.status) {
    case RevertStatus::Done:
        return {};
    case RevertStatus::NotNewest:
        return QStringLiteral("Only last statement can be reverted!");
    case RevertStatus::Busy:
        return QStringLiteral("Another workstation is working on this customer's account. Please try again.");
    case RevertStatus::TransactionOpen:
        return QStringLiteral("Another save is still in progress. Please try again.");
    case RevertStatus::Failed:
        break;
    }
    // Failed gives the general message, with the error after a blank line when there is one.
    return QStringLiteral("Fail to revert account statement!")
        + (r.error.isEmpty() ? QString() : QStringLiteral("\n\n") + r.error);
}

StatementDocument MakeStatementDocument(const Statement& s, const Ageing& ageing)
{
    StatementDocument d;
    const QDate last = s.month.lastDay();
    // A closed month with a nonzero closing amount shows that amount; a closing of 0.00 or no
    // closing shows the running total.
    const Money total = s.closingAmount && s.closingAmount->cents() != 0 ? *s.closingAmount : s.total;
    d.variables = {
        { QStringLiteral("CustomerID"), s.customerId },
        { QStringLiteral("CloseDate"), last.toString(QStringLiteral("dd-MM-yyyy")) },
        { QStringLiteral("CloseMonth"), last.toString(QStringLiteral("yyyyMM")) },
        { QStringLiteral("TotalOutstanding"), total.toText() },
    };
    // Index 0 is the statement's month, 11 the oldest.
    for (int k = 0; k < 12; ++k) {
        d.variables.append({ QStringLiteral("Age_%1").arg(k), ageing.amounts[k].toText() });
        d.variables.append({ QStringLiteral("Month_%1").arg(k), ageing.months[k] });
    }
    d.main.columns = { QStringLiteral("DATE"), QStringLiteral("REF_NO"), QStringLiteral("DESCRIPTION"),
        QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("BALANCE") };
    // Debit and credit cells are empty when absent; the balance is always filled, with grouping.
    for (const StatementRow& r : s.rows)
        d.main.rows << QVariantList { r.dateText(), r.refNo, r.description, moneyText(r.debit),
            moneyText(r.credit), r.balance.toGroupedText() };
    d.postDatedCheques.columns = { QStringLiteral("ID"), QStringLiteral("CHEQUE_NO"), QStringLiteral("BANK"),
        QStringLiteral("CHEQUE_DATE"), QStringLiteral("AMOUNT"), QStringLiteral("DATE_TIME_CREATED") };
    for (const ChequeRecord& q : s.postDatedCheques)
        d.postDatedCheques.rows << QVariantList { q.id, q.chequeNo, q.bank, q.chequeDate, q.amount.toText(),
            q.created };
    return d;
}

} // namespace zo::fin
