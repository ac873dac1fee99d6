// Stock ids, stock units and movements, catalogue and supplier rules, product records: the
// inventory logic against a real embedded database.

#include "tests/support/Catalogue.h"

#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/ProductLogic.h"
#include "inventory/core/StockIds.h"
#include "inventory/core/StockLogic.h"
#include "inventory/core/StockReports.h"
#include "inventory/core/StockUnits.h"
#include "inventory/core/SupplierLogic.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <algorithm>

using namespace zo;
using namespace zo::inv;
using namespace zo::test;

namespace {
// Dereferences the shared connection so that the inventory functions, which take a reference, run
// on the same connection the fixture helpers write through.
ZoConnection& conn()
{
    return *Shared();
}
} // namespace

// All cases share one database and run in declaration order, so rows written by one case are seen
// by later ones. openingCount, for example, counts the products of every earlier stock case.
class TestInventoryLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    std::unique_ptr<MessageRecorder> messages;
    // Ids of the catalogue rows made once in initTestCase. catA1 and brandB2 have codes ending in
    // digits, which the stock-id rows need.
    int catAB = 0, brandCD = 0, catA1 = 0, brandB2 = 0, supplier = 0;

    // Makes a product in AB/CD whose supplier list names the shared supplier. With supplier 5, for
    // example, the text is ";5".
    int newProduct(const QString& description = QStringLiteral("Part"))
    {
        return AddProduct(catAB, brandCD, description, ";" + QString::number(supplier));
    }
    // Reads the newest movement by highest ID and returns quantity, balance, supplier, batch and
    // invoice in that order. It returns an empty list when the product has none. The cases expect
    // a NULL supplier to read as 0 and a NULL batch or invoice as an empty string.
    QVariantList lastMovement(int productId)
    {
        auto ds = Shared()->query(
            "SELECT FIRST 1 QUANTITY, BALANCE_QTY, SUPPLIER_ID, BATCH_ID, INVOICE_NO, USER_ID "
            "FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? ORDER BY ID DESC",
            { productId });
        if (ds->eof())
            return {};
        return { ds->field("QUANTITY").asInteger(), ds->field("BALANCE_QTY").asInteger(),
            ds->field("SUPPLIER_ID").asInteger(), ds->field("BATCH_ID").asString(),
            ds->field("INVOICE_NO").asString() };
    }

private Q_SLOTS:
    // QVERIFY on db->ok stops the whole run before any catalogue row is written when the database
    // did not open.
    void initTestCase()
    {
        messages = std::make_unique<MessageRecorder>();
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        catAB = AddCategory("Filters", "AB");
        brandCD = AddBrand("Bosch", "CD");
        catA1 = AddCategory("Lamps", "A1");
        brandB2 = AddBrand("Osram", "B2");
        supplier = AddSupplier("Parts Sdn Bhd", "PS");
    }

    // A stock id is category code, brand code and the product id padded to five digits, as
    // stockIdCodes shows ("QQRR00007"). A productId of 0 means only the parse direction is checked
    // for that row.
    void stockIds_data()
    {
        QTest::addColumn<QString>("stockId");
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("expected");
        // Product 7 in A1/B2 (codes ending in digits), product 123456 in AB/CD.
        QTest::newRow("five-digit tail") << "XY00042" << 0 << 42;
        // The last five characters "-0012" are read as a number, so a sign there gives -12 instead
        // of failing.
        QTest::newRow("sign in the last five") << "ABC-0012" << 0 << -12;
        // Fewer than five characters cannot hold an id, so the result is -1.
        QTest::newRow("four characters") << "ABCD" << 0 << -1;
        QTest::newRow("no number") << "ABCDEFGH" << 0 << -1;
        // A tail longer than five digits is accepted when a product with that id exists under the
        // leading codes, here AB/CD.
        QTest::newRow("six-digit id") << "ABCD123456" << 123456 << 123456;
        QTest::newRow("codes ending in digits") << "A1B200007" << 7 << 7;
        // Product 8 does not exist, so the tail gives no match even though it reads as a number.
        QTest::newRow("long tail, no such product") << "A1B200008" << 0 << -1;
        // Product 123456 exists but its codes are AB/CD, so under ZZ the text is refused.
        QTest::newRow("long tail, other codes") << "ZZCD123456" << 0 << -1;
        // Product 9 in A1/B12 and product 1200009 in A1/B write the same text: the longer id wins.
        QTest::newRow("two products, one text") << "A1B1200009" << 1200009 << 1200009;
    }
    // Runs once per data row. The static flag inserts the fixed-id products on the first row only,
    // because a second insert of id 7 would clash. It is set before the inserts so that a failed
    // compare does not retry them.
    void stockIds()
    {
        QFETCH(QString, stockId);
        QFETCH(int, expected);
        static bool made = false;
        if (!made) {
            made = true;
            // Explicit ids go through AddProduct's last argument, and the compare confirms the row
            // kept the id it was given.
            QCOMPARE(AddProduct(catA1, brandB2, "Bulb", QString(), 7), 7);
            QCOMPARE(AddProduct(catAB, brandCD, "Big id", QString(), 123456), 123456);
            QCOMPARE(AddProduct(catA1, AddBrand("Lucas", "B12"), "Fuse", QString(), 9), 9);
            QCOMPARE(AddProduct(catA1, AddBrand("Hella", "B"), "Relay", QString(), 1200009), 1200009);
            // Products made afterwards take ids above these two.
            QVERIFY(Shared()->execute("ALTER SEQUENCE GEN_PRODUCT_ID RESTART WITH 200000") >= 0);
        }
        QCOMPARE(ProductIdOf(conn(), stockId), expected);
        QFETCH(int, productId);
        // The reverse direction, id to text, is checked only for rows whose product exists.
        if (productId > 0)
            QCOMPARE(StockIdOf(conn(), productId), stockId);
    }

    void stockIdCodes()
    {
        // Both codes given: used as they are; either one empty: both read from the database.
        QCOMPARE(StockIdOf(conn(), 7, "QQ", "RR"), QStringLiteral("QQRR00007"));
        QCOMPARE(StockIdOf(conn(), 7, "QQ", ""), QStringLiteral("A1B200007"));
        // A product with no row gets placeholders in place of its codes, followed by the padded
        // id.
        QCOMPARE(StockIdOf(conn(), 99999), QStringLiteral("??????99999"));
        QCOMPARE(FormatStockId(123456, "AB", "CD"), QStringLiteral("ABCD123456"));
    }

    // MakeBatchId joins the product id and the moment as yyyyMMddhhmmss. For product 12 at
    // 2024-03-05 09:08:07 it gives "12-20240305090807".
    void addByQuantity()
    {
        const int p = newProduct();
        const StockResult r = AddByQuantity(conn(), p, supplier, 3,
            MakeBatchId(p, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7))), "INV-1", "first", "clerk");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.count, 3);
        QCOMPARE(StockQtyOf(conn(), p), 3);
        // Units added by quantity carry an empty BARCODE, one row per unit, with the batch and
        // supplier given.
        QCOMPARE(
            Count(
                "SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND BATCH_ID = ? AND SUPPLIER_ID = ? "
                "AND BARCODE = ''",
                { p, QString::number(p) + "-20240305090807", supplier }),
            3);
        // The movement records +3 with a balance of 3, because the product had no stock before.
        QCOMPARE(lastMovement(p),
            (QVariantList { 3, 3, supplier, QString::number(p) + "-20240305090807", "INV-1" }));
        const QVector<StockBatch> batches = LoadBatches(conn(), p);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].qty, 3);
        QCOMPARE(batches[0].invoiceNo, QStringLiteral("INV-1"));
        // The supplier code "PS" comes from the supplier made in initTestCase.
        QCOMPARE(batches[0].supplierCode, QStringLiteral("PS"));
        QCOMPARE(batches[0].remark, QStringLiteral("first"));
    }

    // Ranges include both ends and keep the width of From. "0098" to "0101" gives four serials,
    // each four digits wide.
    void serialRanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("serials");
        QTest::newRow("leading zeros kept")
            << "0098"
            << "0101" << true << QStringList { "0098", "0099", "0100", "0101" };
        QTest::newRow("To empty: one unit") << "007"
                                            << "" << true << QStringList { "007" };
        QTest::newRow("To below From: none") << "10"
                                             << "9" << true << QStringList {};
        // 10001 serials are over the limit, so the whole range is refused with no partial list.
        QTest::newRow("range too large") << "1"
                                         << "10001" << false << QStringList {};
        QTest::newRow("not a whole number") << "1.5"
                                            << "" << false << QStringList {};
        // A value too long for any integer type is refused rather than wrapped.
        QTest::newRow("longer than any integer") << "123456789012345678901234"
                                                 << "" << false << QStringList {};
    }
    void serialRanges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const SerialRange r = ExpandSerials(from, to);
        QTEST(r.ok, "ok");
        QTEST(r.serials, "serials");
        // The error text must be empty exactly when the range is accepted.
        QCOMPARE(r.error.isEmpty(), r.ok);
    }

    void addBySerial()
    {
        const int p = newProduct();
        // The expanded serials "0099" and "0100" become the barcodes of two units.
        StockResult r = AddUnits(conn(), p, supplier, ExpandSerials("0099", "0100").serials,
            QString::number(p) + "-1", "", "", "u");
        QVERIFY(r.ok);
        QCOMPARE(r.count, 2);
        QCOMPARE(
            Count("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND BARCODE IN ('0099', '0100')",
                { p }),
            2);
        // To below From: no unit, a movement of 0.
        r = AddUnits(
            conn(), p, supplier, ExpandSerials("10", "9").serials, QString::number(p) + "-2", "", "", "u");
        QVERIFY(r.ok);
        QCOMPARE(r.count, 0);
        // An empty serial list still writes a movement, with quantity 0 and the balance left at 2.
        QCOMPARE(lastMovement(p).value(0).toInt(), 0);
        QCOMPARE(lastMovement(p).value(1).toInt(), 2);
    }

    void addIsAllOrNothing()
    {
        const int p = newProduct();
        // A batch id longer than the column: the first unit fails, nothing stays.
        StockResult r = AddByQuantity(conn(), p, supplier, 2, QString(60, 'x'), "", "", "u");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(StockQtyOf(conn(), p), 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p }), 0);
        // Another unit of work still open on the connection: refused, nothing written.
        QVERIFY(Shared()->startTransaction());
        r = AddByQuantity(conn(), p, supplier, 2, QString::number(p) + "-3", "", "", "u");
        Shared()->rollback();
        QVERIFY(!r.ok);
        QCOMPARE(StockQtyOf(conn(), p), 0);
        // Too many units at once.
        r = AddByQuantity(
            conn(), p, supplier, kMaxUnitsPerAddition + 1, QString::number(p) + "-4", "", "", "u");
        QVERIFY(!r.ok);
        QCOMPARE(StockQtyOf(conn(), p), 0);
    }

    void removeByQuantityStaysInBatch()
    {
        const int p = newProduct();
        // Batch A gets 3 units without serial and then the serial unit "555", so A holds 4 and B
        // holds 2.
        QVERIFY(AddByQuantity(conn(), p, supplier, 3, QString::number(p) + "-A", "", "", "u").ok);
        QVERIFY(AddByQuantity(conn(), p, supplier, 2, QString::number(p) + "-B", "", "", "u").ok);
        QVERIFY(AddUnits(conn(), p, supplier, { "555" }, QString::number(p) + "-A", "", "", "u").ok);
        QVector<StockBatch> batches = LoadBatches(conn(), p);
        QCOMPARE(batches.size(), 2);
        // The order of LoadBatches is not relied on; the batch is picked by its suffix.
        const StockBatch a = batches[0].batchId.endsWith("-A") ? batches[0] : batches[1];
        QCOMPARE(a.qty, 4);
        // Five wanted from batch A: its three units without serial go, batch B and the serial unit stay.
        const StockResult r = RemoveByQuantity(conn(), p, a, 5, "broken", "u");
        QVERIFY(r.ok);
        // Only the three units without serial in A go, so the count is 3. Stock left is B's 2 plus
        // the serial unit, giving 3.
        QCOMPARE(r.count, 3);
        QCOMPARE(StockQtyOf(conn(), p), 3);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND BATCH_ID = ?",
                     { p, QString::number(p) + "-B" }),
            2);
        // The movement records -3 in batch A with balance 3 and an empty invoice, because removals
        // carry none.
        QCOMPARE(lastMovement(p), (QVariantList { -3, 3, supplier, QString::number(p) + "-A", QString() }));
    }

    // Units taken on another workstation after the lists were read: the removal rolls back and
    // says so, with no movement row, instead of committing "0 stock items removed!".
    void removalOfUnitsAlreadyGone()
    {
        const int p = newProduct();
        QVERIFY(AddByQuantity(conn(), p, supplier, 2, QString::number(p) + "-G", "", "", "u").ok);
        QVERIFY(AddUnits(conn(), p, supplier, { "71", "72" }, QString::number(p) + "-H", "", "", "u").ok);
        const int movements = Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p });
        const QVector<StockBatch> batches = LoadBatches(conn(), p);
        const StockBatch g = batches[0].batchId.endsWith("-G") ? batches[0] : batches[1];
        // Deleting directly on the connection plays the part of another workstation taking batch
        // G's two units.
        QVERIFY(Shared()->execute(
                    "DELETE FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND BATCH_ID = ?", { p, g.batchId })
            == 2);
        StockResult r = RemoveByQuantity(conn(), p, g, 2, "", "u");
        // Both plain units of G are gone, so the removal fails and marks unitsGone.
        QVERIFY(!r.ok && r.unitsGone);
        QVERIFY2(r.error.contains("None of the stock items of the batch is in stock any more"),
            qPrintable(r.error));

        // Only the serial units 71 and 72 remain; one of them is deleted behind the call's back.
        QVector<int> ids;
        for (const StockUnit& u : LoadUnits(conn(), p))
            ids << u.id;
        QCOMPARE(ids.size(), 2);
        QVERIFY(Shared()->execute("DELETE FROM PRODUCT_ITEM WHERE ID = ?", { ids[0] }) == 1);
        // One of the two chosen ids is missing, so the whole removal is refused rather than
        // removing just the survivor.
        r = RemoveBySerial(conn(), p, ids, "", "u");
        QVERIFY(!r.ok && r.unitsGone);
        QVERIFY2(
            r.error.contains("Only 1 of the 2 chosen stock items are still in stock"), qPrintable(r.error));
        QCOMPARE(StockQtyOf(conn(), p), 1); // the one still there stays
        // An unchanged movement count shows that neither failed removal wrote a row.
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p }), movements);
        // The failed removals must not leave a transaction open on the shared connection.
        QVERIFY(!conn().inTransaction());
    }

    void removeBySerial()
    {
        const int p = newProduct();
        QVERIFY(AddUnits(conn(), p, supplier, { "1", "2", "3" }, QString::number(p) + "-S", "", "", "u").ok);
        QVector<int> ids;
        // Keeps the units with serials 1 and 3 and leaves serial "2" in stock.
        for (const StockUnit& u : LoadUnits(conn(), p))
            if (u.barcode != "2")
                ids << u.id;
        StockResult r = RemoveBySerial(conn(), p, ids, "", "u");
        QVERIFY(r.ok);
        QCOMPARE(r.count, 2);
        // Two removed from three leaves balance 1, in batch S.
        QCOMPARE(lastMovement(p), (QVariantList { -2, 1, supplier, QString::number(p) + "-S", QString() }));
        // Nothing chosen: a movement of 0 without supplier or batch.
        r = RemoveBySerial(conn(), p, {}, "", "u");
        QVERIFY(r.ok);
        QCOMPARE(r.count, 0);
        QCOMPARE(lastMovement(p), (QVariantList { 0, 1, 0, QString(), QString() }));
    }

    // A returned batch id is the product id, the moment and "-returned". Units inserted this way
    // write no movement row and show invoice "-" with supplier -1.
    void returnedBatchesShowNoSupplier()
    {
        const int p = newProduct();
        const QString batchId = ReturnedBatchId(p, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        QCOMPARE(batchId, QString::number(p) + "-20240101000000-returned");
        // Writes two units into the returned batch and stores 4 as their sale-returned id, read
        // back as saleReturnedId.
        const UnitsResult r = InsertReturnedUnits(conn(), p, batchId, 2, 4);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.count, 2);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p }), 0);
        const QVector<StockBatch> batches = LoadBatches(conn(), p);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].qty, 2);
        QCOMPARE(batches[0].invoiceNo, QStringLiteral("-"));
        QCOMPARE(batches[0].supplierId, -1);
        QCOMPARE(batches[0].saleReturnedId, 4);
    }

    // Each unit writer is called inside a transaction opened here. After rollback the stock is
    // back at the 2 committed units and the movement count is unchanged, so none of them
    // committed.
    void unitWritesStayInsideTheCallersTransaction()
    {
        const int p = newProduct();
        QVERIFY(AddByQuantity(conn(), p, supplier, 2, QString::number(p) + "-K", "", "", "u").ok);
        const int movements = Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p });
        const MovementNote note { "u", "kept?", "INV-9" };
        QVERIFY(conn().startTransaction());
        // One unit without serial and one with serial "77", bringing stock from 2 to 4.
        UnitsResult r = InsertUnits(conn(), p, QString::number(p) + "-L", supplier, { "", "77" }, &note);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.count, 2);
        QCOMPARE(StockQtyOf(conn(), p), 4);
        // Removes 3 of the 4, leaving one, which DeleteUnitsById then takes by its id.
        r = DeleteOldestUnits(conn(), p, 3, &note);
        QVERIFY(r.ok);
        QCOMPARE(r.count, 3);
        r = DeleteUnitsById(conn(), p, { LoadUnits(conn(), p).value(0).id }, &note);
        QVERIFY(r.ok);
        QCOMPARE(r.count, 1);
        // A product id of -1 is passed as the sale-returned id here; this call is only checked for
        // success.
        QVERIFY(InsertReturnedUnits(conn(), p, ReturnedBatchId(p, QDateTime::currentDateTime()), 1, -1).ok);
        // Nothing was committed on the caller's behalf.
        QVERIFY(conn().inTransaction());
        QVERIFY(conn().rollback());
        QCOMPARE(StockQtyOf(conn(), p), 2);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ?", { p }), movements);
    }

    void removalsReportTheUnitsReallyRemoved()
    {
        const int p = newProduct();
        QVERIFY(AddUnits(conn(), p, supplier, { "1", "2" }, QString::number(p) + "-N", "", "", "u").ok);
        // The oldest purchase goes first, whatever its id.
        QVERIFY(Shared()->execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, BARCODE, SUPPLIER_ID, "
                                  "PURCHASED_DATE) VALUES (?, 'old', '0', ?, '2020-01-01')",
                    { p, supplier })
            == 1);
        QVERIFY(conn().startTransaction());
        UnitsResult r = DeleteOldestUnits(conn(), p, 1, nullptr);
        QCOMPARE(r.count, 1);
        QCOMPARE(
            Count("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND BATCH_ID = 'old'", { p }), 0);
        // Five asked, two left: both go and the count says two. Without a note no movement is written.
        r = DeleteOldestUnits(conn(), p, 5, nullptr);
        QVERIFY(r.ok);
        QCOMPARE(r.count, 2);
        QCOMPARE(StockQtyOf(conn(), p), 0);
        QCOMPARE(
            Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? AND QUANTITY < 0", { p }), 0);
        // The rollback restores all three units for the removal by id that follows.
        QVERIFY(conn().rollback());

        // By id: a unit already gone is not counted; the movement shows what really went.
        const QVector<StockUnit> units = LoadUnits(conn(), p);
        QCOMPARE(units.size(), 3);
        // The first unit disappears before the call, so of the two ids asked for only one can be
        // removed.
        QVERIFY(Shared()->execute("DELETE FROM PRODUCT_ITEM WHERE ID = ?", { units[0].id }) == 1);
        QVERIFY(conn().startTransaction());
        const MovementNote note { "u", "", "" };
        r = DeleteUnitsById(conn(), p, { units[0].id, units[1].id }, &note);
        QVERIFY(r.ok);
        QCOMPARE(r.count, 1);
        QVERIFY(conn().commit());
        // The movement records the one unit really removed: -1 with balance 1.
        QCOMPARE(lastMovement(p), (QVariantList { -1, 1, supplier, QString::number(p) + "-N", QString() }));
    }

    // Relies on running after the stock cases: every product still holding units gets one opening
    // row. Its quantity equals its balance, which is the product's current stock.
    void openingCount()
    {
        // Runs last among the stock cases: it writes one row per product in stock.
        const int products = Count("SELECT COUNT(DISTINCT PRODUCT_ID) FROM PRODUCT_ITEM");
        // Earlier cases wrote movements, so the check that movements exist must be true here.
        QVERIFY(MovementsExist(conn()));
        const StockResult r = OpeningCount(conn(), "admin");
        QVERIFY(r.ok);
        QCOMPARE(r.count, products);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT WHERE REMARK = 'Opening stock count' "
                       "AND BALANCE_QTY = QUANTITY"),
            products);
    }

    // Category names are compared against sub-category names as well. Sub-category codes do not
    // clash with category codes. A sub-category name clashes even under another parent, but its
    // code does not. On post, the row being edited is left out of the comparison.
    void masterDuplicates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("duplicate");
        // Categories "O'Neil" (ON) and "Body" (BD); "O'Neil" has the sub-category "Sub'1" (S1).
        const int c = int(MasterKind::Category), s = int(MasterKind::SubCategory), b = int(MasterKind::Brand);
        // The quote in "O'Neil" checks that the name is bound and not pasted into the SQL.
        QTest::newRow("category: name with a quote") << c << false << "O'Neil"
                                                     << "ZZ" << true;
        QTest::newRow("category: name of a sub-category") << c << false << "Sub'1"
                                                          << "ZZ" << true;
        QTest::newRow("category: code of a sub-category") << c << false << "New"
                                                          << "S1" << false;
        QTest::newRow("category: new name and code") << c << false << "New"
                                                     << "NW" << false;
        QTest::newRow("sub: name under another category") << s << false << "Sub'1"
                                                          << "Q9" << true;
        QTest::newRow("sub: code under another category") << s << false << "Other"
                                                          << "S1" << false;
        QTest::newRow("brand: code") << b << false << "Any"
                                     << "CD" << true;
        QTest::newRow("post category: own row only") << c << true << "O'Neil"
                                                     << "ON" << false;
        // "Body" belongs to another category, so renaming O'Neil to it is a duplicate although the
        // code ON is its own.
        QTest::newRow("post category: other's name, own code") << c << true << "Body"
                                                               << "ON" << true;
        QTest::newRow("post category: name and code both changed") << c << true << "Body"
                                                                   << "XX" << true;
        QTest::newRow("post brand: own row") << b << true << "Bosch"
                                             << "CD" << false;
    }
    // A zero in the static oneil means the rows are not made yet; they are created on the first
    // data row and reused by the rest.
    void masterDuplicates()
    {
        static int oneil = 0, body = 0;
        if (!oneil) {
            oneil = AddCategory("O'Neil", "ON");
            body = AddCategory("Body", "BD");
            // The parent is stored as the category id written as decimal text.
            AddCategory("Sub'1", "S1", QString::number(oneil));
        }
        QFETCH(int, kind);
        QFETCH(bool, post);
        QFETCH(QString, name);
        QFETCH(QString, code);
        const auto k = MasterKind(kind);
        // Sub-categories are added under "Body"; posted category rows are "O'Neil", brands "Bosch".
        const QString parent = k == MasterKind::SubCategory ? QString::number(body) : QString();
        // Posting edits oneil for categories and brandCD for brands, so each row's duplicate check
        // leaves out that row.
        const bool dup = post
            ? MasterDuplicateOnPost(conn(), k, k == MasterKind::Brand ? brandCD : oneil, name, code, parent)
            : MasterDuplicateOnAdd(conn(), k, name, code, parent);
        QTEST(dup, "duplicate");
    }

    void topLevelCategories_data()
    {
        QTest::addColumn<QVariant>("parent");
        QTest::addColumn<bool>("topLevel");
        QTest::newRow("parent NULL") << QVariant() << true;
        QTest::newRow("parent empty") << QVariant(QStringLiteral("")) << true;
        QTest::newRow("parent 5") << QVariant(QStringLiteral("5")) << false;
    }
    // The tag makes each category name unique across the data rows.
    void topLevelCategories()
    {
        QFETCH(QVariant, parent);
        const int id = AddCategory(QStringLiteral("Top ") + QTest::currentDataTag(), "TL", parent);
        QVERIFY(id > 0);
        // IS NOT DISTINCT FROM makes a NULL parameter match a NULL column. It confirms the parent
        // was stored exactly as given before the listing is checked.
        QCOMPARE(
            Count("SELECT COUNT(*) FROM CATEGORY WHERE ID = ? AND PARENT_HIERARCHY IS NOT DISTINCT FROM ?",
                { id, parent }),
            1);
        // Both a NULL and an empty parent must list the category as top-level, while "5" must not.
        const IdNameList top = ReadCategories(conn());
        const bool listed
            = std::any_of(top.cbegin(), top.cend(), [id](const IdName& c) { return c.id == id; });
        QTEST(listed, "topLevel");
    }

    void subCategoriesOfOneParentOnly()
    {
        // Parents 9001 and 90012: the id of one is the start of the other's.
        QCOMPARE(
            InsertId(
                "INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (9001, 'Parent 9001', 'P1') RETURNING ID", {}),
            9001);
        QCOMPARE(
            InsertId(
                "INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (90012, 'Parent 90012', 'P2') RETURNING ID",
                {}),
            90012);
        const int b = AddCategory("Sub B", "SB", "9001");
        const int a = AddCategory("Sub A", "SA", "9001");
        const int other = AddCategory("Sub C", "SC", "90012");
        auto ids = [](const IdNameList& list) {
            QVector<int> out;
            for (const IdName& c : list)
                out << c.id;
            return out;
        };
        // Sub A comes before Sub B although B was inserted first, so the expected order follows
        // the names, not the ids.
        QCOMPARE(ids(ReadSubCategories(conn(), 9001)), (QVector<int> { a, b }));
        QCOMPARE(ids(ReadSubCategories(conn(), 90012)), (QVector<int> { other }));
        QCOMPARE(ReadSubCategories(conn(), 90012).value(0).name, QStringLiteral("Sub C"));
        // 900 is a prefix of both parents, yet it has no sub-categories, so nothing may match by
        // prefix.
        QVERIFY(ReadSubCategories(conn(), 900).isEmpty());
    }

    // The rule that a row is a sub-category of a category, in its three forms (a bound condition,
    // a join between two rows, a text already read), against categories 8001 and 80012: the id
    // of one is the start of the other's.
    void subCategoryRule_data()
    {
        QTest::addColumn<QVariant>("stored"); // the row's PARENT_HIERARCHY
        QTest::addColumn<int>("parent"); // the category it belongs to, 0 for none
        QTest::addColumn<bool>("topLevel");
        QTest::newRow("of 8001") << QVariant("8001") << 8001 << false;
        QTest::newRow("of 80012, not of 8001") << QVariant("80012") << 80012 << false;
        QTest::newRow("NULL parent") << QVariant() << 0 << true;
        QTest::newRow("empty parent") << QVariant("") << 0 << true;
        // The database compares texts as if padded with blanks.
        QTest::newRow("blank parent") << QVariant(" ") << 0 << true;
        // Because of blank padding, "8001 " counts as a sub-category of 8001.
        QTest::newRow("trailing blank") << QVariant("8001 ") << 8001 << false;
        // A leading blank, leading zero, quote or tab makes the text neither a sub-category of
        // either parent nor top-level.
        QTest::newRow("leading blank") << QVariant(" 8001") << 0 << false;
        QTest::newRow("leading zero") << QVariant("08001") << 0 << false;
        QTest::newRow("a quote") << QVariant("8001'") << 0 << false;
        QTest::newRow("trailing tab") << QVariant("8001\t") << 0 << false;
    }
    // The parent rows are made only when absent, because every data row reruns this function and a
    // second insert of 8001 would clash.
    void subCategoryRule()
    {
        if (!Count("SELECT COUNT(*) FROM CATEGORY WHERE ID IN (8001, 80012)")) {
            QCOMPARE(
                InsertId("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (8001, 'Rule 8001', 'R1')", {}), 8001);
            QCOMPARE(InsertId("INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (80012, 'Rule 80012', 'R2')", {}),
                80012);
        }
        QFETCH(QVariant, stored);
        QFETCH(int, parent);
        const int id = AddCategory(QStringLiteral("Rule ") + QTest::currentDataTag(), "RL", stored);
        QVERIFY(id > 0);
        // The bound condition must match exactly the one category the row belongs to, and neither
        // for a row with no parent.
        for (int category : { 8001, 80012 }) {
            const SqlCondition sub = SubCategoryOfCondition(category);
            QCOMPARE(Count("SELECT COUNT(*) FROM CATEGORY WHERE ID = ? AND " + sub.sql,
                         QVariantList { id } + sub.params),
                category == parent ? 1 : 0);
        }
        // The join gives the parent's id, or 0 when no parent row joins, which equals the expected
        // parent.
        QCOMPARE(Shared()
                     ->queryValue("SELECT P.ID FROM CATEGORY S JOIN CATEGORY P ON "
                             + SubCategoryJoinCondition("S", "P") + " WHERE S.ID = ?",
                         { id })
                     .toInt(),
            parent);
        QCOMPARE(ParentCategoryId(stored.toString()), parent);
        const bool topLevel
            = Count("SELECT COUNT(*) FROM CATEGORY WHERE ID = ? AND " + TopLevelCategoryCondition(), { id })
            == 1;
        QTEST(topLevel, "topLevel");
        // Classifies the row as a parent id, top-level or no parent at all. For " 8001" it is
        // kNoParentCategory, because the row is neither.
        const int kind = parent > 0 ? parent : topLevel ? kTopLevelCategory : kNoParentCategory;
        QCOMPARE(CategoryParent(stored.toString()), kind);

        // The stock lists: the category table, the category text of a product and the products of
        // a category with "All" follow the same rule.
        QString error;
        const auto table = ReadCategoryTable(conn(), &error);
        QVERIFY2(table, qPrintable(error));
        const auto entry = std::find_if(
            table->cbegin(), table->cend(), [id](const CategoryEntry& e) { return e.id == id; });
        // Only rows with no parent at all are left out of the category table.
        QCOMPARE(entry != table->cend(), kind != kNoParentCategory);
        if (entry != table->cend())
            QCOMPARE(entry->parentId, kind);
        const QString name = QStringLiteral("Rule ") + QTest::currentDataTag();
        const int product = AddProduct(id, brandCD, name);
        // The product is listed under its own category row. Its category text is "Rule 8001 > Rule
        // trailing blank" for the row "8001 ", only its own name when it is top-level, and empty
        // otherwise.
        const auto own = ReadStockList(conn(), StockListKind::Status, { id, id }, {}, *table, &error);
        QVERIFY2(own, qPrintable(error));
        QCOMPARE(own->rows.size(), 1);
        QCOMPARE(own->rows[0].category,
            kind > 0                        ? QStringLiteral("Rule %1 > %2").arg(parent).arg(name)
                : kind == kTopLevelCategory ? name
                                            : QString());
        // Listing a parent on its own must include the product only when the row is that parent's
        // sub-category.
        for (int category : { 8001, 80012 }) {
            const auto all = ReadStockList(conn(), StockListKind::Status, { category }, {}, *table, &error);
            QVERIFY2(all, qPrintable(error));
            const bool listed = std::any_of(all->rows.cbegin(), all->rows.cend(),
                [product](const StockRow& r) { return r.productId == product; });
            QCOMPARE(listed, category == parent);
        }
    }

    // The join from a sub-category to its parent casts the parent's id exactly as the index on
    // the category ids as text does: written any other way, no index serves it and every line
    // of a search reads the whole category table.
    void subCategoryJoinIsIndexed()
    {
        const QString indexed = Shared()
                                    ->queryValue("SELECT RDB$EXPRESSION_SOURCE FROM RDB$INDICES "
                                                 "WHERE RDB$INDEX_NAME = 'IX_CATEGORY_ID_TEXT'")
                                    .toString()
                                    .trimmed();
        // Reads the expression of the index from the system table and trims the padding the
        // database stores with it.
        QCOMPARE(indexed, QStringLiteral("(CAST(ID AS VARCHAR(11)))"));
        QVERIFY(SubCategoryJoinCondition("S", "P").startsWith(QStringLiteral("CAST(P.ID AS VARCHAR(11)) =")));
    }

    // An empty warning means the name and code are accepted. A model code may be empty for several
    // models and is accepted up to 10 characters but not 11. A maker code is required.
    void vehicleChecks_data()
    {
        QTest::addColumn<bool>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        // Maker "Mazda's" (MZ) with model "Rx'8" (code R8) and a model without code.
        QTest::newRow("maker name with a quote") << false << "Mazda's"
                                                 << "QQ"
                                                 << "The Manufacturer Name already exists!";
        QTest::newRow("maker code") << false << "Other"
                                    << "MZ"
                                    << "The Manufacturer Code already exists!";
        QTest::newRow("maker code too long") << false << "Other"
                                             << "ABCDEFGHIJK"
                                             << "The Manufacturer Code is too long!";
        QTest::newRow("maker code required") << false << "Other"
                                             << ""
                                             << "The Manufacturer Code must not be empty!";
        // "Rx'8" belongs to Mazda's, and the check still refuses it as a model name.
        QTest::newRow("model name of another maker") << true << "Rx'8"
                                                     << ""
                                                     << "The Model Name already exists!";
        QTest::newRow("model code") << true << "Rx9"
                                    << "R8"
                                    << "The Model Code already exists!";
        QTest::newRow("second model without code") << true << "Rx9"
                                                   << ""
                                                   << "";
        QTest::newRow("model code of 10") << true << "Rx9"
                                          << "ABCDEFGHIJ"
                                          << "";
        QTest::newRow("model code of 11") << true << "Rx9"
                                          << "ABCDEFGHIJK"
                                          << "The Model Code is too long!";
        QTest::newRow("model name required") << true << ""
                                             << ""
                                             << "The Model Name must not be empty!";
    }
    // The static flag creates the maker and its two models once, on the first data row.
    void vehicleChecks()
    {
        static bool made = false;
        if (!made) {
            made = true;
            QString error;
            const int maker = InsertMaker(conn(), "Mazda's", "MZ", &error);
            QVERIFY(maker > 0);
            QVERIFY(InsertModel(conn(), maker, "Rx'8", "R8", "", "", "", &error) > 0);
            QVERIFY(InsertModel(conn(), maker, "Bongo", "", "", "", "", &error) > 0);
        }
        QFETCH(bool, model);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QTEST(model ? CheckModel(conn(), -1, name, code) : CheckMaker(conn(), -1, name, code), "warning");
    }

    void suppliers()
    {
        // Accepts an empty address and "a.b@c" but refuses "a@b" and "a.b", so both an at sign and
        // a point are required.
        QVERIFY(IsValidSupplierEmail(""));
        QVERIFY(IsValidSupplierEmail("a.b@c"));
        QVERIFY(!IsValidSupplierEmail("a@b"));
        QVERIFY(!IsValidSupplierEmail("a.b"));
        SupplierRecord s;
        s.companyName = "D'Arcy Motors";
        // The CRLF line ends must survive the write and the load unchanged.
        s.remark = "line 1\r\nline 2\r\n";
        QString error;
        const int id = InsertSupplier(conn(), s, QDate(2023, 1, 2), &error);
        QVERIFY2(id > 0, qPrintable(error));
        // A name counts as taken unless the only row holding it is the one whose id is passed.
        QVERIFY(SupplierNameTaken(conn(), "D'Arcy Motors", -1));
        QVERIFY(!SupplierNameTaken(conn(), "D'Arcy Motors", id));
        s.companyName = "D'Arcy Motor Parts";
        QVERIFY(UpdateSupplier(conn(), id, s, &error));
        const auto loaded = LoadSupplier(conn(), id);
        QVERIFY(loaded);
        QCOMPARE(loaded->companyName, s.companyName);
        QCOMPARE(loaded->remark, s.remark);
        // A supplier saved with no country loads with -1, and the same holds after COUNTRY_ID is
        // set to NULL below.
        QCOMPARE(loaded->countryId, -1);
        // The creation date written is the QDate passed to InsertSupplier, not today.
        QCOMPARE(Shared()
                     ->queryValue("SELECT DATE_TIME_CREATED FROM SUPPLIER WHERE ID = ?", { id })
                     .toDateTime()
                     .date(),
            QDate(2023, 1, 2));
        QVERIFY(Shared()->execute("UPDATE SUPPLIER SET COUNTRY_ID = NULL WHERE ID = ?", { id }) == 1);
        QCOMPARE(LoadSupplier(conn(), id)->countryId, -1);
    }

    void insertProduct()
    {
        // A small red JPEG is encoded in memory so that the photo column's bytes can be compared
        // exactly on read-back.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG"));
        QString error;
        const int maker = InsertMaker(conn(), "Proton", "PR", &error);
        const int model = InsertModel(conn(), maker, "Saga", "S1", "E4", "2010", "VC1", &error);
        ProductInput p;
        p.brandId = brandCD;
        p.categoryId = catAB;
        p.description = "Oil filter";
        p.supplierIds = ";" + QString::number(supplier);
        p.unitMeasure = "PC";
        p.costPrice = "12.5";
        p.minPrice = "14";
        p.weight = "0";
        // Vehicle ids are written ";maker-model", and the caption reads them back as
        // "Proton-Saga".
        p.forVehicleIds = QStringLiteral(";%1-%2").arg(maker).arg(model);
        p.photo = jpeg;
        const ProductSaveResult r = InsertProduct(conn(), p);
        QVERIFY2(r.id > 0, qPrintable(r.error));
        QVERIFY(!r.photoFailed);
        auto ds = Shared()->query("SELECT * FROM GET_PRODUCT(?)", { r.id });
        // The cost "12.5" comes back with two decimals as "12.50".
        QCOMPARE(ds->field("COST_PRICE").asMoney().toText(), QStringLiteral("12.50"));
        QCOMPARE(ds->field("FOR_VEHICLE_IDS").asString(), p.forVehicleIds);
        QCOMPARE(ds->field("PRODUCT_PHOTO").asBytes(), jpeg);
        QCOMPARE(VehicleCaption(conn(), p.forVehicleIds), QStringLiteral("Proton-Saga"));
        QCOMPARE(VehicleItemText("PR", "Saga", "S1", "E4", "2010"), QStringLiteral("PR - Saga S1 - E4 2010"));
        // A price the database cannot read (two points) writes nothing.
        p.costPrice = "1.2.3";
        const int before = Count("SELECT COUNT(*) FROM PRODUCT");
        QCOMPARE(InsertProduct(conn(), p).id, -1);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT"), before);
    }
};

// Generates main, which creates the QApplication the image and JPEG code need and then runs the
// slots in order.
QTEST_MAIN(TestInventoryLogic)
#include "tst_inventorylogic.moc"
