// The connection: opening and closing, the idle timer, and running statements (a buffered query,
// a stream of rows, a single value, a write, a stored procedure, a grid's saved edits).

#include "dataaccess/FbConnection.h"

#include "dataaccess/FbSignals.h"
#include "dataaccess/FbStatement.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

using namespace Firebird;

namespace {

// The read transaction ends after this much idle time...
constexpr int kReadIdleMs = 2000;
// ...and the prepared statements are freed after this much: a statement kept prepared keeps
// another workstation from dropping what it uses.
constexpr int kStatementIdleMs = 5 * 60 * 1000;

} // namespace

using namespace zo::fb;

FbConnection::FbConnection() = default;

FbConnection::~FbConnection()
{
    close();
    // The timer's lambda holds this connection: deleting the timer here keeps it from firing after
    // the connection is gone.
    delete m_idleTimer.data();
}

bool FbConnection::open(const QString& path, const QString& user, const QString& password, bool create)
{
    // Reopening first lets go of any earlier attachment, its transactions and prepared statements.
    close();
    m_error.clear();
    watchEngineShutdown();
    shutDownEngineAtExit();
    // attach sets m_error when it fails; the connection then stays closed.
    setAttachment(attach(path, user, password, create, m_error));
    if (!m_attachment)
        return false;
    // The login details are kept while open; close clears the password.
    m_path = path;
    m_user = user;
    m_password = password;
    m_open = true;
    endOnTerminateSignals();
    return true;
}

void FbConnection::releaseAll(bool reachable)
{
    // Letting go of the last reference to a live transaction or statement still sends a request,
    // and a server that ended the attachment may never answer it: the client's side of a lost
    // connection is closed first, so that nothing more waits on it.
    if (!reachable && m_attachment) {
        CheckStatusWrapper st(master()->getStatus());
        // fb_cancel_abort closes the client's side of the attachment, so the releases below cannot
        // wait on a silent server.
        m_attachment->cancelOperation(&st, fb_cancel_abort);
        st.dispose();
    }
    // Each kept statement is marked abandoned when the server is out of reach, before the cache is
    // dropped.
    if (!reachable)
        for (const auto& s : std::as_const(m_statements))
            s->abandoned = true;
    dropStatements();
    m_procedureInputs.clear();
    // A lost connection gets no more requests: a server that ended an attachment may leave
    // later ones on it unanswered. Its objects are only let go.
    if (m_readTransaction) {
        // The read transaction is committed and the caller's is rolled back; if either end finds
        // the connection lost, everything after is only released instead of sent.
        if (!reachable)
            m_readTransaction->release();
        else if (endQuietly(m_readTransaction, true))
            reachable = false;
        m_readTransaction = nullptr;
    }
    if (m_transaction) {
        if (!reachable)
            m_transaction->release();
        else if (endQuietly(m_transaction, false))
            reachable = false;
        m_transaction = nullptr;
    }
    if (m_attachment && !reachable) {
        m_attachment->release();
    } else if (m_attachment) {
        CheckStatusWrapper st(master()->getStatus());
        m_attachment->detach(&st);
        // A failed detach leaves the reference held: it is released instead.
        if (st.getState() & IStatus::STATE_ERRORS)
            m_attachment->release();
        st.dispose();
    }
    setAttachment(nullptr);
    // Cursors of the old read transaction no longer count.
    m_openCursors = 0;
    // A new generation tells an attempt still on the stack (inside a row callback) that its
    // objects belong to the old attachment.
    ++m_generation;
}

void FbConnection::setAttachment(IAttachment* attachment)
{
    // The mutex pairs with cancelRunning, which may run on another thread while the attachment
    // changes.
    const std::lock_guard<std::mutex> guard(m_attachmentGuard);
    m_attachment = attachment;
}

void FbConnection::cancelRunning()
{
    const std::lock_guard<std::mutex> guard(m_attachmentGuard);
    if (!m_attachment)
        return;
    // Nothing running answers "nothing to cancel": no error of the connection's own.
    CheckStatusWrapper st(master()->getStatus());
    // fb_cancel_raise makes whatever is running on the attachment fail with a cancel error on its
    // own thread.
    m_attachment->cancelOperation(&st, fb_cancel_raise);
    st.dispose();
}

void FbConnection::close()
{
    // Waits for a statement running on another thread; recursive, so a row callback on this thread
    // can close from inside run.
    const std::lock_guard<std::recursive_mutex> inUse(m_inUse);
    releaseAll();
    if (m_idleTimer)
        m_idleTimer->stop();
    m_open = false;
    // The loss state is reset: the next open starts clean.
    m_lost = false;
    m_transactionLost = false;
    m_lossTold = false;
    m_lastReattachFailure.invalidate();
    m_password.clear();
}

void FbConnection::setConnectionLostHandler(std::function<void(const QString& message)> handler)
{
    m_onLost = std::move(handler);
}

void FbConnection::noteUse()
{
    // Every use restarts the idle clock; with no read transaction and no prepared statement there
    // is nothing to end, so no timer is set.
    m_lastUse.start();
    if (!m_readTransaction && m_statements.isEmpty())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // The timer only runs on the application's thread, where its event loop delivers the timeout.
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(app);
        m_idleTimer->setSingleShot(true);
        QObject::connect(m_idleTimer.data(), &QTimer::timeout, m_idleTimer.data(), [this] { onIdle(); });
    }
    // A timer already counting down to freeing statements (300000 ms) is cut to 2000 ms once a
    // read transaction is open; an active shorter timer is left running.
    if (!m_idleTimer->isActive() || (m_readTransaction && m_idleTimer->interval() > kReadIdleMs))
        m_idleTimer->start(m_readTransaction ? kReadIdleMs : kStatementIdleMs);
}

void FbConnection::onIdle()
{
    // A statement running on another thread keeps what it uses: asked again later.
    std::unique_lock<std::recursive_mutex> inUse(m_inUse, std::try_to_lock);
    if (!inUse.owns_lock()) {
        m_idleTimer->start(100);
        return;
    }
    // With no use recorded, idle counts as the statement limit, so both thresholds pass.
    const qint64 idle = m_lastUse.isValid() ? m_lastUse.elapsed() : kStatementIdleMs;
    // m_depth is nonzero while run is on this thread's stack, as in a row callback; open cursors
    // keep the statements prepared.
    if (m_depth == 0 && idle >= kReadIdleMs)
        endReadTransaction();
    if (m_depth == 0 && m_openCursors == 0 && idle >= kStatementIdleMs)
        dropStatements();
    // The timer is set for what is left: 1500 ms idle with a read transaction open gives 500 ms,
    // never less than 100.
    if (m_readTransaction)
        m_idleTimer->start(int(std::max<qint64>(100, kReadIdleMs - idle)));
    else if (!m_statements.isEmpty())
        m_idleTimer->start(int(std::max<qint64>(100, kStatementIdleMs - idle)));
}

void FbConnection::noteError(IStatus* status, const QString& sql)
{
    const QString message = formatStatus(status);
    if (!isConnectionLoss(status->getErrors())) {
        fail(sql, message);
        return;
    }
    // Taken before markLost: a loss with a caller's transaction open gets kTransactionLost before
    // the server's text.
    const bool hadTransaction = m_transaction != nullptr;
    markLost();
    fail(sql,
        hadTransaction ? QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kTransactionLost), message)
                       : message);
}

void FbConnection::fail(const QString& sql, const QString& message)
{
    m_error = message;
    // ZENTORO_SQL_ERRORS logs failures alone, without the trace of every statement.
    if (traceEnabled() || qEnvironmentVariableIsSet("ZENTORO_SQL_ERRORS"))
        qWarning("SQL failed: %s\n  %s", qPrintable(message), qPrintable(sql));
}

FbConnection::Outcome FbConnection::attempt(const QString& sql, const QVariantList& params, Mode mode,
    Result& result, const RowCallback* onRow, bool textParams, ReadKind readKind)
{
    // Every call through st throws FbException on failure; the handlers below sort those into
    // outcomes.
    ThrowStatusWrapper st(master()->getStatus());
    // References of our own: a row callback may close, lose or reopen the connection meanwhile.
    Ref<IAttachment> att;
    Ref<ITransaction> shared;
    ITransaction* own = nullptr;
    ITransaction* tra = nullptr;
    std::shared_ptr<Statement> s;
    IResultSet* cursor = nullptr;
    bool reused = false;
    bool sent = false; // the statement went to the database: it may have had its effect
    bool onReadTransaction = false;
    // Compared in cleanUp: a different value means the connection was closed or lost while rows
    // were handed out.
    const quint64 generation = m_generation;
    QElapsedTimer timer;
    timer.start();

    // After a loss nothing more is asked of the server: it may never answer. A row callback that
    // closed or lost the connection meanwhile leaves this reader's objects to be only let go.
    const auto cleanUp = [&](bool reachable) {
        // Objects of an older generation are only released; m_openCursors was reset with it, so it
        // is not decremented.
        reachable = reachable && generation == m_generation;
        if (cursor && reachable) {
            CheckStatusWrapper cst(master()->getStatus());
            cursor->close(&cst);
            if (cst.getState() & IStatus::STATE_ERRORS)
                cursor->release();
            cst.dispose();
        } else if (cursor) {
            cursor->release();
        }
        cursor = nullptr;
        ITransaction* ownLeft = own;
        own = nullptr;
        // The statement's own transaction, still set only on failure, is rolled back; a loss found
        // then is recorded.
        if (ownLeft && !reachable)
            ownLeft->release();
        else if (ownLeft && endQuietly(ownLeft, false))
            markLost();
        if (s && !reachable)
            s->abandoned = true;
        if (onReadTransaction && generation == m_generation)
            --m_openCursors;
        onReadTransaction = false;
        if (s)
            s->busy = false;
    };
    const auto forget = [&] {
        // A failed statement leaves the cache, unless the cache already holds a newer one for the
        // same text.
        if (s && m_statements.value(sql) == s)
            m_statements.remove(sql);
    };

    try {
        m_attachment->addRef();
        att.reset(m_attachment);
        // Transaction choice: the caller's if any, a fresh read-only one for monitoring, the
        // shared read-only one for plain SELECTs, and otherwise a write transaction of its own,
        // committed below.
        if (m_transaction) {
            tra = m_transaction;
        } else if (readKind == ReadKind::Monitoring) {
            // The monitoring tables show what they showed at their first read in a transaction:
            // they are read in a transaction of their own.
            own = beginOwn(true);
            tra = own;
        } else if (readKind == ReadKind::Plain) {
            if (!m_readTransaction)
                m_readTransaction = beginOwn(true);
            tra = m_readTransaction;
        } else {
            // A write first ends the shared read transaction; when that found the connection lost,
            // the statement is not sent.
            endReadTransaction();
            if (m_lost) {
                fail(sql, QStringLiteral("The connection to the database was lost."));
                st.dispose();
                return Outcome::LostUnsent;
            }
            own = beginOwn(false);
            tra = own;
        }
        // Shared transactions get a reference here, so a callback that ends them cannot free them
        // under the loop.
        if (tra != own) {
            tra->addRef();
            shared.reset(tra);
        }
        s = statementFor(st, tra, sql, reused);
        // Checked before anything is sent: a count mismatch is a UsageError, not a database
        // failure.
        if (s->inputCount != unsigned(params.size()))
            throw UsageError(QStringLiteral("The statement takes %1 values, %2 were given.")
                                 .arg(s->inputCount)
                                 .arg(params.size())
                                 .toStdString());
        if (s->type == isc_info_sql_stmt_ddl) {
            // Statements kept prepared would keep this change from being made.
            dropStatements();
            m_procedureInputs.clear();
        }
        InputMessage input;
        buildInput(st, att.p, tra, s->input, params, textParams, s->inputLayout, input);
        // The message built from the values may carry metadata of its own; otherwise the
        // statement's input layout is used.
        IMessageMetadata* inUse = input.meta ? input.meta.p : s->input;
        unsigned char* buffer = s->buffer.empty() ? nullptr : s->buffer.data();
        const int columns = int(s->columns.size());
        const auto decodeRow = [&](QVector<QVariant>& values) {
            values.resize(columns);
            for (int i = 0; i < columns; ++i)
                values[i] = decodeValue(st, att.p, tra, s->layout[size_t(i)], buffer);
        };
        if (s->type == isc_info_sql_stmt_select || s->type == isc_info_sql_stmt_select_for_upd) {
            if (mode != Mode::Count)
                result.columns = s->columns;
            // busy stays set from here until cleanUp.
            s->busy = true;
            sent = true;
            cursor = s->handle->openCursor(&st, tra, inUse, input.data(), s->output, 0);
            // Cursors on the shared read transaction are counted, so the idle timer keeps the
            // statements while one is open.
            if (tra == m_readTransaction) {
                ++m_openCursors;
                onReadTransaction = true;
            }
            QVector<QVariant> values;
            const ZoRecord record(s->columns, values);
            while (cursor->fetchNext(&st, buffer) == IStatus::RESULT_OK) {
                // firstRowNs records when the first row arrived, for the trace.
                if (result.count++ == 0)
                    result.firstRowNs = timer.nsecsElapsed();
                if (mode == Mode::Count)
                    continue;
                if (mode == Mode::Stream) {
                    decodeRow(values);
                    // A callback answering false stops the read; the cursor is still closed below.
                    if (!(*onRow)(record))
                        break;
                    continue;
                }
                ZoDataSet::Row row;
                decodeRow(row.values);
                result.rows.append(std::move(row));
                if (mode == Mode::FirstRow)
                    break;
            }
            cursor->close(&st);
            cursor = nullptr;
        } else if (columns > 0) {
            sent = true;
            s->handle->execute(&st, tra, inUse, input.data(), s->output, buffer);
            result.columns = s->columns;
            ZoDataSet::Row row;
            decodeRow(row.values);
            result.rows.append(std::move(row));
            result.count = 1;
            result.affected = int(s->handle->getAffectedRecords(&st));
        } else {
            sent = true;
            s->handle->execute(&st, tra, inUse, input.data(), nullptr, nullptr);
            result.affected = int(s->handle->getAffectedRecords(&st));
        }
        if (own) {
            // own is cleared once committed, so cleanUp does not roll it back.
            own->commit(&st);
            own = nullptr;
        }
        cleanUp(true);
    } catch (const FbException& e) {
        const ISC_STATUS* errors = e.getStatus()->getErrors();
        cleanUp(!isConnectionLoss(errors));
        forget();
        // Only a statement taken from the cache can be stale; the caller prepares it anew.
        if (!isConnectionLoss(errors) && reused && isStaleStatement(errors)) {
            fail(sql, formatStatus(e.getStatus()));
            st.dispose();
            return Outcome::Stale;
        }
        noteError(e.getStatus(), sql);
        st.dispose();
        if (!m_lost)
            return Outcome::Failed;
        // sent tells whether the statement may have had its effect before the loss.
        return sent ? Outcome::Lost : Outcome::LostUnsent;
    } catch (const UsageError& e) {
        cleanUp(true);
        fail(sql, QString::fromUtf8(e.what()));
        st.dispose();
        return Outcome::Failed;
    } catch (...) {
        cleanUp(true);
        st.dispose();
        throw;
    }
    st.dispose();
    return Outcome::Done;
}

bool FbConnection::run(const QString& sql, const QVariantList& params, Mode mode, Result& result,
    const RowCallback* onRow, bool textParams)
{
    // Depth counts nested runs on this thread, so onIdle ends nothing a caller higher up still
    // uses.
    const std::lock_guard<std::recursive_mutex> inUse(m_inUse);
    struct Depth {
        int& d;
        explicit Depth(int& v)
            : d(v)
        {
            ++d;
        }
        ~Depth() { --d; }
    } depth(m_depth);
    if (!ready(sql))
        return false;
    QElapsedTimer timer;
    timer.start();
    // A statement kept prepared knows its kind: its text, however long, is not searched again.
    const auto known = m_statements.constFind(sql);
    const ReadKind readKind = known != m_statements.cend() ? (*known)->readKind : readKindOf(sql);
    const bool plainRead = readKind != ReadKind::NotPlain;
    bool again = false;
    Outcome outcome = Outcome::Failed;
    for (;;) {
        outcome = attempt(sql, params, mode, result, onRow, textParams, readKind);
        // One more try, with the statement prepared anew, or after logging in again when the
        // connection was found lost outside a transaction before the statement went out (or by
        // a read that handed out no row yet).
        const bool lost = outcome == Outcome::Lost || outcome == Outcome::LostUnsent;
        // There is at most one retry: a stale statement always gets it; a loss gets it only
        // outside a caller's transaction, and then only when nothing was sent or the read is plain
        // and handed out no row. A streamed plain read lost after 3 rows is not retried; one lost
        // before its first row is.
        const bool retry = outcome == Outcome::Stale
            || (lost && !inTransaction()
                && (outcome == Outcome::LostUnsent
                    || (plainRead && (mode != Mode::Stream || result.count == 0))));
        if (!retry || again)
            break;
        again = true;
        // The result is cleared so a retry does not append to rows of the failed try.
        result = Result();
        if (lost && !reattach())
            break;
        m_error.clear();
    }
    const bool ok = outcome == Outcome::Done;
    if (traceEnabled()) {
        if (mode == Mode::Stream && result.firstRowNs >= 0)
            qInfo("SQL %7.2f ms %s %s (%d rows, the first after %.2f ms)", double(timer.nsecsElapsed()) / 1e6,
                ok ? "  " : "!!", qPrintable(sql.simplified()), result.count,
                double(result.firstRowNs) / 1e6);
        else
            qInfo("SQL %7.2f ms %s %s", double(timer.nsecsElapsed()) / 1e6, ok ? "  " : "!!",
                qPrintable(sql.simplified()));
    }
    // Every run, failed or not, restarts the idle clock.
    noteUse();
    return ok;
}

std::unique_ptr<ZoDataSet> FbConnection::query(const QString& sql, const QVariantList& params)
{
    Result r;
    const bool ok = run(sql, params, Mode::Rows, r);
    // A dataset comes back even on failure, holding the error and any rows read before it.
    auto ds = std::make_unique<ZoDataSet>(std::move(r.columns), std::move(r.rows));
    if (!ok)
        ds->setError(m_error);
    return ds;
}

bool FbConnection::forEachRow(
    const QString& sql, const QVariantList& params, const std::function<bool(const ZoRecord& row)>& onRow)
{
    Result r;
    return run(sql, params, Mode::Stream, r, &onRow);
}

QVariant FbConnection::queryValue(const QString& sql, const QVariantList& params)
{
    Result r;
    // An empty QVariant means failure, no row, or no column alike.
    if (!run(sql, params, Mode::FirstRow, r) || r.rows.isEmpty() || r.rows.first().values.isEmpty())
        return {};
    return r.rows.first().values.first();
}

int FbConnection::execute(const QString& sql, const QVariantList& params)
{
    Result r;
    // -1 tells failure apart from 0 rows affected.
    return run(sql, params, Mode::Execute, r) ? r.affected : -1;
}

qint64 FbConnection::insertReturningId(const QString& sql, const QVariantList& params)
{
    Result r;
    if (!run(sql, params, Mode::Rows, r))
        return -1;
    if (r.rows.isEmpty() || r.rows.first().values.isEmpty()) {
        m_error = QStringLiteral("The statement returned no id.");
        return -1;
    }
    return r.rows.first().values.first().toLongLong();
}

int FbConnection::countRows(const QString& sql, const QVariantList& params)
{
    Result r;
    // A failure also gives 0, as an empty result does.
    return run(sql, params, Mode::Count, r) ? r.count : 0;
}

int FbConnection::insertTexts(const QString& table, const QStringList& fields, const QStringList& values)
{
    // Table and field names are pasted into the SQL text, so each must pass isIdentifier; values
    // go as parameters.
    if (fields.isEmpty() || fields.size() > 33 || fields.size() != values.size()) {
        fail(table, QStringLiteral("An insert takes 1 to 33 fields with one value each."));
        return -1;
    }
    if (!isIdentifier(table)) {
        fail(table, QStringLiteral("'%1' is not a table name.").arg(table));
        return -1;
    }
    QStringList marks;
    for (const QString& f : fields) {
        if (!isIdentifier(f)) {
            fail(table, QStringLiteral("'%1' is not a field name.").arg(f));
            return -1;
        }
        marks << QStringLiteral("?");
    }
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(", "), marks.join(", "));
    QVariantList params;
    for (const QString& v : values)
        params << v;
    Result r;
    // textParams true: the values are bound as text.
    return run(sql, params, Mode::Execute, r, nullptr, true) ? r.affected : -1;
}

bool FbConnection::executeProcedure(
    const QString& name, const QList<QPair<QString, QVariant>>& inputs, QVariantMap& outputs)
{
    m_error.clear();
    if (!isIdentifier(name)) {
        fail(name, QStringLiteral("'%1' is not a procedure name.").arg(name));
        return false;
    }
    const QString procedure = name.toUpper();
    // procedureInputs reports failure through m_error, cleared above for that reason.
    const QStringList names = procedureInputs(procedure);
    if (!m_error.isEmpty())
        return false;
    QVariantList params;
    QStringList marks;
    for (const QString& p : names) {
        QVariant value;
        // Inputs match parameter names case-insensitively; a later duplicate overrides an earlier
        // one, and a missing one is bound as an empty QVariant.
        for (const auto& in : inputs)
            if (in.first.compare(p, Qt::CaseInsensitive) == 0)
                value = in.second;
        params << value;
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + procedure;
    if (!marks.isEmpty())
        sql += "(" + marks.join(", ") + ")";
    Result r;
    if (!run(sql, params, Mode::Rows, r)) {
        m_procedureInputs.remove(procedure); // read again next time, in case the procedure changed
        return false;
    }
    outputs.clear();
    // Outputs are keyed by column name from the single returned row; none returned leaves outputs
    // empty.
    if (!r.rows.isEmpty())
        for (int i = 0; i < r.columns.size(); ++i)
            outputs.insert(r.columns[i].name, r.rows.first().values.value(i));
    return true;
}

int FbConnection::applyDataSet(ZoDataSet& ds)
{
    const QString table = ds.tableName();
    const QVector<ZoColumn>& cols = ds.columns();
    int keyIndex = -1;
    // The key is the table's own ID column; with several, the last one wins.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].relation.compare(table, Qt::CaseInsensitive) == 0
            && cols[i].sourceName == QLatin1String("ID"))
            keyIndex = i;
    auto belongs = [&](int i) {
        return cols[i].relation.compare(table, Qt::CaseInsensitive) == 0 && !cols[i].sourceName.isEmpty();
    };
    // Without a caller's transaction the whole save runs in one of its own, so a failed row undoes
    // the rows before it.
    const bool ownTransaction = !inTransaction();
    if (ownTransaction && !startTransaction()) {
        ds.setError(m_error);
        return 1;
    }
    int errors = 0;
    for (ZoDataSet::Row& row : ds.rows()) {
        if (row.state == ZoDataSet::RowState::Unchanged)
            continue;
        // Updates and deletes need the key; inserts do not.
        if (row.state != ZoDataSet::RowState::Inserted && keyIndex < 0) {
            fail(table, QStringLiteral("The rows of %1 cannot be saved without their ID.").arg(table));
            ++errors;
            break;
        }
        bool ok = true;
        if (row.state == ZoDataSet::RowState::Deleted) {
            ok = execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table),
                     { row.original.value(keyIndex) })
                >= 0;
        } else if (row.state == ZoDataSet::RowState::Modified) {
            QStringList sets;
            QVariantList params;
            for (int i = 0; i < cols.size(); ++i)
                if (belongs(i) && i != keyIndex && row.values.value(i) != row.original.value(i)) {
                    sets << cols[i].sourceName + " = ?";
                    params << row.values.value(i);
                }
            // A modified row whose table columns all equal their originals sends nothing and
            // counts as saved.
            if (!sets.isEmpty()) {
                params << row.original.value(keyIndex);
                ok = execute(
                         QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, sets.join(", ")), params)
                    >= 0;
            }
        } else {
            QStringList names, marks;
            QVariantList params;
            for (int i = 0; i < cols.size(); ++i)
                if (belongs(i) && !row.values.value(i).isNull() && row.values.value(i).isValid()) {
                    names << cols[i].sourceName;
                    marks << QStringLiteral("?");
                    params << row.values.value(i);
                }
            const QString sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ID").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
                      .arg(table, names.join(", "), marks.join(", "));
            const qint64 id = insertReturningId(sql, params);
            ok = id >= 0;
            if (ok && keyIndex >= 0)
                row.values[keyIndex] = id;
        }
        if (!ok) {
            ++errors;
            break;
        }
    }
    if (ownTransaction) {
        if (errors) {
            const QString reason = m_error;
            // rollback may overwrite m_error; the reason of the failed row is kept.
            rollback();
            m_error = reason;
        } else if (!commit()) {
            ++errors;
        }
    }
    // Changes are cleared only on success, so a failed save can be tried again.
    if (errors)
        ds.setError(m_error);
    else
        ds.clearChanges();
    // 0 on success and 1 on failure, since the loop stops at the first error.
    return errors;
}
