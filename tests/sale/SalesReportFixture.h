#pragma once
// The shop the sales report suites check against hand-computed figures. Rows are written
// straight into the suite's database with the times given (sales and their lines share their
// moment), so the reports' period edges are exercised to the second.
//
// Categories: Brakes (parent NULL) with the sub-category Pads; Filters (parent '', also a
// top-level category) with the sub-category Oil. One brand, Bosch.
// Products (cost price): pad = "Brake pad set" in Pads (30.00), filter = "Oil filter" in Oil
// (8.00), disc = "Brake disc" in Brakes (60.00).
// Customers: A "Ahmad Motor", B "Bengkel O'Neil"; sales to customer id 9999 have no customer row.
//
//   S1 2026-03-01 00:00:00 cash        pad    2 x 45.00  =  90.00
//   S2 2026-03-01 10:00:00 credit A    filter 3 x 12.50  =  37.50 + disc 1 x 100.00 = 137.50
//   S3 2026-03-15 12:00:00 credit B    pad    1 x 45.00  =  45.00
//   S4 2026-03-31 23:59:59 cash        disc   1 x 99.99  =  99.99
//   S5 2026-04-01 00:00:00 credit 9999 filter 4 x 12.50  =  50.00
//   S6 2025-12-31 23:59:59 cash        pad    1 x 40.00  =  40.00
//   CN1 2026-03-20 10:00:00 A returns from S2 filter 1 + disc 1: one credit note of two lines,
//       total 12.50 + 100.00 = 112.50, refunded 0 (credited to the account)
//   CN2 2026-04-02 09:00:00 B returns from S3 pad 1: total 45.00, refunded 45.00
//   CN3 2026-03-25 08:00:00 a discount of 10.00 to A (no sale line; not a return)
//
// Period sales (returns negative; every total is the sum of its rows):
//   Daily 2026-03-01..03-02: 03-01 Cash 90.00 | A credit 137.50; 03-02 nothing.   Grand 227.50
//   March 2026: Cash 90.00 + 99.99 = 189.99 | A credit 137.50, returned -112.50 = 25.00
//               | B credit 45.00.   Grand 189.99 + 25.00 + 45.00 = 259.99
//   April 2026: B returned -45.00 | Unknown credit 50.00.   Grand 5.00
//   Yearly 2025..2026: 2025 cash 40.00; 2026 cash 189.99, credit 137.50 + 45.00 + 50.00 = 232.50,
//               returned -112.50 - 45.00 = -157.50 (264.99).   Grand 40.00 + 264.99 = 304.99
// Sales by category, March 2026 (price sold x quantity):
//   Pads 90.00 + 45.00 = 135.00; Oil 37.50; Brakes 100.00 + 99.99 = 199.99; total 372.49
// Gross profit, by category, 2026-03-01..03-31 (cost = cost price x quantity):
//   Brakes > Pads: cost 3 x 30 = 90.00, revenue 135.00, profit 45.00
//   Filters > Oil: cost 3 x 8 = 24.00, revenue 37.50, profit 13.50
//   Brakes:        cost 2 x 60 = 120.00, revenue 199.99, profit 79.99
//   totals: cost 234.00, revenue 372.49, profit 138.49
// Gross profit by month 2026-03-15..2026-04-15 (every month touched; revenue = TOTAL_AMOUNT):
//   2026-03: cost 234.00, revenue 90.00 + 137.50 + 45.00 + 99.99 = 372.49
//   2026-04: cost 4 x 8 = 32.00, revenue 50.00
// Gross profit by year 2025-12-31..2026-01-01: 2025: cost 30.00, revenue 40.00;
//   2026: cost 234.00 + 32.00 = 266.00, revenue 372.49 + 50.00 = 422.49
// Product sales of pad 2026-03-01..2026-04-30: S1 2 x 45.00, S3 1 x 45.00: qty 3, amount 135.00

#include "dataaccess/Connection.h"
#include "tests/support/Catalogue.h"

#include <QDateTime>

namespace saletest {

struct SalesReportFixture {
    int brakes = 0, pads = 0, filters = 0, oil = 0, bosch = 0;
    int pad = 0, filter = 0, disc = 0;
    int customerA = 0, customerB = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
    int cn1 = 0, cn2 = 0, cn3 = 0;
    QString error;

    static constexpr int kUnknownCustomer = 9999;

    static QDateTime at(const char* text)
    {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    int insert(const QString& sql, const QVariantList& params)
    {
        const int id = zo::test::InsertId(sql, params);
        if (id <= 0 && error.isEmpty())
            error = zo::test::Shared()->lastError() + QStringLiteral("\n") + sql;
        return id;
    }

    int product(const char* description, int category, const char* cost)
    {
        return insert(QStringLiteral("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_MEASURE, "
                                     "COST_PRICE, MIN_PRICE) VALUES (?, ?, ?, 'PC', ?, 1)"),
            { QString::fromLatin1(description), category, bosch, QString::fromLatin1(cost) });
    }

    struct Line {
        int product;
        int qty;
        const char* price;
    };
    // A sale and its lines; the ids of the lines in lineIds.
    int sale(int customerId, bool credit, const char* when, const char* total, const QList<Line>& lines,
        QList<int>* lineIds = nullptr)
    {
        const int id
            = insert(QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                    "PAYMENT_TYPE, TOTAL_PAYMENT, DATE_TIME_UPDATED) "
                                    "VALUES (?, 'cashier', ?, 0, ?, ?, ?)"),
                { customerId, QString::fromLatin1(total), credit ? 1 : 0,
                    credit ? QStringLiteral("0") : QString::fromLatin1(total), at(when) });
        for (const Line& l : lines) {
            const int item = insert(QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, "
                                                   "PRICE_SOLD, DISCOUNT, DATE_TIME_UPDATED) "
                                                   "VALUES (?, ?, ?, ?, 0, ?)"),
                { id, l.product, l.qty, QString::fromLatin1(l.price), at(when) });
            if (lineIds)
                lineIds->append(item);
        }
        return id;
    }

    int creditNote(const char* when, const char* total, const char* refunded, const char* remark,
        const QList<QPair<int, int>>& returnedLines)
    {
        const int id = insert(
            QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK, "
                           "DATE_TIME_CREATED, DATE_TIME_UPDATED) VALUES (?, ?, 'cashier', ?, ?, ?)"),
            { QString::fromLatin1(total), QString::fromLatin1(refunded), QString::fromLatin1(remark),
                at(when), at(when) });
        for (const auto& [saleItem, qty] : returnedLines)
            insert(QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY, "
                                  "DATE_TIME_RETURNED, DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, ?)"),
                { saleItem, id, qty, at(when), at(when) });
        return id;
    }

    bool build()
    {
        using zo::test::AddCategory;
        brakes = AddCategory(QStringLiteral("Brakes"), QStringLiteral("BR"));
        pads = AddCategory(QStringLiteral("Pads"), QStringLiteral("PD"), QString::number(brakes));
        filters
            = insert(QStringLiteral("INSERT INTO CATEGORY (NAME, CODE, PARENT_HIERARCHY) VALUES (?, ?, '')"),
                { QStringLiteral("Filters"), QStringLiteral("FL") });
        oil = AddCategory(QStringLiteral("Oil"), QStringLiteral("OL"), QString::number(filters));
        bosch = zo::test::AddBrand(QStringLiteral("Bosch"), QStringLiteral("BO"));
        pad = product("Brake pad set", pads, "30.00");
        filter = product("Oil filter", oil, "8.00");
        disc = product("Brake disc", brakes, "60.00");
        customerA = zo::test::AddCustomer(QStringLiteral("Ahmad Motor"));
        customerB = zo::test::AddCustomer(QStringLiteral("Bengkel O'Neil"));

        QList<int> s2Lines, s3Lines;
        s1 = sale(-1, false, "2026-03-01 00:00:00", "90.00", { { pad, 2, "45.00" } });
        s2 = sale(customerA, true, "2026-03-01 10:00:00", "137.50",
            { { filter, 3, "12.50" }, { disc, 1, "100.00" } }, &s2Lines);
        s3 = sale(customerB, true, "2026-03-15 12:00:00", "45.00", { { pad, 1, "45.00" } }, &s3Lines);
        s4 = sale(-1, false, "2026-03-31 23:59:59", "99.99", { { disc, 1, "99.99" } });
        s5 = sale(kUnknownCustomer, true, "2026-04-01 00:00:00", "50.00", { { filter, 4, "12.50" } });
        s6 = sale(-1, false, "2025-12-31 23:59:59", "40.00", { { pad, 1, "40.00" } });
        cn1 = creditNote(
            "2026-03-20 10:00:00", "112.50", "0", "Wrong parts", { { s2Lines[0], 1 }, { s2Lines[1], 1 } });
        cn2 = creditNote("2026-04-02 09:00:00", "45.00", "45.00", "Not needed", { { s3Lines[0], 1 } });
        cn3 = creditNote("2026-03-25 08:00:00", "10.00", "0", "Loyal customer discount", { { -1, 0 } });
        insert(
            QStringLiteral("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, "
                           "DATE_RECEIVED, CREDIT_NOTE_ID, DATE_TIME_UPDATED) VALUES (?, 10, 15, ?, ?, ?)"),
            { customerA, at("2026-03-25 08:00:00"), cn3, at("2026-03-25 08:00:00") });
        return error.isEmpty();
    }
};

} // namespace saletest
