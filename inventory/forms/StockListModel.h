#pragma once
// The rows of a stock list (Stock Status, Low Stock, Stock Balance) as a table for a list view:
// the rows are held once and shown through an order, so a list of 100,000 products needs no
// item per row and a sort moves only row numbers. Numbers sort by value, texts without regard
// to case; a Stock Status row below its quantity to maintain is shown on a red background.

#include "inventory/core/StockReports.h"

#include <QAbstractTableModel>
#include <QStringList>

class QTreeView;
class QWidget;

namespace zo::inv {

class StockListModel : public QAbstractTableModel {
public:
    StockListModel(StockListKind kind, QObject* parent = nullptr);

    // The list's column captions.
    static QStringList Captions(StockListKind kind);

    void setRows(QVector<StockRow> rows);
    // The rows in the order shown.
    QVector<const StockRow*> shownRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    enum class Field {
        StockId,
        VendorPart,
        Category,
        Brand,
        Description,
        Qty,
        Maintain,
        Suppliers,
        Cost,
        Total
    };
    QString text(const StockRow& r, Field f) const;
    QVariant sortKey(const StockRow& r, Field f) const;
    bool rightAligned(Field f) const;

    StockListKind m_kind;
    QVector<Field> m_fields;
    QVector<StockRow> m_rows;
    QVector<int> m_order; // the row shown at each position
};

// A read-only list view named name over a new StockListModel of kind; a click on a column
// header sorts by that column, ascending.
QTreeView* MakeStockList(QWidget* parent, const char* name, StockListKind kind);
StockListModel* StockModelOf(const QTreeView* list);

} // namespace zo::inv
