#pragma once
// The request list: products asked for at the counter while out of stock. A saved list is one
// PRODUCT_REQUEST row per product under one request id, written in one transaction so that a
// failed save leaves nothing behind and a retry does not duplicate rows.

#include <QDateTime>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sale {

struct RequestItem {
    int productId = 0;
    QString stockId;
    QString vendorPartId;
    QString brand;
    QString description;
};

class RequestList {
public:
    const QVector<RequestItem>& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Adds the product unless the list already holds it; false when it was already there.
    bool add(const RequestItem& item);
    void clear() { m_items.clear(); }

    // The customer the list is taken for: -1 when the POS showed none, 0 for the blank item.
    void setCustomer(int customerId, const QString& caption);
    int customerId() const { return m_customerId; }
    QString customerCaption() const { return m_caption; }
    // The request id of the last save, empty before the first.
    QString lastRequestId() const { return m_lastRequestId; }

    // Writes every item under a new request id made from now and the user. On success the
    // list is emptied and true returned; on a fault nothing is written, the items stay and
    // *error says why. An empty list writes nothing and returns true.
    bool save(ZoConnection& c, const QString& userId, const QDateTime& now = QDateTime::currentDateTime(),
        QString* error = nullptr);

private:
    QVector<RequestItem> m_items;
    int m_customerId = -1;
    QString m_caption = QStringLiteral("Cash Sale");
    QString m_lastRequestId;
};

// "yyyyMMddhhmmsszzz*user": one value per saved list.
QString MakeRequestId(const QDateTime& at, const QString& userId);

} // namespace zo::sale
