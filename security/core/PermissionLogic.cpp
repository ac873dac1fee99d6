#include "security/core/PermissionLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "security/core/ScGeneral.h"

#include <stdexcept>

namespace zo::sc {

namespace {

QList<FeatureNode> readBranches(const QString& path)
{
    QList<FeatureNode> nodes;
    auto ds = Db()->query(
        QStringLiteral("SELECT ID, DISPLAY_NAME FROM FEATURE WHERE PARENT_HIERARCHY = ? ORDER BY ID"), { path });
    for (ds->first(); !ds->eof(); ds->next()) {
        FeatureNode n;
        n.id = ds->field(QStringLiteral("ID")).asInteger();
        n.displayName = ds->field(QStringLiteral("DISPLAY_NAME")).asString();
        nodes.append(n);
    }
    for (FeatureNode& n : nodes)
        n.children = readBranches(path + QLatin1Char(';') + QString::number(n.id));
    return nodes;
}

}  // namespace

QList<FeatureNode> ReadFeatureTree()
{
    QList<FeatureNode> tops;
    auto ds = Db()->query(
        QStringLiteral("SELECT ID, DISPLAY_NAME FROM FEATURE WHERE PARENT_HIERARCHY IS NULL ORDER BY ID"));
    for (ds->first(); !ds->eof(); ds->next()) {
        FeatureNode n;
        n.id = ds->field(QStringLiteral("ID")).asInteger();
        n.displayName = ds->field(QStringLiteral("DISPLAY_NAME")).asString();
        tops.append(n);
    }
    for (FeatureNode& n : tops)
        n.children = readBranches(QLatin1Char(';') + QString::number(n.id));
    return tops;
}

int FeatureCount()
{
    return Db()->queryValue(QStringLiteral("SELECT COUNT(*) FROM FEATURE")).toInt();
}

QVector<int> ReadPermittedLevels(int featureId)
{
    const QVariant v = Db()->queryValue(QStringLiteral("SELECT USER_LEVEL_IDS FROM FEATURE WHERE ID = ?"), { featureId });
    TDynamicArrayInt ids;
    try {
        SplitToIntArray(v.toString(), ids);
    } catch (const std::invalid_argument&) {
        ids.clear();
    }
    return ids;
}

QString LevelName(int levelId)
{
    return Db()->queryValue(QStringLiteral("SELECT NAME FROM USER_LEVEL WHERE ID = ?"), { levelId }).toString();
}

bool StorePermittedLevels(int featureId, const QVector<int>& levelIds)
{
    return Db()->execute(QStringLiteral("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE ID = ?"),
               { IntArrayToStr(levelIds, QLatin1Char(';')), featureId }) >= 0;
}

bool ApplyToSubFeatures(int featureId)
{
    auto ds = Db()->query(QStringLiteral("SELECT PARENT_HIERARCHY, USER_LEVEL_IDS FROM FEATURE WHERE ID = ?"), { featureId });
    ds->first();
    if (!ds->lastError().isEmpty() || ds->eof())
        return false;
    const QString path = ds->field(QStringLiteral("PARENT_HIERARCHY")).asString() + QLatin1Char(';') + QString::number(featureId);
    const ZoField levels = ds->field(QStringLiteral("USER_LEVEL_IDS"));
    // The path holds only digits and ';', so the pattern below has no wildcard but its own.
    return Db()->execute(
               QStringLiteral("UPDATE FEATURE SET USER_LEVEL_IDS = ? WHERE PARENT_HIERARCHY = ? OR PARENT_HIERARCHY LIKE ?"),
               { levels.isNull() ? QVariant() : QVariant(levels.asString()), path, path + QStringLiteral(";%") }) >= 0;
}

}  // namespace zo::sc
