#include "dataaccess/FbConnection.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <iberror.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    return master()->getUtilInterface();
}

IProvider* provider()
{
    static IProvider* p = master()->getDispatcher();
    return p;
}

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

// The engine answers SIGINT and SIGTERM by shutting every connection down, and leaves the
// process running with dead connections: end the program the ordinary way as well.
int onEngineShutdown(const int reason, const int /*mask*/, void* /*arg*/)
{
    if (reason == fb_shutrsn_signal)
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return 0;
}

void watchEngineShutdown()
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status {};
        return fb_shutdown_callback(status, onEngineShutdown, fb_shut_finish, nullptr) == 0;
    }();
    (void)registered;
}

// SIGTERM and SIGINT end the program the ordinary way: the handler only writes a byte to a pipe,
// and the application's thread, woken by it in its event loop, tells every event loop to end
// (again every 100 ms, so that a loop started on the way out, such as a dialog, ends too). The
// program then runs its normal exit path, which logs the session out. The handlers replace the
// ones the embedded engine sets up at the first attach (they shut the connections down and did
// not always end the program). A program that is in no event loop cannot answer: should none
// answer within the grace time (3 s before the first loop ran, as in a tool that never runs
// one; 10 s after, when the program is past its loop), the alarm's default action ends it.
int terminatePipe[2] = { -1, -1 };
volatile sig_atomic_t eventLoopSeen = 0;

extern "C" void onTerminateSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(terminatePipe[1], &byte, 1);
    ::alarm(eventLoopSeen ? 10 : 3);
    errno = saved;
}

void endOnTerminateSignals()
{
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (installed || !app || QThread::currentThread() != app->thread())
        return;
    if (::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    installed = true;
    QTimer::singleShot(0, app, [] { eventLoopSeen = 1; });
    auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        char buf[16];
        while (::read(terminatePipe[0], buf, sizeof buf) > 0) { }
        ::alarm(0);
        notifier->setEnabled(false);
        auto* again = new QTimer(QCoreApplication::instance());
        QObject::connect(again, &QTimer::timeout, again, [] { QCoreApplication::exit(0); });
        again->start(100);
        QCoreApplication::exit(0);
    });
    struct sigaction sa { };
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

bool traceEnabled()
{
    static const bool on = qEnvironmentVariableIntValue("ZENTORO_SQL_TRACE") != 0;
    return on;
}

int lockTimeoutSeconds()
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("ZENTORO_LOCK_TIMEOUT", &ok);
    return ok && v > 0 ? v : 10;
}

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(s).hasMatch();
}

// A SELECT that locks nothing runs, outside a caller's transaction, in a read-only one: the
// database pre-commits those, which keeps one-off reads cheap.
bool isPlainSelect(const QString& sql)
{
    static const QRegularExpression lock(
        QStringLiteral("\\bWITH\\s+LOCK\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !lock.match(t).hasMatch();
}

bool isTextType(unsigned t)
{
    return t == SQL_TEXT || t == SQL_VARYING;
}

QString exactDecimal(qint64 v, int scale)
{
    if (scale >= 0) {
        for (int i = 0; i < scale; ++i)
            v *= 10;
        return QString::number(v);
    }
    const bool negative = v < 0;
    QString digits = QString::number(negative ? -(v + 1) + 1ULL : quint64(v));
    const int decimals = -scale;
    while (digits.size() <= decimals)
        digits.prepend('0');
    digits.insert(digits.size() - decimals, '.');
    return negative ? "-" + digits : digits;
}

ZoFieldType fieldTypeOf(unsigned type, int scale, int subType)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ZoFieldType::Text;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? ZoFieldType::Numeric : ZoFieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ZoFieldType::Float;
    case SQL_TYPE_DATE:
        return ZoFieldType::Date;
    case SQL_TYPE_TIME:
        return ZoFieldType::Time;
    case SQL_TIMESTAMP:
        return ZoFieldType::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? ZoFieldType::TextBlob : ZoFieldType::Blob;
    case SQL_BOOLEAN:
        return ZoFieldType::Boolean;
    default:
        return ZoFieldType::Null;
    }
}

QByteArray readBlob(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, ISC_QUAD* id)
{
    // Segments are read straight into the result, which grows as they come.
    constexpr unsigned kSegment = 8192;
    IBlob* blob = att->openBlob(&st, tra, id, 0, nullptr);
    QByteArray data;
    try {
        for (;;) {
            const qsizetype at = data.size();
            data.resize(at + kSegment);
            unsigned len = 0;
            const int r = blob->getSegment(&st, kSegment, data.data() + at, &len);
            data.resize(at + (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT ? len : 0));
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return data;
}

ISC_QUAD writeBlob(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, const QByteArray& data)
{
    ISC_QUAD id {};
    IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        constexpr int kChunk = 32768;
        for (int pos = 0; pos < data.size(); pos += kChunk)
            blob->putSegment(
                &st, unsigned(std::min<int>(kChunk, int(data.size()) - pos)), data.constData() + pos);
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

// Where and how one output column lies in the fetched message, read once per statement.
struct ColumnLayout {
    unsigned type = 0;
    int scale = 0;
    int subType = 0;
    unsigned charSet = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

QVariant decodeValue(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, const ColumnLayout& c,
    const unsigned char* buf)
{
    if (*reinterpret_cast<const short*>(buf + c.nullOffset))
        return {};
    const unsigned char* p = buf + c.offset;
    switch (c.type) {
    case SQL_TEXT: {
        const QByteArray raw(reinterpret_cast<const char*>(p), int(c.length));
        if (c.charSet == kCharsetOctets)
            return raw;
        QString s = QString::fromUtf8(raw);
        int end = int(s.size());
        while (end > 0 && s.at(end - 1) == ' ')
            --end;
        s.truncate(end);
        return s;
    }
    case SQL_VARYING: {
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        const QByteArray raw(reinterpret_cast<const char*>(p + 2), int(len));
        if (c.charSet == kCharsetOctets)
            return raw;
        return QString::fromUtf8(raw);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 v = 0;
        if (c.type == SQL_SHORT)
            v = *reinterpret_cast<const qint16*>(p);
        else if (c.type == SQL_LONG)
            v = *reinterpret_cast<const qint32*>(p);
        else
            std::memcpy(&v, p, sizeof v);
        if (c.scale < 0)
            return exactDecimal(v, c.scale);
        return c.type == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    }
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(p);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_TYPE_DATE: {
        unsigned y = 0, m = 0, d = 0;
        util()->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
        return QDate(int(y), int(m), int(d));
    }
    case SQL_TYPE_TIME: {
        unsigned h = 0, mi = 0, s = 0, frac = 0;
        util()->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &frac);
        return QTime(int(h), int(mi), int(s), int(frac / 10));
    }
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
        util()->decodeDate(ts->timestamp_date, &y, &m, &d);
        util()->decodeTime(ts->timestamp_time, &h, &mi, &s, &frac);
        return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        const QByteArray data = readBlob(st, att, tra, &id);
        if (c.subType == 1)
            return QString::fromUtf8(data);
        return data;
    }
    default:
        return {};
    }
}

// The input message of a statement, built from the caller's values: each value travels in its
// own type and the database converts it to the parameter's type (a date text becomes a DATE by
// the database's own rules, never by a guess of ours).
struct InputMessage {
    Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
    void* data() { return buffer.empty() ? nullptr : buffer.data(); }
};

enum class Enc { Null, Text, Int, Double, Date, Time, Timestamp, Blob };

void buildInput(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, IMessageMetadata* inMeta,
    const QVariantList& params, bool emptyTextIsNullForNonText, InputMessage& out)
{
    const unsigned n = inMeta->getCount(&st);
    if (n == 0)
        return;
    Ref<IMetadataBuilder> builder(inMeta->getBuilder(&st));
    std::vector<Enc> kinds(n);
    std::vector<QByteArray> bytes(n);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = params.at(int(i));
        const unsigned original = inMeta->getType(&st, i) & ~1u;
        Enc kind = Enc::Text;
        if (v.isNull() || !v.isValid())
            kind = Enc::Null;
        else if (original == SQL_BLOB)
            kind = Enc::Blob;
        else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::Bool:
                kind = Enc::Int;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                kind = Enc::Double;
                break;
            case QMetaType::QDate:
                kind = Enc::Date;
                break;
            case QMetaType::QTime:
                kind = Enc::Time;
                break;
            case QMetaType::QDateTime:
                kind = Enc::Timestamp;
                break;
            default:
                kind = Enc::Text;
                break;
            }
        }
        if (kind == Enc::Text && emptyTextIsNullForNonText && v.toString().isEmpty() && !isTextType(original))
            kind = Enc::Null;
        kinds[i] = kind;
        const auto setFixed = [&](unsigned type, unsigned length) {
            builder->setType(&st, i, type);
            builder->setScale(&st, i, 0);
            builder->setLength(&st, i, length);
        };
        switch (kind) {
        case Enc::Null:
            break; // keeps the parameter's own type
        case Enc::Text:
            bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            builder->setType(&st, i, SQL_VARYING);
            builder->setSubType(&st, i, 0);
            builder->setScale(&st, i, 0);
            builder->setCharSet(&st, i, v.typeId() == QMetaType::QByteArray ? kCharsetOctets : kCharsetUtf8);
            builder->setLength(&st, i, unsigned(std::max<qsizetype>(1, bytes[i].size())));
            break;
        case Enc::Int:
            setFixed(SQL_INT64, sizeof(qint64));
            break;
        case Enc::Double:
            setFixed(SQL_DOUBLE, sizeof(double));
            break;
        case Enc::Date:
            setFixed(SQL_TYPE_DATE, sizeof(ISC_DATE));
            break;
        case Enc::Time:
            setFixed(SQL_TYPE_TIME, sizeof(ISC_TIME));
            break;
        case Enc::Timestamp:
            setFixed(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
            break;
        case Enc::Blob:
            bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            break;
        }
    }
    out.meta.reset(builder->getMetadata(&st));
    out.buffer.assign(out.meta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char* p = out.buffer.data() + out.meta->getOffset(&st, i);
        auto* null = reinterpret_cast<short*>(out.buffer.data() + out.meta->getNullOffset(&st, i));
        const QVariant& v = params.at(int(i));
        *null = 0;
        switch (kinds[i]) {
        case Enc::Null:
            *null = -1;
            break;
        case Enc::Text: {
            const auto len = static_cast<unsigned short>(bytes[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + 2, bytes[i].constData(), len);
            break;
        }
        case Enc::Int: {
            const qint64 x = v.toLongLong();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Double: {
            const double x = v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Date: {
            const QDate d = v.toDate();
            const ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Time: {
            const QTime t = v.toTime();
            const ISC_TIME x = util()->encodeTime(
                unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Timestamp: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util()->encodeDate(
                unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
            x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Blob: {
            const ISC_QUAD id = writeBlob(st, att, tra, bytes[i]);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        }
    }
}

bool hasCode(const ISC_STATUS* s, std::initializer_list<ISC_STATUS> codes)
{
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

// A mistake of the caller found before the statement runs (a wrong number of values).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Statements that change the database's structure or steer transactions themselves are never
// kept prepared.
bool keepsPrepared(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_ddl:
    case isc_info_sql_stmt_set_generator:
    case isc_info_sql_stmt_start_trans:
    case isc_info_sql_stmt_commit:
    case isc_info_sql_stmt_rollback:
    case isc_info_sql_stmt_savepoint:
        return false;
    default:
        return true;
    }
}

// At most this many statements stay prepared on one connection: each holds memory on the server.
constexpr int kMaxPreparedStatements = 128;
// The read transaction ends after this much idle time...
constexpr int kReadIdleMs = 2000;
// ...and the prepared statements are freed after this much: a statement kept prepared keeps
// another workstation from dropping what it uses.
constexpr int kStatementIdleMs = 5 * 60 * 1000;
// After a failed attempt to log in again, operations fail at once for this long rather than
// each waiting for the server again.
constexpr int kReattachPauseMs = 2000;

const char* const kTransactionLost
    = "The connection to the database was lost during this transaction: none of its changes were saved.";

IAttachment* attach(
    const QString& path, const QString& user, const QString& password, bool create, QString& error)
{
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
    if (failed)
        t->release();
    const bool lost = failed && isConnectionLoss(st.getErrors());
    st.dispose();
    return lost;
}

} // namespace

// A statement prepared once, with what is needed to run it and read its rows.
struct FbConnection::Statement {
    IStatement* handle = nullptr;
    IMessageMetadata* input = nullptr;
    IMessageMetadata* output = nullptr;
    unsigned type = 0;
    unsigned inputCount = 0;
    QVector<ZoColumn> columns;
    std::vector<ColumnLayout> layout;
    std::vector<unsigned char> buffer;
    quint64 lastUse = 0;
    bool busy = false; // its cursor is open (a row callback may want the same statement)
    bool abandoned = false; // its connection is lost: let go of it without a word to the server

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement()
    {
        if (input)
            input->release();
        if (output)
            output->release();
        if (handle && abandoned) {
            handle->release();
        } else if (handle) {
            CheckStatusWrapper st(master()->getStatus());
            handle->free(&st);
            if (st.getState() & IStatus::STATE_ERRORS)
                handle->release();
            st.dispose();
        }
    }
};

struct FbConnection::Result {
    QVector<ZoColumn> columns;
    QVector<ZoDataSet::Row> rows;
    int count = 0;
    int affected = 0;
    qint64 firstRowNs = -1;
};

FbConnection::FbConnection() = default;

FbConnection::~FbConnection()
{
    close();
    delete m_idleTimer.data();
}

bool FbConnection::open(const QString& path, const QString& user, const QString& password, bool create)
{
    close();
    m_error.clear();
    watchEngineShutdown();
    m_attachment = attach(path, user, password, create, m_error);
    if (!m_attachment)
        return false;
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
        m_attachment->cancelOperation(&st, fb_cancel_abort);
        st.dispose();
    }
    if (!reachable)
        for (const auto& s : std::as_const(m_statements))
            s->abandoned = true;
    dropStatements();
    m_procedureInputs.clear();
    // A lost connection gets no more requests: a server that ended an attachment may leave
    // later ones on it unanswered. Its objects are only let go.
    if (m_readTransaction) {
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
        if (st.getState() & IStatus::STATE_ERRORS)
            m_attachment->release();
        st.dispose();
    }
    m_attachment = nullptr;
    m_openCursors = 0;
    ++m_generation;
}

void FbConnection::close()
{
    releaseAll();
    if (m_idleTimer)
        m_idleTimer->stop();
    m_open = false;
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

void FbConnection::dropStatements()
{
    // A statement whose cursor is still open stays alive with the reader using it.
    m_statements.clear();
}

void FbConnection::endReadTransaction()
{
    if (!m_readTransaction || m_openCursors > 0)
        return;
    const bool lost = endQuietly(m_readTransaction, true);
    m_readTransaction = nullptr;
    if (lost)
        markLost();
}

// The server went away or ended this attachment: everything on it is gone. A transaction the
// caller had open is lost; the caller learns it from every operation until it rolls back.
void FbConnection::markLost()
{
    m_lost = true;
    if (m_transaction)
        m_transactionLost = true;
    releaseAll(false);
}

// Logs in again with the saved path and login after a loss; tells once per outage when that fails.
bool FbConnection::reattach()
{
    if (m_lastReattachFailure.isValid() && !m_lastReattachFailure.hasExpired(kReattachPauseMs)) {
        fail(m_path, m_lossReason);
        return false;
    }
    releaseAll();
    QString why;
    m_attachment = attach(m_path, m_user, m_password, false, why);
    if (!m_attachment) {
        m_lastReattachFailure.start();
        m_lossReason
            = QStringLiteral("The connection to the database was lost and cannot be made again: %1").arg(why);
        fail(m_path, m_lossReason);
        if (!m_lossTold) {
            m_lossTold = true;
            if (m_onLost)
                m_onLost(m_lossReason);
            else
                qWarning("%s", qPrintable(m_lossReason));
        }
        return false;
    }
    m_lost = false;
    m_lossTold = false;
    m_lastReattachFailure.invalidate();
    if (traceEnabled())
        qInfo("SQL connection to %s made again", qPrintable(m_path));
    return true;
}

// Every operation starts here: a clean error, and a connection that works or a reason why not.
bool FbConnection::ready(const QString& what)
{
    m_error.clear();
    if (!m_open) {
        fail(what, QStringLiteral("Not connected to the database."));
        return false;
    }
    if (m_transactionLost) {
        fail(what, QString::fromLatin1(kTransactionLost));
        return false;
    }
    if (m_lost || !m_attachment)
        return reattach();
    return true;
}

void FbConnection::noteUse()
{
    m_lastUse.start();
    if (!m_readTransaction && m_statements.isEmpty())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(app);
        m_idleTimer->setSingleShot(true);
        QObject::connect(m_idleTimer.data(), &QTimer::timeout, m_idleTimer.data(), [this] { onIdle(); });
    }
    if (!m_idleTimer->isActive() || (m_readTransaction && m_idleTimer->interval() > kReadIdleMs))
        m_idleTimer->start(m_readTransaction ? kReadIdleMs : kStatementIdleMs);
}

void FbConnection::onIdle()
{
    const qint64 idle = m_lastUse.isValid() ? m_lastUse.elapsed() : kStatementIdleMs;
    if (m_depth == 0 && idle >= kReadIdleMs)
        endReadTransaction();
    if (m_depth == 0 && m_openCursors == 0 && idle >= kStatementIdleMs)
        dropStatements();
    if (m_readTransaction)
        m_idleTimer->start(int(std::max<qint64>(100, kReadIdleMs - idle)));
    else if (!m_statements.isEmpty())
        m_idleTimer->start(int(std::max<qint64>(100, kStatementIdleMs - idle)));
}

ITransaction* FbConnection::beginOwn(bool readOnly, int lockTimeout)
{
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    ITransaction* t = nullptr;
    try {
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout > 0 ? lockTimeout : lockTimeoutSeconds());
        t = m_attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    } catch (...) {
        tpb->dispose();
        st.dispose();
        throw;
    }
    tpb->dispose();
    st.dispose();
    return t;
}

void FbConnection::noteError(IStatus* status, const QString& sql)
{
    const QString message = formatStatus(status);
    if (!isConnectionLoss(status->getErrors())) {
        fail(sql, message);
        return;
    }
    const bool hadTransaction = m_transaction != nullptr;
    markLost();
    fail(sql,
        hadTransaction ? QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kTransactionLost), message)
                       : message);
}

void FbConnection::fail(const QString& sql, const QString& message)
{
    m_error = message;
    if (traceEnabled() || qEnvironmentVariableIsSet("ZENTORO_SQL_ERRORS"))
        qWarning("SQL failed: %s\n  %s", qPrintable(message), qPrintable(sql));
}

bool FbConnection::startTransaction()
{
    return startTransactionWaiting(0);
}

bool FbConnection::startTransactionWaiting(int lockTimeout)
{
    if (inTransaction()) {
        m_error = m_transactionLost ? QString::fromLatin1(kTransactionLost)
                                    : QStringLiteral("A transaction is already open.");
        return false;
    }
    // Nothing has happened yet: a connection found lost here is made again and tried once more.
    for (int attemptNo = 0; attemptNo < 2; ++attemptNo) {
        if (!ready(QStringLiteral("START TRANSACTION")))
            return false;
        endReadTransaction();
        if (m_lost)
            continue;
        try {
            m_transaction = beginOwn(false, lockTimeout);
            return true;
        } catch (const FbException& e) {
            noteError(e.getStatus(), QStringLiteral("START TRANSACTION"));
            if (!m_lost)
                return false;
        }
    }
    return false;
}

bool FbConnection::commit()
{
    if (m_transactionLost) {
        m_transactionLost = false;
        m_error = QString::fromLatin1(kTransactionLost);
        return false;
    }
    if (!m_transaction)
        return false;
    m_error.clear();
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->commit(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok) {
        if (isConnectionLoss(st.getErrors())) {
            fail(QStringLiteral("COMMIT"), formatStatus(&st));
            markLost();
            m_transactionLost = false;
            m_error = QStringLiteral(
                "The connection to the database was lost while the changes were being saved: "
                "they may not have been saved.");
        } else {
            noteError(&st, QStringLiteral("COMMIT"));
            const bool lost = endQuietly(m_transaction, false);
            m_transaction = nullptr;
            if (lost)
                markLost();
        }
    }
    m_transaction = nullptr;
    st.dispose();
    noteUse();
    return ok;
}

bool FbConnection::rollback()
{
    if (m_transactionLost) {
        m_transactionLost = false;
        return true;
    }
    if (!m_transaction)
        return false;
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->rollback(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok) {
        m_transaction->release();
        m_transaction = nullptr;
        if (isConnectionLoss(st.getErrors()))
            markLost(); // the server rolls it back by itself
    }
    m_transaction = nullptr;
    st.dispose();
    noteUse();
    return ok || m_lost;
}

std::shared_ptr<FbConnection::Statement> FbConnection::statementFor(
    ThrowStatusWrapper& st, ITransaction* tra, const QString& sql, bool& reused)
{
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.cend() && !(*found)->busy) {
        (*found)->lastUse = ++m_useCount;
        reused = true;
        return *found;
    }
    reused = false;
    auto s = std::make_shared<Statement>();
    const QByteArray text = sql.toUtf8();
    s->handle = m_attachment->prepare(
        &st, tra, unsigned(text.size()), text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    s->type = s->handle->getType(&st);
    s->input = s->handle->getInputMetadata(&st);
    s->inputCount = s->input->getCount(&st);
    s->output = s->handle->getOutputMetadata(&st);
    const unsigned columns = s->output->getCount(&st);
    for (unsigned i = 0; i < columns; ++i) {
        ColumnLayout l;
        l.type = s->output->getType(&st, i) & ~1u;
        l.scale = s->output->getScale(&st, i);
        l.subType = s->output->getSubType(&st, i);
        l.charSet = s->output->getCharSet(&st, i);
        l.length = s->output->getLength(&st, i);
        l.offset = s->output->getOffset(&st, i);
        l.nullOffset = s->output->getNullOffset(&st, i);
        s->layout.push_back(l);
        ZoColumn c;
        c.name = QString::fromUtf8(s->output->getAlias(&st, i)).trimmed();
        c.relation = QString::fromUtf8(s->output->getRelation(&st, i)).trimmed();
        c.sourceName = QString::fromUtf8(s->output->getField(&st, i)).trimmed();
        c.scale = -l.scale;
        c.type = fieldTypeOf(l.type, l.scale, l.subType);
        s->columns.append(c);
    }
    s->buffer.assign(columns ? s->output->getMessageLength(&st) : 0, 0);
    // A statement in use by a reader further up (the same text read again inside its row
    // callback) is not replaced: this one runs once and goes.
    if (found == m_statements.cend() && keepsPrepared(s->type)) {
        if (m_statements.size() >= kMaxPreparedStatements) {
            auto oldest = m_statements.end();
            for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
                if (!(*it)->busy && (oldest == m_statements.end() || (*it)->lastUse < (*oldest)->lastUse))
                    oldest = it;
            if (oldest != m_statements.end())
                m_statements.erase(oldest);
        }
        s->lastUse = ++m_useCount;
        m_statements.insert(sql, s);
    }
    return s;
}

FbConnection::Outcome FbConnection::attempt(const QString& sql, const QVariantList& params, Mode mode,
    Result& result, const RowCallback* onRow, bool textParams, bool plainRead)
{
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
    const quint64 generation = m_generation;
    QElapsedTimer timer;
    timer.start();

    // After a loss nothing more is asked of the server: it may never answer. A row callback that
    // closed or lost the connection meanwhile leaves this reader's objects to be only let go.
    const auto cleanUp = [&](bool reachable) {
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
        if (s && m_statements.value(sql) == s)
            m_statements.remove(sql);
    };

    try {
        m_attachment->addRef();
        att.reset(m_attachment);
        if (m_transaction) {
            tra = m_transaction;
        } else if (plainRead && sql.contains(QLatin1String("MON$"), Qt::CaseInsensitive)) {
            // The monitoring tables show what they showed at their first read in a transaction:
            // they are read in a transaction of their own.
            own = beginOwn(true);
            tra = own;
        } else if (plainRead) {
            if (!m_readTransaction)
                m_readTransaction = beginOwn(true);
            tra = m_readTransaction;
        } else {
            endReadTransaction();
            if (m_lost) {
                fail(sql, QStringLiteral("The connection to the database was lost."));
                st.dispose();
                return Outcome::LostUnsent;
            }
            own = beginOwn(false);
            tra = own;
        }
        if (tra != own) {
            tra->addRef();
            shared.reset(tra);
        }
        s = statementFor(st, tra, sql, reused);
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
        buildInput(st, att.p, tra, s->input, params, textParams, input);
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
            s->busy = true;
            sent = true;
            cursor = s->handle->openCursor(&st, tra, inUse, input.data(), s->output, 0);
            if (tra == m_readTransaction) {
                ++m_openCursors;
                onReadTransaction = true;
            }
            QVector<QVariant> values;
            const ZoRecord record(s->columns, values);
            while (cursor->fetchNext(&st, buffer) == IStatus::RESULT_OK) {
                if (result.count++ == 0)
                    result.firstRowNs = timer.nsecsElapsed();
                if (mode == Mode::Count)
                    continue;
                if (mode == Mode::Stream) {
                    decodeRow(values);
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
            own->commit(&st);
            own = nullptr;
        }
        cleanUp(true);
    } catch (const FbException& e) {
        const ISC_STATUS* errors = e.getStatus()->getErrors();
        cleanUp(!isConnectionLoss(errors));
        forget();
        if (!isConnectionLoss(errors) && reused && isStaleStatement(errors)) {
            fail(sql, formatStatus(e.getStatus()));
            st.dispose();
            return Outcome::Stale;
        }
        noteError(e.getStatus(), sql);
        st.dispose();
        if (!m_lost)
            return Outcome::Failed;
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
    const bool plainRead = isPlainSelect(sql);
    bool again = false;
    Outcome outcome = Outcome::Failed;
    for (;;) {
        outcome = attempt(sql, params, mode, result, onRow, textParams, plainRead);
        // One more try, with the statement prepared anew, or after logging in again when the
        // connection was found lost outside a transaction before the statement went out (or by
        // a read that handed out no row yet).
        const bool lost = outcome == Outcome::Lost || outcome == Outcome::LostUnsent;
        const bool retry = outcome == Outcome::Stale
            || (lost && !inTransaction()
                && (outcome == Outcome::LostUnsent
                    || (plainRead && (mode != Mode::Stream || result.count == 0))));
        if (!retry || again)
            break;
        again = true;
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
    noteUse();
    return ok;
}

std::unique_ptr<ZoDataSet> FbConnection::query(const QString& sql, const QVariantList& params)
{
    Result r;
    const bool ok = run(sql, params, Mode::Rows, r);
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
    if (!run(sql, params, Mode::FirstRow, r) || r.rows.isEmpty() || r.rows.first().values.isEmpty())
        return {};
    return r.rows.first().values.first();
}

int FbConnection::execute(const QString& sql, const QVariantList& params)
{
    Result r;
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
    return run(sql, params, Mode::Count, r) ? r.count : 0;
}

int FbConnection::insertTexts(const QString& table, const QStringList& fields, const QStringList& values)
{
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
    return run(sql, params, Mode::Execute, r, nullptr, true) ? r.affected : -1;
}

// The input parameters of a stored procedure in order, read once per connection.
QStringList FbConnection::procedureInputs(const QString& name)
{
    const auto found = m_procedureInputs.constFind(name);
    if (found != m_procedureInputs.cend())
        return *found;
    auto ds = query(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) AS NAME FROM RDB$PROCEDURE_PARAMETERS "
                                   "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PARAMETER_TYPE = 0 "
                                   "ORDER BY RDB$PARAMETER_NUMBER"),
        { name });
    if (!ds->lastError().isEmpty())
        return {};
    const QStringList names = ds->texts(QStringLiteral("NAME"));
    m_procedureInputs.insert(name, names);
    return names;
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
    const QStringList names = procedureInputs(procedure);
    if (!m_error.isEmpty())
        return false;
    QVariantList params;
    QStringList marks;
    for (const QString& p : names) {
        QVariant value;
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
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].relation.compare(table, Qt::CaseInsensitive) == 0
            && cols[i].sourceName == QLatin1String("ID"))
            keyIndex = i;
    auto belongs = [&](int i) {
        return cols[i].relation.compare(table, Qt::CaseInsensitive) == 0 && !cols[i].sourceName.isEmpty();
    };
    const bool ownTransaction = !inTransaction();
    if (ownTransaction && !startTransaction()) {
        ds.setError(m_error);
        return 1;
    }
    int errors = 0;
    for (ZoDataSet::Row& row : ds.rows()) {
        if (row.state == ZoDataSet::RowState::Unchanged)
            continue;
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
            rollback();
            m_error = reason;
        } else if (!commit()) {
            ++errors;
        }
    }
    if (errors)
        ds.setError(m_error);
    else
        ds.clearChanges();
    return errors;
}
