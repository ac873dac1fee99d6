#include "customer/core/CustomerReports.h"

#include "finance/core/CustomerLedger.h"
#include "finance/core/FinanceSql.h"

#include <QDateTime>

#include <algorithm>

namespace zo::cust {

namespace {

// The range's bounds as times: the first day's midnight and the midnight after the last day.
QVariantList rangeOf(const QDate& from, const QDate& to)
{
    return { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) };
}

} // namespace

QString BarLabel(const QString& text, int max)
{
    return text.size() > max ? text.left(max) + QStringLiteral("...") : text;
}

std::optional<SalesByCustomer> ReadSalesByCustomer(
    ZoConnection& c, const QDate& from, const QDate& to, bool orderBySales, QString* error)
{
    // The name is joined rather than looked up once per customer; a customer without a record
    // keeps its row, named "Unknown".
    auto ds = fin::Read(c, QStringLiteral("Reading the sales by customer"),
        QStringLiteral("SELECT S.CUSTOMER_ID, COUNT(*) AS SALES, SUM(S.TOTAL_AMOUNT) AS TOTAL, "
                       "MAX(C.ID) AS KNOWN, MAX(C.COMPANY_NAME) AS NAME "
                       "FROM SALE S LEFT JOIN CUSTOMER C ON C.ID = S.CUSTOMER_ID "
                       "WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ? GROUP BY S.CUSTOMER_ID"),
        rangeOf(from, to), error);
    if (!ds)
        return std::nullopt;
    SalesByCustomer out;
    for (; !ds->eof(); ds->next()) {
        CustomerSales r;
        r.customerId = ds->field("CUSTOMER_ID").asInteger();
        r.sales = ds->field("SALES").asInteger();
        r.sum = ds->field("TOTAL").asMoney();
        if (r.customerId == kCashCustomer)
            r.name = QStringLiteral("Cash");
        else if (ds->field("KNOWN").isNull())
            r.name = QStringLiteral("Unknown");
        else
            r.name = ds->field("NAME").asString();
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
        QStringLiteral("SELECT I.ID, P.DESCRIPTION, I.QUANTITY, I.PRICE_SOLD FROM SALE S "
                       "JOIN SALE_ITEM I ON I.SALE_ID = S.ID JOIN PRODUCT P ON P.ID = I.PRODUCT_ID "
                       "WHERE S.CUSTOMER_ID = ? AND S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ?"),
        params, error);
    if (!ds)
        return std::nullopt;
    struct Line {
        int id;
        ItemSale sale;
    };
    QVector<Line> lines;
    CustomerItems out;
    for (; !ds->eof(); ds->next()) {
        Line l { ds->field("ID").asInteger(), {} };
        l.sale.description = ds->field("DESCRIPTION").asString();
        l.sale.amount = ds->field("PRICE_SOLD").asMoney() * ds->field("QUANTITY").asInteger();
        out.total += l.sale.amount;
        lines << l;
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.sale.description != b.sale.description)
            return a.sale.description < b.sale.description;
        return a.id < b.id;
    });
    for (const Line& l : std::as_const(lines))
        out.rows << l.sale;
    return out;
}

std::optional<CreditStatus> ReadCreditStatus(ZoConnection& c, const CreditProgress& progress, QString* error)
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
    });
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
