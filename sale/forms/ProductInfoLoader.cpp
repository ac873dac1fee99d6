/*
 * Fills the supplier and vehicles columns of a tree's top-level items, one item per event-loop
 * turn. start waits 100 ms (a second start restarts the wait), then loads the vehicle names and
 * walks the items from the first. stop, or running out of items, emits finished once per start.
 * The loader is a child of the list.
 */
#include "sale/forms/ProductInfoLoader.h"

#include <QTimer>
#include <QTreeWidget>

namespace zo::sale {

ProductInfoLoader::ProductInfoLoader(
    QTreeWidget* list, ZoConnection& db, int idColumn, int supplierColumn, int vehiclesColumn)
    : QObject(list)
    , m_list(list)
    , m_db(db)
    , m_idColumn(idColumn)
    , m_supplierColumn(supplierColumn)
    , m_vehiclesColumn(vehiclesColumn)
{
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(100);
    m_step = new QTimer(this);
    m_step->setInterval(0);
    connect(m_delay, &QTimer::timeout, this, [this] {
        // If the list is gone when the delay ends, the run ends at once with finished.
        if (!m_list) {
            stop();
            return;
        }
        m_vehicles.load(m_db);
        m_next = 0;
        // The count is taken when the delay ends; items added later are not visited, and fewer
        // items end the walk early.
        m_count = m_list->topLevelItemCount();
        m_step->start();
    });
    connect(m_step, &QTimer::timeout, this, &ProductInfoLoader::step);
}

void ProductInfoLoader::start()
{
    m_step->stop();
    m_done = false;
    m_delay->start();
}

void ProductInfoLoader::stop()
{
    m_delay->stop();
    m_step->stop();
    // m_done makes finished fire once per start, however often stop is called.
    if (!m_done) {
        m_done = true;
        Q_EMIT finished();
    }
}

void ProductInfoLoader::step()
{
    if (!m_list || m_next >= m_count || m_list->topLevelItemCount() < m_next + 1) {
        stop();
        return;
    }
    QTreeWidgetItem* item = m_list->topLevelItem(m_next++);
    // The product id is read from Qt::UserRole of the id column.
    const ProductCard card = ReadProductCard(m_db, item->data(m_idColumn, Qt::UserRole).toInt());
    item->setText(m_supplierColumn, SupplierText(m_db, card.supplierIds));
    item->setText(m_vehiclesColumn, m_vehicles.text(card.vehicleIds));
}

} // namespace zo::sale
