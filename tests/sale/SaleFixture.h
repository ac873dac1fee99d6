#pragma once
// A small shop for the sale suites, written straight into the test database.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoInHeader.h"
#include "tests/support/TestSupport.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace saletest {

inline ZoConnection* db() { return zo::test::Shared(); }

// A suite's message recorder and fresh database, with zoInventory loaded once the database is open.
struct ShopDatabase {
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;

    bool open()
    {
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        if (!fx->ok)
            return false;
        zoIn::binding().load();
        return true;
    }
};

inline int insert(const QString& sql, const QVariantList& params)
{
    return int(db()->insertReturningId(sql + QStringLiteral(" RETURNING ID"), params));
}

inline int category(const QString& name, const QString& code, const QVariant& parent = QVariant())
{
    return insert(QStringLiteral("INSERT INTO CATEGORY (NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, ?)"),
                  { name, code, parent.isValid() ? parent.toString() : QVariant(QMetaType(QMetaType::QString)) });
}

inline int brand(const QString& name, const QString& code)
{
    return insert(QStringLiteral("INSERT INTO BRAND (NAME, CODE) VALUES (?, ?)"), { name, code });
}

inline int maker(const QString& name) { return insert(QStringLiteral("INSERT INTO VEHICLE_MANUFACTURER (NAME) VALUES (?)"), { name }); }

inline int model(int makerId, const QString& name)
{
    return insert(QStringLiteral("INSERT INTO VEHICLE_MODEL (VEHICLE_MANUFACTURER_ID, NAME, CODE, RELEASE_YEAR) VALUES (?, ?, 'C', '2001')"),
                  { makerId, name });
}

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

inline int product(const Product& p)
{
    return insert(QStringLiteral("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, VENDOR_PART_ID, FOR_VEHICLE_IDS, "
                                 "UNIT_PRICE, MIN_PRICE, TAG_PRICE, COST_PRICE, USER_REMARK, UNIT_MEASURE) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '50.00', ?, 'PC')"),
                  { p.description, p.categoryId, p.brandId, p.vendorPartId, p.fits.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.fits),
                    p.unitPrice, p.minPrice, p.tagPrice, p.userRemark });
}

inline void units(int productId, int n)
{
    for (int i = 0; i < n; ++i)
        db()->execute(QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, 1)"), { productId });
}

inline int customer(const QString& name)
{
    return insert(QStringLiteral("INSERT INTO CUSTOMER (COMPANY_NAME) VALUES (?)"), { name });
}

// A past sale of one line to the customer.
inline void pastSale(int customerId, int productId, const QString& price, const QString& when)
{
    const int sale = insert(QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                                           "DATE_TIME_UPDATED) VALUES (?, 'admin', ?, 0, 1, ?)"),
                           { customerId, price, QDateTime::fromString(when, Qt::ISODate) });
    db()->execute(QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) VALUES (?, ?, 1, ?, 0)"),
                  { sale, productId, price });
}

}  // namespace saletest
