/*
 * Reads the catalogue's id-and-name lists, one query each on the caller's connection. Every reader
 * goes through readList, which turns each row's ID and name column into an entry, in the order the
 * query gives.
 */
#include "inventory/core/ListReaders.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"

namespace zo::inv {

namespace {

// nameField lets a table whose name column is not NAME share the loop; the suppliers pass
// COMPANY_NAME.
zo::IdNameList readList(ZoConnection& c, const QString& sql, const QVariantList& params = {},
    const QString& nameField = QStringLiteral("NAME"))
{
    zo::IdNameList out;
    auto ds = c.query(sql, params);
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field(QStringLiteral("ID")).asInteger(), ds->field(nameField).asString() });
    return out;
}

} // namespace

zo::IdNameList ReadCategories(ZoConnection& c)
{
    // The top-level condition is SQL text with no parameters, so it is joined into the statement
    // as it stands.
    return readList(
        c, "SELECT ID, NAME FROM CATEGORY WHERE " + TopLevelCategoryCondition() + " ORDER BY NAME");
}

zo::IdNameList ReadSubCategories(ZoConnection& c, int categoryId)
{
    const SqlCondition sub = SubCategoryOfCondition(categoryId);
    // The sub-category condition carries its own bound parameters, passed with its SQL so the
    // parent id is never written into the statement text.
    return readList(c, "SELECT ID, NAME FROM CATEGORY WHERE " + sub.sql + " ORDER BY NAME", sub.params);
}

zo::IdNameList ReadBrands(ZoConnection& c)
{
    return readList(c, QStringLiteral("SELECT ID, NAME FROM BRAND ORDER BY NAME"));
}

zo::IdNameList ReadVehicleMakers(ZoConnection& c)
{
    return readList(c, QStringLiteral("SELECT ID, NAME FROM VEHICLE_MANUFACTURER ORDER BY NAME"));
}

zo::IdNameList ReadSuppliers(ZoConnection& c)
{
    return readList(c, QStringLiteral("SELECT ID, COMPANY_NAME FROM SUPPLIER ORDER BY COMPANY_NAME"), {},
        QStringLiteral("COMPANY_NAME"));
}

zo::IdNameList ReadCountries(ZoConnection& c)
{
    return readList(c, QStringLiteral("SELECT ID, NAME FROM COUNTRY ORDER BY NAME"));
}

} // namespace zo::inv
