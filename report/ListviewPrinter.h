#pragma once
// Printing a report-style list as it is on screen (the stock history and the other list windows):
// the list's columns and rows read as a string grid and printed by the program's one list printer
// (TStringGridPrinter): the title, "Date: <today> Page: n / N" on every page, the column captions
// in bold on every page, the list's font, its columns scaled to the page, amounts right-aligned.

#include "report/StringGridPrinter.h"

#include <QString>

class QPrinter;
class QTreeWidget;
class QWidget;

namespace zo {

// The list as a grid: its captions as the one fixed row, then one row per top-level item; the
// shown columns with their widths and the alignment of their first non-empty cell.
StringGrid ListToGrid(const QTreeWidget& list);

// The print dialog (job "Listview Print", one copy, portrait), then the pages; under
// ZENTORO_REPORT_PDF_DIR a PDF file there ("list-<title>-<n>.pdf") without a dialog. False when
// cancelled. An empty list opens and closes the job without drawing anything.
bool PrintListview(const QTreeWidget& list, const QString& title, QWidget* parent);
// The pages on a printer already set up; false when it cannot be painted on.
bool PrintListviewTo(const QTreeWidget& list, const QString& title, QPrinter* printer);

} // namespace zo
