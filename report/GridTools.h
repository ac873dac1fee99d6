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

// Prints the grid (a QTableWidget or a view over a model) through the list printer (TStringGridPrinter): the
// title and "Date: <today> Page: n / N" on every page, the grid's font, columns scaled to the page, each
// column aligned as its cells are; a total row, when given, in bold under the rows. The print dialog comes
// first; a long print then shows the please-wait window with its progress and Stop.
void PrintGrid(const QTableView& grid, const QString& title, const QStringList& totalRow = {});

// Sets every column's width to its widest cell text (header label included), at least 10,
// plus 5 pixels.
void AutoSizeGridCols(QTableWidget& grid);

// Asks for a file (starting in the folder "data" beside the program), confirms replacing an
// existing one, writes every cell quoted and shows "Data '...' exported!". The file is written
// whole or not at all. False when cancelled or on a write failure (reported).
bool ExportGridToCSV(const QTableView& grid);

// The CSV text of a grid, in the quoted form of the program's one CSV writer (foundation/Csv.h):
// every field between double quotes, a double quote inside doubled, lines ended by CR LF, and a
// cell a spreadsheet would run as a formula kept as text.
QString GridToCsv(const StringGrid& grid);

// The save dialog; tests put their own chooser in place. Returns the chosen path or empty text.
using SaveFileChooser
    = std::function<QString(QWidget* parent, const QString& startFolder, const QString& filter)>;
void SetSaveFileChooser(SaveFileChooser chooser); // an empty chooser restores the dialog

} // namespace zo
