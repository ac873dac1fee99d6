// The Invoice and Account Statement windows of zoFinance.so, opened through its exports and
// driven headless by their control names over the month-end ledger, with the administrator
// logged in; documents go to PDF files. The slots build on each other: the invoices generated
// first are the ones the statement shows.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/finance/LedgerFixture.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/WindowDriving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace zo;
using zo::test::Child;

namespace {

// Picks an entry by its shown text, as a user would; a text the box lacks makes findText return
// -1, which clears the selection instead of failing.
void choose(QWidget* w, const char* combo, const QString& text)
{
    auto* box = Child<QComboBox>(w, combo);
    box->setCurrentIndex(box->findText(text));
}

// Flattens each top-level row into its cells joined with '|', so a whole list compares as one
// QStringList; child items are not read.
QStringList rows(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestFinanceWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MessageRecorder> messages;
    std::unique_ptr<test::DatabaseFixture> db;
    zo::test::PdfFolder pdfDir;
    // Built over c in initTestCase; the slots read its ids (customerA, receiptCheques,
    // creditNoteA, saleAMidnight) to form the expected texts.
    test::LedgerFixture L;
    ZoConnection* c = nullptr;

    // All pages are joined and run through simplified(), so line breaks and runs of blanks in the
    // layout become single spaces before the contains() checks.
    QString pdfText(const QString& name) const
    {
        return test::PdfPages(pdfDir.filePath(name)).join('\n').simplified();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        // The application folder, where the document templates lie, is the current folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        messages = std::make_unique<test::MessageRecorder>();
        db = std::make_unique<test::DatabaseFixture>();
        QVERIFY(db->ok);
        c = test::Shared();
        QVERIFY2(L.build(c), qPrintable(L.error));
        // The window exports check the session's feature level before opening, so the
        // administrator must be logged in before any slot runs.
        QVERIFY(test::LogInAsAdmin());
        zoFn::binding().load();
        QVERIFY(zoFn::binding().address("ShowInvoice") && zoFn::binding().address("ShowStatement")
            && zoFn::binding().address("CloseAccountStatement"));
    }

    // Every slot starts with an empty recorder, so its message checks see only what that slot
    // caused.
    void init() { messages->clear(); }

    // Each window export opens its window once, at left 1 / top 88.
    void exportsOpenEachWindowOnce()
    {
        for (const char* name : { "frmInvoice", "frmStatement" }) {
            // Each export is called twice; the count of 1 below shows that the second call adds no
            // window.
            for (int i = 0; i < 2; ++i) {
                if (qstrcmp(name, "frmInvoice") == 0)
                    ZO_FN(ShowInvoice, qApp);
                else
                    ZO_FN(ShowStatement, qApp);
            }
            QCOMPARE(int(zo::test::VisibleWindows(name).size()), 1);
            QWidget* w = zo::test::VisibleWindows(name).value(0);
            QCOMPARE(w->pos(), QPoint(1, 88));
            // Once the window is active, the customer box must hold the keyboard focus.
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), Child(w, "cbxCustomer"));
            zo::test::CloseWindow(w);
            // No visible frmInvoice or frmStatement is left behind for the later slots.
            QCOMPARE(int(zo::test::VisibleWindows(name).size()), 0);
        }
        QVERIFY(messages->messages.isEmpty());
    }

    // A window whose feature the session's level may not use does not open, and says why;
    // without a session the check asks for a login.
    void featureCheckedBeforeTheWindowOpens()
    {
        // Saved so the feature's levels can be put back after the refusal.
        const QString levels
            = c->queryValue("SELECT USER_LEVEL_IDS FROM FEATURE WHERE FEATURE_CODE = 'INVOICE'").toString();
        // An empty USER_LEVEL_IDS lets no level use the feature; the 1 is the count of updated
        // rows.
        QCOMPARE(c->execute("UPDATE FEATURE SET USER_LEVEL_IDS = '' WHERE FEATURE_CODE = 'INVOICE'"), 1);
        ZO_FN(ShowInvoice, qApp);
        // Restored right after the call and before any check, since a failing QCOMPARE returns
        // from the slot and would leave INVOICE closed to every later slot.
        c->execute("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE FEATURE_CODE = 'INVOICE'", { levels });
        QCOMPARE(int(zo::test::VisibleWindows("frmInvoice").size()), 0);
        QCOMPARE(messages->texts(), QStringList { "You are not permitted to use this function." });

        test::LogOut();
        messages->clear();
        ZO_FN(ShowStatement, qApp);
        QCOMPARE(int(zo::test::VisibleWindows("frmStatement").size()), 0);
        QCOMPARE(messages->texts(), QStringList { "Nobody is logged in. Please log in first." });
        // Later slots need the session again.
        QVERIFY(test::LogInAsAdmin());
    }

    void invoiceWindow()
    {
        ZO_FN(ShowInvoice, qApp);
        QWidget* w = zo::test::VisibleWindows("frmInvoice").value(0);
        QVERIFY(w);
        auto* date = Child<QDateEdit>(w, "dtpCloseDate");
        // Until a customer is chosen, the date, Generate and year controls stay disabled, and with
        // no invoice selected so do Details and Cancel.
        QVERIFY(
            !date->isEnabled() && !Child(w, "btnGenerate")->isEnabled() && !Child(w, "cbxYear")->isEnabled());
        QVERIFY(!Child(w, "btnDetails")->isEnabled() && !Child(w, "btnCancelInvoice")->isEnabled());

        choose(w, "cbxCustomer", "Ah Seng Motor Trading");
        QVERIFY(date->isEnabled() && Child(w, "btnGenerate")->isEnabled());
        // "-" while the customer has no invoice yet.
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("-"));
        date->setDate(QDate(2024, 1, 31));
        Child<QAbstractButton>(w, "btnGenerate")->click();
        QCOMPARE(pdfDir.files(), QStringList { "preview-invoice-1.pdf" });
        // 1,250.50 is customer A's own credit sales up to 31 January.
        QVERIFY2(pdfText("preview-invoice-1.pdf").contains("Total: RM 1,250.50"),
            qPrintable(pdfText("preview-invoice-1.pdf")));
        QCOMPARE(Child<QLabel>(w, "lblLastDate")->text(), QStringLiteral("2024-01-31"));
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("1"));
        // After an invoice, the box's minimum moves to the day after its close date.
        QCOMPARE(date->minimumDate(), QDate(2024, 2, 1));

        date->setDate(QDate(2024, 2, 29));
        Child<QAbstractButton>(w, "btnGenerate")->click();
        // With the minimum now at 1 March, this second request finds nothing new: the reply is the
        // no-new-sale text and no third PDF appears.
        date->setDate(QDate(2024, 2, 29));
        Child<QAbstractButton>(w, "btnGenerate")->click(); // nothing new up to the same date
        QCOMPARE(messages->texts().last(), QStringLiteral("No new sale to generate invoice!"));
        QCOMPARE(pdfDir.files().size(), 2);

        choose(w, "cbxYear", "2024");
        auto* history = Child<QTreeWidget>(w, "lvwHistory");
        // Each row is invoice number|close date.
        QCOMPARE(rows(history), (QStringList { "1|2024-01-31", "2|2024-02-29" }));
        history->setCurrentItem(history->topLevelItem(0));
        QVERIFY(Child(w, "btnDetails")->isEnabled());
        // Cancel stays disabled for invoice 1, which is not the newest number.
        QVERIFY(!Child(w, "btnCancelInvoice")->isEnabled());
        Child<QAbstractButton>(w, "btnDetails")->click();
        // Details prints the selected invoice again, giving a third PDF.
        QCOMPARE(pdfDir.files().size(), 3);

        // The newest number is cancelled and taken again by the next invoice.
        history->setCurrentItem(history->topLevelItem(1));
        QVERIFY(Child(w, "btnCancelInvoice")->isEnabled());
        messages->clear();
        Child<QAbstractButton>(w, "btnCancelInvoice")->click();
        QCOMPARE(messages->texts(), QStringList { "Are you sure to cancel this Invoice 2?" });
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps it
        // Cancelling takes number 2 out of the list and the label back to 1; the next invoice for
        // 29 February takes 2 again.
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("1"));
        QCOMPARE(rows(history), QStringList { "1|2024-01-31" });
        date->setDate(QDate(2024, 2, 29));
        Child<QAbstractButton>(w, "btnGenerate")->click();
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("2"));

        // Once the last invoice is dated today, the box stays at today rather than offering a day
        // to come, and Generate says why no invoice can be made; the invoice is cancelled again.
        const QDate today = QDate::currentDate();
        date->setDate(today);
        // Creates invoice 3, closing today.
        Child<QAbstractButton>(w, "btnGenerate")->click();
        QCOMPARE(Child<QLabel>(w, "lblLastDate")->text(), today.toString(Qt::ISODate));
        QCOMPARE(date->date(), today);
        QCOMPARE(date->maximumDate(), today);
        messages->clear();
        // Generate with the box still at today: the message's first line says the date is not
        // after the last close date, and lastNo stays 3.
        Child<QAbstractButton>(w, "btnGenerate")->click();
        QCOMPARE(messages->texts().value(0).section('\n', 0, 0),
            QStringLiteral("Close Date cannot be earlier than the last close date!"));
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("3"));
        // Cancels invoice 3 so that the later slots find only A's January and February invoices;
        // today's year is chosen because invoice 3 is listed there.
        choose(w, "cbxYear", QString::number(today.year()));
        history->setCurrentItem(history->topLevelItem(history->topLevelItemCount() - 1));
        Child<QAbstractButton>(w, "btnCancelInvoice")->click();
        QCOMPARE(Child<QLabel>(w, "lblLastNo")->text(), QStringLiteral("2"));
        zo::test::CloseWindow(w);
    }

    // February's statement of A after closing the months up to last month: its lines, the sales
    // behind the invoice, the post-dated cheque, the printed statement; then the revert of the
    // newest closing.
    void statementWindow()
    {
        ZO_FN(ShowStatement, qApp);
        QWidget* w = zo::test::VisibleWindows("frmStatement").value(0);
        QVERIFY(w);
        // Show stays disabled until customer, year and month are chosen.
        QVERIFY(!Child(w, "btnShow")->isEnabled());
        // Revert is present for the administrator but, as below, enabled only for the newest
        // closed month.
        QVERIFY(Child(w, "btnRevert")->isVisibleTo(w));
        choose(w, "cbxCustomer", "Ah Seng Motor Trading");
        choose(w, "cbxYear", "2024");
        choose(w, "cbxMonth", "February");
        QVERIFY(Child(w, "btnShow")->isEnabled());
        Child<QAbstractButton>(w, "btnShow")->click();
        QCOMPARE(messages->texts().first(),
            QStringLiteral(
                "The Account for the selected customer and month is not closed yet!\nDo you want to close "
                "it now?\n\nYou cannot view the Account Statement without closing the account."));
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        const QDate lastMonthEnd(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth());
        // After the prompt the closing rows run up to the end of last month, not only February,
        // and no close-account window is left open.
        QCOMPARE(c->queryValue("SELECT MAX(CLOSE_DATE) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                               "AND CUSTOMER_ID = ?",
                      { L.customerA })
                     .toDate(),
            lastMonthEnd);
        QCOMPARE(int(zo::test::VisibleWindows("frmCloseAccount").size()), 0);

        auto* list = Child<QTreeWidget>(w, "lvwHistory");
        // Receipt ids appear zero-padded to six digits behind the prefix, so 42 becomes 000042.
        const QString six = QStringLiteral("%1").arg(L.receiptCheques, 6, 10, QLatin1Char('0'));
        // Running balance: 950.50 - 700.00 = 250.50, then - 50.25 = 200.25, then + 400.00 =
        // 600.25, which is also lblTotal.
        QCOMPARE(rows(list),
            (QStringList { "2024-02-01||Balance B/F|||950.50",
                "2024-02-10|OR" + six + "|Payment  (Chq. 100234, 100235)||700.00|250.50",
                QStringLiteral("2024-02-15|CN%1|Credit Note||50.25|200.25")
                    .arg(L.creditNoteA, 6, 10, QLatin1Char('0')),
                "2024-02-29|INV000002|Invoice|400.00||600.25" }));
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QStringLiteral("600.25"));
        QVERIFY(Child(w, "btnStatement")->isEnabled());
        QVERIFY(!Child(w, "btnRevert")->isEnabled()); // February is not the newest closed month

        // Selecting the invoice line lists the sales behind it as row|sale id|amount; the 400.00
        // is A's midnight sale alone.
        list->setCurrentItem(list->topLevelItem(3));
        QCOMPARE(rows(Child<QTreeWidget>(w, "lvwDetails")),
            QStringList { QStringLiteral("1|%1|400.00").arg(L.saleAMidnight) });

        messages->clear();
        QVERIFY(Child(w, "btnPostDatedCheques")->isEnabled());
        Child<QAbstractButton>(w, "btnPostDatedCheques")->click();
        // The post-dated cheque comes in one message as date: bank (cheque no.) => amount.
        QCOMPARE(messages->texts(), QStringList { "2024-03-15: CIMB (200111) => RM600.00\n" });

        const int before = pdfDir.files().size();
        // Printing adds one PDF; it carries the same total and the ageing months, newest first.
        Child<QAbstractButton>(w, "btnStatement")->click();
        QCOMPARE(pdfDir.files().size(), before + 1);
        const QString printed = pdfText("preview-accountstatement-1.pdf");
        QVERIFY2(printed.contains("Total Outstanding: RM 600.25") && printed.contains("Feb, 2024 Jan, 2024"),
            qPrintable(printed));

        // Changing the month empties the statement; the newest closed month can be reverted.
        choose(w, "cbxYear", QString::number(lastMonth.year()));
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!Child(w, "btnStatement")->isEnabled());
        choose(w, "cbxMonth", QLocale::c().monthName(lastMonth.month()));
        messages->clear();
        Child<QAbstractButton>(w, "btnShow")->click();
        QVERIFY(messages->messages.isEmpty()); // closed already: no prompt
        QVERIFY(Child(w, "btnRevert")->isEnabled());
        // Revert asks first; after it the list and total are empty, and last month's closing row
        // is gone from INVOICE.
        Child<QAbstractButton>(w, "btnRevert")->click();
        QCOMPARE(messages->texts(),
            QStringList { QStringLiteral("Are you sure to revert the account statement of %1, %2 for "
                                         "Ah Seng Motor Trading?")
                              .arg(QLocale::c().monthName(lastMonth.month()))
                              .arg(lastMonth.year()) });
        QCOMPARE(messages->messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps it
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QStringLiteral("0.00"));
        QCOMPARE(
            c->queryValue(
                 "SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND CUSTOMER_ID = ? "
                 "AND CLOSE_DATE = ?",
                 { L.customerA, lastMonthEnd })
                .toInt(),
            0);
        zo::test::CloseWindow(w);
    }

    // The closing export for nobody opens and closes its window and writes nothing.
    void closingForNobodyWritesNothing()
    {
        const int before = c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt();
        // -1 asks for the closing of no customer.
        ZO_FN(CloseAccountStatement, -1);
        // Runs pending deleteLater calls, so a window already closed and scheduled for deletion is
        // gone before it is counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(int(zo::test::VisibleWindows("frmCloseAccount").size()), 0);
        // The INVOICE row count is unchanged.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM INVOICE").toInt(), before);
        QVERIFY(messages->messages.isEmpty());
    }
};

// QTEST_MAIN builds the QApplication that the windows need.
QTEST_MAIN(TestFinanceWindows)
#include "tst_financewindows.moc"
