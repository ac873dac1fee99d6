// Paying and writing a sale, through the POS screen and the payment window of zoSale.so as ZOApp
// opens them: a cash sale and a sale to an account write exactly their rows, take the oldest
// units, drive the pole and print the right document; a failing statement, stock gone since
// the sale was closed and a transaction already open leave nothing stored and the sale on the
// POS. The balance rule on its own.

#include "PosSuite.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/PdfFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace saletest;
using namespace zo::test;
using zo::Money;

namespace {

// The rows of a query, each as its fields joined by '|'.
QStringList rows(const QString& sql, const QVariantList& params = {})
{
    // Every row's fields read as strings and joined with '|', so a field read as empty leaves an
    // empty slot, as the trailing '|' of the SALE_ITEM expectations shows.
    QStringList out;
    auto ds = db().query(sql, params);
    for (ds->first(); !ds->eof(); ds->next()) {
        QStringList f;
        for (int i = 0; i < ds->fieldCount(); ++i)
            f << ds->field(i).asString();
        out << f.join('|');
    }
    return out;
}

int count(const QString& table)
{
    // The table name is pasted into the SQL text, so callers pass only fixed table names.
    return db().queryValue("SELECT COUNT(*) FROM " + table).toInt();
}

int unitAt(int productId, const QString& date)
{
    // One stock unit of the product from supplier 1 with the given ISO purchase date; returns the
    // new row's id.
    return InsertId("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID, PURCHASED_DATE) VALUES (?, 1, ?)",
        { productId, QDate::fromString(date, Qt::ISODate) });
}

} // namespace

// Test fixture on the POS suite whose slots QtTest runs in declaration order, sharing the shop
// data made in initTestCase, so stock left by one test carries into the next: three belts are
// added, the credit sale takes two, and stockGoneSinceClosingRollsBack finds the one left.
class TestPayment : public PosSuite {
    Q_OBJECT

    zo::test::PdfFolder m_pdfDir;
    // Ids of the category, brand, three products and customer created in initTestCase; they stay 0
    // until it runs.
    int m_cat = 0, m_brand = 0, m_oil = 0, m_pad = 0, m_belt = 0, m_cust = 0;
    // Unit ids in insertion order, so an index names a purchase date: m_oilUnits[2] is the
    // 2023-01-15 unit, m_padUnits[1] the 2023-02-01 unit.
    QList<int> m_oilUnits, m_padUnits;

    // Close Sale, with the payment window driven by drive() while it is open. False when the
    // window did not open.
    bool closeSale(const std::function<void(QWidget*)>& drive)
    {
        bool driven = false;
        // A zero timer fires only when an event loop turns; the modal payment window's own loop
        // does that while click() below is still running, so the window is found as the active
        // modal widget and driven before click() returns.
        QTimer::singleShot(0, [&] {
            QWidget* p = QApplication::activeModalWidget();
            // Matched by class name so that any other modal dialog is left alone and driven stays
            // false.
            if (p && qstrcmp(p->metaObject()->className(), "TfrmPayment") == 0) {
                driven = true;
                drive(p);
            }
        });
        // Blocks until the payment window closes when it opens modally, which is why driven can be
        // read right after.
        w<QPushButton>("bbnCloseSale")->click();
        return driven;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pdfDir.isValid());
        // The application folder, where the document templates lie, is the current folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        openShopWithPole();
        // QVERIFY inside a helper only returns from that helper, so a failure in openShopWithPole
        // is checked here to stop setup.
        if (QTest::currentTestFailed())
            return;
        m_cat = AddCategory("Engine", "EN");
        m_brand = AddBrand("Zeta", "ZE");
        // The first price, 100.00, is the price the sale rows record as PRICE_SOLD for an oil
        // filter.
        m_oil = AddProduct({ "Oil filter", m_cat, m_brand, "OF-1", {}, "100.00", "90.00", "120.00" });
        m_pad = AddProduct({ "Disc pad", m_cat, m_brand, "PAD-1", {}, "45.50", "40.00", "50.00" });
        m_belt = AddProduct({ "Timing belt", m_cat, m_brand, "TB-1", {}, "125.00", "120.00", "130.00" });
        // Inserted newest first, so that the oldest purchase is not the lowest id.
        for (const char* d : { "2024-05-01", "2024-03-01", "2023-01-15", "2024-04-01", "2023-06-30" })
            m_oilUnits << unitAt(m_oil, d);
        // Pad units dated so the oldest, 2023-02-01, is the middle id; taking the lowest id would
        // sell the wrong one.
        for (const char* d : { "2024-02-01", "2023-02-01", "2024-06-01" })
            m_padUnits << unitAt(m_pad, d);
        // Three belts: the credit sale takes two, leaving one for the stock-short test.
        AddUnits(m_belt, 3);
        m_cust = AddCustomer("O'Neil Motors");
        QVERIFY(zo::test::LogInAsAdmin());
        zoIn::binding().load();
        zoFn::binding().load();
        zoSl::binding().load();
        // Drops messages raised during setup, so the first test's empty texts() comparison sees
        // only its own.
        m_messages->clear();
    }

    void balanceRule_data()
    {
        // Text typed into Received, parsed by ComputeBalance; an empty string counts as 0.00 and
        // an unparsable one gives caption "-".
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("skyBlue");
        // Received minus total: 100 - 95.00 = 5.00 change, Done enabled and the sky blue colour
        // on.
        QTest::newRow("change due") << "100"
                                    << "95.00" << false << "5.00" << true << true;
        QTest::newRow("exact") << "95.00"
                               << "95.00" << false << "0.00" << true << true;
        // 50.5 - 95.00 = -44.50: short, so Done stays off.
        QTest::newRow("short") << "50.5"
                               << "95.00" << false << "-44.50" << false << false;
        QTest::newRow("empty is 0.00") << ""
                                       << "95.00" << false << "-95.00" << false << false;
        // On account nothing is received, so the balance is -250.00, yet Done is enabled; the sky
        // blue colour is not used.
        QTest::newRow("credit owes") << "0.00"
                                     << "250.00" << true << "-250.00" << true << false;
        QTest::newRow("two points") << "1.2.3"
                                    << "95.00" << false << "-" << false << false;
    }
    void balanceRule()
    {
        QFETCH(QString, received);
        QFETCH(QString, total);
        QFETCH(bool, credit);
        // The rule is a pure function of text, total and payment type, so it is checked here
        // without opening the window.
        const zo::sale::BalanceState b = zo::sale::ComputeBalance(received, *Money::parse(total), credit);
        QFETCH(QString, caption);
        QFETCH(bool, done);
        QFETCH(bool, skyBlue);
        QCOMPARE(b.caption, caption);
        QCOMPARE(b.doneEnabled, done);
        QCOMPARE(b.skyBlue, skyBlue);
    }

    void cashSaleWritesItsRowsAndPrintsTheCashBill()
    {
        reopenPos();
        // Three oil filters at 100.00 plus one pad at 45.50 give the grand total 345.50 checked in
        // the window.
        scan(m_oil, 3);
        scan(m_pad);
        QCOMPARE(lines(), 2);
        // Drains what scanning sent to the pole, so the read after payment holds only the
        // payment's output.
        m_pty->readAll();
        const int itemsBefore = count("SALE_ITEM");
        const bool opened = closeSale([&](QWidget* p) {
            auto* customer = p->findChild<QLabel*>("pnlCustomer");
            auto* cashName = p->findChild<QLineEdit*>("edtCustomer");
            auto* received = p->findChild<QLineEdit*>("edtReceived");
            auto* done = p->findChild<QPushButton*>("bbnDone");
            QVERIFY(!customer->isVisible());
            QCOMPARE(customer->text(), QString("Cash Sale"));
            QVERIFY(cashName->isVisible());
            QCOMPARE(cashName->text(), QString("CASH CUSTOMER"));
            // A cash customer cannot be switched to account.
            QVERIFY(!p->findChild<QRadioButton*>("rbnCredit")->isEnabled());
            QCOMPARE(p->findChild<QLabel*>("pnlGrandTotal")->text(), QString("345.50"));
            QCOMPARE(received->text(), QString("0.00"));
            QVERIFY(!done->isEnabled());
            QVERIFY(!p->findChild<QCheckBox*>("cbxShowPreview")->isChecked());
            cashName->setText("Lim O'Neil");
            // Setting the text recomputes the balance at once: 400 - 345.50 = 54.50, which enables
            // Done.
            received->setText("400");
            QCOMPARE(p->findChild<QLabel*>("pnlBalance")->text(), QString("54.50"));
            QVERIFY(done->isEnabled());
            done->click();
        });
        QVERIFY(opened);
        QCOMPARE(m_messages->texts(), QStringList());
        QCOMPARE(lines(), 0); // the POS started a new sale

        const QStringList sale
            = rows("SELECT ID, CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT, "
                   "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED IS NOT NULL FROM SALE");
        QCOMPARE(sale.size(), 1);
        const QString saleId = sale[0].section('|', 0, 0);
        // Cash sale: customer -1, payment type 0, total 345.5, payment 400, the typed name, and an
        // update time set.
        QCOMPARE(sale[0].section('|', 1), QString("-1|admin|345.5|0|0|400|Lim O'Neil|true"));
        QCOMPARE(rows("SELECT PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, SALE_RETURNED_ID FROM SALE_ITEM "
                      "WHERE SALE_ID = ? ORDER BY ID",
                     { saleId }),
            (QStringList {
                QString("%1|3|100.00|0.00|").arg(m_oil), QString("%1|1|45.50|0.00|").arg(m_pad) }));
        // Exactly two item rows, one per POS line, not one per unit.
        QCOMPARE(count("SALE_ITEM"), itemsBefore + 2);
        QCOMPARE(count("ACCOUNT_RECEIVABLE"), 0);
        // Selling writes no stock movement rows here; the sold units are deleted from PRODUCT_ITEM
        // instead.
        QCOMPARE(count("PRODUCT_ITEM_INOUT"), 0);
        // The oldest purchases left: oil of 2023-01-15, 2023-06-30, 2024-03-01; pad of 2023-02-01.
        QCOMPARE(rows("SELECT ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? ORDER BY ID", { m_oil }),
            (QStringList { QString::number(m_oilUnits[0]), QString::number(m_oilUnits[3]) }));
        // The one pad sold is the 2023-02-01 unit, m_padUnits[1], leaving [0] and [2].
        QCOMPARE(rows("SELECT ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? ORDER BY ID", { m_pad }),
            (QStringList { QString::number(m_padUnits[0]), QString::number(m_padUnits[2]) }));

        const QByteArray pole = m_pty->readAll();
        // Lines to the pole end in "\n\r"; the whole capture is shown when the check fails.
        QVERIFY2(pole.contains("Cash Sale\n\r"), pole.constData());
        QVERIFY(pole.contains("Total: RM 345.50"));
        QVERIFY(pole.contains("Balance: RM 54.50\n\r"));
        QVERIFY(pole.contains("    Thanks You!"));

        // Preview was off, so exactly one document file is made, the receipt.
        QCOMPARE(m_pdfDir.files(), QStringList { "print-receipt-1.pdf" });
        const QString text = zo::test::PdfPages(m_pdfDir.filePath("print-receipt-1.pdf")).join("\n");
        // The bill number is "CB" plus the sale id padded to six digits, e.g. sale 7 gives
        // CB000007; "FORTY FIVE" is from the total 345.50 written in words, and "300.00" is the
        // oil line's 3 x 100.00.
        for (const QString& s : { QString("CASH BILL"), "CB" + saleId.rightJustified(6, QChar('0')),
                 QString("Demo Auto Parts"), QString("Lim O'Neil"), QString(ZO_IN(GetStockID, m_oil, "", "")),
                 QString("Disc pad"), QString("300.00"), QString("345.50"), QString("400.00"),
                 QString("54.50"), QString("FORTY FIVE") })
            QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
        // The preview choice, absent before, is written back.
        QCOMPARE(zo::ReadIniString("SALE", "PAYMENT_DONE_SHOW_PREVIEW").isEmpty(), false);
        // The unchecked box is stored as false, which the next test overrides before opening the
        // window.
        QVERIFY(!zo::ReadIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW"));
    }

    void creditSaleBooksTheReceivableAndPreviewsTheDeliveryOrder()
    {
        // Written before the window opens, so the checkbox starts checked and Done previews
        // instead of printing.
        QVERIFY(zo::WriteIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW", true));
        // The customer's outstanding before the sale, so the check below needs only the added
        // 250.00.
        const double before = ZO_FN(GetCustCurOutstanding, m_cust);
        reopenPos();
        auto* customers = w<QComboBox>("cbxCustomer");
        customers->setCurrentIndex(customers->findText("O'Neil Motors"));
        // Two belts at 125.00 make the 250.00 owed, shown as balance -250.00.
        scan(m_belt, 2);
        m_pty->readAll();
        const QStringList pdfsBefore = m_pdfDir.files();
        QVERIFY(closeSale([&](QWidget* p) {
            QCOMPARE(p->findChild<QLabel*>("pnlCustomer")->text(), QString("O'Neil Motors"));
            QVERIFY(p->findChild<QLabel*>("pnlCustomer")->isVisible());
            QVERIFY(!p->findChild<QLineEdit*>("edtCustomer")->isVisible());
            QVERIFY(!p->findChild<QRadioButton*>("rbnCash")->isEnabled());
            QVERIFY(p->findChild<QRadioButton*>("rbnCredit")->isChecked());
            auto* received = p->findChild<QLineEdit*>("edtReceived");
            // On account nothing is received, so Received is locked at 0.00.
            QVERIFY(!received->isEnabled());
            QCOMPARE(received->text(), QString("0.00"));
            QCOMPARE(p->findChild<QLabel*>("pnlBalance")->text(), QString("-250.00"));
            QVERIFY(p->findChild<QCheckBox*>("cbxShowPreview")->isChecked());
            auto* done = p->findChild<QPushButton*>("bbnDone");
            QVERIFY(done->isEnabled());
            QCOMPARE(p->focusWidget(), done); // a sale on account waits on Done
            done->click();
        }));
        QCOMPARE(m_messages->texts(), QStringList());
        QCOMPARE(lines(), 0);

        const int saleId = db().queryValue("SELECT MAX(ID) FROM SALE").toInt();
        // Payment type 1 and payment 0 for an account sale; the cash name is not NULL but reads
        // empty.
        QCOMPARE(rows("SELECT CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT, "
                      "CASH_CUSTOMER_NAME IS NULL, CASH_CUSTOMER_NAME FROM SALE WHERE ID = ?",
                     { saleId }),
            QStringList { QString("%1|admin|250|0|1|0|false|").arg(m_cust) });
        QCOMPARE(
            rows(
                "SELECT SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED IS NOT NULL FROM ACCOUNT_RECEIVABLE"),
            QStringList { QString("%1|%2|250.00|true").arg(saleId).arg(m_cust) });
        QCOMPARE(rows("SELECT PRODUCT_ID, QUANTITY, PRICE_SOLD FROM SALE_ITEM WHERE SALE_ID = ?", { saleId }),
            QStringList { QString("%1|2|125.00").arg(m_belt) });
        // Three belts were added and two sold, leaving one.
        QCOMPARE(ZO_IN(GetStockQty, m_belt), 1);
        QCOMPARE(ZO_FN(GetCustCurOutstanding, m_cust), before + 250.0);

        const QByteArray pole = m_pty->readAll();
        QVERIFY2(pole.contains("O'Neil Motors\n\r"), pole.constData());
        QVERIFY(pole.contains("  Account debited.\n\r"));

        // Only files made by this sale count, since the folder keeps earlier tests' PDFs.
        QStringList made = m_pdfDir.files();
        for (const QString& f : pdfsBefore)
            made.removeAll(f);
        QCOMPARE(made, QStringList { "preview-do-1.pdf" });
        const QString text = zo::test::PdfPages(m_pdfDir.filePath(made[0])).join("\n");
        // arg(saleId, 6, 10, '0') pads to six digits in base 10, e.g. sale 12 gives DO000012.
        for (const QString& s : { QString("DELIVERY ORDER"), QString("DO%1").arg(saleId, 6, 10, QChar('0')),
                 QString("O'Neil Motors"), QString(ZO_IN(GetStockID, m_belt, "", "")), QString("Timing belt"),
                 QString("250.00"), QString("TWO HUNDRED FIFTY ONLY") })
            QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
        QVERIFY(zo::ReadIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW"));
        // Reset so later tests print rather than preview.
        QVERIFY(zo::WriteIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW", false));
        // Last Receipt previews the cashier's last sale with its own document.
        w<QPushButton>("bbnReceipt")->click();
        // Previewing again adds a second delivery order file rather than replacing the first.
        QVERIFY(m_pdfDir.files().contains("preview-do-2.pdf"));
        QVERIFY(zo::test::PdfPages(m_pdfDir.filePath("preview-do-2.pdf"))
                    .join("")
                    .contains(QString("DO%1").arg(saleId, 6, 10, QChar('0'))));
    }

    // A statement failing at the second line: nothing of the sale stays, the units stay, the POS
    // keeps its lines, the event is written (after the rollback, or it would be gone too), and
    // the sale can be paid again once the fault is gone.
    void cashSaleIsPaidByTypingTheAmountAndEnter()
    {
        const int wiper
            = AddProduct({ "Wiper blade", m_cat, m_brand, "WB-1", {}, "18.00", "15.00", "20.00" });
        // A single unit, so paying the wiper empties its stock.
        AddUnits(wiper, 1);
        reopenPos();
        scan(wiper);
        QVERIFY(closeSale([&](QWidget* p) {
            // The keyboard is in Received with its text selected: the cashier types over it.
            auto* received = p->findChild<QLineEdit*>("edtReceived");
            QCOMPARE(p->focusWidget(), received);
            // Received starts focused with "0.00" selected, so the keystrokes below replace it
            // instead of appending.
            QCOMPARE(received->selectedText(), QString("0.00"));
            QTest::keyClicks(received, "50");
            // Return in Received completes the payment as Done would: 50 received against 18.00.
            QTest::keyClick(received, Qt::Key_Return);
        }));
        QCOMPARE(m_messages->texts(), QStringList());
        QCOMPARE(lines(), 0);
        QCOMPARE(rows("SELECT TOTAL_AMOUNT, TOTAL_PAYMENT, CASH_CUSTOMER_NAME FROM SALE WHERE ID = (SELECT "
                      "MAX(ID) FROM SALE)"),
            QStringList { "18|50|CASH CUSTOMER" });
        QCOMPARE(ZO_IN(GetStockQty, wiper), 0);
    }

    void failureAtTheSecondItemRollsEverythingBack()
    {
        // Both objects stay in the database after this test; the setting below decides whether the
        // trigger fires.
        QVERIFY(db().execute("CREATE EXCEPTION E_TEST_FAULT 'injected fault'") >= 0);
        // Raises the exception before inserting any SALE_ITEM whose product id equals the
        // TEST_FAULT_PRODUCT setting, so with the pad named, the oil line goes in and the pad line
        // fails.
        QVERIFY(
            db().execute(
                "CREATE TRIGGER TRG_TEST_SALE_ITEM_FAULT FOR SALE_ITEM ACTIVE BEFORE INSERT POSITION 5 AS "
                "BEGIN IF (EXISTS (SELECT 1 FROM SETTINGS WHERE ITEM = 'TEST_FAULT_PRODUCT' AND "
                "SETTING_VALUE = CAST(NEW.PRODUCT_ID AS VARCHAR(20)))) THEN EXCEPTION E_TEST_FAULT; END")
            >= 0);
        QVERIFY(zo::SetSetting(db(), "TEST_FAULT_PRODUCT", QString::number(m_pad)));
        reopenPos();
        scan(m_oil);
        scan(m_pad);
        QCOMPARE(lines(), 2);
        // Snapshot of every unit id, to prove no unit was deleted for the oil line written before
        // the fault.
        const QStringList stock = rows("SELECT ID FROM PRODUCT_ITEM ORDER BY ID");
        const int sales = count("SALE"), items = count("SALE_ITEM");
        const QStringList pdfsBefore = m_pdfDir.files();
        m_messages->clear();
        auto pay = [](QWidget* p) {
            p->findChild<QLineEdit*>("edtReceived")->setText("200");
            p->findChild<QPushButton*>("bbnDone")->click();
        };
        QVERIFY(closeSale(pay));
        // One error message, shown after the failure, and no other.
        QCOMPARE(m_messages->texts(), QStringList { "Failed to insert Sale Item record!" });
        QCOMPARE(m_messages->messages[0].kind, zo::MsgKind::Error);
        QCOMPARE(count("SALE"), sales);
        QCOMPARE(count("SALE_ITEM"), items);
        QCOMPARE(rows("SELECT ID FROM PRODUCT_ITEM ORDER BY ID"), stock);
        QCOMPARE(m_pdfDir.files(), pdfsBefore);
        QCOMPARE(lines(), 2);
        // The event row surviving proves it was written outside the rolled-back transaction:
        // module SALE, event type 3, user admin.
        QCOMPARE(rows("SELECT MODULE, EVENT_TYPE, USER_ID FROM EVENTLOG WHERE EVENT = 'Insert record into "
                      "SALE_ITEM table failed!'"),
            QStringList { "SALE|3|admin" });
        // The failed write leaves no transaction open, otherwise the retry below would be refused
        // as busy.
        QVERIFY(!db().inTransaction());

        // With the setting 0 the trigger lets both lines through, so the same POS lines can be
        // paid again.
        QVERIFY(zo::SetSetting(db(), "TEST_FAULT_PRODUCT", "0"));
        m_messages->clear();
        // The same POS lines are paid again without rescanning.
        QVERIFY(closeSale(pay));
        QCOMPARE(m_messages->texts(), QStringList());
        QCOMPARE(count("SALE"), sales + 1);
        QCOMPARE(count("SALE_ITEM"), items + 2);
        QCOMPARE(lines(), 0);
    }

    // Another save holds the connection's transaction: nothing is written, shown or printed.
    void openTransactionSavesNothing()
    {
        reopenPos();
        scan(m_belt);
        const int sales = count("SALE"), units = count("PRODUCT_ITEM");
        const QStringList pdfsBefore = m_pdfDir.files();
        m_messages->clear();
        m_pty->readAll();
        // The test holds the connection's one transaction, so the sale's own start fails.
        QVERIFY(db().startTransaction());
        QVERIFY(closeSale([](QWidget* p) {
            p->findChild<QLineEdit*>("edtReceived")->setText("200");
            p->findChild<QPushButton*>("bbnDone")->click();
        }));
        // Rolled back only after the window closed, so the sale's write ran while the transaction
        // was still held.
        QVERIFY(db().rollback());
        QCOMPARE(m_messages->texts(),
            QStringList {
                "The sale could not be saved: another save is still in progress. Please try again." });
        QCOMPARE(count("SALE"), sales);
        QCOMPARE(count("PRODUCT_ITEM"), units);
        QCOMPARE(m_pdfDir.files(), pdfsBefore);
        // The scanned belt stays on the POS so the cashier can retry.
        QCOMPARE(lines(), 1);
        // No thanks line reached the pole, since nothing was stored.
        QVERIFY(!m_pty->readAll().contains("Thanks"));
    }

    // Units another workstation sold after the sale was closed: the line that cannot take its
    // units rolls the whole sale back, naming the product.
    void stockGoneSinceClosingRollsBack()
    {
        // Builds a sale line directly, bypassing the POS, so a quantity above stock can be
        // written.
        auto line = [](int productId, const QString& desc, int qty, const char* price) {
            zo::sale::SaleLine l;
            l.productId = productId;
            l.stockId = ZO_IN(GetStockID, productId, "", "");
            l.description = desc;
            l.qty = qty;
            l.unitPrice = *Money::parse(price);
            return l;
        };
        const int beltLeft = ZO_IN(GetStockQty, m_belt);
        // At least one belt is needed so the line is short by the extra four, not by all.
        QVERIFY(beltLeft >= 1);
        const QStringList stock = rows("SELECT ID FROM PRODUCT_ITEM ORDER BY ID");
        const int sales = count("SALE"), items = count("SALE_ITEM");
        zo::sale::SaleRecord rec;
        rec.userId = "admin";
        rec.cashCustomerName = "Walk-in";
        // 100.00 plus five belts at 125.00 is 725.00, the sum when one belt is left and five are
        // asked.
        rec.totalAmount = *Money::parse("725.00");
        rec.totalPayment = rec.totalAmount;
        // Written straight to the database: the oil line can be filled, the belt line cannot.
        const zo::sale::WriteResult r = zo::sale::WriteSale(&db(), rec,
            { line(m_oil, "Oil filter", 1, "100.00"), line(m_belt, "Timing belt", beltLeft + 4, "125.00") });
        QCOMPARE(r.status, zo::sale::WriteStatus::StockShort);
        QCOMPARE(r.saleId, 0);
        // The short line is named as stock id, " - ", description.
        QCOMPARE(r.shortLine, ZO_IN(GetStockID, m_belt, "", "") + " - Timing belt");
        QVERIFY(zo::sale::SaleNotWrittenMessage(r).contains("'" + r.shortLine + "' is not enough now!"));
        QCOMPARE(count("SALE"), sales);
        QCOMPARE(count("SALE_ITEM"), items);
        QCOMPARE(rows("SELECT ID FROM PRODUCT_ITEM ORDER BY ID"), stock);
        // The refused write leaves no transaction open on the shared connection.
        QVERIFY(!db().inTransaction());
    }

    void cleanupTestCase()
    {
        // Closes the POS only when one is open, since an early setup failure may leave none.
        if (pos())
            w<QPushButton>("bbnClose")->click();
    }
};

QTEST_MAIN(TestPayment)
#include "tst_payment.moc"
