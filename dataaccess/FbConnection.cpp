#include "dataaccess/FbConnection.h"

#include <ibase.h>
#include <iberror.h>
#include <firebird/Interface.h>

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

IUtil* util() { return master()->getUtilInterface(); }

IProvider* provider()
{
    static IProvider* p = master()->getDispatcher();
    return p;
}

// Releases a reference-counted interface when it goes out of scope.
template <typename T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* t) : p(t) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void reset(T* t = nullptr)
    {
        if (p)
            p->release();
        p = t;
    }
    T* take() { T* t = p; p = nullptr; return t; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The engine answers SIGINT and SIGTERM by shutting every connection down, and leaves the
// process running with dead connections: end the program the ordinary way as well.
int onEngineShutdown(const int reason, const int /*mask*/, void* /*arg*/)
{
    if (reason == fb_shutrsn_signal)
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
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
        while (::read(terminatePipe[0], buf, sizeof buf) > 0) {
        }
        ::alarm(0);
        notifier->setEnabled(false);
        auto* again = new QTimer(QCoreApplication::instance());
        QObject::connect(again, &QTimer::timeout, again, [] { QCoreApplication::exit(0); });
        again->start(100);
        QCoreApplication::exit(0);
    });
    struct sigaction sa {};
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
    static const QRegularExpression lock(QStringLiteral("\\bWITH\\s+LOCK\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !lock.match(t).hasMatch();
}

bool isTextType(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }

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
    case SQL_VARYING: return ZoFieldType::Text;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return scale < 0 ? ZoFieldType::Numeric : ZoFieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ZoFieldType::Float;
    case SQL_TYPE_DATE: return ZoFieldType::Date;
    case SQL_TYPE_TIME: return ZoFieldType::Time;
    case SQL_TIMESTAMP: return ZoFieldType::Timestamp;
    case SQL_BLOB: return subType == 1 ? ZoFieldType::TextBlob : ZoFieldType::Blob;
    case SQL_BOOLEAN: return ZoFieldType::Boolean;
    default: return ZoFieldType::Null;
    }
}

QByteArray readBlob(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, ISC_QUAD* id)
{
    IBlob* blob = att->openBlob(&st, tra, id, 0, nullptr);
    QByteArray data;
    std::vector<char> chunk(32768);
    try {
        for (;;) {
            unsigned len = 0;
            const int r = blob->getSegment(&st, unsigned(chunk.size()), chunk.data(), &len);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            data.append(chunk.data(), int(len));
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
            blob->putSegment(&st, unsigned(std::min<int>(kChunk, int(data.size()) - pos)), data.constData() + pos);
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

QVariant decodeValue(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, IMessageMetadata* meta,
                     unsigned i, const unsigned char* buf)
{
    if (*reinterpret_cast<const short*>(buf + meta->getNullOffset(&st, i)))
        return {};
    const unsigned char* p = buf + meta->getOffset(&st, i);
    const unsigned type = meta->getType(&st, i) & ~1u;
    const int scale = meta->getScale(&st, i);
    switch (type) {
    case SQL_TEXT: {
        const QByteArray raw(reinterpret_cast<const char*>(p), int(meta->getLength(&st, i)));
        if (meta->getCharSet(&st, i) == kCharsetOctets)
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
        if (meta->getCharSet(&st, i) == kCharsetOctets)
            return raw;
        return QString::fromUtf8(raw);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 v = 0;
        if (type == SQL_SHORT)
            v = *reinterpret_cast<const qint16*>(p);
        else if (type == SQL_LONG)
            v = *reinterpret_cast<const qint32*>(p);
        else
            std::memcpy(&v, p, sizeof v);
        if (scale < 0)
            return exactDecimal(v, scale);
        return type == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    }
    case SQL_FLOAT: return double(*reinterpret_cast<const float*>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double*>(p);
    case SQL_BOOLEAN: return *p != 0;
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
        if (meta->getSubType(&st, i) == 1)
            return QString::fromUtf8(data);
        return data;
    }
    default: return {};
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
            case QMetaType::Bool: kind = Enc::Int; break;
            case QMetaType::Double:
            case QMetaType::Float: kind = Enc::Double; break;
            case QMetaType::QDate: kind = Enc::Date; break;
            case QMetaType::QTime: kind = Enc::Time; break;
            case QMetaType::QDateTime: kind = Enc::Timestamp; break;
            default: kind = Enc::Text; break;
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
        case Enc::Null: break;  // keeps the parameter's own type
        case Enc::Text:
            bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            builder->setType(&st, i, SQL_VARYING);
            builder->setSubType(&st, i, 0);
            builder->setScale(&st, i, 0);
            builder->setCharSet(&st, i, v.typeId() == QMetaType::QByteArray ? kCharsetOctets : kCharsetUtf8);
            builder->setLength(&st, i, unsigned(std::max<qsizetype>(1, bytes[i].size())));
            break;
        case Enc::Int: setFixed(SQL_INT64, sizeof(qint64)); break;
        case Enc::Double: setFixed(SQL_DOUBLE, sizeof(double)); break;
        case Enc::Date: setFixed(SQL_TYPE_DATE, sizeof(ISC_DATE)); break;
        case Enc::Time: setFixed(SQL_TYPE_TIME, sizeof(ISC_TIME)); break;
        case Enc::Timestamp: setFixed(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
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
        case Enc::Null: *null = -1; break;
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
            const ISC_TIME x = util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Enc::Timestamp: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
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

bool isConnectionLoss(const ISC_STATUS* s)
{
    for (; s && s[0] != isc_arg_end; s += 2) {
        if (s[0] != isc_arg_gds)
            continue;
        switch (s[1]) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_conn_lost: return true;
        default: break;
        }
    }
    return false;
}

QString formatStatus(IStatus* status)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, status);
    return QString::fromUtf8(buf).trimmed();
}

}  // namespace

struct FbConnection::Result {
    QVector<ZoColumn> columns;
    QVector<ZoDataSet::Row> rows;
    int count = 0;
    int affected = 0;
};

FbConnection::FbConnection() = default;

FbConnection::~FbConnection() { close(); }

bool FbConnection::open(const QString& path, const QString& user, const QString& password, bool create)
{
    close();
    m_error.clear();
    watchEngineShutdown();
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* dpb = nullptr;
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
            m_attachment = provider()->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } else {
            m_attachment = provider()->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        }
        dpb->dispose();
    } catch (const FbException& e) {
        m_error = formatStatus(e.getStatus());
        if (dpb)
            dpb->dispose();
        m_attachment = nullptr;
    }
    st.dispose();
    if (!m_attachment)
        return false;
    m_path = path;
    m_user = user;
    m_password = password;
    m_lost = false;
    endOnTerminateSignals();
    return true;
}

void FbConnection::close()
{
    if (!m_attachment)
        return;
    CheckStatusWrapper st(master()->getStatus());
    if (m_transaction) {
        m_transaction->rollback(&st);
        if (st.getState() & IStatus::STATE_ERRORS)
            m_transaction->release();
        m_transaction = nullptr;
        st.init();
    }
    m_attachment->detach(&st);
    if (st.getState() & IStatus::STATE_ERRORS)
        m_attachment->release();
    m_attachment = nullptr;
    m_password.clear();
    st.dispose();
}

ITransaction* FbConnection::beginOwn(bool readOnly)
{
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    ITransaction* t = nullptr;
    try {
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeoutSeconds());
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
    if (isConnectionLoss(status->getErrors()))
        m_lost = true;
    fail(sql, formatStatus(status));
}

void FbConnection::fail(const QString& sql, const QString& message)
{
    m_error = message;
    if (traceEnabled() || qEnvironmentVariableIsSet("ZENTORO_SQL_ERRORS"))
        qWarning("SQL failed: %s\n  %s", qPrintable(message), qPrintable(sql));
}

bool FbConnection::startTransaction()
{
    if (!m_attachment) {
        m_error = QStringLiteral("Not connected to the database.");
        return false;
    }
    if (m_transaction) {
        m_error = QStringLiteral("A transaction is already open.");
        return false;
    }
    try {
        m_transaction = beginOwn(false);
    } catch (const FbException& e) {
        noteError(e.getStatus(), QStringLiteral("START TRANSACTION"));
        return false;
    }
    return true;
}

bool FbConnection::commit()
{
    if (!m_transaction)
        return false;
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->commit(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok) {
        noteError(&st, QStringLiteral("COMMIT"));
        st.init();
        m_transaction->rollback(&st);
        if (st.getState() & IStatus::STATE_ERRORS)
            m_transaction->release();
    }
    m_transaction = nullptr;
    st.dispose();
    return ok;
}

bool FbConnection::rollback()
{
    if (!m_transaction)
        return false;
    CheckStatusWrapper st(master()->getStatus());
    m_transaction->rollback(&st);
    const bool ok = !(st.getState() & IStatus::STATE_ERRORS);
    if (!ok)
        m_transaction->release();
    m_transaction = nullptr;
    st.dispose();
    return ok;
}

bool FbConnection::run(const QString& sql, const QVariantList& params, Mode mode, Result& result, bool textParams)
{
    if (!m_attachment) {
        fail(sql, QStringLiteral("Not connected to the database."));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    ThrowStatusWrapper st(master()->getStatus());
    ITransaction* own = nullptr;
    IStatement* stmt = nullptr;
    IResultSet* cursor = nullptr;
    bool ok = true;
    try {
        if (!m_transaction)
            own = beginOwn(isPlainSelect(sql));
        ITransaction* tra = m_transaction ? m_transaction : own;
        const QByteArray text = sql.toUtf8();
        stmt = m_attachment->prepare(&st, tra, unsigned(text.size()), text.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA);
        Ref<IMessageMetadata> inMeta(stmt->getInputMetadata(&st));
        if (inMeta->getCount(&st) != unsigned(params.size()))
            throw std::runtime_error(QString("The statement takes %1 values, %2 were given.")
                                         .arg(inMeta->getCount(&st)).arg(params.size()).toStdString());
        InputMessage input;
        buildInput(st, m_attachment, tra, inMeta.p, params, textParams, input);
        IMessageMetadata* inUse = input.meta ? input.meta.p : inMeta.p;
        Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&st));
        const unsigned columns = outMeta->getCount(&st);
        auto describe = [&] {
            for (unsigned i = 0; i < columns; ++i) {
                ZoColumn c;
                c.name = QString::fromUtf8(outMeta->getAlias(&st, i)).trimmed();
                c.relation = QString::fromUtf8(outMeta->getRelation(&st, i)).trimmed();
                c.sourceName = QString::fromUtf8(outMeta->getField(&st, i)).trimmed();
                c.scale = -outMeta->getScale(&st, i);
                c.type = fieldTypeOf(outMeta->getType(&st, i) & ~1u, outMeta->getScale(&st, i), outMeta->getSubType(&st, i));
                result.columns.append(c);
            }
        };
        auto decodeRow = [&](const unsigned char* buf) {
            ZoDataSet::Row row;
            row.values.reserve(int(columns));
            for (unsigned i = 0; i < columns; ++i)
                row.values.append(decodeValue(st, m_attachment, tra, outMeta.p, i, buf));
            return row;
        };
        const unsigned type = stmt->getType(&st);
        std::vector<unsigned char> buffer(columns ? outMeta->getMessageLength(&st) : 0);
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            if (mode != Mode::Count)
                describe();
            cursor = stmt->openCursor(&st, tra, inUse, input.data(), outMeta.p, 0);
            while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
                ++result.count;
                if (mode == Mode::Rows)
                    result.rows.append(decodeRow(buffer.data()));
            }
            cursor->close(&st);
            cursor = nullptr;
        } else if (columns > 0) {
            describe();
            stmt->execute(&st, tra, inUse, input.data(), outMeta.p, buffer.data());
            result.rows.append(decodeRow(buffer.data()));
            result.count = 1;
            result.affected = int(stmt->getAffectedRecords(&st));
        } else {
            stmt->execute(&st, tra, inUse, input.data(), nullptr, nullptr);
            result.affected = int(stmt->getAffectedRecords(&st));
        }
        stmt->free(&st);
        stmt = nullptr;
        if (own) {
            own->commit(&st);
            own = nullptr;
        }
    } catch (const FbException& e) {
        noteError(e.getStatus(), sql);
        ok = false;
    } catch (const std::exception& e) {
        fail(sql, QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!ok) {
        if (cursor)
            cursor->release();
        if (stmt)
            stmt->release();
        if (own) {
            CheckStatusWrapper cst(master()->getStatus());
            own->rollback(&cst);
            if (cst.getState() & IStatus::STATE_ERRORS)
                own->release();
            cst.dispose();
        }
    }
    st.dispose();
    if (traceEnabled())
        qInfo("SQL %7.2f ms %s %s", double(timer.nsecsElapsed()) / 1e6, ok ? "  " : "!!", qPrintable(sql.simplified()));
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

QVariant FbConnection::queryValue(const QString& sql, const QVariantList& params)
{
    Result r;
    if (!run(sql, params, Mode::Rows, r) || r.rows.isEmpty() || r.rows.first().values.isEmpty())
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
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(", "), marks.join(", "));
    QVariantList params;
    for (const QString& v : values)
        params << v;
    Result r;
    return run(sql, params, Mode::Execute, r, true) ? r.affected : -1;
}

bool FbConnection::executeProcedure(const QString& name, const QList<QPair<QString, QVariant>>& inputs,
                                    QVariantMap& outputs)
{
    if (!isIdentifier(name)) {
        fail(name, QStringLiteral("'%1' is not a procedure name.").arg(name));
        return false;
    }
    auto paramNames = query(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) AS NAME FROM RDB$PROCEDURE_PARAMETERS "
                                           "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PARAMETER_TYPE = 0 "
                                           "ORDER BY RDB$PARAMETER_NUMBER"),
                            { name.toUpper() });
    if (!paramNames->lastError().isEmpty())
        return false;
    QVariantList params;
    QStringList marks;
    for (paramNames->first(); !paramNames->eof(); paramNames->next()) {
        const QString p = paramNames->field("NAME").asString();
        QVariant value;
        for (const auto& in : inputs)
            if (in.first.compare(p, Qt::CaseInsensitive) == 0)
                value = in.second;
        params << value;
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + name.toUpper();
    if (!marks.isEmpty())
        sql += "(" + marks.join(", ") + ")";
    Result r;
    if (!run(sql, params, Mode::Rows, r))
        return false;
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
        if (cols[i].relation.compare(table, Qt::CaseInsensitive) == 0 && cols[i].sourceName == QLatin1String("ID"))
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
            ok = execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), { row.original.value(keyIndex) }) >= 0;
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
                ok = execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, sets.join(", ")), params) >= 0;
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
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID").arg(table, names.join(", "), marks.join(", "));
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
