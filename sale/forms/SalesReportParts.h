#pragma once
// Pieces the tabs of the sales reports window share: the "Chart" and "Table" pages of a tab.

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace zo::ui {
class BarChart;
}

namespace zo::sale {

// The inner page control of a tab with its "Chart" page (the chart above a row that receives
// the chart's options, returned in optionsRow) and its "Table" page (the table above "Print" and
// "Export").
struct ChartAndTable {
    QTabWidget* views = nullptr;
    QHBoxLayout* optionsRow = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exportCsv = nullptr;
};
ChartAndTable MakeChartAndTable(QWidget* parent, zo::ui::BarChart* chart, QTableView* table,
    const char* printName, const char* exportName);

} // namespace zo::sale
