#pragma once
// A fresh embedded database for the customer suites, and small writers of ledger rows.

#include "dataaccess/Connection.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace custtest {

using zo::test::AddCustomer;
using zo::test::db;

inline int insert(const QString& sql, const QVariantList& params)
{
    return int(db().insertReturningId(sql + QStringLiteral(" RETURNING ID"), params));
}

// A credit sale of the customer: the SALE row and its ACCOUNT_RECEIVABLE row, created a minute ago
// so that a receipt written now comes strictly after it.
inline int creditSale(int customerId, const QString& amount)
{
    const QDateTime when = QDateTime::currentDateTime().addSecs(-60);
    const int sale = insert(QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                           "PAYMENT_TYPE, TOTAL_PAYMENT) VALUES (?, 'admin', ?, 0, 1, 0)"),
        { customerId, amount });
    insert(QStringLiteral("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                          "VALUES (?, ?, ?, ?)"),
        { sale, customerId, amount, when });
    return sale;
}

// The rows of a query, each as its fields joined by '|'.
inline QStringList rows(const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    auto ds = db().query(sql, params);
    for (ds->first(); !ds->eof(); ds->next()) {
        QStringList f;
        for (int i = 0; i < ds->fieldCount(); ++i)
            f << ds->field(i).asString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

inline int count(const QString& table)
{
    return db().queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace custtest
