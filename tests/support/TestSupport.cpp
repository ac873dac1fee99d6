/*
 * Implements the shared test fixtures: a recorder that answers message boxes through a
 * process-wide pointer, a workspace that points the settings folder at a temporary directory, and
 * databases made from the schema scripts (all of them, only those up to a version, or on a test
 * server). createFromScripts is the common path for the embedded databases, and
 * copySchemaScriptsUpTo gathers the earlier-release scripts for both the embedded and the server
 * kind. ConnectShared writes the database path into the settings, so the workspace must exist
 * before it runs; DatabaseFixture keeps that order by declaring workspace before dbPath.
 */
#include "tests/support/TestSupport.h"

#include "db/DatabaseCreator.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/core/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace zo::test {

namespace {

// The most recently constructed recorder, which respond reads on every box; an earlier recorder's
// destructor leaves a later one in place.
MessageRecorder* g_recorder = nullptr;

// A queued answer wins; otherwise the buttons decide, e.g. Yes|No gives mrYes, OK|Cancel gives
// mrOk, Cancel alone gives mrCancel, No alone gives mrNo, and no buttons give mrOk.
int respond(const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton)
{
    // With no recorder the box is neither recorded nor asked: it gets OK.
    if (!g_recorder)
        return mrOk;
    g_recorder->messages.append({ msg, kind, buttons, defaultButton });
    // takeFirst consumes the answer, so queued answers go to the boxes in the order they show, one
    // each.
    if (!g_recorder->answers.isEmpty())
        return g_recorder->answers.takeFirst();
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbOK || buttons == 0)
        return mrOk;
    if (buttons & mbCancel)
        return mrCancel;
    return mrNo;
}

} // namespace

MessageRecorder::MessageRecorder()
{
    g_recorder = this;
    // The destructor only clears g_recorder, so respond stays the responder and afterwards answers
    // OK without recording.
    InstallMessageResponder(&respond);
}

MessageRecorder::~MessageRecorder()
{
    if (g_recorder == this)
        g_recorder = nullptr;
}

MessageRecorder& MessageRecorder::current()
{
    // The tag constructor skips registration, so the fallback never becomes g_recorder and respond
    // never records into it; it lives until the process exits.
    static MessageRecorder fallback { Unregistered {} };
    return g_recorder ? *g_recorder : fallback;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const RecordedMessage& m : messages)
        out << m.text;
    return out;
}

TestWorkspace::TestWorkspace()
{
    // Set for the whole process and not restored; the next workspace overwrites it.
    qputenv("ZENTORO_CONFIG_DIR", QFile::encodeName(m_dir.path()));
}

// A database of the workspace made from the scripts of schemaDir (and the demo shop of demoDir,
// when given), with the test administrator.
static QString createFromScripts(
    const TestWorkspace& ws, const QString& name, const QString& schemaDir, const QString& demoDir = {})
{
    zoDa::binding().load();
    CreateOptions o;
    o.path = ws.filePath(name);
    o.schemaDir = schemaDir;
    o.demoDir = demoDir;
    o.dbUser = QStringLiteral("SYSDBA");
    o.dbPassword = QStringLiteral("masterkey");
    o.adminUser = kAdminUser;
    o.adminPassword = kAdminPassword;
    // The binding is loaded first, so the creation runs through the loaded library.
    const CreateResult r = CreateZentoroDatabase(o);
    if (!r.ok)
        qWarning("Cannot create the test database %s: %s", qPrintable(name), qPrintable(r.error));
    // An empty path on failure, after a warning; callers test isEmpty.
    return r.ok ? o.path : QString();
}

QString CreateTestDatabase(const TestWorkspace& ws, const QString& name)
{
    return createFromScripts(
        ws, name, qEnvironmentVariable("ZENTORO_SCHEMA_DIR", QStringLiteral(ZENTORO_SCHEMA_DIR_DEFAULT)));
}

QString CreateDemoTestDatabase(const TestWorkspace& ws, const QString& name)
{
    // With ZENTORO_SOURCE_DIR unset, the demo folder becomes "/db/demo".
    return createFromScripts(ws, name,
        qEnvironmentVariable("ZENTORO_SCHEMA_DIR", QStringLiteral(ZENTORO_SCHEMA_DIR_DEFAULT)),
        qEnvironmentVariable("ZENTORO_SOURCE_DIR") + QStringLiteral("/db/demo"));
}

// The schema scripts numbered up to lastVersion, copied into folder; false when they cannot be.
static bool copySchemaScriptsUpTo(const QString& folder, int lastVersion)
{
    const QString source
        = qEnvironmentVariable("ZENTORO_SCHEMA_DIR", QStringLiteral(ZENTORO_SCHEMA_DIR_DEFAULT));
    QList<SchemaScript> scripts;
    QString error;
    // When only mkpath fails, error is still empty in the warning.
    if (!QDir().mkpath(folder) || !ListSchemaScripts(source, scripts, &error)) {
        qWarning("Cannot gather the schema scripts: %s", qPrintable(error));
        return false;
    }
    // Only scripts numbered up to lastVersion are copied, e.g. 3 copies 1 to 3; QFile::copy does
    // not overwrite, so a folder that already holds a script fails.
    for (const SchemaScript& s : scripts)
        if (s.version <= lastVersion
            && !QFile::copy(QDir(source).filePath(s.fileName), QDir(folder).filePath(s.fileName))) {
            qWarning("Cannot copy %s", qPrintable(s.fileName));
            return false;
        }
    return true;
}

QString CreateTestDatabaseUpTo(const TestWorkspace& ws, const QString& name, int lastVersion)
{
    // E.g. name "old.fdb" gathers its scripts in "old.fdb-schema" of the workspace.
    const QString folder = ws.filePath(name + QStringLiteral("-schema"));
    return copySchemaScriptsUpTo(folder, lastVersion) ? createFromScripts(ws, name, folder) : QString();
}

QString CreateServerTestDatabase(
    const QString& prefix, QString& user, QString& password, QString& error, int lastVersion)
{
    const QString server = qEnvironmentVariable("ZENTORO_TEST_SERVER");
    const QString dir = qEnvironmentVariable("ZENTORO_TEST_SERVER_DIR");
    user = qEnvironmentVariable("ZENTORO_TEST_SERVER_USER", "SYSDBA");
    password = qEnvironmentVariable("ZENTORO_TEST_SERVER_PASSWORD");
    if (server.isEmpty() || dir.isEmpty()) {
        error
            = QStringLiteral("No Firebird server: run the suites through scripts/test.sh, which starts one.");
        return QString();
    }
    CreateOptions o;
    // A fresh UUID per call (Id128: 32 hex digits, no braces) keeps databases of different runs in
    // the same server folder apart.
    o.path = server + ":" + dir + "/" + prefix + "-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    o.dbUser = user;
    o.dbPassword = password;
    o.schemaDir = qEnvironmentVariable("ZENTORO_SCHEMA_DIR", QStringLiteral(ZENTORO_SCHEMA_DIR_DEFAULT));
    // Declared outside the if so the copied scripts outlive CreateZentoroDatabase; the folder goes
    // when this function returns.
    QTemporaryDir earlier;
    if (lastVersion > 0) {
        o.schemaDir = earlier.filePath(QStringLiteral("schema"));
        if (!copySchemaScriptsUpTo(o.schemaDir, lastVersion)) {
            error = QStringLiteral("The schema scripts up to %1 cannot be gathered.").arg(lastVersion);
            return QString();
        }
    }
    o.adminPassword = kAdminPassword;
    const CreateResult r = CreateZentoroDatabase(o);
    if (!r.ok) {
        error = r.error;
        return QString();
    }
    return o.path;
}

bool ConnectShared(const QString& dbPath)
{
    zoDa::binding().load();
    WriteIniString("GENERAL", "DBPATH", dbPath);
    return ZO_DA(ConnectDB, dbPath, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), nullptr);
}

ZoConnection* Shared()
{
    return ZO_DA(GetConnection);
}

ZoConnection& db()
{
    ZoConnection* c = Shared();
    // qFatal ends the process, so db() never returns without a connection.
    if (!c)
        qFatal("no shared test connection: open a DatabaseFixture first");
    return *c;
}

DatabaseFixture::DatabaseFixture()
{
    // workspace is built before this body runs, so the database and the settings land in it.
    dbPath = CreateTestDatabase(workspace);
    ok = !dbPath.isEmpty() && ConnectShared(dbPath);
}

bool AddUser(const QString& id, const QString& password, int level, bool disabled)
{
    // An empty password is stored as a null value; true only when exactly one row went in.
    return db().execute(
               QStringLiteral("INSERT INTO USERS (USER_ID, USER_PASSWORD, USER_LEVEL_ID, ACCOUNT_DISABLED) "
                              "VALUES (?, ?, ?, ?)"),
               { id, password.isEmpty() ? QString() : HashPassword(password), level, disabled ? 1 : 0 })
        == 1;
}

} // namespace zo::test
