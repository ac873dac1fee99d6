// Customers imported from the accounting packages' customer files into a real database: a small
// file of each package with a title line, a name holding a comma, a double quote and an
// apostrophe, a code in lower case that matches an existing customer, an empty code, a new code
// named twice and refused lines; the field splitting and the term rule as tables of cases.

#include "dataaccess/Connection.h"
#include "finance/core/Cp1252.h"
#include "finance/core/CustomerImport.h"
#include "finance/core/ExportFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace zo;
using namespace zo::fin;

namespace {

// A line of fieldCount fields, every one quoted, with the values given by position.
QString line(int fieldCount, const std::map<int, QString>& values)
{
    // Each of the fieldCount positions gets the caller's text verbatim, or an empty quoted field
    // when no value is given, so callers supply their own quotes; for example, line(3, {{1,
    // "\"x\""}}) yields "","x","". A bare value such as a limit of 2000000 stays unquoted, and map
    // entries at or beyond fieldCount are never visited.
    QStringList fields;
    for (int i = 0; i < fieldCount; ++i) {
        const auto it = values.find(i);
        fields << (it == values.end() ? QStringLiteral("\"\"") : it->second);
    }
    return fields.join(',');
}

// UBS ARCUST9.CSV: code 1, name 2, address 4-6, city 7, contact 8, phones 15-16, fax 17, state 21,
// term 25, currency 28-29, credit limit 35; 36 fields.
QString ubs(
    const QString& code, const QString& name, const QString& term, const QString& limit, int fields = 36)
{
    // Position 0 is always "300", and the address, city, contact, phone, state and currency are
    // the same on every line, so tests only vary code, name, term and limit. Passing fields = 30
    // cuts the line before the limit at 35, which is how the "30 fields, 36 needed" refusal is
    // produced.
    return line(fields,
        { { 0, "\"300\"" }, { 1, code }, { 2, name }, { 4, "\"12 Jalan Besar\"" }, { 7, "\"Ipoh\"" },
            { 8, "\"Mr Lim\"" }, { 15, "\"05-2541234\"" }, { 21, "\"Perak\"" }, { 25, term },
            { 28, "\"RM\"" }, { 35, limit } });
}

// EMAS arcust.txt: code 0, name 1, address 3-5, state 6, contact 8, credit limit 9, phones 10-11,
// term 12, fax 14, email 49; 50 fields.
QString emas(
    const QString& code, const QString& name, const QString& term, const QString& limit, int fields = 50)
{
    // Sets no city and no phones, so those columns come back empty in rowsOf for EMAS imports,
    // while state and email always hold these values.
    return line(fields,
        { { 0, code }, { 1, name }, { 3, "\"8 Lorong 2\"" }, { 6, "\"Selangor\"" }, { 9, limit },
            { 12, term }, { 49, "\"parts@example.my\"" } });
}

// Lines are joined and ended with CRLF and written as Windows-1252 bytes. If the file cannot be
// opened, nothing is written but the path is still returned, so the later import fails to read it
// rather than this helper.
QString write(const QTemporaryDir& dir, const QString& name, const QStringList& lines)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(*EncodeCp1252(lines.join("\r\n") + "\r\n"));
    return f.fileName();
}

} // namespace

// All test functions share one database fixture and connection, and rows written by one stay for
// the next, so tests compare counts before and after and use codes that no other test uses.
class TestCustomerImport : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    std::unique_ptr<test::DatabaseFixture> fx;
    ZoConnection* c = nullptr;
    QTemporaryDir dir;

    // A known starting row, term 7, limit 100 and remark 'kept', lets the import tests see which
    // columns an update replaces (term, limit) and which it leaves alone (REMARK). A null QVariant
    // stores a customer with no code.
    int customer(const QVariant& code, const QString& name)
    {
        return int(c->insertReturningId(
            "INSERT INTO CUSTOMER (COMPANY_NAME, CUSTOMER_CODE, CREDIT_TERM, CREDIT_LIMIT, REMARK) "
            "VALUES (?, ?, 7, 100, 'kept') RETURNING ID",
            { name, code }));
    }
    // COMPANY_NAME|CITY|STATE_PROVINCE|PHONE1|EMAIL1|CREDIT_TERM|CREDIT_LIMIT|REMARK of the customers
    // with the code, in id order.
    QStringList rowsOf(const QString& code)
    {
        // CREDIT_LIMIT is read through StoredDecimal, so a stored 5000.50 reads "5000.5", while
        // the other columns are read as text with a null reading empty. Comparing CUSTOMER_CODE =
        // '' matches empty-string codes but never null ones.
        QStringList out;
        auto ds = c->query("SELECT * FROM CUSTOMER WHERE CUSTOMER_CODE = ? ORDER BY ID", { code });
        for (ds->first(); !ds->eof(); ds->next()) {
            QStringList cells;
            for (const char* f : { "COMPANY_NAME", "CITY", "STATE_PROVINCE", "PHONE1", "EMAIL1",
                     "CREDIT_TERM", "CREDIT_LIMIT", "REMARK" })
                cells << (qstrcmp(f, "CREDIT_LIMIT") == 0 ? StoredDecimal(ds->field(f).value())
                                                          : ds->field(QLatin1String(f)).asString());
            out << cells.join('|');
        }
        return out;
    }
    // Counts the whole table, so it is only meaningful as a difference taken within one test.
    int count() { return c->queryValue("SELECT COUNT(*) FROM CUSTOMER").toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<test::DatabaseFixture>();
        QVERIFY(fx->ok);
        // Every helper above goes through c, so it must be set before any other slot runs; dir
        // must be valid because write() puts every test file in it.
        c = test::Shared();
        QVERIFY(dir.isValid());
    }

    void splitsQuoteAware_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        // Quotes are stripped and a doubled quote becomes one, while unquoted text keeps its
        // spaces and an apostrophe never acts as a quote.
        QTest::newRow("empty fields keep their place")
            << "\"A\",,\"\", c " << QStringList { "A", "", "", " c " };
        QTest::newRow("comma inside quotes") << "\"Tan, Sons\",1" << QStringList { "Tan, Sons", "1" };
        QTest::newRow("doubled quote") << "\"18\"\" blade\",x" << QStringList { "18\" blade", "x" };
        QTest::newRow("apostrophe") << "O'Neil,'x'" << QStringList { "O'Neil", "'x'" };
        QTest::newRow("one field") << "abc" << QStringList { "abc" };
    }
    void splitsQuoteAware()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitCsvFields(text), fields);
    }

    void termRule_data()
    {
        QTest::addColumn<QString>("term");
        // Rows with 45.5 and 44.5 show halves rounding to the even day, and a value too large for
        // the day count is refused rather than wrapped.
        QTest::addColumn<int>("days"); // -1: refused
        QTest::newRow("cash") << "CASH" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("30DAYS") << "30DAYS" << 30;
        QTest::newRow("45.5 to even") << "45.5" << 46;
        QTest::newRow("44.5 to even") << "44.5" << 44;
        QTest::newRow("a word") << "SOON" << -1;
        QTest::newRow("too large") << "99999999999" << -1;
    }
    void termRule()
    {
        QFETCH(QString, term);
        QFETCH(int, days);
        QCOMPARE(TermDays(term).value_or(-1), days);
    }

    void importsUbsFile()
    {
        const int a = customer("A001", "Old Name");
        const int noCode = customer(QVariant(), "Nameless Trading");
        const int before = count();
        const QString file = write(dir, "ARCUST9.CSV",
            { ubs("\"CUSTNO\"", "\"NAME\"", "\"TERM\"", "\"CREDIT LIMIT\""), // the title line
                ubs("\"a001\"", "\"Ah Seng, \"\"Best\"\" O'Neil\"", "\"30 days\"", "2000000"),
                ubs("\"N001\"", "\"Tan's Parts\"", "\"CASH\"", ""),
                ubs("\"\"", "\"No Code Co\"", "\"\"", "0"), // never overwrites the customer without code
                ubs("\"R001\"", "\"Refused Term\"", "\"SOON\"", "0"),
                ubs("\"R002\"", "\"Too Short\"", "\"30\"", "0", 30),
                ubs("\"N001\"", "\"Tan's Parts Sdn Bhd\"", "\"45.5\"", "12.5") });

        const CustomerImportResult r = ImportCustomerFile(*c, file, CustomerPackage::Ubs);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.updated, 2);
        QCOMPARE(r.refused, 2);
        QCOMPARE(r.refusals,
            QStringList(
                { "line 5: the term \"SOON\" is not a number of days", "line 6: 30 fields, 36 needed" }));
        QVERIFY(r.summary().startsWith("Customer Database updated: 2 inserted, 2 updated, 2 refused."));
        QCOMPARE(count(), before + 2);

        // Updated in place: the code as it was, the columns the import does not name kept.
        QCOMPARE(
            rowsOf("A001"), QStringList { "AH SENG, BEST O'NEIL|IPOH|PERAK|05-2541234||30|2000000|kept" });
        // The same ID proves an update in place, and the code stays upper-case A001 although the
        // file wrote a001.
        QCOMPARE(c->queryValue("SELECT ID FROM CUSTOMER WHERE CUSTOMER_CODE = 'A001'").toInt(), a);
        // Inserted by its first line and updated by its second.
        QCOMPARE(rowsOf("N001"), QStringList { "TAN'S PARTS SDN BHD|IPOH|PERAK|05-2541234||46|12.5|" });
        // The line with an empty code did not overwrite the customer whose code is null.
        QCOMPARE(c->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE ID = ?", { noCode }).toString(),
            QStringLiteral("Nameless Trading"));
        // The empty code is stored as an empty string; its blank term became 0 and its limit 0.
        QCOMPARE(rowsOf(""), QStringList { "NO CODE CO|IPOH|PERAK|05-2541234||0|0|" });
    }

    void importsEmasFile()
    {
        customer("B001", "Bee Motor");
        const int before = count();
        const QString file = write(dir, "arcust.txt",
            { emas("\"b001\"", "\"Bee \"\"Motor\"\", Klang\"", "\"60DAYS\"", "\"5000.50\""),
                emas("\"E001\"", "\"Ee's Garage\"", "\"\"", "\"\""),
                emas("\"E002\"", "\"Bad Limit\"", "\"30\"", "\"plenty\""),
                emas("\"\"", "\"Empty Code\"", "\"\"", "\"\"") });
        const CustomerImportResult r = ImportCustomerFile(*c, file, CustomerPackage::Emas);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.updated, 1);
        QCOMPARE(r.refusals, QStringList { "line 3: the credit limit \"PLENTY\" is not a number" });
        QCOMPARE(count(), before + 2);
        QCOMPARE(
            rowsOf("B001"), QStringList { "BEE MOTOR, KLANG||SELANGOR||PARTS@EXAMPLE.MY|60|5000.5|kept" });
        QCOMPARE(rowsOf("E001"), QStringList { "EE'S GARAGE||SELANGOR||PARTS@EXAMPLE.MY|0|0|" });
    }

    // The preview shows the normalized values in the grid's column order, the title left out.
    void previewsInGridOrder()
    {
        // The cells are upper-cased, but the term stays the text "30DAYS" rather than a day count;
        // only the data line remains after the title.
        const QString file = write(dir, "preview.csv",
            { ubs("\"CUSTNO\"", "\"NAME\"", "\"TERM\"", "\"LIMIT\""),
                ubs("\"x1\"", "\"Ah, Seng\"", "\"30days\"", "800") });
        QString error;
        const auto read = ReadCustomerFile(file, CustomerPackage::Ubs, &error);
        QVERIFY2(read, qPrintable(error));
        QVERIFY(read->titleSkipped);
        QCOMPARE(read->lines.size(), 1);
        QCOMPARE(PreviewCells(CustomerPackage::Ubs, read->lines[0].customer),
            QStringList({ "X1", "AH, SENG", "12 JALAN BESAR", "", "", "IPOH", "PERAK", "MR LIM", "05-2541234",
                "", "", "30DAYS", "RM", "", "800" }));
        QCOMPARE(CustomerGridTitles(CustomerPackage::Ubs, true).size(), 16);
        QCOMPARE(CustomerGridTitles(CustomerPackage::Emas, true).size(), 14);
        QCOMPARE(CustomerGridTitles(CustomerPackage::Emas, false).size(), 17);
        QCOMPARE(CustomerGridTitles(CustomerPackage::Ubs, false).size(), 17);
        QCOMPARE(CustomerGridTitles(CustomerPackage::Ubs, false).last(), QStringLiteral("Refused"));
    }

    // A file is imported whole or not at all: with a transaction already open nothing is written.
    void nothingWrittenWhenTheImportCannotRun()
    {
        const QString file = write(dir, "one.csv", { ubs("\"Z001\"", "\"Zed\"", "\"\"", "1") });
        const int before = count();
        // With the caller's transaction open, the import reports failure instead of writing. The
        // rollback closes that transaction so later tests run on a connection with none open.
        QVERIFY(c->startTransaction());
        const CustomerImportResult r = ImportCustomerFile(*c, file, CustomerPackage::Ubs);
        c->rollback();
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(count(), before);

        const CustomerImportResult missing
            = ImportCustomerFile(*c, dir.filePath("none.csv"), CustomerPackage::Ubs);
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains("could not be read"));
    }

    // A value longer than its column refuses its line instead of failing the whole file.
    void overlongValueIsRefused()
    {
        const QString file = write(dir, "long.csv",
            { ubs("\"L001\"", "\"" + QString(101, 'n') + "\"", "\"\"", "1"),
                ubs("\"L002\"", "\"Fits\"", "\"\"", "1") });
        const CustomerImportResult r = ImportCustomerFile(*c, file, CustomerPackage::Ubs);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.refusals, QStringList { "line 1: Company Name is longer than 100 characters" });
    }

    // A line holding a control character or a byte Windows-1252 leaves undefined is refused with
    // its reason and counted; the lines around it are imported, and nothing of it is stored.
    void forbiddenBytesRefuseTheirLine_data()
    {
        // Positions are 1-based characters within the line, and they hold only because the code is
        // always F2 plus 8 hex digits. In "300","F2xxxxxxxx","Ah\0Seng" the opening quote of the
        // name is the 20th character, so the NUL is the 23rd.
        QTest::addColumn<QByteArray>("name"); // the name field's bytes, between its quotes
        QTest::addColumn<QString>("reason");
        QTest::newRow("NUL") << QByteArray("Ah\0Seng", 7) << "the control character 0x00 at position 23";
        QTest::newRow("tab") << QByteArray("Ah\tSeng") << "the control character 0x09 at position 23";
        QTest::newRow("escape") << QByteArray("\x1b[2J") << "the control character 0x1B at position 21";
        QTest::newRow("CR inside") << QByteArray("Bad\rInside")
                                   << "the control character 0x0D at position 24";
        QTest::newRow("DEL") << QByteArray("Seng\x7f") << "the control character 0x7F at position 25";
        // Each byte gets its own row, tagged by its hex value, and sits at position 28, just after
        // the 7 characters of "Ah Seng".
        for (const char b : { '\x81', '\x8d', '\x8f', '\x90', '\x9d' })
            QTest::addRow("undefined %02X", unsigned(static_cast<unsigned char>(b)))
                << QByteArray("Ah Seng") + b
                << QStringLiteral("the byte 0x%1 at position 28, which Windows-1252 leaves undefined")
                       .arg(QString::number(static_cast<unsigned char>(b), 16).toUpper());
    }
    void forbiddenBytesRefuseTheirLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, reason);
        // The data tag in hex, padded with zeros and cut to its last 8 digits, gives each row a
        // distinct code suffix of fixed length, which keeps the positions in the reasons constant.
        const QByteArray tag = QByteArray(QTest::currentDataTag()).toHex().rightJustified(8, '0').right(8);
        // The name's raw bytes are spliced into the already encoded line by replacing NAME, so
        // they reach the file exactly as given rather than through the encoder.
        QByteArray bytes
            = EncodeCp1252(ubs(QString::fromLatin1("\"F1" + tag + "\""), "\"Before\"", "\"\"", "1")).value()
            + "\r\n";
        bytes += EncodeCp1252(ubs(QString::fromLatin1("\"F2" + tag + "\""), "\"NAME\"", "\"\"", "1"))
                     .value()
                     .replace("NAME", name);
        // The third line holds the euro sign and S with caron, which Windows-1252 defines, showing
        // that defined high bytes pass and are read back as those characters.
        bytes += "\r\n"
            + EncodeCp1252(ubs(QString::fromLatin1("\"F3" + tag + "\""),
                               QString::fromUtf8("\"After \u20ac \u0160\""), "\"\"", "1"))
                  .value()
            + "\r\n";
        QFile f(dir.filePath("bytes.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const int before = count();
        const CustomerImportResult r = ImportCustomerFile(*c, f.fileName(), CustomerPackage::Ubs);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.refused, 1);
        QCOMPARE(r.refusals, QStringList { "line 2: holds " + reason });
        QCOMPARE(count(), before + 2);
        // Codes are looked up upper-cased because the import stores them so, and no row exists for
        // the refused line.
        QCOMPARE(rowsOf(QString::fromLatin1("F2" + tag.toUpper())), QStringList());
        QCOMPARE(c->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE CUSTOMER_CODE = ?",
                      { QString::fromLatin1("F3" + tag.toUpper()) })
                     .toString(),
            QString::fromUtf8("AFTER \u20ac \u0160"));
    }

    // A credit limit the column cannot hold, a negative one or one that is no number refuses its
    // line with the reason; the lines around it are imported. Zero and the largest amount the
    // column holds to the cent are taken.
    void creditLimitsOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("refusal"); // empty: imported
        QTest::addColumn<QString>("stored");
        // Reasons quote the value upper-cased, as in "1E308" and "INF". The limit is quoted in the
        // line, so "1,500" reaches the limit check as one field and is refused as no number rather
        // than split.
        const QString most = "the most a credit limit holds";
        QTest::newRow("negative") << "-1000"
                                  << "the credit limit \"-1000\" is negative"
                                  << "";
        QTest::newRow("a cent below zero") << "-0.01"
                                           << "the credit limit \"-0.01\" is negative"
                                           << "";
        QTest::newRow("1e308") << "1e308"
                               << "the credit limit \"1E308\" is more than 9999999999999.99, " + most << "";
        QTest::newRow("a cent too many") << "10000000000000"
                                         << "the credit limit \"10000000000000\" is more than "
                                            "9999999999999.99, "
                + most << "";
        QTest::newRow("infinity") << "inf"
                                  << "the credit limit \"INF\" is not a number"
                                  << "";
        QTest::newRow("not a number") << "nan"
                                      << "the credit limit \"NAN\" is not a number"
                                      << "";
        QTest::newRow("grouped") << "1,500"
                                 << "the credit limit \"1,500\" is not a number"
                                 << "";
        QTest::newRow("zero") << "0"
                              << ""
                              << "0";
        QTest::newRow("minus zero") << "-0"
                                    << ""
                                    << "0";
        QTest::newRow("the most") << "9999999999999.99"
                                  << ""
                                  << "9999999999999.99";
        QTest::newRow("cents") << "2500.75"
                               << ""
                               << "2500.75";
    }
    void creditLimitsOutOfRangeAreRefused()
    {
        QFETCH(QString, limit);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // The hex of the data tag, upper-cased to match stored codes, makes each row's three codes
        // unique in the shared table.
        const QString tag
            = QString::fromLatin1(QByteArray(QTest::currentDataTag()).toHex().left(36)).toUpper();
        const QString file = write(dir, "limits.csv",
            { ubs("\"CLA" + tag + "\"", "\"Before\"", "\"\"", "1"),
                ubs("\"CLB" + tag + "\"", "\"Limit\"", "\"\"", "\"" + limit + "\""),
                ubs("\"CLC" + tag + "\"", "\"After\"", "\"\"", "1") });
        const CustomerImportResult r = ImportCustomerFile(*c, file, CustomerPackage::Ubs);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The lines before and after are always inserted, and the middle one is inserted only when
        // no refusal is expected.
        QCOMPARE(r.inserted, refusal.isEmpty() ? 3 : 2);
        QCOMPARE(r.refusals, refusal.isEmpty() ? QStringList() : QStringList { "line 2: " + refusal });
        QCOMPARE(rowsOf("CLB" + tag),
            refusal.isEmpty() ? QStringList { "LIMIT|IPOH|PERAK|05-2541234||0|" + stored + "|" }
                              : QStringList());
        QCOMPARE(rowsOf("CLC" + tag).size(), 1);
    }

    // A CR just before the LF, or just before the file's end, ends the line with it: such lines
    // are read whole.
    void crlfEndsAreLineEnds()
    {
        // The last line ends in a lone CR with no LF. It must be dropped as a line end, not
        // refused as control character 0x0D the way a CR inside a line is.
        const QByteArray bytes = EncodeCp1252(ubs("\"CR1\"", "\"First\"", "\"\"", "1")).value() + "\r\n"
            + EncodeCp1252(ubs("\"CR2\"", "\"Last\"", "\"\"", "1")).value() + "\r";
        QFile f(dir.filePath("crlf.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const CustomerImportResult r = ImportCustomerFile(*c, f.fileName(), CustomerPackage::Ubs);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.refusals, QStringList());
        QCOMPARE(r.inserted, 2);
        QCOMPARE(c->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE CUSTOMER_CODE = 'CR2'").toString(),
            QStringLiteral("LAST"));
    }
};

// QtTest runs the private slots in the order they are declared, so each test sees the customers
// left by those before it.
QTEST_GUILESS_MAIN(TestCustomerImport)
#include "tst_customerimport.moc"
