#pragma once
// The data of a paged bar chart, without widgets: one bar per label, each bar holding one value
// per series (a plain chart has one series, a stacked one several). The bars keep the order they
// were added in until sortByValue; they are shown a page at a time (barsPerPage bars a page, 0
// for all on one page). Two bars never share a label: a label added again is made unique with
// " (2)", " (3)", ... (the first of these not in use). Adding a bar costs the same however many
// bars there are: the labels in use are kept in a hash.
//
// Values are money, kept exactly; zo::ui::BarChart draws a page of this model.

#include "foundation/Money.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zo {

class BarChartPages {
public:
    struct Bar {
        QString label;
        QList<Money> values; // one per series, in series order
        Money total() const;
    };

    explicit BarChartPages(QStringList seriesNames = { QString() }, int barsPerPage = 10);

    const QStringList& seriesNames() const { return m_series; }
    int seriesCount() const { return int(m_series.size()); }
    int barsPerPage() const { return m_perPage; }

    // Removes every bar; the series stay.
    void clear();
    // Makes room for bars bars at once, so that adding them never moves the bars added before
    // (a chart of millions of bars would otherwise pause while they move).
    void reserve(qsizetype bars);
    // Adds a bar at the end and returns the label it got (made unique). values holds one value
    // per series; missing ones count 0, extra ones are dropped.
    QString addBar(const QString& label, const QList<Money>& values);
    QString addBar(const QString& label, Money value) { return addBar(label, QList<Money> { value }); }

    // Orders the bars by their total (the sum of their series' values), largest first unless
    // ascending; bars of equal total keep their order.
    void sortByValue(Qt::SortOrder order = Qt::DescendingOrder);

    int barCount() const { return int(m_bars.size()); }
    const QList<Bar>& bars() const { return m_bars; }
    const Bar& bar(int i) const { return m_bars.at(i); }
    // The sum over every bar of one series.
    Money seriesTotal(int series) const;

    // At least 1: an empty chart shows one empty page.
    int pageCount() const;
    // The bars of page (0-based); empty for a page past the last.
    QList<Bar> page(int page) const;
    // The index of the first bar of page.
    int firstBarOf(int page) const;

private:
    QStringList m_series;
    int m_perPage;
    QList<Bar> m_bars;
    QSet<QString> m_labels; // the label of every bar
    // For a label added more than once, the number its next copy tries first: every lower
    // " (n)" from 2 on is in use already.
    QHash<QString, int> m_nextCopy;
};

} // namespace zo
