// The demo database the run command creates: the schema plus the demo shop's rows, consistent
// with each other (units match their movement rows, sub-categories hang under real parents).

#include "db/DatabaseCreator.h"
#include "finance/core/LedgerMonth.h"
#include "foundation/binding/zoDaHeader.h"
#include "inventory/core/StockBalance.h"
#include "inventory/core/StockReports.h"
#include "inventory/core/SupplyReports.h"
#include "sale/core/PickList.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

using namespace zo;

class TestDemoDatabase : public QObject {
    Q_OBJECT

    // Every product's Stock History, from the shop's first day: it starts from nothing, each line's
    // balance is the one before it plus its change, and it ends at the units on hand.
    static void stockHistoriesAgree(ZoConnection& c)
    {
        const auto products
            = c.query("SELECT P.ID, (SELECT COUNT(*) FROM PRODUCT_ITEM I WHERE I.PRODUCT_ID = "
                      "P.ID) AS ON_HAND FROM PRODUCT P ORDER BY P.ID");
        int checked = 0;
        for (; !products->eof(); products->next(), ++checked) {
            const int product = products->field("ID").asInteger();
            const auto rows = inv::LoadStockHistory(c, product, QDate(2000, 1, 1), QDate::currentDate());
            QVERIFY(rows);
            int balance = 0;
            for (const inv::StockHistoryRow& row : *rows) {
                balance += row.qty;
                QVERIFY2(row.balance == balance,
                    qPrintable(QStringLiteral("product %1: %2 %3 of %4 shows balance %5, the lines before "
                                              "it add up to %6")
                                   .arg(product)
                                   .arg(row.type, row.qtyText, inv::HistoryMomentText(row.moment))
                                   .arg(row.balance)
                                   .arg(balance)));
            }
            QCOMPARE(balance, products->field("ON_HAND").asInteger());
        }
        QVERIFY(checked > 10);
    }

    // Every month before this one is invoiced and closed for every customer that traded in it or
    // before, and each closing balance is what the customer bought on account up to the month's
    // end less what they paid (or were credited) by then: never below zero.
    static void ledgerAgrees(ZoConnection& c)
    {
        const fin::LedgerMonth thisMonth = fin::LedgerMonth::of(QDate::currentDate());
        QCOMPARE(
            c.queryValue(
                 "SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE A WHERE A.SALE_ID <> 0 "
                 "AND A.DATE_TIME_CREATED < ? AND A.ID > COALESCE((SELECT MAX(ACCOUNT_RECEIVABLE_ID_END) "
                 "FROM INVOICE V WHERE V.CUSTOMER_ID = A.CUSTOMER_ID), 0)",
                 { thisMonth.start() })
                .toInt(),
            0);
        const auto customers = c.query("SELECT CUSTOMER_ID, MIN(DATE_TIME_CREATED) AS FIRST_SALE FROM "
                                       "ACCOUNT_RECEIVABLE GROUP BY CUSTOMER_ID");
        int closings = 0;
        for (; !customers->eof(); customers->next()) {
            const int customer = customers->field("CUSTOMER_ID").asInteger();
            for (fin::LedgerMonth m
                 = fin::LedgerMonth::of(customers->field("FIRST_SALE").asDateTime().date());
                 m < thisMonth; m = m.next(), ++closings) {
                const QVariant closing
                    = c.queryValue("SELECT AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                                   "AND CUSTOMER_ID = ? AND CLOSE_DATE = ?",
                        { customer, m.lastDay() });
                QVERIFY2(closing.isValid(),
                    qPrintable(
                        QStringLiteral("customer %1: %2 is not closed").arg(customer).arg(m.caption())));
                const double owed
                    = c.queryValue(
                           "SELECT COALESCE((SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 "
                           "AND CUSTOMER_ID = ? AND DATE_TIME_CREATED < ?), 0) - COALESCE((SELECT "
                           "SUM(AMOUNT) "
                           "FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND COALESCE(POST_DATE, "
                           "CAST(DATE_RECEIVED AS DATE)) < ?), 0) FROM RDB$DATABASE",
                           { customer, m.end(), customer, m.end().date() })
                          .toDouble();
                // The statement of the month: the balance brought forward less the month's receipts
                // stays at or above zero until the month's invoice.
                const double lowest
                    = c.queryValue("SELECT COALESCE((SELECT AMOUNT FROM INVOICE WHERE "
                                   "ACCOUNT_RECEIVABLE_ID_START = 0 AND CUSTOMER_ID = ? AND "
                                   "CLOSE_DATE = ?), 0) - COALESCE((SELECT SUM(AMOUNT) FROM "
                                   "RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND COALESCE(POST_DATE, "
                                   "CAST(DATE_RECEIVED AS DATE)) BETWEEN ? AND ?), 0) FROM RDB$DATABASE",
                           { customer, m.previous().lastDay(), customer, m.firstDay(), m.lastDay() })
                          .toDouble();
                QVERIFY2(lowest > -0.005,
                    qPrintable(
                        QStringLiteral("customer %1: the statement of %2 falls to %3 before its invoice")
                            .arg(customer)
                            .arg(m.caption())
                            .arg(lowest, 0, 'f', 2)));
                QVERIFY2(
                    qRound64(closing.toDouble() * 100) == qRound64(owed * 100) && closing.toDouble() >= 0,
                    qPrintable(QStringLiteral("customer %1: %2 closed at %3, owed %4")
                                   .arg(customer)
                                   .arg(m.caption(), closing.toString())
                                   .arg(owed, 0, 'f', 2)));
            }
        }
        QVERIFY(closings >= 6);
    }

private Q_SLOTS:
    void demoShopLoadsConsistently()
    {
        test::TestWorkspace ws;
        zoDa::binding().load();
        CreateOptions o;
        o.path = ws.filePath("demo.fdb");
        o.dbUser = "SYSDBA";
        o.schemaDir = qEnvironmentVariable("ZENTORO_SCHEMA_DIR");
        o.demoDir = qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/db/demo";
        QElapsedTimer took;
        took.start();
        const CreateResult r = CreateZentoroDatabase(o);
        QVERIFY2(r.ok, qPrintable(r.error));
        qInfo("The demo shop took %lld ms to create", took.elapsed());
        QVERIFY(IsAlphaNumeric(r.generatedPassword));
        QVERIFY(test::ConnectShared(o.path));
        ZoConnection* c = test::Shared();
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM PRODUCT").toInt() > 10);
        // Every product's units match its arrivals less what was sold, plus what came back from
        // customers, less what went back to suppliers.
        QCOMPARE(
            c->queryValue(
                 "SELECT COUNT(*) FROM PRODUCT P WHERE (SELECT COUNT(*) FROM PRODUCT_ITEM I "
                 "WHERE I.PRODUCT_ID = P.ID) <> (SELECT SUM(M.QUANTITY) FROM PRODUCT_ITEM_INOUT M "
                 "WHERE M.PRODUCT_ID = P.ID) - COALESCE((SELECT SUM(S.QUANTITY) FROM SALE_ITEM S "
                 "WHERE S.PRODUCT_ID = P.ID), 0) + COALESCE((SELECT SUM(R.QUANTITY) FROM SALE_RETURNED R "
                 "JOIN SALE_ITEM S ON S.ID = R.SALE_ITEM_ID WHERE S.PRODUCT_ID = P.ID), 0) - "
                 "COALESCE((SELECT "
                 "SUM(D.QUANTITY) FROM DEBIT_NOTE_ITEM D WHERE D.PRODUCT_ID = P.ID), 0)")
                .toInt(),
            0);
        // Three months of history up to today: sales (some today), account payments by cash and
        // cheque, returns, an invoice and a closed month; every sale's lines add up to its total.
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM SALE").toInt() > 80);
        QVERIFY(
            c->queryValue("SELECT COUNT(*) FROM SALE WHERE DATE_TIME_UPDATED >= CURRENT_DATE").toInt() >= 3);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM SALE WHERE DATE_TIME_UPDATED < CURRENT_DATE - 91").toInt(),
            0);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM CHEQUE").toInt() > 0);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE CREDIT_NOTE_ID IS NULL").toInt()
            > 3);
        // Two returns on credit notes, one of them this month (the Credit Note list as it opens).
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM CREDIT_NOTE").toInt(), 2);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM CREDIT_NOTE WHERE DATE_TIME_CREATED >= ?",
                      { fin::LedgerMonth::of(QDate::currentDate()).start() })
                     .toInt(),
            1);
        // A product below its reorder level (the low stock list), asked for again on a request
        // list, and a pick list of two items to be collected.
        QString error;
        const auto categories = inv::ReadCategoryTable(*c, &error);
        QVERIFY2(categories, qPrintable(error));
        QVector<inv::StockRow> lowStock; // the low stock list of each top-level category
        for (const inv::CategoryEntry& category : *categories) {
            if (category.parentId != 0)
                continue;
            const auto list = inv::ReadStockList(
                *c, inv::StockListKind::LowStock, { category.id }, QDateTime(), *categories, &error);
            QVERIFY2(list, qPrintable(error));
            lowStock += list->rows;
        }
        QCOMPARE(lowStock.size(), 1);
        QCOMPARE(lowStock.first().qty, *lowStock.first().qtyMaintain - 1);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM PRODUCT_REQUEST R JOIN PRODUCT P ON P.ID = R.PRODUCT_ID "
                               "WHERE P.QTY_MAINTAIN > (SELECT COUNT(*) FROM PRODUCT_ITEM I WHERE "
                               "I.PRODUCT_ID = P.ID)")
                     .toInt(),
            1);
        const QVector<sale::PickListEntry> pickLists = sale::ReadPickLists(*c);
        QCOMPARE(pickLists.size(), 1);
        const QVector<sale::PickItem> picks = sale::ReadPickItems(*c, pickLists.first().id);
        QCOMPARE(picks.size(), 2);
        QVERIFY(!picks.first().stockId.isEmpty() && picks.first().unitPrice.cents() > 0);
        stockHistoriesAgree(*c);
        ledgerAgrees(*c);
        // Two returns to suppliers this month, on the Debit Note tab as it opens.
        const QDate today = QDate::currentDate();
        const auto notes = inv::DebitNotesOfMonth(*c, today.year(), today.month(), nullptr);
        QVERIFY(notes);
        QCOMPARE(notes->size(), 2);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM INVOICE WHERE INVOICE_NO IS NOT NULL").toInt() > 0);
        QVERIFY(
            c->queryValue("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0").toInt() > 0);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM SALE S WHERE S.TOTAL_AMOUNT <> (SELECT SUM(I.PRICE_SOLD * "
                          "I.QUANTITY) FROM SALE_ITEM I WHERE I.SALE_ID = S.ID)")
                .toInt(),
            0);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM CATEGORY S WHERE S.PARENT_HIERARCHY <> '' AND NOT EXISTS "
                          "(SELECT 1 FROM CATEGORY P WHERE CAST(P.ID AS VARCHAR(20)) = S.PARENT_HIERARCHY)")
                .toInt(),
            0);
        // New rows continue after the demo's own ids.
        QVERIFY(c->insertReturningId("INSERT INTO PRODUCT (DESCRIPTION) VALUES ('new') RETURNING ID") > 13);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SCHEMA_VERSION").toInt(),
            c->queryValue("SELECT COUNT(DISTINCT VERSION) FROM SCHEMA_VERSION").toInt());
        ZO_DA(DisconnectDB);
    }
};

QTEST_GUILESS_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
