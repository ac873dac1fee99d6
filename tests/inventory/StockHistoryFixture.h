#pragma once
// One product's stock history over the end of 10 March 2026, written row by row at chosen
// moments, with the count it has in stock now (7 units). Each event with the count right after
// it, as the suites check it:
//
//   03-10 09:00:00  Add Stock +10 (movement, BALANCE_QTY 10)              10
//   03-10 10:00:00  Sale 3 (sale A)                                         7
//   03-10 12:00:00  Remove Stock -2 (movement, BALANCE_QTY 5)               5
//   03-10 12:00:00  Sale 1 (sale B), written after the removal, same second 4
//   03-10 15:30:00  Sale Return 2 of sale A (credit note)                   6
//   03-10 23:59:59  Stock Return 1 to the supplier (debit note)             5
//   03-11 00:00:00  Sale 2 (sale C)                                         3
//   03-11 00:00:01  Add Stock +4 (movement, BALANCE_QTY 7)                  7   (= units now)
//
// So the count at 08:59:59 is 0; at 10:00:00 and 11:59:59 it is 7; at 12:00:00 it is 4 (the sale
// of that second counts although the removal's BALANCE_QTY says 5); at 23:59:58 it is 6; at
// 23:59:59 it is 5 (the day's end takes the debit note, not the sale at midnight); at 03-11
// 00:00:00 it is 3; from 00:00:01 on it is 7.

#include "tests/support/Catalogue.h"

#include <QDateTime>

namespace zo::test {

struct StockHistoryFixture {
    int category = 0, subCategory = 0, brand = 0; // the product's place in the Stock window's tree
    int product = 0;
    int supplier = 0;
    int customer = 0;
    int saleA = 0, saleB = 0, saleC = 0;
    int creditNote = 0, debitNote = 0;

    static QDateTime at(const char* text)
    {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    int movement(const char* when, int qty, int balance, const QString& invoiceNo, const QString& remark)
    {
        return InsertId(QStringLiteral("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, "
                                       "USER_ID, INVOICE_NO, REMARK, BALANCE_QTY, DATE_TIME_CREATED) "
                                       "VALUES (?, ?, ?, 'clerk', ?, ?, ?, ?)"),
            { product, supplier, qty, qty < 0 ? NullText() : QVariant(invoiceNo), remark.toUtf8(), balance,
                at(when) });
    }
    int sale(const char* when, int qty, int customerId, const QString& cashName)
    {
        const int sale = InsertId(
            QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                           "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, 'cashier', ?, 0, 0, ?, ?)"),
            { customerId, qty * 20.0, cashName, at(when) });
        InsertId(QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                                "VALUES (?, ?, ?, '20.00', '0.00')"),
            { sale, product, qty });
        return sale;
    }

    explicit StockHistoryFixture(const QString& name)
    {
        category = AddCategory(name + " cat", "H" + name.left(1));
        subCategory = AddCategory(name + " sub", "S" + name.left(1), category);
        brand = AddBrand(name + " brand", "B" + name.left(1));
        supplier = AddSupplier("O'Neil Parts", "ON");
        customer = AddCustomer("Kedai Ah Seng");
        product = AddProduct(subCategory, brand, name, ";" + QString::number(supplier));

        movement("2026-03-10 09:00:00", 10, 10, QStringLiteral("INV-77"), QStringLiteral("arrived"));
        saleA = sale("2026-03-10 10:00:00", 3, customer, QString());
        movement("2026-03-10 12:00:00", -2, 5, QString(), QStringLiteral("damaged"));
        saleB = sale("2026-03-10 12:00:00", 1, -1, QStringLiteral("Walk-in"));
        creditNote = InsertId(QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, "
                                             "DATE_TIME_CREATED) VALUES ('40.00', '40.00', 'clerk', ?)"),
            { at("2026-03-10 15:30:00") });
        const int saleItemA = Count(QStringLiteral("SELECT ID FROM SALE_ITEM WHERE SALE_ID = ?"), { saleA });
        InsertId(QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY, "
                                "DATE_TIME_RETURNED) VALUES (?, ?, 2, ?)"),
            { saleItemA, creditNote, at("2026-03-10 15:30:00") });
        debitNote = InsertId(QStringLiteral("INSERT INTO DEBIT_NOTE (SUPPLIER_ID, USER_ID, TOTAL, REMARK, "
                                            "DATE_TIME_CREATED) VALUES (?, 'keeper', '10.00', ?, ?)"),
            { supplier, QByteArray("wrong size\r\n"), at("2026-03-10 23:59:59") });
        InsertId(QStringLiteral("INSERT INTO DEBIT_NOTE_ITEM (DEBIT_NOTE_ID, PRODUCT_ID, QUANTITY, "
                                "PRODUCT_VALUE) VALUES (?, ?, 1, '10.00')"),
            { debitNote, product });
        saleC = sale("2026-03-11 00:00:00", 2, customer, QString());
        movement("2026-03-11 00:00:01", 4, 7, QStringLiteral("INV-78"), QString());
        AddUnits(product, 7);
    }
};

} // namespace zo::test
