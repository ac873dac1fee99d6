/*
 * A timing reference over the Firebird client. open attaches with the bench's user and password,
 * then starts one read-only transaction that lasts as long as the object. run and runCommitted
 * both go through runIn, which prepares each SQL text once and keeps it in m_prepared, builds an
 * input message with inputOf, and then fetches rows or executes. Every call shares one status
 * object, and open must succeed before any run. runLimit adds up run's times over a list of
 * statements.
 */
#pragma once
// The limit a window is measured against: the statement that returns the same rows, sent
// through the Firebird client alone on an attachment of its own, each row fetched into the
// client's message buffer and nothing else done. A statement is prepared on its first run and
// kept, as the program's connection keeps its own, so that small reads are compared fairly.
// Parameters may be integers, doubles, texts, dates and timestamps.

#include "bench/BenchShop.h"
#include "sale/core/LookupLogic.h"

#include <firebird/Interface.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zo::bench {

inline double msSince(const QElapsedTimer& t)
{
    // nsecsElapsed counts nanoseconds, so dividing by 1e6 gives milliseconds with a fraction:
    // 1,500,000 ns gives 1.5.
    return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // An even count takes the upper middle: {1, 2, 3, 4} gives v[2] = 3, not 2.5.
    return v[v.size() / 2];
}

class ClientLimit {
public:
    ~ClientLimit()
    {
        // The wrapper turns each failed call into an FbException; a failure here skips the steps
        // after it and is swallowed.
        Firebird::ThrowStatusWrapper st(m_status);
        try {
            for (Firebird::IStatement* s : std::as_const(m_prepared))
                s->free(&st);
            if (m_tra)
                m_tra->commit(&st);
            if (m_att)
                m_att->detach(&st);
        } catch (const Firebird::FbException&) { }
        // m_status is still null when open was never called.
        if (m_status)
            m_status->dispose();
    }

    bool open(const QString& path)
    {
        using namespace Firebird;
        m_master = fb_get_master_interface();
        // This one status is owned by the object, and every ThrowStatusWrapper in the class
        // reports through it.
        m_status = m_master->getStatus();
        ThrowStatusWrapper st(m_status);
        try {
            IXpbBuilder* dpb = m_master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&st, isc_dpb_user_name, kDbUser.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, kDbPassword.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
            m_att = m_master->getDispatcher()->attachDatabase(
                &st, QFile::encodeName(path).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
            // The builder is disposed only after attachDatabase has read its buffer.
            dpb->dispose();
            const unsigned char tpb[]
                = { isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version };
            m_tra = m_att->startTransaction(&st, sizeof tpb, tpb);
        } catch (const FbException& e) {
            report("client attach", e);
            return false;
        }
        return true;
    }

    // Runs the statement; the rows fetched (-1 on failure), the first row and all rows in ms.
    int run(const zo::sale::SqlStatement& s, double* firstMs = nullptr, double* allMs = nullptr)
    {
        // Every run shares the one transaction opened in open.
        return runIn(m_tra, s, firstMs, allMs);
    }

    // Runs the statements (reads or writes) in a transaction of their own, read committed and
    // waiting for locks, and commits it; false when one of them failed (it is rolled back).
    bool runCommitted(const QVector<zo::sale::SqlStatement>& statements)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(m_status);
        const unsigned char tpb[]
            = { isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait };
        ITransaction* tra = nullptr;
        try {
            tra = m_att->startTransaction(&st, sizeof tpb, tpb);
        } catch (const FbException& e) {
            report("client transaction", e);
            return false;
        }
        for (const zo::sale::SqlStatement& s : statements)
            if (runIn(tra, s) < 0) {
                try {
                    tra->rollback(&st);
                } catch (const FbException&) { }
                return false;
            }
        try {
            tra->commit(&st);
        } catch (const FbException& e) {
            report("client commit", e);
            return false;
        }
        return true;
    }

private:
    // Runs the statement in the transaction: a read fetches every row (their count is given), a
    // write is executed (0 is given); -1 on failure.
    int runIn(Firebird::ITransaction* tra, const zo::sale::SqlStatement& s, double* firstMs = nullptr,
        double* allMs = nullptr)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(m_status);
        int rows = 0;
        // -1 means no row has been fetched yet.
        double first = -1;
        QElapsedTimer t;
        // The clock starts before the prepare, so the first run of a text includes preparing it
        // and later runs do not.
        t.start();
        try {
            // The cache is keyed by SQL text alone, so the same text with other parameters reuses
            // the statement prepared on its first run, in the transaction of that run, with
            // dialect 3.
            IStatement* stmt = m_prepared.value(s.sql);
            if (!stmt) {
                stmt = m_att->prepare(
                    &st, tra, 0, s.sql.toUtf8().constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
                m_prepared.insert(s.sql, stmt);
            }
            IMessageMetadata* in = nullptr;
            std::vector<unsigned char> input;
            if (!s.params.isEmpty())
                in = inputOf(st, s.params, input);
            IMessageMetadata* out = stmt->getOutputMetadata(&st);
            // Each fetch overwrites this one buffer; nothing is read back from it.
            std::vector<unsigned char> buffer(out->getMessageLength(&st));
            if (stmt->getType(&st) == isc_info_sql_stmt_select
                || stmt->getType(&st) == isc_info_sql_stmt_select_for_upd) {
                IResultSet* cursor = stmt->openCursor(&st, tra, in, in ? input.data() : nullptr, out, 0);
                while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
                    if (rows++ == 0)
                        first = msSince(t);
                cursor->close(&st);
            } else {
                // A statement that is not a select is executed once, and rows stays 0.
                stmt->execute(&st, tra, in, in ? input.data() : nullptr, out, buffer.data());
            }
            out->release();
            if (in)
                in->release();
        } catch (const FbException& e) {
            report("client statement", e);
            return -1;
        }
        if (allMs)
            *allMs = msSince(t);
        if (firstMs)
            *firstMs = first < 0 ? msSince(t) : first;
        return rows;
    }

    // The input message of the parameters, in their own types.
    Firebird::IMessageMetadata* inputOf(
        Firebird::ThrowStatusWrapper& st, const QVariantList& params, std::vector<unsigned char>& data)
    {
        using namespace Firebird;
        // The builder has one field per parameter, in order.
        IMetadataBuilder* b = m_master->getMetadataBuilder(&st, unsigned(params.size()));
        // Texts are converted once and kept, so the bytes written in the second pass are the ones
        // the declared lengths came from.
        QVector<QByteArray> texts(params.size());
        for (int i = 0; i < params.size(); ++i) {
            const unsigned n = unsigned(i);
            // Only these five types get a type of their own; any other value, strings included, is
            // sent as text through toString.
            switch (params[i].typeId()) {
            case QMetaType::Int:
                b->setType(&st, n, SQL_LONG);
                b->setLength(&st, n, sizeof(ISC_LONG));
                break;
            case QMetaType::LongLong:
                b->setType(&st, n, SQL_INT64);
                b->setLength(&st, n, sizeof(ISC_INT64));
                break;
            case QMetaType::Double:
                b->setType(&st, n, SQL_DOUBLE);
                b->setLength(&st, n, sizeof(double));
                break;
            case QMetaType::QDate:
                b->setType(&st, n, SQL_TYPE_DATE);
                b->setLength(&st, n, sizeof(ISC_DATE));
                break;
            case QMetaType::QDateTime:
                b->setType(&st, n, SQL_TIMESTAMP);
                b->setLength(&st, n, sizeof(ISC_TIMESTAMP));
                break;
            default:
                texts[i] = params[i].toString().toUtf8();
                b->setType(&st, n, SQL_VARYING);
                // An empty text still declares a length of 1, while its written length is 0.
                b->setLength(&st, n, unsigned(std::max<qsizetype>(1, texts[i].size())));
                b->setCharSet(&st, n, 4); // UTF8
                break;
            }
            b->setScale(&st, n, 0);
        }
        IMessageMetadata* in = b->getMetadata(&st);
        b->release();
        // The zero fill leaves every null indicator at 0, so no parameter is sent as NULL.
        data.assign(in->getMessageLength(&st), 0);
        IUtil* util = m_master->getUtilInterface();
        for (int i = 0; i < params.size(); ++i) {
            // Each value is written at the offset the metadata gives its field.
            unsigned char* at = data.data() + in->getOffset(&st, unsigned(i));
            const QVariant& v = params[i];
            switch (v.typeId()) {
            case QMetaType::Int: {
                const ISC_LONG x = v.toInt();
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case QMetaType::LongLong: {
                const ISC_INT64 x = v.toLongLong();
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case QMetaType::Double: {
                const double x = v.toDouble();
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                const ISC_DATE x
                    = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                const QDate d = dt.date();
                const QTime tm = dt.time();
                ISC_TIMESTAMP x;
                x.timestamp_date
                    = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                x.timestamp_time = util->encodeTime(unsigned(tm.hour()), unsigned(tm.minute()),
                    unsigned(tm.second()), unsigned(tm.msec()) * 10);
                std::memcpy(at, &x, sizeof x);
                break;
            }
            default: {
                // A VARYING value is a 2-byte length followed by the bytes: "abc" is 3, then a, b,
                // c.
                const ISC_USHORT len = ISC_USHORT(texts[i].size());
                std::memcpy(at, &len, sizeof len);
                std::memcpy(at + sizeof len, texts[i].constData(), len);
                break;
            }
            }
        }
        return in;
    }

    void report(const char* what, const Firebird::FbException& e)
    {
        char text[512];
        // formatStatus writes at most 512 bytes of the message.
        m_master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "%s: %s\n", what, text);
    }

    Firebird::IMaster* m_master = nullptr;
    Firebird::IStatus* m_status = nullptr;
    Firebird::IAttachment* m_att = nullptr;
    Firebird::ITransaction* m_tra = nullptr;
    // The statements prepared so far by SQL text, owned here until the destructor frees them.
    QHash<QString, Firebird::IStatement*> m_prepared;
};

// The limit of several statements: their times added, their rows counted.
inline double runLimit(
    ClientLimit& limit, const QVector<zo::sale::SqlStatement>& statements, int* rows = nullptr)
{
    // Each statement's total time from allMs is added; its first-row time is not asked for.
    double total = 0;
    int count = 0;
    for (const zo::sale::SqlStatement& s : statements) {
        double all = 0;
        count += limit.run(s, nullptr, &all);
        total += all;
    }
    if (rows)
        *rows = count;
    return total;
}

} // namespace zo::bench
