// Changing and deleting products (Edit Product), the credit note shown for a batch taken back
// from a customer, and the batch day printed on a price tag, against a real embedded database.

#include "tests/support/Catalogue.h"

#include "inventory/core/CreditNoteView.h"
#include "inventory/core/PriceTag.h"
#include "inventory/core/ProductEdit.h"

#include <QTest>

using namespace zo;
using namespace zo::inv;
using namespace zo::test;

namespace {

// Only the product id is bound; the column name is pasted into the statement text. The value is
// read back as text, so the tests compare the database's own text form, e.g. a cost saved from
// "12.50" reads back as "12.50".
QString column(int productId, const char* name)
{
    return Shared()
        ->queryValue(
            QStringLiteral("SELECT %1 FROM PRODUCT WHERE ID = ?").arg(QLatin1String(name)), { productId })
        .toString();
}

// A sale of the given lines (product, quantity, price sold, discount) to the customer (-1: cash);
// the ids of its lines.
QVector<int> addSale(int customerId, const QVector<std::tuple<int, int, QString, QString>>& lines)
{
    // The sale gets the fixed id 4711, so creditNoteOfAReturn can expect it zero-padded as
    // "004711". Its total and discount are zero because the note's figures are read from the lines
    // and the note row, not from the sale.
    const int sale
        = InsertId(QStringLiteral("INSERT INTO SALE (ID, CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                  "PAYMENT_TYPE) VALUES (4711, ?, 'ann', 0, 0, 0)"),
            { customerId });
    QVector<int> ids;
    // Price and discount are bound as text, so the database converts "15.50" and keeps the exact
    // decimal.
    for (const auto& [product, qty, price, discount] : lines)
        ids << InsertId(
            QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                           "VALUES (?, ?, ?, ?, ?)"),
            { sale, product, qty, price, discount });
    // The ids follow the order of the given lines, so lines[0] is the line of the first tuple.
    return ids;
}

// The creation time is fixed so the view's dateTime can be compared as an exact string.
int addCreditNote(const QString& total, const QString& refunded, const QString& user)
{
    return InsertId(QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, DATE_TIME_CREATED) "
                                   "VALUES (?, ?, ?, '2024-03-05 17:45:09')"),
        { total, refunded, user });
}

// The discount test passes a sale-item id of -1 and a quantity of 0. That gives a row that only
// ties a credit note to a lookup key, without a sale line.
int addReturned(int saleItemId, int creditNoteId, int qty)
{
    return InsertId(
        QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) VALUES (?, ?, ?)"),
        { saleItemId, creditNoteId, qty });
}

} // namespace

// fx owns the embedded database for the whole test case. The lookups made in initTestCase are
// shared by every test, and products added by one test stay for the next.
class TestProductEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseFixture> fx;
    // Each vehicle entry has the form ";maker-model". Two models of the one maker give two fitment
    // rows.
    int category = 0, brand = 0, maker = 0, model1 = 0, model2 = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture must exist and report ok before the Add* helpers write through the shared
        // connection.
        fx = std::make_unique<DatabaseFixture>();
        QVERIFY(fx->ok);
        category = AddCategory("Filters", "FL");
        brand = AddBrand("Bosch", "BO");
        maker = AddMaker("Proton");
        model1 = AddModel(maker, "Saga");
        model2 = AddModel(maker, "Wira");
    }

    void updateWritesTheWholeRow()
    {
        const int id = AddProduct({ "Oil filter", category, brand, "VP-1", ";1-1" });
        ProductInput p;
        // Single quotes in several texts check that the update binds its values instead of pasting
        // them into SQL.
        p.vendorPartId = "VP-'2";
        p.brandId = brand;
        p.description = "O'Neil's filter";
        p.categoryId = category;
        p.supplierIds = ";3;7";
        p.unitMeasure = "BOX";
        p.weight = "1.5";
        p.costPrice = "12.50";
        p.unitPrice = "20";
        p.qtyMaintain = "4";
        p.remark = "Tag 'two'";
        p.madeCountryId = -1;
        p.displayLocation = "A1";
        p.forVehicleIds = QStringLiteral(";%1-%2;%1-%3").arg(maker).arg(model1).arg(model2);
        p.tagPrice = "22.00";
        p.minPrice = "18.00";
        p.minPricePercent = "90";
        p.supplierCode = "PC'1";
        p.userRemark = "Fits most";
        p.vcRemark = "VC";
        // The length is given explicitly, so every byte of the literal is stored as the photo, and
        // the check below compares it byte for byte.
        p.photo = QByteArray("\xFF\xD8 not really a JPEG", 20);
        const ProductUpdateResult r = UpdateProduct(db(), id, p);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(column(id, "DESCRIPTION"), p.description);
        QCOMPARE(column(id, "VENDOR_PART_ID"), p.vendorPartId);
        QCOMPARE(column(id, "FOR_VEHICLE_IDS"), p.forVehicleIds);
        QCOMPARE(column(id, "COST_PRICE"), QStringLiteral("12.50"));
        QCOMPARE(column(id, "SUPPLIER_CODE"), p.supplierCode);
        QCOMPARE(column(id, "USER_REMARK"), p.userRemark);
        QCOMPARE(Shared()->queryValue("SELECT PRODUCT_PHOTO FROM PRODUCT WHERE ID = ?", { id }).toByteArray(),
            p.photo);
        // The vehicle list reaches the lookups' fitment rows with the same write.
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT WHERE PRODUCT_ID = ?", { id }), 2);

        // An update the database refuses (a price that is no number) writes nothing at all: neither
        // the row's texts nor the vehicle list.
        ProductInput bad = p;
        bad.description = "Changed";
        bad.forVehicleIds = QStringLiteral(";%1-%2").arg(maker).arg(model1);
        // "1.2.3" cannot be converted to a number, so the statement fails. The changed description
        // and the one-model vehicle list must then be absent too: the row and its fitment rows are
        // written together or not at all.
        bad.costPrice = "1.2.3";
        const ProductUpdateResult refused = UpdateProduct(db(), id, bad);
        QVERIFY(!refused.ok);
        QVERIFY(!refused.error.isEmpty());
        QCOMPARE(column(id, "DESCRIPTION"), p.description);
        QCOMPARE(column(id, "FOR_VEHICLE_IDS"), p.forVehicleIds);

        // With another save's transaction open on the connection nothing is written either.
        QVERIFY(Shared()->startTransaction());
        bad.costPrice = "1.00";
        QVERIFY(!UpdateProduct(db(), id, bad).ok);
        QVERIFY(Shared()->rollback());
        QCOMPARE(column(id, "DESCRIPTION"), p.description);

        // A product deleted meanwhile is reported, not taken as updated.
        const ProductUpdateResult gone = UpdateProduct(db(), 999999, p);
        QVERIFY(!gone.ok);
        QVERIFY2(gone.error.contains("no longer exists"), qPrintable(gone.error));
    }

    void deleteOnlyUnusedProducts_data()
    {
        // Each row inserts exactly one kind of use. The reason is only the start of the refusal
        // text, checked after the fixed opening phrase.
        QTest::addColumn<QString>("use"); // the statement that gives the product its use, %1 its id
        QTest::addColumn<QString>("reason"); // what the refusal names; empty: deleted
        QTest::newRow("unused") << QString() << QString();
        QTest::newRow("units in stock") << "INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (%1, 1)"
                                        << "1 unit(s) in stock";
        QTest::newRow("movements only")
            << "INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, QUANTITY, BALANCE_QTY) VALUES (%1, -2, 0)"
            << "1 stock movement(s)";
        QTest::newRow("sold")
            << "INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
               "VALUES (1, %1, 1, 5, 0)"
            << "1 sale line(s)";
        QTest::newRow("returned to a supplier")
            << "INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, PRODUCT_VALUE, "
               "DATE_TIME_UPDATED) VALUES (1, %1, 1, 5, CURRENT_TIMESTAMP)"
            << "1 debit note line(s)";
    }
    void deleteOnlyUnusedProducts()
    {
        QFETCH(QString, use);
        QFETCH(QString, reason);
        // Each data row gets a new product, so the uses of one row never reach another.
        const int id = AddProduct(category, brand, "To delete");
        if (!use.isEmpty())
            QVERIFY2(Shared()->execute(use.arg(id)) == 1, qPrintable(Shared()->lastError()));
        const ProductDeleteResult r = DeleteProduct(db(), id);
        // An empty reason means no use was added, so the row must be gone and the test ends here.
        if (reason.isEmpty()) {
            QCOMPARE(r.status, ProductDeleteResult::Deleted);
            QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT WHERE ID = ?", { id }), 0);
            return;
        }
        QCOMPARE(r.status, ProductDeleteResult::InUse);
        // The message is built from r.use. For the stock row it starts "...it still has 1 unit(s)
        // in stock".
        const QString message = ProductInUseMessage(r.use);
        QVERIFY2(message.startsWith("This product cannot be deleted: it still has " + reason),
            qPrintable(message));
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT WHERE ID = ?", { id }), 1);
    }

    void creditNoteOfAReturn()
    {
        const int customer = AddCustomer("Kelly's Garage");
        const int pad = AddProduct(category, brand, "Brake pad");
        const int bulb = AddProduct(category, brand, "Bulb");
        const int wiper = AddProduct(category, brand, "Wiper");
        // Three units of the pad are sold but only two come back. The view's quantity and amount
        // use the returned count.
        const QVector<int> lines = addSale(customer,
            { { pad, 3, "15.50", "0.50" }, { bulb, 1, "4.00", "0.00" }, { wiper, 2, "9.99", "1.01" } });
        // The stored total 52.98 differs from the sum of the line amounts (31.00 + 4.00 + 19.98 =
        // 54.98). The view shows the note's total as stored, not a sum.
        const int note = addCreditNote("52.98", "0.00", "ann");
        const int first = addReturned(lines[0], note, 2);
        addReturned(lines[1], note, 1);
        addReturned(lines[2], note, 2);

        // The view is looked up by a SALE_RETURNED id, not the note id. Passing the first returned
        // row still yields all three lines of its note.
        const CreditNoteViewData v = ReadCreditNoteView(db(), first);
        QVERIFY(v.found);
        // The note number is zero-padded to six digits, e.g. 42 becomes "000042".
        QCOMPARE(v.creditNoteNo, QStringLiteral("%1").arg(note, 6, 10, QLatin1Char('0')));
        QCOMPARE(v.dateTime, QStringLiteral("2024-03-05 17:45:09"));
        QCOMPARE(v.salesPersonId, QStringLiteral("ann"));
        QCOMPARE(v.previousSaleId, QStringLiteral("004711"));
        QCOMPARE(v.customer, QStringLiteral("Kelly's Garage"));
        // Money is shown with the "RM " prefix and two decimals.
        QCOMPARE(v.total, QStringLiteral("RM 52.98"));
        QCOMPARE(v.refunded, QStringLiteral("RM 0.00"));
        QCOMPARE(v.lines.size(), 3);
        // 2 x 15.50 = 31.00; 1 x 4.00; 2 x 9.99 = 19.98.
        const QStringList expected[] = { { "1", "FLBO" + QString::asprintf("%.5d", pad) + " - Brake pad", "2",
                                             "0.50", "15.50", "31.00" },
            { "2", "FLBO" + QString::asprintf("%.5d", bulb) + " - Bulb", "1", "0.00", "4.00", "4.00" },
            { "3", "FLBO" + QString::asprintf("%.5d", wiper) + " - Wiper", "2", "1.01", "9.99", "19.98" } };
        for (int i = 0; i < 3; ++i) {
            const CreditNoteLine& l = v.lines[i];
            QCOMPARE(QStringList({ QString::number(l.no), l.item, l.qty, l.discount, l.unitPrice, l.amount }),
                expected[i]);
        }
    }

    void creditNoteOfADiscount()
    {
        const int customer = AddCustomer("O'Hara Motor");
        const int note = addCreditNote("25.00", "0.00", "bob");
        // The marker has no sale line (-1) and no quantity. The view still finds the note through
        // it.
        const int marker = addReturned(-1, note, 0);
        // The customer of a discount note is taken from the receivable row that carries the note's
        // id, since no sale names one.
        QVERIFY(Shared()->execute("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, CREDIT_NOTE_ID, "
                                  "DATE_RECEIVED) VALUES (?, 25, ?, CURRENT_TIMESTAMP)",
                    { customer, note })
            == 1);
        const CreditNoteViewData v = ReadCreditNoteView(db(), marker);
        QVERIFY(v.found);
        QCOMPARE(v.salesPersonId, QStringLiteral("bob"));
        QCOMPARE(v.total, QStringLiteral("RM 25.00"));
        QCOMPARE(v.refunded, QStringLiteral("RM 0.00"));
        QCOMPARE(v.customer, QStringLiteral("O'Hara Motor"));
        // Without a returned sale line there is no previous sale and no item line.
        QVERIFY(v.previousSaleId.isEmpty());
        QVERIFY(v.lines.isEmpty());

        // A batch whose units never came back (sale-return id 0) shows nothing.
        const CreditNoteViewData none = ReadCreditNoteView(db(), 0);
        QVERIFY(!none.found);
        QVERIFY(none.creditNoteNo.isEmpty() && none.total.isEmpty() && none.lines.isEmpty());
    }

    void purchasedDateCode_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("code");
        QTest::newRow("a day") << "2024-03-05"
                               << "240305";
        QTest::newRow("year end") << "1999-12-31"
                                  << "991231";
        QTest::newRow("no day") << ""
                                << "";
    }
    void purchasedDateCode()
    {
        QFETCH(QString, day);
        QFETCH(QString, code);
        // The yyyy-MM-dd day becomes its two-digit year, month and day run together; an empty day
        // gives an empty code.
        QCOMPARE(PurchasedDateCode(day), code);
    }
};

QTEST_MAIN(TestProductEdit)
#include "tst_productedit.moc"
