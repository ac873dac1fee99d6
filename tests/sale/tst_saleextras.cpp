// The counter's extras against a real embedded database: parking a sale as a pick list,
// verifying and recalling it; the request list's save; the product search's conditions over its
// fields; the supplier and vehicle captions of the info loader.

#include "SaleFixture.h"
#include "inventory/core/StockIds.h"
#include "sale/core/PickList.h"
#include "sale/core/ProductInfo.h"
#include "sale/core/ProductSearch.h"
#include "sale/core/RequestList.h"
#include "sale/core/SaleLogic.h"

#include <QTest>

#include <algorithm>

using namespace zo;
using namespace zo::sale;
using namespace saletest;
using namespace zo::test;

// The slots share one embedded database opened in initTestCase and run in declaration order, so
// counts are taken before and after rather than assumed. The single exception is PRODUCT_REQUEST,
// which no earlier test touches and so starts at zero.
class TestSaleExtras : public QObject {
    Q_OBJECT

    ShopDatabase m_shop;
    int m_cat = 0, m_sub = 0, m_brand = 0, m_oil = 0, m_pad = 0, m_belt = 0;
    int m_s1 = 0, m_s2 = 0, m_maker = 0, m_m1 = 0, m_m2 = 0;

    // Parses a literal amount into Money and dereferences the parse result directly.
    static Money m(const char* s) { return *Money::parse(QString::fromLatin1(s)); }

    // Gathers the product id of every hit; the callback returns true so the search goes on. The
    // ids are sorted so comparisons ignore the search's own order. On failure, only a warning is
    // logged, and the ids gathered so far are returned.
    QList<int> found(const QString& keyword, int field)
    {
        QList<int> ids;
        QString error;
        if (!SearchProducts(
                db(), keyword, field,
                [&](const SearchHit& h) {
                    ids << h.productId;
                    return true;
                },
                &error))
            qWarning("search failed: %s", qPrintable(error));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shop.open());
        m_cat = AddCategory("Engine", "EN");
        m_sub = AddCategory("Brakes", "BR", m_cat);
        m_brand = AddBrand("Alpha", "AL");
        m_s1 = AddSupplier("Zenith Parts", "ZP");
        m_s2 = AddSupplier("Acme O'Brien", "ac12");
        // The vehicle maker is inserted directly with SQL.
        m_maker = InsertId("INSERT INTO VEHICLE_MANUFACTURER (NAME, CODE) VALUES ('Kestrel', 'KS')", {});
        m_m1 = AddModel(m_maker, "Swift");
        m_m2 = AddModel(m_maker, "Breeze");
        // The vehicle list holds maker-model pairs, Breeze before Swift. That order reappears in
        // the vehicle caption checked in supplierAndVehicleCaptions.
        m_oil = AddProduct({ "Oil filter", m_cat, m_brand, "OF-1",
            QStringLiteral(";%1-%2;%1-%3").arg(m_maker).arg(m_m2).arg(m_m1), "100.00", "90.00", "120.00" });
        // The quote in the name and the "12" in the vendor part id feed the description and "all
        // 12" search rows.
        m_pad = AddProduct({ "Disc pad O'Shea", m_sub, m_brand, "PAD-12", {}, "45.50", "40.00", "50.00" });
        // The belt is fitted to the Breeze under another maker: the model search finds it by the
        // model alone, the maker search does not.
        const int otherMaker
            = InsertId("INSERT INTO VEHICLE_MANUFACTURER (NAME, CODE) VALUES ('Osprey', 'OS')", {});
        m_belt = AddProduct({ "Timing belt", m_cat, m_brand, "TB-1",
            QStringLiteral(";%1-%2").arg(otherMaker).arg(m_m2), "12.00", "10.00", "13.00" });
        // The supplier list ends in spaces, and every field set here holds "12" (12, A12, "rem
        // 12"). This gives the oil several matches under sfAll, which the data row still expects
        // to count once.
        db().execute("UPDATE PRODUCT SET SUPPLIER_IDS = ?, QTY_MAINTAIN = 12, DISPLAY_LOCATION = 'A12', "
                     "REMARK = 'rem 12' WHERE ID = ?",
            { QStringLiteral(";%1;%2  ").arg(m_s1).arg(m_s2), m_oil });
        // Three oil units and one pad unit set the stock quantities checked in the recall and
        // search tests.
        AddUnits(m_oil, 3);
        AddUnits(m_pad, 1);
    }

    // ---- Pick lists ------------------------------------------------------------------------

    void parkVerifyAndRecall()
    {
        SaleState sale;
        ResultRow oil;
        oil.productId = m_oil;
        oil.stockId = inv::StockIdOf(db(), m_oil);
        oil.qty = 3;
        // Copies the oil row, then overrides only the fields that differ for the pad.
        ResultRow pad = oil;
        pad.productId = m_pad;
        pad.stockId = inv::StockIdOf(db(), m_pad);
        pad.qty = 1;
        QCOMPARE(sale.add(oil, false, &db()), AddResult::Added);
        QCOMPARE(sale.add(pad, false, &db()), AddResult::Added);
        sale.setQuantity(0, 2);
        sale.setAdjustment(0, m("-5.00"));
        sale.setCustomer(true, 0, QString());

        const int before = Count("SELECT COUNT(*) FROM PICKLIST");
        const int id = ParkSale(db(), ShownCustomerId(sale), ParkedLines(sale));
        QVERIFY(id > 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST"), before + 1);
        // The shown customer for this sale is stored as 0.
        QCOMPARE(Count("SELECT CUSTOMER_ID FROM PICKLIST WHERE ID = ?", { id }), 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id }), 2);
        // Stamped by the database in whole seconds, as every stored time.
        QCOMPARE(
            Count("SELECT EXTRACT(MILLISECOND FROM DATE_TIME_CREATED) FROM PICKLIST WHERE ID = ?", { id }),
            0);
        QCOMPARE(ParkedMessage(id),
            QStringLiteral("Your new pick list has been added successfully!\n"
                           "Your Pick List ID is '%1'.")
                .arg(id));
        // The list's caption begins with its id followed by three spaces.
        QVERIFY(ReadPickLists(db()).last().caption().startsWith(QString::number(id) + "   "));

        QVector<PickItem> items = ReadPickItems(db(), id);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].stockId, oil.stockId);
        QCOMPARE(items[0].qty, 2);
        QCOMPARE(items[0].discount, m("-5.00"));
        QCOMPARE(items[0].unitPrice, m("95.00"));
        QCOMPARE(items[0].amount(), m("190.00"));

        // Three scans of a line of two stop at two; a stock id of no line changes nothing.
        QVERIFY(!VerifyPickItem(items, oil.stockId));
        QVERIFY(VerifyPickItem(items, oil.stockId));
        QVERIFY(VerifyPickItem(items, oil.stockId));
        QCOMPARE(items[0].qtyVerified, 2);
        QVERIFY(!VerifyPickItem(items, oil.stockId.toLower()));
        QCOMPARE(items[1].qtyVerified, 0);

        // Proceeding with one of two verified keeps the list with the other item.
        QVERIFY(RemoveVerifiedItems(db(), id, items));
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST WHERE ID = ?", { id }), 1);
        items = ReadPickItems(db(), id);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].productId, m_pad);
        QCOMPARE(items[0].qtyVerified, 0);
        QVERIFY(VerifyPickItem(items, pad.stockId));
        QVERIFY(RemoveVerifiedItems(db(), id, items));
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST WHERE ID = ?", { id }), 0);

        // The recalled line carries the parked quantity and adjustment at today's price.
        SaleState recalled;
        // The recalled line takes today's price of 100.00 less the parked 5.00, giving 95.00 × 2 =
        // 190.00, and the stock quantity is the oil's three units.
        QVERIFY(RecallLine(recalled, db(), m_oil, 2, m("-5.00")));
        QCOMPARE(recalled.line(0).stockId, oil.stockId);
        QCOMPARE(recalled.line(0).unitPrice, m("95.00"));
        QCOMPARE(recalled.line(0).stockQty, 3);
        QCOMPARE(recalled.total(), m("190.00"));
        // An unknown product id makes the recall fail.
        QVERIFY(!RecallLine(recalled, db(), 999999, 1, Money {}));
    }

    void failedParkWritesNothing()
    {
        const int lists = Count("SELECT COUNT(*) FROM PICKLIST");
        const int items = Count("SELECT COUNT(*) FROM PICKLIST_ITEMS");
        // The second item's stock id is longer than the column: the whole list is rolled back.
        const QVector<ParkedLine> lines { { m_oil, "EN-AL-1", 1, {} },
            { m_pad, QString(300, QLatin1Char('X')), 1, {} } };
        QString error;
        // A failed park returns -1, fills the error and leaves both table counts unchanged. No
        // transaction is left open.
        QCOMPARE(ParkSale(db(), -1, lines, &error), -1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST"), lists);
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS"), items);
        QVERIFY(!db().inTransaction());

        // A list with customer 7 and one line is parked only to show that DeletePickList removes
        // both its items and its header.
        const int id = ParkSale(db(), 7, { lines[0] });
        QVERIFY(id > 0);
        QVERIFY(DeletePickList(db(), id));
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?", { id }), 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM PICKLIST WHERE ID = ?", { id }), 0);
    }

    // ---- Request list ----------------------------------------------------------------------

    void requestListSavesOnceUnderOneId()
    {
        RequestList list;
        QVERIFY(list.add({ m_oil, "S1", "OF-1", "Alpha", "Oil filter" }));
        // A second add of the same product is refused.
        QVERIFY(!list.add({ m_oil, "S1", "OF-1", "Alpha", "Oil filter" }));
        QVERIFY(list.add({ m_pad, "S2", "PAD-12", "Alpha", "Disc pad" }));
        QVERIFY(list.add({ m_belt, "S3", "TB-1", "Alpha", "Timing belt" }));
        list.setCustomer(-1, QString());
        // A customer id of -1 with no name is captioned "Cash Sale".
        QCOMPARE(list.customerCaption(), QStringLiteral("Cash Sale"));

        // A failing save writes nothing and keeps every item for the retry.
        QString error;
        // A user name longer than its column makes the save fail without writing any row.
        QVERIFY(!list.save(db(), QString(300, QLatin1Char('u')), QDateTime::currentDateTime(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(list.items().size(), 3);
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_REQUEST"), 0);

        // The request id is built from this time's digits down to milliseconds, then "*", then the
        // user. The milliseconds appear in the id but not in the stored time, which is checked
        // below in whole seconds.
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QVERIFY(list.save(db(), "admin", at));
        // A successful save empties the list.
        QVERIFY(list.isEmpty());
        QCOMPARE(list.lastRequestId(), QStringLiteral("20260304050607089*admin"));
        auto ds = db().query(
            "SELECT PRODUCT_ID, REQUEST_ID, CUSTOMER_ID, CASH_CUSTOMER_NAME, USER_ID, DATE_TIME_UPDATED "
            "FROM PRODUCT_REQUEST ORDER BY ID");
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->texts("PRODUCT_ID"),
            (QStringList { QString::number(m_oil), QString::number(m_pad), QString::number(m_belt) }));
        for (ds->first(); !ds->eof(); ds->next()) {
            QCOMPARE(ds->field("REQUEST_ID").asString(), list.lastRequestId());
            QCOMPARE(ds->field("CUSTOMER_ID").asInteger(), -1);
            QCOMPARE(ds->field("CASH_CUSTOMER_NAME").asString(), QStringLiteral("Cash Sale"));
            QCOMPARE(ds->field("USER_ID").asString(), QStringLiteral("admin"));
            QVERIFY(!ds->field("DATE_TIME_UPDATED").isNull());
            QCOMPARE(ds->field("DATE_TIME_UPDATED").asDateTime().time().msec(), 0); // whole seconds
        }
        // An empty list saves nothing.
        QVERIFY(list.save(db(), "admin"));
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_REQUEST"), 3);

        // A customer's list keeps no cash name.
        list.add({ m_pad, "S2", "PAD-12", "Alpha", "Disc pad" });
        // With a real customer id, CASH_CUSTOMER_NAME is left empty.
        list.setCustomer(42, "Kowalski Garage");
        QVERIFY(list.save(db(), "admin"));
        QCOMPARE(db().queryValue("SELECT CASH_CUSTOMER_NAME FROM PRODUCT_REQUEST WHERE CUSTOMER_ID = 42")
                     .toString(),
            QString());
    }

    // ---- Product search --------------------------------------------------------------------

    void searchFields_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected"); // product names: o(il), p(ad), b(elt)
        QTest::newRow("all 12, each once") << "12" << int(sfAll) << "opb";
        // "ID" is a placeholder that searchFields replaces with the pad's product id.
        QTest::newRow("stock id number") << "ID" << int(sfStockId) << "p";
        // The stock id search matches the number only, not the text prefix of the id.
        QTest::newRow("stock id text finds nothing") << "EN-AL" << int(sfStockId) << "";
        QTest::newRow("vendor part id") << "pad-1" << int(sfVendorPartId) << "p";
        QTest::newRow("category of a sub-category") << "brak" << int(sfCategory) << "p";
        QTest::newRow("brand code") << "al" << int(sfBrand) << "opb";
        QTest::newRow("description with a quote") << "O'SHEA" << int(sfDescription) << "p";
        // The quote and SQL text are matched as a plain description, so no row is found.
        QTest::newRow("quote finds no other row") << "' OR 1=1 --" << int(sfDescription) << "";
        QTest::newRow("vehicle maker") << "kestrel" << int(sfVehicle) << "o";
        // The model search matches the model alone, so the belt fitted under Osprey is found too.
        QTest::newRow("vehicle model under any maker") << "BREEZE" << int(sfVehicleModel) << "ob";
        QTest::newRow("model year") << "2001" << int(sfVehicleModel) << "ob";
        QTest::newRow("model of one pair only") << "swift" << int(sfVehicleModel) << "o";
        QTest::newRow("supplier name with a quote") << "o'brien" << int(sfSupplier) << "o";
        // The stored supplier code as typed still finds no product.
        QTest::newRow("supplier code is case-sensitive") << "ac12" << int(sfSupplier) << "";
        QTest::newRow("supplier none") << "nobody" << int(sfSupplier) << "";
        QTest::newRow("unit price") << "45.5" << int(sfUnitPrice) << "p";
        // A keyword that does not parse as a number finds no price.
        QTest::newRow("unit price not a number") << "45,5x" << int(sfUnitPrice) << "";
        QTest::newRow("qty to maintain") << "12" << int(sfQtyMaintain) << "o";
        QTest::newRow("display location") << "a1" << int(sfDisplayLocation) << "o";
        QTest::newRow("tag remark") << "REM" << int(sfTagRemark) << "o";
        // A field of -1 searches like sfAll.
        QTest::newRow("no choice is all") << "timing" << -1 << "b";
    }
    void searchFields()
    {
        QFETCH(QString, keyword);
        QFETCH(int, field);
        QFETCH(QString, expected);
        if (keyword == QLatin1String("ID"))
            keyword = QString::number(m_pad);
        QList<int> want;
        // Maps each letter to its product: o for oil, p for pad, anything else for belt.
        for (QChar ch : expected)
            want << (ch == 'o' ? m_oil : ch == 'p' ? m_pad : m_belt);
        std::sort(want.begin(), want.end());
        QCOMPARE(found(keyword, field), want);
    }

    void searchHitColumns()
    {
        // Keywords are bound, never part of the statements.
        for (int field : { int(sfAll), int(sfSupplier) }) {
            // Both plans are built from a keyword containing a quote. The check below shows the
            // keyword text appears in none of the statements.
            const SearchPlan plan = PlanProductSearch(db(), "O'BRIEN", field);
            QVERIFY(!plan.isEmpty());
            QStringList sql;
            for (const SqlStatement& st : plan.idQueries)
                sql << st.sql;
            if (plan.productScan)
                sql << plan.productScan->sql;
            QVERIFY(!sql.join(' ').contains("BRIEN"));
        }
        QVector<SearchHit> hits;
        QVERIFY(SearchProducts(db(), "disc", sfDescription, [&](const SearchHit& h) {
            hits << h;
            return true;
        }));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].stockId, inv::StockIdOf(db(), m_pad));
        QCOMPARE(hits[0].qty, 1);
        // The caption of a sub-category is its parent's name, " > " and its own name.
        QCOMPARE(hits[0].category, QStringLiteral("Engine > Brakes"));
        QCOMPARE(hits[0].unitPrice, m("45.50"));
        // An empty keyword plans nothing, and so does a non-integer quantity to maintain.
        QVERIFY(PlanProductSearch(db(), QString(), sfAll).isEmpty());
        QVERIFY(PlanProductSearch(db(), "1.5", sfQtyMaintain).isEmpty());

        // A top-level category with an empty parent shows its own name.
        QCOMPARE(CategoryCaption({ { "1", "Engine" } }, QString(), "Engine"), QStringLiteral("Engine"));
        QCOMPARE(CategoryCaption({ { "1", "Engine" } }, "", "Engine"), QStringLiteral("Engine"));
    }

    void searchOrder()
    {
        // Numeric texts compare by value, so 10 equals 10.00 and 10.4 sorts after 10. Other texts
        // compare ignoring case, and zero-padded ids compare by their digits.
        QVERIFY(CompareSearchTexts("9", "10") < 0); // numbers by value, not as text
        QVERIFY(CompareSearchTexts("10.4", "10") > 0); // below one still counts
        QVERIFY(CompareSearchTexts("10", "10.00") == 0);
        QVERIFY(CompareSearchTexts("alpha", "Beta") < 0);
        QVERIFY(CompareSearchTexts("EN-AL-00010", "EN-AL-00009") > 0);
    }

    // ---- Info loader -----------------------------------------------------------------------

    void supplierAndVehicleCaptions()
    {
        const ProductCard card = ReadProductCard(db(), m_oil);
        QVERIFY(card.found);
        QCOMPARE(card.minPrice, m("90.00"));
        QCOMPARE(card.location, QStringLiteral("A12"));
        // Suppliers are listed by name, not by their order in the list, and the trailing spaces in
        // the stored list are ignored.
        QCOMPARE(SupplierText(db(), card.supplierIds), QStringLiteral("Acme O'Brien, Zenith Parts"));
        QCOMPARE(SupplierText(db(), QString()), QStringLiteral("-"));
        // An empty list or an id of no supplier gives "-".
        QCOMPARE(SupplierText(db(), ";99999"), QStringLiteral("-"));

        VehicleCatalogue vehicles;
        vehicles.load(db());
        // In the order of the product's list, the maker's code first.
        QCOMPARE(vehicles.text(card.vehicleIds), QStringLiteral("KS/Breeze C 2001, KS/Swift C 2001"));
        // A pair whose model does not exist gives "-", as does an empty list.
        QCOMPARE(vehicles.text(QStringLiteral(";%1-99999").arg(m_maker)), QStringLiteral("-"));
        QCOMPARE(vehicles.text(QString()), QStringLiteral("-"));
        // An unknown product id gives a card with found false.
        QVERIFY(!ReadProductCard(db(), 999999).found);
    }
};

// GUI-less main: these tests use only the database and the core functions.
QTEST_GUILESS_MAIN(TestSaleExtras)
#include "tst_saleextras.moc"
