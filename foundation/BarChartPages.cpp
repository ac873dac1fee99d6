/*
 * Holds a bar chart's values flat in whole cents, with bar i's value for series s at m_cents[i *
 * seriesCount + s]. A bar gets its label in one of two ways: it is kept in m_labels, with m_used
 * and m_nextCopy making each label unique, or it is computed on demand by m_labelOf. Bar values
 * (bar, page) are built from the flat data only when asked for. Paging is integer arithmetic on
 * m_count and m_perPage.
 */
#include "foundation/BarChartPages.h"

#include <algorithm>
#include <numeric>

namespace zo {

Money BarChartPages::Bar::total() const
{
    // Sums in 64-bit cents, so the total is exact.
    qint64 cents = 0;
    for (const Money& v : values)
        cents += v.cents();
    return Money::fromCents(cents);
}

// An empty series list becomes one unnamed series, so every bar has at least one value slot. A
// negative barsPerPage counts as 0, which puts all bars on one page.
BarChartPages::BarChartPages(QStringList seriesNames, int barsPerPage)
    : m_series(seriesNames.isEmpty() ? QStringList { QString() } : std::move(seriesNames))
    , m_perPage(std::max(0, barsPerPage))
{ }

void BarChartPages::clear()
{
    // m_series, m_perPage and m_labelOf are kept.
    m_count = 0;
    m_cents.clear();
    m_labels.clear();
    m_used.clear();
    m_nextCopy.clear();
}

void BarChartPages::reserve(qsizetype bars)
{
    m_cents.reserve(bars * m_series.size());
    // A chart labelled by place keeps no labels, so only the cents need room.
    if (!m_labelOf) {
        m_labels.reserve(bars);
        m_used.reserve(bars);
    }
}

void BarChartPages::appendValues(const QList<Money>& values)
{
    // Missing values are stored as 0 and extra ones are skipped. For example, with three series,
    // values {5.00} stores 500, 0, 0.
    for (qsizetype s = 0; s < m_series.size(); ++s)
        m_cents.append(s < values.size() ? values[s].cents() : 0);
    ++m_count;
}

QString BarChartPages::addBar(const QString& label, const QList<Money>& values)
{
    Q_ASSERT(!m_labelOf);
    QString unique = label;
    // For example, with "A" and "A (2)" already in use, adding "A" starts n at 2. "A (2)" is
    // taken, so the bar gets "A (3)" and 4 is stored for the next copy.
    if (m_used.contains(label)) {
        // Labels are never taken back (but all at once by clear), so the numbers below the one
        // stored stay in use: the search goes on from there.
        int& n = m_nextCopy[label];
        n = std::max(n, 2);
        do
            unique = QString("%1 (%2)").arg(label).arg(n++);
        while (m_used.contains(unique));
    }
    m_used.insert(unique);
    m_labels.append(unique);
    appendValues(values);
    return unique;
}

void BarChartPages::setLabelOf(LabelOf labelOf)
{
    Q_ASSERT(m_count == 0);
    m_labelOf = std::move(labelOf);
}

void BarChartPages::addPlacedBar(const QList<Money>& values)
{
    Q_ASSERT(m_labelOf);
    appendValues(values);
}

void BarChartPages::sortByValue(Qt::SortOrder order)
{
    Q_ASSERT(!m_labelOf);
    // Sorts a permutation of bar indexes by precomputed totals, then rebuilds the cents and labels
    // in that order. The stable sort keeps bars of equal total in the order they were added.
    // m_used is a set, so it needs no change.
    QList<int> byTotal(m_count);
    std::iota(byTotal.begin(), byTotal.end(), 0);
    QList<qint64> totals(m_count);
    for (int i = 0; i < m_count; ++i)
        totals[i] = total(i).cents();
    std::stable_sort(byTotal.begin(), byTotal.end(), [&](int a, int b) {
        return order == Qt::DescendingOrder ? totals[a] > totals[b] : totals[a] < totals[b];
    });
    const qsizetype n = m_series.size();
    QList<qint64> cents;
    cents.reserve(m_cents.size());
    QStringList labels;
    labels.reserve(m_labels.size());
    for (int i : byTotal) {
        labels.append(m_labels[i]);
        for (qsizetype s = 0; s < n; ++s)
            cents.append(m_cents[i * n + s]);
    }
    m_cents = std::move(cents);
    m_labels = std::move(labels);
}

QString BarChartPages::label(int bar) const
{
    // An index out of range gives an empty label, and value gives an empty Money.
    if (bar < 0 || bar >= m_count)
        return {};
    return m_labelOf ? m_labelOf(bar) : m_labels.at(bar);
}

Money BarChartPages::value(int bar, int series) const
{
    if (bar < 0 || bar >= m_count || series < 0 || series >= m_series.size())
        return {};
    return Money::fromCents(m_cents.at(bar * m_series.size() + series));
}

Money BarChartPages::total(int bar) const
{
    qint64 cents = 0;
    for (int s = 0; s < seriesCount(); ++s)
        cents += value(bar, s).cents();
    return Money::fromCents(cents);
}

BarChartPages::Bar BarChartPages::bar(int i) const
{
    Bar b { label(i), {} };
    b.values.reserve(m_series.size());
    for (int s = 0; s < seriesCount(); ++s)
        b.values.append(value(i, s));
    return b;
}

Money BarChartPages::seriesTotal(int series) const
{
    qint64 cents = 0;
    for (int i = 0; i < m_count; ++i)
        cents += value(i, series).cents();
    return Money::fromCents(cents);
}

int BarChartPages::pageCount() const
{
    if (m_perPage == 0 || m_count == 0)
        return 1;
    // Rounds up in 64 bits. For example, 25 bars at 10 a page gives (25 + 9) / 10 = 3 pages.
    return int((qint64(m_count) + m_perPage - 1) / m_perPage);
}

int BarChartPages::firstBarOf(int page) const
{
    // A negative page counts as page 0.
    return m_perPage == 0 ? 0 : std::max(0, page) * m_perPage;
}

int BarChartPages::barsOn(int page) const
{
    if (page < 0 || page >= pageCount())
        return 0;
    if (m_perPage == 0)
        return m_count;
    // Only the last page can be short. For example, with 25 bars at 10 a page, page 2 holds
    // min(10, 25 - 20) = 5 bars.
    return std::min(m_perPage, m_count - firstBarOf(page));
}

QList<BarChartPages::Bar> BarChartPages::page(int page) const
{
    QList<Bar> out;
    const int first = firstBarOf(page);
    const int n = barsOn(page);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(bar(first + i));
    return out;
}

} // namespace zo
