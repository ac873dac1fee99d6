// The templates shipped with the program and the shop's own: a template saved in the Report Editor
// stays through the next build, whose install step (cmake/InstallProgramFiles.cmake, run by every
// template target) still brings a shipped template the shop left alone up to date.

#include "app/TfrmReportDesigner.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

class TestShippedTemplates : public QObject {
    Q_OBJECT
    zo::test::MessageRecorder rec;
    QTemporaryDir dir;
    QString shipped, program, record;

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static bool write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }
    // The build's install step, from the shipped folder into the program's folder.
    bool install()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ZO_CMAKE_COMMAND),
            { "-DFROM=" + shipped, "-DTO=" + program, "-DRECORD=" + record, "-P",
                qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/cmake/InstallProgramFiles.cmake" });
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private Q_SLOTS:
    // The designer's preview reads a template's datasets through the data layer.
    void initTestCase() { zoDa::binding().load(); }
    void init()
    {
        rec.clear();
        for (const char* sub : { "shipped", "bin", "record" })
            QDir(dir.path() + "/" + sub).removeRecursively();
        shipped = dir.filePath("shipped");
        program = dir.filePath("bin");
        record = dir.filePath("record");
        QVERIFY(QDir().mkpath(shipped) && QDir().mkpath(program));
        // Two of the program's own templates, as the sale module ships them.
        const QString source = qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/sale/templates/";
        for (const char* name : { "receipt.fr3", "picklist.fr3" })
            QVERIFY(QFile::copy(source + name, shipped + "/" + name));
    }

    // The shop edits its receipt in the Report Editor; the next release changes both templates.
    // The next build (twice over) keeps the shop's receipt and installs the new pick list.
    void aTemplateSavedInTheEditorOutlivesTheNextBuild()
    {
        // The build installed the sale module's templates through this step: it keeps its record.
        const QString bin = qEnvironmentVariable("ZENTORO_BIN_DIR");
        QVERIFY(QFile::exists(bin + "/receipt.fr3"));
        QVERIFY(QFile::exists(bin + "/../program-files/receipt.fr3.sha256"));

        QVERIFY(install());
        QCOMPARE(read(program + "/receipt.fr3"), read(shipped + "/receipt.fr3"));

        const QString savedFolder = AppFolder;
        AppFolder = program;
        {
            TfrmReportDesigner designer;
            QVERIFY(designer.openTemplate("receipt.fr3"));
            auto* editor = designer.findChild<QPlainTextEdit*>("edtTemplate");
            QVERIFY(editor);
            editor->setPlainText(editor->toPlainText() + "<p>Thank you, come again to Ah Seng's</p>\n");
            QVERIFY(designer.saveTemplate());
        }
        AppFolder = savedFolder;
        const QByteArray edited = read(program + "/receipt.fr3");
        QVERIFY(edited.contains("come again to Ah Seng's"));

        for (const char* name : { "receipt.fr3", "picklist.fr3" })
            QVERIFY(write(shipped + "/" + name, read(shipped + "/" + name) + "<p>Next release</p>\n"));
        QVERIFY(install());
        QVERIFY(install());
        QCOMPARE(read(program + "/receipt.fr3"), edited);
        QCOMPARE(read(program + "/picklist.fr3"), read(shipped + "/picklist.fr3"));
        QVERIFY(read(program + "/picklist.fr3").endsWith("<p>Next release</p>\n"));
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join(" | ")));
    }

    // A folder the build has not recorded yet (a program folder from before the record): a file that
    // differs from the shipped one is kept as the shop's; one equal to it is taken as installed and
    // follows the next release; a template the shop deleted comes back.
    void filesFoundWithoutARecord()
    {
        QVERIFY(write(program + "/receipt.fr3", "<p>The shop's own receipt</p>\n"));
        QVERIFY(QFile::copy(shipped + "/picklist.fr3", program + "/picklist.fr3"));
        QVERIFY(install());
        QCOMPARE(read(program + "/receipt.fr3"), QByteArray("<p>The shop's own receipt</p>\n"));

        QVERIFY(write(shipped + "/picklist.fr3", "<p>Pick list, next release</p>\n"));
        QVERIFY(QFile::remove(program + "/receipt.fr3"));
        QVERIFY(install());
        QCOMPARE(read(program + "/picklist.fr3"), QByteArray("<p>Pick list, next release</p>\n"));
        QCOMPARE(read(program + "/receipt.fr3"), read(shipped + "/receipt.fr3"));
        QCOMPARE(QDir(program).entryList(QDir::Files), QStringList({ "picklist.fr3", "receipt.fr3" }));
    }
};

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
