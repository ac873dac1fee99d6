/*
 * Lists one product's stock movements between two dates. Show loads the rows through
 * LoadStockHistory, wraps each in a HistoryItem that remembers its load position, and sorts the
 * list by moment. Clicking a header sorts by that column and records it in the static sortColumn
 * shared by all instances. Print hands the list and a title built from the stock id and both dates
 * to PrintListview. The columns are first sized on a placeholder row, so the dialog opens at a
 * useful width before any data is loaded.
 */
#include "inventory/forms/TfrmStockHistory.h"

#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/StockBalance.h"
#include "inventory/forms/ReportLists.h"
#include "report/ListviewPrinter.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

// Starts at 0, the Date/Time column; sortBy writes each clicked column here.
int TfrmStockHistory::sortColumn = 0;

namespace {

// The widest the dialog opens: within a screen 1024 pixels wide, with its frame.
constexpr int kWidestDialog = 1000;

// Indexes follow the header labels' order; ColCount is the number of columns, not a column.
enum Column { ColDate, ColType, ColQty, ColBalance, ColReference, ColPerson, ColParty, ColRemark, ColCount };

// A history row sorts by its values: the moment, the quantity and balance as numbers, the other
// columns by their text without regard to case.
class HistoryItem : public QTreeWidgetItem {
public:
    // order is the row's position in the loaded history and breaks ties in operator<.
    HistoryItem(const StockHistoryRow& row, int order)
        : m_row(row)
        , m_order(order)
    {
        setText(ColDate, HistoryMomentText(row.moment));
        setText(ColType, row.type);
        setText(ColQty, row.qtyText);
        setText(ColBalance, QString::number(row.balance));
        setText(ColReference, row.reference);
        setText(ColPerson, row.person);
        setText(ColParty, row.party);
        // Trimmed so leading or trailing whitespace in a remark neither widens the column nor
        // changes the text sort.
        setText(ColRemark, row.remark.trimmed());
        setTextAlignment(ColQty, Qt::AlignRight | Qt::AlignVCenter);
        setTextAlignment(ColBalance, Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Only HistoryItem rows are ever sorted: the placeholder row is deleted before the header
        // becomes clickable.
        const auto& o = static_cast<const HistoryItem&>(other);
        // An item not yet in a tree compares by its moment.
        const int column = treeWidget() ? treeWidget()->sortColumn() : ColDate;
        int c = 0;
        switch (column) {
        case ColDate:
            // Uses only operator< on the moments to give -1, 0 or 1.
            c = m_row.moment < o.m_row.moment ? -1 : (o.m_row.moment < m_row.moment ? 1 : 0);
            break;
        case ColQty:
            // Only the sign matters: quantities -3 and 5 give -8, so the removal sorts before the
            // addition.
            c = m_row.qty - o.m_row.qty;
            break;
        case ColBalance:
            c = m_row.balance - o.m_row.balance;
            break;
        default:
            // Type, reference, person, party and remark compare case-insensitively, so "remove
            // stock" ties with "Remove Stock" and falls to the load order.
            c = text(column).compare(o.text(column), Qt::CaseInsensitive);
        }
        // Equal values keep the history's order (events of one second as they were written).
        return c != 0 ? c < 0 : m_order < o.m_order;
    }

private:
    StockHistoryRow m_row;
    int m_order = 0;
};

} // namespace

TfrmStockHistory::TfrmStockHistory(ZoConnection& db, int productId, const QString& stockId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_productId(productId)
    , m_stockId(stockId)
{
    setObjectName(QStringLiteral("frmStockHistory"));
    setWindowTitle(QStringLiteral("Stock History"));

    auto* top = new QHBoxLayout;
    dtpFrom = Named(new QDateEdit(this), "dtpFrom");
    dtpTo = Named(new QDateEdit(this), "dtpTo");
    for (QDateEdit* d : { dtpFrom, dtpTo }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    const QDate today = QDate::currentDate();
    // Opens on the current month so far, from its first day to today.
    dtpFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpTo->setDate(today);
    top->addWidget(CaptionLabel(QStringLiteral("&From:"), this, dtpFrom));
    top->addWidget(dtpFrom);
    top->addWidget(CaptionLabel(QStringLiteral("&To:"), this, dtpTo));
    top->addWidget(dtpTo);
    btnRefresh = AddButton(top, this, QStringLiteral("&Show"), "btnRefresh");
    btnPrint = AddButton(top, this, QStringLiteral("&Print"), "btnPrint");
    top->addStretch(1);
    btnClose = AddButton(top, this, QStringLiteral("&Close"), "btnClose");

    lvwHistory = Named(new QTreeWidget(this), "lvwHistory");
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwHistory->setHeaderLabels({ "Date/Time", "Type", "Qty", "Balance", "Reference No.", "Person In-Charge",
        "Customer (Supplier)", "Remark" });
    lvwHistory->headerItem()->setTextAlignment(ColQty, Qt::AlignRight | Qt::AlignVCenter);
    lvwHistory->headerItem()->setTextAlignment(ColBalance, Qt::AlignRight | Qt::AlignVCenter);
    // Until Show, each column is as wide as a typical row's text; Show fits them to the rows.
    auto* typical = new QTreeWidgetItem(lvwHistory,
        { QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("Remove Stock"), QStringLiteral("-0000"),
            QStringLiteral("00000"), QStringLiteral("Credit Note ID: 000000"),
            QStringLiteral("Administrator"), QStringLiteral("Kelly's Motor Parts Supply"),
            QStringLiteral("Opening stock count") });
    // Widths come from the placeholder row and stay after it is deleted.
    FitColumnsToContents(lvwHistory);
    delete typical;
    // Clicks reach sortBy through sectionClicked; the tree's own click sorting is not switched on.
    lvwHistory->header()->setSectionsClickable(true);
    lvwHistory->header()->setSortIndicatorShown(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvwHistory, 1);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmStockHistory::btnRefreshClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmStockHistory::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(lvwHistory->header(), &QHeaderView::sectionClicked, this, &TfrmStockHistory::sortBy);
    SetTabOrder({ dtpFrom, dtpTo, btnRefresh, btnPrint, btnClose, lvwHistory });
    dtpFrom->setFocus();
    // Wide enough for every column, within the smallest screen the program is used on.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The smallest of three widths: on a screen 1280 pixels wide that is min(fit, 1240, 1000), so
    // at most 1000; on one 800 wide, at most 760.
    resize(std::min({ WidthShowingColumns(lvwHistory, this), screen.width() - 40, kWidestDialog }), 420);
}

void TfrmStockHistory::sortBy(int column)
{
    sortColumn = column;
    lvwHistory->sortItems(column, Qt::AscendingOrder);
}

void TfrmStockHistory::btnRefreshClick()
{
    // Cleared first, so a failed load leaves the list empty instead of showing the previous range.
    lvwHistory->clear();
    QString error;
    std::optional<QVector<StockHistoryRow>> rows;
    {
        // Scoped so the busy cursor is gone before any error message appears.
        BusyCursor busy;
        rows = LoadStockHistory(m_db, m_productId, dtpFrom->date(), dtpTo->date(), &error);
    }
    if (!rows) {
        SoundMessageDlg(
            QStringLiteral("The stock history could not be read!\n\n") + error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const StockHistoryRow& row : *rows)
        items << new HistoryItem(row, int(items.size()));
    lvwHistory->addTopLevelItems(items);
    // Each Show sorts by date again, whatever header was clicked last.
    lvwHistory->sortItems(ColDate, Qt::AscendingOrder);
    // With no rows the current widths are kept instead of shrinking to the header captions.
    if (!items.isEmpty())
        FitColumnsToContents(lvwHistory);
}

QString TfrmStockHistory::printTitle() const
{
    // The dates use yyyy-MM-dd, the same format the date edits display.
    return QStringLiteral("Stock History for %1 from %2 to %3")
        .arg(m_stockId, dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
            dtpTo->date().toString(QStringLiteral("yyyy-MM-dd")));
}

void TfrmStockHistory::btnPrintClick()
{
    PrintListview(*lvwHistory, printTitle(), this);
}
