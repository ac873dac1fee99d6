// The UBS and EMAS windows of zoFinance.so, opened through their exports and driven headless by
// their control names over the month-end ledger (March 2024: three payments, one credit note
// settlement): the period and its lists, the questions where only Yes goes on, the export that
// writes the month the lists show, refused exports that leave a file untouched, the last record id
// read from the package's file, and the customer import.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoFnHeader.h"
#include "tests/finance/LedgerFixture.h"
#include "tests/support/RealMessageBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace zo;
using zo::test::Child;

namespace {

void chooseMonth(QWidget* w, int year, int month)
{
    auto* y = Child<QComboBox>(w, "cbxYear");
    y->setCurrentIndex(y->findData(year));
    Child<QComboBox>(w, "cbxMonth")->setCurrentIndex(month - 1);
}

void type(QWidget* w, const char* edit, const QString& text)
{
    Child<QLineEdit>(w, edit)->setText(text);
}

void click(QWidget* w, const char* button)
{
    Child<QAbstractButton>(w, button)->click();
}

// Answers the next file dialog named name with the file (an empty path cancels it).
void answerFileDialog(const QString& name, const QString& path)
{
    test::WhenShown(name, [path](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        test::ChooseFile(d, path);
    });
}

// Browses the UBS window to a new empty ARTRAN9 file (a fresh installation's) named path.
void browseToEmptyArtran(QWidget* w, const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    answerFileDialog("JvOpenDialog", path);
    click(w, "bbnBrowse");
    QCOMPARE(Child<QLineEdit>(w, "edtInvDir")->text(), path);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString settingOf(ZoConnection* c, const char* item)
{
    return c->queryValue("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = ?", { QString::fromLatin1(item) })
        .toString();
}

} // namespace

class TestPackageWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MessageRecorder> messages;
    std::unique_ptr<test::DatabaseFixture> db;
    test::LedgerFixture L;
    ZoConnection* c = nullptr;
    QTemporaryDir dir;

    QWidget* open(const char* name)
    {
        if (qstrcmp(name, "frmUBS") == 0)
            ZO_FN(ShowUBS, qApp);
        else
            ZO_FN(ShowEMAS, qApp);
        return test::VisibleWindows(name).value(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        messages = std::make_unique<test::MessageRecorder>();
        db = std::make_unique<test::DatabaseFixture>();
        QVERIFY(db->ok);
        c = test::Shared();
        QVERIFY2(L.build(c), qPrintable(L.error));
        QVERIFY(test::LogInAsAdmin());
        zoFn::binding().load();
    }

    void init() { messages->clear(); }

    // Each opens once at left 1 / top 88, with the month before this one chosen; its SETTINGS
    // items exist afterwards, empty.
    void opensOnceWithItsSettings()
    {
        for (const char* name : { "frmUBS", "frmEMAS" }) {
            open(name);
            QWidget* w = open(name);
            QVERIFY(w);
            QCOMPARE(int(test::VisibleWindows(name).size()), 1);
            QCOMPARE(w->pos(), QPoint(1, 88));
            const QDate before = QDate::currentDate().addMonths(-1);
            QCOMPARE(
                Child<QComboBox>(w, "cbxYear")->currentText(), QString::number(QDate::currentDate().year()));
            QCOMPARE(Child<QComboBox>(w, "cbxMonth")->currentData().toInt(), before.month());
            QCOMPARE(Child<QComboBox>(w, "cbxYear")->itemText(0), QStringLiteral("2003"));
            test::CloseWindow(w);
        }
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM STARTING WITH 'UBS_' AND "
                               "COALESCE(SETTING_VALUE, '') = ''")
                     .toInt(),
            9);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM STARTING WITH 'EMAS_' AND "
                               "COALESCE(SETTING_VALUE, '') = ''")
                     .toInt(),
            10);
        QVERIFY(messages->messages.isEmpty());
    }

    // Without a session neither window opens.
    void nobodyLoggedInOpensNothing()
    {
        test::LogOut();
        messages->clear();
        ZO_FN(ShowUBS, qApp);
        ZO_FN(ShowEMAS, qApp);
        QVERIFY(test::LogInAsAdmin());
        QVERIFY(test::VisibleWindows("frmUBS").isEmpty() && test::VisibleWindows("frmEMAS").isEmpty());
        QCOMPARE(
            messages->texts(), QStringList(2, QStringLiteral("Nobody is logged in. Please log in first.")));
    }

    // The EMAS payments of March: Esc at the question stops, a month changed without Show asks
    // for Show, a missing batch number is refused before any dialog, and the export writes the
    // month the lists show.
    void emasExportsTheMonthShown()
    {
        QWidget* w = open("frmEMAS");
        QVERIFY(w);
        chooseMonth(w, 2024, 3);
        click(w, "btnShow");
        QCOMPARE(Child<QTreeWidget>(w, "lvwPHistory")->topLevelItemCount(), 3);
        QCOMPARE(Child<QTreeWidget>(w, "lvwCNHistory")->topLevelItemCount(), 1);
        QCOMPARE(Child<QTreeWidget>(w, "lvwPHistory")->topLevelItem(0)->text(2),
            QStringLiteral("Payment  (Chq. 200111)"));

        const QString file = dir.filePath("glpost9.txt");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\r\n") == 5);
        old.close();

        // Esc (Cancel) and No count as No.
        messages->answers << mrCancel << mrNo;
        click(w, "btnExportP");
        click(w, "btnExportP");
        QCOMPARE(messages->texts(),
            QStringList(2, QStringLiteral("Export Customer Payment Transactions to glpost file now?")));

        // A blank batch number: refused, its edit focused, the file untouched.
        messages->clear();
        type(w, "edtChqControlCode", "320-000");
        type(w, "edtPBatchNo", "");
        click(w, "btnExportP");
        QCOMPARE(messages->texts().value(1), QStringLiteral("Please Enter Customer Payment Batch No."));
        QCOMPARE(messages->messages.value(1).kind, MsgKind::Warning);
        QCOMPARE(w->focusWidget(), Child(w, "edtPBatchNo"));
        QCOMPARE(Child<QTabWidget>(w, "pclTransactions")->currentWidget(), Child(w, "tstPayment"));
        QCOMPARE(contents(file), QByteArray("old\r\n"));

        // April chosen but March shown: Show first.
        type(w, "edtPBatchNo", "B03");
        chooseMonth(w, 2024, 4);
        messages->clear();
        click(w, "btnExportP");
        QVERIFY2(messages->texts().value(1).contains("press Show"), qPrintable(messages->texts().join('/')));
        QCOMPARE(contents(file), QByteArray("old\r\n"));

        chooseMonth(w, 2024, 3);
        messages->clear();
        answerFileDialog("SaveDialog", file);
        click(w, "btnExportP");
        QCOMPARE(messages->texts().value(1),
            QStringLiteral("Customer Payment Transactions exported successfully"));
        const QList<QByteArray> lines = contents(file).split('\n');
        QCOMPARE(lines.size(), 7); // six lines, each ended by CR LF
        QVERIFY2(lines[0].startsWith("B03,1,320-000,OR000"), lines[0].constData());
        QCOMPARE(settingOf(c, "EMAS_CHEQUE_CONTROL_BATCH_NO"), QStringLiteral("B03"));
        test::CloseWindow(w);
    }

    // UBS credit notes continue the record ids of the package's glpost9.csv; an unreadable last
    // line refuses the export before the save dialog.
    void ubsPostingsContinueThePackagesIds()
    {
        QWidget* w = open("frmUBS");
        QVERIFY(w);
        chooseMonth(w, 2024, 3);
        click(w, "btnShow");
        type(w, "edtPeriod", "3");
        type(w, "edtReturnedCode", "510-000");
        type(w, "edtCNBatchNo", "B02");

        const QString glpost = dir.filePath("ubs-glpost9.csv");
        QFile f(glpost);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("499,x\r\n500,y\r\n\r\n");
        f.close();
        const QString file = dir.filePath("CreditNode.csv");
        answerFileDialog("JvOpenDialog", glpost);
        answerFileDialog("SaveDialog", file);
        click(w, "btnExportCN");
        QCOMPARE(messages->texts().last(), QStringLiteral("Transaction File exported successfully"));
        // March's receipts in id order: post-dated, cash, settlement, cash; the settlement takes 505, 506.
        QVERIFY2(contents(file).startsWith("505,,O'N,3,20"), contents(file).constData());
        QCOMPARE(settingOf(c, "UBS_SALES_RETURNED_BATCH_NO"), QStringLiteral("B02"));

        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("total,x\r\n");
        f.close();
        messages->clear();
        answerFileDialog("JvOpenDialog", glpost);
        click(w, "btnExportCN");
        QCOMPARE(messages->texts().last(), QStringLiteral("'total' is not a valid integer value"));
        QCOMPARE(messages->messages.last().kind, MsgKind::Error);
        QVERIFY(!contents(file).isEmpty());
        test::CloseWindow(w);
    }

    // UBS credit sales: Refresh enables Browse (also after invalid dates); an empty ARTRAN9.CSV
    // (a fresh installation) reads as no last number and enables Export; dates changed after
    // Refresh ask for Refresh first; a range without invoices has nothing to export.
    void ubsCreditSalesSteps()
    {
        QWidget* w = open("frmUBS");
        QVERIFY(w);
        auto* from = Child<QDateEdit>(w, "dtpFrom");
        auto* to = Child<QDateEdit>(w, "dtpTo");
        QVERIFY(!Child(w, "bbnBrowse")->isEnabled() && !Child(w, "bbnExport")->isEnabled());
        from->setDate(QDate(2024, 3, 31));
        to->setDate(QDate(2024, 3, 1));
        click(w, "bbnRefresh");
        QCOMPARE(messages->texts(), QStringList { "Invalid Date selected" });
        QVERIFY(Child(w, "bbnBrowse")->isEnabled());

        const QString artran = dir.filePath("ARTRAN9-empty.CSV");
        browseToEmptyArtran(w, artran);
        QCOMPARE(Child<QLineEdit>(w, "edtLastID")->text(), QString());
        QVERIFY(Child(w, "bbnExport")->isEnabled());

        from->setDate(QDate(2024, 3, 1));
        to->setDate(QDate(2024, 3, 31));
        messages->clear();
        click(w, "bbnExport");
        QVERIFY2(
            messages->texts().value(1).contains("press Refresh"), qPrintable(messages->texts().join('/')));

        click(w, "bbnRefresh");
        messages->clear();
        click(w, "bbnExport");
        QCOMPARE(messages->texts(), QStringList({ "Export Transaction File now?", "No record found!" }));
        test::CloseWindow(w);
    }

    // The customer tab: Update needs a file; Browse previews it; Update imports it and lists the
    // table again.
    // The window keeps its file dialog between uses; opened again, it has nothing chosen, as a new
    // dialog has.
    void keptFileDialogOpensWithNothingChosen()
    {
        QWidget* w = open("frmUBS");
        QVERIFY(w);
        click(w, "bbnRefresh");
        const QString artran = dir.filePath("ARTRAN9-kept.CSV");
        browseToEmptyArtran(w, artran);
        QWidget* first = w->findChild<QFileDialog*>(QStringLiteral("JvOpenDialog"));
        QVERIFY(first);
        QWidget* again = nullptr;
        QString typed = QStringLiteral("not shown");
        QStringList chosen;
        test::WhenShown(QStringLiteral("JvOpenDialog"), [&](QWidget* d) {
            again = d;
            typed = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            chosen = qobject_cast<QFileDialog*>(d)->selectedFiles();
            static_cast<QDialog*>(d)->reject();
        });
        click(w, "bbnBrowse");
        QCOMPARE(again, first);
        QCOMPARE(typed, QString());
        QVERIFY2(!chosen.contains(artran), qPrintable(chosen.join(',')));
        test::CloseWindow(w);
    }

    void importsCustomersThroughTheWindow()
    {
        QWidget* w = open("frmEMAS");
        QVERIFY(w);
        click(w, "bbnUpdate");
        QCOMPARE(messages->texts(), QStringList { "No file selected" });

        QStringList fields(50, QStringLiteral("\"\""));
        fields[0] = "\"w001\"";
        fields[1] = "\"Wong's \"\"Auto\"\", Klang\"";
        fields[9] = "1500";
        const QString file = dir.filePath("arcust.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fields.join(',').toLatin1() + "\r\n");
        // Two lines Update refuses: too few fields, and a NUL byte in the name.
        f.write("\"w002\",\"Short\",\"\",\"\",\"\"\r\n");
        f.write(QByteArray("\"w003\",\"Nul\0Name\"", 17) + ',' + fields.mid(2).join(',').toLatin1() + "\r\n");
        f.close();
        answerFileDialog("JvOpenDialog", file);
        click(w, "bbnTransBrowse");
        auto* preview = Child<QTableWidget>(w, "sgdUpdated");
        QCOMPARE(preview->rowCount(), 3);
        QCOMPARE(preview->item(0, 2)->text(), QStringLiteral("WONG'S AUTO, KLANG"));
        // Each line Update would refuse is marked, with its reason in the last column.
        const int reason = preview->columnCount() - 1;
        QCOMPARE(preview->horizontalHeaderItem(reason)->text(), QStringLiteral("Refused"));
        QCOMPARE(preview->item(0, reason)->text(), QString());
        QCOMPARE(preview->item(1, reason)->text(), QStringLiteral("5 fields, 50 needed"));
        QCOMPARE(preview->item(2, reason)->text(),
            QStringLiteral("holds the control character 0x00 at position 12"));
        QCOMPARE(preview->item(1, 1)->toolTip(), QStringLiteral("5 fields, 50 needed"));
        QVERIFY(preview->item(2, 0)->background() != preview->item(0, 0)->background());

        messages->clear();
        const int before = Child<QTableWidget>(w, "sgdCustomer")->rowCount();
        click(w, "bbnUpdate");
        QCOMPARE(messages->texts().value(0), QStringLiteral("Are you sure to update customer database"));
        QVERIFY2(messages->texts().value(1).startsWith(
                     "Customer Database updated: 1 inserted, 0 updated, 2 refused."),
            qPrintable(messages->texts().join('/')));
        QCOMPARE(Child<QTableWidget>(w, "sgdCustomer")->rowCount(), before + 1);
        QCOMPARE(c->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE CUSTOMER_CODE = 'W001'").toString(),
            QStringLiteral("WONG'S AUTO, KLANG"));
        test::CloseWindow(w);
    }

    // Update overwrites every customer the file names: on the program's own question Enter,
    // keypad Enter and Esc keep them; only Yes (its access key) imports the file.
    void updateQuestionDefaultsToKeeping_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("Enter") << int(Qt::Key_Return) << "KEPT MOTOR";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "KEPT MOTOR";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "KEPT MOTOR";
        QTest::newRow("Yes") << int(Qt::Key_Y) << "FROM THE FILE";
    }
    void updateQuestionDefaultsToKeeping()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        if (c->queryValue("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_CODE = 'K001'").toInt() == 0)
            QVERIFY(
                c->insertReturningId(
                    "INSERT INTO CUSTOMER (COMPANY_NAME, CUSTOMER_CODE) VALUES ('x', 'K001') RETURNING ID")
                > 0);
        QVERIFY(
            c->execute("UPDATE CUSTOMER SET COMPANY_NAME = 'KEPT MOTOR' WHERE CUSTOMER_CODE = 'K001'") == 1);
        QStringList fields(50, QStringLiteral("\"\""));
        fields[0] = "\"k001\"";
        fields[1] = "\"From the file\"";
        const QString file = dir.filePath("keep.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fields.join(',').toLatin1() + "\r\n");
        f.close();
        QWidget* w = open("frmEMAS");
        QVERIFY(w);
        answerFileDialog("JvOpenDialog", file);
        click(w, "bbnTransBrowse");
        const int customers = c->queryValue("SELECT COUNT(*) FROM CUSTOMER").toInt();

        const QStringList asked = test::PressInMessageBox(Qt::Key(key), [w] { click(w, "bbnUpdate"); });
        QCOMPARE(asked.value(0), QStringLiteral("Are you sure to update customer database"));
        QCOMPARE(
            c->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE CUSTOMER_CODE = 'K001'").toString(), name);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM CUSTOMER").toInt(), customers);
        if (key == Qt::Key_Y)
            QVERIFY2(
                asked.value(1).startsWith("Customer Database updated: 0 inserted, 1 updated, 0 refused."),
                qPrintable(asked.join('/')));
        else
            QCOMPARE(asked.size(), 1);
        test::CloseWindow(w);
    }
};

QTEST_MAIN(TestPackageWindows)
#include "tst_packagewindows.moc"
