#include "customer/core/CustomerReports.h"

#include "finance/core/CustomerLedger.h"
#include "finance/core/FinanceSql.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>

namespace zo::cust {

namespace {

// The range's bounds as times: the first day's midnight and the midnight after the last day.
QVariantList rangeOf(const QDate& from, const QDate& to)
{
    return { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) };
}

// The range cut at each first of a month: [from, to] as time bounds, one pair a month.
QVector<QVariantList> monthsOf(const QDate& from, const QDate& to)
{
    QVector<QVariantList> out;
    for (QDate first = from; first <= to;) {
        const QDate next = QDate(first.year(), first.month(), 1).addMonths(1);
        const QDate last = std::min(to, next.addDays(-1));
        out << rangeOf(first, last);
        first = next;
    }
    return out;
}

// Stopped: nothing returned, no error.
template <class T> std::optional<T> stopped(QString* error)
{
    if (error)
        error->clear();
    return std::nullopt;
}

} // namespace

std::optional<SalesByCustomer> ReadSalesByCustomer(ZoConnection& c, const QDate& from, const QDate& to,
    bool orderBySales, const ReadProgress& progress, const StopRequested& stop, QString* error)
{
    // The name is joined rather than looked up once per customer; a customer without a record
    // keeps its row, named "Unknown". A month at a time, so that a range of years can be stopped.
    const QVector<QVariantList> months = monthsOf(from, to);
    QMap<int, CustomerSales> byCustomer;
    for (int m = 0; m < months.size(); ++m) {
        auto ds = fin::Read(c, QStringLiteral("Reading the sales by customer"),
            QStringLiteral(
                "SELECT S.CUSTOMER_ID, COUNT(*) AS SALES, SUM(S.TOTAL_AMOUNT) AS TOTAL, "
                "MAX(C.ID) AS KNOWN, MAX(C.COMPANY_NAME) AS NAME "
                "FROM SALE S LEFT JOIN CUSTOMER C ON C.ID = S.CUSTOMER_ID "
                "WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ? GROUP BY S.CUSTOMER_ID"),
            months[m], error);
        if (!ds)
            return std::nullopt;
        for (; !ds->eof(); ds->next()) {
            CustomerSales& r = byCustomer[ds->field("CUSTOMER_ID").asInteger()];
            r.customerId = ds->field("CUSTOMER_ID").asInteger();
            r.sales += ds->field("SALES").asInteger();
            r.sum += ds->field("TOTAL").asMoney();
            if (r.customerId == kCashCustomer)
                r.name = QStringLiteral("Cash");
            else if (ds->field("KNOWN").isNull())
                r.name = QStringLiteral("Unknown");
            else
                r.name = ds->field("NAME").asString();
        }
        if (progress)
            progress(m + 1, int(months.size()));
        if (IsStopRequested(stop))
            return stopped<SalesByCustomer>(error);
    }
    SalesByCustomer out;
    for (const CustomerSales& r : std::as_const(byCustomer)) {
        out.rows << r;
        out.total += r.sum;
    }
    // Ordered here, by the values themselves.
    std::sort(
        out.rows.begin(), out.rows.end(), [orderBySales](const CustomerSales& a, const CustomerSales& b) {
            if (orderBySales && a.sum != b.sum)
                return b.sum < a.sum;
            return a.customerId < b.customerId;
        });
    return out;
}

std::optional<CustomerItems> ReadCustomerItems(
    ZoConnection& c, int customerId, const QDate& from, const QDate& to, QString* error)
{
    QVariantList params { customerId };
    params << rangeOf(from, to);
    auto ds = fin::Read(c, QStringLiteral("Reading the customer's sales"),
        QStringLiteral(
            "SELECT I.ID, S.DATE_TIME_UPDATED, P.DESCRIPTION, I.QUANTITY, I.PRICE_SOLD FROM SALE S "
            "JOIN SALE_ITEM I ON I.SALE_ID = S.ID JOIN PRODUCT P ON P.ID = I.PRODUCT_ID "
            "WHERE S.CUSTOMER_ID = ? AND S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ?"),
        params, error);
    if (!ds)
        return std::nullopt;
    // Each line on its own, its amount exactly.
    CustomerItems out;
    for (; !ds->eof(); ds->next()) {
        ItemSale s;
        s.itemId = ds->field("ID").asInteger();
        s.soldAt = ds->field("DATE_TIME_UPDATED").asDateTime();
        s.description = ds->field("DESCRIPTION").asString();
        s.amount = ds->field("PRICE_SOLD").asMoney() * ds->field("QUANTITY").asInteger();
        out.total += s.amount;
        out.rows << s;
    }
    std::sort(out.rows.begin(), out.rows.end(), [](const ItemSale& a, const ItemSale& b) {
        if (a.description != b.description)
            return a.description < b.description;
        if (a.soldAt != b.soldAt)
            return a.soldAt < b.soldAt;
        return a.itemId < b.itemId;
    });
    return out;
}

std::optional<CreditStatus> ReadCreditStatus(
    ZoConnection& c, const ReadProgress& progress, const StopRequested& stop, QString* error)
{
    auto ds = fin::Read(c, QStringLiteral("Reading the customers"),
        QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER ORDER BY COMPANY_NAME"), {}, error);
    if (!ds)
        return std::nullopt;
    CreditStatus out;
    for (; !ds->eof(); ds->next())
        out.rows << CreditStatusRow { ds->field("ID").asInteger(), ds->field("COMPANY_NAME").asString(), {} };
    // The balances of all in one read, by the ledger's rule, the progress told as they come.
    CustomerLedger ledger(&c);
    int done = 0;
    const int customers = int(out.rows.size());
    const auto balances = ledger.currentOutstandingOfAll([&] {
        if (progress)
            progress(std::min(++done, customers), customers);
        return !IsStopRequested(stop);
    });
    if (IsStopRequested(stop))
        return stopped<CreditStatus>(error);
    if (!balances) {
        if (error)
            *error = ledger.lastError();
        return std::nullopt;
    }
    for (CreditStatusRow& r : out.rows) {
        r.balance = balances->value(r.customerId);
        out.total += r.balance;
    }
    return out;
}

} // namespace zo::cust
