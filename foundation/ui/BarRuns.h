#pragma once
// Which bars of a page are drawn, without widgets. A page of at most limit bars (or any page
// when limit is 0) is drawn bar by bar; a page of more is drawn a run of neighbouring bars to
// one bar, as a screen shows bars thinner than a pixel: runs of run = ceil(bars / limit) bars
// (the last one shorter), each labelled as its first bar and showing its outermost values: the
// stacked series of its tallest stacked column (the sum of their sizes) and each other series'
// value of largest size.
//
// The model is read by place (label, value), never bar by bar as values: a page of millions of
// bars costs one pass over its values and keeps the values of its runs alone (limit bars). A
// page drawn bar by bar keeps nothing of its own. The model must outlive the runs, unchanged.

#include "foundation/BarChartPages.h"

#include <QList>
#include <QString>

namespace zo::ui {

class BarRuns {
public:
    BarRuns() = default;
    // The drawn bars of the model's page; stacked tells for each series whether it stacks.
    BarRuns(const BarChartPages& model, int page, int limit, const QList<bool>& stacked);

    // How many bars are drawn, and how many bars of the page each stands for (1: every bar).
    int count() const { return m_count; }
    int run() const { return m_run; }
    // The model's place of the first bar of drawn bar i.
    int firstBar(int i) const { return m_first + i * m_run; }
    QString label(int i) const;
    Money value(int i, int series) const;

private:
    const BarChartPages* m_model = nullptr;
    int m_first = 0;
    int m_count = 0;
    int m_run = 1;
    int m_series = 0;
    QList<qint64> m_cents; // run by run, a value per series, when runs are merged
};

} // namespace zo::ui
