// The inventory reports against a real embedded database: the stock lists, the balance at the
// end of a day, the stock value of each category, debit notes, requests, stock purchases and the
// CSV text of a list.
//
// The shop (ids fixed so that category 1's text is inside category 12's):
//   categories  1 Engine (parent NULL)   12 Body (parent '')   13 Filters (parent '1')
//               14 Mirrors (parent '12')
//   brands      Bosch, Denso;  suppliers "Kelly's Supply" (K), "Asia Parts" (A); id 99 has none
//
//   product              cat brand cost      units maintain suppliers  total
//   P1 Spark plug          1 Denso     2.50    4      5     ;K;99        10.00  below (4 < 5)
//   P2 Oil pump            1 Bosch 1,250.00    1      1     ;K;A       1250.00
//   P3 Air filter, large  13 Bosch    10.00    2   NULL     (none)       20.00  never low
//   P4 Side mirror        14 Bosch    30.00    0      2     ;A            0.00  below (0 < 2)
//   P5 Bumper             12 Denso   100.00    3      3     ;A          300.00
//
// Stock Status of Engine/All: P3, P2, P1 (brand, then description): 20.00 + 1250.00 + 10.00
//   = 1280.00; Mirrors (sub of 12) stays out. Body/All: P4, P5 = 300.00.
// Low Stock of Engine: P1; of Body: P4.
// Stock value: Body 300.00; Engine 4 x 2.50 + 1 x 1250.00 = 1260.00; Engine > Filters 20.00;
//   Body > Mirrors 0 (no bar). Overall 1580.00.
//
// Balance of P6 (category 15 Lamps, cost 5.00), events in written order:
//   03-01 09:00:00 log +10 -> 10, then in the same second log -2 -> 8
//   03-02 10:00:00 sale 3 -> 5        03-03 23:59:59 sale 1 -> 4
//   03-04 12:00:00 customer return 1 -> 5
//   03-05 08:00:00 debit note 2 -> 3  03-06 09:00:00 log +4 -> 7, then in the same second a
//   sale 1 -> 6 (counting forward from that log row's BALANCE_QTY would lose this sale)
// so 6 units now, and at the end of 02-28: 0, 03-01: 8, 03-02: 5, 03-03: 4, 03-04: 5, 03-05: 3,
// 03-06: 6.

#include "tests/support/Catalogue.h"

#include "inventory/core/ListCsv.h"
#include "inventory/core/StockBalance.h"
#include "inventory/core/StockReports.h"
#include "inventory/core/StockUnits.h"
#include "inventory/core/SupplyReports.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;
using namespace zo::inv;
using namespace zo::test;

namespace {

// Stores a category with a fixed id. An invalid parent becomes NullText(), so Engine and Lamps get
// a NULL parent while Body is given an empty string, and the reports must treat both as a root.
int addCategory(int id, const QString& name, const QString& code, const QVariant& parent)
{
    return InsertId(
        QStringLiteral("INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, ?, ?)"),
        { id, name, code, parent.isValid() ? parent : NullText() });
}

// Creates the product through AddProduct, then sets the fields that call does not take. The cost
// is passed as text, such as "1250.00". A missing maintain level becomes a null of type Int, so P3
// and P6 have no level at all rather than zero. The vendor part id is "V" plus the first three
// characters of the description, so "Spark plug" gives "VSpa".
int addProduct(int category, int brand, const QString& description, const QString& cost,
    const QVariant& maintain, const QString& suppliers)
{
    const int id = AddProduct(category, brand, description, suppliers);
    Shared()->execute(
        QStringLiteral("UPDATE PRODUCT SET COST_PRICE = ?, QTY_MAINTAIN = ?, VENDOR_PART_ID = ? "
                       "WHERE ID = ?"),
        { cost, maintain.isValid() ? maintain : QVariant(QMetaType(QMetaType::Int)),
            "V" + description.left(3), id });
    return id;
}

// QVERIFY returns only from this helper, so a failed insert fails the running test, but the caller
// still goes on. The n empty strings give one unit per entry, inside a transaction that is
// committed before returning.
void addUnits(int product, int n)
{
    QVERIFY(Shared()->startTransaction());
    const UnitsResult r
        = InsertUnits(*Shared(), product, QStringLiteral("B"), 1, QStringList(n, QString()), nullptr);
    QVERIFY2(r.ok && r.count == n, qPrintable(r.error));
    QVERIFY(Shared()->commit());
}

// A string with no zone gives a local time; a string that does not parse gives an invalid
// QDateTime.
QDateTime at(const QString& iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

// Writes a stock movement with a balance chosen by the caller. A null invoice is stored as
// NullText(), while an empty but non-null invoice such as "" stays an empty string. The purchase
// date defaults to the date part of the movement's time.
void addLog(int product, int qty, int balance, const QString& when, int supplier = 0,
    const QString& invoice = {}, const QDate& purchased = {})
{
    Shared()->execute(
        QStringLiteral("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, "
                       "DATE_TIME_CREATED, INVOICE_NO, PURCHASED_DATE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { product, supplier, qty, balance, at(when), invoice.isNull() ? NullText() : QVariant(invoice),
            purchased.isValid() ? QVariant(purchased) : QVariant(at(when).date()) });
}

// Each call opens its own sale at the given time and returns the id of its one SALE_ITEM row,
// which a return can then refer to.
int addSale(int product, int qty, const QString& when)
{
    const int sale
        = InsertId(QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                  "PAYMENT_TYPE, DATE_TIME_UPDATED) VALUES (-1, 'admin', 1, 0, 0, ?)"),
            { at(when) });
    return InsertId(
        QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                       "VALUES (?, ?, ?, 1, 0)"),
        { sale, product, qty });
}

// The note's TOTAL is always "12.50", whatever its items add up to. Every item shares the note's
// timestamp and carries the same PRODUCT_VALUE, "5.00" unless given.
int addDebitNote(
    int supplier, const QString& when, const QList<QPair<int, int>>& items, const QString& value = "5.00")
{
    const int note = InsertId(
        QStringLiteral("INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, "
                       "DATE_TIME_CREATED, DATE_TIME_UPDATED) VALUES (?, 'clerk', ?, 'faulty', ?, ?)"),
        { supplier, "12.50", at(when), at(when) });
    for (const auto& [product, qty] : items)
        InsertId(
            QStringLiteral("INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, PRODUCT_VALUE, "
                           "DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, ?)"),
            { note, product, qty, value, at(when) });
    return note;
}

// Uses a pointer to member to pull one text field from every row, keeping the list's order, so a
// whole column can be compared at once.
QStringList column(const StockList& list, QString StockRow::*field)
{
    QStringList out;
    for (const StockRow& r : list.rows)
        out << r.*field;
    return out;
}

} // namespace

// Qt runs the private slots in declaration order, and the tests build on one another. For example,
// stockValues sees no units for P6, because only balanceAtEndOfDay adds them.
class TestInventoryReports : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> db;
    // Created first in initTestCase, before the database fixture.
    std::unique_ptr<MessageRecorder> messages;
    // Ids from AddBrand and AddSupplier, filled in by initTestCase.
    int bosch = 0, denso = 0, kelly = 0, asia = 0;
    // Product ids in the order of the opening table, with p6 as the Head lamp of Lamps.
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;
    // Read once at the end of initTestCase and passed to every report, so it holds exactly the
    // five categories added there.
    CategoryTable categories;

    // Returns an empty optional when the read fails and logs the error first, so the caller's
    // QVERIFY fails with the reason in the output. An invalid `when` is passed on unchanged to
    // ReadStockList.
    std::optional<StockList> stock(
        StockListKind kind, int category, int sub = kAnyCategory, const QDateTime& when = {})
    {
        QString error;
        auto list = ReadStockList(*Shared(), kind, { category, sub }, when, categories, &error);
        if (!list)
            qWarning("%s", qPrintable(error));
        return list;
    }

private Q_SLOTS:
    // The fixture must be ok before any insert. Categories go in before the products that use
    // them, and the category table is read last. P4 gets no units, so its count stays 0; P6 gets
    // none until balanceAtEndOfDay.
    void initTestCase()
    {
        messages = std::make_unique<MessageRecorder>();
        db = std::make_unique<DatabaseFixture>();
        QVERIFY(db->ok);
        addCategory(1, "Engine", "EN", QVariant());
        addCategory(12, "Body", "BO", QString(""));
        addCategory(13, "Filters", "FI", QString("1"));
        addCategory(14, "Mirrors", "MI", QString("12"));
        addCategory(15, "Lamps", "LA", QVariant());
        bosch = AddBrand("Bosch", "BS");
        denso = AddBrand("Denso", "DN");
        kelly = AddSupplier("Kelly's Supply", "K");
        asia = AddSupplier("Asia Parts", "A");
        // Supplier lists are ";" followed by an id, run together. P1's list ends in ";99", an id
        // with no supplier row.
        const QString k = ";" + QString::number(kelly), a = ";" + QString::number(asia);
        p1 = addProduct(1, denso, "Spark plug", "2.50", 5, k + ";99");
        p2 = addProduct(1, bosch, "Oil pump", "1250.00", 1, k + a);
        p3 = addProduct(13, bosch, "Air filter, large", "10.00", QVariant(), "");
        p4 = addProduct(14, bosch, "Side mirror", "30.00", 2, a);
        p5 = addProduct(12, denso, "Bumper", "100.00", 3, a);
        p6 = addProduct(15, bosch, "Head lamp", "5.00", QVariant(), "");
        addUnits(p1, 4);
        addUnits(p2, 1);
        addUnits(p3, 2);
        addUnits(p5, 3);
        QString error;
        const auto table = ReadCategoryTable(*Shared(), &error);
        QVERIFY2(table, qPrintable(error));
        categories = *table;
    }

    // The entries come back sorted by their full text, so "Body > Mirrors" sorts before "Engine".
    // An unknown parent such as 77 yields an empty text rather than a bare name.
    void categoryTable()
    {
        QStringList texts;
        for (const CategoryEntry& e : categories)
            texts << CategoryText(categories, e.parentId, e.name);
        QCOMPARE(texts, QStringList({ "Body", "Body > Mirrors", "Engine", "Engine > Filters", "Lamps" }));
        QCOMPARE(CategoryText(categories, 77, "Orphan"), QString());
    }

    // Engine's list includes its child Filters. The rows are ordered Bosch before Denso, then by
    // description. The unknown supplier 99 drops out of P1's names, and P3, with no suppliers,
    // gets an empty text.
    void stockStatus()
    {
        const auto engine = stock(StockListKind::Status, 1);
        QVERIFY(engine);
        QCOMPARE(column(*engine, &StockRow::description),
            QStringList({ "Air filter, large", "Oil pump", "Spark plug" }));
        QCOMPARE(
            column(*engine, &StockRow::category), QStringList({ "Engine > Filters", "Engine", "Engine" }));
        QCOMPARE(column(*engine, &StockRow::suppliers),
            QStringList({ "", "Kelly's Supply, Asia Parts", "Kelly's Supply" }));
        // The stock id is the category code, the brand code and the product id padded to five
        // digits; an id of 1 gives "ENDN00001".
        QCOMPARE(engine->rows[2].stockId, QString("ENDN%1").arg(p1, 5, 10, QChar('0')));
        QCOMPARE(engine->rows[2].qty, 4);
        QCOMPARE(engine->rows[2].total().toText(), QString("10.00"));
        // P1 has 4 units against a level of 5, so it is below. P2 has 1 unit against 1, so it is
        // not.
        QVERIFY(engine->rows[2].belowMaintain());
        QVERIFY(!engine->rows[1].belowMaintain());
        QCOMPARE(engine->grandTotal.toText(), QString("1280.00"));

        // A sub-category limits the list to that child alone: 2 units x 10.00 = 20.00.
        const auto filters = stock(StockListKind::Status, 1, 13);
        QVERIFY(filters);
        QCOMPARE(column(*filters, &StockRow::description), QStringList({ "Air filter, large" }));
        QCOMPARE(filters->grandTotal.toText(), QString("20.00"));

        // Side mirror is listed even with 0 units, and first because Bosch sorts before Denso. Its
        // total of 0.00 leaves Bumper's 300.00 as the grand total.
        const auto body = stock(StockListKind::Status, 12);
        QVERIFY(body);
        QCOMPARE(column(*body, &StockRow::description), QStringList({ "Side mirror", "Bumper" }));
        QCOMPARE(body->rows[0].qty, 0);
        QCOMPARE(body->grandTotal.toText(), QString("300.00"));
    }

    // A list counts the units of its own products through the index on the product: none of
    // the shop's other units is read (the ten units of the shop against Body's three).
    void stockListReadsOnlyItsUnits()
    {
        // Reads, from the Firebird monitoring tables, the sequential and indexed record reads of
        // PRODUCT_ITEM for this attachment. Before any such statistics row exists, the lambda
        // gives (0, 0).
        const auto reads = [] {
            auto d = Shared()->query(
                QStringLiteral("SELECT T.MON$RECORD_SEQ_READS, T.MON$RECORD_IDX_READS FROM MON$TABLE_STATS S "
                               "JOIN MON$RECORD_STATS T ON T.MON$STAT_ID = S.MON$RECORD_STAT_ID "
                               "WHERE S.MON$STAT_GROUP = 1 AND S.MON$TABLE_NAME = 'PRODUCT_ITEM'"));
            return d->eof() ? QPair<int, int>(0, 0)
                            : QPair<int, int>(d->field(0).asInteger(), d->field(1).asInteger());
        };
        const QPair<int, int> before = reads();
        for (StockListKind kind : { StockListKind::Status, StockListKind::LowStock }) {
            const auto body = stock(kind, 12);
            QVERIFY(body);
        }
        const QPair<int, int> after = reads();
        QCOMPARE(after.first - before.first, 0);
        // Two lists each read Body's 3 units, all of them P5's, through the index: 2 x 3 = 6
        // indexed reads.
        QCOMPARE(after.second - before.second, 2 * 3);
    }

    // P3 is never listed, because it has no level. P4's 0 units are below its level of 2, so it is
    // the only low product in Body.
    void lowStock()
    {
        const auto engine = stock(StockListKind::LowStock, 1);
        QVERIFY(engine);
        QCOMPARE(column(*engine, &StockRow::description), QStringList({ "Spark plug" }));
        const auto body = stock(StockListKind::LowStock, 12);
        QVERIFY(body);
        QCOMPARE(column(*body, &StockRow::description), QStringList({ "Side mirror" }));
    }

    // Each category's own units are valued at cost, separately from its children. A category worth
    // 0 gets no bar, which is why Mirrors and Lamps are missing. The overall total is 300.00 +
    // 1260.00 + 20.00 = 1580.00.
    void stockValues()
    {
        QString error;
        const auto report = ReadStockValues(*Shared(), categories, &error);
        QVERIFY2(report, qPrintable(error));
        QStringList bars;
        for (const CategoryValue& v : report->values)
            bars << v.name + "=" + v.value.toText();
        QCOMPARE(bars, QStringList({ "Body=300.00", "Engine=1260.00", "Engine > Filters=20.00" }));
        QCOMPARE(report->overallTotal.toText(), QString("1580.00"));
    }

    // Each row is a day, paired with P6's expected count at that day's end.
    void balanceAtEndOfDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("expected");
        QTest::newRow("before the first movement") << QDate(2026, 2, 28) << 0;
        QTest::newRow("two log rows in one second") << QDate(2026, 3, 1) << 8;
        QTest::newRow("after a sale") << QDate(2026, 3, 2) << 5;
        QTest::newRow("sale in the day's last second") << QDate(2026, 3, 3) << 4;
        QTest::newRow("customer return") << QDate(2026, 3, 4) << 5;
        QTest::newRow("debit note") << QDate(2026, 3, 5) << 3;
        QTest::newRow("a sale in a log row's second") << QDate(2026, 3, 6) << 6;
    }
    // The static flag inserts P6's history only for the first data row; the later rows reuse it in
    // the same run.
    void balanceAtEndOfDay()
    {
        static bool made = false;
        if (!made) {
            made = true;
            addLog(p6, 10, 10, "2026-03-01T09:00:00");
            addLog(p6, -2, 8, "2026-03-01T09:00:00");
            addSale(p6, 3, "2026-03-02T10:00:00");
            const int item = addSale(p6, 1, "2026-03-03T23:59:59");
            // A SALE_RETURNED row needs a credit note. This one puts back 1 of the 03-03 sale's
            // units on 03-04.
            const int credit = InsertId(QStringLiteral("INSERT INTO CREDIT_NOTE (USER_ID, TOTAL) "
                                                       "VALUES ('admin', 1)"),
                {});
            InsertId(QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY, "
                                    "DATE_TIME_RETURNED) VALUES (?, ?, 1, ?)"),
                { item, credit, at("2026-03-04T12:00:00") });
            addDebitNote(kelly, "2026-03-05T08:00:00", { { p6, 2 } });
            addLog(p6, 4, 7, "2026-03-06T09:00:00");
            addSale(p6, 1, "2026-03-06T09:00:00");
            // Six units, to match P6's count after its last event.
            addUnits(p6, 6);
        }
        QFETCH(QDate, day);
        QFETCH(int, expected);
        // value_or(-1) keeps a failed read apart from a true balance of 0.
        QCOMPARE(StockBalanceAt(*Shared(), p6, EndOfDay(day)).value_or(-1), expected);
        // The Balance list of Lamps holds only P6, and its total is 5.00 times the count: 8 units
        // give 40.00.
        const auto list = stock(StockListKind::Balance, 15, kAnyCategory, EndOfDay(day));
        QVERIFY(list);
        QCOMPARE(int(list->rows.size()), 1);
        QCOMPARE(list->rows[0].qty, expected);
        QCOMPARE(list->grandTotal.toText(), (Money::fromCents(500) * expected).toText());
        // The list's count of every product agrees with the single product's.
        for (const int category : { 1, 12 }) {
            const auto others = stock(StockListKind::Balance, category, kAnyCategory, EndOfDay(day));
            QVERIFY(others);
            for (const StockRow& r : others->rows)
                QCOMPARE(r.qty, StockBalanceAt(*Shared(), r.productId, EndOfDay(day)).value_or(-1));
        }
    }

    // The note at 04-30 23:59:59 falls in month 4, and the one at 05-01 00:00:00 does not. Moving
    // an item to product 9999 leaves it pointing at a product with no row.
    void debitNotes()
    {
        const int march = addDebitNote(asia, "2026-04-30T23:59:59", { { p1, 2 }, { p2, 1 } }, "2.50");
        addDebitNote(asia, "2026-05-01T00:00:00", { { p1, 1 } });
        Shared()->execute(
            "UPDATE DEBIT_NOTE_ITEM SET PRODUCT_ID = 9999 WHERE DEBIT_NOTE_ID = ? AND PRODUCT_ID = ?",
            { march, p2 });
        QString error;
        QCOMPARE(DebitNotesOfMonth(*Shared(), 2026, 4, &error).value_or(QVector<int> { -1 }),
            QVector<int> { march });
        const auto note = ReadDebitNote(*Shared(), march, &error);
        QVERIFY2(note, qPrintable(error));
        QCOMPARE(note->supplier, QString("Asia Parts"));
        QCOMPARE(note->userId, QString("clerk"));
        QCOMPARE(note->remark, QString("faulty"));
        QCOMPARE(note->total.toText(), QString("12.50"));
        QCOMPARE(int(note->items.size()), 2);
        QCOMPARE(note->items[0].item, QString("ENDN%1 - Spark plug").arg(p1, 5, 10, QChar('0')));
        // The amount is quantity x value: 2 x 2.50 = 5.00.
        QCOMPARE(note->items[0].amount().toText(), QString("5.00"));
        // An item of a product deleted since keeps its line.
        QCOMPARE(note->items[1].item, QString("??????09999 - "));
        // An id with no note gives no report.
        QVERIFY(!ReadDebitNote(*Shared(), 424242, &error));
    }

    // Each product's requests are counted within the month. Both edges of June count, 06-01
    // 00:00:00 and 06-30 23:59:59, while 07-01 does not, so P1 has a frequency of 1.
    void requestList()
    {
        const auto request = [](int product, const QString& when) {
            InsertId(QStringLiteral("INSERT INTO PRODUCT_REQUEST (PRODUCT_ID, REQUEST_ID, DATE_TIME_UPDATED) "
                                    "VALUES (?, 'R', ?)"),
                { product, at(when) });
        };
        for (int i = 0; i < 2; ++i)
            request(p2, "2026-06-30T23:59:59");
        for (int i = 0; i < 11; ++i)
            request(8888, "2026-06-15T10:00:00"); // a product deleted since
        request(p1, "2026-06-01T00:00:00");
        request(p1, "2026-07-01T00:00:00"); // next month
        QString error;
        const auto rows = ReadRequestList(*Shared(), 2026, 6, &error);
        QVERIFY2(rows, qPrintable(error));
        QCOMPARE(int(rows->size()), 3);
        QCOMPARE((*rows)[0].frequency, 11); // 11 before 2: by value, not by text
        QVERIFY((*rows)[0].deleted);
        QCOMPARE((*rows)[0].description, kDeletedProduct);
        QCOMPARE((*rows)[0].stockId, QString("??????08888"));
        QCOMPARE((*rows)[1].frequency, 2);
        QCOMPARE((*rows)[1].brandCode, QString("BS"));
        QCOMPARE((*rows)[1].description, QString("Oil pump"));
        QCOMPARE((*rows)[2].frequency, 1);
    }

    // Received 08-01 from Kelly's: P1 x 4 (INV-1) and P2 x 1 (INV-2) = 10.00 + 1250.00; a removal and
    // a movement without supplier do not count; 08-02 from Asia without invoice: P5 x 2 = 200.00.
    // Returned to Kelly's on 08-03 at 10:00:00 (two notes in that second): P1 x 2 + P1 x 1 = -7.50;
    // on 08-03 at 10:00:05: P2 x 1 = -1250.00; on 08-04 00:00:00 (after the range) nothing.
    void stockPurchases()
    {
        // The INV-2 receipt and the -1 removal share Kelly's supplier and day. Only the receipt
        // counts, giving 4 x 2.50 + 1 x 1250.00 = 1260.00.
        addLog(p1, 4, 8, "2026-08-01T09:00:00", kelly, "INV-1");
        addLog(p2, 1, 2, "2026-08-01T11:00:00", kelly, "INV-2");
        addLog(p2, -1, 1, "2026-08-01T12:00:00", kelly);
        // A supplier of -1 keeps this receipt off the report, even though it has an invoice.
        addLog(p3, 5, 7, "2026-08-01T12:00:00", -1, "INV-X");
        // An empty invoice gives an empty invoices column, but the 2 x 100.00 still counts.
        addLog(p5, 2, 5, "2026-08-02T09:00:00", asia, "");
        // Returns are priced at the product's cost, not at the item's value of 5.00: 2 x 2.50 + 1
        // x 2.50 = 7.50 taken off, where 3 x 5.00 would give 15.00.
        addDebitNote(kelly, "2026-08-03T10:00:00", { { p1, 2 } });
        addDebitNote(kelly, "2026-08-03T10:00:00", { { p1, 1 } });
        addDebitNote(kelly, "2026-08-03T10:00:05", { { p2, 1 } });
        addDebitNote(kelly, "2026-08-04T00:00:00", { { p2, 1 } });
        QString error;
        // The end date includes the whole of 08-03, but not 08-04 00:00:00.
        const auto rows = ReadStockPurchases(*Shared(), QDate(2026, 8, 1), QDate(2026, 8, 3), &error);
        QVERIFY2(rows, qPrintable(error));
        QStringList lines;
        for (const PurchaseRow& r : *rows)
            lines << QStringList { r.moment.date().toString(Qt::ISODate), r.supplier, r.invoices,
                r.amount.toText() }
                         .join('|');
        const QString dn = "DN%1";
        // The notes of that second are expected to take consecutive ids in the order they were
        // inserted, so the third note is firstNote + 2.
        const int firstNote = Count(
            "SELECT MIN(ID) FROM DEBIT_NOTE WHERE DATE_TIME_CREATED = ?", { at("2026-08-03T10:00:00") });
        QCOMPARE(lines,
            QStringList({ "2026-08-01|Kelly's Supply|INV-1, INV-2|1260.00", "2026-08-02|Asia Parts||200.00",
                "2026-08-03|Kelly's Supply|" + dn.arg(firstNote) + ", " + dn.arg(firstNote + 1) + "|-7.50",
                "2026-08-03|Kelly's Supply|" + dn.arg(firstNote + 2) + "|-1250.00" }));
    }

    // The total sums only the numeric cells of the chosen column, so "n/a" adds nothing. With a
    // total in column 2, "Grand Total:" goes in the cell before it. In column 0 there is no cell
    // before, so only the sum shows, and "x y" and "z" sum to 0.00. A comma inside a cell becomes
    // a space.
    void csvText_data()
    {
        QTest::addColumn<int>("totalColumn");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("total in column 2")
            << 2 << QByteArray("A,B,C\r\nx y,1,10.50\r\nz,2,n/a\r\n,Grand Total:,10.50\r\n");
        QTest::newRow("total in column 0") << 0 << QByteArray("A,B,C\r\nx y,1,10.50\r\nz,2,n/a\r\n0.00\r\n");
        QTest::newRow("no total") << -1 << QByteArray("A,B,C\r\nx y,1,10.50\r\nz,2,n/a\r\n");
    }

    // A description or supplier name that a spreadsheet would run stays text; amounts stay numbers.
    void csvFormulaCellsStayText()
    {
        // A leading =, @, + or - gets an apostrophe unless the whole cell is a number, so "-5.00"
        // stays while "-Lim-" does not. The total is -5.00 + 1250.00 = 1245.00. The comma in "+60
        // mm, pad" becomes a space, which leaves two spaces.
        QCOMPARE(
            ListCsvText({ "Description", "Supplier", "Total" },
                { { "=cmd|' /C calc'!A0", "@Kelly", "-5.00" }, { "+60 mm, pad", "-Lim-", "1250.00" } }, 2),
            QByteArray("Description,Supplier,Total\r\n'=cmd|' /C calc'!A0,'@Kelly,-5.00\r\n"
                       "'+60 mm  pad,'-Lim-,1250.00\r\n,Grand Total:,1245.00\r\n"));
    }
    void csvText()
    {
        QFETCH(int, totalColumn);
        QFETCH(QByteArray, expected);
        QCOMPARE(
            ListCsvText({ "A", "B", "C" }, { { "x,y", "1", "10.50" }, { "z", "2", "n/a" } }, totalColumn),
            expected);
    }

    // The second write fails because its directory does not exist, and it must set an error. The
    // first file must still hold exactly its own two CRLF lines, with no total line, since the
    // total column is -1.
    void csvFileWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("out.csv");
        QString error;
        QVERIFY(WriteListCsv(file, { "A" }, { { "one" } }, -1, &error));
        QVERIFY(!WriteListCsv(dir.filePath("missing/out.csv"), { "A" }, { { "two" } }, -1, &error));
        QVERIFY(!error.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("A\r\none\r\n"));
    }
};

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestInventoryReports)
#include "tst_inventoryreports.moc"
