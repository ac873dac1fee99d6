#include "inventory/forms/ReportLists.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace zo::inv {

bool ReportItem::operator<(const QTreeWidgetItem& other) const
{
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(col, kSortRole);
    const QVariant b = other.data(col, kSortRole);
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
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list, descendingColumn](int col) {
        list->sortItems(col, col == descendingColumn ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    return list;
}

QVector<QStringList> ListTexts(const QAbstractItemModel* model)
{
    QVector<QStringList> rows;
    rows.reserve(model->rowCount());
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
    auto rows = std::make_shared<int>(1);
    return { [&wait, rows](int max) {
                *rows = std::max(1, max);
                wait.stepTo(0, kSteps);
            },
        [&wait, rows](
            int done) { wait.stepTo(int(qint64(std::min(done, *rows)) * kSteps / *rows), kSteps); } };
}

} // namespace zo::inv
