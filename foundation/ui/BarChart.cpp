#include "foundation/ui/BarChart.h"

#include "foundation/ui/BarLabels.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zo::ui {

namespace {

constexpr qreal kBarWidth = 0.6; // of a series' room in a category
// A bar thinner than this (in pixels) is filled flat even with the gradient on: the gradient
// would not show across it, and drawing it costs as much as a wide bar's (some 60 microseconds a
// bar: two years of days in three series took 130 ms to paint).
constexpr qreal kGradientMinThickness = 6;

// Colours of one-colour-per-bar charts, in turn.
const QList<QColor>& BarPalette()
{
    static const QList<QColor> palette { QColor(0, 128, 192), QColor(196, 0, 0), QColor(29, 137, 53),
        QColor(230, 160, 0), QColor(120, 60, 160), QColor(0, 160, 160), QColor(200, 90, 30),
        QColor(90, 90, 90), QColor(160, 160, 0), QColor(210, 80, 140) };
    return palette;
}

// The signed extent of one category's stacked column: the positive values add up from 0, the
// negative ones down from 0.
struct Extent {
    qreal top = 0;
    qreal bottom = 0;
};

// A step of the value axis near raw: 1, 2, 2.5 or 5 times a power of ten.
qreal NiceStep(qreal raw)
{
    if (raw <= 0)
        return 1;
    const qreal power = std::pow(10.0, std::floor(std::log10(raw)));
    const qreal f = raw / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10) * power;
}

} // namespace

QColor ColorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Draws what Qt Charts does not: the depth of every bar ("3D") and the marks (each value written
// at the outer end of its bar). It works out the bars' places from the plot area and the value
// axis's range, the way the bar series lay them out.
class BarChartOverlay : public QGraphicsItem {
public:
    explicit BarChartOverlay(BarChart* owner)
        : QGraphicsItem(owner->m_chart)
        , m_owner(owner)
    {
        setZValue(1000);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return m_owner->m_chart->boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    qreal valueMin = 0;
    qreal valueMax = 1;

    // A bar's value as written: its box as drawn (in the chart's coordinates), the text, and
    // whether it is turned upright.
    struct Mark {
        QRectF box;
        QString text;
        bool turned = false;
    };
    // The marks of the page: level while no two of them meet, else turned upright (upright
    // bars); one that still meets a mark before it is left out.
    QList<Mark> marks() const;

private:
    struct Piece {
        QRectF rect;
        QColor color;
        Money value;
        bool positive = true;
        bool outer = true; // the top of its column: its lit top face shows
    };
    QList<Piece> pieces() const;
    QRectF barRect(int axisIndex, int count, qreal offset, qreal width, qreal from, qreal to) const;
    QList<Mark> placeMarks(const QList<Piece>& all, bool turned) const;
    BarChart* m_owner;
};

QRectF BarChartOverlay::barRect(
    int axisIndex, int count, qreal offset, qreal width, qreal from, qreal to) const
{
    // offset and width in parts of a category's room, measured from its start.
    const QRectF plot = m_owner->m_chart->plotArea();
    const qreal span = valueMax - valueMin;
    if (m_owner->m_horizontal) {
        // Categories and the series in them count upwards from the bottom.
        const qreal room = plot.height() / count;
        const qreal start = plot.bottom() - axisIndex * room - (offset + width) * room;
        const qreal x1 = plot.left() + (from - valueMin) / span * plot.width();
        const qreal x2 = plot.left() + (to - valueMin) / span * plot.width();
        return QRectF(QPointF(std::min(x1, x2), start), QPointF(std::max(x1, x2), start + width * room));
    }
    const qreal room = plot.width() / count;
    const qreal start = plot.left() + axisIndex * room + offset * room;
    const qreal y1 = plot.bottom() - (from - valueMin) / span * plot.height();
    const qreal y2 = plot.bottom() - (to - valueMin) / span * plot.height();
    return QRectF(QPointF(start, std::min(y1, y2)), QPointF(start + width * room, std::max(y1, y2)));
}

QList<BarChartOverlay::Piece> BarChartOverlay::pieces() const
{
    const BarChart& c = *m_owner;
    const BarRuns& bars = c.m_drawn;
    const int n = bars.count();
    QList<int> stacked, plain;
    for (int s = 0; s < c.m_model.seriesCount(); ++s)
        (c.m_perBar || c.styleOf(s).stacked ? stacked : plain).append(s);
    // Qt Charts puts the bar series of a chart side by side in each category, in the order they
    // were added (the stacked one first), each in an equal share of the category's room.
    const int groups = (stacked.isEmpty() ? 0 : 1) + (plain.isEmpty() ? 0 : 1);
    const qreal share = 1.0 / std::max(1, groups);
    const qreal width = kBarWidth * share;
    auto groupStart = [&](int group) { return group * share + (share - width) / 2; };
    QList<Piece> out;
    for (int i = 0; i < n; ++i) {
        const int barIndex = c.m_horizontal ? n - 1 - i : i;
        const int modelIndex = bars.firstBar(barIndex);
        qreal up = 0, down = 0;
        const qsizetype columnStart = out.size();
        for (int s : stacked) {
            const Money v = bars.value(barIndex, s);
            if (v.cents() == 0)
                continue;
            const qreal d = v.toDouble();
            const qreal from = d > 0 ? up : down;
            (d > 0 ? up : down) += d;
            out.append({ barRect(i, n, groupStart(0), width, from, from + d),
                c.m_perBar ? c.barColor(modelIndex) : c.styleOf(s).color, v, d > 0, c.m_horizontal });
        }
        // Only an upright column's uppermost piece shows its top face (lying pieces all show theirs).
        qsizetype top = -1;
        for (qsizetype k = columnStart; k < out.size(); ++k)
            if (top < 0 || out[k].rect.top() < out[top].rect.top())
                top = k;
        if (top >= 0)
            out[top].outer = true;
        const int plainGroup = stacked.isEmpty() ? 0 : 1;
        for (int j = 0; j < plain.size(); ++j) {
            const Money v = bars.value(barIndex, plain[j]);
            if (v.cents() == 0)
                continue;
            const qreal w = width / qreal(plain.size());
            out.append({ barRect(i, n, groupStart(plainGroup) + j * w, w, 0, v.toDouble()),
                c.styleOf(plain[j]).color, v, v.cents() > 0 });
        }
    }
    return out;
}

void BarChartOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_owner->m_3d && !m_owner->m_marks)
        return;
    const QList<Piece> all = pieces();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(m_owner->m_chart->plotArea().adjusted(-2, -40, 40, 2));
    if (m_owner->m_3d) {
        for (const Piece& p : all) {
            const QRectF r = p.rect;
            const qreal d = std::clamp(std::min(r.width(), 40.0) * 0.25, 2.0, 8.0);
            const QPolygonF top { r.topLeft(), r.topRight(), r.topRight() + QPointF(d, -d),
                r.topLeft() + QPointF(d, -d) };
            const QPolygonF side { r.topRight(), r.topRight() + QPointF(d, -d),
                r.bottomRight() + QPointF(d, -d), r.bottomRight() };
            painter->setPen(QPen(p.color.darker(160), 0.5));
            painter->setBrush(p.color.lighter(135));
            if (p.outer)
                painter->drawPolygon(top);
            painter->setBrush(p.color.darker(140));
            painter->drawPolygon(side);
        }
    }
    if (m_owner->m_marks) {
        painter->setFont(m_owner->font());
        for (const Mark& mark : marks()) {
            painter->save();
            painter->translate(mark.box.center());
            QRectF box(-mark.box.width() / 2, -mark.box.height() / 2, mark.box.width(), mark.box.height());
            if (mark.turned) {
                painter->rotate(m_owner->m_labelAngle == 90 ? 90 : -90);
                box = box.transposed();
                box.moveCenter(QPointF());
            }
            painter->setPen(QPen(Qt::gray, 0.5));
            painter->setBrush(QColor(255, 255, 225));
            painter->drawRect(box);
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, mark.text);
            painter->restore();
        }
    }
}

QList<BarChartOverlay::Mark> BarChartOverlay::placeMarks(const QList<Piece>& all, bool turned) const
{
    const QFontMetricsF fm(m_owner->font());
    QList<Mark> out;
    out.reserve(all.size());
    for (const Piece& p : all) {
        const QString text = m_owner->markText(p.value);
        QRectF box(QPointF(), fm.size(0, text) + QSizeF(6, 2));
        if (turned)
            box = box.transposed();
        const QRectF r = p.rect;
        // Inside its bar when the bar has room for it, else beyond the bar's outer end.
        if (m_owner->m_horizontal) {
            const bool inside = r.width() > box.width() + 4;
            box.moveCenter(QPointF(inside ? r.center().x()
                    : p.positive          ? r.right() + box.width() / 2 + 2
                                          : r.left() - box.width() / 2 - 2,
                r.center().y()));
        } else {
            const bool inside = r.height() > box.height() + 4;
            // A short negative bar's value below it would run into the category labels: it is
            // written above the bar's base instead.
            const bool below = !inside && !p.positive
                && r.bottom() + box.height() + 2 <= m_owner->m_chart->plotArea().bottom();
            box.moveCenter(QPointF(r.center().x(),
                inside      ? r.center().y()
                    : below ? r.bottom() + box.height() / 2 + 2
                            : r.top() - box.height() / 2 - 2));
        }
        out.append({ box, text, turned });
    }
    return out;
}

QList<BarChartOverlay::Mark> BarChartOverlay::marks() const
{
    const QList<Piece> all = pieces();
    const bool alongX = !m_owner->m_horizontal;
    // The marks follow the bars along the category axis: a mark can only meet the ones before it
    // within the widest mark's reach.
    auto keepApart = [alongX](const QList<Mark>& placed, int* dropped) {
        qreal reach = 0;
        for (const Mark& m : placed)
            reach = std::max(reach, alongX ? m.box.width() : m.box.height());
        auto along = [alongX](const QRectF& r) { return alongX ? r.center().x() : r.center().y(); };
        QList<Mark> kept;
        *dropped = 0;
        for (const Mark& m : placed) {
            bool meets = false;
            for (qsizetype j = kept.size() - 1; j >= 0 && !meets; --j) {
                if (std::abs(along(kept[j].box) - along(m.box)) > reach)
                    break;
                meets = kept[j].box.intersects(m.box);
            }
            if (meets)
                ++*dropped;
            else
                kept << m;
        }
        return kept;
    };
    int dropped = 0;
    QList<Mark> level = keepApart(placeMarks(all, false), &dropped);
    if (dropped == 0 || m_owner->m_horizontal)
        return level;
    return keepApart(placeMarks(all, true), &dropped);
}

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
    , m_chart(new QChart)
{
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // The charts stand in small windows: no frame around the chart and narrow margins leave the
    // room to the plot and to the category axis, which may take two fifths of the height.
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(6, 6, 6, 4));
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    // The chart only shows: the controls around it drive it.
    setFocusPolicy(Qt::NoFocus);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_overlay = new BarChartOverlay(this);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        fitCategoryTexts();
        if (barsTooThinForGradient() != m_thinBars)
            applyBarBrushes();
        m_overlay->update();
    });
    rebuild();
}

BarChart::~BarChart() = default;

void BarChart::setTitle(const QString& title)
{
    m_chart->setTitle(title);
}
QString BarChart::title() const
{
    return m_chart->title();
}

void BarChart::setValueAxisTitle(const QString& title)
{
    m_valueAxisTitle = title;
    rebuild();
}

void BarChart::setLegendAlignment(Qt::Alignment alignment)
{
    m_chart->legend()->setVisible(alignment != Qt::Alignment());
    if (alignment != Qt::Alignment())
        m_chart->legend()->setAlignment(alignment);
}

void BarChart::setHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    rebuild();
}

void BarChart::setSeriesStyle(int series, const QColor& color, bool stacked)
{
    while (m_styles.size() <= series)
        m_styles.append(SeriesStyle {});
    m_styles[series] = { color, stacked };
    rebuild();
}

BarChart::SeriesStyle BarChart::styleOf(int series) const
{
    SeriesStyle s = m_styles.value(series);
    if (!s.color.isValid())
        s.color = BarPalette().at(series % BarPalette().size());
    return s;
}

QColor BarChart::barColor(int bar) const
{
    return BarPalette().at(bar % BarPalette().size());
}

void BarChart::setColorPerBar(bool perBar)
{
    m_perBar = perBar;
    rebuild();
}

void BarChart::setGradient(bool gradient)
{
    m_gradient = gradient;
    rebuild();
}

void BarChart::setLabelAngle(int degrees)
{
    m_labelAngle = degrees;
    rebuild();
}

void BarChart::setMarksVisible(bool visible)
{
    m_marks = visible;
    rebuild();
}

void BarChart::setMarkPrefix(const QString& prefix)
{
    m_markPrefix = prefix;
    m_overlay->update();
}

QString BarChart::markText(Money value) const
{
    return m_markPrefix + value.toGroupedText();
}

void BarChart::set3D(bool on)
{
    m_3d = on;
    rebuild();
}

void BarChart::setModel(const BarChartPages& model)
{
    m_model = model;
    m_page = 0;
    m_unread = false;
    rebuild();
}

void BarChart::setUnread()
{
    m_model.clear();
    m_page = 0;
    m_unread = true;
    rebuild();
}

void BarChart::setMostDrawnBars(int bars)
{
    m_mostDrawnBars = std::max(0, bars);
    rebuild();
}

void BarChart::showPage(int page)
{
    m_page = std::clamp(page, 0, m_model.pageCount() - 1);
    rebuild();
}

QStringList BarChart::axisLabels() const
{
    return m_axisLabels;
}

QList<QRectF> BarChart::markBoxes() const
{
    QList<QRectF> out;
    if (m_marks)
        for (const BarChartOverlay::Mark& mark : m_overlay->marks())
            out << mark.box;
    return out;
}

QStringList BarChart::shownLabels() const
{
    QStringList labels;
    const int first = m_model.firstBarOf(m_page);
    const int n = m_model.barsOn(m_page);
    labels.reserve(n);
    for (int i = first; i < first + n; ++i)
        labels << m_model.label(i);
    return labels;
}

QStringList BarChart::categoryTexts() const
{
    QStringList texts = m_axisLabels;
    const bool turned = !m_horizontal && m_labelAngle != 0;
    const QFontMetricsF metrics(m_categories->labelsFont());
    const LabelRoom room
        = TurnedLabelRoom(m_chart->size().height(), m_chart->plotArea(), int(texts.size()), metrics);
    for (QString& text : texts)
        text = CategoryLabelText(text, metrics, turned, room);
    KeepApart(texts);
    return texts;
}

void BarChart::fitCategoryTexts()
{
    // The room of the labels is known once the chart is laid out: the texts follow it (and stay
    // while it stays, so that the layout they cause ends here).
    auto* categories = qobject_cast<QBarCategoryAxis*>(m_categories);
    if (!categories)
        return;
    const QStringList texts = categoryTexts();
    if (texts != categories->categories())
        categories->setCategories(texts);
}

QBrush BarChart::barBrush(const QColor& color) const
{
    if (!m_gradient || m_thinBars)
        return color;
    QLinearGradient g(0, 0, m_horizontal ? 0 : 1, m_horizontal ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, color.lighter(150));
    g.setColorAt(1, color.darker(115));
    return g;
}

bool BarChart::barsTooThinForGradient() const
{
    const QRectF plot = m_chart->plotArea();
    const int n = m_drawn.count();
    if (plot.isEmpty() || n == 0)
        return false; // not laid out yet: as wide as bars come
    int stacked = 0, plain = 0;
    for (int s = 0; s < m_model.seriesCount(); ++s)
        ++(m_perBar || styleOf(s).stacked ? stacked : plain);
    // As the overlay places them: a share of the category's room for each group, the plain
    // series side by side in theirs.
    const int groups = (stacked > 0 ? 1 : 0) + (plain > 0 ? 1 : 0);
    const qreal room = (m_horizontal ? plot.height() : plot.width()) / n;
    const qreal thinnest = room * kBarWidth / std::max(1, groups) / std::max(1, plain);
    return thinnest < kGradientMinThickness;
}

void BarChart::applyBarBrushes()
{
    m_thinBars = barsTooThinForGradient();
    for (const auto& [set, color] : std::as_const(m_setColors))
        set->setBrush(barBrush(color));
}

void BarChart::rebuild()
{
    m_chart->removeAllSeries();
    m_setColors.clear();
    QList<bool> stacks;
    for (int s = 0; s < m_model.seriesCount(); ++s)
        stacks.append(styleOf(s).stacked);
    m_drawn = BarRuns(m_model, m_page, m_perBar ? 0 : m_mostDrawnBars, stacks);
    const int n = m_drawn.count();
    // Lying bars are listed top to bottom, and the category axis counts from the bottom: the bar
    // drawn at place i of the axis.
    auto drawnAt = [this, n](int i) { return m_horizontal ? n - 1 - i : i; };
    auto labelAt = [this, &drawnAt](int i) { return m_drawn.label(drawnAt(i)); };
    auto valueAt = [this, &drawnAt](int i, int series) { return m_drawn.value(drawnAt(i), series); };
    const QList<int> labelled = LabelledBars(n, labelAt, kLabelledBars);
    const bool thinned = labelled.size() < n;

    // The two axes stay while they fit (the chart lays out axes it was given before it was first
    // shown unreliably when they are replaced); a change of orientation moves them to their new
    // sides, and a page of more bars than can be labelled gets an axis that labels some of them.
    const Qt::Alignment categorySide = m_horizontal ? Qt::AlignRight : Qt::AlignBottom;
    if (m_categories
        && (m_categories->alignment() != categorySide
            || (qobject_cast<QCategoryAxis*>(m_categories) != nullptr) != thinned)) {
        for (QAbstractAxis* axis : m_chart->axes()) {
            m_chart->removeAxis(axis);
            delete axis;
        }
        m_categories = nullptr;
        m_values = nullptr;
    }
    if (!m_categories) {
        if (thinned) {
            auto* axis = new QCategoryAxis;
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            m_categories = axis;
        } else {
            m_categories = new QBarCategoryAxis;
        }
        m_values = new QValueAxis;
        m_chart->addAxis(m_categories, categorySide);
        m_chart->addAxis(m_values, m_horizontal ? Qt::AlignTop : Qt::AlignLeft);
        // A size smaller than the chart's own, so that turned labels (dates) fit whole.
        QFont small = m_categories->labelsFont();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
        m_categories->setLabelsFont(small);
        QFont title = m_values->titleFont();
        title.setPointSizeF(std::max(6.0, title.pointSizeF() - 1.5));
        m_values->setTitleFont(title);
    }

    auto makeSeries = [this](bool stacked) -> QAbstractBarSeries* {
        if (m_horizontal)
            return stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                           : new QHorizontalBarSeries;
        return stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
    };

    QAbstractBarSeries* stackedSeries = nullptr;
    QAbstractBarSeries* plainSeries = nullptr;
    qreal high = 0, low = 0;
    QList<Extent> extents(n);
    if (m_perBar) {
        stackedSeries = makeSeries(true);
        for (int i = 0; i < n; ++i) {
            const qreal v = valueAt(i, 0).toDouble();
            auto* set = new QBarSet(labelAt(i));
            for (int k = 0; k < n; ++k)
                set->append(k == i ? v : 0.0);
            set->setPen(Qt::NoPen);
            m_setColors.append({ set, barColor(m_drawn.firstBar(drawnAt(i))) });
            stackedSeries->append(set);
            high = std::max(high, v);
            low = std::min(low, v);
        }
    } else {
        for (int s = 0; s < m_model.seriesCount(); ++s) {
            const SeriesStyle style = styleOf(s);
            QAbstractBarSeries*& group = style.stacked ? stackedSeries : plainSeries;
            if (!group)
                group = makeSeries(style.stacked);
            auto* set = new QBarSet(m_model.seriesNames().at(s));
            QList<qreal> setValues;
            setValues.reserve(n);
            for (int i = 0; i < n; ++i) {
                const qreal v = valueAt(i, s).toDouble();
                setValues.append(v);
                if (style.stacked)
                    (v > 0 ? extents[i].top : extents[i].bottom) += v;
                high = std::max(high, v);
                low = std::min(low, v);
            }
            set->append(setValues); // at once: the set tells of each append
            set->setPen(Qt::NoPen);
            m_setColors.append({ set, style.color });
            group->append(set);
        }
        for (const Extent& e : extents) {
            high = std::max(high, e.top);
            low = std::min(low, e.bottom);
        }
    }
    if (high == low)
        high = 1;
    // Round steps counted from 0; room beyond the outermost bars for their marks and depth, the
    // top on a step, the bottom only as deep as the data.
    const qreal span = high - low;
    const qreal step = NiceStep(span / 5);
    const qreal top = high > 0 ? std::ceil((high + span * 0.08) / step - 1e-9) * step : 0;
    const qreal bottom = low < 0 ? low - span * 0.08 : 0;

    m_axisLabels.clear();
    for (int i : labelled)
        m_axisLabels << labelAt(i);
    if (auto* thin = qobject_cast<QCategoryAxis*>(m_categories)) {
        for (const QString& label : thin->categoriesLabels())
            thin->remove(label);
        thin->setStartValue(-0.5);
        for (qsizetype k = 0; k < labelled.size(); ++k)
            thin->append(m_axisLabels.at(k), labelled.at(k));
        thin->setRange(-0.5, n - 0.5);
    } else {
        auto* categories = static_cast<QBarCategoryAxis*>(m_categories);
        categories->clear();
        categories->append(categoryTexts());
    }
    m_categories->setLabelsAngle(m_labelAngle);
    QValueAxis* values = m_values;
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setTickInterval(step);
    values->setRange(bottom, top);
    values->setTitleText(m_valueAxisTitle);
    values->setLabelFormat(std::abs(step - std::round(step)) < 1e-9 ? "%.0f" : "%.2f");
    QAbstractAxis* categories = m_categories;
    for (QAbstractBarSeries* series : { stackedSeries, plainSeries }) {
        if (!series)
            continue;
        series->setBarWidth(kBarWidth);
        m_chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
    }
    // Attaching a series sets an axis's range from the series: the ranges above stand.
    if (auto* thin = qobject_cast<QCategoryAxis*>(m_categories))
        thin->setRange(-0.5, n - 0.5);
    values->setRange(bottom, top);
    applyBarBrushes();
    m_overlay->valueMin = values->min();
    m_overlay->valueMax = values->max();
    m_overlay->update();
    m_view->setVisible(!m_unread);
}

void FillPageBox(QComboBox* box, int pageCount)
{
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 1; i <= std::max(1, pageCount); ++i)
        box->addItem(QString::number(i));
    box->setCurrentIndex(0);
}

QCheckBox* ThreeDBox(
    QWidget* parent, const char* objectName, const QList<BarChart*>& charts, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEnabled(BarChart::depthSupported());
    box->setChecked(BarChart::depthSupported());
    for (BarChart* chart : charts)
        LinkDepthBox(box, chart);
    return box;
}

void LinkDepthBox(QCheckBox* box, BarChart* chart)
{
    chart->set3D(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, chart, &BarChart::set3D);
}

} // namespace zo::ui
