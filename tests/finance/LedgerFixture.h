#pragma once
// The month-end ledger the finance suites check against hand-computed values: two customers with
// credit sales over January to March 2024 (interleaved by id, one stamped at midnight on the first
// of February, one receivable row that is not a credit sale), payments in cash and by cheque, a
// post-dated cheque received in February and dated in March, and credit notes. Invoices and
// closings are not part of it: the suites make them through the finance logic.
//
// Every receipt carries the outstanding balance after it, as the ledger rule computes it:
//
//   A  Jan 05 sale 1,000.00   Jan 20 sale 250.50   Jan 25 cash -300.00 (950.50)
//      Feb 01 00:00:00 sale 400.00   Feb 10 cheques 100234, 100235 -700.00 (650.50)
//      Feb 15 credit note -50.25 (600.25)   Feb 20 post-dated cheque 200111 for Mar 15 -600.00 (0.25)
//      Mar 02 sale 800.00   Mar 10 row with SALE_ID 0 (999.00)   Mar 15 cash -100.00 (700.25)
//      Mar 28 sale 199.99   Mar 31 18:00 cash -50.00 (850.24)
//   B  Jan 06 sale 500.00   Feb 03 sale 120.00   Feb 05 cash -500.00 (120.00)
//      Mar 05 sale 75.00   Mar 20 credit note -100.00 (95.00)

#include "dataaccess/Connection.h"
#include "tests/support/Catalogue.h"

#include <QDateTime>
#include <QTest>

namespace zo::test {

struct LedgerFixture {
    int customerA = 0, customerB = 0;
    int product = 0;
    // Receivable ids in the order written (ids rise with time).
    int arA1 = 0, arB2 = 0, arA3 = 0, arAMidnight = 0, arB5 = 0, arA6 = 0, arB7 = 0, arANotASale = 0,
        arA9 = 0;
    int saleA1 = 0, saleB2 = 0, saleA3 = 0, saleAMidnight = 0, saleB5 = 0, saleA6 = 0, saleB7 = 0, saleA9 = 0;
    int chequeBank1 = 0, chequeBank2 = 0, chequePostDated = 0;
    int creditNoteA = 0, creditNoteB = 0;
    int receiptCashJan = 0, receiptCheques = 0, receiptCreditA = 0, receiptPostDated = 0,
        receiptCashMar15 = 0, receiptCashMar31 = 0, receiptB = 0, receiptCreditB = 0;
    QString error;

    static QDateTime at(const char* text)
    {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    static QDate day(const char* text)
    {
        return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
    }

    int insert(ZoConnection* c, const QString& sql, const QVariantList& params)
    {
        const qint64 id = c->insertReturningId(sql + QStringLiteral(" RETURNING ID"), params);
        if (id <= 0 && error.isEmpty())
            error = c->lastError() + QStringLiteral("\n") + sql;
        return int(id);
    }
    int customer(const QString& name)
    {
        const int id = AddCustomer(
            name, name.left(3).toUpper(), QStringLiteral("12, Jalan Besar"), QStringLiteral("Klang"));
        if (id <= 0 && error.isEmpty())
            error = QStringLiteral("cannot add the customer ") + name;
        return id;
    }
    // A credit sale of one line of the product, and its receivable row.
    int creditSale(ZoConnection* c, int customerId, const char* amount, const char* when, int* saleId)
    {
        *saleId = insert(c,
            QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                           "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, 'cashier', ?, "
                           "0, 1, 0, '', ?)"),
            { customerId, QString::fromLatin1(amount), at(when) });
        insert(c,
            QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                           "VALUES (?, ?, 1, ?, 0)"),
            { *saleId, product, QString::fromLatin1(amount) });
        return insert(c,
            QStringLiteral("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                           "VALUES (?, ?, ?, ?)"),
            { *saleId, customerId, QString::fromLatin1(amount), at(when) });
    }
    int receipt(ZoConnection* c, int customerId, double amount, double balance, const char* when,
        const QVariant& creditNoteId = {}, const QString& chequeIds = {}, const QDate& postDate = {})
    {
        return insert(c,
            QStringLiteral(
                "INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, "
                "CREDIT_NOTE_ID, CHEQUE_IDS, CASH, POST_DATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { customerId, amount, balance, at(when), creditNoteId,
                chequeIds.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(chequeIds),
                chequeIds.isEmpty() ? QVariant(QString::number(amount, 'f', 2))
                                    : QVariant(QStringLiteral("0")),
                postDate.isValid() ? QVariant(postDate) : QVariant(QMetaType(QMetaType::QDate)) });
    }
    int cheque(ZoConnection* c, const char* number, const char* bank, const char* date, const char* amount)
    {
        return insert(c,
            QStringLiteral("INSERT INTO CHEQUE (CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT) VALUES (?, ?, ?, ?)"),
            { QString::fromLatin1(number), QString::fromLatin1(bank), day(date),
                QString::fromLatin1(amount) });
    }
    int creditNote(ZoConnection* c, const char* total)
    {
        return insert(c,
            QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK) VALUES (?, 0, "
                           "'cashier', 'Returned')"),
            { QString::fromLatin1(total) });
    }

    // Writes the ledger; false with error set when a row could not be written.
    bool build(ZoConnection* c)
    {
        customerA = customer(QStringLiteral("Ah Seng Motor Trading"));
        customerB = customer(QStringLiteral("O'Neil <Parts> & Co"));
        const int category
            = insert(c, QStringLiteral("INSERT INTO CATEGORY (NAME, CODE) VALUES ('Brakes', 'BRK')"), {});
        const int brand
            = insert(c, QStringLiteral("INSERT INTO BRAND (NAME, CODE) VALUES ('Bendix', 'BDX')"), {});
        product = insert(c,
            QStringLiteral(
                "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE, UNIT_MEASURE) "
                "VALUES ('Brake pad set, front', ?, ?, '100.00', 'SET')"),
            { category, brand });

        arA1 = creditSale(c, customerA, "1000.00", "2024-01-05 10:00:00", &saleA1);
        arB2 = creditSale(c, customerB, "500.00", "2024-01-06 11:00:00", &saleB2);
        arA3 = creditSale(c, customerA, "250.50", "2024-01-20 15:30:00", &saleA3);
        receiptCashJan = receipt(c, customerA, 300.00, 950.50, "2024-01-25 12:00:00");
        arAMidnight = creditSale(c, customerA, "400.00", "2024-02-01 00:00:00", &saleAMidnight);
        arB5 = creditSale(c, customerB, "120.00", "2024-02-03 09:00:00", &saleB5);
        receiptB = receipt(c, customerB, 500.00, 120.00, "2024-02-05 10:00:00");
        chequeBank1 = cheque(c, "100234", "Maybank", "2024-02-10", "400.00");
        chequeBank2 = cheque(c, "100235", "Maybank", "2024-02-10", "300.00");
        receiptCheques = receipt(c, customerA, 700.00, 650.50, "2024-02-10 14:00:00", {},
            QStringLiteral(";%1;%2").arg(chequeBank1).arg(chequeBank2));
        creditNoteA = creditNote(c, "50.25");
        receiptCreditA = receipt(c, customerA, 50.25, 600.25, "2024-02-15 10:00:00", creditNoteA);
        chequePostDated = cheque(c, "200111", "CIMB", "2024-03-15", "600.00");
        receiptPostDated = receipt(c, customerA, 600.00, 0.25, "2024-02-20 16:00:00", {},
            QStringLiteral(";%1").arg(chequePostDated), day("2024-03-15"));
        arA6 = creditSale(c, customerA, "800.00", "2024-03-02 09:15:00", &saleA6);
        arB7 = creditSale(c, customerB, "75.00", "2024-03-05 10:00:00", &saleB7);
        arANotASale = insert(c,
            QStringLiteral("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                           "VALUES (0, ?, '999.00', ?)"),
            { customerA, at("2024-03-10 12:00:00") });
        receiptCashMar15 = receipt(c, customerA, 100.00, 700.25, "2024-03-15 09:00:00");
        creditNoteB = creditNote(c, "100.00");
        receiptCreditB = receipt(c, customerB, 100.00, 95.00, "2024-03-20 11:00:00", creditNoteB);
        arA9 = creditSale(c, customerA, "199.99", "2024-03-28 17:00:00", &saleA9);
        receiptCashMar31 = receipt(c, customerA, 50.00, 850.24, "2024-03-31 18:00:00");
        return error.isEmpty();
    }
};

} // namespace zo::test
