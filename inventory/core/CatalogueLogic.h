#pragma once
// Categories, sub-categories and brands (Master Table) and vehicle makers and models: the
// uniqueness rules and the inserts.
//
// A sub-category's PARENT_HIERARCHY is its parent's id as text and matches that parent exactly;
// a top-level category has it NULL or empty.

#include <QString>
#include <QVariantList>

#include <optional>

class ZoConnection;

namespace zo::inv {

enum class MasterKind { Category, SubCategory, Brand };

// The condition that a CATEGORY row is a top-level category (parent NULL or empty), in parentheses.
QString TopLevelCategoryCondition();

// A condition with its bound parameters.
struct SqlCondition {
    QString sql;
    QVariantList params;
};
// The condition that a CATEGORY row (the table or its alias `sub`) is a sub-category of the
// category parentId: its PARENT_HIERARCHY equals that id as text, with the id bound. "12" belongs
// to category 12 only, never to category 1; NULL, empty or any other text belongs to none.
SqlCondition SubCategoryOfCondition(int parentId, const QString& sub = QStringLiteral("CATEGORY"));
// The same rule between two CATEGORY rows of one statement (a join): `sub` is a sub-category of
// `parent`.
QString SubCategoryJoinCondition(const QString& sub, const QString& parent);
// The id of the category and the ids of its sub-categories, read now (the category's first).
// nullopt, with *error set when given, when the read fails.
std::optional<QVariantList> CategoryAndSubCategoryIds(
    ZoConnection& c, int categoryId, QString* error = nullptr);
// The same rule for a PARENT_HIERARCHY already read: the id of the category it names, or 0 for a
// top-level category (NULL or empty) and for a text that is not an id's text (" 12", "012").
// Trailing blanks do not count, as in the database's comparison of texts.
int ParentCategoryId(const QString& parentHierarchy);
// The same rule telling the two kinds of 0 apart: kTopLevelCategory for a top-level category
// (NULL, empty or blanks only, as TopLevelCategoryCondition finds it), the parent's id for a
// sub-category, kNoParentCategory for a text that names no category (" 12", "012"), which is
// neither a top-level category nor a sub-category of any.
inline constexpr int kTopLevelCategory = 0;
inline constexpr int kNoParentCategory = -1;
int CategoryParent(const QString& parentHierarchy);

// The rows a window edits in a grid: the statement with its parameters, and the table the edits
// are saved to. Ordered by name.
struct GridQuery {
    QString sql;
    QVariantList params;
    QString table;
};
// Master Table: top-level categories (ID, NAME, CODE, DESCRIPTION), the sub-categories of one
// category (also PARENT_HIERARCHY) and brands (ID, NAME, CODE).
GridQuery CategoryRows();
GridQuery SubCategoryRows(const QString& parentId);
GridQuery BrandRows();
// Vehicle: makers (ID, NAME, CODE) and the models of one maker (ID, VC, NAME, CODE, ENGINE_CODE,
// RELEASE_YEAR).
GridQuery MakerRows();
GridQuery ModelRows(int makerId);

// Adding a row: for categories and sub-categories a name used by any category blocks, a code
// only among the rows of the same parent (top level, or parentId). Brands: name or code.
bool MasterDuplicateOnAdd(
    ZoConnection& c, MasterKind kind, const QString& name, const QString& code, const QString& parentId);
// Saving an edited row: another row (not rowId) of the same level with that name or code.
bool MasterDuplicateOnPost(ZoConnection& c, MasterKind kind, int rowId, const QString& name,
    const QString& code, const QString& parentId);

// The duplicate messages of the Master Table.
QString MasterAddDuplicateMessage(MasterKind kind);
QString MasterPostDuplicateMessage(MasterKind kind);

// Inserts; the new id, or -1 with *error set.
int InsertCategory(ZoConnection& c, const QString& name, const QString& code, const QString& description,
    const QString& parentId, QString* error);
int InsertBrand(ZoConnection& c, const QString& name, const QString& code, QString* error);

// Vehicle makers and models. Each check gives the warning that refuses the row, or empty text.
// rowId is the row's own id when it already exists (-1 for a new row).
QString CheckMaker(ZoConnection& c, int rowId, const QString& name, const QString& code);
QString CheckModel(ZoConnection& c, int rowId, const QString& name, const QString& code);
int InsertMaker(ZoConnection& c, const QString& name, const QString& code, QString* error);
int InsertModel(ZoConnection& c, int makerId, const QString& name, const QString& code,
    const QString& engineCode, const QString& year, const QString& vc, QString* error);

} // namespace zo::inv
