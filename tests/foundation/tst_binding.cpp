// Binding of libraries by name: copies the program stand-in and the deliverables into a folder,
// leaves some out, and checks the messages, the loading that goes on, and that nothing crashes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test copies the shared libraries from the test's own folder, the probe program and the
// defaults file into a temporary folder, leaving out the names given. It then runs the probe there
// and judges the run by the lines it prints.
class TestBinding : public QObject {
    Q_OBJECT

    struct Run {
        // The text after "MSG ", kept in the order printed, so a test can compare the whole list
        // exactly.
        QStringList messages;
        // The text after "LOADED ", so its size counts how many libraries the probe reports as
        // loaded.
        QStringList loaded;
        // Every non-empty output line, for markers such as "DONE" and "UNSET ..." that carry no
        // prefix.
        QStringList lines;
        // Stays -1 when the probe does not end normally, so a crash can never pass a check for 0.
        int exitCode = -1;
    };

    // Names in missing are matched exactly against the file names being copied, so "zoSale.so"
    // leaves out only that file.
    Run runWithout(const QStringList& missing)
    {
        Run r;
        QTemporaryDir dir;
        const QDir bin(QCoreApplication::applicationDirPath());
        QStringList files = bin.entryList({ "*.so" }, QDir::Files);
        files << "zo-binding-probe"
              << "zentoro-defaults.ini";
        for (const QString& f : files)
            if (!missing.contains(f) && !QFile::copy(bin.filePath(f), dir.filePath(f)))
                qWarning("cannot copy %s", qPrintable(f));
        // The copy is given owner read and execute so it can be started from the temporary folder.
        QFile::setPermissions(dir.filePath("zo-binding-probe"), QFile::ExeOwner | QFile::ReadOwner);
        QProcess p;
        // The probe runs inside the copied folder, where each left-out file is absent.
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath("zo-binding-probe"), {});
        p.waitForFinished(60000);
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        for (const QString& line :
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            r.lines << line;
            // mid(4) and mid(7) cut exactly "MSG " and "LOADED " off the front.
            if (line.startsWith("MSG "))
                r.messages << line.mid(4);
            else if (line.startsWith("LOADED "))
                r.loaded << line.mid(7);
        }
        return r;
    }

private Q_SLOTS:
    void allPresent()
    {
        const Run r = runWithout({});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.lines.contains("DONE"));
        QCOMPARE(r.messages, QStringList {});
        // With nothing left out, eight libraries report loaded; leaving one out gives seven below.
        QCOMPARE(r.loaded.size(), 8);
        QVERIFY(!r.lines.join('\n').contains("LEAKS"));
        for (const char* name : { "UNSET InitModule", "UNSET ShowInv", "UNSET CloseInv" })
            QVERIFY2(r.lines.contains(name), name);
    }

    void missingSaleIsReportedOnceAndStartGoesOn()
    {
        const Run r = runWithout({ "zoSale.so" });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.lines.contains("DONE"));
        // Exactly two messages in this order: the load failure, then the one operation it could
        // not bind.
        QCOMPARE(r.messages,
            (QStringList {
                "zoSale.so not loaded !", "The operation ShowPos of zoSale.so is not available." }));
        QCOMPARE(r.loaded.size(), 7);
    }

    void missingDataAccessIsReportedByEveryDeliverable()
    {
        const Run r = runWithout({ "zoDataAccess.so" });
        QCOMPARE(r.exitCode, 0);
        // The same failure appears seven times, and the total of seven shows no other message
        // came.
        QCOMPARE(r.messages.count("zoDataAccess.so not loaded!"), 7);
        QCOMPARE(r.messages.size(), 7);
        QVERIFY(r.loaded.contains("zoSale.so"));
    }

    void missingLanguageStillLoadsSecurity()
    {
        const Run r = runWithout({ "zoLanguageEN.so" });
        QCOMPARE(r.messages, QStringList { "zoLanguageEN.so not loaded!" });
        QVERIFY(r.loaded.contains("zoSecurity.so"));
        QVERIFY(r.lines.contains("DONE"));
    }

    void missingInventoryIsReportedByEachDeliverableThatBindsIt()
    {
        const Run r = runWithout({ "zoInventory.so" });
        // ZOApp, zoFinance, zoCustomer and zoSale bind it.
        QCOMPARE(r.messages.count("zoInventory.so not Loaded!"), 4);
        QVERIFY(r.lines.contains("DONE"));
    }

    // A program connected through the embedded engine still ends on SIGTERM (the engine shuts
    // its connections down on that signal and would leave the process running).
    void terminatedProgramEnds()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath("serve.fdb");
        QProcess create;
        create.start(QCoreApplication::applicationDirPath() + "/zo-createdb",
            { db, "--schema", qEnvironmentVariable("ZENTORO_SCHEMA_DIR"), "--admin-password", "Serve1" });
        QVERIFY(create.waitForFinished(60000));
        QCOMPARE(create.exitCode(), 0);
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/zo-binding-probe", { "--serve", db });
        // Waits up to 30 s for first output, then expects "SERVING" in what had arrived by then.
        QVERIFY(p.waitForReadyRead(30000));
        QVERIFY(p.readAllStandardOutput().contains("SERVING"));
        p.terminate();
        QVERIFY2(p.waitForFinished(10000), "the program kept running after SIGTERM");
        // A normal exit with code 0 shows the process ended on its own rather than being killed by
        // the signal.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBinding)
#include "tst_binding.moc"
