#pragma once
// The lists of the Inventory Reports window: read-only report views whose rows sort by the
// clicked column, numbers and dates by value (the value kept in kSortRole), texts without regard
// to case; and the progress of a report's read on its please-wait window.

#include "foundation/ui/WaitWindow.h"
#include "inventory/core/StockReports.h"

#include <QStringList>
#include <QTreeWidgetItem>

#include <initializer_list>

class QAbstractItemModel;
class QTreeView;
class QTreeWidget;
class QWidget;

namespace zo::inv {

// The value a cell sorts by, when it is not its text (a number or a date).
inline constexpr int kSortRole = Qt::UserRole + 1;

class ReportItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// The set-up every report list shares: named name, flat, read-only, the whole row focused, and a
// header whose sections can be clicked and show the sort indicator.
void SetUpReportView(QTreeView* list, const char* name);

// A report view named name with the captions; the columns given are right-aligned. A click on a
// column header sorts by that column, ascending (descendingColumn: largest first).
QTreeWidget* MakeReportList(QWidget* parent, const char* name, const QStringList& captions,
    std::initializer_list<int> rightAligned, int descendingColumn = -1);

// Makes every column of the list as wide as its caption and the widest of its texts, measured in
// the font the list draws them with (every row of a list up to 20,000), so that no figure is cut.
void FitColumnsToContents(QTreeView* list);

// Narrows the list's text column, when the columns are wider than the list's view, so that the
// columns after it (the figures) end within the view and show without scrolling; never below
// the width of its caption. Its cells then show their whole text as a tool tip.
void KeepFiguresInView(QTreeWidget* list, int textColumn);

// The width a window needs to show every column of its list whole: the columns, the list's frame
// and scroll bar, and the window's margins around the list.
int WidthShowingColumns(const QTreeView* list, const QWidget* window);

// The texts of every row of a list's model in the order shown.
QVector<QStringList> ListTexts(const QAbstractItemModel* model);

// The progress of a stock list's or the stock value's read on a refresh's please-wait window:
// the bar moves in hundredths of the rows to read, and the read stops when the window's Stop is
// pressed (a window that offers it).
ReadProgress WaitProgress(RefreshWait& wait);

} // namespace zo::inv
