// The official receipt of a payment (repayreceipt.fr3 from the application folder) printed to PDF
// and read back: the customer with quotes in its name, the amount in words, the cash, exactly the
// receipt's own cheques, the totals, the balance after it, and the day a post-dated payment
// counts on.

#include "CustomerFixture.h"
#include "customer/core/ReceivePayment.h"
#include "foundation/General.h"
#include "report/ReportLaunch.h"
#include "tests/support/PdfFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace custtest;
using namespace zo::cust;
using zo::Money;

// The slots run in declaration order and share one customer, so the balances carry over between
// them. 2000.00 - 1234.50 leaves 765.50, the post-dated 65.50 leaves 700.00, and the 700 cash
// leaves 0.00.
class TestRepayReceipt : public QObject {
    Q_OBJECT
    zo::test::MessageRecorder recorder;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    // The reports write their PDFs here, through ZENTORO_REPORT_PDF_DIR.
    QTemporaryDir pdfDir;
    int customerId = 0;

    // Collapses every run of whitespace to one space, so text broken across PDF lines matches the
    // single-spaced expectations.
    static QString squeeze(QString s) { return s.replace(QRegularExpression("\\s+"), " "); }

    // Prints the receipt as the Payment dialog does; its text, squeezed.
    QString printed(int paymentId)
    {
        // Failures return a marker text instead of failing the test, so the caller's contains
        // check prints the marker.
        zo::ReportLaunch r(zo::test::Shared(), QStringLiteral("repayreceipt.fr3"));
        if (!r.templateFound())
            return QStringLiteral("<no template in %1>").arg(zo::AppFolder);
        r.enableVerboseAmount();
        r.setVariable(QStringLiteral("PaymentID"), paymentId);
        if (!r.print())
            return QStringLiteral("<not printed: %1>").arg(r.lastError());
        return squeeze(zo::test::PdfPages(r.lastOutputFile()).join(QLatin1Char(' ')));
    }

    // The remark "June & July" checks that the ampersand prints as written.
    PaymentResult pay(const QString& cash, const ChequeList& cheques)
    {
        return RecordPayment(
            db(), { customerId, cash, cheques, QStringLiteral("June & July") }, QDate::currentDate());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(pdfDir.path()));
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY2(fx->ok, "the test database could not be created");
        // The template is looked for in AppFolder, and the report reads the test database through
        // ReportDBPath.
        zo::AppFolder = qEnvironmentVariable("ZENTORO_BIN_DIR");
        zo::ReportDBPath = fx->dbPath;
        customerId = insert(
            "INSERT INTO CUSTOMER (COMPANY_NAME, CUSTOMER_CODE, ADDRESS_LINE1, CITY) VALUES (?, ?, ?, ?)",
            { "O'Neil Motor", "ON'01", "12, Jalan O'Hara", "Ipoh" });
        creditSale(customerId, "2000.00");
        // Cheques of other receipts, ids 1 to 10: none may show on this customer's receipts.
        for (int i = 0; i < 10; ++i)
            QVERIFY(
                db().execute(
                    "INSERT INTO CHEQUE (CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT) VALUES ('X', 'FOREIGN BANK', "
                    "CURRENT_DATE, 1)")
                == 1);
    }

    void cashAndCheques()
    {
        const QDate today = QDate::currentDate();
        const PaymentResult r = pay("100.00",
            { { "O'Hara Bank", "000123", MonthOf(today), *Money::parse("1000.00") },
                { "Maybank", "000124", today, *Money::parse("134.50") } });
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        // ";11;12" holds only because the ten foreign cheques took ids 1 to 10 in the fresh
        // database.
        QCOMPARE(r.chequeIds, QString(";11;12"));
        const QString text = printed(r.receiptId);
        // The receipt number is "OR" with the id padded to six digits, so id 7 prints as OR000007.
        // The words spell 1000.00 + 134.50 + 100.00 = 1234.50.
        for (const QString& expected :
            { QString("OFFICIAL RECEIPT"), QString("No.: OR%1").arg(r.receiptId, 6, 10, QChar('0')),
                QString("Received from: O'Neil Motor (ON'01) 12, Jalan O'Hara"),
                QString("ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY ONLY"),
                QString("payment on account: June & July"),
                QString("O'Hara Bank 000123 %1 1000.00").arg(MonthOf(today).toString("dd/MM/yyyy")),
                QString("Maybank 000124 %1 134.50").arg(today.toString("dd/MM/yyyy")),
                QString("Cash: RM 100.00"), QString("Cheques: RM 1134.50"),
                QString("Total Received: RM 1234.50"), QString("Balance Outstanding: RM 765.50") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n in: " + text));
        // No foreign cheque prints, so only this receipt's own cheques are listed.
        QVERIFY(!text.contains("FOREIGN BANK"));
        QVERIFY(!text.contains("Post-dated"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void postDatedCheque()
    {
        // The 15th of next month makes the cheque post-dated.
        const QDate later = MonthOf(QDate::currentDate()).addMonths(1).addDays(14);
        const PaymentResult r = pay("0.00", { { "CIMB", "PD-77", later, *Money::parse("65.50") } });
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        const QString text = printed(r.receiptId);
        for (const QString& expected : { QString("SIXTY FIVE AND CENTS FIFTY ONLY"),
                 QString("CIMB PD-77 %1 65.50").arg(later.toString("dd/MM/yyyy")),
                 QString("Post-dated cheques: this payment counts on %1.").arg(later.toString("dd/MM/yyyy")),
                 QString("Cash: RM 0.00"), QString("Total Received: RM 65.50"),
                 QString("Balance Outstanding: RM 700.00") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n in: " + text));
        // The earlier receipt's cheque 000123 must not appear on this one.
        QVERIFY(!text.contains("000123"));
    }

    void cashOnly()
    {
        // Whole-ringgit cash with no decimals is accepted, and its words carry no cents part.
        const PaymentResult r = pay("700", {});
        QVERIFY2(r.ok(), qPrintable(PaymentNotRecordedMessage(r)));
        const QString text = printed(r.receiptId);
        for (const QString& expected : { QString("SEVEN HUNDRED ONLY"), QString("Cheques: RM 0.00"),
                 QString("Total Received: RM 700.00"), QString("Balance Outstanding: RM 0.00") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n in: " + text));
        // A receipt without cheques prints no cheque table header.
        QVERIFY(!text.contains("Cheque No."));
    }
};

QTEST_MAIN(TestRepayReceipt)
#include "tst_repayreceipt.moc"
