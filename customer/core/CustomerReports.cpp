#include "customer/core/CustomerReports.h"

#include "finance/core/CustomerLedger.h"
#include "finance/core/FinanceSql.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace zo::cust {

namespace {

// The range's bounds as times: the first day's midnight and the midnight after the last day.
QVariantList rangeOf(const QDate& from, const QDate& to)
{
    return { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) };
}

// The calendar months [from, to] touches, as their keys yyyymm, in order.
QVector<int> monthKeysOf(const QDate& from, const QDate& to)
{
    QVector<int> out;
    for (QDate first(from.year(), from.month(), 1); first <= to; first = first.addMonths(1))
        out << first.year() * 100 + first.month();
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
    // The names first, once. Then one statement over the whole range: each calendar month's
    // sales per customer, grouped by a sort of the rows the index on the sale time finds (grouped
    // by the customer alone, the database walks the whole customer index instead). A customer's
    // months are added here, exactly as when the range was read a month at a time; a customer
    // without a record keeps its row, named "Unknown". The rows come month by month: progress is
    // told and stop asked as each month ends.
    auto names = fin::Read(c, QStringLiteral("Reading the customers"),
        QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER"), {}, error);
    if (!names)
        return std::nullopt;
    QHash<int, QString> nameOf;
    for (; !names->eof(); names->next())
        nameOf.insert(names->field("ID").asInteger(), names->field("COMPANY_NAME").asString());
    const QVector<int> months = monthKeysOf(from, to);
    QHash<int, CustomerSales> byCustomer;
    int monthsDone = 0;
    bool wasStopped = false;
    // Tells the months up to (not including) the month at index upTo; false when asked to stop.
    auto monthsEnded = [&](int upTo) {
        while (monthsDone < upTo) {
            ++monthsDone;
            if (progress)
                progress(monthsDone, int(months.size()));
            if (IsStopRequested(stop)) {
                wasStopped = true;
                return false;
            }
        }
        return true;
    };
    const bool read = c.forEachRow(
        QStringLiteral("SELECT EXTRACT(YEAR FROM DATE_TIME_UPDATED) * 100 + EXTRACT(MONTH FROM "
                       "DATE_TIME_UPDATED) AS MONTH_KEY, CUSTOMER_ID, COUNT(*) AS SALES, "
                       "SUM(TOTAL_AMOUNT) AS TOTAL FROM SALE "
                       "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1, 2"),
        rangeOf(from, to), [&](const ZoRecord& row) {
            if (!monthsEnded(int(months.indexOf(row.field(0).asInteger()))))
                return false;
            const int customerId = row.field(1).asInteger();
            CustomerSales& r = byCustomer[customerId];
            r.customerId = customerId;
            r.sales += row.field(2).asInteger();
            r.sum += row.field(3).asMoney();
            return true;
        });
    if (!wasStopped && !read) {
        if (error)
            *error = fin::Failure(c, QStringLiteral("Reading the sales by customer"));
        return std::nullopt;
    }
    if (wasStopped || !monthsEnded(int(months.size())))
        return stopped<SalesByCustomer>(error);
    for (CustomerSales& r : byCustomer)
        r.name = r.customerId == kCashCustomer ? QStringLiteral("Cash")
                                               : nameOf.value(r.customerId, QStringLiteral("Unknown"));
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
