#pragma once
// The tables of the sales reports: read-only string grids with a header row, money columns
// right-aligned and headers centred. A refresh empties the table first (ClearReportGrid) and
// appends its rows, so a table never holds the rows of two refreshes.

#include <QList>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace zo::sale {

// A table named objectName with the headers; the columns in moneyColumns (0-based) are
// right-aligned.
QTableWidget* MakeReportGrid(
    QWidget* parent, const char* objectName, const QStringList& headers, const QList<int>& moneyColumns);
void ClearReportGrid(QTableWidget* grid);
void AppendReportRow(QTableWidget* grid, const QStringList& cells);
// Sizes every column to its widest text (AutoSizeGridCols), never narrower than its caption.
void FitReportGrid(QTableWidget* grid);

} // namespace zo::sale
