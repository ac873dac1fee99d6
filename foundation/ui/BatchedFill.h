#pragma once
// The result lists of the search windows fill in batches. A list that gets one item at a time,
// with events processed after each, repaints and lays itself out once per row; here the items
// reach the list in a few large batches instead:
// - the rows are read by the caller, who tells the filler after each row (rowRead) and, once
//   the read is over, gives the order the rows are to be listed in (finish);
// - a read that ends within the first moments (kFirstBatchWaitMs) is ordered before any item is
//   made; its first screenful is shown at once (with the rest, when all the items are made
//   within those moments);
// - a longer read shows its first screenful as soon as it has been read, then about every
//   kBatchIntervalMs the rows read since; when the read ends the rest are added and the list is
//   put in the final order in one step;
// - a long list lays itself out anew for every batch, so a batch is due only once the interval
//   passed and kShowingShare times as long as the last batch took to show: however long the
//   list grows, showing its batches takes a bounded share of the fill;
// - events are processed between batches (never inside one), so a Stop button works: the
//   filler asks stopRequested before each batch and, when it answers true, adds nothing more.
//   The rows shown so far stay. Before events are first processed the filler calls
//   beforeEvents, where the caller shows that a search is running: a read that ends before any
//   events are processed leaves the screen as it was;
// - a reader that is about to wait a while for more rows (a scan that goes on) says so
//   (readPaused): the rows read so far are shown at once when none are shown yet.
// The filler runs no timer: it measures time while the caller's loop runs.

#include <QElapsedTimer>
#include <QVector>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace zo::ui {

class BatchedListFill {
public:
    static constexpr int kFirstBatchWaitMs = 30;
    static constexpr int kBatchIntervalMs = 100;
    static constexpr int kShowingShare = 4;
    // The environment variable ZENTORO_LIST_PACE ("first,interval" in milliseconds) sets another
    // pace for the fills of the process; the tests of the search windows use "0,0" (a batch for
    // every row after the first screenful, whatever the batches take) to stop a search part way.

    // make builds the item of row i (0, 1, 2... in the order the rows were read).
    using MakeItem = std::function<QTreeWidgetItem*(int row)>;

    // Starts a fill of list, which should be empty. stopRequested may be empty (never stops).
    BatchedListFill(QTreeWidget* list, MakeItem make, std::function<bool()> stopRequested = {});

    // Called once, before the first time events are processed.
    void setBeforeEvents(std::function<void()> beforeEvents) { m_beforeEvents = std::move(beforeEvents); }

    // One more row has been read (rowsRead() of them now). Shows a batch when one is due.
    // False when a stop was asked: the caller stops reading.
    bool rowRead();
    // The read goes on but may be a while before its next row: shows the rows read so far when
    // none are shown yet, or when a batch is due. False when a stop was asked.
    bool readPaused();
    // The read is over. order lists the row numbers in the order they are to be listed (empty:
    // the order they were read). Shows the rows not shown yet, in batches, and orders the list.
    // False when a stop was asked before the last batch.
    bool finish(const QVector<int>& order = {});

    int rowsRead() const { return m_read; }
    int rowsShown() const { return m_shown; }
    bool stopped() const { return m_stopped; }
    // How many rows fill the list's visible area.
    int screenful() const { return m_screenful; }

    // The row number an item of this filler was made for, -1 for another item.
    static int rowOf(const QTreeWidgetItem* item);

private:
    bool stopAsked();
    bool batchDue() const;
    // Makes and adds the items of rows [m_shown, m_read) in read order, then processes events.
    bool showReadRows();
    // Adds the batch; events are processed when more batches may follow.
    void addBatch(QList<QTreeWidgetItem*>& batch, bool more);
    QTreeWidgetItem* made(int row);

    QTreeWidget* m_list;
    MakeItem m_make;
    std::function<bool()> m_stopRequested;
    std::function<void()> m_beforeEvents;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceBatch;
    int m_firstBatchWaitMs = kFirstBatchWaitMs;
    int m_batchIntervalMs = kBatchIntervalMs;
    qint64 m_lastBatchMs = 0; // how long the last batch took to add and show
    int m_screenful = 1;
    int m_read = 0;
    int m_shown = 0;
    bool m_stopped = false;
};

// Orders the list's top-level items by lessThan (stable), taking them out and putting them back
// in one step each.
void SortTopLevelItems(
    QTreeWidget* list, const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& lessThan);

} // namespace zo::ui
