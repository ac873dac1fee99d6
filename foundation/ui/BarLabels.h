#pragma once
// What a bar chart writes on its category axis, without widgets.
// - Which bars get a label (LabelledBars): every bar while there are at most `most` of them;
//   beyond, dates ("yyyy-MM-dd") on Mondays, on the first of each month or on each 1 January,
//   whichever gives at most `most` labels (of a rule's picks, one nearer the last one kept than
//   an even share of the axis is passed over, so no two labels meet), and other labels every so
//   many bars. The labels are read by place, each at most once, and none is kept.
// - How a label is written (CategoryLabelText): a "\n" starts a line of its own; a turned line
//   wider than kTurnedLineWidth is broken at blanks into the fewest lines (at most
//   kMostLabelLines) that fit it, or into the most. A label of several own lines keeps its last
//   one whole (a bar's day under its name): the lines before it are fitted into as many lines
//   (kMostLabelLines at most) as wide as the label area lets them be (TurnedLabelRoom),
//   shortened with "…" where they do not fit, since the axis cuts a label too large for its
//   area from the end, day first.
// - Two bars' texts never match (KeepApart): the axis keeps one category per text.

#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

namespace zo::ui {

// The widest line of a label turned on the axis of upright bars: Qt Charts cuts a turned label at
// the label area's height, which the chart keeps near this at the reports' size.
constexpr qreal kTurnedLineWidth = 64;
constexpr int kMostLabelLines = 3;

// The places (0 to count - 1, in the axis's order) of the bars whose label is written.
QList<int> LabelledBars(int count, const std::function<QString(int)>& labelOf, int most);

// The room of a turned label on the category axis: the width of a line, and how many lines
// stand side by side.
struct LabelRoom {
    qreal lineWidth = kTurnedLineWidth;
    int lines = kMostLabelLines + 1;
};

// The text a category label is written with: its lines as above, the lines before a last own line
// fitted into room; more than one line written as the rich text the axis draws, one line as it
// is.
QString CategoryLabelText(
    const QString& label, const QFontMetricsF& metrics, bool turned, LabelRoom room = {});

// The room of a turned label of one of bars bars on the category axis under plot (in the chart's
// coordinates) of a chart of chartHeight, written with metrics, as Qt Charts lays it out: lines
// of at least kTurnedLineWidth, at least two of them; LabelRoom's defaults before the chart is
// laid out.
LabelRoom TurnedLabelRoom(qreal chartHeight, const QRectF& plot, int bars, const QFontMetricsF& metrics);

// Makes every text differ from the ones before it, adding zero-width spaces where two match.
void KeepApart(QStringList& texts);

} // namespace zo::ui
