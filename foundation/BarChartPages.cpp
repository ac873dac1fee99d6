#include "foundation/BarChartPages.h"

#include <algorithm>

namespace zo {

Money BarChartPages::Bar::total() const
{
    qint64 cents = 0;
    for (const Money& v : values)
        cents += v.cents();
    return Money::fromCents(cents);
}

BarChartPages::BarChartPages(QStringList seriesNames, int barsPerPage)
    : m_series(seriesNames.isEmpty() ? QStringList { QString() } : std::move(seriesNames))
    , m_perPage(std::max(0, barsPerPage))
{ }

void BarChartPages::clear()
{
    m_bars.clear();
    m_labels.clear();
    m_nextCopy.clear();
}

void BarChartPages::reserve(qsizetype bars)
{
    m_bars.reserve(bars);
    m_labels.reserve(bars);
}

QString BarChartPages::addBar(const QString& label, const QList<Money>& values)
{
    Bar b;
    b.label = label;
    if (m_labels.contains(label)) {
        // Labels are never taken back (but all at once by clear), so the numbers below the one
        // stored stay in use: the search goes on from there.
        int& n = m_nextCopy[label];
        n = std::max(n, 2);
        do
            b.label = QString("%1 (%2)").arg(label).arg(n++);
        while (m_labels.contains(b.label));
    }
    m_labels.insert(b.label);
    b.values = values.size() == m_series.size() ? values : values.mid(0, m_series.size());
    while (b.values.size() < m_series.size())
        b.values.append(Money());
    m_bars.append(std::move(b));
    return m_bars.last().label;
}

void BarChartPages::sortByValue(Qt::SortOrder order)
{
    std::stable_sort(m_bars.begin(), m_bars.end(), [order](const Bar& a, const Bar& b) {
        return order == Qt::DescendingOrder ? a.total().cents() > b.total().cents()
                                            : a.total().cents() < b.total().cents();
    });
}

Money BarChartPages::seriesTotal(int series) const
{
    qint64 cents = 0;
    for (const Bar& b : m_bars)
        cents += b.values.value(series).cents();
    return Money::fromCents(cents);
}

int BarChartPages::pageCount() const
{
    if (m_perPage == 0 || m_bars.isEmpty())
        return 1;
    return int((m_bars.size() + m_perPage - 1) / m_perPage);
}

int BarChartPages::firstBarOf(int page) const
{
    return m_perPage == 0 ? 0 : std::max(0, page) * m_perPage;
}

QList<BarChartPages::Bar> BarChartPages::page(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    if (m_perPage == 0)
        return m_bars;
    return m_bars.mid(firstBarOf(page), m_perPage);
}

} // namespace zo
