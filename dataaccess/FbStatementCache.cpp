// The connection's prepared statements, kept by their text (up to a limit, the least recently
// used going first), and the input lists of stored procedures.

#include "dataaccess/FbStatement.h"

#include <ibase.h>

namespace {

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

} // namespace

using namespace Firebird;
using namespace zo::fb;

void FbConnection::dropStatements()
{
    // A statement whose cursor is still open stays alive with the reader using it.
    m_statements.clear();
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
    s->readKind = readKindOf(sql);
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
