/*
 * Keeps the counter's out-of-stock request list in memory and writes it as PRODUCT_REQUEST rows
 * that share one request id built from the save time and the user.
 */
#include "sale/core/RequestList.h"

#include "dataaccess/Connection.h"

namespace zo::sale {

bool RequestList::add(const RequestItem& item)
{
    // Duplicates are judged by product id alone, through a linear scan of the list.
    for (const RequestItem& i : m_items)
        if (i.productId == item.productId)
            return false;
    m_items.append(item);
    return true;
}

void RequestList::setCustomer(int customerId, const QString& caption)
{
    m_customerId = customerId;
    // An empty caption falls back to "Cash Sale", the same text the list starts with.
    m_caption = caption.isEmpty() ? QStringLiteral("Cash Sale") : caption;
}

QString MakeRequestId(const QDateTime& at, const QString& userId)
{
    // Seventeen digits of time down to the millisecond, then '*' and the user id, so two saves by
    // one user differ once a millisecond has passed.
    return at.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QLatin1Char('*') + userId;
}

bool RequestList::save(ZoConnection& c, const QString& userId, const QDateTime& now, QString* error)
{
    if (m_items.isEmpty())
        return true;
    const QString requestId = MakeRequestId(now, userId);
    // The cash customer's name is stored only when no real customer (id 0 or -1) was chosen.
    const QString cashName = m_customerId <= 0 ? m_caption : QString();
    DbTransaction tx(&c);
    if (!tx.begin()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    for (const RequestItem& i : m_items) {
        if (c.execute(
                QStringLiteral(
                    "INSERT INTO PRODUCT_REQUEST (PRODUCT_ID, USER_ID, REQUEST_ID, CUSTOMER_ID, "
                    "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, ?, CURRENT_TIMESTAMP(0))"),
                { i.productId, userId, requestId, m_customerId, cashName })
            != 1) {
            if (error)
                *error = c.lastError();
            return false; // the transaction rolls back as it goes
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    m_lastRequestId = requestId;
    m_items.clear();
    return true;
}

} // namespace zo::sale
