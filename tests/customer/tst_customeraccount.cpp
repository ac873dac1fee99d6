// Customer accounts against a real embedded database: discounts (whole cents, their three rows
// tied by the credit note's id), the rectification of drifted receipt balances, the cancel of
// the last payment or discount with the balances after it, and a month of customer history
// checked against a hand-computed ledger.

#include "CustomerFixture.h"
#include "customer/core/AccountDiscount.h"
#include "customer/core/CustomerHistory.h"
#include "customer/core/PaymentOverview.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/Catalogue.h"

#include <QTest>

#include <memory>

using namespace custtest;
using namespace zo::cust;
using zo::Money;

namespace {

// Parses ISO 8601 text such as "2024-01-05T10:00:00"; the helpers below bind the result as the
// row's date.
QDateTime at(const QString& iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}
// Builds Money from a decimal literal for the comparisons, and dereferences the parse result
// without a check. It is only called with well-formed literals such as "89.50" or "-1.50".
Money money(const QString& text)
{
    return *Money::parse(text);
}

// A credit sale of the customer created at the moment; returns the ACCOUNT_RECEIVABLE id, the
// sale id in *saleId.
int saleAt(int customerId, const QString& amount, const QString& when, int* saleId = nullptr)
{
    // The SALE row goes in first because the ACCOUNT_RECEIVABLE row refers to its id. The sale
    // itself is undated; only the receivable carries the moment.
    const int sale = insert(
        "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT) "
        "VALUES (?, 'admin', ?, 0, 1, 0)",
        { customerId, amount });
    // saleId is optional, so callers that need only the receivable id pass nothing.
    if (saleId)
        *saleId = sale;
    // Returns the receivable id. historyOfAMonth passes it as both the start and the end of an
    // invoice's ACCOUNT_RECEIVABLE id range.
    return insert("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) VALUES "
                  "(?, ?, ?, ?)",
        { sale, customerId, amount, at(when) });
}

// A receipt as stored: a payment, or a credit when creditNoteId is above 0.
int receiptAt(
    int customerId, const QString& amount, const QString& balance, const QString& when, int creditNoteId = 0)
{
    // For a payment the credit note id is bound as a null QVariant of type int, so CREDIT_NOTE_ID
    // is stored as NULL rather than 0.
    return insert("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, "
                  "CREDIT_NOTE_ID) "
                  "VALUES (?, ?, ?, ?, ?)",
        { customerId, amount, balance, at(when),
            creditNoteId > 0 ? QVariant(creditNoteId) : QVariant(QMetaType::fromType<int>()) });
}

// A discount's credit note and marker written as the discount writes them, dated when.
int discountNote(const QString& total, const QString& remark = "Discount")
{
    // The credit note stores the total as given, with REFUNDED 0 and user 'admin'.
    const int cn
        = insert("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK) VALUES (?, 0, 'admin', ?)",
            { total, remark });
    // Writes the same marker row, SALE_ITEM_ID -1 with QUANTITY 0, that
    // discountWritesThreeRowsTiedByItsCreditNote expects GiveDiscount to write ("-1|0").
    insert("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) VALUES (-1, ?, 0)", { cn });
    // Callers pass this id to receiptAt so the receipt is tied to its note.
    return cn;
}

// If the ledger returns no value, the fallback amount is one that none of the expected amounts in
// these tests match, so a failed read fails the comparison.
Money outstanding(int customerId)
{
    return zo::CustomerLedger(&db()).currentOutstanding(customerId).value_or(Money::fromCents(-99999999));
}

// Orders by date and then by id, so receipts stored at the same moment keep their insertion order.
// A result reads like "70|-80|-90".
QString balances(int customerId)
{
    return rows(
        "SELECT BALANCE_RECEIVABLE FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? ORDER BY DATE_RECEIVED, ID",
        { customerId })
        .join('|');
}

} // namespace

// Every test shares the one database that initTestCase creates, so each test makes a fresh
// customer with newCustomer and reads only that customer's rows. Table-wide counts such as
// count("CREDIT_NOTE") therefore include rows left by earlier tests, and the slots run in the
// order they are declared.
class TestCustomerAccount : public QObject {
    Q_OBJECT
    zo::test::MessageRecorder recorder;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    // Numbers each customer name this test object creates, so no two names clash with one another.
    int named = 0;
    // The names carry an apostrophe, so every insert and lookup keyed on a name has to cope with a
    // quote inside the text.
    int newCustomer() { return AddCustomer(QStringLiteral("O'Neil Motor %1").arg(++named)); }

private Q_SLOTS:
    // The fixture is made once for the whole test object; the later slots rely on it existing.
    void initTestCase()
    {
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY2(fx->ok, "the test database could not be created");
    }

    // Shows that ParseDiscount accepts at most two decimals and a bare trailing point, and refuses
    // a sign, a second point, a grouping comma and empty text. For example, "0.5" gives 50 cents
    // and "10." gives 1000.
    void discountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cents"); // empty: refused
        QTest::newRow("whole cents") << "10.50"
                                     << "1050";
        QTest::newRow("one decimal") << "0.5"
                                     << "50";
        QTest::newRow("no decimals") << "10"
                                     << "1000";
        QTest::newRow("trailing point") << "10."
                                        << "1000";
        QTest::newRow("a third decimal") << "10.005"
                                         << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
        QTest::newRow("negative") << "-1"
                                  << "";
        QTest::newRow("grouped") << "1,000"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void discountText()
    {
        QFETCH(QString, text);
        QFETCH(QString, cents);
        const auto d = ParseDiscount(text);
        // A refused text yields no value, and that maps to the empty string in the expected
        // column.
        QCOMPARE(d ? QString::number(d->cents()) : QString(), cents);
    }

    // At this point no earlier slot has written a credit note, which is why the count right after
    // the two refusals can be 0.
    void discountWritesThreeRowsTiedByItsCreditNote()
    {
        const int id = newCustomer();
        // Gives the customer 100.00 owed, so a discount of 10.50 leaves 89.50.
        creditSale(id, "100.00");
        const DiscountResult refused = GiveDiscount(db(), { id, "admin", "10.005", "Discount" });
        QCOMPARE(refused.status, DiscountStatus::InvalidAmount);
        QCOMPARE(DiscountNotGivenMessage(refused),
            QString("The discount must be an amount in whole cents, such as 10.50!"));
        QCOMPARE(
            GiveDiscount(db(), { id, "admin", "0.00", "Discount" }).status, DiscountStatus::NotAboveZero);
        QCOMPARE(count("CREDIT_NOTE"), 0);

        // A second workstation's credit note of the same total and user written in between must
        // not be taken for ours.
        const int other = discountNote("10.50");
        const DiscountResult r = GiveDiscount(db(), { id, "admin", "10.50", "Discount" });
        QVERIFY2(r.ok(), qPrintable(DiscountNotGivenMessage(r)));
        // The new note's id must be higher than the one just written directly. That shows
        // GiveDiscount tied its rows by its own note's id, not by a lookup on total and user.
        QVERIFY(r.creditNoteId > other);
        QCOMPARE(
            rows("SELECT TOTAL, REFUNDED, USER_ID, REMARK FROM CREDIT_NOTE WHERE ID = ?", { r.creditNoteId }),
            QStringList { "10.50|0.00|admin|Discount" });
        QCOMPARE(rows("SELECT SALE_ITEM_ID, QUANTITY FROM SALE_RETURNED WHERE CREDIT_NOTE_ID = ?",
                     { r.creditNoteId }),
            QStringList { "-1|0" });
        // The receipt stores AMOUNT 10.5 and BALANCE_RECEIVABLE 100 - 10.50 = 89.5, leaves REMARK,
        // CASH, CHEQUE_IDS and POST_DATE null, and carries the note's id.
        QCOMPARE(rows("SELECT ID, AMOUNT, CREDIT_NOTE_ID, BALANCE_RECEIVABLE, REMARK IS NULL, CASH IS NULL, "
                      "CHEQUE_IDS IS NULL, POST_DATE IS NULL FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?",
                     { id }),
            QStringList {
                QString("%1|10.5|%2|89.5|true|true|true|true").arg(r.receiptId).arg(r.creditNoteId) });
        QCOMPARE(outstanding(id), money("89.50"));

        // The only receipt is a discount, so the overview has a last discount but no last payment.
        const PaymentOverview o = ReadPaymentOverview(db(), id);
        QVERIFY2(o.ok(), qPrintable(o.error));
        QVERIFY(!o.lastPayment);
        QVERIFY(o.lastDiscount);
        QCOMPARE(o.lastDiscount->id, r.receiptId);
        QCOMPARE(o.lastDiscount->creditNoteId, r.creditNoteId);
        QCOMPARE(o.lastDiscount->amount, money("10.50"));
        QCOMPARE(o.outstanding, money("89.50"));
        QVERIFY(o.salesSince.isEmpty()); // the sale came before the discount

        // More than owed leaves a credit in the customer's favour.
        const DiscountResult more = GiveDiscount(db(), { id, "admin", "100", "Goodwill" });
        // A second discount of 100 against 89.50 owed gives a balance of 89.50 - 100 = -10.50.
        QVERIFY(more.ok());
        QCOMPARE(more.balance, money("-10.50"));
        QCOMPARE(outstanding(id), money("-10.50"));
    }

    void discountRefusedWhileATransactionIsOpen()
    {
        const int id = newCustomer();
        // Counted first, because the earlier slot's notes are still in the table.
        const int notes = count("CREDIT_NOTE");
        QVERIFY(db().startTransaction());
        const DiscountResult r = GiveDiscount(db(), { id, "admin", "5.00", "Discount" });
        // Rolled back straight after the call, before any check, so a failing check cannot leave
        // the shared connection inside a transaction for the later slots.
        db().rollback();
        QCOMPARE(r.status, DiscountStatus::TransactionOpen);
        QCOMPARE(r.creditNoteId, 0);
        QCOMPARE(count("CREDIT_NOTE"), notes);
    }

    // A ledger of a sale of 100.00, a payment of 30.00, a sale of 50.00, a payment of 200.00 and a
    // discount of 10.00: the right balances are 70, -80 and -90.
    void rectify_data()
    {
        // The stored balances of the three receipts, in date order.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("corrected");
        QTest::addColumn<QStringList>("answers"); // y / n to each question, in order
        QTest::addColumn<QStringList>("questions"); // discrepancy @ date
        // In the expected questions, each discrepancy is the stored balance minus the right one.
        // For example, -80.01 - (-80) = -0.01 and -79.99 - (-90) = 10.01.
        QTest::newRow("all right") << QStringList { "70", "-80", "-90" } << "70|-80|-90" << 0 << QStringList()
                                   << QStringList();
        QTest::newRow("negative balances a cent off")
            << QStringList { "70", "-80.01", "-79.99" } << "70|-80|-90" << 2 << QStringList { "y", "y" }
            << QStringList { "-0.01@2024-01-20 09:00:00", "10.01@2024-01-25 09:00:00" };
        // All three balances are off by the same -10.00, and one question at the first receipt's
        // date covers all three corrections.
        QTest::newRow("a receipt deleted before them")
            << QStringList { "60", "-90", "-100" } << "70|-80|-90" << 3 << QStringList { "y" }
            << QStringList { "-10.00@2024-01-10 09:00:00" };
        // A single "n" leaves all three balances as they were.
        QTest::newRow("answered no") << QStringList { "60", "-90", "-100" } << "60|-90|-100" << 0
                                     << QStringList { "n" } << QStringList { "-10.00@2024-01-10 09:00:00" };
        // Differences under a cent (0.004, -0.003, 0.004) raise no question and correct nothing.
        QTest::newRow("below a cent ignored")
            << QStringList { "70.004", "-80.003", "-89.996" } << "70.004|-80.003|-89.996" << 0
            << QStringList() << QStringList();
        // "-" stands for giving no callback; every balance is then corrected without a question.
        QTest::newRow("silent") << QStringList { "0", "0", "0" } << "70|-80|-90" << 3 << QStringList { "-" }
                                << QStringList();
    }
    void rectify()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, after);
        QFETCH(int, corrected);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, questions);
        const int id = newCustomer();
        saleAt(id, "100.00", "2024-01-05T10:00:00");
        receiptAt(id, "30", stored[0], "2024-01-10T09:00:00");
        saleAt(id, "50.00", "2024-01-15T10:00:00");
        receiptAt(id, "200", stored[1], "2024-01-20T09:00:00");
        receiptAt(id, "10", stored[2], "2024-01-25T09:00:00", discountNote("10.00"));

        QStringList asked;
        // Records each question as "difference@date" and answers from the list in order.
        // QStringList::value gives an empty string past the end, so an unexpected extra question
        // is answered no.
        AskCorrection ask = [&](Money diff, const QDateTime& when) {
            asked << diff.toText() + "@" + when.toString("yyyy-MM-dd hh:mm:ss");
            return answers.value(asked.size() - 1) == "y";
        };
        const RectifyResult r
            = RectifyCustomerBalance(db(), id, answers.value(0) == "-" ? AskCorrection() : ask);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(asked, questions);
        QCOMPARE(r.corrected, corrected);
        // Only the three receipts are examined; the two sales are not counted.
        QCOMPARE(r.examined, 3);
        QCOMPARE(balances(id), after);
        // The rectification must not leave a transaction open on the shared connection.
        QVERIFY(!db().inTransaction());
    }

    // The questions come before the customer's lock: while one is open another workstation can
    // lock the account (and pay); the answers then apply to the balances read again under the lock.
    void rectifyAsksBeforeItLocks()
    {
        // The one receipt stores 60 where 100 - 30 = 70 is right.
        const int id = newCustomer();
        saleAt(id, "100.00", "2024-01-05T10:00:00");
        receiptAt(id, "30", "60", "2024-01-10T09:00:00"); // off by -10.00
        QString why;
        // A second connection to the same database file stands in for another workstation.
        std::unique_ptr<ZoConnection> other(
            ZO_DA(OpenConnection, fx->dbPath, QStringLiteral("SYSDBA"), QString(), &why));
        QVERIFY2(other, qPrintable(why));
        QStringList lockedMeanwhile;
        const RectifyResult r = RectifyCustomerBalance(db(), id, [&](Money, const QDateTime&) {
            // The first connection must not be in a transaction while the question is open, and
            // the second must be able to start one with a short wait.
            if (db().inTransaction() || !other->startTransactionWaiting(1)) {
                lockedMeanwhile << QStringLiteral("asked inside a transaction");
                return true;
            }
            const auto lock = other->query("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { id });
            // An empty error means the second connection took the lock on the customer row, so the
            // rectifying connection held no lock on that row at that moment.
            lockedMeanwhile << (lock->lastError().isEmpty() ? QStringLiteral("locked") : lock->lastError());
            // Releases the lock before answering, so the rectification can lock the row itself and
            // then apply the answer.
            other->rollback();
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(lockedMeanwhile, QStringList { "locked" });
        QCOMPARE(r.corrected, 1);
        QCOMPARE(balances(id), QString("70"));
    }

    void cancelLastPaymentAndDiscount()
    {
        const int id = newCustomer();
        // The ledger is a sale of 100, a payment of 40 (balance 60), then discounts of 5 (balance
        // 55) and of 2.50 (balance 52.50).
        saleAt(id, "100.00", "2024-02-01T10:00:00");
        const int payment = receiptAt(id, "40", "60", "2024-02-03T10:00:00");
        const int first = receiptAt(id, "5", "55", "2024-02-04T10:00:00", discountNote("5.00"));
        const int second = receiptAt(id, "2.5", "52.5", "2024-02-05T10:00:00", discountNote("2.50"));

        // The expected id is a discount's, not the last payment's, so the call reports Changed and
        // removes nothing.
        QCOMPARE(CancelLastReceipt(db(), id, CancelKind::Payment, first).status, CancelStatus::Changed);
        // Removing the payment raises each later stored balance by 40: 55 becomes 95 and 52.5
        // becomes 92.5, hence the rectified flag.
        const CancelResult p = CancelLastReceipt(db(), id, CancelKind::Payment, payment);
        QVERIFY2(p.ok(), qPrintable(CancelFailedMessage(CancelKind::Payment, p)));
        QVERIFY(p.rectified); // the discounts after it counted the payment
        QCOMPARE(balances(id), QString("95|92.5"));
        QCOMPARE(outstanding(id), money("92.50"));
        // With no payment left and no expected id given, there is nothing to cancel.
        QCOMPARE(CancelLastReceipt(db(), id, CancelKind::Payment).status, CancelStatus::NothingToCancel);

        // The discount is the newest receipt, so nothing follows it to rectify, and the
        // outstanding becomes 92.50 + 2.50 = 95.00.
        const CancelResult d = CancelLastReceipt(db(), id, CancelKind::Discount, second);
        QVERIFY(d.ok());
        QVERIFY(!d.rectified); // nothing after it
        QCOMPARE(outstanding(id), money("95.00"));
        QCOMPARE(count("CREDIT_NOTE WHERE TOTAL = 2.50"), 1); // the credit note stays
        const PaymentOverview o = ReadPaymentOverview(db(), id);
        QVERIFY(o.lastDiscount && o.lastDiscount->id == first); // the previous discount is now the last
        QCOMPARE(o.lastDiscount->amount, money("5.00"));
        QVERIFY(!o.lastPayment);
    }

    // The payment at 18:00 on the 31st counts as covered by an invoice closed on that date, so a
    // close date covers its whole day.
    void cancelRefusedWhenAMonthClosingCoversIt()
    {
        const int id = newCustomer();
        saleAt(id, "100.00", "2024-03-10T10:00:00");
        const int payment = receiptAt(id, "40", "60", "2024-03-31T18:00:00");
        insert("INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
               "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) "
               "VALUES (?, '2024-03-31', 0, 0, 60)",
            { id });
        const PaymentOverview o = ReadPaymentOverview(db(), id);
        QVERIFY(o.lastPayment && o.lastPayment->covered);
        // Refused without removing the row and without leaving a transaction open.
        const CancelResult r = CancelLastReceipt(db(), id, CancelKind::Payment, payment);
        QCOMPARE(r.status, CancelStatus::Covered);
        QCOMPARE(
            rows("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE ID = ?", { payment }), QStringList { "1" });
        QVERIFY(!db().inTransaction());
    }

    // The sales since the newest receipt of either kind are listed, and the outstanding sums the
    // ledger.
    void overviewListsSalesSinceTheNewestReceipt()
    {
        const int id = newCustomer();
        int s1 = 0, s2 = 0;
        saleAt(id, "100.00", "2024-04-01T10:00:00", &s1);
        PaymentOverview o = ReadPaymentOverview(db(), id);
        QCOMPARE(o.salesSince.size(), 1); // no receipt: every credit sale
        QCOMPARE(o.salesSince[0].saleId, s1);
        // Paying the full 100 leaves 0 owed and no sale since.
        receiptAt(id, "100", "0", "2024-04-02T10:00:00");
        o = ReadPaymentOverview(db(), id);
        QVERIFY(o.salesSince.isEmpty());
        QCOMPARE(o.outstanding, Money());
        saleAt(id, "30.00", "2024-04-03T10:00:00", &s2);
        // After this discount the balance is 30 - 5 = 25; the later sale of 12.34 makes the
        // outstanding 37.34.
        receiptAt(id, "5", "25", "2024-04-04T10:00:00", discountNote("5.00"));
        saleAt(id, "12.34", "2024-04-05T10:00:00");
        o = ReadPaymentOverview(db(), id);
        QCOMPARE(o.salesSince.size(), 1); // a discount after the payment moves the start
        QCOMPARE(o.salesSince[0].amount, money("12.34"));
        QCOMPARE(o.outstanding, money("37.34"));
        QCOMPARE(o.lastPayment->amount, money("100.00"));
    }

    // A hand-computed ledger: a February sale of 100 and a payment of 30 leave 70 to bring forward
    // into March.
    void historyOfAMonth()
    {
        const int id = newCustomer();
        const int product = zo::test::AddProduct(
            zo::test::AddCategory("Brakes", "BR"), zo::test::AddBrand("Bosch", "BO"), "Brake pad O'Neil");
        int sFirst = 0, sMid = 0, sLast = 0;
        saleAt(id, "100.00", "2024-02-20T10:00:00");
        receiptAt(id, "30", "70", "2024-02-25T10:00:00");
        // Exactly the month's first moment.
        saleAt(id, "20.00", "2024-03-01T00:00:00", &sFirst); // exactly the month's first moment
        const int invoiced = saleAt(id, "50.00", "2024-03-05T09:00:00", &sMid);
        // The invoice's id range holds only the 50.00 sale's receivable. In the expected rows that
        // sale is the only one not marked pending.
        insert("INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
               "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) "
               "VALUES (?, '2024-03-05', ?, ?, 50)",
            { id, invoiced, invoiced });
        // Two items at 25 give the line amount of 50.00. The item discount of -1.5 is read back
        // unchanged as -1.50.
        db().execute("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) VALUES (?, "
                     "?, 2, 25, -1.5)",
            { sMid, product });
        // Stored balance 140 - 100 = 40.
        const int payment = receiptAt(id, "100", "40", "2024-03-10T12:00:00");
        const int cn = discountNote("5.50", "Loyal customer");
        receiptAt(id, "5.5", "34.5", "2024-03-15T08:30:00", cn);
        // The last second of March.
        saleAt(id, "1234.00", "2024-03-31T23:59:59", &sLast);
        // The first moment of April, which falls outside March's list.
        saleAt(id, "7.00", "2024-04-01T00:00:00");

        // Builds the history for a year and a month, here March 2024.
        const History h = BuildHistory(db(), id, { 2024, 3 });
        QVERIFY2(h.ok(), qPrintable(h.error));
        QStringList shown;
        // Each row is flattened to "date|description|debit|credit|balance|pending", with amounts
        // in grouped text such as 1,234.00.
        for (const HistoryRow& r : h.rows)
            shown << QStringList { r.dateText, r.description, r.debit ? r.debit->toGroupedText() : "",
                r.credit ? r.credit->toGroupedText() : "", r.balance.toGroupedText(),
                r.pending ? "pending" : "" }
                         .join('|');
        // The brought-forward row pads the month with a space ("2024- 3-01"), unlike the dated
        // rows. The balances run 70 + 20 = 90, + 50 = 140, - 100 = 40, - 5.50 = 34.50, + 1,234 =
        // 1,268.50.
        QCOMPARE(shown,
            (QStringList {
                "2024- 3-01 00:00:00|Balance B/F|||70.00|",
                QString("2024-03-01 00:00:00|Sale ID: %1|20.00||90.00|pending").arg(sFirst),
                QString("2024-03-05 09:00:00|Sale ID: %1|50.00||140.00|").arg(sMid),
                QString("2024-03-10 12:00:00|Payment: Receipt #%1||100.00|40.00|").arg(payment),
                QString("2024-03-15 08:30:00|Credit Note #%1||5.50|34.50|").arg(cn),
                QString("2024-03-31 23:59:59|Sale ID: %1|1,234.00||1,268.50|pending").arg(sLast),
            }));
        // The sale of 00:00:00 on the first is counted once: in March's list, not in its balance
        // brought forward; April brings forward March's last balance and lists its own first sale.
        const History april = BuildHistory(db(), id, { 2024, 4 });
        // April brings forward March's last balance and adds its own 7.00 sale: 1268.50 + 7 =
        // 1275.50.
        QCOMPARE(april.rows.first().balance, money("1268.50"));
        QCOMPARE(april.rows.first().dateText, QString("2024- 4-01 00:00:00"));
        QCOMPARE(april.rows.size(), 2);
        QCOMPARE(april.rows.last().balance, money("1275.50"));
        // May has no rows of its own.
        QCOMPARE(BuildHistory(db(), id, { 2024, 5 }).rows.size(), 1); // only the balance brought forward

        // The sale's one item shows the product's name, an amount of 2 × 25 and the stored item
        // discount.
        const Details sale = SaleDetails(db(), sMid);
        QCOMPARE(sale.lines.size(), 1);
        QCOMPARE(sale.lines[0].productId, product);
        QCOMPARE(sale.lines[0].description, QString("Brake pad O'Neil"));
        QCOMPARE(sale.lines[0].amount, money("50.00"));
        QCOMPARE(sale.lines[0].discount, money("-1.50"));
        // A credit note has one line, described by the note's remark, with quantity 1, discount
        // 0.00, and the note's total as both unit price and amount.
        const Details discount = CreditNoteDetails(db(), cn);
        QCOMPARE(discount.lines.size(), 1);
        QCOMPARE(QStringList({ discount.lines[0].description, QString::number(discount.lines[0].quantity),
                                 discount.lines[0].discount.toText(), discount.lines[0].unitPrice.toText(),
                                 discount.lines[0].amount.toText() })
                     .join('|'),
            QString("Loyal customer|1|0.00|5.50|5.50"));
    }
};

// Runs the slots without a GUI application; the moc include after it is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCustomerAccount)
#include "tst_customeraccount.moc"
