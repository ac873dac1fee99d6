#pragma once
// The shared grid routines of the report windows: print a grid, fit its columns to their texts,
// export it as CSV. The grid is a table (a QTableWidget or a view over a model) read as a string
// grid (StringGrid::fromTable).

#include "report/StringGridPrinter.h"

#include <QString>

#include <functional>

class QTableView;
class QTableWidget;
class QWidget;

namespace zo {

// Prints the grid with a title and page numbers (print dialog first).
void PrintGrid(const QTableView& grid, const QString& title);

// Sets every column's width to its widest cell text (header label included), at least 10,
// plus 5 pixels.
void AutoSizeGridCols(QTableWidget& grid);

// Asks for a file (starting in the folder "data" beside the program), confirms replacing an
// existing one, writes every cell quoted and shows "Data '...' exported!". The file is written
// whole or not at all. False when cancelled or on a write failure (reported).
bool ExportGridToCSV(const QTableView& grid);

// The CSV text of a grid: every field between double quotes, a double quote inside a field
// doubled, fields joined by commas, each line ended by CR LF. A field a spreadsheet would run as
// a formula (beginning with '=', '@', a tab or CR, or with '+' or '-' when it is not a number)
// is led by an apostrophe so that it stays text.
QString GridToCsv(const StringGrid& grid);

// The save dialog; tests put their own chooser in place. Returns the chosen path or empty text.
using SaveFileChooser
    = std::function<QString(QWidget* parent, const QString& startFolder, const QString& filter)>;
void SetSaveFileChooser(SaveFileChooser chooser); // an empty chooser restores the dialog

} // namespace zo
