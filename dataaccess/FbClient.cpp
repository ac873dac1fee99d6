/*
 * Gives the connection its access to Firebird's client library. The master, util and dispatcher
 * interfaces are fetched once into function-local statics that every later call shares. Failures
 * are read by scanning a status's error vector for connection-loss or stale-statement codes, and
 * are turned into text. attach logs in or creates a database, returning null with the error text
 * set, and endQuietly ends a transaction and tells whether that found the connection lost.
 */
#include "dataaccess/FbClient.h"

#include <ibase.h>
#include <iberror.h>

#include <QRegularExpression>

namespace zo::fb {

namespace {

IProvider* provider()
{
    static IProvider* p = master()->getDispatcher();
    return p;
}

} // namespace

IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    return master()->getUtilInterface();
}

bool hasCode(const ISC_STATUS* s, std::initializer_list<ISC_STATUS> codes)
{
    // A null status counts as holding none of the codes; the vector is read two entries at a time,
    // comparing the value after each isc_arg_gds tag.
    for (; s && s[0] != isc_arg_end; s += 2)
        if (s[0] == isc_arg_gds)
            for (const ISC_STATUS c : codes)
                if (s[1] == c)
                    return true;
    return false;
}

bool isConnectionLoss(const ISC_STATUS* s)
{
    return hasCode(s,
        { isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_att_shutdown,
            isc_shutdown, isc_conn_lost });
}

// A prepared statement the database no longer accepts: prepared again, it runs.
bool isStaleStatement(const ISC_STATUS* s)
{
    return hasCode(s, { isc_bad_stmt_handle, isc_bad_req_handle, isc_req_sync, isc_dsql_cursor_open_err });
}

QString formatStatus(IStatus* status)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, status);
    return QString::fromUtf8(buf).trimmed();
}

bool traceEnabled()
{
    // Read once, at the first call: changing the variable later has no effect.
    static const bool on = qEnvironmentVariableIntValue("ZENTORO_SQL_TRACE") != 0;
    return on;
}

int lockTimeoutSeconds()
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("ZENTORO_LOCK_TIMEOUT", &ok);
    // Unset, unreadable, zero or negative values fall back to 10: "30" gives 30, "0" or "abc"
    // gives 10.
    return ok && v > 0 ? v : 10;
}

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(s).hasMatch();
}

// A SELECT that locks nothing runs, outside a caller's transaction, in a read-only one: the
// database pre-commits those, which keeps one-off reads cheap.
ReadKind readKindOf(const QString& sql)
{
    static const QRegularExpression lock(
        QStringLiteral("\\bWITH\\s+LOCK\\b"), QRegularExpression::CaseInsensitiveOption);
    // The text is neither copied nor searched by the expression unless it holds "LOCK" at all.
    const QStringView t = QStringView(sql).trimmed();
    // "select * from T with lock" and any non-SELECT give NotPlain; a column named LOCKED holds
    // "LOCK" but fails the word-bounded pattern, so the read stays plain; "select * from
    // MON$ATTACHMENTS" gives Monitoring.
    if (!t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
        || (t.contains(QLatin1String("LOCK"), Qt::CaseInsensitive) && lock.match(sql).hasMatch()))
        return ReadKind::NotPlain;
    return t.contains(QLatin1String("MON$"), Qt::CaseInsensitive) ? ReadKind::Monitoring : ReadKind::Plain;
}

IAttachment* attach(
    const QString& path, const QString& user, const QString& password, bool create, QString& error)
{
    // Each failing call below throws FbException, caught once for all of them.
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* dpb = nullptr;
    IAttachment* attachment = nullptr;
    try {
        dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        const QByteArray file = path.toUtf8();
        if (create) {
            // Only a new database gets UTF8 as its character set, dialect 3 and 8192-byte pages.
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            attachment = provider()->createDatabase(
                &st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } else {
            attachment = provider()->attachDatabase(
                &st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        }
        dpb->dispose();
    } catch (const FbException& e) {
        error = formatStatus(e.getStatus());
        if (dpb)
            dpb->dispose();
        attachment = nullptr;
    }
    st.dispose();
    return attachment;
}

// Ends a transaction the quiet way: commit (or roll back), or else let go of it. True when that
// found the connection lost.
bool endQuietly(ITransaction* t, bool commit)
{
    CheckStatusWrapper st(master()->getStatus());
    if (commit)
        t->commit(&st);
    else
        t->rollback(&st);
    const bool failed = st.getState() & IStatus::STATE_ERRORS;
    // A failed end leaves the handle alive: it is released so the reference is not kept.
    if (failed)
        t->release();
    const bool lost = failed && isConnectionLoss(st.getErrors());
    st.dispose();
    return lost;
}

} // namespace zo::fb
