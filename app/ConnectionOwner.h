#pragma once
// The program's database connection as the windows of app/ receive it: the one open now, and
// the switch to another database that System Settings' connection test makes. Start-up creates
// the owner of the shared connection and hands it to the windows it opens.

#include <QString>

class ZoConnection;

namespace zo::app {

enum class ConnectResult {
    Connected,
    Failed, // the database could not be reached or logged in to
    SchemaMismatch, // reached, but its schema is not the one this program was built with
};

class ConnectionOwner {
public:
    virtual ~ConnectionOwner() = default;
    // The open connection, or nullptr when none is open. A switch replaces it: ask again after one.
    virtual ZoConnection* connection() = 0;
    // The path (server:path) of the open database, empty when none is open.
    virtual QString databasePath() = 0;
    // Connects to a database in place of the open one. A database whose schema does not match
    // this program (older, newer or unreadable) is refused as start-up refuses it: the user is
    // told what to do, and it is left disconnected.
    virtual ConnectResult connectTo(const QString& path, const QString& user, const QString& password) = 0;
    virtual void disconnect() = 0;
};

// The one shared connection of zoDataAccess (its exports ConnectDB, GetConnection, ...).
class SharedConnectionOwner final : public ConnectionOwner {
public:
    ZoConnection* connection() override;
    QString databasePath() override;
    ConnectResult connectTo(const QString& path, const QString& user, const QString& password) override;
    void disconnect() override;
};

} // namespace zo::app
