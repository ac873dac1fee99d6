#pragma once
// Firebird's client library as the connection uses it: its entry points, references that release
// themselves, reading a failure's status, logging in, ending a transaction quietly, and the
// settings read from the environment. Internal to zoDataAccess.

#include <firebird/Interface.h>

#include <QString>

#include <stdexcept>

namespace zo::fb {

using namespace Firebird;

IMaster* master();
IUtil* util();

// Releases a reference-counted interface when it goes out of scope.
template <typename T> struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* t)
        : p(t)
    { }
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void reset(T* t = nullptr)
    {
        if (p)
            p->release();
        p = t;
    }
    T* take()
    {
        T* t = p;
        p = nullptr;
        return t;
    }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The status holds one of the codes.
bool hasCode(const ISC_STATUS* s, std::initializer_list<ISC_STATUS> codes);
// The server went away or ended the attachment.
bool isConnectionLoss(const ISC_STATUS* s);
// A prepared statement the database no longer accepts: prepared again, it runs.
bool isStaleStatement(const ISC_STATUS* s);
QString formatStatus(IStatus* status);

// A mistake of the caller found before the statement runs (a wrong number of values).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ZENTORO_SQL_TRACE: every statement is logged with its timing.
bool traceEnabled();
// ZENTORO_LOCK_TIMEOUT: how long a transaction waits for a lock, in seconds (default 10).
int lockTimeoutSeconds();
bool isIdentifier(const QString& s);
// A SELECT that locks nothing runs, outside a caller's transaction, in a read-only one: the
// database pre-commits those, which keeps one-off reads cheap. One that reads the monitoring
// tables gets a read-only transaction of its own.
enum class ReadKind { NotPlain, Plain, Monitoring };
ReadKind readKindOf(const QString& sql);

inline constexpr const char* kTransactionLost
    = "The connection to the database was lost during this transaction: none of its changes were saved.";

// Logs in (or creates the database); null with error set when that fails.
IAttachment* attach(
    const QString& path, const QString& user, const QString& password, bool create, QString& error);
// Ends a transaction the quiet way: commit (or roll back), or else let go of it. True when that
// found the connection lost.
bool endQuietly(ITransaction* t, bool commit);

} // namespace zo::fb
