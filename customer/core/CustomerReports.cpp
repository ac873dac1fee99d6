#include "customer/core/CustomerReports.h"

#include "dataaccess/StoppableRead.h"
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

// How a stoppable read ended.
enum class ReadEnd { Done, Stopped, Failed };

// Runs the statement on a thread of its own, which a stop ends at once, the statement
// cancelled (RunStoppable); each row goes to onRow, on that thread. Failed: *error says what
// failed and why.
ReadEnd ReadStoppably(ZoConnection& c, const StopRequested& stop, const QString& what, const QString& sql,
    const QVariantList& params, const std::function<void(const ZoRecord&)>& onRow, QString* error)
{
    QString failure;
    const bool ended = RunStoppable(c, stop, [&](const StopRequested& stopped) {
        const bool read = c.forEachRow(sql, params, [&](const ZoRecord& row) {
            onRow(row);
            return !IsStopRequested(stopped);
        });
        if (!read && !IsStopRequested(stopped))
            failure = fin::Failure(c, what);
    });
    if (!ended)
        return ReadEnd::Stopped;
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return ReadEnd::Failed;
    }
    return ReadEnd::Done;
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
    // Two reads, each cancelled at once by a stop: the customers' names, once, then the range's
    // sales in one statement grouped by customer. The customer id is grouped as an expression
    // ('+ 0'), so that the rows come from the index on the sale time and are sorted, however
    // long the range: grouped by the column itself, the database walks the whole customer index.
    // Each sale counts in cents, added exactly. A customer without a record keeps its row, named
    // "Unknown". The progress has two steps, told as each read ends.
    constexpr int kSteps = 2;
    if (progress)
        progress(0, kSteps);
    QHash<int, QString> nameOf;
    switch (ReadStoppably(
        c, stop, QStringLiteral("Reading the customers"),
        QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER"), {},
        [&](const ZoRecord& row) { nameOf.insert(row.field(0).asInteger(), row.field(1).asString()); },
        error)) {
    case ReadEnd::Stopped:
        return stopped<SalesByCustomer>(error);
    case ReadEnd::Failed:
        return std::nullopt;
    case ReadEnd::Done:
        break;
    }
    if (progress)
        progress(1, kSteps);
    QVector<CustomerSales> rows;
    switch (ReadStoppably(
        c, stop, QStringLiteral("Reading the sales by customer"),
        QStringLiteral(
            "SELECT CUSTOMER_ID + 0, COUNT(*), SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE "
            "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1"),
        rangeOf(from, to),
        [&](const ZoRecord& row) {
            rows.append(
                { row.field(0).asInteger(), QString(), row.field(1).asInteger(), row.field(2).asMoney() });
        },
        error)) {
    case ReadEnd::Stopped:
        return stopped<SalesByCustomer>(error);
    case ReadEnd::Failed:
        return std::nullopt;
    case ReadEnd::Done:
        break;
    }
    if (progress)
        progress(kSteps, kSteps);
    SalesByCustomer out;
    for (CustomerSales& r : rows) {
        r.name = r.customerId == kCashCustomer ? QStringLiteral("Cash")
                                               : nameOf.value(r.customerId, QStringLiteral("Unknown"));
        out.total += r.sum;
    }
    out.rows = std::move(rows);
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
