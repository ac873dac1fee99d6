/*
 * Builds the bars one page is drawn with. The constructor does all the work: a page within the
 * limit keeps only its count, while a longer page is cut into runs and each run's values are
 * worked out once, in cents. label and value then read by place, from the model when bars are not
 * merged, else from m_cents.
 */
#include "foundation/ui/BarRuns.h"

#include <algorithm>

namespace zo::ui {

BarRuns::BarRuns(const BarChartPages& model, int page, int limit, const QList<bool>& stacked)
    : m_model(&model)
    , m_first(model.firstBarOf(page))
    , m_series(model.seriesCount())
{
    const int n = model.barsOn(page);
    if (limit <= 0 || n <= limit) {
        m_count = n;
        return;
    }
    // Example: 1000 bars with limit 300 give run 4 and count 250; 10 bars with limit 4 give run 3
    // and count 4, the last run holding one bar.
    m_run = int((qint64(n) + limit - 1) / limit);
    m_count = int((qint64(n) + m_run - 1) / m_run);
    m_cents.reserve(qsizetype(m_count) * m_series);
    auto cents = [&](int bar, int series) { return model.value(bar, series).cents(); };
    for (int r = 0; r < m_count; ++r) {
        const int from = firstBar(r);
        const int end = m_first + std::min(n, (r + 1) * m_run);
        int tallest = from;
        // Starting at -1 lets the first bar win a run whose stacked series are all 0; on ties the
        // earliest bar is kept.
        qint64 tallestExtent = -1;
        for (int i = from; i < end; ++i) {
            qint64 extent = 0;
            for (int s = 0; s < m_series; ++s)
                if (stacked.value(s))
                    extent += qAbs(cents(i, s));
            if (extent > tallestExtent) {
                tallestExtent = extent;
                tallest = i;
            }
        }
        for (int s = 0; s < m_series; ++s) {
            qint64 v = cents(tallest, s);
            // Unstacked series take the run's value of largest size, sign kept, starting from the
            // tallest bar's value.
            if (!stacked.value(s))
                for (int i = from; i < end; ++i)
                    if (qAbs(cents(i, s)) > qAbs(v))
                        v = cents(i, s);
            m_cents.append(v);
        }
    }
}

QString BarRuns::label(int i) const
{
    return i >= 0 && i < m_count ? m_model->label(firstBar(i)) : QString();
}

Money BarRuns::value(int i, int series) const
{
    if (i < 0 || i >= m_count || series < 0 || series >= m_series)
        return {};
    // With run 1 nothing was stored in m_cents.
    if (m_run == 1)
        return m_model->value(firstBar(i), series);
    return Money::fromCents(m_cents.at(qsizetype(i) * m_series + series));
}

} // namespace zo::ui
