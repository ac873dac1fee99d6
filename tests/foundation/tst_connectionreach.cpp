// Who may reach for the shared connection: a window receives its connection from whoever opens
// it, so only the exports, the module units, the program's start-up (app/StartUp.cpp, which hands
// the program's own windows their connection) and the widget kit's opener ask zoDataAccess for it. The suite
// reads every source outside the tests and names each file:line that asks from anywhere else.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A line that asks for the shared connection: the kit's Connection() (with or without its
// namespace) or zoDataAccess's GetConnection export. What follows "//" is a comment.
bool ReachesSharedConnection(const QString& line)
{
    static const QRegularExpression reach(
        QStringLiteral(R"((?<![\w.>])(?:zo::)?(?:ui::)?Connection\s*\(\s*\)|\bGetConnection\b)"));
    return reach.match(line.section(QStringLiteral("//"), 0, 0)).hasMatch();
}

// Sources that may ask, by path from the source folder.
bool MayReachSharedConnection(const QString& path)
{
    static const QRegularExpression allowed(QStringLiteral(
        // exports, module units and start-up
        R"(^(.+/)?exports\.cpp$|^.+Module\.cpp$|^app/StartUp\.cpp$)"
        // the owner of the connection, the binding's table of export names, the kit's opener
        R"(|^dataaccess/|^foundation/binding/|^foundation/ui/FormCommon\.(h|cpp)$)"));
    return allowed.match(path).hasMatch();
}

// Every .cpp and .h under the source folder outside the tests, the benches, build folders and
// hidden folders (a machine without git, or a copy without its history, still has its sources).
QStringList TrackedSources(const QString& root)
{
    const QDir base(root);
    QStringList out;
    QDirIterator it(
        root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = base.relativeFilePath(it.next());
        const QString top = path.section(QLatin1Char('/'), 0, 0);
        if (top == path || top == QLatin1String("tests") || top == QLatin1String("bench")
            || top.startsWith(QLatin1String("build")) || top.startsWith(QLatin1Char('.')))
            continue;
        out << path;
    }
    return out;
}

} // namespace

class TestConnectionReach : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineReaches_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("kit, qualified") << "    ZoConnection* c = zo::ui::Connection();" << true;
        QTest::newRow("kit, in namespace") << "    , m_db(*ui::Connection())" << true;
        QTest::newRow("kit, bare") << "    if (!Connection())" << true;
        QTest::newRow("export") << "    ZoConnection* db = ZO_DA(GetConnection);" << true;
        QTest::newRow("export by name") << R"(zoDa::binding().address("GetConnection"))" << true;
        QTest::newRow("a second connection's export") << "ZO_DA(GetConnection2)" << false;
        QTest::newRow("a class's constructor") << "FbConnection::FbConnection() = default;" << false;
        QTest::newRow("a member call") << "    if (!m_link.Connection())" << false;
        QTest::newRow("received") << "TfrmStock::TfrmStock(ZoConnection& db, QWidget* parent)" << false;
        QTest::newRow("comment") << "    open(db); // the caller's Connection() is used" << false;
    }
    void lineReaches()
    {
        QFETCH(QString, line);
        QFETCH(bool, reaches);
        QCOMPARE(ReachesSharedConnection(line), reaches);
    }

    void pathMayReach_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("may");
        QTest::newRow("module exports") << "sale/exports.cpp" << true;
        QTest::newRow("sub-module exports") << "security/user/exports.cpp" << true;
        QTest::newRow("module unit") << "customer/CustomerModule.cpp" << true;
        QTest::newRow("start-up") << "app/StartUp.cpp" << true;
        QTest::newRow("main window") << "app/TFrmToolBar.cpp" << false;
        QTest::newRow("settings window") << "app/TfrmSystemSettings.cpp" << false;
        QTest::newRow("program's logic") << "app/core/SystemSettingsLogic.cpp" << false;
        QTest::newRow("kit") << "foundation/ui/FormCommon.cpp" << true;
        QTest::newRow("window") << "sale/forms/TfrmSearch.cpp" << false;
        QTest::newRow("logic") << "finance/core/CustomerLedger.cpp" << false;
        QTest::newRow("module header") << "sale/SaleModule.h" << false;
        QTest::newRow("grid") << "foundation/ui/DataGrid.cpp" << false;
        QTest::newRow("document launcher") << "report/ReportLaunch.cpp" << false;
        QTest::newRow("shared settings") << "foundation/SharedSettings.cpp" << false;
        QTest::newRow("exports-like name") << "sale/forms/exports.cpp.bak" << false;
    }
    void pathMayReach()
    {
        QFETCH(QString, path);
        QFETCH(bool, may);
        QCOMPARE(MayReachSharedConnection(path), may);
    }

    void onlyOpenersReachTheSharedConnection()
    {
        const QString root = qEnvironmentVariable("ZENTORO_SOURCE_DIR");
        QVERIFY2(!root.isEmpty(), "ZENTORO_SOURCE_DIR is not set");
        const QStringList sources = TrackedSources(root);
        QVERIFY2(!sources.isEmpty(), "no source found under ZENTORO_SOURCE_DIR");
        QVERIFY(sources.contains(QStringLiteral("foundation/ui/FormCommon.cpp")));
        QStringList reaches;
        for (const QString& path : sources) {
            if (MayReachSharedConnection(path))
                continue;
            QFile f(QDir(root).filePath(path));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
            for (int i = 0; i < lines.size(); ++i)
                if (ReachesSharedConnection(lines.at(i)))
                    reaches << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed());
        }
        QVERIFY2(reaches.isEmpty(),
            qPrintable(
                QStringLiteral("the shared connection is asked for outside the exports, module units and "
                               "start-up; let the opener hand it in:\n")
                + reaches.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestConnectionReach)
#include "tst_connectionreach.moc"
