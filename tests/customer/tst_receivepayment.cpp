// Receiving payments: the post-dated cheque rules and the dialog's figures on their own, then
// payments in cash, in cheques and in post-dated cheques written to a real embedded database with
// the balance after them; the refusals that write nothing (a transaction already open, post-dated
// cheques mixed with cash); and failures injected at the cheque and receipt inserts, which leave
// no trace.

#include "CustomerFixture.h"
#include "customer/core/ReceivePayment.h"
#include "finance/core/CustomerLedger.h"

#include <QTest>

using namespace custtest;
using namespace zo::cust;
using zo::Money;

namespace {

// Parses an ISO date; a text that is not a real day, such as "2025-02-30", gives an invalid QDate.
// The data rows use it for their fixed days.
QDate day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

Money money(const char* text)
{
    // The parse result is dereferenced directly, so the text passed in must be one that parses.
    return *Money::parse(QString::fromLatin1(text));
}

// "2025-04-05:200.00" -> a cheque of that date and amount.
ChequeList cheques(const QStringList& datesAndAmounts)
{
    // Each entry is "date:amount". The part before the first colon is the date, and the part after
    // it is the amount. With no colon the amount is 1.00. Every cheque gets the bank "Bank" and
    // the numbers "1", "2", … in list order. For example, { "2025-04-05" } gives one cheque: Bank,
    // "1", 5 April 2025, 1.00.
    ChequeList out;
    int n = 0;
    for (const QString& s : datesAndAmounts)
        out.append({ QStringLiteral("Bank"), QString::number(++n),
            QDate::fromString(s.section(':', 0, 0), Qt::ISODate),
            s.contains(':') ? *Money::parse(s.section(':', 1)) : Money::fromCents(100) });
    return out;
}

Money outstanding(int customerId)
{
    // A missing figure becomes -0.01, so it fails against any balance these tests expect instead
    // of comparing as zero.
    return zo::CustomerLedger(&db()).currentOutstanding(customerId).value_or(Money::fromCents(-1));
}

} // namespace

// QtTest runs the slots in the order they are declared. cashPayment counts no CHEQUE rows, and
// chequesWithCash expects exactly two, so every payment test must stay after the pure-rule tests
// and before any other test that writes cheques.
class TestReceivePayment : public QObject {
    Q_OBJECT
    zo::test::MessageRecorder recorder;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    // Read once when the object is built, so every test uses the same day even if the run crosses
    // midnight.
    const QDate today = QDate::currentDate();
    // Used as the first day of the month after today. Cheques dated in it are post-dated.
    QDate nextMonth;

private Q_SLOTS:
    void initTestCase()
    {
        nextMonth = MonthOf(today).addMonths(1);
        fx = std::make_unique<zo::test::DatabaseFixture>();
        // A failure here stops initTestCase, and QtTest then runs none of the test functions.
        QVERIFY2(fx->ok, "the test database could not be created");
    }

    // The current day is 15 March 2025. A cheque dated in the current month or earlier is current;
    // a later month makes it post-dated. Post-dated cheques may not stand beside cash or beside
    // current cheques, and all of them must fall in one month. "January after December" shows that
    // months are compared with their year: 3 January 2026 is post-dated on 15 December 2025, so
    // beside cash it is refused.
    void postDatedRule_data()
    {
        QTest::addColumn<QDate>("currentDay");
        QTest::addColumn<QDate>("entered");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("accepted");
        const QDate mar15 = day("2025-03-15");
        QTest::newRow("current cheque beside cash")
            << mar15 << day("2025-03-02") << "50.00" << QStringList() << true;
        QTest::newRow("later this month is current")
            << mar15 << day("2025-03-31") << "50.00" << QStringList() << true;
        QTest::newRow("post-dated beside cash")
            << mar15 << day("2025-04-01") << "50.00" << QStringList() << false;
        QTest::newRow("post-dated without cash")
            << mar15 << day("2025-04-01") << "0.00" << QStringList() << true;
        QTest::newRow("two post-dated, same month")
            << mar15 << day("2025-04-20") << "0.00" << QStringList { "2025-04-05" } << true;
        QTest::newRow("post-dated of another month")
            << mar15 << day("2025-05-02") << "0.00" << QStringList { "2025-04-05" } << false;
        QTest::newRow("current after post-dated")
            << mar15 << day("2025-03-16") << "0.00" << QStringList { "2025-04-05" } << false;
        QTest::newRow("post-dated after current")
            << mar15 << day("2025-04-05") << "0.00" << QStringList { "2025-03-10" } << false;
        QTest::newRow("current cheques of two months")
            << mar15 << day("2025-02-10") << "10.00" << QStringList { "2025-03-01" } << true;
        QTest::newRow("January after December")
            << day("2025-12-15") << day("2026-01-03") << "10.00" << QStringList() << false;
    }
    void postDatedRule()
    {
        QFETCH(QDate, currentDay);
        QFETCH(QDate, entered);
        QFETCH(QString, cash);
        QFETCH(QStringList, listed);
        QFETCH(bool, accepted);
        QCOMPARE(
            CheckValidPostDatedCheque(entered, *Money::parse(cash), cheques(listed), currentDay), accepted);
        // Bank, number and amount "150" are all valid here, so only the date rule can make
        // CheckChequeEntry report a problem.
        const ChequeEntry e = CheckChequeEntry(
            "Maybank", "000123", "150", entered, *Money::parse(cash), cheques(listed), currentDay);
        QCOMPARE(e.problem == ChequeProblem::None, accepted);
    }

    // Each refused row gets one field wrong, and the expected message is matched word for word. An
    // amount must be above zero in whole cents: "1.005" is refused rather than rounded, and
    // "1.2.3" is not an amount at all.
    void chequeEntry_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        const QDate march1(2025, 3, 1);
        const QString badAmount
            = "The cheque amount must be an amount above 0 in whole cents, such as 150.00!";
        QTest::newRow("no bank") << ""
                                 << "1"
                                 << "10" << march1 << "Please filled in all fields first before adding!";
        QTest::newRow("no amount") << "Maybank"
                                   << "1"
                                   << "" << march1 << "Please filled in all fields first before adding!";
        QTest::newRow("two points") << "Maybank"
                                    << "1"
                                    << "1.2.3" << march1 << badAmount;
        QTest::newRow("zero") << "Maybank"
                              << "1"
                              << "0.00" << march1 << badAmount;
        QTest::newRow("a third decimal, not rounded") << "Maybank"
                                                      << "1"
                                                      << "1.005" << march1 << badAmount;
        // 30 February of a listless receipt would pass the post-dated rule: it is refused as a date.
        QTest::newRow("30 February") << "Maybank"
                                     << "1"
                                     << "10" << QDate(2025, 2, 30) << "The cheque date is not a valid date!";
        // The apostrophe in the bank name must pass, and "99.5" is accepted and stored as 99.50.
        QTest::newRow("accepted") << "O'Hara Bank"
                                  << "000123"
                                  << "99.5" << march1 << "";
    }
    void chequeEntry()
    {
        QFETCH(QString, bank);
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        // No cash and no listed cheques, on 15 March, so a 1 March cheque is current and only the
        // field checks decide the result.
        const ChequeEntry e = CheckChequeEntry(bank, number, amount, date, Money(), {}, day("2025-03-15"));
        QCOMPARE(e.message(), message);
        // Only the accepted row has a cheque to inspect.
        if (message.isEmpty())
            QCOMPARE(e.cheque.amount.toText(), QString("99.50"));
    }

    // Worked examples. In "cash and cheques", 250.25 + 49.75 gives 300.00 in cheques, plus 100
    // cash gives 400.00, and 1000.00 - 400.00 leaves 600.00. A post-dated cheque turns cash off
    // and its 100 is not counted, so 500 - 200 leaves 300.00. Empty or unparsable cash counts as
    // 0.00. Paying more than is owed gives a negative balance, and Done stays on.
    void figures_data()
    {
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("shown"); // cash enabled | cheques | total | balance | done
        QTest::newRow("cash only") << "500.00"
                                   << "120.50" << QStringList() << "on|0.00|120.50|379.50|done";
        QTest::newRow("nothing received") << "500.00"
                                          << "0.00" << QStringList() << "on|0.00|0.00|500.00|-";
        QTest::newRow("empty cash") << "500.00"
                                    << "" << QStringList { "2025-03-01:10" } << "on|10.00|10.00|490.00|done";
        QTest::newRow("cash and cheques") << "1000.00"
                                          << "100" << QStringList { "2025-03-01:250.25", "2025-02-28:49.75" }
                                          << "on|300.00|400.00|600.00|done";
        QTest::newRow("post-dated cheque disables cash")
            << "500.00"
            << "100" << QStringList { "2025-04-05:200" } << "off|200.00|200.00|300.00|done";
        QTest::newRow("more than owed") << "50.00"
                                        << "80" << QStringList() << "on|0.00|80.00|-30.00|done";
        QTest::newRow("cash with two points") << "50.00"
                                              << "1.2.3" << QStringList() << "on|0.00|0.00|50.00|-";
        // Done stays open to say why a third decimal is refused.
        QTest::newRow("cash with a third decimal") << "50.00"
                                                   << "1.005" << QStringList() << "on|0.00|0.00|50.00|done";
    }
    void figures()
    {
        QFETCH(QString, outstanding);
        QFETCH(QString, cash);
        QFETCH(QStringList, listed);
        QFETCH(QString, shown);
        const PaymentFigures f
            = ComputeFigures(*Money::parse(outstanding), cash, cheques(listed), day("2025-03-15"));
        // The five shown figures are joined into one string so that a single QCOMPARE reports them
        // all together.
        QCOMPARE(QStringList({ f.cashEnabled ? "on" : "off", f.cheques.toText(), f.total.toText(),
                                 f.balance.toText(), f.doneEnabled ? "done" : "-" })
                     .join('|'),
            shown);
    }

    void cashPayment()
    {
        // Apostrophes in the name and the remark check that the values reach SQL as parameters,
        // unquoted by hand.
        const int id = AddCustomer("O'Neil Motor");
        creditSale(id, "500.00");
        QCOMPARE(outstanding(id), money("500.00"));
        // "120.5" has one decimal and is accepted as 120.50. 500.00 - 120.50 leaves 379.50.
        const PaymentResult r = RecordPayment(db(), { id, "120.5", {}, "Paid by O'Neil's son" }, today);
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        QCOMPARE(r.balance, money("379.50"));
        // A cash-only receipt has empty CHEQUE_IDS and POST_DATE and no credit note. CASH keeps
        // the two-decimal text, and DATE_RECEIVED falls on today.
        QCOMPARE(rows("SELECT CUSTOMER_ID, AMOUNT, CHEQUE_IDS, BALANCE_RECEIVABLE, REMARK, CASH, "
                      "CREDIT_NOTE_ID IS NULL, POST_DATE, CAST(DATE_RECEIVED AS DATE) FROM "
                      "RECEIVABLE_RECEIVED WHERE ID = ?",
                     { r.receiptId }),
            QStringList { QString("%1|120.5||379.5|Paid by O'Neil's son|120.50|true||%2")
                              .arg(id)
                              .arg(today.toString(Qt::ISODate)) });
        QCOMPARE(count("CHEQUE"), 0);
        QCOMPARE(outstanding(id), money("379.50"));
        // The receipt just written is the customer's latest payment.
        QCOMPARE(LatestPaymentId(db(), id), r.receiptId);
        // A successful payment commits and leaves no transaction open.
        QVERIFY(!db().inTransaction());
    }

    void chequesWithCash()
    {
        const int id = AddCustomer("Lim & Sons");
        creditSale(id, "1000.00");
        // Both cheques are current: one is dated the first of this month, and one the day before,
        // which is in last month.
        const ChequeList listed { { "Maybank", "000123", MonthOf(today), money("250.25") },
            { "O'Hara Bank", "77-1", MonthOf(today).addDays(-1), money("49.75") } };
        const PaymentResult r = RecordPayment(db(), { id, "100.00", listed, "" }, today);
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        const QStringList ids
            = rows("SELECT ID FROM CHEQUE WHERE BANK IN ('Maybank', 'O''Hara Bank') ORDER BY ID");
        QCOMPARE(ids.size(), 2);
        // CHEQUE_IDS is ";" followed by the new cheque ids joined by ";", in the order the cheques
        // were listed.
        QCOMPARE(r.chequeIds, ";" + ids.join(';'));
        // Ordering all CHEQUE rows by id expects exactly these two, so no earlier test may have
        // written cheques.
        QCOMPARE(rows("SELECT CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT FROM CHEQUE ORDER BY ID"),
            (QStringList { "000123|Maybank|" + MonthOf(today).toString(Qt::ISODate) + "|250.25",
                "77-1|O'Hara Bank|" + MonthOf(today).addDays(-1).toString(Qt::ISODate) + "|49.75" }));
        // AMOUNT 400 is both cheques plus the 100.00 cash. The balance is 1000 - 400 = 600.
        QCOMPARE(rows("SELECT AMOUNT, CHEQUE_IDS, BALANCE_RECEIVABLE, CASH, POST_DATE FROM "
                      "RECEIVABLE_RECEIVED WHERE ID = ?",
                     { r.receiptId }),
            QStringList { "400|" + r.chequeIds + "|600|100.00|" });
        QCOMPARE(outstanding(id), money("600.00"));
    }

    void postDatedCheques()
    {
        const int id = AddCustomer("Tan Auto");
        creditSale(id, "300.00");
        // Both cheques fall next month, on days 20 and 5. Cash must be "0.00", since post-dated
        // cheques beside cash are refused.
        const ChequeList listed { { "Maybank", "PD-1", nextMonth.addDays(19), money("100.00") },
            { "CIMB", "PD-2", nextMonth.addDays(4), money("250.00") } };
        const PaymentResult r = RecordPayment(db(), { id, "0.00", listed, "post-dated" }, today);
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        // The post date is the later cheque date, day 20, which is also the cheque listed first.
        QCOMPARE(r.postDate, nextMonth.addDays(19));
        // 100 + 250 = 350 exceeds the 300.00 owed, so the balance after the receipt is -50.
        QCOMPARE(
            rows("SELECT AMOUNT, BALANCE_RECEIVABLE, CASH, POST_DATE FROM RECEIVABLE_RECEIVED WHERE ID = ?",
                { r.receiptId }),
            QStringList { "350|-50|0.00|" + nextMonth.addDays(19).toString(Qt::ISODate) });
        // Counted in the cheques' month, not in the month it was received.
        const QString inMonth = "SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE ID = ? AND "
                                "COALESCE(POST_DATE, CAST(DATE_RECEIVED AS DATE)) BETWEEN ? AND ?";
        QCOMPARE(
            db().queryValue(inMonth, { r.receiptId, nextMonth, nextMonth.addMonths(1).addDays(-1) }).toInt(),
            1);
        // A range from this month's first day to its last does not find it.
        QCOMPARE(db().queryValue(inMonth, { r.receiptId, MonthOf(today), nextMonth.addDays(-1) }).toInt(), 0);
        // The balance counts the payment from the moment it was received.
        QCOMPARE(outstanding(id), money("-50.00"));
    }

    // Each row makes exactly one reason to refuse. The "cash not an amount" row expects
    // CashInvalid where "two points" in the figures merely counted zero.
    void refusedPaymentsWriteNothing_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<int>("postDatedCheques");
        QTest::addColumn<bool>("openTransaction");
        QTest::addColumn<QString>("chequeDate"); // one cheque dated so (YYYY-MM-DD) when given
        QTest::addColumn<int>("status");
        QTest::newRow("transaction already open")
            << "10.00" << 0 << true << "" << int(PaymentStatus::TransactionOpen);
        QTest::newRow("post-dated beside cash")
            << "10.00" << 1 << false << "" << int(PaymentStatus::ChequesInvalid);
        QTest::newRow("nothing received")
            << "0.00" << 0 << false << "" << int(PaymentStatus::NothingReceived);
        QTest::newRow("cash not an amount") << "1.2.3" << 0 << false << "" << int(PaymentStatus::CashInvalid);
        QTest::newRow("cash with a third decimal")
            << "1.005" << 0 << false << "" << int(PaymentStatus::CashInvalid);
        // Cash is "0.00" so that only the impossible cheque date can refuse the payment.
        QTest::newRow("cheque of 30 February")
            << "0.00" << 0 << false << "2025-02-30" << int(PaymentStatus::ChequeDateInvalid);
    }
    void refusedPaymentsWriteNothing()
    {
        QFETCH(QString, cash);
        QFETCH(int, postDatedCheques);
        QFETCH(bool, openTransaction);
        QFETCH(QString, chequeDate);
        QFETCH(int, status);
        // The data tag makes a distinct customer for each row.
        const int id = AddCustomer(QStringLiteral("Refused ") + QTest::currentDataTag());
        // The counts are taken before the call so that any row written by a refused payment shows
        // as a difference.
        const int receipts = count("RECEIVABLE_RECEIVED"), chequesBefore = count("CHEQUE");
        ChequeList listed;
        for (int i = 0; i < postDatedCheques; ++i)
            listed.append({ "Maybank", "R" + QString::number(i), nextMonth, money("20.00") });
        if (!chequeDate.isEmpty())
            listed.append({ "Maybank", "D1", QDate::fromString(chequeDate, Qt::ISODate), money("20.00") });
        // An open transaction stands in for another save already in progress.
        if (openTransaction)
            QVERIFY(db().startTransaction());
        const PaymentResult r = RecordPayment(db(), { id, cash, listed, "" }, today);
        QCOMPARE(db().inTransaction(), openTransaction); // the other save's transaction is left alone
        // Rolled back so that later rows and tests start with no transaction.
        if (openTransaction)
            QVERIFY(db().rollback());
        QCOMPARE(int(r.status), status);
        // A refusal always gives the user a message but never a failure event. Events come only
        // from database failures, as injectedFailureLeavesNoTrace shows.
        QVERIFY(!PaymentNotRecordedMessage(r).isEmpty());
        QCOMPARE(PaymentFailureEvent(r), QString());
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(count("CHEQUE"), chequesBefore);
    }

    // Each trigger raises TST_REFUSED. "second cheque" fails on F-2 after F-1 is already inserted,
    // and "receipt" fails after both cheques are in. In both cases the rollback must remove every
    // earlier insert.
    void injectedFailureLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        QTest::newRow("second cheque")
            << "CREATE TRIGGER TST_REFUSE FOR CHEQUE BEFORE INSERT POSITION 9 AS BEGIN "
               "IF (NEW.CHEQUE_NO = 'F-2') THEN EXCEPTION TST_REFUSED; END"
            << int(PaymentStatus::ChequeInsertFailed) << "Insert CHEQUE table failed!"
            << "Failed to insert cheque payment record!";
        QTest::newRow("receipt")
            << "CREATE TRIGGER TST_REFUSE FOR RECEIVABLE_RECEIVED BEFORE INSERT POSITION 9 AS BEGIN "
               "EXCEPTION TST_REFUSED; END"
            << int(PaymentStatus::ReceiptInsertFailed) << "Insert RECEIVABLE_RECEIVED table failed!"
            << "Failed to insert customer receivable payment record!";
    }
    void injectedFailureLeavesNoTrace()
    {
        QFETCH(QString, trigger);
        QFETCH(int, status);
        QFETCH(QString, event);
        QFETCH(QString, message);
        // The exception is created only once. The second row finds it in RDB$EXCEPTIONS and skips
        // the CREATE, which would otherwise fail on the existing name.
        if (!db().queryValue("SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'TST_REFUSED'")
                 .isValid())
            QVERIFY2(db().execute("CREATE EXCEPTION TST_REFUSED 'refused by the test'") >= 0,
                qPrintable(db().lastError()));
        // The trigger is created for each row under the same name, so it has to be dropped before
        // the row ends.
        QVERIFY2(db().execute(trigger) >= 0, qPrintable(db().lastError()));
        const int id = AddCustomer(QStringLiteral("Failing ") + QTest::currentDataTag());
        creditSale(id, "90.00");
        const int receipts = count("RECEIVABLE_RECEIVED"), chequesBefore = count("CHEQUE");
        // Both cheques are dated today and so are current, which lets the 5.00 cash stand beside
        // them.
        const ChequeList listed { { "Maybank", "F-1", today, money("10.00") },
            { "Maybank", "F-2", today, money("20.00") } };
        const PaymentResult r = RecordPayment(db(), { id, "5.00", listed, "" }, today);
        // Dropped right after the payment and before the checks. A failing QCOMPARE returns early
        // and would otherwise leave the trigger in place for the next row.
        QVERIFY(db().execute("DROP TRIGGER TST_REFUSE") >= 0);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.receiptId, 0);
        QCOMPARE(PaymentFailureEvent(r), event);
        QVERIFY2(PaymentNotRecordedMessage(r).startsWith(message + "\n\n"),
            qPrintable(PaymentNotRecordedMessage(r)));
        // The database's own error text is kept in dbError.
        QVERIFY2(r.dbError.contains("refused by the test"), qPrintable(r.dbError));
        QVERIFY(!db().inTransaction());
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(count("CHEQUE"), chequesBefore);
        // The balance is still the full 90.00 sale.
        QCOMPARE(outstanding(id), money("90.00"));
    }
};

QTEST_GUILESS_MAIN(TestReceivePayment)
#include "tst_receivepayment.moc"
