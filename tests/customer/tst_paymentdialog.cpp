// The Payment dialog of zoCustomer.so, opened from the Customer Payment window as a cashier does
// and driven by its control names: the figures follow the cash and the cheques, the post-dated
// cheque rules are told, Done records the payment, lowers the balance by the amount and prints
// the receipt; with a transaction already open nothing is recorded or printed and the dialog stays
// open; a failing cheque insert is reported, logged and leaves no trace.

#include "CustomerFixture.h"
#include "customer/core/ReceivePayment.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/binding/zoCmHeader.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace custtest;
using zo::Money;
using zo::test::Child;
using zo::test::Click;

// Opens the payment dialog from the customer payment window with the first customer row chosen,
// drives it from a callback run while the dialog is shown, and checks its figures, messages,
// receipt rows, outstanding balance and printed PDFs. initTestCase seeds one customer with a
// 500.00 credit sale, and the slots depend on their order: doneRecordsAndPrintsTheReceipt lowers
// the balance to 300.00, which the later slots expect to find unchanged. dlg is set only while the
// callback passed to withDialog runs, so c() and the helpers built on it work only inside that
// callback. Printed receipts land in pdfDir and are matched by file name, so each slot compares
// the file list before and after.
class TestPaymentDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    zo::test::PdfFolder pdfDir;
    QDialog* dlg = nullptr; // the dialog while drive() runs
    int customerId = 0;
    const QDate today = QDate::currentDate();
    // A date a month on from MonthOf today, used as the cheque date the dialog treats as
    // post-dated.
    const QDate nextMonth = zo::cust::MonthOf(QDate::currentDate()).addMonths(1);

    // The Customer Payment window with the customer chosen (so that Payment is enabled).
    QWidget* paymentWindow()
    {
        ZO_CM(ShowPayment, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustPayment").value(0);
        if (auto* list = w ? Child<QTreeWidget>(w, "dbgList") : nullptr) {
            // Clearing the current item before setting row 0 makes the current item change even
            // when row 0 was already current from an earlier call, so the window reacts and
            // Payment is enabled.
            list->setCurrentItem(nullptr);
            list->setCurrentItem(list->topLevelItem(0));
        }
        return w;
    }
    // Presses Payment and runs drive on the dialog it opens; a dialog drive leaves open is
    // cancelled. False when the dialog did not open.
    bool withDialog(const std::function<void()>& drive)
    {
        QWidget* w = paymentWindow();
        if (!w)
            return false;
        bool shown = false;
        // The callback is registered before the click so that drive runs while the dialog is
        // showing; a dialog drive leaves visible is rejected so that it does not outlive the slot.
        zo::test::WhenShown("frmReceivePayment", [&](QWidget* d) {
            dlg = qobject_cast<QDialog*>(d);
            if (!dlg)
                return;
            shown = true;
            drive();
            if (dlg->isVisible())
                dlg->reject();
        });
        Click(w, "btnPay");
        // Reset so that the helpers cannot reach a dialog that has closed.
        dlg = nullptr;
        return shown;
    }
    template <typename T> T* c(const char* name) { return Child<T>(dlg, name); }
    void addCheque(const QString& bank, const QString& number, const QDate& date, const QString& amount)
    {
        c<QLineEdit>("edtBank")->setText(bank);
        c<QLineEdit>("edtChequeNo")->setText(number);
        c<QDateEdit>("dtpDate")->setDate(date);
        c<QLineEdit>("edtAmount")->setText(amount);
        // btnAdd takes the four fields as one cheque row or refuses them with a message.
        Click(dlg, "btnAdd");
    }
    QString shown()
    {
        QStringList out;
        // The values are grand total, received, cheque total, total and balance; the received
        // box's raw text is used, so typed "100" appears unformatted while the label values show
        // two decimals.
        for (const char* name :
            { "pnlGrandTotal", "edtReceived", "pnlChequeReceived", "pnlTotal", "pnlBalance" })
            out << (qstrcmp(name, "edtReceived") == 0 ? c<QLineEdit>(name)->text() : c<QLabel>(name)->text());
        return out.join('|');
    }
    void setReceived(const QString& text) { c<QLineEdit>("edtReceived")->setText(text); }
    bool enabled(const char* button) { return c<QPushButton>(button)->isEnabled(); }
    QTreeWidget* cheques() { return c<QTreeWidget>("lvwCheques"); }
    Money outstanding()
    {
        // A value of -1 cents stands for no balance, so the comparison fails instead of matching a
        // default of zero.
        return zo::CustomerLedger(&db()).currentOutstanding(customerId).value_or(Money::fromCents(-1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        // The application folder, where the receipt template lies, is the current folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(fx->ok);
        QVERIFY(zo::test::LogInAsAdmin());
        zoCm::binding().load();
        QVERIFY(zoCm::binding().isLoaded());
        customerId = AddCustomer("O'Neil Motor");
        // The 500.00 sale becomes the dialog's starting grand total and balance.
        creditSale(customerId, "500.00");
    }
    void init() { messages->clear(); }

    void cashAndChequesFollowTheRules()
    {
        QVERIFY(withDialog([&] {
            QCOMPARE(c<QLabel>("pnlCustomer")->text(), QString("O'Neil Motor"));
            QCOMPARE(shown(), QString("500.00|0.00|0.00|0.00|500.00"));
            QVERIFY(!enabled("bbnDone"));
            QVERIFY(!enabled("btnDelete"));
            QCOMPARE(dlg->focusWidget(), c<QLineEdit>("edtReceived"));

            setReceived("100");
            QCOMPARE(shown(), QString("500.00|100|0.00|100.00|400.00"));
            QVERIFY(enabled("bbnDone"));
            // Clearing the received box resets it to 0.00.
            setReceived("");
            QCOMPARE(c<QLineEdit>("edtReceived")->text(), QString("0.00"));
            setReceived("100");

            // An empty cheque number is refused with a message, and no row is added.
            addCheque("Maybank", "", today, "50");
            QCOMPARE(messages->texts(), QStringList { "Please filled in all fields first before adding!" });
            messages->clear();
            addCheque("Maybank", "000123", today, "50");
            QCOMPARE(cheques()->topLevelItemCount(), 1);
            const QTreeWidgetItem* row = cheques()->topLevelItem(0);
            QCOMPARE(QStringList({ row->text(0), row->text(1), row->text(2), row->text(3) }),
                QStringList({ "Maybank", "000123", today.toString(Qt::ISODate), "50.00" }));
            QCOMPARE(c<QLineEdit>("edtBank")->text(), QString());
            QCOMPARE(c<QDateEdit>("dtpDate")->date(), today);
            // 100 cash plus a 50.00 cheque gives a total of 150.00 and a balance of 500.00 −
            // 150.00 = 350.00.
            QCOMPARE(shown(), QString("500.00|100|50.00|150.00|350.00"));

            // A post-dated cheque needs a receipt of its own, without cash.
            addCheque("CIMB", "PD-1", nextMonth, "200");
            // Only the first 40 characters are compared, and the cheque is not added, so one row
            // remains.
            QCOMPARE(
                messages->texts().value(0).left(40), QString("Post-dated Cheques can only be added in "));
            QCOMPARE(cheques()->topLevelItemCount(), 1);
            messages->clear();

            // The dated cheque is removed and cash set to 0.00, after which post-dated cheques are
            // accepted.
            cheques()->setCurrentItem(cheques()->topLevelItem(0));
            QVERIFY(enabled("btnDelete"));
            Click(dlg, "btnDelete");
            setReceived("0.00");
            addCheque("CIMB", "PD-1", nextMonth, "200");
            addCheque("CIMB", "PD-2", nextMonth.addDays(9), "100.5");
            QCOMPARE(messages->texts(), QStringList());
            // The cash box is disabled while post-dated cheques are listed; 200 + 100.50 = 300.50,
            // leaving a balance of 199.50.
            QVERIFY(!c<QLineEdit>("edtReceived")->isEnabled());
            QCOMPARE(shown(), QString("500.00|0.00|300.50|300.50|199.50"));
            cheques()->setCurrentItem(cheques()->topLevelItem(1));
            Click(dlg, "btnDelete");
            // Removing one cheque keeps cash disabled; removing the last one enables it again, and
            // with nothing received Done stays off.
            QVERIFY(!c<QLineEdit>("edtReceived")->isEnabled());
            cheques()->setCurrentItem(cheques()->topLevelItem(0));
            Click(dlg, "btnDelete");
            QVERIFY(c<QLineEdit>("edtReceived")->isEnabled());
            QVERIFY(!enabled("bbnDone"));
        }));
        // The dialog was cancelled, so no receipt was written.
        QCOMPARE(count("RECEIVABLE_RECEIVED"), 0);
    }

    void doneRecordsAndPrintsTheReceipt()
    {
        int result = -1;
        QVERIFY(withDialog([&] {
            setReceived("120.5");
            addCheque("O'Hara Bank", "000777", today, "79.50");
            c<QLineEdit>("edtRemark")->setText("June & July");
            Click(dlg, "bbnDone");
            // The result is read inside the callback, while the dialog still exists.
            result = dlg->result();
        }));
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(result, int(QDialog::Accepted));
        const int receiptId
            = db().queryValue("SELECT MAX(ID) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?", { customerId })
                  .toInt();
        QVERIFY(receiptId > 0);
        // The receipt holds amount 200 (120.50 cash plus the 79.50 cheque), balance 300 (500 less
        // 200), the cash part, the remark with its ampersand, and no credit note.
        QCOMPARE(rows("SELECT AMOUNT, BALANCE_RECEIVABLE, CASH, REMARK, CREDIT_NOTE_ID IS NULL FROM "
                      "RECEIVABLE_RECEIVED "
                      "WHERE ID = ?",
                     { receiptId }),
            QStringList { "200|300|120.50|June & July|true" });
        QCOMPARE(outstanding(), *Money::parse("300.00"));
        // Exactly one PDF, from Done.
        QCOMPARE(pdfDir.files(), QStringList { "print-repayreceipt-1.pdf" });
        const QString text
            = zo::test::PdfPages(pdfDir.filePath("print-repayreceipt-1.pdf")).join(" ").simplified();
        // The receipt number is printed as OR followed by the ID zero-padded to six digits, so ID
        // 42 gives OR000042.
        QVERIFY2(text.contains(QString("OR%1").arg(receiptId, 6, 10, QChar('0'))), qPrintable(text));
        QVERIFY2(text.contains("TWO HUNDRED ONLY"), qPrintable(text));
        QVERIFY2(text.contains("O'Hara Bank 000777"), qPrintable(text));

        // Printed again from the customer's latest payment, to the preview.
        Click(paymentWindow(), "btnLastReceipt");
        // The reprint goes to a preview file name, which keeps it apart from the printed receipt.
        QVERIFY(pdfDir.files().contains("preview-repayreceipt-1.pdf"));
    }

    void openTransactionRecordsNothing()
    {
        const int receipts = count("RECEIVABLE_RECEIVED");
        const QStringList printed = pdfDir.files();
        QVERIFY(withDialog([&] {
            setReceived("50");
            // A transaction opened on the test's connection before Done makes the save refuse; it
            // is rolled back after the click.
            QVERIFY(db().startTransaction());
            Click(dlg, "bbnDone");
            QVERIFY(db().rollback());
            QCOMPARE(messages->texts().size(), 1);
            QVERIFY(messages->texts()[0].startsWith(
                "The payment could not be recorded: another save is still in progress"));
            // The dialog stays open with the typed 50 kept, so the cashier can press Done again.
            QVERIFY(dlg->isVisible());
            QCOMPARE(c<QLineEdit>("edtReceived")->text(), QString("50"));
        }));
        // Neither a receipt row nor a new PDF appeared.
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(pdfDir.files(), printed);
    }

    void failingChequeInsertLeavesNoTrace()
    {
        QVERIFY(db().execute("CREATE EXCEPTION TST_REFUSED 'refused by the test'") >= 0);
        // The exception and the BEFORE INSERT trigger make every insert into CHEQUE fail with a
        // server error.
        QVERIFY(db().execute("CREATE TRIGGER TST_REFUSE FOR CHEQUE BEFORE INSERT POSITION 9 AS BEGIN "
                             "EXCEPTION TST_REFUSED; END")
            >= 0);
        const int receipts = count("RECEIVABLE_RECEIVED"), chequeRows = count("CHEQUE");
        const QStringList printed = pdfDir.files();
        int result = -1;
        QVERIFY(withDialog([&] {
            setReceived("10");
            addCheque("Maybank", "F-1", today, "20");
            Click(dlg, "bbnDone");
            result = dlg->result();
        }));
        // The trigger is dropped before the checks, so a failed check cannot leave it in place for
        // later slots.
        QVERIFY(db().execute("DROP TRIGGER TST_REFUSE") >= 0);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts()[0].startsWith("Failed to insert cheque payment record!"));
        QCOMPARE(result, int(QDialog::Rejected));
        // No receipt row is left either, though only the cheque insert failed, and the CUSTOMER
        // module logged one event of type 3.
        QCOMPARE(count("RECEIVABLE_RECEIVED"), receipts);
        QCOMPARE(count("CHEQUE"), chequeRows);
        QCOMPARE(pdfDir.files(), printed);
        QCOMPARE(rows("SELECT EVENT, MODULE, EVENT_TYPE FROM EVENTLOG WHERE MODULE = 'CUSTOMER'"),
            QStringList { "Insert CHEQUE table failed!|CUSTOMER|3" });
        // The balance is still the 300.00 left by doneRecordsAndPrintsTheReceipt.
        QCOMPARE(outstanding(), *Money::parse("300.00"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots in declaration order.
QTEST_MAIN(TestPaymentDialog)
#include "tst_paymentdialog.moc"
