#pragma once
// The catalogue builders of every suite: rows written straight into the shared test database
// with bound statements, each returning the new row's id.

#include "dataaccess/Connection.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zo::test {

inline QVariant NullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Runs an INSERT and returns the new id (" RETURNING ID" is added when the statement lacks it);
// -1 with a warning when the insert fails.
inline int InsertId(const QString& sql, const QVariantList& params)
{
    const QString statement = sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)
        ? sql
        : sql + QStringLiteral(" RETURNING ID");
    const qint64 id = Shared()->insertReturningId(statement, params);
    if (id < 0)
        qWarning("fixture insert failed: %s", qPrintable(Shared()->lastError()));
    return int(id);
}

inline int Count(const QString& sql, const QVariantList& params = {})
{
    return Shared()->queryValue(sql, params).toInt();
}

// A category; parent is the parent's id as text (none: a top-level category with a NULL parent).
inline int AddCategory(const QString& name, const QString& code, const QVariant& parent = QVariant())
{
    return InsertId(QStringLiteral("INSERT INTO CATEGORY (NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, ?)"),
        { name, code, parent.isValid() ? QVariant(parent.toString()) : NullText() });
}

inline int AddBrand(const QString& name, const QString& code)
{
    return InsertId(QStringLiteral("INSERT INTO BRAND (NAME, CODE) VALUES (?, ?)"), { name, code });
}

inline int AddMaker(const QString& name)
{
    return InsertId(QStringLiteral("INSERT INTO VEHICLE_MANUFACTURER (NAME) VALUES (?)"), { name });
}

inline int AddModel(int makerId, const QString& name)
{
    return InsertId(
        QStringLiteral("INSERT INTO VEHICLE_MODEL (VEHICLE_MANUFACTURER_ID, NAME, CODE, RELEASE_YEAR) "
                       "VALUES (?, ?, 'C', '2001')"),
        { makerId, name });
}

inline int AddSupplier(const QString& name, const QString& code = QString())
{
    return InsertId(
        QStringLiteral("INSERT INTO SUPPLIER (COMPANY_NAME, SUPPLIER_CODE) VALUES (?, ?)"), { name, code });
}

// A customer; the code, first address line and city are NULL when not given.
inline int AddCustomer(const QString& name, const QString& code = QString(),
    const QString& address = QString(), const QString& city = QString())
{
    auto text = [](const QString& t) { return t.isNull() ? NullText() : QVariant(t); };
    return InsertId(
        QStringLiteral(
            "INSERT INTO CUSTOMER (COMPANY_NAME, CUSTOMER_CODE, ADDRESS_LINE1, CITY) VALUES (?, ?, ?, ?)"),
        { name, text(code), text(address), text(city) });
}

// A product as the counter sees it: prices, vendor part id and the vehicles it fits.
struct Product {
    QString description;
    int categoryId = 0;
    int brandId = 0;
    QString vendorPartId;
    QString fits;
    QString unitPrice = QStringLiteral("100.00");
    QString minPrice = QStringLiteral("90.00");
    QString tagPrice = QStringLiteral("120.00");
    QString userRemark;
};

inline int AddProduct(const Product& p)
{
    return InsertId(
        QStringLiteral(
            "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, VENDOR_PART_ID, FOR_VEHICLE_IDS, "
            "UNIT_PRICE, MIN_PRICE, TAG_PRICE, COST_PRICE, USER_REMARK, UNIT_MEASURE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '50.00', ?, 'PC')"),
        { p.description, p.categoryId, p.brandId, p.vendorPartId,
            p.fits.isNull() ? NullText() : QVariant(p.fits), p.unitPrice, p.minPrice, p.tagPrice,
            p.userRemark });
}

// A product as the stock windows see it: its suppliers and, when given, its own id.
inline int AddProduct(int categoryId, int brandId, const QString& description,
    const QString& supplierIds = QString(), const QVariant& id = QVariant())
{
    return InsertId(
        QStringLiteral("INSERT INTO PRODUCT (ID, CATEGORY_ID, BRAND_ID, DESCRIPTION, SUPPLIER_IDS, "
                       "UNIT_MEASURE, COST_PRICE, MIN_PRICE) VALUES (?, ?, ?, ?, ?, 'PC', 10, 12)"),
        { id, categoryId, brandId, description, supplierIds });
}

// n stock units of the product from supplier 1.
inline void AddUnits(int productId, int n)
{
    for (int i = 0; i < n; ++i)
        Shared()->execute(QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, 1)"),
            { productId });
}

// A past cash-or-account sale of one unit of the product to the customer, at when (ISO text).
inline void AddPastSale(int customerId, int productId, const QString& price, const QString& when)
{
    const int sale = InsertId(
        QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                       "DATE_TIME_UPDATED) VALUES (?, 'admin', ?, 0, 1, ?)"),
        { customerId, price, QDateTime::fromString(when, Qt::ISODate) });
    Shared()->execute(
        QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                       "VALUES (?, ?, 1, ?, 0)"),
        { sale, productId, price });
}

} // namespace zo::test
