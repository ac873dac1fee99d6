#pragma once
// The shared paged bar chart: shows one page of a zo::BarChartPages with Qt Charts.
// - each series is drawn stacked (with the other stacked series) or plain, in its own colour;
//   a one-series chart may instead give every bar a colour of its own;
// - bars are drawn flat or with a gradient (bars too thin for it to show are filled flat),
//   upright or lying (labels at the right, values on top), with the category labels turned by
//   labelAngle; a "\n" in a label starts a line of its own, and a turned line of upright bars
//   too long for the label area is broken at blanks into two or three lines; of a label of
//   several lines, the last (a day under a name) is always written whole, the lines before it
//   shortened ("…") to the room the label area has (BarLabels.h);
// - "marks" write each bar's value on it as money ("2,430.50"), after the chart's mark prefix,
//   level, or turned upright where level ones would meet; none is written over another;
// - the value axis runs from the data's lowest value to its highest, its ticks on round steps
//   counted from 0: below 0 only as deep as the data goes;
// - every bar is labelled while there are at most kLabelledBars of them on the page; beyond,
//   dates ("yyyy-MM-dd") are labelled on Mondays, on the first of each month or on each 1
//   January, whichever gives at most kLabelledBars labels, and other labels every so many bars
//   (BarLabels.h);
// - a page of more bars than setMostDrawnBars allows is drawn in runs (BarRuns.h), read from the
//   model by place: a page of millions of bars costs one pass and the runs' values;
// - the chart only shows: it takes no keyboard focus and is no Tab stop;
// - "3D" draws every bar with a depth effect (a lit top and a shaded side), which Qt Charts does
//   not offer for bars: the chart draws it over the plot itself (depthSupported());
// - the page shown is chosen with showPage; FillPageBox fills a page selector;
// - a chart whose figures are not read yet shows nothing (setUnread) until it gets a model.
// The chart keeps a copy of the model; setModel replaces it (and shows the first page).

#include "foundation/BarChartPages.h"
#include "foundation/ui/BarRuns.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QWidget>

class QAbstractAxis;
class QBarSet;
class QBrush;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QValueAxis;

namespace zo::ui {

class BarChartOverlay;

// A colour written as one number with blue in the high byte and red in the low one (the form
// the shop's colour settings use: 196 is a dark red, 12615680 a steel blue).
QColor ColorFromBgr(int bgr);

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    // The depth effect of "3D" can be drawn (the check box stays enabled).
    static bool depthSupported() { return true; }

    void setTitle(const QString& title);
    QString title() const;
    void setValueAxisTitle(const QString& title);
    // Where the legend stands (Qt::AlignBottom, ...); 0 hides it.
    void setLegendAlignment(Qt::Alignment alignment);
    void setHorizontal(bool horizontal);
    bool isHorizontal() const { return m_horizontal; }
    // The colour of a series and whether it stacks with the other stacked series.
    void setSeriesStyle(int series, const QColor& color, bool stacked);
    // One colour per bar (one-series charts).
    void setColorPerBar(bool perBar);
    void setGradient(bool gradient);
    void setLabelAngle(int degrees);
    void setMarksVisible(bool visible);
    bool marksVisible() const { return m_marks; }
    // The text before a bar's value in its mark ("RM "; none by default).
    void setMarkPrefix(const QString& prefix);
    QString markText(Money value) const;
    void set3D(bool on);
    bool is3D() const { return m_3d; }

    // Draws at most bars bars of a page (0, as at first: every bar). A page of more is drawn a
    // run of neighbouring bars to one bar, labelled as the run's first and showing its outermost
    // values (its tallest stacked column, each other series' largest value), as a screen shows
    // bars thinner than a pixel: for pages of thousands of bars (decades of days), of which Qt
    // Charts makes an item each. The model keeps every bar; colour per bar draws every bar.
    void setMostDrawnBars(int bars);

    void setModel(const BarChartPages& model);
    // Shows nothing, not even the axes (the chart's place stays empty), until the next setModel:
    // the chart of figures not read yet. The model is emptied, its series kept.
    void setUnread();
    bool isUnread() const { return m_unread; }
    const BarChartPages& model() const { return m_model; }
    // Shows page (0-based; kept within the model's pages).
    void showPage(int page);
    int currentPage() const { return m_page; }
    int pageCount() const { return m_model.pageCount(); }

    static constexpr int kLabelledBars = 40;

    // What the chart shows now, for tests and the print of a page: the labels of the page's
    // bars, in order.
    QStringList shownLabels() const;
    // The labels written on the category axis, in order (those of the bars labelled).
    QStringList axisLabels() const;
    QChart* chart() const { return m_chart; }
    // The boxes the bars' values are written in, as drawn (in the chart's coordinates): level
    // while no two meet, else turned upright; a value with no room left is not written.
    Q_INVOKABLE QList<QRectF> markBoxes() const;

private:
    friend class BarChartOverlay;
    struct SeriesStyle {
        QColor color;
        bool stacked = false;
    };
    SeriesStyle styleOf(int series) const;
    QColor barColor(int bar) const;
    void rebuild();
    // The texts the category axis writes for m_axisLabels, as the chart's size lets them be.
    QStringList categoryTexts() const;
    void fitCategoryTexts();
    QBrush barBrush(const QColor& color) const;
    bool barsTooThinForGradient() const;
    // Fills every bar with its colour, flat or with the gradient as the bars' thickness allows.
    void applyBarBrushes();

    BarChartPages m_model;
    BarRuns m_drawn; // the bars of the page as drawn (reading m_model)
    int m_mostDrawnBars = 0;
    QList<SeriesStyle> m_styles;
    QChart* m_chart;
    QChartView* m_view;
    BarChartOverlay* m_overlay;
    QAbstractAxis* m_categories = nullptr; // a QBarCategoryAxis, or a QCategoryAxis when thinned
    QValueAxis* m_values = nullptr;
    QStringList m_axisLabels;
    QList<QPair<QBarSet*, QColor>> m_setColors; // every bar set shown, with its colour
    QString m_valueAxisTitle;
    QString m_markPrefix;
    int m_page = 0;
    int m_labelAngle = 0;
    bool m_horizontal = false;
    bool m_perBar = false;
    bool m_gradient = true;
    bool m_marks = false;
    bool m_3d = false;
    bool m_thinBars = false;
    bool m_unread = false;
};

// Fills a page selector with "1" to pageCount and selects the first, without signalling.
void FillPageBox(QComboBox* box, int pageCount);

// A report's "3D" box, named objectName, with caption (its "&" marks the access key): ticked and
// enabled when the depth effect can be drawn, and switching it on the given charts.
QCheckBox* ThreeDBox(QWidget* parent, const char* objectName, const QList<BarChart*>& charts = {},
    const QString& caption = QStringLiteral("&3D"));
// The chart's depth effect follows the box: set now and on every toggle (for a chart made after
// its box).
void LinkDepthBox(QCheckBox* box, BarChart* chart);

} // namespace zo::ui
