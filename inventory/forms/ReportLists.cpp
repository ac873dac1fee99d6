/*
 * Provides the helpers behind the report lists. ReportItem and MakeReportList give a list its
 * click-to-sort behaviour, using the value in kSortRole where a cell has one.
 * FitColumnsToContents, KeepFiguresInView and WidthShowingColumns size a list's columns and its
 * window after the rows are in. ListTexts copies the shown texts out of a model. WaitProgress
 * turns a read's row counts into steps of a please-wait bar.
 */
#include "inventory/forms/ReportLists.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace zo::inv {

namespace {
// The rows FitColumnsToContents measures: all of a category's, the first of a longer list.
constexpr int kMeasuredRows = 20000;
} // namespace

bool ReportItem::operator<(const QTreeWidgetItem& other) const
{
    // An item that is not in a tree compares by column 0.
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(col, kSortRole);
    const QVariant b = other.data(col, kSortRole);
    // Both cells need a kSortRole value, for example cents 1050 against 990. Any other pair falls
    // back to comparing the text without regard to case. Values that cannot be ordered against
    // each other are never "less".
    if (a.isValid() && b.isValid())
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    return text(col).compare(other.text(col), Qt::CaseInsensitive) < 0;
}

void SetUpReportView(QTreeView* list, const char* name)
{
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
}

QTreeWidget* MakeReportList(QWidget* parent, const char* name, const QStringList& captions,
    std::initializer_list<int> rightAligned, int descendingColumn)
{
    auto* list = new QTreeWidget(parent);
    SetUpReportView(list, name);
    list->setHeaderLabels(captions);
    for (int col : rightAligned)
        list->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    // Each click sorts in the column's fixed direction, so clicking the same header again does not
    // reverse the order.
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list, descendingColumn](int col) {
        list->sortItems(col, col == descendingColumn ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    return list;
}

void FitColumnsToContents(QTreeView* list)
{
    // Every text is weighed by the advances of its characters in the list's font (the report
    // lists give no cell a font of its own), each character measured once; the few heaviest cells
    // of a column then ask the view for their exact size, with its own padding. Asking the view,
    // or shaping the text, for every cell costs more than reading the rows.
    const QAbstractItemModel* model = list->model();
    const QFontMetrics metrics = list->fontMetrics();
    std::array<int, 256> advance;
    advance.fill(-1);
    // Sums the cached advances, so '0' in "10.50" is measured once. Characters with a code above
    // 255 are measured on every use and never cached.
    const auto weigh = [&](const QString& text) {
        int width = 0;
        for (const QChar ch : text) {
            const ushort u = ch.unicode();
            if (u < advance.size()) {
                if (advance[u] < 0)
                    advance[u] = metrics.horizontalAdvance(ch);
                width += advance[u];
            } else {
                width += metrics.horizontalAdvance(ch);
            }
        }
        return width;
    };
    constexpr int kExactCells = 4; // per column; kerning and shaping move a text's width a little
    // Only the first kMeasuredRows rows are weighed, in model order.
    const int rows = std::min(model->rowCount(), kMeasuredRows);
    for (int col = 0; col < model->columnCount(); ++col) {
        if (list->isColumnHidden(col))
            continue;
        // Holds up to four (weight, row) pairs, sorted by falling weight.
        std::vector<std::pair<int, int>> heaviest; // weight, row; the kExactCells heaviest
        for (int row = 0; row < rows; ++row) {
            const int weight = weigh(model->index(row, col).data(Qt::DisplayRole).toString());
            // A row enters only if fewer than four are held or it is heavier than the lightest one
            // held. For example, with 50,40,40,30 held, a weight of 45 drops 30 and gives
            // 50,45,40,40, while another 30 is ignored.
            if (int(heaviest.size()) < kExactCells || weight > heaviest.back().first) {
                if (int(heaviest.size()) == kExactCells)
                    heaviest.pop_back();
                heaviest.insert(std::upper_bound(heaviest.begin(), heaviest.end(), std::pair(weight, row),
                                    [](const auto& a, const auto& b) { return a.first > b.first; }),
                    { weight, row });
            }
        }
        // Starting from the header's hint keeps every column at least as wide as its caption.
        int width = list->header()->sectionSizeHint(col);
        for (const auto& [weight, row] : heaviest)
            width = std::max(width, list->sizeHintForIndex(model->index(row, col)).width());
        list->setColumnWidth(col, width);
    }
}

void KeepFiguresInView(QTreeWidget* list, int textColumn)
{
    const QHeaderView* header = list->header();
    int columns = 0;
    for (int col = 0; col < header->count(); ++col)
        if (!header->isSectionHidden(col))
            columns += header->sectionSize(col);
    // Only the visible sections count. For example, 900 px of columns in an 800 px viewport gives
    // an excess of 100.
    const int excess = columns - list->viewport()->width();
    if (excess <= 0)
        return;
    const int width = header->sectionSize(textColumn);
    // The column shrinks by the excess but never below its caption hint. With a width of 300 and a
    // hint of 120 it becomes 200. With a hint of 250 it stops at 250 and the list still scrolls by
    // 50.
    list->setColumnWidth(textColumn, std::max(header->sectionSizeHint(textColumn), width - excess));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // The tool tip is set on every top-level row, since any cell may now be cut.
        item->setToolTip(textColumn, item->text(textColumn));
    }
}

int WidthShowingColumns(const QTreeView* list, const QWidget* window)
{
    int columns = 0;
    for (int col = 0; col < list->header()->count(); ++col)
        if (!list->isColumnHidden(col))
            columns += list->header()->sectionSize(col);
    const int frame
        = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // A window without a layout adds no margins.
    const QMargins margins = window->layout() ? window->layout()->contentsMargins() : QMargins();
    return columns + frame + margins.left() + margins.right();
}

QVector<QStringList> ListTexts(const QAbstractItemModel* model)
{
    QVector<QStringList> rows;
    rows.reserve(model->rowCount());
    // Rows come in the model's row order. For StockListModel, that is the order the view shows
    // after a sort.
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int col = 0; col < model->columnCount(); ++col)
            texts << model->index(row, col).data().toString();
        rows << texts;
    }
    return rows;
}

ReadProgress WaitProgress(RefreshWait& wait)
{
    constexpr int kSteps = 100;
    // Shared by both callbacks, so the maximum set by the first is the one the second divides by.
    auto rows = std::make_shared<int>(1);
    return { [&wait, rows](int max) {
                *rows = std::max(1, max);
                wait.stepTo(0, kSteps);
            },
        [&wait, rows](int done) { wait.stepTo(int(qint64(std::min(done, *rows)) * kSteps / *rows), kSteps); },
        wait.stopRequest() };
}

} // namespace zo::inv
