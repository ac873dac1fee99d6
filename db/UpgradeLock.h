#pragma once
// One upgrade of a database at a time, however many workstations of a shared server start one.
//
// The lock lives in the database and needs nothing of a later script, since an upgrade takes it
// before the scripts it applies: its holder's transaction changes the comment of the sequence
// GEN_SCHEMA_VERSION_ID, which every version of the schema has, and never commits it. That
// changes the sequence's row of the database's catalogue, so another transaction changing it
// waits for the holder's and goes on once it has ended: rolled back when the holder releases the
// lock, or by the server when the holder's connection is gone, a killed upgrade's too. The
// comment therefore never changes, and no schema script may change that sequence (it would wait
// for its own upgrade's lock). (Creating an object of a set name would lock as well, but a wait
// for it does not end at the transaction's lock time-out.)
//
// A row lock in a table would not serve: a script that adds a key to a table cannot commit while
// another transaction holds a row of that table (SCHEMA_VERSION gets one), and no table holds a
// row in every version of the schema that every script leaves alone.
//
// The lock needs a connection of its own (its transaction stays open while the upgrade's
// connection commits script after script). No widgets here; nothing is shown.

#include <QString>

#include <functional>

class ZoConnection;

namespace zo {

// An embedded database file (a path without a server) is open in one program at a time: while
// one has it open (the Zentoro program, another upgrade, or a server serving that file), the
// engine refuses to open it in another with an I/O error of its "lock" operation, so a second
// upgrade of an embedded file ends at once, having changed nothing, instead of waiting for the
// lock below. Whether the error of an open says so.
bool IsOpenInAnotherProgram(const QString& openError);
// What the upgrade says then: the file, in plain words, on its first line; the engine's own words
// on the second.
QString OpenInAnotherProgramMessage(const QString& path, const QString& openError);

class UpgradeLock {
public:
    // lockConnection: a connection to the database being upgraded, used for the lock alone.
    explicit UpgradeLock(ZoConnection& lockConnection);
    ~UpgradeLock();
    UpgradeLock(const UpgradeLock&) = delete;
    UpgradeLock& operator=(const UpgradeLock&) = delete;

    enum class Outcome { Held, Busy, Failed };
    // Takes the lock. When another upgrade holds it, calls onWaiting (when given) once and waits
    // up to waitSeconds for it to end: Busy when it is still running then. Failed, with *error,
    // when the lock could not be asked for at all.
    Outcome take(int waitSeconds, const std::function<void()>& onWaiting, QString* error);
    bool isHeld() const { return m_held; }
    // Ends the lock's transaction; also when the object goes.
    void release();

private:
    ZoConnection& m_c;
    bool m_held = false;
};

} // namespace zo
