#pragma once
// The ledger shop of the back-office benches: the catalogue and the 100,000 products of the bench
// shop (no stock units), 2,000 customers and two years of credit sales from 2024-12-01 00:00 on,
// one every 315 seconds (200,000 sales of two lines each, every 50th of three: 404,000 lines),
// each with its ACCOUNT_RECEIVABLE row; after every fourth sale a receipt of three times its
// amount (50,000, spread over the customers in turn), every tenth receipt by cheque and every twentieth
// post-dated by 30 days. Every customer has an invoice of each month's credit sales and a
// closing row for each month from December 2024 to October 2026; November 2026 is open.
// Everything is written inside the database (EXECUTE BLOCK), a slice per statement.

#include "bench/BenchShop.h"
#include "foundation/IndexStatistics.h"

#include <QDate>

namespace zo::bench {

inline constexpr int kLedgerCustomers = 2000;
inline constexpr int kLedgerSales = 200000;
inline constexpr int kLedgerSecondsApart = 315;
// The first and the first open month of the ledger.
inline const QDate kLedgerStart(2024, 12, 1);
inline const QDate kLedgerOpenMonth(2026, 11, 1);

// Sales [from, to): ids are the sale number + 1; line ids follow the sales in order.
inline QString ledgerSlice(int from, int to)
{
    return QStringLiteral(
        "EXECUTE BLOCK AS "
        "DECLARE I INT = %1; DECLARE K INT; DECLARE N INT; DECLARE CUST INT; DECLARE T TIMESTAMP; "
        "DECLARE P INT; DECLARE Q INT; DECLARE PRICE NUMERIC(15,2); DECLARE TOTAL NUMERIC(15,2); "
        "DECLARE LINE INT; DECLARE R INT; DECLARE RC INT; DECLARE CHQ VARCHAR(20); DECLARE PD DATE; "
        "BEGIN "
        "WHILE (I < %2) DO BEGIN "
        "  T = DATEADD(SECOND, I * %3, TIMESTAMP '%4 00:00:00'); "
        "  CUST = MOD(I * 7919, %5) + 1; "
        "  N = IIF(MOD(I, 50) = 0, 3, 2); K = 0; TOTAL = 0; "
        "  LINE = 2 * I + (I + 49) / 50; "
        "  WHILE (K < N) DO BEGIN "
        "    P = MOD(I * 7919 + K * 104729, 100000) + 1; Q = 1 + MOD(I + K, 3); PRICE = 20 + MOD(P, 180); "
        "    LINE = LINE + 1; "
        "    INSERT INTO SALE_ITEM (ID, SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, "
        "DATE_TIME_UPDATED) VALUES (:LINE, :I + 1, :P, :Q, :PRICE, 0, :T); "
        "    TOTAL = TOTAL + PRICE * Q; K = K + 1; "
        "  END "
        "  INSERT INTO SALE (ID, CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT, "
        "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (:I + 1, :CUST, 'admin', :TOTAL, 0, 1, 0, '', :T); "
        "  INSERT INTO ACCOUNT_RECEIVABLE (ID, SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED, "
        "DATE_TIME_UPDATED) VALUES (:I + 1, :I + 1, :CUST, :TOTAL, :T, :T); "
        "  IF (MOD(I, 4) = 3) THEN BEGIN "
        "    R = I / 4 + 1; RC = MOD(R * 7919, %5) + 1; CHQ = NULL; PD = NULL; "
        "    IF (MOD(R, 10) = 0) THEN BEGIN "
        "      IF (MOD(R, 20) = 0) THEN PD = DATEADD(30 DAY TO CAST(T AS DATE)); "
        "      INSERT INTO CHEQUE (ID, CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT, DATE_TIME_CREATED) VALUES "
        "(:R / 10, 'Q' || :R, 'Bank ' || MOD(:R, 7), COALESCE(:PD, CAST(:T AS DATE)), :TOTAL * 3, :T); "
        "      CHQ = ';' || (R / 10); "
        "    END "
        "    INSERT INTO RECEIVABLE_RECEIVED (ID, CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, "
        "CHEQUE_IDS, CASH, DATE_TIME_UPDATED, POST_DATE) VALUES (:R, :RC, :TOTAL * 3, 0, "
        "DATEADD(SECOND, 100, :T), :CHQ, IIF(:CHQ IS NULL, :TOTAL * 3, 0), DATEADD(SECOND, 100, :T), :PD); "
        "  END "
        "  I = I + 1; "
        "END END")
        .arg(from)
        .arg(to)
        .arg(kLedgerSecondsApart)
        .arg(kLedgerStart.toString(Qt::ISODate))
        .arg(kLedgerCustomers);
}

// Customers [from, to): an invoice of each month's credit sales and the month's closing row.
inline QString closingSlice(int from, int to)
{
    return QStringLiteral(
        "EXECUTE BLOCK AS "
        "DECLARE C INT = %1; DECLARE M DATE; DECLARE NXT DATE; DECLARE BAL NUMERIC(15,2); "
        "DECLARE INV NUMERIC(15,2); DECLARE PAID NUMERIC(15,2); DECLARE A1 INT; DECLARE A2 INT; "
        "BEGIN "
        "WHILE (C < %2) DO BEGIN "
        "  M = DATE '%3'; BAL = 0; "
        "  WHILE (M < DATE '%4') DO BEGIN "
        "    NXT = DATEADD(1 MONTH TO M); "
        "    SELECT MIN(ID), MAX(ID), SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = :C "
        "      AND DATE_TIME_CREATED >= :M AND DATE_TIME_CREATED < :NXT INTO A1, A2, INV; "
        "    IF (A1 IS NOT NULL) THEN INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, "
        "ACCOUNT_RECEIVABLE_ID_START, ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (:C, :NXT - 1, :A1, :A2, "
        ":INV); "
        "    SELECT COALESCE(SUM(CAST(AMOUNT AS NUMERIC(18, 2))), 0) FROM RECEIVABLE_RECEIVED "
        "      WHERE CUSTOMER_ID = :C AND ((POST_DATE IS NULL AND DATE_RECEIVED >= :M AND DATE_RECEIVED < "
        ":NXT) "
        "      OR (POST_DATE >= :M AND POST_DATE < :NXT)) INTO PAID; "
        "    BAL = BAL + COALESCE(INV, 0) - PAID; "
        "    INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
        "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (:C, :NXT - 1, 0, 0, :BAL); "
        "    M = NXT; "
        "  END "
        "  C = C + 1; "
        "END END")
        .arg(from)
        .arg(to)
        .arg(kLedgerStart.toString(Qt::ISODate))
        .arg(kLedgerOpenMonth.toString(Qt::ISODate));
}

// How the indexes' statistics are left at the end: computed, as a restored database has them, or
// as created on the empty tables, as a database grown in place keeps them until they are computed.
enum class LedgerStatistics { Computed, AsCreated };

inline bool generateLedgerShop(const QString& path, LedgerStatistics statistics = LedgerStatistics::Computed)
{
    QElapsedTimer t;
    t.start();
    if (!createShop(path) || !fillCatalogue(kLedgerCustomers) || !fillProducts())
        return false;
    std::printf("catalogue, customers and products: %.1f s\n", double(t.elapsed()) / 1000.0);
    constexpr int kSalesPerSlice = 20000;
    if (!runChunks(kLedgerSales / kSalesPerSlice,
            [](int chunk) { return ledgerSlice(chunk * kSalesPerSlice, (chunk + 1) * kSalesPerSlice); }))
        return false;
    const int lines = db()->queryValue("SELECT COUNT(*) FROM SALE_ITEM").toInt();
    const int receipts = db()->queryValue("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED").toInt();
    run(QStringLiteral("SET GENERATOR GEN_SALE_ID TO %1").arg(kLedgerSales));
    run(QStringLiteral("SET GENERATOR GEN_SALE_ITEM_ID TO %1").arg(lines));
    run(QStringLiteral("SET GENERATOR GEN_ACCOUNT_RECEIVABLE_ID TO %1").arg(kLedgerSales));
    run(QStringLiteral("SET GENERATOR GEN_RECEIVABLE_RECEIVED_ID TO %1").arg(receipts));
    run(QStringLiteral("SET GENERATOR GEN_CHEQUE_ID TO %1").arg(receipts / 10));
    std::printf("sales: %.1f s\n", double(t.elapsed()) / 1000.0);
    constexpr int kCustomersPerSlice = 200;
    if (!runChunks(kLedgerCustomers / kCustomersPerSlice, [](int chunk) {
            return closingSlice(chunk * kCustomersPerSlice + 1, (chunk + 1) * kCustomersPerSlice + 1);
        }))
        return false;
    // The indexes' statistics, as a restored database has them (an index made on an empty table
    // keeps the figures of an empty table until they are computed again), computed by the program's
    // own step after month closing.
    if (statistics == LedgerStatistics::Computed) {
        QElapsedTimer clock;
        clock.start();
        QString error;
        if (!zo::RecomputeIndexStatistics(*db(), {}, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        std::printf("index statistics recomputed in %.1f s\n", double(clock.elapsed()) / 1000.0);
    }
    std::printf("%d sales, %d lines, %d receipts, %d invoice and closing rows, generated in %.1f s\n",
        db()->queryValue("SELECT COUNT(*) FROM SALE").toInt(), lines, receipts,
        db()->queryValue("SELECT COUNT(*) FROM INVOICE").toInt(), double(t.elapsed()) / 1000.0);
    return true;
}

} // namespace zo::bench
