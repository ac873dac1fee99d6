#pragma once
// Pieces the tabs of the sales reports window share: the please-wait window of a refresh, date
// pickers, and the "Chart" and "Table" pages of a tab.

#include <QString>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace zo::ui {
class BarChart;
}

namespace zo::sale {

// The please-wait window of a refresh ("Analyzing data, please wait..." with a progress bar of
// steps steps), closed when it goes out of scope, also after a failure. step() moves the bar and
// lets pending window messages run.
class RefreshWait {
public:
    RefreshWait(const QString& caption, int steps);
    ~RefreshWait();
    RefreshWait(const RefreshWait&) = delete;
    RefreshWait& operator=(const RefreshWait&) = delete;
    void step();
};

// The inner page control of a tab with its "Chart" page (the chart above a row that receives
// the chart's options, returned in optionsRow) and its "Table" page (the table above "Print" and
// "Export").
struct ChartAndTable {
    QTabWidget* views = nullptr;
    QHBoxLayout* optionsRow = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exportCsv = nullptr;
};
ChartAndTable MakeChartAndTable(QWidget* parent, zo::ui::BarChart* chart, QTableWidget* table,
    const char* printName, const char* exportName);

// A "&3D" box named objectName, ticked, that switches the chart's depth effect (disabled when
// the chart cannot draw it).
QCheckBox* ThreeDBox(QWidget* parent, const char* objectName, zo::ui::BarChart* chart);

} // namespace zo::sale
