// The accounting package files against a real database: the ledger of LedgerFixture.h with a
// few rows added for March 2024 (invoices, cash sales, a cash refund, a customer whose name
// holds a comma, double quotes and an 'é', a payment by two cheques), exported and compared byte
// for byte with the reference files under data/, which were typed from the packages' layouts.
// Refused exports must leave an existing file exactly as it was.

#include "dataaccess/Connection.h"
#include "finance/core/Cp1252.h"
#include "finance/core/EmasExport.h"
#include "finance/core/UbsExport.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/finance/LedgerFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;
using namespace zo::fin;

Q_DECLARE_METATYPE(zo::fin::EmasExportKind)
Q_DECLARE_METATYPE(zo::fin::EmasExportStatus)
Q_DECLARE_METATYPE(zo::fin::UbsPostingKind)
Q_DECLARE_METATYPE(zo::fin::UbsExportStatus)

namespace {

QByteArray reference(const QString& name)
{
    QFile f(qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/tests/finance/data/" + name);
    if (!f.open(QIODevice::ReadOnly))
        qWarning("missing reference file %s", qPrintable(f.fileName()));
    return f.readAll();
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

EmasCodes emasCodes()
{
    EmasCodes k;
    k.creditSaleCode = "500-000";
    k.creditSaleBatchNo = "B01";
    k.returnedCode = "510-000";
    k.cnBatchNo = "B02";
    k.cnCashSaleCode = "310-000";
    k.cashCNBatchNo = "B05";
    k.chqControlCode = "320-000";
    k.pBatchNo = "B03";
    k.cashSaleCode = "500-100";
    k.cashInHandCode = "310-000";
    k.csBatchNo = "B04";
    return k;
}

UbsCodes ubsCodes()
{
    UbsCodes k;
    k.invoicePeriod = "3";
    k.creditSaleCode = "500-000";
    k.period = "3";
    k.returnedCode = "510-000";
    k.cnBatchNo = "B02";
    k.cnCashSaleCode = "310-000";
    k.cashCNBatchNo = "B05";
    k.chqControlCode = "320-000";
    k.pBatchNo = "B03";
    k.cashSaleCode = "500-100";
    k.cashInHandCode = "310-000";
    k.csBatchNo = "B04";
    return k;
}

const LedgerMonth kMarch { 2024, 3 };

// A file holding `bytes`, made in dir.
QString fileWith(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return f.fileName();
}

} // namespace

class TestAccountingExport : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    test::DatabaseFixture* fx = nullptr;
    ZoConnection* c = nullptr;
    test::LedgerFixture L;
    QTemporaryDir out;
    int customerC = 0, customerD = 0;

    int insert(const QString& sql, const QVariantList& params)
    {
        const int id = L.insert(c, sql, params);
        [&] { QVERIFY2(L.error.isEmpty(), qPrintable(L.error)); }();
        return id;
    }
    int invoice(int customer, const char* close, int start, int end, const char* amount, const QVariant& no)
    {
        return insert(
            "INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
            "ACCOUNT_RECEIVABLE_ID_END, AMOUNT, INVOICE_NO, DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, ?, ?, ?)",
            { customer, test::LedgerFixture::day(close), start, end, QString::fromLatin1(amount), no,
                test::LedgerFixture::at("2024-04-01 09:00:00") });
    }
    int cashSale(const char* amount, const char* when)
    {
        return insert(
            "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
            "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (-1, 'cashier', ?, 0, 0, ?, "
            "'Walk-in', ?)",
            { QString::fromLatin1(amount), QString::fromLatin1(amount), test::LedgerFixture::at(when) });
    }
    int customer(const QString& name, const char* code)
    {
        return insert("INSERT INTO CUSTOMER (COMPANY_NAME, CUSTOMER_CODE, CREDIT_TERM) VALUES (?, ?, 30)",
            { name, QString::fromLatin1(code) });
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        c = test::Shared();
        QVERIFY2(L.build(c), qPrintable(L.error));
        QVERIFY(out.isValid());
        c->execute(
            "UPDATE CUSTOMER SET CUSTOMER_CODE = 'A001', CREDIT_TERM = 30 WHERE ID = ?", { L.customerA });
        c->execute("UPDATE CUSTOMER SET CUSTOMER_CODE = 'B001' WHERE ID = ?", { L.customerB });
        customerC = customer(QStringLiteral("Caf\u00e9 Tan, \"Best\" Parts"), "C001");
        customerD = customer(QStringLiteral("\u0141ukasz Auto"), "D001"); // Ł has no Windows-1252 byte

        // A credit sale of C: a wiper whose description holds double quotes, and two brake pads.
        const int wiper
            = insert("INSERT INTO PRODUCT (DESCRIPTION, UNIT_PRICE, UNIT_MEASURE) VALUES (?, '12.50', 'PC')",
                { QStringLiteral("Wiper blade 18\" \"Aero\"") });
        QCOMPARE(cashSale("12.50", "2024-03-03 10:00:00"), 9);
        QCOMPARE(cashSale("1234567.89", "2024-03-31 23:59:59"), 10);
        cashSale("800.00", "2024-04-01 00:00:00");
        const QDateTime saleCAt = test::LedgerFixture::at("2024-03-30 16:45:00");
        const int saleC
            = insert("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                     "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, 'cashier', "
                     "'2469173.28', 0, 1, 0, '', ?)",
                { customerC, saleCAt });
        QCOMPARE(saleC, 12);
        insert("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) VALUES (?, ?, 3, "
               "'12.50', 0)",
            { saleC, wiper });
        insert("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) VALUES (?, ?, 2, "
               "'1234567.89', 0)",
            { saleC, L.product });
        const int arC
            = insert("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                     "VALUES (?, ?, '2469173.28', ?)",
                { saleC, customerC, saleCAt });
        // Sale items carry their sale's moment (the database would stamp them now).
        QVERIFY(
            c->execute("UPDATE SALE_ITEM SI SET DATE_TIME_UPDATED = (SELECT S.DATE_TIME_UPDATED FROM SALE S "
                       "WHERE S.ID = SI.SALE_ID)")
            > 0);

        // Invoices: 18 written before 17 (the file follows the number), one of February, and a
        // month-closing row, which is never exported.
        invoice(customerC, "2024-03-31", arC, arC, "1234567.89", 18);
        invoice(L.customerA, "2024-03-05", L.arA1, L.arA6, "800.00", 17);
        invoice(L.customerB, "2024-02-29", L.arB2, L.arB5, "12.50", 16);
        invoice(L.customerA, "2024-03-31", 0, 0, "999.99", QVariant());
        invoice(customerD, "2024-04-30", 1, 1, "12.50", 19);

        QCOMPARE(L.cheque(c, "A1", "Maybank", "2024-03-25", "1000000.00"), 4);
        QCOMPARE(L.cheque(c, "B2", "Maybank", "2024-03-25", "234567.89"), 5);
        QCOMPARE(L.receipt(c, customerC, 1234567.89, 0, "2024-03-25 10:00:00", {}, ";5;4"), 9);
        const int noteC = L.creditNote(c, "12.50");
        QCOMPARE(L.receipt(c, customerC, 12.50, 0, "2024-03-26 10:00:00", noteC), 10);
        QCOMPARE(insert("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK, DATE_TIME_CREATED) "
                        "VALUES ('800.00', '800.00', 'cashier', 'Refund', ?)",
                     { test::LedgerFixture::at("2024-03-12 14:00:00") }),
            4);
        QCOMPARE(L.receipt(c, customerD, 12.50, 0, "2024-04-02 10:00:00"), 11);
        // The references name these ids.
        QCOMPARE(noteC, 3);
        QCOMPARE(L.creditNoteB, 2);
        QCOMPARE(
            QVector<int>({ L.receiptPostDated, L.receiptCashMar15, L.receiptCreditB, L.receiptCashMar31 }),
            QVector<int>({ 5, 6, 7, 8 }));
    }
    void cleanupTestCase()
    {
        ZO_DA(DisconnectDB);
        delete fx;
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("bad");
        QTest::newRow("ascii") << "O'Neil, 12.50" << QByteArray("O'Neil, 12.50") << "";
        QTest::newRow("latin-1") << "Caf\u00e9 \u00ff\u00a0" << QByteArray("Caf\xe9 \xff\xa0") << "";
        QTest::newRow("code page extras")
            << "\u20ac\u2013\u201cx\u201d\u0160\u0178" << QByteArray("\x80\x96\x93x\x94\x8a\x9f") << "";
        QTest::newRow("no byte") << "\u0141ukasz" << QByteArray() << "\u0141";
        QTest::newRow("C1 control") << "a\u0081" << QByteArray() << "\u0081";
        QTest::newRow("outside the BMP") << "car \U0001F697" << QByteArray() << "\U0001F697";
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, bad);
        QString found;
        const auto encoded = EncodeCp1252(text, &found);
        QCOMPARE(encoded.has_value(), bad.isEmpty());
        QCOMPARE(found, bad);
        if (encoded) {
            QCOMPARE(*encoded, bytes);
            QCOMPARE(DecodeCp1252(*encoded), text);
        }
    }

    void emasFilesMatchTheReferences_data()
    {
        QTest::addColumn<EmasExportKind>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("credit sales") << EmasExportKind::CreditSales << "emas-credit-sales.txt";
        QTest::newRow("cash sales") << EmasExportKind::CashSales << "emas-cash-sales.txt";
        QTest::newRow("credit notes") << EmasExportKind::CreditNotes << "emas-credit-notes.txt";
        QTest::newRow("payments") << EmasExportKind::Payments << "emas-payments.txt";
    }
    void emasFilesMatchTheReferences()
    {
        QFETCH(EmasExportKind, kind);
        QFETCH(QString, file);
        const QString path = out.filePath("glpost9.txt");
        QFile::remove(path);
        const EmasExportResult r = ExportEmas(*c, kind, kMarch, emasCodes(), path);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(contents(path), reference(file));
        QCOMPARE(r.lines, int(reference(file).count("\r\n")));
    }

    // The items stored after a credit note export: the hidden batch number goes with them.
    void emasCreditNoteSettings()
    {
        const EmasExportResult r
            = ExportEmas(*c, EmasExportKind::CreditNotes, kMarch, emasCodes(), out.filePath("cn.txt"));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("Credit Notes transactions exported successfully"));
        const QList<QPair<QString, QString>> expected { { "EMAS_SALES_RETURNED_CODE", "510-000" },
            { "EMAS_SALES_RETURNED_BATCH_NO", "B02" }, { "EMAS_CASH_IN_HAND_CODE", "310-000" },
            { "EMAS_CASH_IN_HAND_BATCH_NO", "B05" } };
        QCOMPARE(r.settings, expected);
    }

    void emasRefusalsLeaveTheFileUntouched_data()
    {
        QTest::addColumn<EmasExportKind>("kind");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("emptyEdit");
        QTest::addColumn<EmasExportStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto missing = EmasExportStatus::MissingCode;
        QTest::newRow("credit sales: none in January")
            << EmasExportKind::CreditSales << 1 << "" << EmasExportStatus::NoRecord << "No record found!"
            << "";
        QTest::newRow("cash sales: none in May")
            << EmasExportKind::CashSales << 5 << "" << EmasExportStatus::NoRecord << "No record found!"
            << "";
        QTest::newRow("payments: none in May")
            << EmasExportKind::Payments << 5 << "" << EmasExportStatus::NoRecord << "No record found!"
            << "";
        QTest::newRow("no record before a missing code") << EmasExportKind::CreditNotes << 5 << "returnedCode"
                                                         << EmasExportStatus::NoRecord << "No record found!"
                                                         << "";
        QTest::newRow("credit sale code") << EmasExportKind::CreditSales << 3 << "creditSaleCode" << missing
                                          << "Please enter CREDIT SALE CODE!"
                                          << "edtCreditSaleCode";
        QTest::newRow("credit sale batch") << EmasExportKind::CreditSales << 3 << "creditSaleBatchNo"
                                           << missing << "Please enter CREDIT SALE Batch No.!"
                                           << "edtCreditSaleBatchNo";
        QTest::newRow("cash sales batch")
            << EmasExportKind::CashSales << 3 << "csBatchNo" << missing << "Please Enter CASH SALES Batch No."
            << "edtCSBatchNo";
        QTest::newRow("cash in hand code (blank)") << EmasExportKind::CashSales << 3 << "cashInHandCode"
                                                   << missing << "Please Enter CASH IN HAND CODE"
                                                   << "edtCashInHandCode";
        QTest::newRow("credit note cash code") << EmasExportKind::CreditNotes << 3 << "cnCashSaleCode"
                                               << missing << "Please Enter Cash In Hand Code"
                                               << "edtCNCashSaleCode";
        QTest::newRow("returned code") << EmasExportKind::CreditNotes << 3 << "returnedCode" << missing
                                       << "Please SALES RETURNED/DISCOUNT CODE"
                                       << "edtReturnedCode";
        QTest::newRow("payment batch") << EmasExportKind::Payments << 3 << "pBatchNo" << missing
                                       << "Please Enter Customer Payment Batch No."
                                       << "edtPBatchNo";
        QTest::newRow("name Windows-1252 cannot hold")
            << EmasExportKind::Payments << 4 << "" << EmasExportStatus::NotEncodable
            << "The export was stopped: payment OR000011 of customer D001 (\u0141ukasz Auto) holds "
               "\"\u0141\", "
               "which the accounting package's character set (Windows-1252) cannot hold. Correct it and "
               "export "
               "again."
            << "";
    }
    void emasRefusalsLeaveTheFileUntouched()
    {
        QFETCH(EmasExportKind, kind);
        QFETCH(int, month);
        QFETCH(QString, emptyEdit);
        QFETCH(EmasExportStatus, status);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EmasCodes k = emasCodes();
        if (emptyEdit == "creditSaleCode")
            k.creditSaleCode.clear();
        else if (emptyEdit == "creditSaleBatchNo")
            k.creditSaleBatchNo.clear();
        else if (emptyEdit == "csBatchNo")
            k.csBatchNo.clear();
        else if (emptyEdit == "cashInHandCode")
            k.cashInHandCode = "  ";
        else if (emptyEdit == "cnCashSaleCode")
            k.cnCashSaleCode.clear();
        else if (emptyEdit == "returnedCode")
            k.returnedCode.clear();
        else if (emptyEdit == "pBatchNo")
            k.pBatchNo.clear();

        QTemporaryDir dir;
        const QString path = dir.filePath("glpost9.txt");
        const QByteArray old("1,earlier export\r\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const EmasExportResult r = ExportEmas(*c, kind, { 2024, month }, k, path);
        QCOMPARE(r.status, status);
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QVERIFY(r.settings.isEmpty());
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "glpost9.txt" });
    }

    void emasUnwritableFolderIsReported()
    {
        const QString path = out.filePath("no-such-folder/glpost9.txt");
        const EmasExportResult r = ExportEmas(*c, EmasExportKind::Payments, kMarch, emasCodes(), path);
        QCOMPARE(r.status, EmasExportStatus::WriteFailed);
        QVERIFY2(r.message.startsWith("The file " + path + " could not be written: "), qPrintable(r.message));
    }

    void ubsLastNumbers_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("recordId");
        QTest::addColumn<QString>("error");
        QTest::newRow("fresh installation") << QByteArray() << "" << 0 << "";
        QTest::newRow("last line") << QByteArray(
            "\"INV\",\"I000122\",\"\"\r\n120,,A\r\n\"INV\",\"I000123\",x\r\n")
                                   << "I000123" << -1 << "'\"INV\"' is not a valid integer value";
        QTest::newRow("blank lines at the end")
            << QByteArray("499,,A\r\n500,,B\r\n\r\n  \r\n") << "B" << 500 << "";
        QTest::newRow("blank pieces do not count")
            << QByteArray(" 77 ,, ,I000077 ,x") << "I000077" << 77 << "";
        QTest::newRow("not a number")
            << QByteArray("abc,,A\r\n") << "A" << -1 << "'abc' is not a valid integer value";
    }
    void ubsLastNumbers()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, document);
        QFETCH(int, recordId);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = fileWith(dir, "last.csv", file);
        QString why;
        QCOMPARE(ReadLastDocumentNumber(path, &why).value_or("<none>"), document);
        why.clear();
        QCOMPARE(ReadLastRecordId(path, &why).value_or(-1), recordId);
        QCOMPARE(why, error);
    }
    // A file that cannot be read never numbers from the start.
    void ubsUnreadableLastNumberFile()
    {
        QString why;
        QVERIFY(!ReadLastRecordId(out.filePath("missing/glpost9.csv"), &why));
        QVERIFY2(why.startsWith("The file "), qPrintable(why));
        QVERIFY(!ReadLastDocumentNumber(out.filePath("missing/ARTRAN9.CSV"), &why));
    }

    void ubsCreditSalesMatchTheReferences()
    {
        const QString artran = out.filePath("ARTRAN9.csv"), ictran = out.filePath("ICTRAN9.csv");
        const UbsExportResult r = ExportUbsCreditSales(
            *c, QDate(2024, 2, 1), QDate(2024, 3, 31), ubsCodes(), "I000123", artran, ictran);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("Transaction Files exported successfully"));
        QCOMPARE(contents(artran), reference("ubs-artran9.csv"));
        QCOMPARE(contents(ictran), reference("ubs-ictran9.csv"));
        QCOMPARE(r.settings, (QList<QPair<QString, QString>> { { "UBS_CREDIT_SALE_CODE", "500-000" } }));
    }

    void ubsPostingsMatchTheReferences_data()
    {
        QTest::addColumn<UbsPostingKind>("kind");
        QTest::addColumn<int>("lastId");
        QTest::addColumn<QChar>("dateSep");
        QTest::addColumn<QString>("file");
        QTest::newRow("cash sales, dotted dates")
            << UbsPostingKind::CashSales << 500 << QChar('.') << "ubs-cash-sales.csv";
        QTest::newRow("credit notes")
            << UbsPostingKind::CreditNotes << 100 << QChar('/') << "ubs-credit-notes.csv";
        QTest::newRow("payments") << UbsPostingKind::Payments << 100 << QChar('/') << "ubs-payments.csv";
    }
    void ubsPostingsMatchTheReferences()
    {
        QFETCH(UbsPostingKind, kind);
        QFETCH(int, lastId);
        QFETCH(QChar, dateSep);
        QFETCH(QString, file);
        const QString path = out.filePath(UbsPostingFile(kind));
        const UbsExportResult r = ExportUbsPostings(*c, kind, kMarch, ubsCodes(), lastId, dateSep, path);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(contents(path), reference(file));
    }

    void ubsRefusalsLeaveTheFilesUntouched_data()
    {
        QTest::addColumn<int>("kind"); // -1: credit sales, else a UbsPostingKind
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("emptyEdit");
        QTest::addColumn<QString>("lastDocument");
        QTest::addColumn<UbsExportStatus>("status");
        QTest::addColumn<QString>("message");
        const auto missing = UbsExportStatus::MissingCode;
        const int cs = int(UbsPostingKind::CashSales), cn = int(UbsPostingKind::CreditNotes),
                  pay = int(UbsPostingKind::Payments);
        QTest::newRow("credit sales: none in January")
            << -1 << 1 << ""
            << "I000123" << UbsExportStatus::NoRecord << "No record found!";
        QTest::newRow("credit sales: period") << -1 << 3 << "invoicePeriod"
                                              << "I000123" << missing << "Please enter period!";
        QTest::newRow("credit sales: code") << -1 << 3 << "creditSaleCode"
                                            << "I000123" << missing << "Please enter Credit Sales Code!";
        QTest::newRow("credit sales: last number")
            << -1 << 3 << ""
            << "IX123" << UbsExportStatus::BadLastNumber << "'X123' is not a valid integer value";
        QTest::newRow("credit sales: name Windows-1252 cannot hold")
            << -1 << 4 << ""
            << "I000123" << UbsExportStatus::NotEncodable
            << "The export was stopped: invoice I000124 of customer D001 (\u0141ukasz Auto) holds "
               "\"\u0141\", "
               "which the accounting package's character set (Windows-1252) cannot hold. Correct it and "
               "export "
               "again.";
        QTest::newRow("cash sales: none in May") << cs << 5 << ""
                                                 << "" << UbsExportStatus::NoRecord << "No record found!";
        QTest::newRow("cash sales: code") << cs << 3 << "cashSaleCode"
                                          << "" << missing << "Please Enter Cash Sales Code";
        QTest::newRow("credit notes: returned code")
            << cn << 3 << "returnedCode"
            << "" << missing << "Please Sales Returned/Discount Code";
        QTest::newRow("payments: period") << pay << 3 << "period"
                                          << "" << missing << "Please Enter Period";
        QTest::newRow("payments: name Windows-1252 cannot hold")
            << pay << 4 << ""
            << "" << UbsExportStatus::NotEncodable
            << "The export was stopped: payment OR000011 of customer D001 (\u0141ukasz Auto) holds "
               "\"\u0141\", "
               "which the accounting package's character set (Windows-1252) cannot hold. Correct it and "
               "export "
               "again.";
    }
    void ubsRefusalsLeaveTheFilesUntouched()
    {
        QFETCH(int, kind);
        QFETCH(int, month);
        QFETCH(QString, emptyEdit);
        QFETCH(QString, lastDocument);
        QFETCH(UbsExportStatus, status);
        QFETCH(QString, message);
        UbsCodes k = ubsCodes();
        const std::pair<const char*, QString*> edits[] = { { "invoicePeriod", &k.invoicePeriod },
            { "creditSaleCode", &k.creditSaleCode }, { "cashSaleCode", &k.cashSaleCode },
            { "returnedCode", &k.returnedCode }, { "period", &k.period } };
        for (const auto& [name, edit] : edits)
            if (emptyEdit == QLatin1String(name))
                edit->clear();

        QTemporaryDir dir;
        const QByteArray old("\"INV\",\"I000123\"\r\n");
        const QString first = fileWith(dir, "first.csv", old), second = fileWith(dir, "second.csv", old);
        const LedgerMonth m { 2024, month };
        const UbsExportResult r = kind < 0
            ? ExportUbsCreditSales(*c, m.firstDay(), m.lastDay(), k, lastDocument, first, second)
            : ExportUbsPostings(*c, UbsPostingKind(kind), m, k, 100, QChar('/'), first);
        QCOMPARE(r.status, status);
        QCOMPARE(r.message, message);
        QCOMPARE(contents(first), old);
        QCOMPARE(contents(second), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { "first.csv", "second.csv" }));
    }

    // A control character already stored in a customer's name never reaches a package's file: the
    // export stops with a message naming the record, and the old file stays as it was.
    void controlCharactersStopTheExport_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("what");
        QTest::newRow("EMAS payment, NUL") << "emas" << 0x00 << "payment OR000011";
        QTest::newRow("UBS payment, tab") << "ubs" << 0x09 << "payment OR000011";
        QTest::newRow("UBS credit sale, unit separator") << "ubs credit" << 0x1F << "invoice I000124";
    }
    void controlCharactersStopTheExport()
    {
        QFETCH(QString, package);
        QFETCH(int, control);
        QFETCH(QString, what);
        const QString name = QStringLiteral("Lukasz") + QChar(control) + QStringLiteral("Auto");
        QCOMPARE(c->execute("UPDATE CUSTOMER SET COMPANY_NAME = ? WHERE ID = ?", { name, customerD }), 1);
        QTemporaryDir dir;
        const QByteArray old("1,earlier export\r\n");
        const QString first = fileWith(dir, "first.csv", old), second = fileWith(dir, "second.csv", old);
        const LedgerMonth april { 2024, 4 };
        QString message;
        if (package == "emas")
            message = ExportEmas(*c, EmasExportKind::Payments, april, emasCodes(), first).message;
        else if (package == "ubs")
            message
                = ExportUbsPostings(*c, UbsPostingKind::Payments, april, ubsCodes(), 100, QChar('/'), first)
                      .message;
        else
            message = ExportUbsCreditSales(
                *c, april.firstDay(), april.lastDay(), ubsCodes(), "I000123", first, second)
                          .message;
        QVERIFY(c->execute("UPDATE CUSTOMER SET COMPANY_NAME = ? WHERE ID = ?",
                    { QStringLiteral("\u0141ukasz Auto"), customerD })
            == 1);
        QCOMPARE(message,
            QStringLiteral(
                "The export was stopped: %1 of customer D001 (Lukasz Auto) holds the control character "
                "0x%2, which no field of the accounting package's file may carry. Correct it and "
                "export again.")
                .arg(what, QStringLiteral("%1").arg(control, 2, 16, QLatin1Char('0')).toUpper()));
        QCOMPARE(contents(first), old);
        QCOMPARE(contents(second), old);
    }

    // Stopped at any of its questions, an export ends Stopped and leaves the old files exactly as
    // they were, without a temporary file; not stopped, it writes them.
    void stoppedExportsLeaveTheOldFiles_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
            { "ubs credit sales", "ubs payments", "emas credit sales", "emas credit notes" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void stoppedExportsLeaveTheOldFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QByteArray old("1,earlier export\r\n");
        const QString first = fileWith(dir, "first.csv", old), second = fileWith(dir, "second.csv", old);
        for (int stopAt = 1;; ++stopAt) {
            int asked = 0;
            const StopRequested stop = [&] { return ++asked >= stopAt; };
            bool stopped = false;
            QString message;
            if (kind == "ubs credit sales") {
                const UbsExportResult r = ExportUbsCreditSales(*c, QDate(2024, 2, 1), QDate(2024, 3, 31),
                    ubsCodes(), "I000123", first, second, {}, stop);
                QVERIFY2(r.ok() || r.status == UbsExportStatus::Stopped, qPrintable(r.message));
                stopped = !r.ok();
                message = r.message;
            } else if (kind == "ubs payments") {
                const UbsExportResult r = ExportUbsPostings(
                    *c, UbsPostingKind::Payments, kMarch, ubsCodes(), 100, QChar('/'), first, {}, stop);
                QVERIFY2(r.ok() || r.status == UbsExportStatus::Stopped, qPrintable(r.message));
                stopped = !r.ok();
                message = r.message;
            } else {
                const EmasExportResult r = ExportEmas(*c,
                    kind == "emas credit sales" ? EmasExportKind::CreditSales : EmasExportKind::CreditNotes,
                    kMarch, emasCodes(), first, {}, stop);
                QVERIFY2(r.ok() || r.status == EmasExportStatus::Stopped, qPrintable(r.message));
                stopped = !r.ok();
                message = r.message;
            }
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                (QStringList { "first.csv", "second.csv" }));
            if (!stopped) {
                QVERIFY2(stopAt > 2, "the export asked too seldom whether to stop");
                QVERIFY(contents(first) != old);
                QVERIFY(kind != "ubs credit sales" || contents(second) != old);
                break;
            }
            QCOMPARE(message, QStringLiteral("The export was stopped; no file was written."));
            QCOMPARE(contents(first), old);
            QCOMPARE(contents(second), old);
        }
    }

    // 3000 credit sales of one customer in June 2024 on one invoice.
    void thousandsOfSalesOnOneInvoice()
    {
        const int customerE = customer(QStringLiteral("Bengkel Besar"), "E001");
        QVERIFY(
            c->execute(
                "EXECUTE BLOCK (CUST INTEGER = ?, PRODUCT INTEGER = ?) AS "
                "DECLARE I INTEGER = 0; DECLARE S INTEGER; BEGIN WHILE (I < 3000) DO BEGIN "
                "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (:CUST, 'cashier', 2, 0, 1, "
                "0, '', TIMESTAMP '2024-06-10 10:00:00') RETURNING ID INTO :S; "
                "INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, "
                "DATE_TIME_UPDATED) VALUES (:S, :PRODUCT, 1, 2, 0, TIMESTAMP '2024-06-10 10:00:00'); "
                "INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) VALUES "
                "(:S, :CUST, 2, TIMESTAMP '2024-06-10 10:00:00'); I = I + 1; END END",
                { customerE, L.product })
            >= 0);
        const int first
            = c->queryValue("SELECT MIN(ID) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = ?", { customerE })
                  .toInt();
        const int last
            = c->queryValue("SELECT MAX(ID) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = ?", { customerE })
                  .toInt();
        QCOMPARE(last - first, 2999);
        invoice(customerE, "2024-06-30", first, last, "6000.00", 40);

        // A fresh UBS (empty last number) starts at I000001.
        const QString artran = out.filePath("big-artran.csv"), ictran = out.filePath("big-ictran.csv");
        const UbsExportResult r
            = ExportUbsCreditSales(*c, QDate(2024, 6, 1), QDate(2024, 6, 30), ubsCodes(), "", artran, ictran);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.lines, 3001);
        QVERIFY(contents(artran).startsWith("\"INV\",\"I000001\","));
        const QList<QByteArray> items = contents(ictran).split('\n');
        QCOMPARE(items.size(), 3001); // the last line end leaves an empty piece
        QVERIFY(items.at(2999).startsWith("\"INV\",\"I000001\",\"\",3000,\"E001\",3,"));
    }
};

QTEST_GUILESS_MAIN(TestAccountingExport)
#include "tst_accountingexport.moc"
