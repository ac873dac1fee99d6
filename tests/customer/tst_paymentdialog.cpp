// The Payment dialog driven as a cashier does: the figures follow the cash and the cheques, the
// post-dated cheque rules are told, Done records the payment, lowers the balance by the amount
// and prints the receipt; with a transaction already open nothing is recorded or printed and the
// dialog stays open; a failing cheque insert is reported, logged and leaves no trace.

#include "CustomerFixture.h"
#include "customer/CustomerModule.h"
#include "customer/core/ReceivePayment.h"
#include "customer/forms/TfrmReceivePayment.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/report/PdfText.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace custtest;
using zo::Money;

class TestPaymentDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    QTemporaryDir pdfDir;
    std::unique_ptr<TfrmReceivePayment> dlg;
    int customerId = 0;
    const QDate today = QDate::currentDate();
    const QDate nextMonth = zo::cust::MonthOf(QDate::currentDate()).addMonths(1);

    void open()
    {
        dlg = std::make_unique<TfrmReceivePayment>(db(), customerId, QStringLiteral("O'Neil Motor"), nullptr);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void addCheque(const QString& bank, const QString& number, const QDate& date, const QString& amount)
    {
        dlg->edtBank->setText(bank);
        dlg->edtChequeNo->setText(number);
        dlg->dtpDate->setDate(date);
        dlg->edtAmount->setText(amount);
        dlg->btnAdd->click();
    }
    QString shown() const
    {
        return QStringList { dlg->pnlGrandTotal->text(), dlg->edtReceived->text(),
            dlg->pnlChequeReceived->text(), dlg->pnlTotal->text(), dlg->pnlBalance->text() }
            .join('|');
    }
    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({ "*.pdf" }, QDir::Files, QDir::Name); }
    Money outstanding()
    {
        return zo::CustomerLedger(&db()).currentOutstanding(customerId).value_or(Money::fromCents(-1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(pdfDir.path()));
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(fx->ok);
        zoSc::binding().load();
        zo::AppFolder = qEnvironmentVariable("ZENTORO_BIN_DIR");
        zo::ReportDBPath = fx->dbPath;
        customerId = customer("O'Neil Motor");
        creditSale(customerId, "500.00");
    }
    void init() { messages->clear(); }
    void cleanup() { dlg.reset(); }

    void cashAndChequesFollowTheRules()
    {
        open();
        QCOMPARE(dlg->pnlCustomer->text(), QString("O'Neil Motor"));
        QCOMPARE(shown(), QString("500.00|0.00|0.00|0.00|500.00"));
        QVERIFY(!dlg->bbnDone->isEnabled());
        QVERIFY(!dlg->btnDelete->isEnabled());
        QCOMPARE(dlg->focusWidget(), dlg->edtReceived);

        dlg->edtReceived->setText("100");
        QCOMPARE(shown(), QString("500.00|100|0.00|100.00|400.00"));
        QVERIFY(dlg->bbnDone->isEnabled());
        dlg->edtReceived->setText("");
        QCOMPARE(dlg->edtReceived->text(), QString("0.00"));
        dlg->edtReceived->setText("100");

        addCheque("Maybank", "", today, "50");
        QCOMPARE(messages->texts(), QStringList { "Please filled in all fields first before adding!" });
        messages->clear();
        addCheque("Maybank", "000123", today, "50");
        QCOMPARE(dlg->lvwCheques->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = dlg->lvwCheques->topLevelItem(0);
        QCOMPARE(QStringList({ row->text(0), row->text(1), row->text(2), row->text(3) }),
            QStringList({ "Maybank", "000123", today.toString(Qt::ISODate), "50.00" }));
        QCOMPARE(dlg->edtBank->text(), QString());
        QCOMPARE(dlg->dtpDate->date(), today);
        QCOMPARE(shown(), QString("500.00|100|50.00|150.00|350.00"));

        // A post-dated cheque needs a receipt of its own, without cash.
        addCheque("CIMB", "PD-1", nextMonth, "200");
        QCOMPARE(messages->texts().value(0).left(40), QString("Post-dated Cheques can only be added in "));
        QCOMPARE(dlg->lvwCheques->topLevelItemCount(), 1);
        messages->clear();

        dlg->lvwCheques->setCurrentItem(dlg->lvwCheques->topLevelItem(0));
        QVERIFY(dlg->btnDelete->isEnabled());
        dlg->btnDelete->click();
        dlg->edtReceived->setText("0.00");
        addCheque("CIMB", "PD-1", nextMonth, "200");
        addCheque("CIMB", "PD-2", nextMonth.addDays(9), "100.5");
        QCOMPARE(messages->texts(), QStringList());
        QVERIFY(!dlg->edtReceived->isEnabled());
        QCOMPARE(shown(), QString("500.00|0.00|300.50|300.50|199.50"));
        dlg->lvwCheques->setCurrentItem(dlg->lvwCheques->topLevelItem(1));
        dlg->btnDelete->click();
        QVERIFY(!dlg->edtReceived->isEnabled());
        dlg->lvwCheques->setCurrentItem(dlg->lvwCheques->topLevelItem(0));
        dlg->btnDelete->click();
        QVERIFY(dlg->edtReceived->isEnabled());
        QVERIFY(!dlg->bbnDone->isEnabled());
        QCOMPARE(count("RECEIVABLE_RECEIVED"), 0);
    }

    void doneRecordsAndPrintsTheReceipt()
    {
        open();
        dlg->edtReceived->setText("120.5");
        addCheque("O'Hara Bank", "000777", today, "79.50");
        dlg->edtRemark->setText("June & July");
        dlg->bbnDone->click();
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const int receiptId = dlg->savedReceiptId();
        QVERIFY(receiptId > 0);
        QCOMPARE(rows("SELECT AMOUNT, BALANCE_RECEIVABLE, CASH, REMARK, CREDIT_NOTE_ID IS NULL FROM "
                      "RECEIVABLE_RECEIVED "
                      "WHERE ID = ?",
                     { receiptId }),
            QStringList { "200|300|120.50|June & July|true" });
        QCOMPARE(outstanding(), *Money::parse("300.00"));
        QCOMPARE(pdfs(), QStringList { "print-repayreceipt-1.pdf" });
        const QString text
            = zo::test::PdfPages(pdfDir.filePath("print-repayreceipt-1.pdf")).join(" ").simplified();
        QVERIFY2(text.contains(QString("OR%1").arg(receiptId, 6, 10, QChar('0'))), qPrintable(text));
        QVERIFY2(text.contains("TWO HUNDRED ONLY"), qPrintable(text));
        QVERIFY2(text.contains("O'Hara Bank 000777"), qPrintable(text));

        // Printed again from the customer's latest payment, to the preview.
        QVERIFY(zo::cust::PrintLastPaymentReceipt(nullptr, db(), customerId, "O'Neil Motor", false));
        QVERIFY(pdfs().contains("preview-repayreceipt-1.pdf"));
        // A customer without payments has no receipt to print.
        const QStringList printed = pdfs();
        QVERIFY(!zo::cust::PrintLastPaymentReceipt(nullptr, db(), customer("No Pay"), "No Pay", false));
        QCOMPARE(messages->texts(), QStringList { "There is no payment receipt of No Pay to print." });
        QCOMPARE(pdfs(), printed);
    }

    void openTransactionRecordsNothing()
    {
        open();
        dlg->edtReceived->setText("50");
        const int receipts = count("RECEIVABLE_RECEIVED");
        const QStringList printed = pdfs();
        QVERIFY(db().startTransaction());
        dlg->bbnDone->click();
        QVERIFY(db().rollback());
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts()[0].startsWith(
            "The payment could not be recorded: another save is still in progress"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->edtReceived->text(), QString("50"));
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(pdfs(), printed);
    }

    void failingChequeInsertLeavesNoTrace()
    {
        QVERIFY(db().execute("CREATE EXCEPTION TST_REFUSED 'refused by the test'") >= 0);
        QVERIFY(db().execute("CREATE TRIGGER TST_REFUSE FOR CHEQUE BEFORE INSERT POSITION 9 AS BEGIN "
                             "EXCEPTION TST_REFUSED; END")
            >= 0);
        open();
        dlg->edtReceived->setText("10");
        addCheque("Maybank", "F-1", today, "20");
        const int receipts = count("RECEIVABLE_RECEIVED"), cheques = count("CHEQUE");
        const QStringList printed = pdfs();
        dlg->bbnDone->click();
        QVERIFY(db().execute("DROP TRIGGER TST_REFUSE") >= 0);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts()[0].startsWith("Failed to insert cheque payment record!"));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(count("CHEQUE"), cheques);
        QCOMPARE(pdfs(), printed);
        QCOMPARE(rows("SELECT EVENT, MODULE, EVENT_TYPE FROM EVENTLOG WHERE MODULE = 'CUSTOMER'"),
            QStringList { "Insert CHEQUE table failed!|CUSTOMER|3" });
        QCOMPARE(outstanding(), *Money::parse("300.00"));
    }
};

QTEST_MAIN(TestPaymentDialog)
#include "tst_paymentdialog.moc"
