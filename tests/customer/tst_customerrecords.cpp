// Customer records against a real embedded database: add, read back, update and delete, the
// checks before a save (names and codes with quotes, blanks, sizes, amounts), and the refusal to
// delete a customer whose account has history.

#include "CustomerFixture.h"
#include "customer/core/CustomerRecords.h"

#include <QTest>

using namespace custtest;
using namespace zo::cust;

namespace {

// Fills every field except address3, with apostrophes in the name, address, contact and code and
// CRLF line breaks in the remark, so a round trip shows that quotes and multi-line text survive
// storage.
CustomerRecord oneil()
{
    CustomerRecord r;
    r.companyName = QStringLiteral("O'Neil Motor");
    r.address1 = QStringLiteral("12, Jalan O'Hara");
    r.address2 = QStringLiteral("Taman Maju");
    r.city = QStringLiteral("Ipoh");
    r.postalZipCode = QStringLiteral("30450");
    r.stateProvince = QStringLiteral("Perak");
    r.countryId = 23;
    r.email = QStringLiteral("parts@oneil.example");
    r.website = QStringLiteral("oneil.example");
    r.phone1 = QStringLiteral("05-2551234");
    r.phone2 = QStringLiteral("05-2551235");
    r.fax = QStringLiteral("05-2559999");
    r.mobilePhone = QStringLiteral("012-3456789");
    r.contactPerson = QStringLiteral("Mr. O'Neil");
    r.creditTerm = QStringLiteral("30");
    r.creditLimit = QStringLiteral("5000.5");
    r.remark = QStringLiteral("Pays by cheque.\r\nAsk for 'Danny'.\r\n");
    r.code = QStringLiteral("ON'01");
    return r;
}

// Joins every field with '|', so a whole record can be compared in one QCOMPARE and a mismatch
// shows which field differs.
QString fields(const CustomerRecord& r)
{
    return QStringList { r.companyName, r.address1, r.address2, r.address3, r.city, r.postalZipCode,
        r.stateProvince, QString::number(r.countryId), r.email, r.website, r.phone1, r.phone2, r.fax,
        r.mobilePhone, r.contactPerson, r.creditTerm, r.creditLimit, r.remark, r.code }
        .join(QLatin1Char('|'));
}

} // namespace

// One database serves all slots. refusals depends on customers it adds on its first data row, and
// the other slots add uniquely named customers of their own.
class TestCustomerRecords : public QObject {
    Q_OBJECT
    zo::test::MessageRecorder recorder;
    std::unique_ptr<zo::test::DatabaseFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY2(fx->ok, "the test database could not be created");
    }

    // The creation date is the date passed in, stored at midnight, and FAX2 and EMAIL2 stay empty.
    void addReadUpdate()
    {
        const CustomerRecord r = oneil();
        const SaveOutcome added = AddCustomer(db(), r, QDate(2025, 3, 14));
        QVERIFY2(added.ok(), qPrintable(added.dbError));
        QVERIFY(added.id > 0);
        auto stored = ReadCustomer(db(), added.id);
        QVERIFY(stored);
        CustomerRecord expected = r;
        // A credit limit entered as 5000.5 reads back with two decimals.
        expected.creditLimit = QStringLiteral("5000.50");
        QCOMPARE(fields(*stored), fields(expected));
        QCOMPARE(rows("SELECT DATE_TIME_CREATED, FAX2, EMAIL2 FROM CUSTOMER WHERE ID = ?", { added.id }),
            QStringList { "2025-03-14 00:00:00||" });

        // The same name and code pass for the customer's own row; empty boxes store 0 and 0.00.
        CustomerRecord changed = r;
        changed.address1 = QStringLiteral("7 Lorong D'Silva");
        // A country id of -1 is stored and read back as given.
        changed.countryId = -1;
        changed.creditTerm.clear();
        changed.creditLimit.clear();
        changed.remark.clear();
        const SaveOutcome updated = UpdateCustomer(db(), added.id, changed);
        QVERIFY2(updated.ok(), qPrintable(updated.dbError));
        stored = ReadCustomer(db(), added.id);
        QVERIFY(stored);
        QCOMPARE(stored->address1, changed.address1);
        QCOMPARE(stored->countryId, -1);
        // An empty credit term reads back as 0 and an empty credit limit as 0.00.
        QCOMPARE(stored->creditTerm, QString("0"));
        QCOMPARE(stored->creditLimit, QString("0.00"));
        QCOMPARE(stored->remark, QString());
        // Updating leaves the creation date untouched.
        QCOMPARE(rows("SELECT DATE_TIME_CREATED FROM CUSTOMER WHERE ID = ?", { added.id }),
            QStringList { "2025-03-14 00:00:00" });

        changed.companyName = QStringLiteral("Nobody's Customer");
        changed.code.clear();
        // A fresh name and an empty code keep this record from clashing with the customer saved
        // above, so only the missing id is left to refuse.
        QCOMPARE(UpdateCustomer(db(), 987654, changed).problem, SaveProblem::NotFound);
    }

    // Each row breaks one rule, and the record's other fields stay empty.
    void refusals_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("creditLimit");
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QString>("message");
        // The database holds "Lim & O'Brien Sdn. Bhd." (code "LB'7") and "Tan Auto" (code "TA").
        QTest::newRow("name with quote taken") << true << "Lim & O'Brien Sdn. Bhd."
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "Company Name already exists!";
        QTest::newRow("code with quote taken") << true << "Other"
                                               << "LB'7"
                                               << ""
                                               << ""
                                               << ""
                                               << "Company Code already exists!";
        QTest::newRow("update to another's name") << false << "Lim & O'Brien Sdn. Bhd."
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "Company Name already exists!";
        QTest::newRow("update to another's code") << false << "Tan Auto"
                                                  << "LB'7"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "Company Code already exists!";
        QTest::newRow("blank name") << true << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "Company Name cannot be blank!";
        // The domain of "a@b" has no point.
        QTest::newRow("e-mail without a point") << true << "New"
                                                << ""
                                                << "a@b"
                                                << ""
                                                << ""
                                                << "Invalid Email format!";
        QTest::newRow("credit limit with two points") << true << "New"
                                                      << ""
                                                      << ""
                                                      << "1.2.3"
                                                      << ""
                                                      << "Credit Limit must be an amount such as 5000.00!";
        // 11 characters, one over the limit of 10.
        QTest::newRow("postal code too long") << true << "New"
                                              << ""
                                              << ""
                                              << ""
                                              << "12345678901"
                                              << "Postal / Zip Code cannot be longer than 10 characters!";
    }
    void refusals()
    {
        // QTest calls this slot once per data row, and the static keeps the two existing customers
        // from being added again on every row.
        static int tan = 0;
        if (!tan) {
            QVERIFY(AddCustomer("Lim & O'Brien Sdn. Bhd.", "LB'7") > 0);
            tan = AddCustomer("Tan Auto", "TA");
        }
        QFETCH(bool, adding);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, email);
        QFETCH(QString, creditLimit);
        QFETCH(QString, postalCode);
        QFETCH(QString, message);
        CustomerRecord r;
        r.companyName = name;
        r.code = code;
        r.email = email;
        r.creditLimit = creditLimit;
        r.postalZipCode = postalCode;
        const int before = count("CUSTOMER");
        // Tan Auto's whole row is captured first, so the checks after the save can show that a
        // refused update changed nothing.
        const QStringList tanBefore = rows("SELECT * FROM CUSTOMER WHERE ID = ?", { tan });
        const SaveOutcome o
            = adding ? AddCustomer(db(), r, QDate::currentDate()) : UpdateCustomer(db(), tan, r);
        QCOMPARE(RefusalMessage(o), message);
        // A refusal must neither add a customer nor change the existing one.
        QCOMPARE(count("CUSTOMER"), before);
        QCOMPARE(rows("SELECT * FROM CUSTOMER WHERE ID = ?", { tan }), tanBefore);
    }

    // Two customers whose code is only spaces are both accepted, so the duplicate-code check skips
    // such a code. The code is stored as given, without trimming.
    void codeOfBlanksSkipsTheCodeCheck()
    {
        CustomerRecord a;
        a.companyName = QStringLiteral("Blank Code A");
        a.code = QStringLiteral("   ");
        CustomerRecord b = a;
        b.companyName = QStringLiteral("Blank Code B");
        const SaveOutcome first = AddCustomer(db(), a, QDate::currentDate());
        const SaveOutcome second = AddCustomer(db(), b, QDate::currentDate());
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(
            rows("SELECT CUSTOMER_CODE FROM CUSTOMER WHERE ID = ?", { second.id }), QStringList { "   " });
    }

    // Each row inserts one kind of history, paired with the word DeleteOutcome reports for it.
    void deleteRefusedWhileTheAccountHasHistory_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("history");
        QTest::newRow("sale")
            << "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE) "
               "VALUES (?, 'admin', 10, 0, 0)"
            << "sales";
        QTest::newRow("credit sale")
            << "INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT) VALUES (0, ?, 10)"
            << "credit sales";
        QTest::newRow("receipt") << "INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT) VALUES (?, 10)"
                                 << "receipts";
        QTest::newRow("invoice")
            << "INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
               "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (?, '2025-01-31', 0, 0, 10)"
            << "invoices";
    }
    void deleteRefusedWhileTheAccountHasHistory()
    {
        QFETCH(QString, insert);
        QFETCH(QString, history);
        // The data tag is added to the name, so each row's customer is unique.
        const int id = AddCustomer(QStringLiteral("O'Neil History ") + QTest::currentDataTag());
        // The insert must write exactly one row, or the refusal below would not be about that
        // history.
        QVERIFY2(db().execute(insert, { id }) == 1, qPrintable(db().lastError()));
        const DeleteOutcome o = DeleteCustomer(db(), id);
        QCOMPARE(int(o.status), int(DeleteOutcome::Status::HasHistory));
        QCOMPARE(o.history, QStringList { history });
        // The refused customer must still exist.
        QVERIFY(ReadCustomer(db(), id));
        QVERIFY(DeleteRefusalMessage("O'Neil", o.history)
                    .startsWith("Customer 'O'Neil' cannot be deleted: the "
                                "customer's account has "
                        + history + "."));
    }

    // Another customer's sale must not block this delete, because history is checked per customer.
    void deleteWithoutHistory()
    {
        const int id = AddCustomer(QStringLiteral("O'Neil Gone"));
        const int other = AddCustomer(QStringLiteral("O'Neil Stays"));
        QVERIFY(db().execute("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE) "
                             "VALUES (?, 'admin', 10, 0, 0)",
                    { other })
            == 1);
        QVERIFY(DeleteCustomer(db(), id).ok());
        QVERIFY(!ReadCustomer(db(), id));
        QVERIFY(ReadCustomer(db(), other));
        // Deleting an id that is already gone reports NotFound.
        QCOMPARE(int(DeleteCustomer(db(), id).status), int(DeleteOutcome::Status::NotFound));
        // Three kinds are joined with commas and "and". Only the text before the first line break
        // is compared.
        QCOMPARE(DeleteRefusalMessage("X", { "sales", "receipts", "invoices" }).section('\n', 0, 0),
            QString(
                "Customer 'X' cannot be deleted: the customer's account has sales, receipts and invoices."));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestCustomerRecords)
#include "tst_customerrecords.moc"
