// The sale being built: the quantity and adjustment bounds, adding lines from results (also on
// the scanner paths), totals in exact money, and the customer's last prices.

#include "SaleFixture.h"
#include "foundation/SharedSettings.h"
#include "sale/core/SaleLogic.h"

#include <QTest>

using namespace zo;
using namespace zo::sale;
using namespace saletest;
using namespace zo::test;

// Tests the sale rules without windows; it runs under QTEST_GUILESS_MAIN.
class TestSaleLogic : public QObject {
    Q_OBJECT

    ShopDatabase m_shop;
    // The category and brand ids used by products added in the tests.
    int m_cat = 0, m_brand = 0;

    // The dereference requires the text to parse as money.
    static Money m(const char* s) { return *Money::parse(QString::fromLatin1(s)); }

    // Builds a result row: for example, result(7, 2) gives stock id "S7", description "Item 7",
    // and 2 units in stock, which add() checks the quantity against. ShortLines later reports the
    // same id and description.
    ResultRow result(int productId, int qty)
    {
        ResultRow r;
        r.productId = productId;
        r.stockId = QStringLiteral("S%1").arg(productId);
        r.description = QStringLiteral("Item %1").arg(productId);
        r.qty = qty;
        return r;
    }

private Q_SLOTS:
    // The shop database must open before db() is used.
    void initTestCase()
    {
        QVERIFY(m_shop.open());
        m_cat = AddCategory("Engine", "EN");
        m_brand = AddBrand("Alpha", "AL");
    }

    void quantityBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("expected");
        // Empty text reads as 0, text above max is cut to max, and a max of 0 gives 0 whatever is
        // typed.
        QTest::newRow("empty is 0") << "" << 5 << 0;
        QTest::newRow("within") << "3" << 5 << 3;
        QTest::newRow("at stock") << "5" << 5 << 5;
        QTest::newRow("above stock is cut") << "9" << 5 << 5;
        QTest::newRow("no stock left") << "2" << 0 << 0;
    }
    void quantityBounds()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(int, expected);
        QCOMPARE(BoundQuantity(text, max), expected);
    }

    // Unit price 100, minimum 90, tag 120: bounds -10 and +20.
    void adjustmentBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "none": not a number, the editor stays open
        // Values outside the bounds are cut to the nearest bound, values inside are kept with two
        // decimals ("-2.5" gives "-2.50"), and text that is not a number gives no value.
        QTest::newRow("below the minimum") << "-15"
                                           << "-10.00";
        QTest::newRow("above the tag price") << "30"
                                             << "20.00";
        QTest::newRow("zero stays") << "0"
                                    << "0.00";
        QTest::newRow("empty is zero") << ""
                                       << "0.00";
        QTest::newRow("inside") << "-2.5"
                                << "-2.50";
        QTest::newRow("at the bound") << "20"
                                      << "20.00";
        QTest::newRow("a lone minus") << "-"
                                      << "none";
        QTest::newRow("a lone point") << "."
                                      << "none";
        QTest::newRow("minus inside") << "1-2"
                                      << "none";
    }
    void adjustmentBounds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The bounds are passed in directly: 90 − 100 = −10 and 120 − 100 = +20.
        const std::optional<Money> v = BoundAdjustment(text, m("-10"), m("20"));
        QCOMPARE(v ? v->toText() : QStringLiteral("none"), expected);
    }

    void addingLinesAndTotals()
    {
        // Oil filter has unit 12.35, minimum 10.00 and tag 15.00, which give bounds of 10.00 −
        // 12.35 = −2.35 and 15.00 − 12.35 = +2.65.
        const int a = AddProduct({ "Oil filter", m_cat, m_brand, "VA", {}, "12.35", "10.00", "15.00" });
        const int b = AddProduct({ "Air filter", m_cat, m_brand, "VB", {}, "0.10", "0.05", "0.20" });
        SaleState s;
        int row = -1;
        // A row with no stock is refused before anything is added.
        QCOMPARE(s.add(result(a, 0), false, &db()), AddResult::OutOfStock);
        // The scanner path adds the first line, at row 0.
        QCOMPARE(s.add(result(a, 2), true, &db(), &row), AddResult::Added);
        QCOMPARE(row, 0);
        QCOMPARE(s.line(0).unitPrice.toText(), QStringLiteral("12.35"));
        QCOMPARE(s.line(0).lowerBound().toText(), QStringLiteral("-2.35"));
        QCOMPARE(s.line(0).upperBound().toText(), QStringLiteral("2.65"));
        // Scanning again takes one more unit while the stock allows; the list path refuses.
        QCOMPARE(s.add(result(a, 2), true, &db(), &row), AddResult::QtyRaised);
        // The first scan gave 1 unit and the second raised it to 2, which equals the row's stock,
        // so the next scan gets NoMoreStock.
        QCOMPARE(s.line(0).qty, 2);
        QCOMPARE(s.add(result(a, 2), true, &db()), AddResult::NoMoreStock);
        // The list path refuses a product already on the sale and leaves its quantity as it was.
        QCOMPARE(s.add(result(a, 2), false, &db()), AddResult::AlreadyAdded);
        QCOMPARE(s.line(0).qty, 2);
        QCOMPARE(s.add(result(b, 7), false, &db()), AddResult::Added);
        s.setQuantity(1, 3);
        // Ten cents three times is exactly 0.30.
        QCOMPARE(s.total().toText(), QStringLiteral("25.00"));
        // The unit price becomes 12.35 − 0.35 = 12.00, so the total is 2 × 12.00 + 0.30 = 24.30.
        s.setAdjustment(0, m("-0.35"));
        QCOMPARE(s.line(0).unitPrice.toText(), QStringLiteral("12.00"));
        QCOMPARE(s.total().toText(), QStringLiteral("24.30"));
        s.removeLine(0);
        QCOMPARE(s.lineCount(), 1);
        QCOMPARE(s.line(0).productId, b);
        // A product id that is not in the database gives ProductMissing.
        QCOMPARE(s.add(result(999999, 1), false, &db()), AddResult::ProductMissing);
    }

    // Each pass adds a new product with 5 in stock. kMaxLines adds succeed and the next one is
    // refused, and the count of 99 pins kMaxLines at 99.
    void saleTakesAtMost99Lines()
    {
        SaleState s;
        for (int i = 0; i < SaleState::kMaxLines; ++i)
            QCOMPARE(s.add(result(AddProduct({ "Bolt", m_cat, m_brand, "VX" }), 5), false, &db()),
                AddResult::Added);
        QCOMPARE(
            s.add(result(AddProduct({ "Nut", m_cat, m_brand, "VY" }), 5), false, &db()), AddResult::SaleFull);
        QCOMPARE(s.lineCount(), 99);
    }

    // With no customer chosen, or a customer id of 0, the sale has customer −1 and is not an
    // account sale; id 7 makes it an account sale.
    void customerOfTheSale()
    {
        SaleState s;
        QCOMPARE(s.saleCustomerId(), -1);
        s.setCustomer(true, 0, QString());
        QCOMPARE(s.saleCustomerId(), -1);
        QVERIFY(!s.isAccountSale());
        s.setCustomer(true, 7, QStringLiteral("O'Neil Motors"));
        QCOMPARE(s.saleCustomerId(), 7);
        QVERIFY(s.isAccountSale());
    }

    // a and twin share vendor part id PAD-1. The customer paid 95.00 for a and 97.50 for twin, so
    // the product price comes from a's own sale and the vendor-part price and time come from
    // twin's. The other customer's 80.00 for a is not counted.
    void lastPrices()
    {
        const int cust = AddCustomer("O'Neil Motors");
        const int other = AddCustomer("Other");
        const int a = AddProduct({ "Disc pad", m_cat, m_brand, "PAD-1" });
        const int twin = AddProduct({ "Disc pad (new box)", m_cat, m_brand, "PAD-1" });
        const int plain = AddProduct({ "Washer", m_cat, m_brand, "" });
        const int plain2 = AddProduct({ "Shim", m_cat, m_brand, "" });
        AddPastSale(cust, a, "95.00", "2024-01-05T10:00:00");
        AddPastSale(cust, twin, "97.50", "2024-03-01T09:30:00");
        AddPastSale(other, a, "80.00", "2024-04-01T09:30:00");
        // plain2 has an empty vendor part id and a past sale; the check below shows it is not
        // matched for plain.
        AddPastSale(cust, plain2, "3.00", "2024-04-02T09:30:00");

        const LastPrices p = LookupLastPrices(&db(), a, cust);
        QCOMPARE(p.productPrice.toText(), QStringLiteral("95.00"));
        QCOMPARE(p.vendorPartPrice.toText(), QStringLiteral("97.50"));
        QCOMPARE(p.vendorPartTime.toString(Qt::ISODate), QStringLiteral("2024-03-01T09:30:00"));
        QCOMPARE(LastPriceMessage(p),
            QStringLiteral(
                "Last Price of the selected item sold to this customer is \nRM 95.00 on 2024-01-05 "
                "10:00:00.\n\n"
                "Last Price based on Vendor Part ID of the selected item sold to this customer is \n"
                "RM 97.50 on 2024-03-01 09:30:00."));
        // No customer or the blank item: nothing is read.
        QCOMPARE(LookupLastPrices(&db(), a, 0).vendorPartPrice.cents(), 0);
        // An empty vendor part id matches no other product.
        QCOMPARE(LookupLastPrices(&db(), plain, cust).vendorPartPrice.cents(), 0);
        // When nothing is found the message is empty.
        QVERIFY(LastPriceMessage(LookupLastPrices(&db(), plain, cust)).isEmpty());
        // The prompt writes money with a thousands separator and two decimals: 1234.5 becomes
        // RM1,234.50.
        QCOMPARE(LastPricePrompt(m("1234.5"), m("100")),
            QStringLiteral(
                "Last Price sold to this customer was RM1,234.50\nCurrent normal Unit Price is RM100.00\n\n"
                "Do you want to use back the SAME Last Price?\n(Click \"No\" to use the current normal Unit "
                "Price)"));
    }

    void autoPromptSetting()
    {
        // An absent setting reads as on; "0" turns it off and "1" back on.
        QVERIFY(ReadAutoPromptLastPrice(db())); // absent: on
        QVERIFY(SetSetting(db(), "AUTO_PROMPT_CUSTOMER_LAST_PRICE", "0"));
        QVERIFY(!ReadAutoPromptLastPrice(db()));
        QVERIFY(SetSetting(db(), "AUTO_PROMPT_CUSTOMER_LAST_PRICE", "1"));
        QVERIFY(ReadAutoPromptLastPrice(db()));
    }

    void shortLinesAfterStockLeft()
    {
        const int a = AddProduct({ "Belt", m_cat, m_brand, "B1" });
        AddUnits(a, 2);
        SaleState s;
        ResultRow r = result(a, 2);
        // Two scans take both units, so ShortLines is empty while stock covers the sale.
        QCOMPARE(s.add(r, true, &db()), AddResult::Added);
        QCOMPARE(s.add(r, true, &db()), AddResult::QtyRaised);
        QVERIFY(ShortLines(db(), s).isEmpty());
        // Deleting one unit row leaves 1 unit for a line of 2, so the line is listed as "S<id> -
        // Item <id>".
        db().execute(
            "DELETE FROM PRODUCT_ITEM WHERE ID = (SELECT MIN(ID) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?)",
            { a });
        QCOMPARE(ShortLines(db(), s), QStringList { QStringLiteral("S%1 - Item %1").arg(a) });
        // A user with no sales gives 0.
        QCOMPARE(LastSaleIdOfUser(&db(), QStringLiteral("nobody")), 0);
    }
};

QTEST_GUILESS_MAIN(TestSaleLogic)
#include "tst_salelogic.moc"
