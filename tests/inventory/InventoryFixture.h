/*
 * Inserts catalogue rows (categories, brands, suppliers, products) into the shared test connection
 * with bound parameters and returns each new id. Every Add function goes through insertId, which
 * relies on RETURNING ID so that the generated key comes back from the same statement. Count reads
 * a single value back for the checks.
 */
#pragma once
// Rows for the inventory suites: a small catalogue written with bound statements.

#include "dataaccess/Connection.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace zo::test {

// A negative id is taken as a failed insert. It is logged with the connection's last error and
// still returned, so the caller's QCOMPARE shows the failure.
inline int insertId(const QString& sql, const QVariantList& params)
{
    const qint64 id = Shared()->insertReturningId(sql, params);
    if (id < 0)
        qWarning("fixture insert failed: %s", qPrintable(Shared()->lastError()));
    return int(id);
}

// An empty parent QVariant binds NULL. The cases store the parent category's id as text in
// PARENT_HIERARCHY.
inline int AddCategory(const QString& name, const QString& code, const QVariant& parent = QVariant())
{
    return insertId("INSERT INTO CATEGORY (NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, ?) RETURNING ID",
                    { name, code, parent });
}

inline int AddBrand(const QString& name, const QString& code)
{
    return insertId("INSERT INTO BRAND (NAME, CODE) VALUES (?, ?) RETURNING ID", { name, code });
}

inline int AddSupplier(const QString& name, const QString& code = QString())
{
    return insertId("INSERT INTO SUPPLIER (COMPANY_NAME, SUPPLIER_CODE) VALUES (?, ?) RETURNING ID", { name, code });
}

// A given id is written as it is, and an empty one binds NULL. Unit, cost and minimum price are
// always 'PC', 10 and 12.
inline int AddProduct(int categoryId, int brandId, const QString& description, const QString& supplierIds = QString(),
                      const QVariant& id = QVariant())
{
    return insertId("INSERT INTO PRODUCT (ID, CATEGORY_ID, BRAND_ID, DESCRIPTION, SUPPLIER_IDS, UNIT_MEASURE, COST_PRICE, "
                    "MIN_PRICE) VALUES (?, ?, ?, ?, ?, 'PC', 10, 12) RETURNING ID",
                    { id, categoryId, brandId, description, supplierIds });
}

// Returns the first value of the result as an int. It serves for COUNT(*) and also for reading a
// single ID.
inline int Count(const QString& sql, const QVariantList& params = {})
{
    return Shared()->queryValue(sql, params).toInt();
}

}  // namespace zo::test
