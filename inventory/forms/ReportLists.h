#pragma once
// The lists of the Inventory Reports window: read-only report views whose rows sort by the
// clicked column, numbers and dates by value (the value kept in kSortRole), texts without regard
// to case; and the please-wait window with its progress while a report is read.

#include "inventory/core/StockReports.h"

#include <QStringList>
#include <QTreeWidgetItem>

#include <initializer_list>

class QAbstractItemModel;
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

// A report view named name with the captions; the columns given are right-aligned. A click on a
// column header sorts by that column, ascending (descendingColumn: largest first).
QTreeWidget* MakeReportList(QWidget* parent, const char* name, const QStringList& captions,
    std::initializer_list<int> rightAligned, int descendingColumn = -1);

// The texts of every row of a list's model in the order shown.
QVector<QStringList> ListTexts(const QAbstractItemModel* model);

// The please-wait window with its progress bar, open while this lives.
class WaitWithProgress {
public:
    WaitWithProgress(const QString& caption, const QString& message);
    ~WaitWithProgress();
    WaitWithProgress(const WaitWithProgress&) = delete;
    WaitWithProgress& operator=(const WaitWithProgress&) = delete;
    // Sets the bar's maximum and moves it, repainting as it goes (user input waits).
    ReadProgress progress() const;
};

} // namespace zo::inv
