#pragma once
// A report's table as a model whose cells are texts made when the view asks for them (text), so
// a report of many rows costs its figures and no items. The columns from firstAmount on hold
// amounts, drawn right-aligned; the headers (header) are centred.

#include <QAbstractTableModel>

namespace zo::sale {

class ReportTextModel : public QAbstractTableModel {
public:
    ReportTextModel(int columns, int firstAmount, QObject* parent)
        : QAbstractTableModel(parent)
        , m_columns(columns)
        , m_firstAmount(firstAmount)
    { }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                (index.column() >= m_firstAmount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return header(section);
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QAbstractTableModel::headerData(section, orientation, role);
    }

protected:
    // The text of a cell, and of a column's header.
    virtual QString text(int row, int column) const = 0;
    virtual QString header(int column) const = 0;

private:
    int m_columns;
    int m_firstAmount;
};

} // namespace zo::sale
