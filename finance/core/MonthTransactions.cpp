/*
 * Reads a month's ledger movements for the export: receipts with their cheque numbers, cash
 * refunds and cash sales, plus the invoices of a close-date range with their sale lines. Each
 * reader runs its selects on the caller's connection. When a statement fails it returns nothing
 * and sets *error where one is given. Rows are sorted in memory, not by the database. Receipts are
 * read in one pass that keeps each receipt's cheque ids at the same position of a parallel vector;
 * the two are sorted together, and the cheque numbers are fetched afterwards in batches. Invoice
 * items are grouped by invoice id, and their read can be stopped between rows.
 */
#include "finance/core/MonthTransactions.h"

#include "finance/core/FinanceSql.h"

#include <QHash>

#include <algorithm>
#include <numeric>

#include <stdexcept>

namespace zo::fin {

QString DescribeCustomerRecord(const QString& kind, const QString& reference, const ExportCustomer& customer)
{
    // Kind Receipt and reference 12 give "Receipt 12 of customer <code> (<company name>)".
    return kind + QLatin1Char(' ') + reference + QLatin1String(" of customer ") + customer.code
        + QLatin1String(" (") + customer.companyName + QLatin1Char(')');
}

namespace {

// Cheque ids are looked up in batches of this many bound parameters.
constexpr int kChequeBatch = 1000;

// CHEQUE_NO by cheque id for every id asked.
std::optional<QHash<int, QString>> readChequeNumbers(ZoConnection& c, const QVector<int>& ids, QString* error)
{
    QHash<int, QString> out;
    // Each pass binds at most kChequeBatch ids, so 2500 ids take three selects of 1000, 1000 and
    // 500 placeholders. An empty id list runs no select and gives an empty hash.
    for (int at = 0; at < ids.size(); at += kChequeBatch) {
        const QVector<int> part = ids.mid(at, kChequeBatch);
        QStringList marks;
        QVariantList params;
        for (int id : part) {
            marks << QStringLiteral("?");
            params << id;
        }
        auto ds = Read(c, QStringLiteral("Reading the cheques of the month"),
            QStringLiteral("SELECT ID, CHEQUE_NO FROM CHEQUE WHERE ID IN (%1)").arg(marks.join(',')), params,
            error);
        if (!ds)
            return std::nullopt;
        // Ids with no CHEQUE row are simply absent from the hash, and the caller skips them.
        for (; !ds->eof(); ds->next())
            out.insert(ds->field("ID").asInteger(), ds->field("CHEQUE_NO").asString());
    }
    return out;
}

// The receipts in ascending id, each with its cheque ids. The rows come unsorted: an ORDER BY
// would carry every row's texts at their full declared width through the database's sort.
void sortById(QVector<MonthReceipt>& receipts, QVector<QVector<int>>& chequeIds)
{
    // An index permutation is sorted instead of the receipts themselves. That keeps each receipt
    // beside its cheque id list, which sits at the same position of the other vector.
    QVector<int> order(receipts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return receipts[a].id < receipts[b].id; });
    QVector<MonthReceipt> sorted;
    QVector<QVector<int>> ids;
    sorted.reserve(receipts.size());
    ids.reserve(receipts.size());
    for (int i : order) {
        sorted << std::move(receipts[i]);
        ids << std::move(chequeIds[i]);
    }
    receipts = std::move(sorted);
    chequeIds = std::move(ids);
}

} // namespace

std::optional<QVector<MonthReceipt>> ReadMonthReceipts(
    ZoConnection& c, const LedgerMonth& m, QString* error, ReceiptKinds kinds)
{
    // Payments are receipts without a credit note (NULL or 0), and settlements are those with one.
    // Any other kind adds no filter.
    const QString kind = kinds == ReceiptKinds::Payments
        ? QStringLiteral(" AND COALESCE(R.CREDIT_NOTE_ID, 0) = 0")
        : kinds == ReceiptKinds::Settlements ? QStringLiteral(" AND COALESCE(R.CREDIT_NOTE_ID, 0) <> 0")
                                             : QString();
    // The rows as the database hands them out, their fields by position: no dataset kept.
    QVector<MonthReceipt> out;
    QVector<QVector<int>> chequeIds;
    QVector<int> allIds;
    QString unreadable;
    // A receipt without a post date counts in the month its DATE_RECEIVED falls in, compared as a
    // moment. A post-dated one counts by POST_DATE, compared as a date against the first day of
    // the next month. Month closing sums receipts under the same conditions.
    const bool read = c.forEachRow(
        QStringLiteral(
            "SELECT R.ID, R.CUSTOMER_ID, R.AMOUNT, R.DATE_RECEIVED, R.POST_DATE, R.CREDIT_NOTE_ID, "
            "R.CHEQUE_IDS, C.CUSTOMER_CODE, C.COMPANY_NAME, C.CREDIT_TERM "
            "FROM CUSTOMER C, RECEIVABLE_RECEIVED R WHERE R.CUSTOMER_ID = C.ID "
            "AND ((R.POST_DATE IS NULL AND R.DATE_RECEIVED >= ? AND R.DATE_RECEIVED < ?) "
            "OR (R.POST_DATE >= ? AND R.POST_DATE < ?))")
            + kind,
        { m.start(), m.end(), m.firstDay(), m.end().date() }, [&](const ZoRecord& row) {
            MonthReceipt r;
            r.id = row.field(0).asInteger();
            r.customer.id = row.field(1).asInteger();
            r.amount = row.field(2).asMoney();
            // The receipt's date is its post date when it has one, matching the month test of the
            // select.
            r.date = row.field(4).isNull() ? row.field(3).asDate() : row.field(4).asDate();
            r.creditNoteId = row.field(5).asInteger();
            r.customer.code = row.field(7).asString();
            r.customer.companyName = row.field(8).asString();
            // A NULL credit term leaves the customer's default value in place.
            if (!row.field(9).isNull())
                r.customer.creditTerm = row.field(9).asInteger();
            TDynamicArrayInt ids;
            try {
                // A cheque list that cannot be split ends the whole read. Returning false stops
                // forEachRow, and the message is kept for the caller.
                SplitToIntArray(row.field(6).asString(), ids);
            } catch (const std::invalid_argument&) {
                unreadable = QStringLiteral("Receipt %1 has an unreadable cheque list \"%2\".")
                                 .arg(r.id)
                                 .arg(row.field(6).asString());
                return false;
            }
            // Sorted so that each receipt's cheque numbers come out in ascending cheque id: a list
            // "7,3" gives the number of cheque 3 first.
            std::sort(ids.begin(), ids.end());
            chequeIds << ids;
            allIds << ids;
            out << r;
            return true;
        });
    // When both apply, the parse message is the one reported rather than the connection's failure
    // text.
    if (!unreadable.isEmpty() || !read) {
        if (error)
            *error = !unreadable.isEmpty()
                ? unreadable
                : Failure(c, QStringLiteral("Reading the receipts of %1").arg(m.caption()));
        return std::nullopt;
    }
    // Sorting comes before the numbers are attached, so that out and chequeIds are indexed alike
    // by the loop below.
    sortById(out, chequeIds);
    if (allIds.isEmpty())
        return out;
    std::sort(allIds.begin(), allIds.end());
    // Duplicates are dropped so that a cheque shared by several receipts is bound only once.
    allIds.erase(std::unique(allIds.begin(), allIds.end()), allIds.end());
    const auto numbers = readChequeNumbers(c, allIds, error);
    if (!numbers)
        return std::nullopt;
    for (int i = 0; i < out.size(); ++i)
        for (int id : chequeIds[i])
            if (numbers->contains(id))
                out[i].chequeNumbers << numbers->value(id);
    return out;
}

std::optional<QVector<CashRefund>> ReadCashRefunds(ZoConnection& c, const LedgerMonth& m, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading the cash refunds of %1").arg(m.caption()),
        QStringLiteral("SELECT ID, REFUNDED, DATE_TIME_CREATED FROM CREDIT_NOTE WHERE REFUNDED > 0 "
                       "AND DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?"),
        { m.start(), m.end() }, error);
    if (!ds)
        return std::nullopt;
    QVector<CashRefund> out;
    for (; !ds->eof(); ds->next())
        out << CashRefund { ds->field("ID").asInteger(), ds->field("DATE_TIME_CREATED").asDateTime(),
            ds->field("REFUNDED").asMoney() };
    // Sorted by id in memory, because the select carries no ORDER BY.
    std::sort(out.begin(), out.end(), [](const CashRefund& a, const CashRefund& b) { return a.id < b.id; });
    return out;
}

std::optional<QVector<CashSale>> ReadCashSales(ZoConnection& c, const LedgerMonth& m, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading the cash sales of %1").arg(m.caption()),
        QStringLiteral("SELECT ID, TOTAL_AMOUNT, DATE_TIME_UPDATED FROM SALE WHERE CUSTOMER_ID = -1 "
                       "AND DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?"),
        { m.start(), m.end() }, error);
    if (!ds)
        return std::nullopt;
    QVector<CashSale> out;
    for (; !ds->eof(); ds->next())
        out << CashSale { ds->field("ID").asInteger(), ds->field("DATE_TIME_UPDATED").asDateTime(),
            ds->field("TOTAL_AMOUNT").asMoney() };
    std::sort(out.begin(), out.end(), [](const CashSale& a, const CashSale& b) { return a.id < b.id; });
    return out;
}

std::optional<QVector<ExportInvoice>> ReadExportInvoices(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error)
{
    // The rows as the database hands them out, their fields by position: no dataset kept.
    QVector<ExportInvoice> out;
    // Requiring both range ids above 0 leaves out the month-closing rows, whose range ids are 0.
    // The close date range includes both of its ends.
    const bool read = c.forEachRow(
        QStringLiteral(
            "SELECT I.ID, I.INVOICE_NO, I.CUSTOMER_ID, I.CLOSE_DATE, I.ACCOUNT_RECEIVABLE_ID_START, "
            "I.ACCOUNT_RECEIVABLE_ID_END, I.AMOUNT, I.DATE_TIME_UPDATED, C.CUSTOMER_CODE, "
            "C.COMPANY_NAME, C.CREDIT_TERM FROM INVOICE I, CUSTOMER C WHERE I.CUSTOMER_ID = C.ID "
            "AND I.ACCOUNT_RECEIVABLE_ID_START > 0 AND I.ACCOUNT_RECEIVABLE_ID_END > 0 "
            "AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ?"),
        { from, to }, [&](const ZoRecord& row) {
            ExportInvoice inv;
            inv.id = row.field(0).asInteger();
            inv.invoiceNo = row.field(1).asInteger();
            inv.customer.id = row.field(2).asInteger();
            inv.closeDate = row.field(3).asDate();
            inv.receivableStart = row.field(4).asInteger();
            inv.receivableEnd = row.field(5).asInteger();
            inv.amount = row.field(6).asMoney();
            inv.updated = row.field(7).asDateTime();
            inv.customer.code = row.field(8).asString();
            inv.customer.companyName = row.field(9).asString();
            if (!row.field(10).isNull())
                inv.customer.creditTerm = row.field(10).asInteger();
            out << inv;
            return true;
        });
    if (!read) {
        if (error)
            *error = Failure(c, QStringLiteral("Reading the invoices"));
        return std::nullopt;
    }
    // Ordered by invoice number, with the row id breaking ties between equal numbers.
    std::sort(out.begin(), out.end(), [](const ExportInvoice& a, const ExportInvoice& b) {
        return std::pair(a.invoiceNo, a.id) < std::pair(b.invoiceNo, b.id);
    });
    return out;
}

std::optional<QHash<int, QVector<ExportInvoiceItem>>> ReadExportInvoiceItems(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error, const StopRequested& stop)
{
    QHash<int, QVector<ExportInvoiceItem>> out;
    bool stopped = false;
    // Each invoice's range is matched only against receivable rows of the same customer, because a
    // range may hold other customers' ids. Rows with SALE_ID 0 bring no sale lines.
    const bool ok = c.forEachRow(
        QStringLiteral("SELECT I.ID, SI.ID, SI.SALE_ID, SI.QUANTITY, SI.PRICE_SOLD, SI.DATE_TIME_UPDATED, "
                       "P.DESCRIPTION, P.UNIT_MEASURE FROM INVOICE I JOIN ACCOUNT_RECEIVABLE AR "
                       "ON AR.CUSTOMER_ID = I.CUSTOMER_ID AND AR.ID >= I.ACCOUNT_RECEIVABLE_ID_START "
                       "AND AR.ID <= I.ACCOUNT_RECEIVABLE_ID_END AND AR.SALE_ID <> 0 "
                       "JOIN SALE_ITEM SI ON SI.SALE_ID = AR.SALE_ID JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID "
                       "WHERE I.ACCOUNT_RECEIVABLE_ID_START > 0 AND I.ACCOUNT_RECEIVABLE_ID_END > 0 "
                       "AND I.CLOSE_DATE >= ? AND I.CLOSE_DATE <= ?"),
        { from, to }, [&](const ZoRecord& row) {
            // The stop request is checked before each row, so a stop ends the read at the next row
            // delivered.
            if (IsStopRequested(stop)) {
                stopped = true;
                return false;
            }
            ExportInvoiceItem it;
            it.lineId = row.field(1).asInteger();
            it.saleId = row.field(2).asInteger();
            it.quantity = row.field(3).value();
            it.priceSold = row.field(4).value();
            // The line total is the price as money times the quantity read as an integer: price
            // 2.50 and quantity 4 give 10.00.
            it.lineTotal = row.field(4).asMoney() * row.field(3).asInt64();
            it.updated = row.field(5).asDateTime();
            it.description = row.field(6).asString();
            it.unitMeasure = row.field(7).asString();
            // Lines are grouped under the invoice id from the first column, and operator[] creates
            // an invoice's list at its first line.
            out[row.field(0).asInteger()].append(it);
            return true;
        });
    // A stop gives nothing with an empty error, which tells it apart from a failed read.
    if (stopped) {
        if (error)
            error->clear();
        return std::nullopt;
    }
    if (!ok) {
        if (error)
            *error = Failure(c, QStringLiteral("Reading the items of the invoices"));
        return std::nullopt;
    }
    // In line order, each line once even where a sale has two receivable rows in the range.
    const auto byLine
        = [](const ExportInvoiceItem& a, const ExportInvoiceItem& b) { return a.lineId < b.lineId; };
    const auto sameLine
        = [](const ExportInvoiceItem& a, const ExportInvoiceItem& b) { return a.lineId == b.lineId; };
    for (QVector<ExportInvoiceItem>& items : out) {
        std::sort(items.begin(), items.end(), byLine);
        // A sale whose two receivable rows both lie in an invoice's range brings its lines twice.
        // After the sort by line id, unique keeps one of each.
        items.erase(std::unique(items.begin(), items.end(), sameLine), items.end());
    }
    return out;
}

} // namespace zo::fin
