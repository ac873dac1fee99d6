/*
 * Reads and edits USER_LEVEL rows; adding and renaming first count clashing names and only then
 * write, reporting a failed query as Failed, a clash as NameTaken and a written row as Saved.
 */
#include "security/core/UserLevelLogic.h"

#include "dataaccess/Connection.h"

namespace zo::sc {

QVector<UserLevelRow> ReadUserLevels(ZoConnection& db, LevelOrder order)
{
    QVector<UserLevelRow> levels;
    auto ds = db.query(order == LevelOrder::ByName
            ? QStringLiteral("SELECT ID, NAME FROM USER_LEVEL ORDER BY NAME")
            : QStringLiteral("SELECT ID, NAME FROM USER_LEVEL ORDER BY ID"));
    for (ds->first(); !ds->eof(); ds->next())
        levels.append(
            { ds->field(QStringLiteral("ID")).asInteger(), ds->field(QStringLiteral("NAME")).asString() });
    return levels;
}

LevelSave AddUserLevel(ZoConnection& db, const QString& name, int* newId)
{
    const QVariant count
        = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM USER_LEVEL WHERE NAME = ?"), { name });
    // An invalid value means the count query failed, not that the name is free.
    if (!count.isValid())
        return LevelSave::Failed;
    if (count.toInt() != 0)
        return LevelSave::NameTaken;
    // A negative id means the insert failed; *newId is left untouched in that case.
    const qint64 id = db.insertReturningId(
        QStringLiteral("INSERT INTO USER_LEVEL (NAME) VALUES (?) RETURNING ID"), { name });
    if (id < 0)
        return LevelSave::Failed;
    if (newId)
        *newId = int(id);
    return LevelSave::Saved;
}

LevelSave RenameUserLevel(ZoConnection& db, int id, const QString& name)
{
    // Another level of that name: a level is never renamed to it.
    const QVariant others = db.queryValue(
        QStringLiteral("SELECT COUNT(*) FROM USER_LEVEL WHERE NAME = ? AND ID <> ?"), { name, id });
    if (!others.isValid())
        return LevelSave::Failed;
    if (others.toInt() != 0)
        return LevelSave::NameTaken;
    // Because its own id is excluded above, a level can be saved under its current name; a failed
    // update gives Failed.
    return db.execute(QStringLiteral("UPDATE USER_LEVEL SET NAME = ? WHERE ID = ?"), { name, id }) < 0
        ? LevelSave::Failed
        : LevelSave::Saved;
}

bool DeleteUserLevel(ZoConnection& db, int id)
{
    // Deleting an unknown id still returns true; only a failed execute returns false.
    return db.execute(QStringLiteral("DELETE FROM USER_LEVEL WHERE ID = ?"), { id }) >= 0;
}

} // namespace zo::sc
