/*
 * A table model that serves the rows of three stock lists. The kind chosen at construction fixes
 * the columns: six shared fields, then the fields of that kind. setRows stores the rows and resets
 * m_order to their read order. Each view row is looked up through m_order, so sort only reorders
 * m_order and moves persistent indexes along with their rows. shownRows hands the rows back in the
 * order shown, and MakeStockList builds a QTreeView that owns one of these models.
 */
#include "inventory/forms/StockListModel.h"

#include "inventory/forms/ReportLists.h"

#include <QColor>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <numeric>

namespace zo::inv {

namespace {

// The background of Stock Status rows whose belowMaintain() holds.
const QColor kBelowMaintain(0xFF, 0x80, 0x80);

} // namespace

StockListModel::StockListModel(StockListKind kind, QObject* parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
{
    // The order of m_fields is the column order. It must stay in step with Captions(kind): Status
    // has 10 columns, LowStock 9 and Balance 8.
    m_fields = { Field::StockId, Field::VendorPart, Field::Category, Field::Brand, Field::Description,
        Field::Qty };
    switch (kind) {
    case StockListKind::Status:
        m_fields << Field::Maintain << Field::Suppliers << Field::Cost << Field::Total;
        break;
    case StockListKind::LowStock:
        m_fields << Field::Maintain << Field::Suppliers << Field::Cost;
        break;
    case StockListKind::Balance:
        m_fields << Field::Suppliers << Field::Cost;
        break;
    }
}

QStringList StockListModel::Captions(StockListKind kind)
{
    QStringList captions { QStringLiteral("Stock ID"), QStringLiteral("Vendor Part ID"),
        QStringLiteral("Category"), QStringLiteral("Brand"), QStringLiteral("Description") };
    switch (kind) {
    case StockListKind::Status:
        return captions << QStringLiteral("Cur.Qty") << QStringLiteral("Qty to Maintain")
                        << QStringLiteral("Suppliers") << QStringLiteral("Cost Price")
                        << QStringLiteral("Total (RM)");
    case StockListKind::LowStock:
        return captions << QStringLiteral("Cur Qty") << QStringLiteral("Qty to Maintain")
                        << QStringLiteral("Suppliers") << QStringLiteral("Cost Price");
    case StockListKind::Balance:
        return captions << QStringLiteral("Qty Balance") << QStringLiteral("Suppliers")
                        << QStringLiteral("Cost Price");
    }
    // Reached only for a kind outside the three listed, which gets just the five shared captions.
    return captions;
}

void StockListModel::setRows(QVector<StockRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Each refresh puts the rows back in read order, 0..n-1, and a previous sort is not reapplied.
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

QVector<const StockRow*> StockListModel::shownRows() const
{
    QVector<const StockRow*> out;
    out.reserve(m_order.size());
    // The pointers point into m_rows, so a later setRows makes them invalid.
    for (int i : m_order)
        out << &m_rows[i];
    return out;
}

int StockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StockListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QString StockListModel::text(const StockRow& r, Field f) const
{
    switch (f) {
    case Field::StockId:
        return r.stockId;
    case Field::VendorPart:
        return r.vendorPartId;
    case Field::Category:
        return r.category;
    case Field::Brand:
        return r.brand;
    case Field::Description:
        return r.description;
    case Field::Qty:
        return QString::number(r.qty);
    case Field::Maintain:
        // A missing maintain quantity shows as 0, and a missing cost price as zero Money.
        return QString::number(r.qtyMaintain.value_or(0));
    case Field::Suppliers:
        return r.suppliers;
    case Field::Cost:
        // Stock Status groups thousands (its CSV file writes the figure as shown).
        return m_kind == StockListKind::Status ? r.costPrice.value_or(Money {}).toGroupedText()
                                               : r.costPrice.value_or(Money {}).toText();
    case Field::Total:
        return r.total().toText();
    }
    return {};
}

QVariant StockListModel::sortKey(const StockRow& r, Field f) const
{
    switch (f) {
    case Field::Qty:
        return r.qty;
    case Field::Maintain:
        return r.qtyMaintain.value_or(0);
    case Field::Cost:
        return r.costPrice.value_or(Money {}).cents();
    case Field::Total:
        return r.total().cents();
    default:
        return {};
    }
}

bool StockListModel::rightAligned(Field f) const
{
    // Qty is right-aligned only in the Balance list.
    return f == Field::Cost || f == Field::Total || (f == Field::Qty && m_kind == StockListKind::Balance);
}

QVariant StockListModel::data(const QModelIndex& index, int role) const
{
    // Checking the row against m_order covers both sizes, since setRows keeps m_order the same
    // size as m_rows.
    if (!index.isValid() || index.row() >= m_order.size() || index.column() >= m_fields.size())
        return {};
    const StockRow& r = m_rows[m_order[index.row()]];
    const Field f = m_fields[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return text(r, f);
    case Qt::TextAlignmentRole:
        return rightAligned(f) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole:
        // Only Stock Status colours its rows.
        return m_kind == StockListKind::Status && r.belowMaintain() ? QVariant(kBelowMaintain) : QVariant();
    default:
        return {};
    }
}

QVariant StockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return {};
    if (role == Qt::DisplayRole)
        return Captions(m_kind).value(section);
    if (role == Qt::TextAlignmentRole && rightAligned(m_fields[section]))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void StockListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_fields.size())
        return;
    const Field f = m_fields[column];
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Records which m_rows entry each persistent index points at, before m_order is reordered.
    const QModelIndexList before = persistentIndexList();
    QVector<int> oldRows; // the row each persistent index showed
    for (const QModelIndex& i : before)
        oldRows << m_order[i.row()];
    // Whether a field sorts by value depends only on the field, so one check on an empty row
    // decides it for every row.
    const bool byValue = sortKey(StockRow {}, f).isValid();
    QVector<qint64> values;
    QVector<QString> texts;
    // The keys are computed once per row, indexed by m_rows position. This keeps the comparator
    // from rebuilding a text or a key on every comparison.
    if (byValue) {
        values.reserve(m_rows.size());
        for (const StockRow& r : m_rows)
            values << sortKey(r, f).toLongLong();
    } else {
        texts.reserve(m_rows.size());
        for (const StockRow& r : m_rows)
            texts << text(r, f).toCaseFolded();
    }
    const auto less = [&](int a, int b) { return byValue ? values[a] < values[b] : texts[a] < texts[b]; };
    // The sort starts from the current m_order and is stable, so rows with equal keys keep the
    // order of the previous sort. The descending sort flips the arguments instead of the result,
    // so it stays stable too.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), less);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return less(b, a); });
    // Inverts m_order: if m_order is [2,0,1], then position[2]=0, position[0]=1 and position[1]=2.
    QVector<int> position(m_rows.size());
    for (int i = 0; i < m_order.size(); ++i)
        position[m_order[i]] = i;
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k)
        after << index(position[oldRows[k]], before[k].column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QTreeView* MakeStockList(QWidget* parent, const char* name, StockListKind kind)
{
    auto* list = new QTreeView(parent);
    // The model is parented to the view, so it is deleted along with the view.
    list->setModel(new StockListModel(kind, list));
    SetUpReportView(list, name);
    // No column shows a sort indicator until the first click.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
        [list](int col) { list->sortByColumn(col, Qt::AscendingOrder); });
    return list;
}

StockListModel* StockModelOf(const QTreeView* list)
{
    // Casts without a check, so the list must have been made by MakeStockList. A null list gives
    // null.
    return list ? static_cast<StockListModel*>(list->model()) : nullptr;
}

} // namespace zo::inv
