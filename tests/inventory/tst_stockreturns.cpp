// Returns to suppliers against a debit note, and a product's count at a moment and its stock
// history: the inventory logic against a real embedded database.

#include "tests/inventory/StockHistoryFixture.h"
#include "tests/support/PdfFolder.h"

#include "inventory/core/DebitNotes.h"
#include "inventory/core/StockBalance.h"
#include "inventory/core/StockIds.h"
#include "report/ReportLaunch.h"

#include <QTest>

using namespace zo;
using namespace zo::inv;
using namespace zo::test;

namespace {

// A unit of the product from the supplier, bought on the day.
void addUnit(int productId, int supplierId, const char* day)
{
    Shared()->execute(
        QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID, PURCHASED_DATE) VALUES (?, ?, ?)"),
        { productId, supplierId, QDate::fromString(QString::fromLatin1(day), Qt::ISODate) });
}

// The suppliers of the product's units left, oldest first.
QList<int> unitSuppliers(int productId)
{
    QList<int> s;
    auto ds = Shared()->query(QStringLiteral("SELECT SUPPLIER_ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? "
                                             "ORDER BY PURCHASED_DATE, ID"),
        { productId });
    for (ds->first(); !ds->eof(); ds->next())
        s << ds->field("SUPPLIER_ID").asInteger();
    return s;
}

int debitNotes()
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM DEBIT_NOTE"))
        + Count(QStringLiteral("SELECT COUNT(*) FROM DEBIT_NOTE_ITEM"));
}

DebitNoteLine line(int productId, int qty, const char* price = "12.50")
{
    return { productId, StockIdOf(db(), productId), qty, *zo::Money::parse(QString::fromLatin1(price)) };
}

} // namespace

// Test functions run in declaration order against one shared database, so categories, suppliers
// and units build up from test to test; each test that records a debit note makes its own product
// so that earlier returns do not change its unit counts.
class TestStockReturns : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseFixture> fixture;
    std::unique_ptr<MessageRecorder> messages;
    // Built once with the product "Brake pad"; its recorded events are what balanceAt and
    // historyOfADay expect, and the product, sale, credit-note and debit-note ids are read from
    // it.
    std::unique_ptr<StockHistoryFixture> history;
    // Exported PDFs go into this folder and are read back as text for the content checks.
    PdfFolder pdfs;
    // Filled in by initTestCase. Returns go to supplier; units from other must stay behind
    // whenever supplier's units are taken.
    int cat = 0, brand = 0, supplier = 0, other = 0;

    // The supplier list is written as ";<id>", the same form that ListSupplierProducts is checked
    // against in supplierListingComparesIds.
    int newProduct(const QString& description)
    {
        return AddProduct(cat, brand, description, ";" + QString::number(supplier));
    }

private Q_SLOTS:
    // The recorder and the database fixture are created before anything queries or shows a
    // message. ReportDBPath points report launches at the fixture's database file. The supplier's
    // name and code hold quotes and apostrophes so that the printed debit note can show whether
    // they come through unchanged.
    void initTestCase()
    {
        messages = std::make_unique<MessageRecorder>();
        fixture = std::make_unique<DatabaseFixture>();
        QVERIFY(fixture->ok);
        zo::AppFolder = qEnvironmentVariable("ZENTORO_BIN_DIR");
        zo::ReportDBPath = fixture->dbPath;
        history = std::make_unique<StockHistoryFixture>(QStringLiteral("Brake pad"));
        cat = AddCategory("Filters", "FL");
        brand = AddBrand("Bosch", "BO");
        supplier = AddSupplier("O'Neil \"Best\" Parts", "ON'1");
        other = AddSupplier("Other Supplies", "OS");
    }

    // The rows trace the fixture's history: +10 at 09:00 gives 10, a sale of 3 gives 7, a removal
    // of 2 and a sale of 1 in the same second give 4, a return of 2 gives 6, the debit note of 1
    // gives 5, the midnight sale of 2 gives 3, and the arrival of 4 gives 7. An event at exactly
    // the asked moment is already counted.
    void balanceAt_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("expected");
        QTest::newRow("before any event") << "2026-03-10 08:59:59" << 0;
        QTest::newRow("the first arrival") << "2026-03-10 09:00:00" << 10;
        QTest::newRow("a sale at exactly the moment") << "2026-03-10 10:00:00" << 7;
        QTest::newRow("between events") << "2026-03-10 11:59:59" << 7;
        QTest::newRow("a sale in the second of a removal") << "2026-03-10 12:00:00" << 4;
        QTest::newRow("a customer return") << "2026-03-10 15:30:00" << 6;
        QTest::newRow("one second before the day's end") << "2026-03-10 23:59:58" << 6;
        QTest::newRow("the day's end with its debit note") << "2026-03-10 23:59:59" << 5;
        QTest::newRow("midnight with its sale") << "2026-03-11 00:00:00" << 3;
        QTest::newRow("the last arrival") << "2026-03-11 00:00:01" << 7;
        QTest::newRow("now") << "2030-01-01 00:00:00" << 7;
    }
    // The moment text must match the yyyy-MM-dd hh:mm:ss format; an invalid QDateTime would make
    // the row test something else.
    void balanceAt()
    {
        QFETCH(QString, moment);
        QFETCH(int, expected);
        const auto balance = StockBalanceAt(
            db(), history->product, QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QVERIFY(balance.has_value());
        QCOMPARE(*balance, expected);
    }

    // Each row is flattened to moment|type|qty|balance|reference|person|party|remark. The balance
    // is the running count after that row. The two 12:00:00 rows keep the removal before the sale.
    // The debit note's party is shown in parentheses, and remarks are trimmed before they are
    // compared.
    void historyOfADay()
    {
        const auto rows = LoadStockHistory(db(), history->product, QDate(2026, 3, 10), QDate(2026, 3, 10));
        QVERIFY(rows.has_value());
        QStringList shown;
        for (const StockHistoryRow& r : *rows)
            shown << QStringList { HistoryMomentText(r.moment), r.type, r.qtyText, QString::number(r.balance),
                r.reference, r.person, r.party, r.remark.trimmed() }
                         .join(QLatin1Char('|'));
        const QString a = QString::number(history->saleA);
        const QStringList expected {
            "2026-03-10 09:00:00|Add Stock|10|10|Invoice No.: INV-77|clerk|O'Neil Parts|arrived",
            "2026-03-10 10:00:00|Sale|-3|7|Sale ID: " + a + "|cashier|Kedai Ah Seng|",
            "2026-03-10 12:00:00|Remove Stock|-2|5||clerk|O'Neil Parts|damaged",
            "2026-03-10 12:00:00|Sale|-1|4|Sale ID: " + QString::number(history->saleB) + "|cashier|Walk-in|",
            "2026-03-10 15:30:00|Sale Return|2|6|Credit Note ID: " + QString::number(history->creditNote)
                + "|clerk|Kedai Ah Seng|",
            "2026-03-10 23:59:59|Stock Return|-1|5|Debit Note ID: " + QString::number(history->debitNote)
                + "|keeper|(O'Neil Parts)|wrong size",
        };
        QCOMPARE(shown, expected);

        // Over two days the 11 March rows are appended: index 6 is the midnight sale (5 - 2 = 3)
        // and index 7 the arrival (3 + 4 = 7).
        const auto twoDays = LoadStockHistory(db(), history->product, QDate(2026, 3, 10), QDate(2026, 3, 11));
        QVERIFY(twoDays.has_value());
        QCOMPARE(twoDays->size(), 8);
        QCOMPARE(twoDays->at(6).balance, 3);
        QCOMPARE(twoDays->at(7).balance, 7);

        // A from-date after the to-date still succeeds, with no rows, rather than failing.
        const auto reversed
            = LoadStockHistory(db(), history->product, QDate(2026, 3, 11), QDate(2026, 3, 10));
        QVERIFY(reversed.has_value());
        QVERIFY(reversed->isEmpty());
    }

    void supplierListingComparesIds()
    {
        // Supplier 3 and 31 in the database: a product listing ";31" is not one of supplier 3's.
        const int three = supplier;
        // The supplier's id comes second in this product's list, after another id.
        const int listed = AddProduct(cat, brand, "Listed", ";7;" + QString::number(three));
        // The id with a digit appended, so that a text prefix match would wrongly count it: an id
        // of 3 becomes ";31".
        const int near = AddProduct(cat, brand, "Near", ";" + QString::number(three) + "1");
        QList<int> found;
        // The callback collects the product id of each candidate and returns true each time.
        QVERIFY(ListSupplierProducts(db(), three, [&](const ReturnCandidate& p) {
            found << p.productId;
            return true;
        }));
        QVERIFY(found.contains(listed));
        QVERIFY(!found.contains(near));
    }

    void refusedWhenTheSupplierHoldsTooFew()
    {
        // Units alternate other, supplier, supplier, other by date, so the supplier holds two of
        // the four.
        const int product = newProduct("Oil pump");
        addUnit(product, other, "2026-01-01");
        addUnit(product, supplier, "2026-01-02");
        addUnit(product, supplier, "2026-01-03");
        addUnit(product, other, "2026-01-04");
        const int notesBefore = debitNotes();

        // The remark ends in CRLF and holds an apostrophe; it is later checked to be stored byte
        // for byte.
        DebitNoteRequest request { supplier, "keeper", "Don't reuse\r\n", { line(product, 3) } };
        const DebitNoteResult refused = RecordDebitNote(db(), request);
        QCOMPARE(refused.status, DebitNoteStatus::NotEnoughStock);
        // Available counts only this supplier's units (2), not all four units of the product.
        QCOMPARE(refused.available, 2);
        QVERIFY(DebitNoteNotRecordedMessage(refused).contains("Only 2 unit(s)"));
        QCOMPARE(debitNotes(), notesBefore);
        // A refusal leaves both tables and the unit order untouched.
        QCOMPARE(unitSuppliers(product), (QList<int> { other, supplier, supplier, other }));

        request.lines = { line(product, 2) };
        const DebitNoteResult written = RecordDebitNote(db(), request);
        QVERIFY2(written.ok(), qPrintable(DebitNoteNotRecordedMessage(written)));
        // Both of the supplier's units are gone; the two units from other remain in their order.
        QCOMPARE(unitSuppliers(product), (QList<int> { other, other }));
        auto note = Shared()->query(
            QStringLiteral("SELECT SUPPLIER_ID, USER_ID, TOTAL, REMARK FROM DEBIT_NOTE WHERE ID = ?"),
            { written.debitNoteId });
        QVERIFY(!note->eof());
        QCOMPARE(note->field("SUPPLIER_ID").asInteger(), supplier);
        // The total is 2 × 12.50 = 25.00, stored with two decimals.
        QCOMPARE(note->field("TOTAL").asString(), QStringLiteral("25.00"));
        QCOMPARE(note->field("REMARK").asString(), QStringLiteral("Don't reuse\r\n"));
        // Item rows for this note and product, at the line's price, must add up to the two units
        // returned.
        QCOMPARE(Count(QStringLiteral("SELECT SUM(QUANTITY) FROM DEBIT_NOTE_ITEM WHERE DEBIT_NOTE_ID = ? "
                                      "AND PRODUCT_ID = ? AND PRODUCT_VALUE = 12.5"),
                     { written.debitNoteId, product }),
            2);
        // The history takes it as a Stock Return now.
        const auto now = StockBalanceAt(db(), product, QDateTime::currentDateTime().addSecs(5));
        QCOMPARE(now.value_or(-99), 2);

        // The printed debit note: values as they are, quotes included.
        zo::ReportLaunch launch(zo::test::Shared(), QStringLiteral("debitnote.fr3"));
        QVERIFY(launch.templateFound());
        // The report looks up stock ids through this callback, which goes to the same database the
        // note was written to.
        launch.setStockIdFunction(
            [](int id, const QString& c, const QString& b) { return StockIdOf(db(), id, c, b); });
        // The variables get the raw supplier name, user and remark; the checks below expect the
        // quotes and apostrophes to be printed as given.
        for (const auto& [name, value] :
            DebitNoteVariables(written.debitNoteId, "O'Neil \"Best\" Parts", "keeper", "Don't reuse\r\n"))
            launch.setVariable(name, value);
        QVERIFY2(launch.exportPdf(pdfs.filePath("note.pdf")), qPrintable(launch.lastError()));
        const QString text = pdfs.text("note.pdf").simplified();
        QVERIFY2(text.contains("DEBIT NOTE"), qPrintable(text));
        QVERIFY2(text.contains("O'Neil \"Best\" Parts"), qPrintable(text));
        QVERIFY2(text.contains("ON'1"), qPrintable(text));
        QVERIFY2(text.contains("Don't reuse"), qPrintable(text));
        QVERIFY2(text.contains(StockIdOf(db(), product)), qPrintable(text));
        QVERIFY2(text.contains("Oil pump"), qPrintable(text));
        // The text is whitespace-simplified, so the unit price and the line total (2 × 12.50)
        // appear side by side.
        QVERIFY2(text.contains("12.50 25.00"), qPrintable(text));
        QVERIFY2(text.contains("Total: RM 25.00"), qPrintable(text));
        QVERIFY2(text.contains("keeper"), qPrintable(text));
    }

    void takesTheSuppliersAndTakenBackUnitsOldestFirst()
    {
        const int product = newProduct("Wiper");
        // Supplier 5 is neither this supplier nor -1; its unit must stay. Units with SUPPLIER_ID
        // -1 are taken along with the supplier's own.
        addUnit(product, 5, "2026-01-01");
        addUnit(product, -1, "2026-01-02");
        addUnit(product, supplier, "2026-01-03");
        addUnit(product, supplier, "2026-01-04");
        addUnit(product, supplier, "2026-01-05");
        const DebitNoteResult r
            = RecordDebitNote(db(), { supplier, "keeper", QString(), { line(product, 3) } });
        QVERIFY(r.ok());
        // Oldest first, a return of 3 takes the -1 unit from 01-02 and the supplier's units from
        // 01-03 and 01-04, leaving the 01-01 unit and the 01-05 unit.
        QCOMPARE(unitSuppliers(product), (QList<int> { 5, supplier }));
    }

    void oneShortItemRollsBackTheWholeNote()
    {
        const int first = newProduct("Spark plug");
        const int second = newProduct("Fan belt");
        // The first product has exactly 3 units for its line of 3; the second has 1 unit against a
        // line of 2, so only it is short.
        for (int i = 0; i < 3; ++i)
            addUnit(first, supplier, "2026-02-01");
        addUnit(second, supplier, "2026-02-01");
        const int notesBefore = debitNotes();
        // Items in grid order, the short one last: the first item's units must come back.
        const DebitNoteResult r = RecordDebitNote(
            db(), { supplier, "keeper", QString(), { line(second, 2, "3.00"), line(first, 3, "1.00") } });
        QCOMPARE(r.status, DebitNoteStatus::NotEnoughStock);
        // The refusal names the short line by its stock id.
        QCOMPARE(r.badItem, StockIdOf(db(), second));
        QCOMPARE(debitNotes(), notesBefore);
        // Neither product loses a unit, so any unit already taken for the note is put back.
        QCOMPARE(unitSuppliers(first).size(), 3);
        QCOMPARE(unitSuppliers(second).size(), 1);
    }

    void badRequestsWriteNothing_data()
    {
        // A supplierId of 0 means "use the fixture's supplier", so that only the row's own fault
        // is tested.
        QTest::addColumn<int>("supplierId");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("expected");
        QTest::newRow("no supplier") << -1 << 1 << "5.00" << int(DebitNoteStatus::NoSupplier);
        QTest::newRow("quantity 0") << 0 << 0 << "5.00" << int(DebitNoteStatus::BadQuantity);
        // With 1 unit at 0.00 the note totals 0.00, which is refused.
        QTest::newRow("total 0.00") << 0 << 1 << "0.00" << int(DebitNoteStatus::NothingToReturn);
    }
    void badRequestsWriteNothing()
    {
        QFETCH(int, supplierId);
        QFETCH(int, qty);
        QFETCH(QString, price);
        QFETCH(int, expected);
        // Each row makes a fresh product with one unit, so a wrongly taken unit would show in the
        // unit count.
        const int product = newProduct("Bulb");
        addUnit(product, supplier, "2026-02-01");
        const int notesBefore = debitNotes();
        const DebitNoteResult r = RecordDebitNote(db(),
            { supplierId == 0 ? supplier : supplierId, "keeper", QString(),
                { { product, "X", qty, *zo::Money::parse(price) } } });
        // Both sides are compared as ints, because the expected status comes through the data
        // table as an int.
        QCOMPARE(int(r.status), expected);
        QCOMPARE(debitNotes(), notesBefore);
        QCOMPARE(unitSuppliers(product).size(), 1);
    }

    void anOpenTransactionWritesNothing()
    {
        const int product = newProduct("Horn");
        addUnit(product, supplier, "2026-02-01");
        const int notesBefore = debitNotes();
        // A transaction is open on the same connection before the note is asked for.
        QVERIFY(db().startTransaction());
        const DebitNoteResult r
            = RecordDebitNote(db(), { supplier, "keeper", QString(), { line(product, 1) } });
        // The refused call leaves the caller's transaction open; the rollback then ends it so that
        // later tests do not run inside it.
        QVERIFY(db().inTransaction());
        db().rollback();
        QCOMPARE(r.status, DebitNoteStatus::TransactionOpen);
        QCOMPARE(r.debitNoteId, 0);
        QCOMPARE(debitNotes(), notesBefore);
        QCOMPARE(unitSuppliers(product).size(), 1);
    }
};

// Creates the application object and runs every private slot in order, calling each _data function
// before the test it feeds.
QTEST_MAIN(TestStockReturns)
#include "tst_stockreturns.moc"
