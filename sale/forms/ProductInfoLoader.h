#pragma once
// The info loader of a result list: after a search, fills each listed product's supplier names
// and the vehicles it fits into the list's hidden columns, one item per turn of the event loop
// so that the window keeps responding. A new search or clearing the list ends a running pass.

#include "sale/core/ProductInfo.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QTreeWidget;
class ZoConnection;

namespace zo::sale {

class ProductInfoLoader : public QObject {
    Q_OBJECT
public:
    // idColumn holds the product id (Qt::UserRole); the texts go to supplierColumn and vehiclesColumn.
    ProductInfoLoader(
        QTreeWidget* list, ZoConnection& db, int idColumn, int supplierColumn, int vehiclesColumn);

    // Starts a pass over the items listed now (after 100 ms), ending a running one.
    void start();
    void stop();
    // No pass is running (the window may go).
    bool isDone() const { return m_done; }

Q_SIGNALS:
    void finished();

private:
    void step();

    QPointer<QTreeWidget> m_list;
    ZoConnection& m_db;
    int m_idColumn, m_supplierColumn, m_vehiclesColumn;
    QTimer* m_delay = nullptr;
    QTimer* m_step = nullptr;
    VehicleCatalogue m_vehicles;
    int m_next = 0;
    int m_count = 0;
    bool m_done = true;
};

} // namespace zo::sale
