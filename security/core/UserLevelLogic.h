#pragma once
// User levels: reading them, and adding, renaming and deleting one. A level name is required
// and never shared by two levels.

#include <QString>
#include <QVector>

namespace zo::sc {

struct UserLevelRow {
    int id = 0;
    QString name;
};

enum class LevelSave { Saved, NameTaken, Failed };
enum class LevelOrder { ById, ByName };

// Every level, in the order asked.
QVector<UserLevelRow> ReadUserLevels(LevelOrder order);
// Adds a level; *newId gets its id when saved.
LevelSave AddUserLevel(const QString& name, int* newId);
// Renames a level, unless another level has that name.
LevelSave RenameUserLevel(int id, const QString& name);
bool DeleteUserLevel(int id);

}  // namespace zo::sc
