/*
 * Lists the active indexes the schema made, read from the system tables and limited to the given
 * tables when any are given, then runs a statistics statement for each in name order. The first
 * failing step stops the run, and its reason goes through the optional error pointer.
 */
#include "foundation/IndexStatistics.h"

#include "dataaccess/Connection.h"

namespace zo {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// An index name as a quoted identifier.
QString quoted(const QString& name)
{
    // Doubling each double quote keeps any name one identifier: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

} // namespace

bool RecomputeIndexStatistics(ZoConnection& c, const QStringList& tables, QString* error)
{
    if (c.inTransaction())
        return fail(error, QStringLiteral("The index statistics are recomputed outside a transaction."));
    QString sql = QStringLiteral(
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0");
    QVariantList params;
    if (!tables.isEmpty()) {
        // The trimmed relation name is compared with one marker per table, and the table names are
        // bound in the same order.
        sql += QStringLiteral(" AND TRIM(RDB$RELATION_NAME) IN (%1)").arg(SqlMarkers(int(tables.size())));
        for (const QString& t : tables)
            params << t;
    }
    auto ds = c.query(sql + QStringLiteral(" ORDER BY RDB$INDEX_NAME"), params);
    if (!ds->lastError().isEmpty())
        return fail(error, QStringLiteral("Reading the indexes: %1").arg(ds->lastError()));
    // Every name is read before the first statement runs, so no statement runs while the query's
    // rows are still being read.
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->field(0).asString();
    for (const QString& name : std::as_const(names))
        if (c.execute(QStringLiteral("SET STATISTICS INDEX %1").arg(quoted(name))) < 0)
            return fail(
                error, QStringLiteral("Recomputing the statistics of index %1: %2").arg(name, c.lastError()));
    return true;
}

} // namespace zo
