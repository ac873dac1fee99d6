// The templates shipped with the program and the shop's own: a template saved in the Report Editor
// stays through the next build, whose install step (cmake/InstallProgramFiles.cmake, run by every
// template target) still brings a shipped template the shop left alone up to date. The step is
// tried on a folder of its own, and through the real build of the sale module's templates on the
// build's own program folder.

#include "app/TfrmReportDesigner.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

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
    // Written whole under a temporary name, then renamed: a suite reading the file meanwhile
    // finds the old text or the new one.
    static bool write(const QString& path, const QByteArray& text)
    {
        QSaveFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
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

    // The files of the build's program folder and its record this suite changes, as it found
    // them; put back by restore().
    QHash<QString, std::optional<QByteArray>> found;
    void keep(const QString& path)
    {
        if (!found.contains(path))
            found.insert(path, QFile::exists(path) ? std::optional(read(path)) : std::nullopt);
    }
    void restore()
    {
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (it.value())
                write(it.key(), *it.value());
            else
                QFile::remove(it.key());
        found.clear();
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

    // The real build, as it installs the sale module's templates beside the program: the shop's
    // receipt (changed in the program's folder) is kept, and the pick list the shop left alone,
    // installed by an older release, is brought up to the shipped one. The changes are comments
    // the templates' readers skip, so suites printing from the folder meanwhile print the same.
    void theBuildKeepsTheShopsTemplateAndUpdatesTheOthers()
    {
        const QString bin = qEnvironmentVariable("ZENTORO_BIN_DIR");
        const QString recorded = QStringLiteral(ZO_BUILD_DIR "/program-files/");
        const QString source = qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/sale/templates/";
        const auto putBack = qScopeGuard([this] { restore(); });
        for (const QString& path :
            { bin + "/receipt.fr3", bin + "/picklist.fr3", recorded + "picklist.fr3.sha256" })
            keep(path);

        const QByteArray edited = read(source + "receipt.fr3") + "{{! Changed by the shop }}\n";
        QVERIFY(write(bin + "/receipt.fr3", edited));
        const QByteArray older = read(source + "picklist.fr3") + "{{! The last release's pick list }}\n";
        QVERIFY(write(bin + "/picklist.fr3", older));
        QVERIFY(QDir().mkpath(recorded));
        QVERIFY(write(recorded + "picklist.fr3.sha256",
            QCryptographicHash::hash(older, QCryptographicHash::Sha256).toHex() + "\n"));

        QProcess build;
        build.setProcessChannelMode(QProcess::MergedChannels);
        build.start(QStringLiteral(ZO_CMAKE_COMMAND),
            { "--build", QStringLiteral(ZO_BUILD_DIR), "--target", "zo_sale_templates" });
        QVERIFY(build.waitForFinished(120000));
        QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0,
            build.readAllStandardOutput().constData());
        QCOMPARE(read(bin + "/receipt.fr3"), edited);
        QCOMPARE(read(bin + "/picklist.fr3"), read(source + "picklist.fr3"));
    }

    // The shop edits its receipt in the Report Editor; the next release changes both templates.
    // The next build (twice over) keeps the shop's receipt and installs the new pick list.
    void aTemplateSavedInTheEditorOutlivesTheNextBuild()
    {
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
