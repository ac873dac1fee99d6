/*
 * Reads a product's unit count at a moment, the net change of every product's count after a
 * moment, and one product's stock history over a range of days. StockBalanceAt undoes the later
 * events from the PRODUCT_ITEM count in one statement, and StockChangesAfter gives the same signed
 * sums grouped by product through ReadRows. LoadStockHistory reads the four kinds of event through
 * the connection's forEachRow, sorts them by moment, then calls StockBalanceAt at the end of the
 * range and walks the rows backwards to fill in the counts. The three readers return std::nullopt
 * on a failed read and copy the connection's error text when given a pointer.
 */
#include "inventory/core/StockBalance.h"

#include "dataaccess/Connection.h"
#include "inventory/core/ReadRows.h"

#include <algorithm>

namespace zo::inv {

namespace {

// The count now and the four kinds of change after the moment, read by one statement.
const QString kBalanceSql = QStringLiteral(
    "SELECT "
    "(SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?) AS NOW_QTY, "
    "(SELECT COALESCE(SUM(QUANTITY), 0) FROM PRODUCT_ITEM_INOUT "
    "  WHERE PRODUCT_ID = ? AND DATE_TIME_CREATED > ?) AS MOVED, "
    "(SELECT COALESCE(SUM(SALE_ITEM.QUANTITY), 0) FROM SALE_ITEM JOIN SALE ON SALE.ID = SALE_ITEM.SALE_ID "
    "  WHERE SALE_ITEM.PRODUCT_ID = ? AND SALE.DATE_TIME_UPDATED > ?) AS SOLD, "
    "(SELECT COALESCE(SUM(SALE_RETURNED.QUANTITY), 0) FROM SALE_RETURNED "
    "  JOIN SALE_ITEM ON SALE_ITEM.ID = SALE_RETURNED.SALE_ITEM_ID "
    "  WHERE SALE_ITEM.PRODUCT_ID = ? AND SALE_RETURNED.DATE_TIME_RETURNED > ?) AS TAKEN_BACK, "
    "(SELECT COALESCE(SUM(DEBIT_NOTE_ITEM.QUANTITY), 0) FROM DEBIT_NOTE_ITEM "
    "  JOIN DEBIT_NOTE ON DEBIT_NOTE.ID = DEBIT_NOTE_ITEM.DEBIT_NOTE_ID "
    "  WHERE DEBIT_NOTE_ITEM.PRODUCT_ID = ? AND DEBIT_NOTE.DATE_TIME_CREATED > ?) AS RETURNED "
    "FROM RDB$DATABASE");

// The change of every product's count after the moment: the four kinds of event after it, signed
// as they changed the count, summed by product.
const QString kChangesSql = QStringLiteral(
    "SELECT PRODUCT_ID, SUM(CHANGE) FROM ("
    "SELECT PRODUCT_ID, QUANTITY AS CHANGE FROM PRODUCT_ITEM_INOUT WHERE DATE_TIME_CREATED > ? "
    "UNION ALL SELECT SALE_ITEM.PRODUCT_ID, -SALE_ITEM.QUANTITY FROM SALE "
    "  JOIN SALE_ITEM ON SALE_ITEM.SALE_ID = SALE.ID WHERE SALE.DATE_TIME_UPDATED > ? "
    "UNION ALL SELECT SALE_ITEM.PRODUCT_ID, SALE_RETURNED.QUANTITY FROM SALE_RETURNED "
    "  JOIN SALE_ITEM ON SALE_ITEM.ID = SALE_RETURNED.SALE_ITEM_ID WHERE SALE_RETURNED.DATE_TIME_RETURNED > "
    "? "
    "UNION ALL SELECT DEBIT_NOTE_ITEM.PRODUCT_ID, -DEBIT_NOTE_ITEM.QUANTITY FROM DEBIT_NOTE "
    "  JOIN DEBIT_NOTE_ITEM ON DEBIT_NOTE_ITEM.DEBIT_NOTE_ID = DEBIT_NOTE.ID "
    "  WHERE DEBIT_NOTE.DATE_TIME_CREATED > ?) "
    "GROUP BY PRODUCT_ID");

// Both bounds are inclusive, unlike the strict "after" of the balance statements. The parameters
// come in the order take passes them: product id, first moment, last moment. The LEFT JOIN keeps
// movements that have no supplier.
const QString kMovementsSql = QStringLiteral(
    "SELECT PRODUCT_ITEM_INOUT.ID, PRODUCT_ITEM_INOUT.DATE_TIME_CREATED, PRODUCT_ITEM_INOUT.QUANTITY, "
    "PRODUCT_ITEM_INOUT.BALANCE_QTY, PRODUCT_ITEM_INOUT.INVOICE_NO, PRODUCT_ITEM_INOUT.USER_ID, "
    "PRODUCT_ITEM_INOUT.REMARK, SUPPLIER.COMPANY_NAME "
    "FROM PRODUCT_ITEM_INOUT LEFT JOIN SUPPLIER ON PRODUCT_ITEM_INOUT.SUPPLIER_ID = SUPPLIER.ID "
    "WHERE PRODUCT_ID = ? AND PRODUCT_ITEM_INOUT.DATE_TIME_CREATED >= ? "
    "AND PRODUCT_ITEM_INOUT.DATE_TIME_CREATED <= ?");

// A sale's moment is SALE.DATE_TIME_UPDATED, the same column the balance statements count by, so a
// sale sits in the history where it changed the count. The LEFT JOIN keeps sales without a
// customer row.
const QString kSalesSql = QStringLiteral(
    "SELECT SALE_ITEM.ID, SALE_ITEM.SALE_ID, SALE_ITEM.QUANTITY, SALE.USER_ID, SALE.CUSTOMER_ID, "
    "SALE.CASH_CUSTOMER_NAME, SALE.DATE_TIME_UPDATED AS SALE_DATE_TIME, CUSTOMER.COMPANY_NAME "
    "FROM SALE_ITEM JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
    "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID "
    "WHERE SALE_ITEM.PRODUCT_ID = ? AND SALE.DATE_TIME_UPDATED >= ? AND SALE.DATE_TIME_UPDATED <= ?");

// The customer name comes from the sale, and the person comes from the credit note.
const QString kCustomerReturnsSql = QStringLiteral(
    "SELECT SALE_RETURNED.ID, SALE_RETURNED.CREDIT_NOTE_ID, SALE_RETURNED.QUANTITY, "
    "SALE_RETURNED.DATE_TIME_RETURNED, CREDIT_NOTE.USER_ID, SALE.CASH_CUSTOMER_NAME, SALE.CUSTOMER_ID, "
    "CUSTOMER.COMPANY_NAME "
    "FROM SALE_RETURNED JOIN SALE_ITEM ON SALE_ITEM.ID = SALE_RETURNED.SALE_ITEM_ID "
    "JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
    "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID "
    "JOIN CREDIT_NOTE ON CREDIT_NOTE.ID = SALE_RETURNED.CREDIT_NOTE_ID "
    "WHERE SALE_ITEM.PRODUCT_ID = ? AND SALE_RETURNED.DATE_TIME_RETURNED >= ? "
    "AND SALE_RETURNED.DATE_TIME_RETURNED <= ?");

// A supplier return's moment is its debit note's DATE_TIME_CREATED, as in the balance statements.
const QString kSupplierReturnsSql = QStringLiteral(
    "SELECT DEBIT_NOTE_ITEM.ID, DEBIT_NOTE_ITEM.DEBIT_NOTE_ID, DEBIT_NOTE_ITEM.QUANTITY, "
    "DEBIT_NOTE.DATE_TIME_CREATED, DEBIT_NOTE.USER_ID, SUPPLIER.COMPANY_NAME, DEBIT_NOTE.REMARK "
    "FROM DEBIT_NOTE_ITEM JOIN DEBIT_NOTE ON DEBIT_NOTE_ITEM.DEBIT_NOTE_ID = DEBIT_NOTE.ID "
    "LEFT JOIN SUPPLIER ON DEBIT_NOTE.SUPPLIER_ID = SUPPLIER.ID "
    "WHERE DEBIT_NOTE_ITEM.PRODUCT_ID = ? AND DEBIT_NOTE.DATE_TIME_CREATED >= ? "
    "AND DEBIT_NOTE.DATE_TIME_CREATED <= ?");

// A customer id of 0 or below marks a sale to a cash customer, shown with the name typed on the
// sale; any other id shows the customer's company name.
QString customerOf(const ZoRecord& row)
{
    return row.field(QStringLiteral("CUSTOMER_ID")).asInteger() <= 0
        ? row.field(QStringLiteral("CASH_CUSTOMER_NAME")).asString()
        : row.field(QStringLiteral("COMPANY_NAME")).asString();
}

} // namespace

QString HistoryMomentText(const QDateTime& moment)
{
    // hh is the 24-hour hour, so the text sorts in the same order as the moments it shows.
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::optional<int> StockBalanceAt(ZoConnection& c, int productId, const QDateTime& at, QString* error)
{
    // The nine parameters follow the placeholders: NOW_QTY takes only the product id, and each of
    // the other four takes the product id and then the moment.
    const auto ds
        = c.query(kBalanceSql, { productId, productId, at, productId, at, productId, at, productId, at });
    // An error and an empty result both give nothing; with no error text, *error is set to an
    // empty string.
    if (!ds->lastError().isEmpty() || ds->eof()) {
        if (error)
            *error = ds->lastError();
        return std::nullopt;
    }
    // Later changes are undone: arrivals after the moment are taken off, and sales and supplier
    // returns are added back. Example: count now 10, moved 3, sold 2, taken back 1, returned 0
    // gives 10 - 3 + 2 - 1 + 0 = 8 at the moment.
    return int(ds->field(QStringLiteral("NOW_QTY")).asInt64() - ds->field(QStringLiteral("MOVED")).asInt64()
        + ds->field(QStringLiteral("SOLD")).asInt64() - ds->field(QStringLiteral("TAKEN_BACK")).asInt64()
        + ds->field(QStringLiteral("RETURNED")).asInt64());
}

std::optional<QHash<int, int>> StockChangesAfter(ZoConnection& c, const QDateTime& at, QString* error)
{
    QHash<int, int> changes;
    // The read cannot be stopped. Column 0 is the product id and column 1 its summed change; GROUP
    // BY gives each product one row, so no key is written twice.
    if (!ReadRows(c, kChangesSql, { at, at, at, at }, error, [&](const ZoRecord& row) {
            changes.insert(row.field(0).asInteger(), int(row.field(1).asInt64()));
        }))
        return std::nullopt;
    return changes;
}

std::optional<QVector<StockHistoryRow>> LoadStockHistory(
    ZoConnection& c, int productId, const QDate& from, const QDate& to, QString* error)
{
    using Kind = StockHistoryRow::Kind;
    QVector<StockHistoryRow> rows;
    // The range covers whole days; 23:59:59 is the last moment of a day because times are whole
    // seconds.
    const QDateTime first(from, QTime(0, 0, 0));
    const QDateTime last(to, QTime(23, 59, 59));
    // From later than To gives an empty list and reads nothing; this is a success, not a failure.
    if (from > to)
        return rows;

    // Within one second: movements, sales, customer returns, supplier returns, each by its id.
    QVector<QPair<int, int>> order; // (kind, id) of each row, parallel to rows
    // Every row is stamped with its kind and paired with its (kind, id) key for the sort. The
    // callback always returns true, so a read runs to its end unless the database fails.
    auto take = [&](const QString& sql, Kind kind, auto make) {
        return c.forEachRow(sql, { productId, first, last }, [&](const ZoRecord& r) {
            StockHistoryRow row = make(r);
            row.kind = kind;
            rows << row;
            order << qMakePair(int(kind), r.field(QStringLiteral("ID")).asInteger());
            return true;
        });
    };
    // The four reads are chained with &&, so the first failing read skips the rest. Rows that were
    // already read are dropped when nothing is returned.
    const bool ok = take(kMovementsSql, Kind::Movement, [](const ZoRecord& r) {
        StockHistoryRow row;
        row.moment = r.field(QStringLiteral("DATE_TIME_CREATED")).asDateTime();
        row.qty = r.field(QStringLiteral("QUANTITY")).asInteger();
        row.qtyText = r.field(QStringLiteral("QUANTITY")).asString();
        row.balance = r.field(QStringLiteral("BALANCE_QTY")).asInteger();
        // A quantity of 0 counts as Add Stock and gets an invoice reference; removals get no
        // reference.
        row.type = row.qty < 0 ? QStringLiteral("Remove Stock") : QStringLiteral("Add Stock");
        if (row.qty >= 0)
            row.reference
                = QStringLiteral("Invoice No.: ") + r.field(QStringLiteral("INVOICE_NO")).asString();
        row.person = r.field(QStringLiteral("USER_ID")).asString();
        row.party = r.field(QStringLiteral("COMPANY_NAME")).asString();
        row.remark = r.field(QStringLiteral("REMARK")).asString();
        return row;
    }) && take(kSalesSql, Kind::Sale, [](const ZoRecord& r) {
        StockHistoryRow row;
        row.moment = r.field(QStringLiteral("SALE_DATE_TIME")).asDateTime();
        // SALE_ITEM holds the sold quantity as positive; it is negated so that qty is the signed
        // change, and the shown text gets a leading "-".
        row.qty = -r.field(QStringLiteral("QUANTITY")).asInteger();
        row.qtyText = QStringLiteral("-") + r.field(QStringLiteral("QUANTITY")).asString();
        row.type = QStringLiteral("Sale");
        row.reference = QStringLiteral("Sale ID: ") + r.field(QStringLiteral("SALE_ID")).asString();
        row.person = r.field(QStringLiteral("USER_ID")).asString();
        row.party = customerOf(r);
        return row;
    }) && take(kCustomerReturnsSql, Kind::CustomerReturn, [](const ZoRecord& r) {
        StockHistoryRow row;
        row.moment = r.field(QStringLiteral("DATE_TIME_RETURNED")).asDateTime();
        row.qty = r.field(QStringLiteral("QUANTITY")).asInteger();
        row.qtyText = r.field(QStringLiteral("QUANTITY")).asString();
        row.type = QStringLiteral("Sale Return");
        row.reference
            = QStringLiteral("Credit Note ID: ") + r.field(QStringLiteral("CREDIT_NOTE_ID")).asString();
        row.person = r.field(QStringLiteral("USER_ID")).asString();
        row.party = customerOf(r);
        return row;
    }) && take(kSupplierReturnsSql, Kind::SupplierReturn, [](const ZoRecord& r) {
        StockHistoryRow row;
        row.moment = r.field(QStringLiteral("DATE_TIME_CREATED")).asDateTime();
        row.qty = -r.field(QStringLiteral("QUANTITY")).asInteger();
        row.qtyText = QStringLiteral("-") + r.field(QStringLiteral("QUANTITY")).asString();
        row.type = QStringLiteral("Stock Return");
        row.reference
            = QStringLiteral("Debit Note ID: ") + r.field(QStringLiteral("DEBIT_NOTE_ID")).asString();
        row.person = r.field(QStringLiteral("USER_ID")).asString();
        row.party = QStringLiteral("(") + r.field(QStringLiteral("COMPANY_NAME")).asString() + ")";
        row.remark = r.field(QStringLiteral("REMARK")).asString();
        return row;
    });
    // forEachRow gives only true or false, so the reason is taken from the connection.
    if (!ok) {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    }

    // An index is sorted rather than the rows themselves. Ties of one second fall back to the
    // (kind, id) pairs, which compare by kind first. Example: a movement (0, 7) and a sale (1, 3)
    // in the same second keep the movement first.
    QVector<int> index(rows.size());
    for (int i = 0; i < index.size(); ++i)
        index[i] = i;
    std::sort(index.begin(), index.end(), [&](int a, int b) {
        if (rows[a].moment != rows[b].moment)
            return rows[a].moment < rows[b].moment;
        return order[a] < order[b];
    });
    QVector<StockHistoryRow> sorted;
    sorted.reserve(rows.size());
    for (int i : index)
        sorted << rows[i];

    // The count at each moment: the count at the end of the range with the later changes undone.
    const std::optional<int> atEnd = StockBalanceAt(c, productId, last, error);
    if (!atEnd)
        return std::nullopt;
    int balance = *atEnd;
    // This walks from the newest row back. Equal moments are adjacent after the sort, so each
    // second is handled as one group. Every non-movement row of a group gets the count after all
    // of that second's events, and then the group's summed change is taken off for earlier rows.
    // Example: atEnd 8, last second a sale of -2 and a return of +1: both show 8, and earlier rows
    // start from 9.
    for (int i = int(sorted.size()) - 1; i >= 0;) {
        int j = i;
        int change = 0;
        while (j >= 0 && sorted[j].moment == sorted[i].moment) {
            change += sorted[j].qty;
            if (sorted[j].kind != Kind::Movement)
                sorted[j].balance = balance;
            --j;
        }
        balance -= change;
        i = j;
    }
    return sorted;
}

} // namespace zo::inv
