#include "foundation/ui/BatchedFill.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace zo::ui {

namespace {

// Where an item keeps the number of its row (column 0).
constexpr int kRowRole = Qt::UserRole + 0x100;

int screenfulOf(const QTreeWidget* list)
{
    const int rowHeight = std::max(1, list->fontMetrics().height() + 4);
    const int visible = list->viewport()->height();
    return std::max(1, visible / rowHeight + 1);
}

} // namespace

BatchedListFill::BatchedListFill(QTreeWidget* list, MakeItem make, std::function<bool()> stopRequested)
    : m_list(list)
    , m_make(std::move(make))
    , m_stopRequested(std::move(stopRequested))
    , m_screenful(screenfulOf(list))
{
    // Read on every fill (the tests set it for some fills only); looked up in the C library's
    // environment, which takes no lock and makes no text when it is not set.
    const char* paceSet = std::getenv("ZENTORO_LIST_PACE");
    const QStringList pace
        = paceSet ? QString::fromLocal8Bit(paceSet).split(QLatin1Char(',')) : QStringList();
    if (pace.size() == 2) {
        bool firstOk = false, intervalOk = false;
        const int first = pace[0].trimmed().toInt(&firstOk), interval = pace[1].trimmed().toInt(&intervalOk);
        if (firstOk && intervalOk && first >= 0 && interval >= 0) {
            m_firstBatchWaitMs = first;
            m_batchIntervalMs = interval;
        }
    }
    m_sinceStart.start();
    m_sinceBatch.start();
}

int BatchedListFill::rowOf(const QTreeWidgetItem* item)
{
    const QVariant v = item ? item->data(0, kRowRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

bool BatchedListFill::stopAsked()
{
    if (!m_stopped && m_stopRequested && m_stopRequested())
        m_stopped = true;
    return m_stopped;
}

QTreeWidgetItem* BatchedListFill::made(int row)
{
    QTreeWidgetItem* item = m_make(row);
    item->setData(0, kRowRole, row);
    return item;
}

bool BatchedListFill::batchDue() const
{
    const qint64 wait
        = m_batchIntervalMs > 0 ? std::max<qint64>(m_batchIntervalMs, kShowingShare * m_lastBatchMs) : 0;
    return m_sinceBatch.elapsed() >= wait;
}

void BatchedListFill::addBatch(QList<QTreeWidgetItem*>& batch, bool more)
{
    QElapsedTimer showing;
    showing.start();
    m_list->addTopLevelItems(batch);
    m_shown += int(batch.size());
    batch.clear();
    if (more) {
        if (m_beforeEvents)
            std::exchange(m_beforeEvents, {})();
        QCoreApplication::processEvents();
    }
    m_lastBatchMs = showing.elapsed();
    m_sinceBatch.restart();
}

bool BatchedListFill::rowRead()
{
    ++m_read;
    if (m_stopped)
        return false;
    const bool due
        = m_shown == 0 ? m_read >= m_screenful && m_sinceStart.elapsed() >= m_firstBatchWaitMs : batchDue();
    return due ? showReadRows() : true;
}

bool BatchedListFill::readPaused()
{
    if (m_stopped)
        return false;
    const bool due = m_read > m_shown && (m_shown == 0 || batchDue());
    return due ? showReadRows() : true;
}

bool BatchedListFill::showReadRows()
{
    if (stopAsked())
        return false;
    QList<QTreeWidgetItem*> batch;
    batch.reserve(m_read - m_shown);
    for (int row = m_shown; row < m_read; ++row)
        batch.append(made(row));
    addBatch(batch, true);
    return !stopAsked();
}

bool BatchedListFill::finish(const QVector<int>& order)
{
    if (stopAsked())
        return false;
    QVector<int> rows = order;
    if (rows.isEmpty()) {
        rows.resize(m_read);
        std::iota(rows.begin(), rows.end(), 0);
    }
    if (m_shown == 0) {
        // Nothing shown yet: the items are made in their final order. The first screenful goes
        // alone once the first moments are over (items made quicker than that go in one batch),
        // then a batch for each interval that making them takes.
        QList<QTreeWidgetItem*> batch;
        for (int i = 0; i < rows.size(); ++i) {
            if (stopAsked()) {
                qDeleteAll(batch);
                return false;
            }
            batch.append(made(rows[i]));
            const bool last = i + 1 == rows.size();
            const bool firstScreenful
                = m_shown == 0 && batch.size() >= m_screenful && m_sinceStart.elapsed() >= m_firstBatchWaitMs;
            if (last || firstScreenful || batchDue())
                addBatch(batch, !last);
        }
        return true;
    }
    // Some rows are shown in the order they were read: the rest join them, then the list takes
    // the final order.
    if (m_shown < m_read && !showReadRows())
        return false;
    QVector<int> rank(m_read, 0);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i] >= 0 && rows[i] < m_read)
            rank[rows[i]] = i;
    // Each item's rank read once, then the items ordered by it.
    const QList<QTreeWidgetItem*> items = m_list->invisibleRootItem()->takeChildren();
    QVector<std::pair<int, QTreeWidgetItem*>> ranked;
    ranked.reserve(items.size());
    for (QTreeWidgetItem* item : items)
        ranked.append({ rank.value(rowOf(item)), item });
    std::stable_sort(
        ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QTreeWidgetItem*> ordered;
    ordered.reserve(ranked.size());
    for (const auto& r : std::as_const(ranked))
        ordered.append(r.second);
    m_list->addTopLevelItems(ordered);
    return true;
}

void SortTopLevelItems(
    QTreeWidget* list, const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& lessThan)
{
    QList<QTreeWidgetItem*> items = list->invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), lessThan);
    list->addTopLevelItems(items);
}

} // namespace zo::ui
