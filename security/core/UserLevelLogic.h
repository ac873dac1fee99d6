#pragma once
// User levels: reading them, and adding, renaming and deleting one. A level name is required
// and never shared by two levels.

#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sc {

struct UserLevelRow {
    int id = 0;
    QString name;
};

enum class LevelSave { Saved, NameTaken, Failed };
enum class LevelOrder { ById, ByName };

// Every level, in the order asked.
QVector<UserLevelRow> ReadUserLevels(ZoConnection& db, LevelOrder order);
// Adds a level; *newId gets its id when saved.
LevelSave AddUserLevel(ZoConnection& db, const QString& name, int* newId);
// Renames a level, unless another level has that name.
LevelSave RenameUserLevel(ZoConnection& db, int id, const QString& name);
bool DeleteUserLevel(ZoConnection& db, int id);

} // namespace zo::sc
