// Documents launched by template name over a real embedded database: datasets bound from the
// variables, the script functions, escaping, pagination into a PDF, the missing template, faults,
// and the designer core.

#include "report/ReportDesigner.h"
#include "report/ReportLaunch.h"
#include "report/core/ReportOutput.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/SharedSettings.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

namespace {

// A page directive, two datasets where Items takes its parameter from Bill's ID, a footer with
// page numbers, and one table row per item. The fields and functions it uses are the ones the bill
// test checks on the PDF, where sixty items on A5 are expected to fill at least three pages.
const char* const kItemsTemplate = R"({{! a bill: header, one row per item, footer }}
{{page size=A5 margin=12 fontsize=10}}
{{#dataset Bill(SaleID)}}
SELECT ID, CUSTOMER, TOTAL, SOLD_ON FROM T_BILL WHERE ID = ?
{{/dataset}}
{{#dataset Items(Bill.ID)}}
SELECT LINE_NO, PRODUCT_ID, DESCRIPTION, AMOUNT FROM T_ITEM WHERE BILL_ID = ? ORDER BY LINE_NO
{{/dataset}}
{{#pagefooter}}<p align="right">Page {{PAGE}} of {{PAGES}}</p>{{/pagefooter}}
<h2>{{CompanyName}} BILL {{Bill.ID}}</h2>
<p>Customer: {{Bill.CUSTOMER}} on {{Date(Bill.SOLD_ON, 'dd.MM.yyyy')}}</p>
<table border="1" cellpadding="2" width="100%">
<thead><tr><th>No</th><th>Stock ID</th><th>Description</th><th>Amount</th></tr></thead>
{{#each Items}}<tr><td>{{Items.#}}</td><td>{{GetStockID(Items.PRODUCT_ID)}}</td><td>{{Items.DESCRIPTION}}</td><td align="right">{{Money(Items.AMOUNT)}}</td></tr>
{{/each}}</table>
<p>{{Count(Items)}} items. TOTAL RM {{GroupedMoney(Bill.TOTAL)}}</p>
<p>{{VerboseAmount(Bill.TOTAL)}}</p>
{{#if CompanyLogo}}<p>logo {{CompanyLogo}}</p>{{else}}<p>no logo</p>{{/if}}
<p>END OF BILL</p>
)";

} // namespace

// fx owns the embedded database and the workspace that serves as AppFolder; pdfDir receives the
// preview files.
class TestReportLaunch : public QObject {
    Q_OBJECT
    test::DatabaseFixture* fx = nullptr;
    QTemporaryDir pdfDir;
    test::MessageRecorder* recorder = nullptr;

    // QVERIFY in this helper returns only from the helper, so a failed open skips the write but
    // not the calling test. Truncate keeps no trace of an earlier template of the same name.
    void writeTemplate(const QString& name, const QString& text)
    {
        QFile f(QDir(AppFolder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QStringList pdfFiles() const
    {
        // Sorted by name, so two listings compare equal when no file was added.
        return QDir(pdfDir.path()).entryList({ "*.pdf" }, QDir::Files, QDir::Name);
    }
    // pdftotext with -layout pads and breaks lines, so runs of whitespace are collapsed to one
    // blank before the texts are searched.
    static QString squeeze(QString s) { return s.replace(QRegularExpression("\\s+"), " "); }

private Q_SLOTS:
    void initTestCase()
    {
        recorder = new test::MessageRecorder;
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        ZoConnection* c = test::Shared();
        // The checks read execute's result as -1 on failure and as the row count for an insert.
        QVERIFY(c->execute("CREATE TABLE T_BILL (ID INTEGER NOT NULL, CUSTOMER VARCHAR(80), TOTAL "
                           "NUMERIC(15,2), SOLD_ON DATE)")
            != -1);
        QVERIFY(c->execute("CREATE TABLE T_ITEM (BILL_ID INTEGER, LINE_NO INTEGER, PRODUCT_ID INTEGER, "
                           "DESCRIPTION VARCHAR(80), AMOUNT NUMERIC(15,2))")
            != -1);
        // The customer name goes in as a bound value and holds an apostrophe, tags, an ampersand
        // and quotes, for the escaping checks.
        QVERIFY(c->execute("INSERT INTO T_BILL VALUES (7, ?, 1234.50, '2024-03-09')",
                    { "O'Neil <b>&Co</b> \"Parts\"" })
            == 1);
        // A second bill with one item of its own, which must never appear on bill 7.
        QVERIFY(c->execute("INSERT INTO T_BILL VALUES (8, 'Other', 1, '2024-03-10')") == 1);
        // The sixty item inserts run in one transaction, committed before any report reads them.
        DbTransaction tx(c);
        QVERIFY(tx.begin());
        // Item i gets product 100 + i, a description marked "ROW", i in two digits and "X", and
        // amount i.25; item 60 has product 160 and amount 60.25.
        for (int i = 1; i <= 60; ++i)
            QVERIFY(c->execute("INSERT INTO T_ITEM VALUES (7, ?, ?, ?, ?)",
                        { i, 100 + i, QString("Brake pad ROW%1X").arg(i, 2, 10, QChar('0')),
                            QString("%1.25").arg(i) })
                == 1);
        QVERIFY(c->execute("INSERT INTO T_ITEM VALUES (8, 1, 999, 'FOREIGN ROW', 5)") == 1);
        QVERIFY(tx.commit());

        // Templates are looked up in AppFolder. The password is a marker that the tests below look
        // for in every output.
        AppFolder = fx->workspace.path();
        ReportDBPath = fx->dbPath;
        DatabasePassword = "s3cret-report-pw";
        // An empty logo setting makes the bill take its "no logo" branch.
        QVERIFY(SetSetting(test::db(), "COMPANY_LOGO", ""));
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(pdfDir.path()));
    }
    void cleanupTestCase()
    {
        delete fx;
        delete recorder;
    }
    void init() { recorder->clear(); }

    void billPaginatesEveryRowOnceWithFunctionsAndVariables()
    {
        writeTemplate("bill.fr3", kItemsTemplate);
        ReportLaunch r(test::Shared(), "bill.fr3");
        QVERIFY(r.templateFound());
        // SaleID 7 selects bill 7 and, through it, only its sixty items.
        r.setVariable("SaleID", 7);
        r.setVariable("CompanyName", "ACME & SONS");
        QList<int> asked;
        r.setStockIdFunction([&](int id, const QString& cat, const QString& brand) {
            asked << id;
            return QString("%1-%2-%3")
                .arg(cat.isEmpty() ? "???" : cat, brand.isEmpty() ? "???" : brand)
                .arg(id, 5, 10, QChar('0'));
        });
        // Without this call VerboseAmount prints nothing, as the next test shows.
        r.enableVerboseAmount();
        QVERIFY2(r.preview(), qPrintable(r.lastError()));
        QVERIFY(recorder->messages.isEmpty());
        // A preview writes a file named "preview-" and the template's base name into the folder
        // set in initTestCase.
        QVERIFY(r.lastOutputFile().startsWith(pdfDir.path() + "/preview-bill-"));

        const QStringList pages = test::PdfPages(r.lastOutputFile());
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QCOMPARE(pages.size(), r.lastPageCount());
        const QString all = pages.join("\n");
        for (int i = 1; i <= 60; ++i) {
            const QString row = QString("ROW%1X").arg(i, 2, 10, QChar('0'));
            // Each item marker appears exactly once across all pages, so page breaks neither drop
            // nor repeat an item.
            QCOMPARE(all.count(row), 1);
            QVERIFY2(
                all.contains(QString("\?\?\?-\?\?\?-%1").arg(100 + i, 5, 10, QChar('0'))), qPrintable(row));
        }
        // Bill 8's item is never fetched.
        QVERIFY(!all.contains("FOREIGN ROW"));
        // The stock ID function ran once per item.
        QCOMPARE(asked.size(), 60);
        // Each page's footer numbers it over the whole document, with whitespace squeezed since
        // pdftotext may spread the footer out.
        for (int p = 0; p < pages.size(); ++p)
            QVERIFY2(squeeze(pages[p]).contains(QString("Page %1 of %2").arg(p + 1).arg(pages.size())),
                qPrintable(pages[p]));
        QVERIFY(pages.first().contains("ACME & SONS BILL 7"));
        // On the page the customer name appears as written, tags and all, and Date() formats the
        // sold date day first.
        QVERIFY(squeeze(pages.first()).contains("Customer: O'Neil <b>&Co</b> \"Parts\" on 09.03.2024"));
        const QString last = squeeze(pages.last());
        // Count gives 60, and GroupedMoney adds the thousands separator to the total.
        QVERIFY(last.contains("60 items. TOTAL RM 1,234.50"));
        QVERIFY(last.contains("ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY ONLY"));
        QVERIFY(last.contains("no logo"));
        QVERIFY(last.contains("END OF BILL"));
        // Money prints the last item's amount with two decimals.
        QVERIFY(squeeze(all).contains("60.25"));
        // the name is escaped in the document, not interpreted
        QVERIFY(r.renderedHtml().contains("O&#39;Neil &lt;b&gt;&amp;Co&lt;/b&gt; &quot;Parts&quot;"));
    }

    void functionsLeftUnregisteredGiveEmptyText()
    {
        // Without a registered function GetStockID and VerboseAmount print nothing, while Money is
        // always available and pads '3.5' to two decimals.
        writeTemplate("fn.fr3",
            "<p>[{{GetStockID(5)}}] [{{VerboseAmount(100)}}] [{{Money('3.5')}}] "
            "[{{VerboseAmount(0.125)}}]</p>");
        ReportLaunch r(test::Shared(), "fn.fr3");
        QVERIFY(r.preview());
        QCOMPARE(squeeze(test::PdfPages(r.lastOutputFile()).join("")).trimmed(), QString("[] [] [3.50] []"));
        ReportLaunch on(test::Shared(), "fn.fr3");
        on.enableVerboseAmount();
        on.setStockIdFunction([](int id, const QString&, const QString&) { return QString::number(id * 2); });
        // With the functions registered, GetStockID(5) gives 5 × 2 = 10, and VerboseAmount spells
        // 100 and 0.125, the latter as twelve cents.
        QVERIFY(on.exportPdf(pdfDir.filePath("fn.pdf")));
        QCOMPARE(squeeze(test::PdfPages(pdfDir.filePath("fn.pdf")).join("")).trimmed(),
            QString("[10] [ONE HUNDRED ONLY] [3.50] [CENTS TWELVE ONLY]"));
    }

    void parametersAreBoundNeverPasted()
    {
        writeTemplate("who.fr3",
            "{{#dataset B(Name)}}SELECT ID FROM T_BILL WHERE CUSTOMER = ?{{/dataset}}"
            "<p>n={{Count(B)}}{{#each B}} id{{B.ID}}{{/each}}</p>");
        // The variable reaches the query as a bound value. The text shaped like SQL matches no
        // customer (n=0), and the real name, quotes and all, matches bill 7 exactly.
        ReportLaunch injected(test::Shared(), "who.fr3");
        injected.setVariable("Name", "x' OR '1'='1");
        QVERIFY(injected.exportPdf(pdfDir.filePath("who1.pdf")));
        QCOMPARE(squeeze(test::PdfPages(pdfDir.filePath("who1.pdf")).join("")).trimmed(), QString("n=0"));
        ReportLaunch quoted(test::Shared(), "who.fr3");
        quoted.setVariable("Name", "O'Neil <b>&Co</b> \"Parts\"");
        QVERIFY(quoted.exportPdf(pdfDir.filePath("who2.pdf")));
        QCOMPARE(squeeze(test::PdfPages(pdfDir.filePath("who2.pdf")).join("")).trimmed(), QString("n=1 id7"));
    }

    void passwordIsNeverRendered()
    {
        // A one-row dataset from the system table makes the template read the database.
        writeTemplate("login.fr3",
            "{{#dataset X}}SELECT 1 AS ONE FROM RDB$DATABASE{{/dataset}}"
            "<p>user={{DBUserID}} pw=[{{DBPassword}}] db={{DBPath}} {{X.ONE}}</p>");
        ReportLaunch r(test::Shared(), "login.fr3");
        QVERIFY(r.preview());
        const QString text = test::PdfPages(r.lastOutputFile()).join("");
        // DBPassword renders empty and, as the last check shows, has no value as a variable at
        // all.
        QVERIFY2(text.contains("pw=[]"), qPrintable(text));
        // The login the shared connection uses (the same name as the default here).
        QVERIFY(text.contains("user=" + DatabaseUser, Qt::CaseInsensitive));
        // The password set in initTestCase appears neither in the PDF nor in the rendered HTML.
        QVERIFY(!text.contains("s3cret") && !r.renderedHtml().contains("s3cret"));
        QCOMPARE(r.variable("DBPassword"), QVariant());
    }

    // The login and the logo come from the connection the caller gives; without one, the
    // deliverable's default login and no logo.
    void loginAndLogoComeFromTheCallersConnection()
    {
        // The logo setting and the swapped DatabaseUser are in force only while the two launches
        // are built, which shows both are read at construction.
        QVERIFY(SetSetting(test::db(), "COMPANY_LOGO", "/srv/logo.bmp"));
        const QString savedUser = DatabaseUser;
        DatabaseUser = QStringLiteral("deliverable-default");
        ReportLaunch with(test::Shared(), "none.fr3");
        // With no connection there is nothing to read a logo from, and the login falls back to
        // DatabaseUser.
        ReportLaunch without(nullptr, "none.fr3");
        // Restored at once, and the logo setting put back to empty, so later tests see the usual
        // values.
        DatabaseUser = savedUser;
        QVERIFY(SetSetting(test::db(), "COMPANY_LOGO", ""));
        QCOMPARE(with.variable("DBUserID").toString(), test::db().userName());
        QCOMPARE(with.variable("CompanyLogo").toString(), QStringLiteral("/srv/logo.bmp"));
        QCOMPARE(without.variable("DBUserID").toString(), QStringLiteral("deliverable-default"));
        QCOMPARE(without.variable("CompanyLogo").toString(), QString());
    }

    void missingTemplateIsAnEmptyReportWithoutMessage()
    {
        ReportLaunch r(test::Shared(), "no-such-template.fr3");
        QVERIFY(!r.templateFound());
        // A missing template prints nothing and still counts as success.
        QVERIFY(r.print()); // nothing to print
        QVERIFY(r.lastOutputFile().isEmpty());
        // A preview of a missing template writes one blank page.
        QVERIFY(r.preview());
        const QStringList pages = test::PdfPages(r.lastOutputFile());
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().trimmed(), QString());
        QVERIFY(recorder->messages.isEmpty());
    }

    void faultsAreReportedAndNothingIsPrinted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // Each case pairs a faulty template with part of the expected error: the dataset name for
        // bad SQL, the variable name when a parameter has no value, and the line of a template
        // fault.
        QTest::newRow("bad sql") << "{{#dataset D}}SELECT NOPE FROM NO_SUCH_TABLE{{/dataset}}<p>x</p>"
                                 << "Dataset 'D'";
        QTest::newRow("unset variable")
            << "{{#dataset D(Missing)}}SELECT ID FROM T_BILL WHERE ID = ?{{/dataset}}"
            << "'Missing' has no value";
        QTest::newRow("template fault") << "<p>\n{{#each Nothing}}</p>"
                                        << "line 2";
    }
    void faultsAreReportedAndNothingIsPrinted()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        writeTemplate("bad.fr3", text);
        const QStringList before = pdfFiles();
        ReportLaunch r(test::Shared(), "bad.fr3");
        // print fails, writes no PDF, and shows exactly one error message that names the document.
        QVERIFY(!r.print());
        QCOMPARE(pdfFiles(), before);
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.first().kind, MsgKind::Error);
        QVERIFY2(recorder->messages.first().text.startsWith("The document 'bad.fr3' cannot be printed: "),
            qPrintable(recorder->messages.first().text));
        QVERIFY2(
            recorder->messages.first().text.contains(reason), qPrintable(recorder->messages.first().text));
    }

    void connectionFailureIsReported()
    {
        writeTemplate("nodb.fr3", "{{#dataset D}}SELECT 1 FROM RDB$DATABASE{{/dataset}}<p>x</p>");
        const QString saved = ReportDBPath;
        // ReportDBPath is read when the launch is built, so it points at a missing file only for
        // the constructor and is restored before the preview.
        ReportDBPath = fx->workspace.filePath("missing/none.fdb");
        ReportLaunch r(test::Shared(), "nodb.fr3");
        ReportDBPath = saved;
        QVERIFY(!r.preview());
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY(recorder->messages.first().text.contains("Cannot connect to the database"));
    }

    void designerEditsPreviewsAndSavesTextOnly()
    {
        report::ReportDesignerCore core;
        // A file that does not exist yet opens as new, its name resolved against AppFolder.
        QVERIFY(core.open("designed.fr3")); // new file
        QCOMPARE(core.fileName(), QDir(AppFolder).filePath("designed.fr3"));
        core.setVariable("DBPath", fx->dbPath);
        core.setVariable("DBUserID", DatabaseUser);
        // The password is given apart from the variables; the saved file is checked below not to
        // contain it.
        core.setPassword(DatabasePassword);
        core.setVariable("SaleID", 7);
        const QString text = "{{#dataset B(SaleID)}}SELECT CUSTOMER FROM T_BILL WHERE ID = "
                             "?{{/dataset}}<p>Dear {{B.CUSTOMER}}</p>";
        core.setText(text);
        QVERIFY(core.isModified());
        QSignalSpy changed(&core, &report::ReportDesignerCore::previewChanged);
        // No refreshPreview is called here: the core updates the preview after the edit on its own
        // and emits previewChanged, awaited up to three seconds.
        QVERIFY(changed.wait(3000)); // the preview follows the edit by itself
        QVERIFY2(core.previewError().isEmpty(), qPrintable(core.previewError()));
        // The preview HTML escapes the apostrophe in the customer name.
        QVERIFY(core.previewHtml().contains("Dear O&#39;Neil"));
        // SaleID is the only variable the template's dataset takes.
        QCOMPARE(core.templateVariables(), QStringList { "SaleID" });

        // An #each without a name is a template fault, reported with its line.
        core.setText("<p>{{#each}}</p>");
        core.refreshPreview();
        QVERIFY(core.previewError().contains("line 1"));
        // The good text is put back so that save writes it.
        core.setText(text);
        QVERIFY(core.save());
        QVERIFY(!core.isModified());
        QFile f(core.fileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        // Save writes the template text byte for byte and nothing else.
        QCOMPARE(saved, text.toUtf8());
        QVERIFY(!saved.contains("s3cret"));

        // The launch reads what the designer saved.
        ReportLaunch r(test::Shared(), "designed.fr3");
        // Only SaleID is set; the login comes from the shared connection.
        r.setVariable("SaleID", 7);
        QVERIFY(r.preview());
        QVERIFY(test::PdfPages(r.lastOutputFile()).join("").contains("Dear O'Neil"));
    }

    // The designer's preview shows a template's layout without the values a real print is given:
    // a dataset whose variable has no value (and its details) shows no rows, its fields empty; one
    // that cannot be read shows none either, the reason under the preview; only a template fault
    // leaves the page blank. A real print of the same template still refuses the missing value.
    void designerPreviewShowsTheLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown"); // on the painted page; empty: a blank page
        QTest::addColumn<QString>("note"); // under the preview; empty: none
        // Without SaleID there is no bill, so the name and date print empty ("Customer: on") and
        // no items are counted.
        QTest::newRow("variable without a value")
            << kItemsTemplate << QStringList { "BILL", "Customer: on", "0 items. TOTAL RM", "END OF BILL" }
            << "";
        // The unreadable dataset shows no rows, its field prints empty, and the reason appears
        // under the preview.
        QTest::newRow("bad sql") << "{{#dataset D}}SELECT NOPE FROM NO_SUCH_TABLE{{/dataset}}"
                                    "<p>layout [{{D.NOPE}}] kept</p>"
                                 << QStringList { "layout [] kept" } << "Dataset 'D'";
        // A template fault leaves the page blank, with the faulty line named under the preview.
        QTest::newRow("template fault") << "<p>\n{{#each Nothing}}</p>" << QStringList() << "line 2";
    }
    void designerPreviewShowsTheLayout()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QString, note);
        report::ReportDesignerCore core;
        QVERIFY(core.open(QDir(AppFolder).filePath("layout.fr3")));
        core.setVariable("DBPath", fx->dbPath);
        core.setVariable("DBUserID", DatabaseUser);
        core.setPassword(DatabasePassword);
        core.setText(text);
        // Called directly so that the preview and its error are current before they are read.
        core.refreshPreview();
        QVERIFY2(note.isEmpty() ? core.previewError().isEmpty() : core.previewError().contains(note),
            qPrintable(core.previewError()));
        const QString pdf = pdfDir.filePath("layout.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The preview paints onto a PDF printer, one page in every case.
        QCOMPARE(core.paintPreview(&printer), 1);
        const QString page = squeeze(test::PdfPages(pdf).join(' '));
        for (const QString& s : shown)
            QVERIFY2(page.contains(s), qPrintable(page));
        // For a template fault nothing but whitespace reaches the page.
        if (shown.isEmpty())
            QCOMPARE(page.trimmed(), QString());
        // Preview errors go to previewError only, never to a message box.
        QVERIFY(recorder->messages.isEmpty());
    }

    // Every template shipped in report/templates parses, and its SQL runs against the schema.
    void shippedTemplatesWork()
    {
        // The templates are read from the source tree named by ZENTORO_SOURCE_DIR; an empty list
        // fails the test rather than passing with nothing checked.
        const QDir shipped(qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/report/templates");
        const QStringList files = shipped.entryList({ "*.fr3" }, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            ReportLaunch r(test::Shared(), shipped.filePath(name));
            QVERIFY(r.templateFound());
            // A separate engine parses the template only to list the variables it references.
            report::ReportEngine probe;
            QFile f(shipped.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            probe.setTemplateText(QString::fromUtf8(f.readAll()));
            // Each variable the launch does not already supply gets -1, so every dataset has a
            // value to bind and its SQL runs, whatever rows it returns.
            for (const QString& v : probe.parsedTemplate().referencedVariables())
                if (!r.variable(v).isValid())
                    r.setVariable(v, -1);
            // VerboseAmount is registered for any template that uses it.
            r.enableVerboseAmount();
            QVERIFY2(r.exportPdf(pdfDir.filePath(name + ".pdf")), qPrintable(name + ": " + r.lastError()));
        }
        QVERIFY(recorder->messages.isEmpty());
    }

    void designerViewFollowsTheEditor()
    {
        report::ReportDesignerCore core;
        QVERIFY(core.open(QDir(AppFolder).filePath("view.fr3")));
        report::ReportDesignerView view(&core);
        // Text set in the view's editor reaches the core at once.
        view.editor()->setPlainText("<p>{{Greeting}}</p>");
        QCOMPARE(core.text(), QString("<p>{{Greeting}}</p>"));
        core.setVariable("Greeting", "Hi & bye");
        core.refreshPreview();
        // The variable is HTML-escaped in the preview.
        QVERIFY(core.previewHtml().contains("Hi &amp; bye"));
        // With no fault the error label stays hidden.
        QVERIFY(view.findChild<QLabel*>("lblPreviewError")->isHidden());
    }

    // On a full disk the export says so and an earlier file of the name stays whole; no part
    // file is left behind.
    void pdfOnAFullDiskKeepsTheOldFile()
    {
        // SmallDisk gives a small file system that can be filled; without one the test is skipped
        // rather than failed.
        test::SmallDisk disk;
        if (!disk.ok())
            QSKIP(qPrintable("no small file system for the full-disk case: " + disk.reason()));
        // One row per system relation gives a PDF of several pages, over 8192 bytes.
        writeTemplate("long.fr3",
            "{{#dataset Rows}}SELECT RDB$RELATION_NAME FROM RDB$RELATIONS{{/dataset}}"
            "<h1>Long</h1>{{#each Rows}}<p>Row {{Rows.#}} with some text to fill the page</p>{{/each}}");
        const QString file = disk.filePath("report.pdf");
        ReportLaunch first(test::Shared(), "long.fr3");
        QVERIFY2(first.exportPdf(file), qPrintable(first.lastError()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        f.close();
        QVERIFY(whole.size() > 8192);

        QVERIFY(disk.fill(4096));
        recorder->clear();
        ReportLaunch second(test::Shared(), "long.fr3");
        // The export on the filled disk fails, naming the file and the full disk in lastError and
        // in one message.
        QVERIFY(!second.exportPdf(file));
        QVERIFY2(second.lastError().contains("report.pdf") && second.lastError().contains("disk full"),
            qPrintable(second.lastError()));
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The earlier file is byte for byte as before.
        QCOMPARE(f.readAll(), whole);
        f.close();
        // No ".part" file is left beside it.
        QCOMPARE(QDir(disk.filePath(".")).entryList({ "*.part" }, QDir::Files | QDir::Hidden), QStringList());

        // With room again the same export replaces the file.
        disk.makeRoom();
        ReportLaunch third(test::Shared(), "long.fr3");
        QVERIFY2(third.exportPdf(file), qPrintable(third.lastError()));
        // The replaced file reads back as text.
        QVERIFY(!test::PdfPages(file).join("").isEmpty());
    }
};

QTEST_MAIN(TestReportLaunch)
#include "tst_reportlaunch.moc"
