#pragma once
// The feature tree and the permitted user levels of each feature.

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sc {

struct FeatureNode {
    int id = 0;
    QString displayName;
    QList<FeatureNode> children;
};

// Every top feature with its branches, depth first.
QList<FeatureNode> ReadFeatureTree(ZoConnection& db);
int FeatureCount(ZoConnection& db);
// The permitted level ids of a feature in list order; a damaged list reads as empty.
QVector<int> ReadPermittedLevels(ZoConnection& db, int featureId);
// The name of a level, empty when it no longer exists.
QString LevelName(ZoConnection& db, int levelId);
// Stores the permitted levels of one feature (";1;3", empty for none).
bool StorePermittedLevels(ZoConnection& db, int featureId, const QVector<int>& levelIds);
// Gives every feature below this one its stored permitted levels.
bool ApplyToSubFeatures(ZoConnection& db, int featureId);

} // namespace zo::sc
