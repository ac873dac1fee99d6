/*
 * Builds the SQL for the category, brand and vehicle master tables and runs their duplicate checks
 * and inserts through a ZoConnection, with every value bound as a parameter. The sub-category rule
 * is written once, in SubCategoryOfCondition, and reused by the row queries, the duplicate checks
 * and CategoryAndSubCategoryIds. CategoryParent applies the same rule in C++ to a value already
 * read. The checks give warning text or empty text, and the inserts give the new id, or a negative
 * id with the error copied out.
 */
#include "inventory/core/CatalogueLogic.h"

#include "dataaccess/Connection.h"
#include "inventory/core/ReadRows.h"

#include <algorithm>

namespace zo::inv {

namespace {

// True when queryValue yields a valid QVariant; each caller selects FIRST 1 ID, so one matching
// row is enough.
bool exists(ZoConnection& c, const QString& sql, const QVariantList& params)
{
    return c.queryValue(sql, params).isValid();
}

// A negative id marks a failed insert; the connection's error is copied only when error is
// non-null, and the 64-bit id is narrowed to int.
int insertReturning(ZoConnection& c, const QString& sql, const QVariantList& params, QString* error)
{
    const qint64 id = c.insertReturningId(sql, params);
    if (id < 0 && error)
        *error = c.lastError();
    return int(id);
}

} // namespace

QString TopLevelCategoryCondition()
{
    return QStringLiteral("(PARENT_HIERARCHY IS NULL OR PARENT_HIERARCHY = '')");
}

SqlCondition SubCategoryOfCondition(int parentId, const QString& sub)
{
    // The id is bound as text, so the match is exact text equality: for parentId 12 the value "12"
    // is bound, which a row holding "1" or "120" does not equal.
    return { sub + QStringLiteral(".PARENT_HIERARCHY = ?"), { QString::number(parentId) } };
}

QString SubCategoryJoinCondition(const QString& sub, const QString& parent)
{
    // The cast is written as the index on the category ids as text (IX_CATEGORY_ID_TEXT) has it,
    // so that the parent is found through that index.
    return QStringLiteral("CAST(%1.ID AS VARCHAR(11)) = %2.PARENT_HIERARCHY").arg(parent, sub);
}

std::optional<QVariantList> CategoryAndSubCategoryIds(ZoConnection& c, int categoryId, QString* error)
{
    // The category's own id goes first; the read then appends only its direct children, not deeper
    // levels.
    QVariantList ids { categoryId };
    const SqlCondition sub = SubCategoryOfCondition(categoryId);
    // On a failed read, the ids gathered so far are dropped and nullopt is returned.
    if (!ReadRows(c, QStringLiteral("SELECT ID FROM CATEGORY WHERE ") + sub.sql, sub.params, error,
            [&ids](const ZoRecord& row) { ids << row.field(0).asInteger(); }))
        return std::nullopt;
    return ids;
}

int ParentCategoryId(const QString& parentHierarchy)
{
    // Folds kNoParentCategory (-1) into 0, so this result cannot tell a top-level category from a
    // text that names no category.
    return std::max(CategoryParent(parentHierarchy), 0);
}

int CategoryParent(const QString& parentHierarchy)
{
    // The database compares texts as if padded with blanks: trailing blanks do not count there.
    QString text = parentHierarchy;
    // Only trailing blanks are removed: "12  " becomes "12", while " 12" keeps its leading blank.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (text.isEmpty())
        return kTopLevelCategory;
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    // The round trip through QString::number accepts only a plain positive id: "12" gives 12;
    // "012" parses to 12, but "12" differs from "012", so -1; "0" fails id > 0, so -1.
    return isNumber && id > 0 && QString::number(id) == text ? id : kNoParentCategory;
}

GridQuery CategoryRows()
{
    return { "SELECT ID, NAME, CODE, DESCRIPTION FROM CATEGORY WHERE " + TopLevelCategoryCondition()
            + " ORDER BY NAME",
        {}, QStringLiteral("CATEGORY") };
}

GridQuery SubCategoryRows(const QString& parentId)
{
    // A parentId that is not a number turns into 0, so the condition binds "0".
    const SqlCondition sub = SubCategoryOfCondition(parentId.toInt());
    return { "SELECT ID, NAME, CODE, DESCRIPTION, PARENT_HIERARCHY FROM CATEGORY WHERE " + sub.sql
            + " ORDER BY NAME",
        sub.params, QStringLiteral("CATEGORY") };
}

GridQuery BrandRows()
{
    return { QStringLiteral("SELECT ID, NAME, CODE FROM BRAND ORDER BY NAME"), {}, QStringLiteral("BRAND") };
}

GridQuery MakerRows()
{
    return { QStringLiteral("SELECT ID, NAME, CODE FROM VEHICLE_MANUFACTURER ORDER BY NAME"), {},
        QStringLiteral("VEHICLE_MANUFACTURER") };
}

GridQuery ModelRows(int makerId)
{
    return { QStringLiteral("SELECT ID, VC, NAME, CODE, ENGINE_CODE, RELEASE_YEAR FROM VEHICLE_MODEL "
                            "WHERE VEHICLE_MANUFACTURER_ID = ? ORDER BY NAME"),
        { makerId }, QStringLiteral("VEHICLE_MODEL") };
}

bool MasterDuplicateOnAdd(
    ZoConnection& c, MasterKind kind, const QString& name, const QString& code, const QString& parentId)
{
    switch (kind) {
    case MasterKind::Category:
        return exists(c,
            "SELECT FIRST 1 ID FROM CATEGORY WHERE NAME = ? OR (CODE = ? AND " + TopLevelCategoryCondition()
                + ")",
            { name, code });
    case MasterKind::SubCategory: {
        const SqlCondition sub = SubCategoryOfCondition(parentId.toInt());
        // The sub-category condition's bound id follows name and code, matching its place after
        // them in the statement.
        return exists(c, "SELECT FIRST 1 ID FROM CATEGORY WHERE NAME = ? OR (CODE = ? AND " + sub.sql + ")",
            QVariantList { name, code } + sub.params);
    }
    case MasterKind::Brand:
        return exists(
            c, QStringLiteral("SELECT FIRST 1 ID FROM BRAND WHERE NAME = ? OR CODE = ?"), { name, code });
    }
    // Reached only for a kind outside the three cases, which then counts as no duplicate.
    return false;
}

bool MasterDuplicateOnPost(ZoConnection& c, MasterKind kind, int rowId, const QString& name,
    const QString& code, const QString& parentId)
{
    switch (kind) {
    // Unlike the add check, the level rule here covers both name and code, and ID <> ? leaves out
    // the edited row, so saving it unchanged does not find itself.
    case MasterKind::Category:
        return exists(c,
            "SELECT FIRST 1 ID FROM CATEGORY WHERE (NAME = ? OR CODE = ?) AND " + TopLevelCategoryCondition()
                + " AND ID <> ?",
            { name, code, rowId });
    case MasterKind::SubCategory: {
        const SqlCondition sub = SubCategoryOfCondition(parentId.toInt());
        return exists(c,
            "SELECT FIRST 1 ID FROM CATEGORY WHERE (NAME = ? OR CODE = ?) AND " + sub.sql + " AND ID <> ?",
            QVariantList { name, code } + sub.params + QVariantList { rowId });
    }
    case MasterKind::Brand:
        return exists(c,
            QStringLiteral("SELECT FIRST 1 ID FROM BRAND WHERE (NAME = ? OR CODE = ?) AND ID <> ?"),
            { name, code, rowId });
    }
    return false;
}

QString MasterAddDuplicateMessage(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Category:
        return QStringLiteral("Category Name or Code already exists!");
    case MasterKind::SubCategory:
        return QStringLiteral("Category Name or Code already exists under currently selected category!");
    case MasterKind::Brand:
        return QStringLiteral("Brand Name or Code already exists!");
    }
    return {};
}

QString MasterPostDuplicateMessage(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Category:
        return QStringLiteral("Category Name or Code already exists!");
    case MasterKind::SubCategory:
        return QStringLiteral("Sub-Category Name or Code already exists under currently selected category!");
    case MasterKind::Brand:
        return QStringLiteral("Brand Name or Code already exists!");
    }
    return {};
}

int InsertCategory(ZoConnection& c, const QString& name, const QString& code, const QString& description,
    const QString& parentId, QString* error)
{
    // An empty parentId leaves PARENT_HIERARCHY out of the statement; any other text is stored as
    // given, without being checked against existing categories.
    if (parentId.isEmpty())
        return insertReturning(c,
            QStringLiteral("INSERT INTO CATEGORY (NAME, CODE, DESCRIPTION) VALUES (?, ?, ?) "
                           "RETURNING ID"),
            { name, code, description }, error);
    return insertReturning(c,
        QStringLiteral("INSERT INTO CATEGORY (NAME, CODE, DESCRIPTION, PARENT_HIERARCHY) "
                       "VALUES (?, ?, ?, ?) RETURNING ID"),
        { name, code, description, parentId }, error);
}

int InsertBrand(ZoConnection& c, const QString& name, const QString& code, QString* error)
{
    return insertReturning(c, QStringLiteral("INSERT INTO BRAND (NAME, CODE) VALUES (?, ?) RETURNING ID"),
        { name, code }, error);
}

// The checks run in a fixed order, and the first that fails is returned: a 12-character code
// already used by another maker reports that it exists, not that it is too long. rowId keeps the
// row's own name and code from counting against it.
QString CheckMaker(ZoConnection& c, int rowId, const QString& name, const QString& code)
{
    if (name.isEmpty())
        return QStringLiteral("The Manufacturer Name must not be empty!");
    if (code.isEmpty())
        return QStringLiteral("The Manufacturer Code must not be empty!");
    if (exists(c, QStringLiteral("SELECT FIRST 1 ID FROM VEHICLE_MANUFACTURER WHERE NAME = ? AND ID <> ?"),
            { name, rowId }))
        return QStringLiteral("The Manufacturer Name already exists!");
    if (exists(c, QStringLiteral("SELECT FIRST 1 ID FROM VEHICLE_MANUFACTURER WHERE CODE = ? AND ID <> ?"),
            { code, rowId }))
        return QStringLiteral("The Manufacturer Code already exists!");
    if (code.size() > 10)
        return QStringLiteral("The Manufacturer Code is too long!");
    return {};
}

QString CheckModel(ZoConnection& c, int rowId, const QString& name, const QString& code)
{
    if (name.isEmpty())
        return QStringLiteral("The Model Name must not be empty!");
    // Model names are checked across every maker, since no maker id is part of the query.
    if (exists(c, QStringLiteral("SELECT FIRST 1 ID FROM VEHICLE_MODEL WHERE NAME = ? AND ID <> ?"),
            { name, rowId }))
        return QStringLiteral("The Model Name already exists!");
    // The model code may be empty; only a non-empty code is checked for reuse.
    if (!code.isEmpty()
        && exists(c, QStringLiteral("SELECT FIRST 1 ID FROM VEHICLE_MODEL WHERE CODE = ? AND ID <> ?"),
            { code, rowId }))
        return QStringLiteral("The Model Code already exists!");
    if (code.size() > 10)
        return QStringLiteral("The Model Code is too long!");
    return {};
}

int InsertMaker(ZoConnection& c, const QString& name, const QString& code, QString* error)
{
    return insertReturning(c,
        QStringLiteral("INSERT INTO VEHICLE_MANUFACTURER (NAME, CODE) VALUES (?, ?) RETURNING ID"),
        { name, code }, error);
}

int InsertModel(ZoConnection& c, int makerId, const QString& name, const QString& code,
    const QString& engineCode, const QString& year, const QString& vc, QString* error)
{
    // The values follow the column list, so makerId is fifth and vc last; year is bound as the
    // text given.
    return insertReturning(c,
        QStringLiteral("INSERT INTO VEHICLE_MODEL (NAME, CODE, ENGINE_CODE, RELEASE_YEAR, "
                       "VEHICLE_MANUFACTURER_ID, VC) VALUES (?, ?, ?, ?, ?, ?) RETURNING ID"),
        { name, code, engineCode, year, makerId, vc }, error);
}

} // namespace zo::inv
