/*
 * Finds the products a supplier's units could be returned against, and records a debit note that
 * sends those units back. The lookups build ReturnCandidate rows from one product query plus a
 * maker-model name table read beforehand. RecordDebitNote first checks the request. Then, in one
 * transaction, it locks the products, counts each product's units from the supplier, inserts the
 * note and its items and deletes the units, rolling back on any failure. The status it returns
 * drives DebitNoteNotRecordedMessage and DebitNoteFailureEvent, and DebitNoteVariables supplies
 * the printed note's values.
 */
#include "inventory/core/DebitNotes.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "inventory/core/StockIds.h"
#include "inventory/core/StockUnits.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zo::inv {

namespace {

// Inner joins to CATEGORY and BRAND, so a product lacking either match is never listed. REMARK is
// cut to its first 1000 characters, and callers append further AND conditions.
const QString kProductBase = QStringLiteral(
    "SELECT PRODUCT.ID, PRODUCT.DESCRIPTION, SUBSTRING(PRODUCT.REMARK FROM 1 FOR 1000) AS REMARK, "
    "PRODUCT.FOR_VEHICLE_IDS AS FOR_VEHICLE_IDS, PRODUCT.SUPPLIER_IDS AS SUPPLIER_IDS, "
    "CATEGORY.NAME AS CAT_NAME, BRAND.NAME AS BRAND_NAME FROM PRODUCT, CATEGORY, BRAND "
    "WHERE PRODUCT.CATEGORY_ID = CATEGORY.ID AND PRODUCT.BRAND_ID = BRAND.ID");

// "maker id-model id" -> "MAKER_CODE/Model YEAR" (the year empty when unknown), the first row of
// each pair in maker name order.
QHash<QString, QString> readVehicleNames(ZoConnection& c)
{
    QHash<QString, QString> names;
    c.forEachRow(
        QStringLiteral("SELECT VEHICLE_MANUFACTURER.ID AS MAN_ID, VEHICLE_MODEL.ID AS MOD_ID, "
                       "VEHICLE_MODEL.NAME AS MOD_NAME, VEHICLE_MANUFACTURER.CODE AS MAN_CODE, "
                       "VEHICLE_MODEL.RELEASE_YEAR AS MOD_YEAR FROM VEHICLE_MANUFACTURER, VEHICLE_MODEL "
                       "WHERE VEHICLE_MODEL.VEHICLE_MANUFACTURER_ID = VEHICLE_MANUFACTURER.ID "
                       "ORDER BY VEHICLE_MANUFACTURER.NAME"),
        {}, [&](const ZoRecord& r) {
            // The key has the maker-model form looked up from FOR_VEHICLE_IDS: for maker 3 with
            // code AB and model 17 named Mini with no year, "3-17" maps to "AB/Mini " with a
            // trailing blank.
            const QString key = r.field(QStringLiteral("MAN_ID")).asString() + QLatin1Char('-')
                + r.field(QStringLiteral("MOD_ID")).asString();
            if (!names.contains(key))
                names.insert(key,
                    r.field(QStringLiteral("MAN_CODE")).asString() + QLatin1Char('/')
                        + r.field(QStringLiteral("MOD_NAME")).asString() + QLatin1Char(' ')
                        + r.field(QStringLiteral("MOD_YEAR")).asString());
            return true;
        });
    return names;
}

QString vehiclesText(const QHash<QString, QString>& names, const QString& vehicleIds)
{
    TDynamicArrayStr pairs;
    // Each piece is trimmed before the lookup; a pair with no known maker and model is left out,
    // and the rest are joined with ", ".
    SplitToStrArray(vehicleIds.trimmed(), pairs);
    QStringList shown;
    for (const QString& pair : pairs) {
        const auto it = names.constFind(pair.trimmed());
        if (it != names.constEnd())
            shown << it.value();
    }
    return shown.join(QStringLiteral(", "));
}

bool listsSupplier(const QString& supplierIds, int supplierId)
{
    TDynamicArrayStr ids;
    SplitToStrArray(supplierIds, ids);
    for (const QString& id : ids) {
        bool ok = false;
        // ok is checked so that a piece that is not a number, which toInt turns into 0, never
        // counts as supplier 0.
        if (id.trimmed().toInt(&ok) == supplierId && ok)
            return true;
    }
    return false;
}

ReturnCandidate candidateOf(ZoConnection& c, const ZoRecord& r, const QHash<QString, QString>& vehicles)
{
    ReturnCandidate p;
    p.productId = r.field(QStringLiteral("ID")).asInteger();
    // The stock id and the quantity each take one more call per product row.
    p.stockId = StockIdOf(c, p.productId);
    p.qty = StockQtyOf(c, p.productId);
    p.category = r.field(QStringLiteral("CAT_NAME")).asString();
    p.brand = r.field(QStringLiteral("BRAND_NAME")).asString();
    p.description = r.field(QStringLiteral("DESCRIPTION")).asString();
    p.remark = r.field(QStringLiteral("REMARK")).asString();
    p.vehicles = vehiclesText(vehicles, r.field(QStringLiteral("FOR_VEHICLE_IDS")).asString());
    return p;
}

DebitNoteResult refused(DebitNoteStatus status, const QString& item = QString())
{
    DebitNoteResult r;
    r.status = status;
    r.badItem = item;
    return r;
}

} // namespace

bool ListSupplierProducts(
    ZoConnection& c, int supplierId, const std::function<bool(const ReturnCandidate&)>& onRow, QString* error)
{
    const QHash<QString, QString> vehicles = readVehicleNames(c);
    // The pattern only narrows the read; the id list decides (";31" does not list supplier 3).
    const bool ok = c.forEachRow(kProductBase + QStringLiteral(" AND SUPPLIER_IDS LIKE ?"),
        { QStringLiteral("%;") + QString::number(supplierId) + QLatin1Char('%') }, [&](const ZoRecord& r) {
            // A row whose list does not really name the supplier is skipped while reading goes on;
            // for the other rows, onRow's answer is passed back to forEachRow.
            if (!listsSupplier(r.field(QStringLiteral("SUPPLIER_IDS")).asString(), supplierId))
                return true;
            return onRow(candidateOf(c, r, vehicles));
        });
    // error is set only on failure and only when given; rows already passed to onRow stay passed.
    if (!ok && error)
        *error = c.lastError();
    return ok;
}

QVector<ReturnCandidate> FindReturnProducts(
    ZoConnection& c, const QString& stockId, const QString& vendorPartId, QString* error)
{
    QVector<ReturnCandidate> found;
    QString condition;
    QVariant value;
    // A stock id, trimmed, takes precedence and is turned into a product id first. The vendor part
    // id is used, untrimmed, only when no stock id is given, and with neither the database is not
    // read.
    if (!stockId.trimmed().isEmpty()) {
        condition = QStringLiteral(" AND PRODUCT.ID = ?");
        value = ProductIdOf(c, stockId.trimmed());
    } else if (!vendorPartId.isEmpty()) {
        condition = QStringLiteral(" AND PRODUCT.VENDOR_PART_ID = ?");
        value = vendorPartId;
    } else {
        return found;
    }
    const QHash<QString, QString> vehicles = readVehicleNames(c);
    const bool ok = c.forEachRow(kProductBase + condition, { value }, [&](const ZoRecord& r) {
        found << candidateOf(c, r, vehicles);
        return true;
    });
    if (!ok && error)
        *error = c.lastError();
    // On a failed read, the candidates gathered before the failure are still returned.
    return found;
}

std::optional<zo::Money> ReturnUnitPrice(ZoConnection& c, int productId)
{
    const auto ds = c.query(QStringLiteral("SELECT COST_PRICE FROM PRODUCT WHERE ID = ?"), { productId });
    // A query error and a missing product both give nullopt.
    if (!ds->lastError().isEmpty() || ds->eof())
        return std::nullopt;
    return ds->field(QStringLiteral("COST_PRICE")).asMoney();
}

zo::Money DebitNoteTotal(const QVector<DebitNoteLine>& lines)
{
    zo::Money total;
    for (const DebitNoteLine& l : lines)
        total += l.amount();
    return total;
}

DebitNoteResult RecordDebitNote(ZoConnection& c, const DebitNoteRequest& request)
{
    // These refusals come before any transaction is opened, so nothing has to be undone.
    if (!c.isConnected())
        return refused(DebitNoteStatus::NoConnection);
    if (c.inTransaction())
        return refused(DebitNoteStatus::TransactionOpen);
    if (request.supplierId < 1)
        return refused(DebitNoteStatus::NoSupplier);
    QSet<int> seen;
    QVector<int> products;
    for (const DebitNoteLine& l : request.lines) {
        // A repeated product is refused as well: each line's count is checked on its own, so two
        // lines of 3 against 4 units in stock would both pass.
        if (l.qty < 1 || seen.contains(l.productId))
            return refused(DebitNoteStatus::BadQuantity, l.stockId);
        seen.insert(l.productId);
        products << l.productId;
    }
    const zo::Money total = DebitNoteTotal(request.lines);
    // A non-positive total also refuses the note, for example lines whose unit price is zero.
    if (request.lines.isEmpty() || total <= zo::Money())
        return refused(DebitNoteStatus::NothingToReturn);

    DebitNoteResult r;
    r.total = total;
    DbTransaction tx(&c);
    if (!tx.begin()) {
        // A failed begin reads as TransactionOpen if the connection shows a transaction after all,
        // and as SaveFailed otherwise.
        r.status = c.inTransaction() ? DebitNoteStatus::TransactionOpen : DebitNoteStatus::SaveFailed;
        r.dbError = c.lastError();
        return r;
    }
    // Every failure after begin goes through fail: it clears the note id, rolls the transaction
    // back and returns a copy of r as it is at that moment.
    auto fail = [&](DebitNoteStatus status, const QString& error, const QString& item = QString()) {
        r.status = status;
        r.dbError = error;
        r.badItem = item;
        r.debitNoteId = 0;
        tx.rollback();
        return r;
    };
    auto unitsFailure = [&](const UnitsResult& u, const QString& item) {
        return fail(u.conflict ? DebitNoteStatus::Busy : DebitNoteStatus::StockFailed, u.error, item);
    };

    // Every product first, in ascending id: two workstations never wait on each other in a circle,
    // and the units counted below stay there until the commit.
    const LockResult lock = LockProducts(c, products);
    if (!lock.ok)
        return fail(lock.conflict ? DebitNoteStatus::Busy : DebitNoteStatus::SaveFailed, lock.error);
    for (const DebitNoteLine& l : request.lines) {
        const UnitsResult have = CountSupplierUnits(c, l.productId, request.supplierId);
        if (!have.ok)
            return unitsFailure(have, l.stockId);
        if (have.count < l.qty) {
            // fail returns a copy, so available is set on r afterwards, and r itself is returned
            // to carry the count.
            fail(DebitNoteStatus::NotEnoughStock, QString(), l.stockId);
            r.available = have.count;
            return r;
        }
    }

    // The total is stored as Money's text and the remark as UTF-8 bytes.
    const qint64 noteId = c.insertReturningId(
        QStringLiteral("INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK) VALUES (?, ?, ?, ?) "
                       "RETURNING ID"),
        { request.supplierId, request.userId, total.toText(), request.remark.toUtf8() });
    // An id of 0 or below counts as a failed insert.
    if (noteId <= 0)
        return fail(DebitNoteStatus::NoteFailed, c.lastError());

    for (const DebitNoteLine& l : request.lines) {
        // Each item insert must report exactly one row written.
        if (c.execute(QStringLiteral("INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, "
                                     "PRODUCT_VALUE) VALUES (?, ?, ?, ?)"),
                { int(noteId), l.productId, l.qty, l.unitPrice.toText() })
            != 1)
            return fail(DebitNoteStatus::ItemFailed, c.lastError(), l.stockId);
        const UnitsResult removed = DeleteSupplierUnits(c, l.productId, request.supplierId, l.qty);
        if (!removed.ok)
            return unitsFailure(removed, l.stockId);
        // The deletion may remove fewer units than asked; any count other than the quantity rolls
        // the whole note back as NotEnoughStock.
        if (removed.count != l.qty) {
            fail(DebitNoteStatus::NotEnoughStock, QString(), l.stockId);
            r.available = removed.count;
            return r;
        }
    }
    // After a failed commit, the connection is rolled back directly and the note counts as not
    // saved.
    if (!tx.commit()) {
        r.status = DebitNoteStatus::SaveFailed;
        r.dbError = c.lastError();
        c.rollback();
        return r;
    }
    r.status = DebitNoteStatus::Recorded;
    r.debitNoteId = int(noteId);
    return r;
}

QString DebitNoteNotRecordedMessage(const DebitNoteResult& r)
{
    // The database error, when there is one, follows the message after a blank line, but only the
    // messages that append reason show it.
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    case DebitNoteStatus::Recorded:
        return {};
    case DebitNoteStatus::NoConnection:
        return QStringLiteral("The debit note could not be issued: there is no connection to the database.");
    case DebitNoteStatus::TransactionOpen:
        return QStringLiteral("The debit note could not be issued: another save is still in progress on "
                              "this workstation. Nothing has been saved; please try again.");
    case DebitNoteStatus::NoSupplier:
        return QStringLiteral("Please select a supplier first!");
    case DebitNoteStatus::NothingToReturn:
        return QStringLiteral("There is nothing to return!");
    case DebitNoteStatus::BadQuantity:
        return QStringLiteral("The quantity of '%1' must be at least 1, and each item may be listed once!")
            .arg(r.badItem);
    case DebitNoteStatus::NotEnoughStock:
        // %1 takes the number of units available and %2 the stock id.
        return QStringLiteral("Only %1 unit(s) of '%2' from this supplier (or taken back from customers) "
                              "are in stock, fewer than the quantity to return!\n\nNothing has been saved.")
            .arg(r.available)
            .arg(r.badItem);
    case DebitNoteStatus::NoteFailed:
        return QStringLiteral("Failed to insert Debit Note record!") + reason;
    case DebitNoteStatus::ItemFailed:
        return QStringLiteral("Failed to insert Debit Note Item record!") + reason;
    case DebitNoteStatus::StockFailed:
        return QStringLiteral("Failed to remove the returned items of '%1' from stock!").arg(r.badItem)
            + reason;
    case DebitNoteStatus::Busy:
        return QStringLiteral("The debit note could not be issued: other workstations are busy with the same "
                              "products.\n\nNothing has been saved. Please try again.");
    case DebitNoteStatus::SaveFailed:
        return QStringLiteral("The debit note could not be saved!") + reason;
    }
    return {};
}

QString DebitNoteFailureEvent(const DebitNoteResult& r)
{
    // Only the four failures that reach the database give event text; every other status, Recorded
    // included, gives empty text.
    switch (r.status) {
    case DebitNoteStatus::NoteFailed:
        return QStringLiteral("Insert record into DEBIT_NOTE table failed!");
    case DebitNoteStatus::ItemFailed:
        return QStringLiteral("Insert record into DEBIT_NOTE_ITEM table failed!");
    case DebitNoteStatus::StockFailed:
        return QStringLiteral("Delete record from PRODUCT_ITEM table failed!");
    case DebitNoteStatus::SaveFailed:
        return QStringLiteral("Saving the debit note failed!");
    default:
        return {};
    }
}

QVector<QPair<QString, QVariant>> DebitNoteVariables(
    int debitNoteId, const QString& supplierName, const QString& userId, const QString& remark)
{
    return { { QStringLiteral("DebitNoteID"), debitNoteId }, { QStringLiteral("SupplierName"), supplierName },
        { QStringLiteral("PersonInCharge"), userId }, { QStringLiteral("Remark"), remark } };
}

} // namespace zo::inv
