// Month end against a real embedded database: invoices, cancel and reuse of the last number, month
// closing, account statements with their running balance, ageing and the revert of the last
// closing, all over the one ledger of LedgerFixture.h and checked against hand-computed values.
// The slots run in order and build on each other: invoices first, then the closings over them.

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/InvoiceLogic.h"
#include "finance/core/MonthClosing.h"
#include "finance/core/StatementLogic.h"
#include "finance/forms/FinanceDocuments.h"
#include "foundation/IndexStatistics.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "tests/finance/LedgerFixture.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace zo;
using namespace zo::fin;

namespace {

qint64 cents(const char* amount)
{
    return Money::parse(QString::fromLatin1(amount))->cents();
}

QString shipped(const QString& name)
{
    return qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/finance/templates/" + name;
}

// The PDF's text with every run of blanks made one blank, line by line.
QStringList pdfLines(const QString& pdf)
{
    QStringList out;
    for (const QString& line : test::PdfPages(pdf).join('\n').split('\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

LedgerMonth month(int year, int m)
{
    return { year, m };
}

} // namespace

class TestMonthEnd : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    test::DatabaseFixture* fx = nullptr;
    ZoConnection* c = nullptr;
    test::LedgerFixture L;
    QTemporaryDir pdfDir;
    InvoiceRecord invoiceAJan, invoiceAFeb, invoiceBFeb, invoiceAMar;

    InvoiceRecord generate(int customer, const char* closeDate)
    {
        const InvoiceResult r = GenerateInvoice(*c, customer, test::LedgerFixture::day(closeDate));
        [&] { QVERIFY2(r.ok(), qPrintable(InvoiceMessage(r, false))); }();
        return r.invoice;
    }
    // The stored closing of a customer's month, in cents; -1 when the month is open.
    qint64 storedClosing(int customer, const LedgerMonth& m)
    {
        auto ds
            = c->query("SELECT AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND CUSTOMER_ID = ? "
                       "AND CLOSE_DATE = ?",
                { customer, m.lastDay() });
        return ds->isEmpty() ? -1 : ds->field("AMOUNT").asMoney().cents();
    }
    int closingRows(int customer)
    {
        return c
            ->queryValue(
                "SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND CUSTOMER_ID = ?",
                { customer })
            .toInt();
    }
    // A second workstation: its own connection to the same database.
    std::unique_ptr<ZoConnection> secondWorkstation()
    {
        QString why;
        std::unique_ptr<ZoConnection> other(
            ZO_DA(OpenConnection, fx->dbPath, QStringLiteral("SYSDBA"), QString(), &why));
        [&] { QVERIFY2(other, qPrintable(why)); }();
        return other;
    }

private Q_SLOTS:
    // The selectivity the database keeps for the index.
    double selectivity(const char* index)
    {
        return c
            ->queryValue("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?",
                { QString::fromLatin1(index) })
            .toDouble();
    }

    void initTestCase()
    {
        qputenv("ZENTORO_LOCK_TIMEOUT", "3");
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        c = test::Shared();
        ReportDBPath = fx->dbPath; // the documents read the same database
        QVERIFY2(L.build(c), qPrintable(L.error));
    }
    void cleanupTestCase()
    {
        ZO_DA(DisconnectDB);
        delete fx;
    }

    // The first invoice takes every credit sale up to its close date; the next ones start after
    // the last invoice's range. A range covers the other customer's ids, the amount only the
    // customer's own credit sales.
    void invoicesBillTheCustomersOwnSalesInTheirRange()
    {
        invoiceAJan = generate(L.customerA, "2024-01-31");
        QCOMPARE(invoiceAJan.receivableStart, L.arA1);
        QCOMPARE(invoiceAJan.receivableEnd, L.arA3);
        QCOMPARE(invoiceAJan.amount.cents(), cents("1250.50")); // B's 500.00 inside the range is not A's
        QCOMPARE(invoiceAJan.invoiceNo, 1);

        // The sale stamped 00:00:00 on the first of February is February's.
        invoiceAFeb = generate(L.customerA, "2024-02-29");
        QCOMPARE(invoiceAFeb.receivableStart, L.arAMidnight);
        QCOMPARE(invoiceAFeb.receivableEnd, L.arAMidnight);
        QCOMPARE(invoiceAFeb.amount.cents(), cents("400.00"));
        QCOMPARE(invoiceAFeb.invoiceNo, 2);

        invoiceBFeb = generate(L.customerB, "2024-02-29");
        QCOMPARE(invoiceBFeb.receivableStart, L.arB2);
        QCOMPARE(invoiceBFeb.receivableEnd, L.arB5);
        QCOMPARE(invoiceBFeb.amount.cents(), cents("620.00"));
        QCOMPARE(invoiceBFeb.invoiceNo, 3);

        // Nothing new up to the end of February; a close date on or before the last one.
        InvoiceResult r = GenerateInvoice(*c, L.customerA, test::LedgerFixture::day("2024-03-01"));
        QCOMPARE(r.status, InvoiceStatus::NoNewSale);
        QCOMPARE(InvoiceMessage(r, false), QStringLiteral("No new sale to generate invoice!"));
        r = GenerateInvoice(*c, L.customerA, test::LedgerFixture::day("2024-02-29"));
        QCOMPARE(r.status, InvoiceStatus::CloseDateTooEarly);
        QCOMPARE(GenerateInvoice(*c, L.customerA, QDate()).status, InvoiceStatus::NoCloseDate);
        // A close date to come would keep every later invoice of the customer back until then.
        const int invoices = c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt();
        for (const QDate& late : { QDate::currentDate().addDays(1), QDate(9999, 12, 31) })
            QCOMPARE(GenerateInvoice(*c, L.customerA, late).status, InvoiceStatus::CloseDateTooLate);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt(), invoices);

        // March: the receivable row with SALE_ID 0 lies inside the range and is not billed.
        invoiceAMar = generate(L.customerA, "2024-03-31");
        QCOMPARE(invoiceAMar.receivableStart, L.arA6);
        QCOMPARE(invoiceAMar.receivableEnd, L.arA9);
        QCOMPARE(invoiceAMar.amount.cents(), cents("999.99"));
        QCOMPARE(invoiceAMar.invoiceNo, 4);

        const auto state = ReadInvoiceState(*c, L.customerA, nullptr);
        QVERIFY(state && state->last);
        QCOMPARE(state->last->id, invoiceAMar.id);
        QCOMPARE(state->earliestCloseDate, test::LedgerFixture::day("2024-04-01"));
        const auto year = ReadInvoicesOfYear(*c, L.customerA, 2024, nullptr);
        QVERIFY(year);
        QCOMPARE(year->size(), 3);
        QCOMPARE(ReadInvoicesOfYear(*c, L.customerA, 2023, nullptr)->size(), 0);

        const auto sales = ReadInvoiceSales(*c, invoiceBFeb.id, nullptr);
        QVERIFY(sales);
        QCOMPARE(sales->size(), 2);
        QCOMPARE(sales->at(0).saleId, L.saleB2);
        QCOMPARE(sales->at(1).saleId, L.saleB5);
        QCOMPARE(sales->at(1).amount.cents(), cents("120.00"));
    }

    // Only the invoice with the highest number of the database can be cancelled; its number is
    // then given again to the next invoice.
    void cancellingTheNewestInvoiceReusesItsNumber()
    {
        QCOMPARE(CanCancelInvoice(*c, invoiceAMar, nullptr), std::optional<bool>(true));
        QCOMPARE(CanCancelInvoice(*c, invoiceBFeb, nullptr), std::optional<bool>(false));
        InvoiceResult r = CancelInvoice(*c, invoiceBFeb.id);
        QCOMPARE(r.status, InvoiceStatus::NotAllowed);

        r = CancelInvoice(*c, invoiceAMar.id);
        QVERIFY2(r.ok(), qPrintable(InvoiceMessage(r, true)));
        QVERIFY(r.numberReused);
        QCOMPARE(c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 0) FROM RDB$DATABASE").toInt(), 3);
        QCOMPARE(CancelInvoice(*c, invoiceAMar.id).status, InvoiceStatus::NotFound);

        invoiceAMar = generate(L.customerA, "2024-03-31");
        QCOMPARE(invoiceAMar.invoiceNo, 4);
        QCOMPARE(invoiceAMar.receivableStart, L.arA6);
        QCOMPARE(invoiceAMar.receivableEnd, L.arA9);
        QCOMPARE(invoiceAMar.amount.cents(), cents("999.99"));
    }

    // The statistics of the chosen tables' indexes only, and never inside the caller's transaction.
    void indexStatisticsOfChosenTables()
    {
        QVERIFY(selectivity("IDX_CREDIT_NOTE_TIME") == 0.0 && selectivity("IDX_SALE_TIME") == 0.0);
        QVERIFY(c->startTransaction());
        QString error;
        QVERIFY(!RecomputeIndexStatistics(*c, { "SALE" }, &error));
        QVERIFY(c->rollback());
        QVERIFY2(!error.isEmpty(), "refused without a reason");
        QVERIFY2(RecomputeIndexStatistics(*c, { "SALE" }, &error), qPrintable(error));
        QVERIFY(selectivity("IDX_SALE_TIME") > 0);
        QCOMPARE(selectivity("IDX_CREDIT_NOTE_TIME"), 0.0);
        QCOMPARE(selectivity("IDX_INVOICE_CUST"), 0.0);
    }

    // Closing March for everybody closes every open month back to each customer's first
    // activity: previous balance + invoices of the month - receipts of the month (the post-dated
    // cheque counts in March, its post date).
    void closingBalancesOfEachMonth()
    {
        // The invoice index was made on an empty table: its selectivity reads 0 until recomputed.
        QCOMPARE(selectivity("IDX_INVOICE_CUST"), 0.0);
        QStringList seen;
        const CloseAccountsResult all = CloseAccounts(
            *c, 0, test::LedgerFixture::day("2024-04-10"), [&](const LedgerMonth& m) { seen << m.caption(); },
            [&](int place, int customers, const QString& name) {
                seen << QStringLiteral("%1 of %2: %3").arg(place).arg(customers).arg(name);
            });
        QVERIFY2(all.failures.isEmpty(), qPrintable(all.failures.join('\n')));
        QCOMPARE(all.customersClosed, 2);
        // Closing every customer's month recomputes the statistics the plans are chosen by.
        QVERIFY(selectivity("IDX_INVOICE_CUST") > 0);
        QCOMPARE(seen,
            (QStringList { "1 of 2: Ah Seng Motor Trading", "January of 2024", "February of 2024",
                "March of 2024", "2 of 2: O'Neil <Parts> & Co", "January of 2024", "February of 2024",
                "March of 2024" }));

        QCOMPARE(storedClosing(L.customerA, month(2024, 1)), cents("950.50"));
        QCOMPARE(storedClosing(L.customerA, month(2024, 2)), cents("600.25"));
        QCOMPARE(storedClosing(L.customerA, month(2024, 3)), cents("850.24"));
        QCOMPARE(storedClosing(L.customerB, month(2024, 1)), cents("0.00"));
        QCOMPARE(
            storedClosing(L.customerB, month(2024, 2)), cents("120.00")); // B's March sale never invoiced
        QCOMPARE(storedClosing(L.customerB, month(2024, 3)), cents("20.00"));
        QCOMPARE(storedClosing(L.customerA, month(2023, 12)), qint64(-1)); // before the first activity
        QCOMPARE(closingRows(L.customerA), 3);

        // A closed month gives its stored amount and writes nothing; nobody (-1) closes nothing.
        const ClosingResult again = CloseMonth(*c, L.customerA, month(2024, 2));
        QVERIFY(again.ok);
        QCOMPARE(again.balance.cents(), cents("600.25"));
        QCOMPARE(again.monthsWritten, 0);
        QCOMPARE(CloseAccounts(*c, -1, test::LedgerFixture::day("2024-05-10")).customersClosed, 0);
        QCOMPARE(closingRows(L.customerA), 3);
        // A customer without ledger activity up to the month: 0, nothing written.
        const ClosingResult none = CloseMonth(*c, L.customerA, month(2023, 12));
        QVERIFY(none.ok);
        QCOMPARE(none.balance.cents(), qint64(0));
        QCOMPARE(none.monthsWritten, 0);

        // The month's closing is the running balance at its end when every sale is invoiced.
        CustomerLedger ledger(c);
        QCOMPARE(ledger.outstandingBefore(L.customerA, QDateTime(QDate(2024, 4, 1), QTime(0, 0)))->cents(),
            cents("850.24"));
    }

    // Only a month that has ended can be closed: this month and months to come are refused, and
    // nothing is written for them or the months before them.
    void monthsNotEndedAreNotClosed()
    {
        const int rows = c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt();
        const QDate today = QDate::currentDate();
        for (const LedgerMonth& m : { month(today.year(), today.month()), month(9999, 12) }) {
            const ClosingResult r = CloseMonth(*c, L.customerA, m);
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains("has not ended yet"), qPrintable(r.error));
            QCOMPARE(r.monthsWritten, 0);
        }
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt(), rows);
    }

    void closedMonthsKeepTheirInvoices()
    {
        // Closing rows draw no invoice number: the next invoice still follows number 4.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                               "AND INVOICE_NO IS NOT NULL")
                     .toInt(),
            0);
        QCOMPARE(c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 0) FROM RDB$DATABASE").toInt(), 4);
        QCOMPARE(CanCancelInvoice(*c, invoiceAMar, nullptr), std::optional<bool>(false));
        QCOMPARE(CancelInvoice(*c, invoiceAMar.id).status, InvoiceStatus::NotAllowed);
        const auto state = ReadInvoiceState(*c, L.customerB, nullptr);
        QVERIFY(state);
        QCOMPARE(state->lastClosedMonthEnd, test::LedgerFixture::day("2024-03-31"));
        QCOMPARE(state->earliestCloseDate, test::LedgerFixture::day("2024-04-01"));
        QCOMPARE(GenerateInvoice(*c, L.customerB, test::LedgerFixture::day("2024-03-31")).status,
            InvoiceStatus::CloseDateTooEarly);
    }

    void statementRowsWithRunningBalance_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        // date | ref. no. | description | debit | credit | balance
        QTest::newRow("February: cheques, a credit note, the invoice")
            << 2
            << QStringList { "2024-02-01||Balance B/F|||950.50",
                   "2024-02-10|OR%1|Payment  (Chq. 100234, 100235)||700.00|250.50",
                   "2024-02-15|CN%2|Credit Note||50.25|200.25",
                   "2024-02-29|INV000002|Invoice|400.00||600.25" }
            << "600.25";
        QTest::newRow("March: the post-dated cheque on its date, same-day rows in a stable order")
            << 3
            << QStringList { "2024-03-01||Balance B/F|||600.25",
                   "2024-03-15|OR%3|Payment  (Chq. 200111)||600.00|0.25",
                   "2024-03-15|OR%4|Payment ||100.00|-99.75", "2024-03-31|INV000004|Invoice|999.99||900.24",
                   "2024-03-31|OR%5|Payment ||50.00|850.24" }
            << "850.24";
    }
    void statementRowsWithRunningBalance()
    {
        QFETCH(int, m);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        const auto prefixes = ReadDocumentPrefixes(*c, nullptr);
        QVERIFY(prefixes);
        QString error;
        const auto s = BuildStatement(*c, L.customerA, month(2024, m), *prefixes, &error);
        QVERIFY2(s, qPrintable(error));
        auto six = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
        QStringList expected;
        for (const QString& r : rows)
            expected << QString(r)
                            .replace("%1", six(L.receiptCheques))
                            .replace("%2", six(L.creditNoteA))
                            .replace("%3", six(L.receiptPostDated))
                            .replace("%4", six(L.receiptCashMar15))
                            .replace("%5", six(L.receiptCashMar31));
        QStringList got;
        for (const StatementRow& r : s->rows)
            got << QStringList { r.dateText(), r.refNo, r.description,
                r.debit ? r.debit->toGroupedText() : "", r.credit ? r.credit->toGroupedText() : "",
                r.balance.toGroupedText() }
                       .join('|');
        QCOMPARE(got, expected);
        QCOMPARE(s->total.toGroupedText(), total);
        QCOMPARE(s->closingAmount->toGroupedText(), total);
    }

    // The cheque of a payment received in February and dated in March is listed under February.
    void postDatedChequesOfTheMonthReceived()
    {
        const auto prefixes = ReadDocumentPrefixes(*c, nullptr);
        const auto feb = BuildStatement(*c, L.customerA, month(2024, 2), *prefixes, nullptr);
        const auto mar = BuildStatement(*c, L.customerA, month(2024, 3), *prefixes, nullptr);
        QVERIFY(feb && mar);
        QCOMPARE(feb->postDatedCheques.size(), 1);
        QCOMPARE(mar->postDatedCheques.size(), 0);
        QCOMPARE(PostDatedChequesText(feb->postDatedCheques),
            QStringLiteral("2024-03-15: CIMB (200111) => RM600.00\n"));
    }

    void ageing_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("m");
        QTest::addColumn<QStringList>("buckets"); // newest first; the rest are 0.00
        // A February, closing 600.25: February's net 400.00 - 50.25 fits whole, January takes the rest.
        QTest::newRow("spread over the newest months")
            << 0 << 2 << QStringList { "Feb, 2024 349.75", "Jan, 2024 250.50" };
        // B March, closing 20.00: March's credits exceed its sales (75.00 - 100.00), so the
        // remainder grows to 45.00, which February's 120.00 takes.
        QTest::newRow("a negative month gives back")
            << 1 << 3 << QStringList { "Mar, 2024 -25.00", "Feb, 2024 45.00", "Jan, 2024 0.00" };
        // A March, closing 850.24: March's net 999.99 is more than the closing.
        QTest::newRow("the newest month takes all")
            << 0 << 3 << QStringList { "Mar, 2024 850.24", "Feb, 2024 0.00" };
    }
    void ageing()
    {
        QFETCH(int, customer);
        QFETCH(int, m);
        QFETCH(QStringList, buckets);
        QString error;
        const auto a = ComputeAgeing(*c, customer == 0 ? L.customerA : L.customerB, month(2024, m), &error);
        QVERIFY2(a, qPrintable(error));
        for (int k = 0; k < 12; ++k) {
            const QString got = a->months[k] + ' ' + a->amounts[k].toText();
            if (k < buckets.size())
                QCOMPARE(got, buckets[k]);
            else
                QCOMPARE(a->amounts[k].cents(), qint64(0));
        }
        QCOMPARE(a->months[11], QDate(2024, m, 1).addMonths(-11).toString("MMM, yyyy"));
    }

    // Only the customer's newest closing can be reverted; the month can then be closed again.
    void revertTheLastClosing()
    {
        RevertResult r = RevertClosing(*c, L.customerA, month(2024, 2));
        QCOMPARE(r.status, RevertStatus::NotNewest);
        QCOMPARE(RevertMessage(r), QStringLiteral("Only last statement can be reverted!"));
        QCOMPARE(storedClosing(L.customerA, month(2024, 2)), cents("600.25"));

        QCOMPARE(IsNewestClosedMonth(*c, L.customerA, month(2024, 3), nullptr), std::optional<bool>(true));
        r = RevertClosing(*c, L.customerA, month(2024, 3));
        QCOMPARE(r.status, RevertStatus::Done);
        QCOMPARE(storedClosing(L.customerA, month(2024, 3)), qint64(-1));
        QCOMPARE(storedClosing(L.customerB, month(2024, 3)), cents("20.00")); // the other customer keeps his
        QCOMPARE(IsNewestClosedMonth(*c, L.customerA, month(2024, 2), nullptr), std::optional<bool>(true));
        // The statement's own read tells the same, and whether Show must close the month first.
        const auto prefixes = ReadDocumentPrefixes(*c, nullptr);
        QVERIFY(prefixes);
        auto statementOf = [&](int m, int year = 2024) {
            return *BuildStatement(*c, L.customerA, month(year, m), *prefixes, nullptr);
        };
        const QDate april10 = test::LedgerFixture::day("2024-04-10");
        QVERIFY(IsNewestClosedMonth(statementOf(2)));
        QVERIFY(!IsNewestClosedMonth(statementOf(1)));
        QVERIFY(!IsNewestClosedMonth(statementOf(3)));
        QVERIFY(MonthNeedsClosing(statementOf(3), april10));
        QVERIFY(!MonthNeedsClosing(statementOf(2), april10));
        QVERIFY(!MonthNeedsClosing(statementOf(1), april10));
        QVERIFY(!MonthNeedsClosing(statementOf(12, 2023), april10)); // before the ledger began
        // A month that has not begun is never offered for closing.
        QVERIFY(!MonthNeedsClosing(statementOf(5), test::LedgerFixture::day("2024-05-01")));

        const ClosingResult again = CloseMonth(*c, L.customerA, month(2024, 3));
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.monthsWritten, 1);
        QCOMPARE(again.balance.cents(), cents("850.24"));
    }

    // The sale stamped 00:00:00 on 1 February lands in February everywhere and in no balance
    // brought forward into February.
    void midnightSaleCountedOnce()
    {
        const QDateTime feb1 = month(2024, 2).start();
        CustomerLedger ledger(c);
        // The history's balance brought forward agrees with January's closing.
        QCOMPARE(ledger.broughtForward(L.customerA, feb1)->cents(), cents("950.50"));
        QCOMPARE(storedClosing(L.customerA, month(2024, 1)), cents("950.50"));
        // ... and February's own credit sales add the midnight sale to it exactly once.
        const qint64 febSales
            = c->query("SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 "
                       "AND CUSTOMER_ID = ? AND DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?",
                   { L.customerA, feb1, month(2024, 2).end() })
                  ->field("SUM")
                  .asMoney()
                  .cents();
        QCOMPARE(febSales, cents("400.00"));
        QCOMPARE(ledger.broughtForward(L.customerA, feb1)->cents() + febSales,
            ledger.outstandingBefore(L.customerA, QDateTime(QDate(2024, 2, 10), QTime(13, 59, 59)))->cents());
        // January's invoice and ageing leave it out; February's take it.
        QCOMPARE(invoiceAJan.receivableEnd < L.arAMidnight, true);
        QCOMPARE(invoiceAFeb.receivableStart, L.arAMidnight);
        const auto a = ComputeAgeing(*c, L.customerA, month(2024, 2), nullptr);
        QCOMPARE(a->amounts[0].cents(), cents("349.75")); // 400.00 - 50.25
    }

    // The invoice lists its own customer's deliveries of its range and the amount in words; the
    // statement its lines with the running balance, the ageing and the post-dated cheque.
    void documentsAsPdfText()
    {
        zoIn::binding().load();
        auto stockId = [](int id, const QString&, const QString&) {
            return ZO_IN(GetStockID, id, QString(), QString());
        };
        auto doNo = [](int saleId) { return QStringLiteral("DO%1").arg(saleId, 6, 10, QLatin1Char('0')); };

        ReportLaunch invoice(zo::test::Shared(), shipped(kInvoiceTemplate));
        QVERIFY(invoice.templateFound());
        SetUpInvoiceDocument(invoice, invoiceBFeb);
        invoice.setStockIdFunction(stockId);
        invoice.enableVerboseAmount();
        QVERIFY2(invoice.exportPdf(pdfDir.filePath("invoice.pdf")), qPrintable(invoice.lastError()));
        const QStringList inv = pdfLines(pdfDir.filePath("invoice.pdf"));
        const QString all = inv.join('\n');
        for (const QString& expected : { QStringLiteral("INVOICE"), QStringLiteral("O'Neil <Parts> & Co"),
                 QStringLiteral("Invoice No.: INV000003"), QStringLiteral("Date: 29/02/2024"),
                 QStringLiteral("1 %1 06/01/2024 500.00").arg(doNo(L.saleB2)),
                 QStringLiteral("2 %1 03/02/2024 120.00").arg(doNo(L.saleB5)),
                 QStringLiteral("Total: RM 620.00"),
                 QStringLiteral("Ringgit Malaysia: SIX HUNDRED TWENTY ONLY"),
                 QStringLiteral("%1 BRKBDX%2 Brake pad set, front 1 SET 500.00 500.00")
                     .arg(doNo(L.saleB2))
                     .arg(L.product, 5, 10, QLatin1Char('0')) })
            QVERIFY2(all.contains(expected), qPrintable(expected + "\n---\n" + all));
        // A's sales inside the range are not on B's invoice.
        QVERIFY2(!all.contains(doNo(L.saleA3)) && !all.contains(doNo(L.saleAMidnight)), qPrintable(all));

        const auto prefixes = ReadDocumentPrefixes(*c, nullptr);
        const auto s = BuildStatement(*c, L.customerA, month(2024, 2), *prefixes, nullptr);
        const auto a = ComputeAgeing(*c, L.customerA, month(2024, 2), nullptr);
        QVERIFY(s && a);
        ReportLaunch statement(zo::test::Shared(), shipped(kStatementTemplate));
        QVERIFY(statement.templateFound());
        SetUpStatementDocument(statement, MakeStatementDocument(*s, *a));
        statement.setStockIdFunction(stockId);
        statement.enableVerboseAmount();
        QVERIFY2(statement.exportPdf(pdfDir.filePath("statement.pdf")), qPrintable(statement.lastError()));
        const QString st = pdfLines(pdfDir.filePath("statement.pdf")).join('\n');
        auto six = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
        for (const QString& expected :
            { QStringLiteral("STATEMENT OF ACCOUNT"), QStringLiteral("Ah Seng Motor Trading (AH )"),
                QStringLiteral("Statement Date: 29-02-2024"), QStringLiteral("2024-02-01 Balance B/F 950.50"),
                QStringLiteral("2024-02-10 OR%1 Payment (Chq. 100234, 100235) 700.00 250.50")
                    .arg(six(L.receiptCheques)),
                QStringLiteral("2024-02-15 CN%1 Credit Note 50.25 200.25").arg(six(L.creditNoteA)),
                QStringLiteral("2024-02-29 INV000002 Invoice 400.00 600.25"),
                QStringLiteral("Total Outstanding: RM 600.25"),
                QStringLiteral("SIX HUNDRED AND CENTS TWENTY FIVE ONLY"),
                QStringLiteral("Feb, 2024 Jan, 2024 Dec, 2023 Nov, 2023 Oct, 2023 Sep, 2023"),
                QStringLiteral("349.75 250.50 0.00 0.00 0.00 0.00"),
                QStringLiteral("15/03/2024 CIMB 200111 600.00") })
            QVERIFY2(st.contains(expected), qPrintable(expected + "\n---\n" + st));
    }

    // A month whose closing row cannot be written is reported, and the months after it stay open.
    void closingStopsAtAMonthThatCannotBeWritten()
    {
        test::LedgerFixture more;
        const int customer = more.customer(QStringLiteral("Kedai Tayar Bersatu"));
        int sale = 0;
        more.creditSale(c, customer, "10.00", "2024-01-10 10:00:00", &sale);
        QVERIFY2(more.error.isEmpty(), qPrintable(more.error));
        QVERIFY(c->execute("CREATE EXCEPTION E_TEST_CLOSING 'closing refused'") >= 0);
        QVERIFY(c->execute(QStringLiteral("CREATE TRIGGER TRG_TEST_REFUSE FOR INVOICE BEFORE INSERT AS BEGIN "
                                          "IF (NEW.CUSTOMER_ID = %1 AND NEW.CLOSE_DATE = '2024-02-29') THEN "
                                          "EXCEPTION E_TEST_CLOSING; END")
                               .arg(customer))
            >= 0);
        const ClosingResult r = CloseMonth(*c, customer, month(2024, 3));
        c->execute("DROP TRIGGER TRG_TEST_REFUSE");
        c->execute("DROP EXCEPTION E_TEST_CLOSING");
        QVERIFY(!r.ok);
        QCOMPARE(r.failedMonth, month(2024, 2));
        QCOMPARE(r.monthsWritten, 1);
        QVERIFY2(r.error.contains("closing refused"), qPrintable(r.error));
        QVERIFY(
            ClosingFailureMessage("Kedai Tayar Bersatu", r)
                .startsWith("The account of Kedai Tayar Bersatu could not be closed for February of 2024"));
        QCOMPARE(storedClosing(customer, month(2024, 1)), cents("0.00"));
        QCOMPARE(storedClosing(customer, month(2024, 2)), qint64(-1));
        QCOMPARE(storedClosing(customer, month(2024, 3)), qint64(-1));

        // Once the row can be written, closing continues from the last stored month.
        const ClosingResult again = CloseMonth(*c, customer, month(2024, 3));
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.monthsWritten, 2);
    }

    // The database keeps one closing row per customer-month, and numbers invoices once.
    void theDatabaseRefusesASecondClosingOfAMonth()
    {
        QCOMPARE(
            c->execute(
                "INSERT INTO INVOICE (ACCOUNT_RECEIVABLE_ID_START, ACCOUNT_RECEIVABLE_ID_END, CUSTOMER_ID, "
                "AMOUNT, CLOSE_DATE) VALUES (0, 0, ?, 1, ?)",
                { L.customerB, QDate(2024, 2, 28) }),
            -1);
        QCOMPARE(c->execute("UPDATE INVOICE SET INVOICE_NO = 1 WHERE ID = ?", { invoiceAFeb.id }), -1);
    }

    // Two workstations closing the same customer-month: the second waits for the first and then
    // takes its row; the month has one closing row.
    void twoWorkstationsCloseAMonthOnce()
    {
        test::LedgerFixture more;
        const int customer = more.customer(QStringLiteral("Syarikat Dua Stesen"));
        int sale = 0;
        more.creditSale(c, customer, "10.00", "2024-01-10 10:00:00", &sale);
        auto other = secondWorkstation();
        QVERIFY(other);

        // The first workstation is in the middle of closing January.
        QVERIFY(c->startTransaction());
        QVERIFY(
            !c->query("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { customer })->lastError().size());
        QCOMPARE(
            c->execute(
                "INSERT INTO INVOICE (ACCOUNT_RECEIVABLE_ID_START, ACCOUNT_RECEIVABLE_ID_END, CUSTOMER_ID, "
                "AMOUNT, CLOSE_DATE) VALUES (0, 0, ?, '0.00', ?)",
                { customer, QDate(2024, 1, 31) }),
            1);
        ClosingResult second;
        std::thread t([&] { second = CloseMonth(*other, customer, month(2024, 1)); });
        QTest::qWait(500);
        QVERIFY(c->commit());
        t.join();
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.monthsWritten, 0);
        QCOMPARE(closingRows(customer), 1);
    }

    // Two workstations invoicing the same customer: the second waits and then bills only what
    // the first has not.
    void twoWorkstationsNeverBillASaleTwice()
    {
        test::LedgerFixture more;
        const int customer = more.customer(QStringLiteral("Bengkel Dua Kaunter"));
        int sale = 0;
        const int first = more.creditSale(c, customer, "30.00", "2024-04-02 10:00:00", &sale);
        const int later = more.creditSale(c, customer, "45.00", "2024-05-02 10:00:00", &sale);
        QVERIFY2(more.error.isEmpty(), qPrintable(more.error));
        auto other = secondWorkstation();
        QVERIFY(other);

        QVERIFY(c->startTransaction());
        QVERIFY(
            !c->query("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { customer })->lastError().size());
        QVERIFY(c->insertReturningId(
                    "INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
                    "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (?, ?, ?, ?, '30.00') RETURNING ID",
                    { customer, QDate(2024, 4, 30), first, first })
            > 0);
        InvoiceResult second;
        std::thread t([&] { second = GenerateInvoice(*other, customer, QDate(2024, 5, 31)); });
        QTest::qWait(500);
        QVERIFY(c->commit());
        t.join();
        QVERIFY2(second.ok(), qPrintable(InvoiceMessage(second, false)));
        QCOMPARE(second.invoice.receivableStart, later);
        QCOMPARE(second.invoice.amount.cents(), cents("45.00"));
    }
};

QTEST_MAIN(TestMonthEnd)
#include "tst_monthend.moc"
