/*
 * Reads and edits the FEATURE tree, where each row's PARENT_HIERARCHY holds its ancestors' ids as
 * ';'-prefixed text (NULL for a top feature) and USER_LEVEL_IDS holds its permitted levels as a
 * ';'-joined list. The tree is built with one query per node: top rows first, then each branch
 * recursively by its path.
 */
#include "security/core/PermissionLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"

#include <stdexcept>

namespace zo::sc {

namespace {

QList<FeatureNode> readBranches(ZoConnection& db, const QString& path)
{
    QList<FeatureNode> nodes;
    auto ds = db.query(
        QStringLiteral("SELECT ID, DISPLAY_NAME FROM FEATURE WHERE PARENT_HIERARCHY = ? ORDER BY ID"),
        { path });
    for (ds->first(); !ds->eof(); ds->next()) {
        FeatureNode n;
        n.id = ds->field(QStringLiteral("ID")).asInteger();
        n.displayName = ds->field(QStringLiteral("DISPLAY_NAME")).asString();
        nodes.append(n);
    }
    // Children are read only after the parent query has been walked; a node with id 7 under path
    // ';1' passes ';1;7' for its own children.
    for (FeatureNode& n : nodes)
        n.children = readBranches(db, path + QLatin1Char(';') + QString::number(n.id));
    return nodes;
}

} // namespace

QList<FeatureNode> ReadFeatureTree(ZoConnection& db)
{
    QList<FeatureNode> tops;
    auto ds = db.query(
        QStringLiteral("SELECT ID, DISPLAY_NAME FROM FEATURE WHERE PARENT_HIERARCHY IS NULL ORDER BY ID"));
    for (ds->first(); !ds->eof(); ds->next()) {
        FeatureNode n;
        n.id = ds->field(QStringLiteral("ID")).asInteger();
        n.displayName = ds->field(QStringLiteral("DISPLAY_NAME")).asString();
        tops.append(n);
    }
    for (FeatureNode& n : tops)
        n.children = readBranches(db, QLatin1Char(';') + QString::number(n.id));
    return tops;
}

int FeatureCount(ZoConnection& db)
{
    return db.queryValue(QStringLiteral("SELECT COUNT(*) FROM FEATURE")).toInt();
}

QVector<int> ReadPermittedLevels(ZoConnection& db, int featureId)
{
    const QVariant v
        = db.queryValue(QStringLiteral("SELECT USER_LEVEL_IDS FROM FEATURE WHERE ID = ?"), { featureId });
    TDynamicArrayInt ids;
    try {
        // A list that does not parse throws invalid_argument; it yields no ids instead.
        SplitToIntArray(v.toString(), ids);
    } catch (const std::invalid_argument&) {
        ids.clear();
    }
    return ids;
}

QString LevelName(ZoConnection& db, int levelId)
{
    return db.queryValue(QStringLiteral("SELECT NAME FROM USER_LEVEL WHERE ID = ?"), { levelId }).toString();
}

bool StorePermittedLevels(ZoConnection& db, int featureId, const QVector<int>& levelIds)
{
    // Zero rows updated still counts as success; only a failed execute returns false.
    return db.execute(QStringLiteral("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE ID = ?"),
               { IntArrayToStr(levelIds, QLatin1Char(';')), featureId })
        >= 0;
}

bool ApplyToSubFeatures(ZoConnection& db, int featureId)
{
    auto ds = db.query(
        QStringLiteral("SELECT PARENT_HIERARCHY, USER_LEVEL_IDS FROM FEATURE WHERE ID = ?"), { featureId });
    ds->first();
    // A failed query or an unknown id changes nothing.
    if (!ds->lastError().isEmpty() || ds->eof())
        return false;
    // For feature 4 under ';1' the path is ';1;4': the update reaches children at ';1;4' and
    // deeper rows at ';1;4;...', while the ';' before '%' keeps rows such as ';1;40' out.
    const QString path = ds->field(QStringLiteral("PARENT_HIERARCHY")).asString() + QLatin1Char(';')
        + QString::number(featureId);
    const ZoField levels = ds->field(QStringLiteral("USER_LEVEL_IDS"));
    // The path holds only digits and ';', so the pattern below has no wildcard but its own.
    return db.execute(QStringLiteral("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE PARENT_HIERARCHY = ? OR "
                                     "PARENT_HIERARCHY LIKE ?"),
               { levels.isNull() ? QVariant() : QVariant(levels.asString()), path,
                   path + QStringLiteral(";%") })
        >= 0;
}

} // namespace zo::sc
