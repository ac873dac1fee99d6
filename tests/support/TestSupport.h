#pragma once
// Shared fixtures of the test suites: a throwaway embedded database made from db/schema, a
// private settings folder, and a recorder that answers every message box. This part has no
// widgets: logic suites link it alone (zo_testsupport), so a widget reaching a core unit fails
// to link them. The window helpers are in WindowDriving.h (zo_testsupport_ui).

#include "foundation/General.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ZoConnection;

namespace zo::test {

// The administrator every test database gets.
inline const QString kAdminUser = QStringLiteral("admin");
inline const QString kAdminPassword = QStringLiteral("AdminTest1");

struct RecordedMessage {
    QString text;
    MsgKind kind;
    MsgButtons buttons;
    MsgButtons defaultButton; // the button Enter presses; 0: the box's usual one (the first that accepts)
};

// Answers every message box of every deliverable in the process and keeps what it was asked.
// Answers come from a queue; when it is empty: Yes if offered, else OK, else the first button.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    // The recorder in use; one that records without answering for anybody when none is.
    static MessageRecorder& current();
    QList<RecordedMessage> messages;
    QList<int> answers;
    QStringList texts() const;
    void clear()
    {
        messages.clear();
        answers.clear();
    }

private:
    struct Unregistered { };
    explicit MessageRecorder(Unregistered) { }
};

// A temporary folder that holds kv7.ini (ZENTORO_CONFIG_DIR points at it) and the database.
class TestWorkspace {
public:
    TestWorkspace();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Creates a database from the schema scripts (server:path when given), or fails the test.
// Returns the database path.
QString CreateTestDatabase(const TestWorkspace& ws, const QString& name = QStringLiteral("test.fdb"));

// The demo shop (db/demo under ZENTORO_SOURCE_DIR) in a database made as CreateTestDatabase
// makes one. Returns its path, empty when it cannot be made.
QString CreateDemoTestDatabase(const TestWorkspace& ws, const QString& name = QStringLiteral("demo.fdb"));

// A database of an earlier release: made from the schema scripts numbered up to lastVersion only
// (copied into a folder of the workspace), as CreateTestDatabase makes one. Returns its path.
QString CreateTestDatabaseUpTo(const TestWorkspace& ws, const QString& name, int lastVersion);

// Creates a database from the schema scripts on the test Firebird server that ZENTORO_TEST_SERVER,
// _USER (SYSDBA when unset), _PASSWORD and _DIR (a folder the server may write) name, as
// "<prefix>-<uuid>.fdb" in that folder. Returns its server:path and gives the server login in
// user and password; returns an empty path with error set when there is no server or the
// database cannot be made. lastVersion > 0: a database of an earlier release, made from the
// scripts numbered up to it only (as CreateTestDatabaseUpTo).
QString CreateServerTestDatabase(
    const QString& prefix, QString& user, QString& password, QString& error, int lastVersion = 0);

// Loads zoDataAccess through this program's binding and connects the shared connection to db;
// also writes kv7.ini's GENERAL/DBPATH so libraries loaded later find it.
bool ConnectShared(const QString& dbPath);
ZoConnection* Shared();
// The shared connection as the logic under test takes it; stops the suite when none is open.
ZoConnection& db();

// A full workspace with a fresh database on the shared connection: the usual suite fixture.
struct DatabaseFixture {
    TestWorkspace workspace;
    QString dbPath;
    bool ok = false;
    DatabaseFixture();
};

// A user of the shared test database with a hashed password (empty: no password) at the level.
bool AddUser(const QString& id, const QString& password, int level, bool disabled = false);

} // namespace zo::test
