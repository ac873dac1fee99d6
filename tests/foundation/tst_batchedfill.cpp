// The batched result-list filler: a quick read is ordered before any item is made, a long one
// shows its first screenful while it still reads and ends in the final order, and Stop leaves
// the rows shown so far with nothing left running.

#include "foundation/ui/BatchedFill.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using zo::ui::BatchedListFill;

namespace {

void spin(int micros)
{
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < qint64(micros) * 1000) { }
}

QStringList texts(const QTreeWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(0);
    return out;
}

} // namespace

class TestBatchedFill : public QObject {
    Q_OBJECT

    QTreeWidget* m_list = nullptr;
    int m_made = 0;

    BatchedListFill::MakeItem maker()
    {
        return [this](int row) {
            ++m_made;
            return new QTreeWidgetItem(QStringList { QString::number(row) });
        };
    }

private Q_SLOTS:
    void init()
    {
        m_list = new QTreeWidget;
        m_list->resize(400, 300);
        m_list->show();
        m_made = 0;
    }
    void cleanup() { delete m_list; }

    void quickReadIsOrderedBeforeItemsAreMade()
    {
        // A read that ends before the first batch is due; the wait is made long enough that a
        // busy machine pausing this process cannot make it due.
        qputenv("ZENTORO_LIST_PACE", "60000,100");
        BatchedListFill fill(m_list, maker());
        qunsetenv("ZENTORO_LIST_PACE");
        // It lets no events through, so the caller's busy state is never put on.
        int beforeEvents = 0;
        fill.setBeforeEvents([&] { ++beforeEvents; });
        for (int i = 0; i < 200; ++i)
            QVERIFY(fill.rowRead());
        QCOMPARE(m_made, 0);
        QVector<int> order;
        for (int i = 199; i >= 0; --i)
            order << i;
        QVERIFY(fill.finish(order));
        QCOMPARE(m_made, 200);
        QCOMPARE(m_list->topLevelItemCount(), 200);
        QCOMPARE(m_list->topLevelItem(0)->text(0), QStringLiteral("199"));
        QCOMPARE(m_list->topLevelItem(199)->text(0), QStringLiteral("0"));
        QCOMPARE(BatchedListFill::rowOf(m_list->topLevelItem(0)), 199);
        QCOMPARE(beforeEvents, 0);
    }

    void longReadShowsTheFirstScreenfulThenTakesTheFinalOrder()
    {
        BatchedListFill fill(m_list, maker());
        // The caller's busy state goes on once, before any event is handled: an event posted
        // before the read finds it on.
        int beforeEvents = 0;
        bool busyWhenEventsRan = false;
        fill.setBeforeEvents([&] { ++beforeEvents; });
        QTimer::singleShot(0, m_list, [&] { busyWhenEventsRan = beforeEvents == 1; });
        // The read lasts over a second: the next batch waits kShowingShare times as long as the
        // last one took to show, which on a loaded machine (or under the sanitizers) can be a
        // tenth of a second and more.
        const int rows = 3000;
        int shownWhileReading = 0, readWhenFirstShown = -1;
        for (int i = 0; i < rows; ++i) {
            spin(400);
            QVERIFY(fill.rowRead());
            if (fill.rowsShown() > 0 && readWhenFirstShown < 0)
                readWhenFirstShown = fill.rowsRead();
            shownWhileReading = fill.rowsShown();
        }
        // The first screenful went out long before the last row was read, and more batches
        // followed, not one per row.
        QVERIFY(readWhenFirstShown > 0 && readWhenFirstShown < rows / 4);
        QVERIFY(readWhenFirstShown >= fill.screenful());
        QVERIFY(shownWhileReading > readWhenFirstShown);
        QVERIFY(busyWhenEventsRan);
        QCOMPARE(beforeEvents, 1);
        QVector<int> order;
        for (int i = 0; i < rows; ++i)
            order << (i * 7) % rows; // 7 and 3000 share no factor: every row once
        QVERIFY(fill.finish(order));
        QCOMPARE(m_list->topLevelItemCount(), rows);
        QCOMPARE(m_made, rows);
        const QStringList got = texts(*m_list);
        for (int i = 0; i < rows; i += 373)
            QCOMPARE(got[i], QString::number(order[i]));
    }

    // Stop is pressed while a long read is being listed: the batch after it never comes, the
    // rows shown stay, the read is told to stop, and nothing goes on filling afterwards.
    void stopDuringALongFillKeepsTheRowsShown()
    {
        QPushButton stopButton;
        bool stopRequested = false;
        connect(&stopButton, &QPushButton::clicked, this, [&] { stopRequested = true; });
        QTimer::singleShot(250, &stopButton, &QPushButton::click);

        BatchedListFill fill(m_list, maker(), [&] { return stopRequested; });
        const int rows = 20000;
        int read = 0;
        while (read < rows) {
            spin(100);
            ++read;
            if (!fill.rowRead())
                break;
        }
        QVERIFY(stopRequested);
        QVERIFY(fill.stopped());
        QVERIFY(read < rows);
        const int shown = m_list->topLevelItemCount();
        QVERIFY(shown > 0);
        QCOMPARE(shown, fill.rowsShown());
        QVERIFY(!fill.finish());
        QVERIFY(!fill.rowRead());
        QTest::qWait(2 * BatchedListFill::kBatchIntervalMs + 50);
        QCOMPARE(m_list->topLevelItemCount(), shown);
        QCOMPARE(m_made, shown);
        for (const QTimer* t : m_list->findChildren<QTimer*>())
            QVERIFY(!t->isActive());
    }

    // A reader about to wait for more rows has the rows read so far shown at once, fewer than a
    // screenful and within the first moments though; after that its batches keep their pace.
    void pausedReadShowsWhatWasRead()
    {
        BatchedListFill fill(m_list, maker());
        QVERIFY(fill.rowRead());
        QCOMPARE(fill.rowsShown(), 0);
        QVERIFY(fill.readPaused());
        QCOMPARE(fill.rowsShown(), 1);
        QVERIFY(fill.rowRead());
        QVERIFY(fill.readPaused());
        QCOMPARE(fill.rowsShown(), 1);
        QVERIFY(fill.finish({ 1, 0 }));
        QCOMPARE(texts(*m_list), (QStringList { "1", "0" }));
    }

    void sortTakesItemsOutAndBackInOneStep()
    {
        for (const char* t : { "b", "A", "c", "a" })
            m_list->addTopLevelItem(new QTreeWidgetItem(QStringList { QString::fromLatin1(t) }));
        zo::ui::SortTopLevelItems(m_list, [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(texts(*m_list), (QStringList { "A", "a", "b", "c" }));
    }
};

QTEST_MAIN(TestBatchedFill)
#include "tst_batchedfill.moc"
