// The template format without a database: what the parser refuses (with the line), and how
// values, sections and functions render over datasets from a stand-in source.

#include "report/core/ReportRenderer.h"
#include "report/core/ReportTemplate.h"

#include <QTest>

using namespace zo::report;

namespace {

// Serves every query from one fixed table and remembers what it was asked.
class FakeSource : public DataSource {
public:
    // Each query() call appends its SQL and bound parameters in call order, so a test can check
    // that a value was bound as a parameter rather than written into the SQL text.
    QList<QPair<QString, QVariantList>> asked;
    std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params, QString*) override
    {
        asked.append({ sql, params });
        QVector<ZoColumn> cols(2);
        cols[0].name = "NAME";
        cols[1].name = "AMOUNT";
        QVector<ZoDataSet::Row> rows;
        // The names carry <, & and ', so the rendered output shows each kind of HTML escaping;
        // every row gets the same AMOUNT of "10.50".
        for (const char* name : { "A<1>", "B&2", "C'3" }) {
            ZoDataSet::Row r;
            r.values = { QString::fromUtf8(name), QString("10.50") };
            rows << r;
        }
        return std::make_unique<ZoDataSet>(cols, rows);
    }
};

} // namespace

class TestReportTemplate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faultsNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unclosed tag") << "a\n{{Name"
                                      << "line 2: '}}' is missing";
        QTest::newRow("unclosed each") << "{{#dataset D}}SELECT 1 FROM X{{/dataset}}\n\n{{#each D}}x"
                                       << "line 3: {{#each}} is not closed";
        QTest::newRow("undeclared dataset") << "{{#each Items}}{{/each}}"
                                            << "line 1: 'Items' is not a declared dataset";
        QTest::newRow("undeclared field source") << "x\n{{Items.NAME}}"
                                                 << "line 2: 'Items' is not a declared dataset";
        QTest::newRow("unknown function") << "{{Shell('rm')}}"
                                          << "line 1: unknown function 'Shell'";
        // The SQL has two real placeholders but the declaration names only A, so the counts differ
        // as 2 against 1.
        QTest::newRow("placeholders vs params")
            << "{{#dataset D(A)}}SELECT * FROM T WHERE A = ? AND B = ?{{/dataset}}"
            << "line 1: dataset 'D' has 2 '?' but 1 parameters";
        QTest::newRow("else outside if") << "{{else}}"
                                         << "line 1: {{else}} outside {{#if}}";
        QTest::newRow("wrong close") << "{{#if A}}{{/each}}"
                                     << "line 1: {{/each}} does not close an open section";
        QTest::newRow("bad page") << "{{page size=B7}}"
                                  << "line 1: bad page setting 'size=B7'";
        // Dataset names clash regardless of case, so "D" and "d" collide, and the message quotes
        // the second spelling.
        QTest::newRow("duplicate dataset")
            << "{{#dataset D}}SELECT 1 FROM X{{/dataset}}{{#dataset d}}SELECT 2 FROM X{{/dataset}}"
            << "line 1: dataset 'd' is declared twice";
        // A parameter like M.ID must name a dataset declared earlier in the text; here M is never
        // declared.
        QTest::newRow("master not earlier") << "{{#dataset D(M.ID)}}SELECT 1 FROM X WHERE ID = ?{{/dataset}}"
                                            << "line 1: parameter 'M.ID' names no earlier dataset";
    }
    void faultsNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // Each row must fail to parse, and the error must match the expected text exactly,
        // including its line prefix.
        const ReportTemplate t = ReportTemplate::parse(text);
        QVERIFY(!t.isValid());
        QCOMPARE(t.error(), error);
    }

    void placeholdersInLiteralsAndCommentsDoNotCount()
    {
        QCOMPARE(CountSqlPlaceholders("SELECT '?', \"A?\" FROM T -- why?\nWHERE X = ? /* ? */ AND Y = ?"), 2);
        const ReportTemplate t
            = ReportTemplate::parse("{{#dataset D(A)}}SELECT '?' FROM T WHERE A = ?{{/dataset}}");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
    }

    void referencedVariablesForTheDesigner()
    {
        const ReportTemplate t
            = ReportTemplate::parse("{{#dataset M(SaleID)}}SELECT 1 FROM X WHERE A = ?{{/dataset}}{{#dataset "
                                    "D(M.ID, Kind)}}SELECT 1 FROM X WHERE A = ? AND B = ?{{/dataset}}"
                                    "{{#pagefooter}}{{PAGE}}/{{Pages}} {{Footer}}{{/pagefooter}}{{#if "
                                    "Flag}}{{GetStockID(Pid)}}{{/if}}{{saleid}}{{Count(D)}}");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        // Variables are listed once each, in order of first use. saleid repeats SaleID in another
        // case and is dropped, PAGE and Pages are built-ins, and M.ID and the argument of Count(D)
        // refer to datasets, so none of these appear.
        QCOMPARE(t.referencedVariables(), QStringList({ "SaleID", "Kind", "Footer", "Flag", "Pid" }));
    }

    void rendersSectionsEscapedValuesAndBoundParameters()
    {
        // L.# is the 1-based row number, and L.NAME outside the loop reads the first row. Zero's
        // value "0.00" counts as false in #if, and {{'{{'}} writes its literal text.
        const ReportTemplate t = ReportTemplate::parse(
            "{{#dataset L(Who)}}SELECT NAME, AMOUNT FROM T WHERE W = ?{{/dataset}}"
            "<h1 title=\"{{Who}}\">{{who}}</h1>{{#each L}}[{{L.#}} {{L.NAME}} {{Money(L.AMOUNT)}}]{{/each}}"
            "first={{L.NAME}} {{#if Missing}}yes{{else}}no{{/if}} {{#if Zero}}z{{else}}nz{{/if}} {{'{{'}} "
            "{{Date(Day, 'd/M/yy')}}");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        Variables v;
        v.set("Who", "x\" onclick='y' <b>\nnext");
        v.set("Zero", "0.00");
        v.set("Day", QDate(2024, 1, 5));
        ReportRenderer r(t, v, {});
        FakeSource source;
        QVERIFY(r.openDatasets(&source, {}));
        QCOMPARE(source.asked.size(), 1);
        QCOMPARE(source.asked.first().second, QVariantList({ QVariant("x\" onclick='y' <b>\nnext") }));
        // The value of Who reaches the source only as a bound parameter, never as part of the SQL.
        QVERIFY(!source.asked.first().first.contains("onclick"));
        // The same escaping is used inside the attribute and in the text: " becomes &quot;, '
        // becomes &#39;, < and > become entities, and a newline becomes <br>. Date(Day, 'd/M/yy')
        // on 2024-01-05 gives 5/1/24.
        QCOMPARE(r.renderBody(),
            QString(
                "<h1 title=\"x&quot; onclick=&#39;y&#39; &lt;b&gt;<br>next\">x&quot; onclick=&#39;y&#39; "
                "&lt;b&gt;<br>next</h1>"
                "[1 A&lt;1&gt; 10.50][2 B&amp;2 10.50][3 C&#39;3 10.50]first=A&lt;1&gt; no nz {{ 5/1/24"));
    }

    // A dataset declared without SQL takes the rows its window gives, escaped like any value, and
    // reads nothing from the database; one the window does not give has no rows.
    void windowSuppliedRowsFillADatasetWithoutSql()
    {
        const ReportTemplate t = ReportTemplate::parse(
            "{{#dataset Lines}}{{/dataset}}{{#dataset Unset}}{{/dataset}}"
            "{{#each Lines}}[{{Lines.#}} {{Lines.REF}} {{Money(Lines.AMOUNT)}}]{{/each}} n={{Count(Lines)}} "
            "u={{Count(Unset)}}");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        SuppliedDatasets supplied;
        // The supplied key "LINES" still fills the dataset "Lines". Money reads "1,250.50" as
        // 1250.50 and the number -3 as -3.00.
        supplied.insert("LINES", { { "REF", "AMOUNT" }, { { "<OR1>", "1,250.50" }, { "CN2 & co", -3 } } });
        ReportRenderer r(t, {}, {});
        // No source is passed, and none is needed, because neither dataset has SQL.
        QVERIFY2(r.openDatasets(nullptr, supplied), qPrintable(r.error()));
        QCOMPARE(r.renderBody(), QString("[1 &lt;OR1&gt; 1250.50][2 CN2 &amp; co -3.00] n=2 u=0"));
    }

    void documentNumbersHaveSixDigits()
    {
        const ReportTemplate t
            = ReportTemplate::parse("{{DocNo('CB', N)}}|{{DocNo(P, 1234567)}}|{{DocNo('DO', 'x')}}");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        Variables v;
        v.set("N", 42);
        v.set("P", "O'N");
        ReportRenderer r(t, v, {});
        FakeSource source;
        QVERIFY(r.openDatasets(&source, {}));
        // N = 42 is padded to 000042. The seven-digit 1234567 is kept whole, the prefix O'N is
        // escaped, and the non-numeric 'x' renders as nothing.
        QCOMPARE(r.renderBody(), QString("CB000042|O&#39;N1234567|"));
    }

    void pageBandsSeeTheirPageNumbers()
    {
        const ReportTemplate t
            = ReportTemplate::parse("{{#pageheader}}{{Title}} {{PAGE}}/{{PAGES}}{{/pageheader}}body");
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        Variables v;
        v.set("title", "T");
        ReportRenderer r(t, v, {});
        // The page header is not part of the body. renderBand fills it in for page 2 of 5, and
        // "title" set in lowercase answers {{Title}}.
        QCOMPARE(r.renderBody(), QString("body"));
        QCOMPARE(r.renderBand(t.pageHeader(), 2, 5), QString("T 2/5"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
