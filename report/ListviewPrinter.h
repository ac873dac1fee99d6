#pragma once
// Printing a report-style list as it is on screen (the stock history and other list windows): the
// title, the date and page numbers on every page, the column captions in bold and one line per
// list row, each column getting a share of the page proportional to its width in the list.
//
// Layout on a page of width W and height P (paper size): a horizontal unit H = W / 21 and a
// vertical unit V = P / 28.215; the table spans 1.5 H from either edge of the printable width and
// starts 2.5 V from the top; the font is Times New Roman; the number of rows a page holds is the
// printable height less 5 V divided by the height of one line.

#include <QString>

class QPrinter;
class QTreeWidget;
class QWidget;

namespace zo {

// The print dialog (job "Listview Print", one copy, portrait), then the pages; under
// ZENTORO_REPORT_PDF_DIR a PDF file there ("list-<title>-<n>.pdf") without a dialog. False when
// cancelled. An empty list opens and closes the job without drawing anything.
bool PrintListview(const QTreeWidget& list, const QString& title, QWidget* parent);
// The pages on a printer already set up; false when it cannot be painted on.
bool PrintListviewTo(const QTreeWidget& list, const QString& title, QPrinter* printer);

} // namespace zo
