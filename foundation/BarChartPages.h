#pragma once
// The data of a paged bar chart, without widgets: one bar per label, each bar holding one value
// per series (a plain chart has one series, a stacked one several). The bars keep the order they
// were added in until sortByValue; they are shown a page at a time (barsPerPage bars a page, 0
// for all on one page). Two bars never share a label: a label added again is made unique with
// " (2)", " (3)", ... (the first of these not in use). Adding a bar costs the same however many
// bars there are: the labels in use are kept in a hash.
//
// A chart of the periods of a range (days, months, years: decades of days are tens of thousands
// of bars, a range to 9999 millions) names its bars by their place instead (setLabelOf): no
// label is kept per bar, and a bar costs its values alone (8 bytes a series).
//
// Values are money, kept exactly; zo::ui::BarChart draws a page of this model.

#include "foundation/Money.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zo {

class BarChartPages {
public:
    // A bar as a value, made when asked for (bar, page).
    struct Bar {
        QString label;
        QList<Money> values; // one per series, in series order
        Money total() const;
    };
    // The label of the bar at a place (0-based).
    using LabelOf = std::function<QString(int bar)>;

    explicit BarChartPages(QStringList seriesNames = { QString() }, int barsPerPage = 10);

    const QStringList& seriesNames() const { return m_series; }
    int seriesCount() const { return int(m_series.size()); }
    int barsPerPage() const { return m_perPage; }

    // Removes every bar; the series stay, and so does a labelOf.
    void clear();
    // Makes room for bars bars at once, so that adding them never moves the bars added before
    // (a chart of millions of bars would otherwise pause while they move).
    void reserve(qsizetype bars);
    // Adds a bar at the end and returns the label it got (made unique). values holds one value
    // per series; missing ones count 0, extra ones are dropped. Not with a labelOf.
    QString addBar(const QString& label, const QList<Money>& values);
    QString addBar(const QString& label, Money value) { return addBar(label, QList<Money> { value }); }

    // From now on the bars are named by their place: labelOf(i) is the label of bar i, and every
    // label it gives differs from the others. Set on an empty chart; bars are then added with
    // addPlacedBar, and the chart is not sorted.
    void setLabelOf(LabelOf labelOf);
    bool labelledByPlace() const { return bool(m_labelOf); }
    // Adds a bar named by labelOf (values as for addBar).
    void addPlacedBar(const QList<Money>& values);

    // Orders the bars by their total (the sum of their series' values), largest first unless
    // ascending; bars of equal total keep their order. Not with a labelOf.
    void sortByValue(Qt::SortOrder order = Qt::DescendingOrder);

    int barCount() const { return m_count; }
    QString label(int bar) const;
    Money value(int bar, int series) const;
    // The sum of the bar's values.
    Money total(int bar) const;
    Bar bar(int i) const;
    // The sum over every bar of one series.
    Money seriesTotal(int series) const;

    // At least 1: an empty chart shows one empty page.
    int pageCount() const;
    // The bars of page (0-based) made as values; empty for a page past the last. For pages of
    // few bars: a page of millions is read through label and value.
    QList<Bar> page(int page) const;
    // The index of the first bar of page, and how many bars it holds.
    int firstBarOf(int page) const;
    int barsOn(int page) const;

private:
    void appendValues(const QList<Money>& values);

    QStringList m_series;
    int m_perPage;
    int m_count = 0;
    QList<qint64> m_cents; // bar by bar, a value per series, in whole cents
    QStringList m_labels; // the label of every bar, without a labelOf
    LabelOf m_labelOf;
    QSet<QString> m_used; // the label of every bar, without a labelOf
    // For a label added more than once, the number its next copy tries first: every lower
    // " (n)" from 2 on is in use already.
    QHash<QString, int> m_nextCopy;
};

} // namespace zo
