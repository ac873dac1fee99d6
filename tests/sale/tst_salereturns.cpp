// Goods coming back and past sales corrected, against a real embedded database: returns of cash
// and account sales with the ledger rows they write (checked against hand-computed figures),
// returned units re-stocked as their own batch, deleting and editing a sale of today with the
// stock and receivable they restore, the refusals, the sale item search with quotes in the
// keyword, and the credit note read back from its PDF.

#include "SaleFixture.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/General.h"
#include "report/ReportLaunch.h"
#include "sale/core/PaymentLogic.h"
#include "sale/core/SaleHistory.h"
#include "sale/core/SaleItemSearch.h"
#include "sale/core/SaleReturns.h"
#include "tests/support/PdfFolder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;
using namespace zo::sale;
using namespace saletest;
using namespace zo::test;

namespace {

// Runs the sale core's return and correction calls against the shop database the fixture opens,
// then checks the rows they leave. Each test slot builds its own sales through sell(), which adds
// stock just before selling it. request() turns a Sold into a ReturnRequest, and payment() writes
// a receipt row directly so that later ledger rows start from a known balance. All slots share one
// database for the whole run, so most checks compare counts taken before and after rather than
// absolute numbers, and dayListAndSummary depends on the sales earlier slots wrote today.
// initTestCase must run first because it sets the report folders and creates the category, brand
// and both products the other slots use.
Money m(const char* s)
{
    return *Money::parse(QString::fromLatin1(s));
}

// Counts every PRODUCT_ITEM row of the product as its stock: sell() adds rows before selling, the
// sale removes them, and returns and corrections add rows back.
int units(int productId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { productId });
}

// Reads one query value as text; the tests join several columns with || and '|' so that a single
// string, such as "100.00|100.00|admin", checks several fields at once.
QString one(const QString& sql, const QVariantList& params)
{
    return ZoField(db().queryValue(sql, params), ZoFieldType::Text).asString();
}

// Reads one query value as Money so it can be compared through toText() with strings like
// "100.00".
Money money(const QString& sql, const QVariantList& params)
{
    return ZoField(db().queryValue(sql, params), ZoFieldType::Text).asMoney();
}

} // namespace

// QTest runs the private slots in declaration order, and each data-driven slot runs once per data
// row, all on the single ShopDatabase opened in initTestCase.
class TestSaleReturns : public QObject {
    Q_OBJECT

    ShopDatabase m_shop;
    // Receives the report PDFs through ZENTORO_REPORT_PDF_DIR; QTemporaryDir deletes the folder
    // when the test object is destroyed.
    QTemporaryDir m_pdfDir;
    // The "Pads" sub-category under "Brake" and the "O'Ryan" brand, both created in initTestCase;
    // the search tests check the "Brake > Pads" caption and the brand's name.
    int m_sub = 0, m_brand = 0;
    // Ids of the pad (unit price 50.00, minimum 40.00) and the disc (unit price 30.00), which the
    // return and correction tests sell.
    int m_pad = 0, m_disc = 0;

    // Returned by sell(): saleId stays 0 and items stays empty when WriteSale fails, and several
    // callers check for this with QVERIFY(s.saleId > 0).
    struct Sold {
        int saleId = 0;
        QVector<int> items; // SALE_ITEM ids in line order
    };

    // A sale written as the payment window writes it; units are added first so that it can sell them.
    Sold sell(int customerId, const QVector<QPair<int, int>>& productQty)
    {
        QVector<SaleLine> lines;
        Money total;
        // Each product's units are added just before its line is built, so the sale always has
        // enough stock. The price comes from PRODUCT, so 5 pads add 5 × 50.00 = 250.00 to the
        // total.
        for (const auto& [product, qty] : productQty) {
            AddUnits(product, qty);
            SaleLine l;
            l.productId = product;
            l.qty = qty;
            l.unitPrice = money(QStringLiteral("SELECT UNIT_PRICE FROM PRODUCT WHERE ID = ?"), { product });
            lines.append(l);
            total += l.amount();
        }
        SaleRecord s;
        s.customerId = customerId;
        s.userId = QStringLiteral("admin");
        s.totalAmount = total;
        // A positive customer id makes a credit (account) sale with no payment; -1 makes a cash
        // sale paid in full.
        s.credit = customerId > 0;
        s.totalPayment = s.credit ? Money() : total;
        const WriteResult w = WriteSale(&db(), s, lines);
        Sold out;
        // On failure the reason is logged and an empty Sold is returned, so the caller's own
        // checks on saleId report the failure.
        if (!w.ok()) {
            qWarning("sale not written: %s", qPrintable(SaleNotWrittenMessage(w)));
            return out;
        }
        out.saleId = w.saleId;
        // Line ids are taken in the order ReadSaleItems lists them, and request() and the tests
        // index lines by that same order.
        for (const SaleItemRow& r : ReadSaleItems(db(), w.saleId))
            out.items.append(r.saleItemId);
        return out;
    }

    // Pairs qty[i] with the i-th line as ReadSaleItems lists it, so qty must not have more entries
    // than the sale has lines. Lines beyond qty.size() are left out of the request.
    ReturnRequest request(const Sold& s, int customerId, const QVector<int>& qty, Money refund = Money())
    {
        ReturnRequest q;
        q.saleId = s.saleId;
        q.customerId = customerId;
        q.userId = QStringLiteral("admin");
        // The remark contains an apostrophe, and creditNotePdf expects this same remark text in
        // its PDF.
        q.remark = QStringLiteral("Wrong size, O'Neil said");
        q.refund = refund;
        const QVector<SaleItemRow> rows = ReadSaleItems(db(), s.saleId);
        for (int i = 0; i < qty.size(); ++i) {
            const SaleItemRow& r = rows.at(i);
            // Each line carries the returnable count, adjustment and price sold read at this
            // moment, so a request built after an earlier return reflects what is left to return.
            q.lines.append({ r.saleItemId, r.productId, r.description, r.returnable(), qty.at(i),
                r.adjustment, r.priceSold });
        }
        return q;
    }

    // A receipt already on the customer's account (a payment), leaving the balance given.
    void payment(int customerId, const char* amount, const char* balanceAfter)
    {
        // Writes the receipt directly, with the balance after it given by the caller, so the next
        // ledger row starts from that balance. For example, paying 70.00 on 90.00 leaves 20.00.
        // The insert must report exactly one row.
        QVERIFY(db().execute(QStringLiteral(
                                 "INSERT INTO RECEIVABLE_RECEIVED (AMOUNT, CUSTOMER_ID, BALANCE_RECEIVABLE) "
                                 "VALUES (?, ?, ?)"),
                    { amount, customerId, balanceAfter })
            == 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pdfDir.isValid());
        // Reports write into the temporary folder, read their templates from ZENTORO_BIN_DIR and
        // use the test database file. creditNotePdf needs all three to be set.
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(m_pdfDir.path()));
        QVERIFY(m_shop.open());
        zo::AppFolder = qEnvironmentVariable("ZENTORO_BIN_DIR");
        zo::ReportDBPath = m_shop.fx->dbPath;
        // A top-level category with an empty parent, and a sub-category under it.
        const int top = AddCategory("Brake", "BR", QString());
        m_sub = AddCategory("Pads", "PD", QString::number(top));
        m_brand = AddBrand("O'Ryan", "OR");
        Product pad;
        pad.description = QStringLiteral("Pad 'Front' set");
        pad.categoryId = m_sub;
        pad.brandId = m_brand;
        pad.vendorPartId = QStringLiteral("X'12");
        pad.unitPrice = QStringLiteral("50.00");
        pad.minPrice = QStringLiteral("40.00");
        pad.tagPrice = QStringLiteral("60.00");
        m_pad = AddProduct(pad);
        // The disc copies the pad's category, brand and tag price, and changes only its
        // description, part id, unit price and minimum price.
        Product disc = pad;
        disc.description = QStringLiteral("Disc rotor");
        disc.vendorPartId = QStringLiteral("DR-7");
        disc.unitPrice = QStringLiteral("30.00");
        disc.minPrice = QStringLiteral("20.00");
        m_disc = AddProduct(disc);
        QVERIFY(m_pad > 0 && m_disc > 0);
    }

    void figures_data()
    {
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("refund");
        // Lines of 150.00 in all.
        QTest::newRow("cash refunds all") << false << "0" << false << "0.00"
                                          << "150.00";
        // An account return when 100 is owed, with the refund left as opened: all 150.00 is
        // credited, the balance becomes 100 - 150 = -50.00 and nothing is refunded.
        QTest::newRow("account, opening, more than owed") << true << "100" << false << "-50.00"
                                                          << "0.00";
        // With changed set, the part above what is owed, 150 - 100 = 50.00, is refunded and the
        // balance stops at 0.00.
        QTest::newRow("account, changed, excess refunded") << true << "100" << true << "0.00"
                                                           << "50.00";
        // 200.50 owed is more than the 150.00 returned, so the balance falls to 200.50 - 150 =
        // 50.50 and nothing is refunded.
        QTest::newRow("account, changed, within balance") << true << "200.50" << true << "50.50"
                                                          << "0.00";
        // With nothing owed, all 150.00 is refunded and the balance stays at 0.00.
        QTest::newRow("account, nothing owed") << true << "0" << true << "0.00"
                                               << "150.00";
    }
    void figures()
    {
        QFETCH(bool, account);
        QFETCH(QString, outstanding);
        QFETCH(bool, changed);
        QFETCH(QString, balance);
        QFETCH(QString, refund);
        const QVector<ReturnLine> lines
            = { { 1, 1, "a", 3, 2, Money(), m("45.00") }, { 2, 2, "b", 1, 1, Money(), m("60.00") } };
        const ReturnFigures f = ComputeReturnFigures(lines, account, *Money::parse(outstanding), changed);
        QCOMPARE(f.total.toText(), QString("150.00"));
        QVERIFY(f.doneEnabled);
        // newBalance is compared only for account returns; the cash row's balance column is never
        // read.
        if (account)
            QCOMPARE(f.newBalance.toText(), balance);
        QCOMPARE(f.refund.toText(), refund);
    }

    void quantityClamp()
    {
        // An empty or zero entry becomes 1, and a value above the returnable count (here 3) is cut
        // down to it, so "9" gives 3.
        QCOMPARE(ClampReturnQty("", 3), 1);
        QCOMPARE(ClampReturnQty("0", 3), 1);
        QCOMPARE(ClampReturnQty("2", 3), 2);
        QCOMPARE(ClampReturnQty("9", 3), 3);
    }

    // A cash sale of 5 returned in two steps: the whole value refunded, no ledger row, each piece
    // back as a unit of its own batch; a third return of more than is left is refused whole.
    void cashSaleReturnedInSteps()
    {
        const Sold s = sell(-1, { { m_pad, 5 } });
        QVERIFY(s.saleId > 0);
        // All 5 units sell() added were sold, so none are left in stock.
        QCOMPARE(units(m_pad), 0);
        // Receipt rows are counted first because a cash return must not add any.
        const int receipts = Count("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED");

        const ReturnResult r = RecordReturn(db(), request(s, -1, { 2 }));
        QVERIFY2(r.ok(), qPrintable(ReturnNotRecordedMessage(r)));
        // Two pads at 50.00 make a credit note total of 100.00, and a cash return refunds all of
        // it.
        QCOMPARE(one("SELECT TOTAL || '|' || REFUNDED || '|' || USER_ID FROM CREDIT_NOTE WHERE ID = ?",
                     { r.creditNoteId }),
            QString("100.00|100.00|admin"));
        QCOMPARE(Count("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED"), receipts);
        // Count returns the query's single value, so here it gives the SALE_RETURNED id of this
        // return's row for the line.
        const int returnedId
            = Count("SELECT ID FROM SALE_RETURNED WHERE CREDIT_NOTE_ID = ? AND SALE_ITEM_ID = ? AND "
                    "QUANTITY = 2",
                { r.creditNoteId, s.items[0] });
        QVERIFY(returnedId > 0);
        // The sale line now points to its return row.
        QCOMPARE(Count("SELECT SALE_RETURNED_ID FROM SALE_ITEM WHERE ID = ?", { s.items[0] }), returnedId);
        // Each returned piece is a PRODUCT_ITEM row of its own, in a batch named "<product id>-<14
        // digits>-returned", with an empty barcode, supplier -1 and a link to the return row.
        auto back = db().query(
            "SELECT BATCH_ID, BARCODE, SUPPLIER_ID, SALE_RETURNED_ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?",
            { m_pad });
        QCOMPARE(back->recordCount(), 2);
        for (back->first(); !back->eof(); back->next()) {
            QVERIFY2(QRegularExpression(QString("^%1-\\d{14}-returned$").arg(m_pad))
                         .match(back->field("BATCH_ID").asString())
                         .hasMatch(),
                qPrintable(back->field("BATCH_ID").asString()));
            QCOMPARE(back->field("BARCODE").asString(), QString());
            QCOMPARE(back->field("SUPPLIER_ID").asInteger(), -1);
            QCOMPARE(back->field("SALE_RETURNED_ID").asInteger(), returnedId);
        }

        // 3 are left: 4 is refused and writes nothing, 0 too; 3 goes through.
        const int notes = Count("SELECT COUNT(*) FROM CREDIT_NOTE");
        // 4 is more than the 3 left and 0 returns nothing; both are refused with BadQuantity. The
        // counts that follow show that neither wrote a credit note or stock.
        for (int qty : { 4, 0 }) {
            const ReturnResult bad = RecordReturn(db(), request(s, -1, { qty }));
            QCOMPARE(int(bad.status), int(ReturnStatus::BadQuantity));
        }
        QCOMPARE(Count("SELECT COUNT(*) FROM CREDIT_NOTE"), notes);
        QCOMPARE(units(m_pad), 2);
        // Returning the remaining 3 brings the stock back to 5 and the line's returned count to 5.
        const ReturnResult rest = RecordReturn(db(), request(s, -1, { 3 }));
        QVERIFY(rest.ok());
        QCOMPARE(units(m_pad), 5);
        QCOMPARE(ReadSaleItems(db(), s.saleId).first().qtyReturned, 5);
        // No transaction is left open after the refused and accepted returns.
        QVERIFY(!db().inTransaction());
    }

    // Account sales: the receipt credits what was not refunded, and the balance after it is the
    // outstanding balance before it less that amount.
    void accountReturnsCreditTheLedger_data()
    {
        QTest::addColumn<QString>("paid"); // a payment before the return ("" none)
        QTest::addColumn<QString>("balancePaid"); // the balance that payment left
        QTest::addColumn<int>("qty"); // discs of 30.00 returned (3 sold: 90.00)
        QTest::addColumn<QString>("refund"); // as the dialog shows it
        QTest::addColumn<QString>("credited"); // AMOUNT
        QTest::addColumn<QString>("balance"); // BALANCE_RECEIVABLE
        // With no payment, the sale's 90.00 is owed; returning one disc credits 30.00 and leaves
        // 60.00.
        QTest::newRow("within the balance") << ""
                                            << "" << 1 << "0.00"
                                            << "30.00"
                                            << "60.00";
        // A 70.00 payment leaves 20.00 owed. Returning 2 discs credits all 60.00, so the balance
        // becomes 20 - 60 = -40.00.
        QTest::newRow("larger than owed, as opened") << "70.00"
                                                     << "20.00" << 2 << "0.00"
                                                     << "60.00"
                                                     << "-40.00";
        // The same return with 40.00 refunded credits only 60 - 40 = 20.00, which brings the
        // balance to exactly 0.00.
        QTest::newRow("larger than owed, excess refunded") << "70.00"
                                                           << "20.00" << 2 << "40.00"
                                                           << "20.00"
                                                           << "0.00";
        // With everything paid, all 90.00 is refunded, so the receipt credits 0.00 and the balance
        // stays at 0.00.
        QTest::newRow("all, nothing owed any more") << "90.00"
                                                    << "0.00" << 3 << "90.00"
                                                    << "0.00"
                                                    << "0.00";
    }
    void accountReturnsCreditTheLedger()
    {
        QFETCH(QString, paid);
        QFETCH(QString, balancePaid);
        QFETCH(int, qty);
        QFETCH(QString, refund);
        QFETCH(QString, credited);
        QFETCH(QString, balance);
        // A new customer for each data row, named with the row's tag, so each row's ledger starts
        // with only its own sale.
        const int customer = AddCustomer(QStringLiteral("O'Neil Motor %1").arg(QTest::currentDataTag()));
        const Sold s = sell(customer, { { m_disc, 3 } });
        QVERIFY(s.saleId > 0);
        // A payment row is written only when the data row gives one.
        if (!paid.isEmpty())
            payment(customer, qPrintable(paid), qPrintable(balancePaid));
        const int stock = units(m_disc);

        // The refund is the dialog's figure from the data row; "0.00" puts the whole value on the
        // account.
        const ReturnResult r = RecordReturn(db(), request(s, customer, { qty }, *Money::parse(refund)));
        QVERIFY2(r.ok(), qPrintable(ReturnNotRecordedMessage(r)));
        // TOTAL is 30.00 per disc returned, so 2 discs with 40.00 refunded read "60.00|40.00".
        QCOMPARE(one("SELECT TOTAL || '|' || REFUNDED FROM CREDIT_NOTE WHERE ID = ?", { r.creditNoteId }),
            Money::fromCents(3000 * qty).toText() + "|" + refund);
        auto receipt
            = db().query("SELECT AMOUNT, BALANCE_RECEIVABLE, CUSTOMER_ID FROM RECEIVABLE_RECEIVED WHERE "
                         "CREDIT_NOTE_ID = ?",
                { r.creditNoteId });
        // Exactly one receipt row is tied to the credit note, even when it credits 0.00.
        QCOMPARE(receipt->recordCount(), 1);
        QCOMPARE(receipt->field("AMOUNT").asMoney().toText(), credited);
        QCOMPARE(receipt->field("BALANCE_RECEIVABLE").asMoney().toText(), balance);
        QCOMPARE(receipt->field("CUSTOMER_ID").asInteger(), customer);
        // The ledger's current outstanding balance equals the BALANCE_RECEIVABLE of that newest
        // receipt.
        QCOMPARE(CustomerLedger(&db()).currentOutstanding(customer)->toText(), balance);
        QCOMPARE(units(m_disc), stock + qty);
    }

    void refusedReturnsWriteNothing()
    {
        const Sold s = sell(-1, { { m_disc, 1 } });
        const int notes = Count("SELECT COUNT(*) FROM CREDIT_NOTE");
        // A transaction opened by the caller makes RecordReturn refuse with TransactionOpen and a
        // creditNoteId of 0. The rollback happens before the checks so no transaction outlives the
        // slot.
        QVERIFY(db().startTransaction());
        const ReturnResult open = RecordReturn(db(), request(s, -1, { 1 }));
        QVERIFY(db().rollback());
        QCOMPARE(int(open.status), int(ReturnStatus::TransactionOpen));
        QCOMPARE(open.creditNoteId, 0);
        // A refund of 30.01 is more than a one-disc return worth 30.00, so it is refused with
        // BadRefund.
        ReturnRequest tooMuch = request(s, 5, { 1 }, m("30.01"));
        QCOMPARE(int(RecordReturn(db(), tooMuch).status), int(ReturnStatus::BadRefund));
        ReturnRequest foreign = request(s, -1, { 1 });
        foreign.saleId = s.saleId + 1000; // the line does not belong to that sale
        // A sale id that does not own the line is reported as BadQuantity.
        QCOMPARE(int(RecordReturn(db(), foreign).status), int(ReturnStatus::BadQuantity));
        // None of the three refusals wrote a credit note or a return row.
        QCOMPARE(Count("SELECT COUNT(*) FROM CREDIT_NOTE"), notes);
        QCOMPARE(Count("SELECT COUNT(*) FROM SALE_RETURNED WHERE SALE_ITEM_ID = ?", { s.items[0] }), 0);
    }

    // A credit sale of 2 pads and 1 disc (130.00): deleting the disc line re-stocks it and brings
    // the sale and its receivable to 100.00; deleting the rest removes both rows.
    void deleteTodaysSale()
    {
        const int customer = AddCustomer(QStringLiteral("Delete Co"));
        const Sold s = sell(customer, { { m_pad, 2 }, { m_disc, 1 } });
        QVERIFY(s.saleId > 0);
        const int pads = units(m_pad), discs = units(m_disc);
        // Deletes the disc line (30.00) from the 130.00 sale; the date passed must be the sale's
        // day.
        CorrectionResult r = DeleteSaleItems(db(), s.saleId, { s.items[1] }, QDate::currentDate());
        QVERIFY2(r.ok(), qPrintable(CorrectionNotMadeMessage(r, "Delete")));
        QCOMPARE(r.newTotal.toText(), QString("100.00"));
        QCOMPARE(units(m_disc), discs + 1);
        // The deleted disc comes back in a "-returned" batch with supplier -1, like a returned
        // unit, but with no SALE_RETURNED link because no return row is written.
        QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? AND SUPPLIER_ID = -1 AND "
                       "BATCH_ID LIKE '%-returned' AND SALE_RETURNED_ID IS NULL",
                     { m_disc })
                >= 1,
            true);
        QCOMPARE(
            money("SELECT TOTAL_AMOUNT FROM SALE WHERE ID = ?", { s.saleId }).toText(), QString("100.00"));
        // The receivable row and the customer's outstanding balance follow the sale's new total.
        QCOMPARE(money("SELECT AMOUNT FROM ACCOUNT_RECEIVABLE WHERE SALE_ID = ?", { s.saleId }).toText(),
            QString("100.00"));
        QCOMPARE(CustomerLedger(&db()).currentOutstanding(customer)->toText(), QString("100.00"));

        // Deleting the last line deletes the sale itself, which saleDeleted reports, along with
        // its receivable; the customer's balance drops to 0.00.
        r = DeleteSaleItems(db(), s.saleId, { s.items[0] }, QDate::currentDate());
        QVERIFY(r.ok());
        QVERIFY(r.saleDeleted);
        QCOMPARE(units(m_pad), pads + 2);
        QCOMPARE(Count("SELECT COUNT(*) FROM SALE WHERE ID = ?", { s.saleId }), 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID = ?", { s.saleId }), 0);
        QCOMPARE(CustomerLedger(&db()).currentOutstanding(customer)->toText(), QString("0.00"));
    }

    // Refusals leave the sale, its lines and the stock as they were.
    void refusedCorrections()
    {
        const QDate today = QDate::currentDate();
        // A line partly returned: the whole delete is refused, the other chosen line stays too.
        const Sold cash = sell(-1, { { m_pad, 2 }, { m_disc, 1 } });
        QVERIFY(RecordReturn(db(), request(cash, -1, { 1 })).ok());
        const int pads = units(m_pad), discs = units(m_disc);
        // The disc line comes first in the list and could be deleted on its own, yet the returned
        // pad line makes the whole call refuse.
        CorrectionResult r = DeleteSaleItems(db(), cash.saleId, { cash.items[1], cash.items[0] }, today);
        QCOMPARE(int(r.status), int(CorrectionStatus::LineReturned));
        // Editing the partly returned line is refused with the same status.
        QCOMPARE(int(EditSaleItem(db(), cash.saleId, cash.items[0], 1, Money(), today).status),
            int(CorrectionStatus::LineReturned));
        // Both lines and both products' stock are as they were before the refusals.
        QCOMPARE(Count("SELECT COUNT(*) FROM SALE_ITEM WHERE SALE_ID = ?", { cash.saleId }), 2);
        QCOMPARE(units(m_pad), pads);
        QCOMPARE(units(m_disc), discs);

        // A sale of another day.
        QCOMPARE(int(DeleteSaleItems(db(), cash.saleId, { cash.items[1] }, today.addDays(1)).status),
            int(CorrectionStatus::NotToday));
        // A customer who paid after the sale.
        const int customer = AddCustomer(QStringLiteral("Paid Later"));
        // A payment written after the credit sale counts as later activity on the account, and
        // that blocks deleting the sale.
        const Sold credit = sell(customer, { { m_disc, 1 } });
        payment(customer, "30.00", "0.00");
        QCOMPARE(int(DeleteSaleItems(db(), credit.saleId, credit.items, today).status),
            int(CorrectionStatus::LaterActivity));
        // Another save holding the transaction.
        QVERIFY(db().startTransaction());
        // An open transaction makes the delete refuse. Rolling it back straight after keeps the
        // database usable for later slots.
        r = DeleteSaleItems(db(), cash.saleId, { cash.items[1] }, today);
        QVERIFY(db().rollback());
        QCOMPARE(int(r.status), int(CorrectionStatus::TransactionOpen));
        QCOMPARE(Count("SELECT COUNT(*) FROM SALE_ITEM WHERE SALE_ID = ?", { cash.saleId }), 2);
    }

    // Editing 5 pads at 50.00 to 3 at 48.00: 2 units back, the grand total 144.00, and a cash
    // sale's payment follows it; a credit sale's receivable follows it instead.
    void editTodaysSale()
    {
        const QDate today = QDate::currentDate();
        const Sold cash = sell(-1, { { m_pad, 5 }, { m_disc, 1 } });
        const int pads = units(m_pad);
        // Quantity 3 with an adjustment of -2.00 sells each pad at 48.00. The line comes to
        // 144.00, and with the 30.00 disc the sale totals 174.00.
        CorrectionResult r = EditSaleItem(db(), cash.saleId, cash.items[0], 3, m("-2.00"), today);
        QVERIFY2(r.ok(), qPrintable(CorrectionNotMadeMessage(r, "Edit")));
        // Going from 5 pads to 3 puts 2 units back in stock.
        QCOMPARE(r.unitsRestocked, 2);
        QCOMPARE(units(m_pad), pads + 2);
        QCOMPARE(one("SELECT QUANTITY || '|' || PRICE_SOLD || '|' || DISCOUNT FROM SALE_ITEM WHERE ID = ?",
                     { cash.items[0] }),
            QString("3|48.00|-2.00"));
        const DaySale sale = ReadSale(db(), cash.saleId);
        // On a cash sale the payment is moved to the new total, so no balance is returned.
        QCOMPARE(sale.totalAmount.toText(), QString("174.00"));
        QCOMPARE(sale.totalPayment.toText(), QString("174.00"));
        QCOMPARE(sale.balanceReturned().toText(), QString("0.00"));

        // Raising the line to 4, above its current 3, is refused with BadQuantity.
        QCOMPARE(int(EditSaleItem(db(), cash.saleId, cash.items[0], 4, m("-2.00"), today).status),
            int(CorrectionStatus::BadQuantity));
        // Asking for the values the line already has gives NothingChanged.
        QCOMPARE(int(EditSaleItem(db(), cash.saleId, cash.items[0], 3, m("-2.00"), today).status),
            int(CorrectionStatus::NothingChanged));

        const int customer = AddCustomer(QStringLiteral("Edit Co"));
        const Sold credit = sell(customer, { { m_disc, 2 } });
        r = EditSaleItem(db(), credit.saleId, credit.items[0], 2, m("5.00"), today);
        QVERIFY(r.ok());
        QCOMPARE(money("SELECT AMOUNT FROM ACCOUNT_RECEIVABLE WHERE SALE_ID = ?", { credit.saleId }).toText(),
            QString("70.00"));
        QCOMPARE(ReadSale(db(), credit.saleId).totalPayment.toText(), QString("0.00"));
    }

    // A returned unit the database refuses: the return, the delete and the edit each roll back
    // whole, leaving the sale, its lines, the ledger and the stock as they were.
    void refusedUnitRollsBackEverything()
    {
        const QDate today = QDate::currentDate();
        const int customer = AddCustomer(QStringLiteral("Rollback Co"));
        const Sold s = sell(customer, { { m_pad, 3 } });
        QVERIFY(s.saleId > 0);
        // The exception and trigger reject any new PRODUCT_ITEM in a "-returned" batch, so each
        // operation fails at its re-stocking step after its earlier writes.
        QVERIFY(db().execute("CREATE EXCEPTION E_UNIT_REFUSED 'unit refused'") >= 0);
        QVERIFY(db().execute(
                    "CREATE TRIGGER TRG_UNIT_REFUSED FOR PRODUCT_ITEM ACTIVE BEFORE INSERT POSITION 99 AS "
                    "BEGIN IF (NEW.BATCH_ID LIKE '%-returned') THEN EXCEPTION E_UNIT_REFUSED; END")
            >= 0);
        // Counts are taken after the trigger exists and before any of the three attempts.
        const int pads = units(m_pad), notes = Count("SELECT COUNT(*) FROM CREDIT_NOTE"),
                  receipts = Count("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED");

        const ReturnResult r = RecordReturn(db(), request(s, customer, { 1 }));
        QCOMPARE(int(r.status), int(ReturnStatus::StockFailed));
        // The database's own message is passed back in dbError.
        QVERIFY2(r.dbError.contains("unit refused"), qPrintable(r.dbError));
        // Delete and edit also re-stock, hit the same trigger and report StockFailed.
        QCOMPARE(
            int(DeleteSaleItems(db(), s.saleId, s.items, today).status), int(CorrectionStatus::StockFailed));
        QCOMPARE(int(EditSaleItem(db(), s.saleId, s.items[0], 1, Money(), today).status),
            int(CorrectionStatus::StockFailed));
        QVERIFY(!db().inTransaction());

        // The trigger and exception are dropped so later slots can re-stock again.
        QVERIFY(db().execute("DROP TRIGGER TRG_UNIT_REFUSED") >= 0);
        QVERIFY(db().execute("DROP EXCEPTION E_UNIT_REFUSED") >= 0);
        // None of the three attempts left anything: stock, notes, receipts, return rows, the line
        // and the sale and receivable totals are still those of 3 pads at 50.00.
        QCOMPARE(units(m_pad), pads);
        QCOMPARE(Count("SELECT COUNT(*) FROM CREDIT_NOTE"), notes);
        QCOMPARE(Count("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(Count("SELECT COUNT(*) FROM SALE_RETURNED WHERE SALE_ITEM_ID = ?", { s.items[0] }), 0);
        QCOMPARE(one("SELECT QUANTITY || '|' || PRICE_SOLD FROM SALE_ITEM WHERE ID = ?", { s.items[0] }),
            QString("3|50.00"));
        QCOMPARE(
            money("SELECT TOTAL_AMOUNT FROM SALE WHERE ID = ?", { s.saleId }).toText(), QString("150.00"));
        QCOMPARE(money("SELECT AMOUNT FROM ACCOUNT_RECEIVABLE WHERE SALE_ID = ?", { s.saleId }).toText(),
            QString("150.00"));
    }

    void dayListAndSummary()
    {
        const QDate today = QDate::currentDate();
        // Uses the sales earlier slots wrote today, so this slot depends on running after them.
        const QVector<DaySale> sales = ReadDaySales(db(), today);
        QVERIFY(!sales.isEmpty());
        // Four hundred days back this database holds no sales, so the list is empty.
        QVERIFY(ReadDaySales(db(), today.addDays(-400)).isEmpty());
        Money cashSales;
        // Payment type 0 counts as cash here; the summary's cashSales must equal the same sum.
        for (const DaySale& s : sales)
            if (s.paymentType == 0)
                cashSales += s.totalAmount;
        const DaySummary sum = ReadDaySummary(db(), today);
        QCOMPARE(sum.cashSales, cashSales);
        // Refunds are compared with the sum over all credit notes, which holds because every note
        // written so far is dated today.
        QCOMPARE(sum.refunded, money("SELECT SUM(REFUNDED) FROM CREDIT_NOTE", {}));
        // Payments count as collected, credited returns do not.
        QCOMPARE(sum.collected,
            money("SELECT SUM(AMOUNT) FROM RECEIVABLE_RECEIVED WHERE CREDIT_NOTE_ID IS NULL", {}));
        // cash() is cash sales less refunds plus collections.
        QCOMPARE(sum.cash(), sum.cashSales - sum.refunded + sum.collected);
        // A day with nothing on it gives a default Money for cash().
        const DaySummary none = ReadDaySummary(db(), today.addDays(-400));
        QCOMPARE(none.cash(), Money());
    }

    void lowMargin_data()
    {
        QTest::addColumn<QString>("minPrice");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<bool>("low");
        // A minimum of 40.00 plus 10 percent gives a threshold of 44.00: a price at it counts as
        // low, one cent above it does not.
        QTest::newRow("above the margin") << "40.00"
                                          << "10"
                                          << "44.01" << false;
        QTest::newRow("at the margin") << "40.00"
                                       << "10"
                                       << "44.00" << true;
        // At 0 percent the threshold is the minimum itself, so 39.99 is low.
        QTest::newRow("below minimum") << "40.00"
                                       << "0"
                                       << "39.99" << true;
    }
    void lowMargin()
    {
        QFETCH(QString, minPrice);
        QFETCH(QString, percent);
        QFETCH(QString, sold);
        QFETCH(bool, low);
        QCOMPARE(IsLowMarginPrice(*Money::parse(minPrice), *Money::parse(percent), *Money::parse(sold)), low);
    }

    void itemSearch_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("found");
        // The keywords are lower case while the stored values are X'12, O'Ryan and Pads, so
        // matching must ignore case and treat the quotes as plain text.
        QTest::newRow("vendor part id with a quote") << "x'12" << int(SearchKind::VendorPartId) << true;
        QTest::newRow("description with quotes") << "'front'" << int(SearchKind::Description) << true;
        QTest::newRow("brand with a quote") << "o'ryan" << int(SearchKind::Brand) << true;
        QTest::newRow("category") << "pads" << int(SearchKind::Category) << true;
        // The customers named "O'Neil Motor …" come from accountReturnsCreditTheLedger.
        QTest::newRow("customer name with a quote") << "O'Neil" << int(SearchKind::CustomerName) << true;
        QTest::newRow("all, text keyword") << "X'12" << int(SearchKind::All) << true;
        // A quantity search with a keyword that is not a number finds nothing, yet the call still
        // returns true.
        QTest::newRow("quantity not a number") << "x'12" << int(SearchKind::Qty) << false;
        // A keyword that looks like SQL finds nothing, and the search still returns true.
        QTest::newRow("nothing") << "'; DROP" << int(SearchKind::Description) << false;
    }
    void itemSearch()
    {
        QFETCH(QString, keyword);
        QFETCH(int, kind);
        QFETCH(bool, found);
        QVector<SaleItemHit> hits;
        // The callback returns true to keep receiving rows, and the search itself must report
        // success.
        QVERIFY(SearchSaleItems(db(), keyword, SearchKind(kind), [&](const SaleItemHit& h) {
            hits.append(h);
            return true;
        }));
        QCOMPARE(!hits.isEmpty(), found);
        QSet<int> lines;
        for (const SaleItemHit& h : hits) {
            QVERIFY(!lines.contains(h.saleItemId)); // once each, also under "All"
            lines.insert(h.saleItemId);
            // The pad's caption joins its parent category's name and its own with " > ".
            if (h.productId == m_pad) {
                QCOMPARE(h.category, QString("Brake > Pads"));
                QCOMPARE(h.brand, QString("O'Ryan"));
            }
        }
    }

    void itemSearchBySaleAndStop()
    {
        const Sold s = sell(-1, { { m_pad, 1 }, { m_disc, 1 } });
        QVector<SaleItemHit> hits;
        QVERIFY(
            SearchSaleItems(db(), QString::number(s.saleId), SearchKind::SaleId, [&](const SaleItemHit& h) {
                hits.append(h);
                return true;
            }));
        // Both lines of the sale are found, and a cash sale's hit has an empty customer.
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits[0].saleId, s.saleId);
        QCOMPARE(hits[0].customer, QString());
        int seen = 0;
        // The callback returns false on the second row, so the search stops and the callback runs
        // exactly twice.
        SearchSaleItems(
            db(), QStringLiteral("a"), SearchKind::All, [&](const SaleItemHit&) { return ++seen < 2; });
        QCOMPARE(seen, 2);
    }

    // The parent of a sub-category is the category whose id, as text, equals PARENT_HIERARCHY
    // (trailing blanks aside, as the database compares); otherwise the caption is the name alone.
    void itemSearchParentCaption_data()
    {
        QTest::addColumn<QString>("parent"); // "top" stands for the top-level category's id
        QTest::addColumn<QString>("caption");
        QTest::newRow("sub-category") << "top"
                                      << "Brake > Liners";
        // A trailing blank still matches because the database compares text padded with blanks; a
        // leading blank does not.
        QTest::newRow("trailing blank") << "top "
                                        << "Brake > Liners";
        QTest::newRow("leading blank") << " top"
                                       << "Liners";
        // A leading zero makes the text differ from the id even though the number is the same.
        QTest::newRow("leading zero") << "0top"
                                      << "Liners";
        QTest::newRow("missing parent") << "999999"
                                        << "Liners";
        QTest::newRow("not a number") << "topx"
                                      << "Liners";
        QTest::newRow("negative") << "-top"
                                  << "Liners";
        // A number too large for an id, and 50 non-ASCII letters, must leave the caption as the
        // name alone and still let the search succeed.
        QTest::newRow("beyond an id") << "99999999999"
                                      << "Liners";
        QTest::newRow("top-level, empty") << ""
                                          << "Liners";
        QTest::newRow("50 letters, not ASCII") << QString(50, QChar(0xE9)) << "Liners";
    }
    void itemSearchParentCaption()
    {
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        // The sub-category's PARENT_HIERARCHY holds the top-level category's id as text, and that
        // text replaces "top" in the row's value.
        const QString top
            = one(QStringLiteral("SELECT PARENT_HIERARCHY FROM CATEGORY WHERE ID = ?"), { m_sub });
        // Each data row creates a new Liners category and product, so each row's product has its
        // own parent text.
        const int category = AddCategory("Liners", "LN", QString(parent).replace("top", top));
        const int product = AddProduct(category, m_brand, QStringLiteral("Liner"));
        // The product is given a price of 10 before it is sold.
        db().execute(QStringLiteral("UPDATE PRODUCT SET UNIT_PRICE = 10 WHERE ID = ?"), { product });
        const Sold s = sell(-1, { { product, 1 } });
        QVector<SaleItemHit> hits;
        // A search by product id finds this row's single line with the caption the row expects.
        QVERIFY(
            SearchSaleItems(db(), QString::number(product), SearchKind::ProductId, [&](const SaleItemHit& h) {
                hits.append(h);
                return true;
            }));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].saleItemId, s.items[0]);
        QCOMPARE(hits[0].category, caption);
        hits.clear();
        // A category search also finds the Liners lines of earlier rows, so only the last hit is
        // checked as this row's line.
        QVERIFY(
            SearchSaleItems(db(), QStringLiteral("liners"), SearchKind::Category, [&](const SaleItemHit& h) {
                hits.append(h);
                return true;
            }));
        QVERIFY(!hits.isEmpty());
        QCOMPARE(hits.last().category, caption);
    }

    // Each kind finds its lines; "All" finds each line once, under the first kind that finds it
    // (vendor part id before description), and lists them in that order; Stop between rows ends
    // it.
    void itemSearchOrderOfKinds()
    {
        Product p;
        p.categoryId = m_sub;
        p.brandId = m_brand;
        p.unitPrice = QStringLiteral("10.00");
        p.description = QStringLiteral("Zq gasket");
        p.vendorPartId = QStringLiteral("G-1");
        // "zq" appears in the description of all four products. It is also in the part id of ZQ-9
        // and ZQ-8, and in the category of the last two.
        const int byDescription = AddProduct(p);
        p.description = QStringLiteral("Washer zq");
        p.vendorPartId = QStringLiteral("ZQ-9");
        const int byVendor = AddProduct(p);
        p.categoryId = AddCategory("Zq liners", "ZL", QString());
        p.description = QStringLiteral("Zq liner");
        p.vendorPartId = QStringLiteral("L-1");
        const int byCategory = AddProduct(p);
        p.vendorPartId = QStringLiteral("ZQ-8");
        const int byCategoryAndVendor = AddProduct(p);
        // a sells the description product and the vendor product, b sells the description product
        // again, and c sells the two products in the Zq category.
        const Sold a = sell(-1, { { byDescription, 1 }, { byVendor, 1 } });
        const Sold b = sell(-1, { { byDescription, 2 } });
        const Sold c = sell(-1, { { byCategory, 1 }, { byCategoryAndVendor, 1 } });
        // The lines found, in the order of ListedBefore, each with the kind that found it.
        auto found = [](SearchKind kind) {
            QVector<SaleItemHit> hits;
            // The keyword "zQ" is in mixed case, so each kind must match regardless of case.
            SearchSaleItems(db(), QStringLiteral("zQ"), kind, [&](const SaleItemHit& h) {
                hits.append(h);
                return true;
            });
            std::stable_sort(hits.begin(), hits.end(), ListedBefore);
            QVector<QPair<int, SearchKind>> out;
            for (const SaleItemHit& h : std::as_const(hits))
                out.append({ h.saleItemId, h.foundBy });
            return out;
        };
        using Found = QVector<QPair<int, SearchKind>>;
        const SearchKind vendor = SearchKind::VendorPartId, category = SearchKind::Category,
                         description = SearchKind::Description;
        // Every description contains zq, so a description search finds all five lines.
        QCOMPARE(found(description),
            (Found { { a.items[0], description }, { a.items[1], description }, { b.items[0], description },
                { c.items[0], description }, { c.items[1], description } }));
        // Only ZQ-9 and ZQ-8 carry it in the part id.
        QCOMPARE(found(vendor), (Found { { a.items[1], vendor }, { c.items[1], vendor } }));
        // Only the two products in the "Zq liners" category match by category.
        QCOMPARE(found(category), (Found { { c.items[0], category }, { c.items[1], category } }));
        // Under All, c.items[1] is found by both part id and category and keeps vendor, the first
        // kind. c.items[0] follows by category, then the description-only lines a.items[0] and
        // b.items[0].
        QCOMPARE(found(SearchKind::All),
            (Found { { a.items[1], vendor }, { c.items[1], vendor }, { c.items[0], category },
                { a.items[0], description }, { b.items[0], description } }));
        // Stop after two rows: no row more comes, and the two are two lines of the whole result,
        // each under the kind that finds it there (which two depends on the order of the scan).
        const Found all = found(SearchKind::All);
        Found seen;
        SearchSaleItems(db(), QStringLiteral("zQ"), SearchKind::All, [&](const SaleItemHit& h) {
            seen.append({ h.saleItemId, h.foundBy });
            return seen.size() < 2;
        });
        // The callback returns false on the second row, so exactly two rows arrive; they are
        // different lines and both belong to the full result.
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].first != seen[1].first);
        QVERIFY(all.contains(seen[0]) && all.contains(seen[1]));
    }

    // A day is the sales from its midnight up to the next: 23:59:59 belongs to it, the next
    // 00:00:00 does not; the summary sums the same moments.
    void dayBoundaries()
    {
        const QDate day(2031, 5, 14);
        const int customer = AddCustomer(QStringLiteral("Day Boundary"));
        struct At {
            const char* time;
            const char* amount;
        };
        // The amounts are powers of ten, so each total shows which moments were counted: 10 + 100
        // + 1000 = 1110.00 means the three moments of that day and neither neighbour.
        const At moments[] = { { "2031-05-13 23:59:59", "1.00" }, { "2031-05-14 00:00:00", "10.00" },
            { "2031-05-14 12:30:00", "100.00" }, { "2031-05-14 23:59:59", "1000.00" },
            { "2031-05-15 00:00:00", "10000.00" } };
        QVector<int> ids;
        for (const At& at : moments) {
            const QDateTime t = QDateTime::fromString(QLatin1String(at.time), "yyyy-MM-dd hh:mm:ss");
            // A sale, a credit note and a receipt are inserted directly at each moment, so the
            // three tables share the same times and amounts.
            ids << int(db().insertReturningId(
                QStringLiteral(
                    "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                    "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (-1, 'admin', ?, 0, 0, "
                    "?, 'Walk-in', ?) RETURNING ID"),
                { at.amount, at.amount, t }));
            QVERIFY(
                db().execute(QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, DATE_TIME_CREATED) "
                                            "VALUES (?, ?, ?)"),
                    { at.amount, at.amount, t })
                == 1);
            QVERIFY(db().execute(QStringLiteral("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, "
                                                "DATE_RECEIVED) VALUES (?, ?, ?)"),
                        { customer, at.amount, t })
                == 1);
        }
        QVector<int> listed;
        for (const DaySale& s : ReadDaySales(db(), day))
            listed << s.id;
        // Only the three sales of the day are listed, in the order of their times.
        QCOMPARE(listed, (QVector<int> { ids[1], ids[2], ids[3] }));
        const DaySummary sum = ReadDaySummary(db(), day);
        // The summary's sales, refunds and collections each count the same three moments.
        QCOMPARE(sum.cashSales, m("1110.00"));
        QCOMPARE(sum.refunded, m("1110.00"));
        QCOMPARE(sum.collected, m("1110.00"));
    }

    // The credit note of an account return that partly refunds, read back from its PDF.
    void creditNotePdf()
    {
        const int customer = AddCustomer(QStringLiteral("O'Neil & Sons"));
        const Sold s = sell(customer, { { m_disc, 2 } });
        // A 40.00 payment leaves 20.00 owed on the 60.00 sale. Returning both discs with 40.00
        // refunded credits the other 20.00 to the account.
        payment(customer, "40.00", "20.00");
        const ReturnResult r = RecordReturn(db(), request(s, customer, { 2 }, m("40.00")));
        QVERIFY(r.ok());
        // The credit note report is built from the creditnote.fr3 template, which must be found in
        // the application folder.
        ReportLaunch launch(zo::test::Shared(), QStringLiteral("creditnote.fr3"));
        QVERIFY2(launch.templateFound(), qPrintable(zo::AppFolder));
        // Stock ids are printed as "STK<id>" so the line text is known in advance.
        launch.setStockIdFunction(
            [](int id, const QString&, const QString&) { return QStringLiteral("STK%1").arg(id); });
        // The variables come from the return result and the given names, sale number, remark and a
        // fixed date, so the printed date can be compared.
        for (const auto& [name, value] :
            CreditNoteVariables(r, QStringLiteral("O'Neil & Sons"), QStringLiteral("admin"), s.saleId,
                QStringLiteral("Wrong size, O'Neil said"), QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12))))
            launch.setVariable(name, value);
        // preview() writes the PDF. Its pages are joined and all runs of white space collapse to
        // single blanks, so matches do not depend on line breaks.
        QVERIFY2(launch.preview(), qPrintable(launch.lastError()));
        const QString text
            = PdfPages(launch.lastOutputFile()).join(' ').replace(QRegularExpression("\\s+"), " ");
        // The previous sale number is expected zero-padded to six digits.
        for (const QString& expected :
            { QString("CREDIT NOTE"), QString("Customer: O'Neil & Sons"), QString("Sales Person: admin"),
                QString("Previous Sale No.: %1").arg(s.saleId, 6, 10, QChar('0')),
                QString("STK%1 Disc rotor 2 PC 30.00 60.00").arg(m_disc), QString("Total Returned: RM 60.00"),
                QString("Total Refund: RM 40.00"), QString("Account has been credited"),
                QString("Date: 2026-03-04 10:11:12"), QString("Remark: Wrong size, O'Neil said") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n in: " + text));
        // The fixture's message list must still be empty after the report is made.
        QVERIFY(m_shop.messages->messages.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs the slots in declaration order.
QTEST_MAIN(TestSaleReturns)
#include "tst_salereturns.moc"
