#pragma once
// The tables of the sales reports: read-only grids with a header row, money columns
// right-aligned and headers centred. A string grid (MakeReportGrid) is emptied by a refresh
// (ClearReportGrid) before it appends its rows, so it never holds the rows of two refreshes; a
// view over a model (MakeReportView) shows what its model holds.
//
// Columns are sized to their widest text in the font the table draws it with, with the margins
// the table draws around a cell, and never narrower than their caption.

#include <QList>
#include <QStringList>

class QAbstractItemModel;
class QTableView;
class QTableWidget;
class QWidget;

namespace zo::sale {

// A table named objectName with the headers; the columns in moneyColumns (0-based) are
// right-aligned.
QTableWidget* MakeReportGrid(
    QWidget* parent, const char* objectName, const QStringList& headers, const QList<int>& moneyColumns);
void ClearReportGrid(QTableWidget* grid);
void AppendReportRow(QTableWidget* grid, const QStringList& cells);
// Sizes every column to its widest text.
void FitReportGrid(QTableWidget* grid);

// A table named objectName showing model (headers and alignment come from the model).
QTableView* MakeReportView(QWidget* parent, const char* objectName, QAbstractItemModel* model);
// Sizes each column to the widest of its texts (textsPerColumn[c] for column c).
void FitColumnsToTexts(QTableView* view, const QList<QStringList>& textsPerColumn);

} // namespace zo::sale
