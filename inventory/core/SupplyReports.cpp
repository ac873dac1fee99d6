/*
 * Builds the supply reports from the database: the debit notes of a month, one debit note with its
 * items, per-product request counts for a month, and purchases and returns over a range of days.
 * Each query goes through ReadRows, which calls the given lambda once per row, and a function
 * returns nullopt as soon as a read reports failure. Month bounds are monthStart and its
 * addMonths(1), a half-open range. ReadDebitNote and ReadStockPurchases run several queries in
 * sequence, and the later queries build on what the earlier ones gathered.
 */
#include "inventory/core/SupplyReports.h"

#include "inventory/core/ReadRows.h"
#include "inventory/core/StockIds.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace zo::inv {

namespace {

// Midnight of the month's first day; callers add one month for the exclusive end, so month 12
// rolls into January of the next year with no special case.
QDateTime monthStart(int year, int month)
{
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

} // namespace

std::optional<QVector<int>> DebitNotesOfMonth(ZoConnection& c, int year, int month, QString* error)
{
    const QDateTime start = monthStart(year, month);
    QVector<int> ids;
    // The half-open range takes in notes from any time on the month's last day: 31 Jan 23:59 falls
    // before 1 Feb 00:00.
    if (!ReadRows(c,
            QStringLiteral("SELECT ID FROM DEBIT_NOTE WHERE DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ? "
                           "ORDER BY ID"),
            { start, start.addMonths(1) }, error,
            [&](const ZoRecord& row) { ids << row.field(0).asInteger(); }))
        return std::nullopt;
    return ids;
}

std::optional<DebitNoteView> ReadDebitNote(ZoConnection& c, int id, QString* error)
{
    // Stays empty unless the header query finds the note, which tells a missing id apart from a
    // failed read.
    std::optional<DebitNoteView> note;
    if (!ReadRows(c,
            QStringLiteral("SELECT D.ID, D.DATE_TIME_CREATED, D.USER_ID, S.COMPANY_NAME, D.REMARK, D.TOTAL "
                           "FROM DEBIT_NOTE D LEFT JOIN SUPPLIER S ON S.ID = D.SUPPLIER_ID WHERE D.ID = ?"),
            { id }, error, [&](const ZoRecord& row) {
                // The LEFT JOIN keeps a note whose supplier row is gone instead of dropping it;
                // the items start empty and the second query fills them.
                note = DebitNoteView { row.field(0).asInteger(), row.field(1).asDateTime(),
                    row.field(2).asString(), row.field(3).asString(), row.field(4).asString(),
                    row.field(5).asMoney(), {} };
            }))
        return std::nullopt;
    // A missing note returns nullopt without this code setting any error text.
    if (!note)
        return std::nullopt;
    // Items of a product deleted since keep their place, quantity and value.
    if (!ReadRows(c,
            QStringLiteral(
                "SELECT DI.PRODUCT_ID, DI.QUANTITY, DI.PRODUCT_VALUE, P.DESCRIPTION, C.CODE, B.CODE "
                "FROM DEBIT_NOTE_ITEM DI LEFT JOIN PRODUCT P ON P.ID = DI.PRODUCT_ID "
                "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID LEFT JOIN BRAND B ON B.ID = P.BRAND_ID "
                "WHERE DI.DEBIT_NOTE_ID = ? ORDER BY DI.ID"),
            { id }, error, [&](const ZoRecord& row) {
                DebitNoteItem item;
                // Positions count from 1 in the order ORDER BY DI.ID gives, taken from the number
                // of items read so far: the third row gets 3.
                item.position = int(note->items.size()) + 1;
                // The category code goes before the brand code, the same order ReadRequestList
                // passes them.
                item.item = FormatStockId(row.field(0).asInteger(), row.field(4), row.field(5))
                    + QStringLiteral(" - ") + row.field(3).asString();
                item.qty = row.field(1).asInteger();
                item.value = row.field(2).asMoney();
                note->items << item;
            }))
        return std::nullopt;
    return note;
}

std::optional<QVector<RequestRow>> ReadRequestList(ZoConnection& c, int year, int month, QString* error)
{
    const QDateTime start = monthStart(year, month);
    QVector<RequestRow> rows;
    // Grouping by R.PRODUCT_ID makes COUNT the number of requests in the month; a product deleted
    // since still forms its own group, with P.ID coming back NULL.
    if (!ReadRows(c,
            QStringLiteral(
                "SELECT R.PRODUCT_ID, COUNT(R.ID), P.ID, P.VENDOR_PART_ID, P.DESCRIPTION, B.CODE, C.CODE "
                "FROM PRODUCT_REQUEST R LEFT JOIN PRODUCT P ON P.ID = R.PRODUCT_ID "
                "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID "
                "WHERE R.DATE_TIME_UPDATED >= ? AND R.DATE_TIME_UPDATED < ? "
                "GROUP BY R.PRODUCT_ID, P.ID, P.VENDOR_PART_ID, P.DESCRIPTION, B.CODE, C.CODE"),
            { start, start.addMonths(1) }, error, [&](const ZoRecord& row) {
                RequestRow r;
                r.productId = row.field(0).asInteger();
                r.frequency = row.field(1).asInteger();
                // A NULL P.ID means the LEFT JOIN found no product, which is the test for a
                // deleted one.
                r.deleted = row.field(2).isNull();
                // The stock id is built even for a deleted product, from the product id the
                // request kept.
                r.stockId = FormatStockId(r.productId, row.field(6), row.field(5));
                // A deleted product keeps an empty vendor part id and brand code, and the
                // description marks it as deleted.
                if (r.deleted) {
                    r.description = kDeletedProduct;
                } else {
                    r.vendorPartId = row.field(3).asString();
                    r.description = row.field(4).asString();
                    r.brandCode = row.field(5).asString();
                }
                rows << r;
            }))
        return std::nullopt;
    // Most requests first, e.g. 5 before 3; equal counts by stock id ignoring case; stable_sort
    // keeps the read order when both are equal.
    std::stable_sort(rows.begin(), rows.end(), [](const RequestRow& a, const RequestRow& b) {
        if (a.frequency != b.frequency)
            return a.frequency > b.frequency;
        return a.stockId.compare(b.stockId, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

std::optional<QVector<PurchaseRow>> ReadStockPurchases(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error)
{
    QVector<PurchaseRow> rows;

    // Invoice numbers of the range, by day and supplier, in the order written.
    QHash<QPair<QDate, int>, QStringList> invoices;
    // Keyed by purchase day and supplier id; each key collects the non-empty invoice numbers of
    // that day's movements for that supplier, in ID order.
    if (!ReadRows(c,
            QStringLiteral("SELECT PURCHASED_DATE, SUPPLIER_ID, INVOICE_NO FROM PRODUCT_ITEM_INOUT "
                           "WHERE PURCHASED_DATE >= ? AND PURCHASED_DATE <= ? AND SUPPLIER_ID > 0 "
                           "AND INVOICE_NO <> '' ORDER BY ID"),
            { from, to }, error, [&](const ZoRecord& row) {
                invoices[{ row.field(0).asDate(), row.field(1).asInteger() }] << row.field(2).asString();
            }))
        return std::nullopt;
    // Received stock: only movements with a supplier and a quantity of 0 or more, summed per day
    // and supplier at each product's current COST_PRICE.
    if (!ReadRows(c,
            QStringLiteral(
                "SELECT M.PURCHASED_DATE, M.SUPPLIER_ID, S.COMPANY_NAME, SUM(M.QUANTITY * P.COST_PRICE) "
                "FROM PRODUCT_ITEM_INOUT M LEFT JOIN SUPPLIER S ON S.ID = M.SUPPLIER_ID "
                "LEFT JOIN PRODUCT P ON P.ID = M.PRODUCT_ID "
                "WHERE M.PURCHASED_DATE >= ? AND M.PURCHASED_DATE <= ? AND M.QUANTITY >= 0 "
                "AND M.SUPPLIER_ID > 0 GROUP BY M.PURCHASED_DATE, M.SUPPLIER_ID, S.COMPANY_NAME "
                "ORDER BY M.PURCHASED_DATE, S.COMPANY_NAME, M.SUPPLIER_ID"),
            { from, to }, error, [&](const ZoRecord& row) {
                PurchaseRow r;
                const QDate day = row.field(0).asDate();
                r.moment = QDateTime(day, QTime(0, 0));
                r.supplier = row.field(2).asString();
                // Looks up the invoices gathered above by the same (day, supplier id) key; a day
                // with none gives an empty list and so an empty text.
                r.invoices = invoices.value({ day, row.field(1).asInteger() }).join(QStringLiteral(", "));
                r.amount = row.field(3).asMoney();
                rows << r;
            }))
        return std::nullopt;

    // Returns: one row per moment and supplier, naming every debit note of it.
    int lastSupplier = 0;
    // Returned stock: one group per debit note, read ordered by moment, supplier name, supplier id
    // and note, so the notes of one moment and supplier arrive together; the days become
    // timestamps from 00:00 of from up to, but not including, 00:00 of the day after to.
    if (!ReadRows(c,
            QStringLiteral(
                "SELECT D.DATE_TIME_CREATED, D.SUPPLIER_ID, S.COMPANY_NAME, D.ID, "
                "SUM(DI.QUANTITY * P.COST_PRICE) FROM DEBIT_NOTE_ITEM DI "
                "JOIN DEBIT_NOTE D ON D.ID = DI.DEBIT_NOTE_ID "
                "LEFT JOIN PRODUCT P ON P.ID = DI.PRODUCT_ID "
                "LEFT JOIN SUPPLIER S ON S.ID = D.SUPPLIER_ID "
                "WHERE D.DATE_TIME_CREATED >= ? AND D.DATE_TIME_CREATED < ? AND DI.QUANTITY >= 0 "
                "AND D.SUPPLIER_ID > 0 GROUP BY D.DATE_TIME_CREATED, D.SUPPLIER_ID, S.COMPANY_NAME, D.ID "
                "ORDER BY D.DATE_TIME_CREATED, S.COMPANY_NAME, D.SUPPLIER_ID, D.ID"),
            { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) }, error,
            [&](const ZoRecord& row) {
                const QDateTime moment = row.field(0).asDateTime();
                const int supplier = row.field(1).asInteger();
                const QString note = QStringLiteral("DN") + row.field(3).asString();
                // Negated so that returns subtract: items worth 120.00 at cost give -120.00.
                const Money amount = -row.field(4).asMoney();
                // Merges only into a previous return row of the same moment and supplier;
                // lastSupplier holds the id because PurchaseRow stores only the name, and received
                // rows, with returned false, never take a merge.
                if (!rows.isEmpty() && rows.last().returned && rows.last().moment == moment
                    && lastSupplier == supplier) {
                    rows.last().invoices += QStringLiteral(", ") + note;
                    rows.last().amount += amount;
                    return;
                }
                // Field order follows PurchaseRow: moment, supplier name, invoices, amount,
                // returned.
                rows << PurchaseRow { moment, row.field(2).asString(), note, amount, true };
                lastSupplier = supplier;
            }))
        return std::nullopt;

    // Orders by calendar day only; stable_sort keeps the read order within a day, so a day's
    // received rows stay ahead of its returns.
    std::stable_sort(rows.begin(), rows.end(),
        [](const PurchaseRow& a, const PurchaseRow& b) { return a.moment.date() < b.moment.date(); });
    return rows;
}

} // namespace zo::inv
