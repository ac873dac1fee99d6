#pragma once
// Fills a result list in batches: the first screenful at once, then the rest in batches, letting
// the window repaint between them, so that a long list shows at once and never one repaint per
// row.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTreeWidget>

namespace zo::fin {

inline void FillInBatches(QTreeWidget* list, QList<QTreeWidgetItem*> items)
{
    constexpr int kFirstScreen = 40;
    constexpr int kBatch = 500;
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    int done = 0;
    while (done < items.size()) {
        const int n = done == 0 ? kFirstScreen : kBatch;
        list->addTopLevelItems(items.mid(done, n));
        done += n;
        if (done < items.size() && (done == kFirstScreen || sinceRepaint.elapsed() >= 100)) {
            // Repaints only: a click meanwhile cannot close the window under the loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRepaint.restart();
        }
    }
}

} // namespace zo::fin
