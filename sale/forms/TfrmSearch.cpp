/*
 * Lists the products matching a keyword in a chosen field and passes a chosen row to the POS
 * window or to the edit tree. bbnSearchClick starts search(), or asks a running search to stop
 * through m_stopRequested; search() stores each hit in m_hits, shows rows in batches and ends them
 * in the order of m_sortColumn. A ProductInfoLoader is stopped while the list is refilled and
 * started again after it, for the hidden supplier and vehicles columns. Only the Close button lets
 * the window go: it sets m_quitting, and a search still running closes the window when it ends.
 */
#include "sale/forms/TfrmSearch.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/BatchedFill.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/forms/ProductInfoLoader.h"
#include "sale/forms/SaleColours.h"
#include "sale/forms/TSaleInvoiceFrm.h"
#include "sale/forms/TfrmToolTip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace zo;
using namespace zo::sale;

namespace {

// A result row, ordered by its list's sort column: numbers by value, texts case-insensitively.
class SearchItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares in the tree's current sort column, or column 0 when the item is not in a tree.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareSearchTexts(text(col), other.text(col)) < 0;
    }
};

} // namespace

TfrmSearch::TfrmSearch(ZoConnection& db, QWidget* parent)
    : QWidget(
        parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    // No close command: the window closes through its Close button and frees itself then.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 475);
    setMinimumSize(800, 470);

    auto* top = new QGridLayout;
    auto* lblKeyword = new QLabel(QStringLiteral("&Keyword:"), this);
    edtKeyword = ui::Named(new QLineEdit(this), "edtKeyword");
    lblKeyword->setBuddy(edtKeyword);
    auto* lblIn = new QLabel(QStringLiteral("Search &in:"), this);
    cbxSearchIn = ui::Named(new QComboBox(this), "cbxSearchIn");
    cbxSearchIn->addItems(SearchFieldCaptions());
    cbxSearchIn->setMaxVisibleItems(12);
    // No field is chosen at first. New Search later sets sfAll.
    cbxSearchIn->setCurrentIndex(-1);
    lblIn->setBuddy(cbxSearchIn);
    bbnSearch = ui::Named(new QPushButton(QStringLiteral("&Search"), this), "bbnSearch");
    bbnSearch->setCursor(Qt::PointingHandCursor);
    // Search is the only default button; autoDefault is switched off for the others further down.
    bbnSearch->setDefault(true);
    Animate1 = ui::BusyIndicator(this, "Animate1");
    lblResult = ui::Named(new QLabel(QStringLiteral("0 items found"), this), "lblResult");
    top->addWidget(lblKeyword, 0, 0);
    top->addWidget(edtKeyword, 0, 1);
    top->addWidget(lblIn, 0, 2);
    top->addWidget(cbxSearchIn, 0, 3);
    top->addWidget(bbnSearch, 0, 4);
    top->addWidget(Animate1, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Result:"), this), 1, 0);
    top->addWidget(lblResult, 1, 1, 1, 3);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 1);

    lvwSearchResult = ui::Named(new QTreeWidget(this), "lvwSearchResult");
    lvwSearchResult->setRootIsDecorated(false);
    lvwSearchResult->setUniformRowHeights(true);
    lvwSearchResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwSearchResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwSearchResult->setHeaderLabels({ "Stock ID", "Vendor Part ID", "Qty", "UOM", "Category", "Brand",
        "Description", "Location", "U.Price", "Supplier", "Vehicles" });
    lvwSearchResult->setColumnWidth(colStockId, 100);
    // The vendor column is its caption's size hint plus 8 pixels.
    lvwSearchResult->setColumnWidth(colVendor, lvwSearchResult->header()->sectionSizeHint(colVendor) + 8);
    lvwSearchResult->setColumnWidth(colQty, 40);
    lvwSearchResult->setColumnWidth(colUom, 45);
    lvwSearchResult->setColumnWidth(colLocation, 60);
    // Supplier and vehicles stay hidden. The info loader and the hover card are given these
    // columns.
    lvwSearchResult->setColumnHidden(colSupplier, true);
    lvwSearchResult->setColumnHidden(colVehicles, true);
    lvwSearchResult->headerItem()->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    lvwSearchResult->setAlternatingRowColors(true);
    QPalette pal = lvwSearchResult->palette();
    pal.setColor(QPalette::AlternateBase, kResultRowTint);
    pal.setColor(QPalette::Text, kResultText);
    lvwSearchResult->setPalette(pal);
    ui::MakeBold(lvwSearchResult);
    // The bold font widens the captions: no column narrower than its caption.
    ui::WidenToCaptions(lvwSearchResult->header());
    // The list sorts itself only when a header is clicked (switching the view's own sorting off
    // also makes the headers unclickable, so they are made clickable after it).
    lvwSearchResult->setSortingEnabled(false);
    lvwSearchResult->header()->setSortIndicatorShown(false);
    lvwSearchResult->header()->setSectionsClickable(true);
    // The clicked column is kept in m_sortColumn, so the next search ends its rows in the same
    // order (hitOrder).
    connect(lvwSearchResult->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        m_sortColumn = col;
        lvwSearchResult->sortItems(col, Qt::AscendingOrder);
    });

    bbnNew = ui::Named(new QPushButton(QStringLiteral("&New Search"), this), "bbnNew");
    bbnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    bbnAdd = ui::Named(new QPushButton(QStringLiteral("&Add"), this), "bbnAdd");
    bbnShowEdit = ui::Named(new QPushButton(QStringLiteral("S&how"), this), "bbnShowEdit");
    auto* bottom = new QGridLayout;
    bottom->addWidget(bbnAdd, 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("selected item to current sale"), this), 0, 1);
    bottom->addWidget(bbnShowEdit, 1, 0);
    bottom->addWidget(
        new QLabel(QStringLiteral("selected item to Edit Product and Stock window"), this), 1, 1);
    bottom->setColumnStretch(2, 1);
    bottom->addWidget(bbnNew, 0, 3);
    bottom->addWidget(bbnClose, 1, 3);
    for (QPushButton* b : { bbnNew, bbnClose, bbnAdd, bbnShowEdit })
        b->setAutoDefault(false);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(lvwSearchResult, 1);
    root->addLayout(bottom);

    connect(bbnSearch, &QPushButton::clicked, this, &TfrmSearch::bbnSearchClick);
    ui::SetTabOrder({ lvwSearchResult, bbnAdd, bbnNew, bbnShowEdit, bbnClose });
    connect(bbnNew, &QPushButton::clicked, this, &TfrmSearch::bbnNewClick);
    connect(bbnAdd, &QPushButton::clicked, this, &TfrmSearch::bbnAddClick);
    connect(bbnShowEdit, &QPushButton::clicked, this, &TfrmSearch::bbnShowEditClick);
    connect(bbnClose, &QPushButton::clicked, this, &TfrmSearch::bbnCloseClick);

    // The loader and the hover card get the vendor column, where each row's product id is stored,
    // and the two hidden columns.
    m_loader = new ProductInfoLoader(lvwSearchResult, m_db, colVendor, colSupplier, colVehicles);
    AttachHoverCard(lvwSearchResult, m_db, colVendor, colSupplier, colVehicles);
    edtKeyword->setFocus();
}

void TfrmSearch::bbnSearchClick()
{
    // A click during a search acts as Stop. The button is disabled so it cannot be clicked twice,
    // and the count shows only the rows listed so far.
    if (m_searching) {
        bbnSearch->setEnabled(false);
        m_stopRequested = true;
        lblResult->setText(QStringLiteral("%1 items found.").arg(lvwSearchResult->topLevelItemCount()));
        return;
    }
    // An empty keyword starts nothing.
    if (edtKeyword->text().isEmpty())
        return;
    m_stopRequested = false;
    search();
}

// The hits are listed in batches (zo::ui::BatchedListFill): the first ones show at once, Stop
// ends a long search, and the list ends in the order of its sort column.
void TfrmSearch::search()
{
    ui::BusyCursor busy;
    // Set before anything lets events run, so a second click, Enter or Close sees a search in
    // progress.
    m_searching = true;
    // The loader is stopped before the list is cleared and is started again after the rows are
    // final.
    m_loader->stop();
    lvwSearchResult->clear();
    m_hits.clear();
    // Rows are made from m_hits by index, and the fill stops when Stop or Close was asked.
    ui::BatchedListFill fill(
        lvwSearchResult, [this](int row) { return makeItem(row); },
        [this] { return m_stopRequested || m_quitting; });
    // The busy look is put on only when the fill first lets events through, so a quick search
    // never flickers.
    fill.setBeforeEvents([this] { showBusy(true); });

    QString error;
    const bool ok = SearchProducts(
        m_db, edtKeyword->text(), cbxSearchIn->currentIndex(),
        [&](const SearchHit& h) {
            // Returning false ends the read at once. The fill's own answer can end it too.
            if (m_stopRequested || m_quitting)
                return false;
            m_hits.append({ hitTexts(h), h.productId });
            return fill.rowRead();
        },
        &error);
    if (!ok)
        SoundMessageDlg(QStringLiteral("The search failed!\n%1").arg(error), MsgKind::Error, mbOK);
    // finish, which orders the rows by hitOrder, runs only when nothing stopped. Otherwise, or
    // when finish returns false, the rows listed so far are sorted in place by the same column.
    if (fill.stopped() || m_stopRequested || m_quitting || !fill.finish(hitOrder()))
        lvwSearchResult->sortItems(m_sortColumn, Qt::AscendingOrder); // the rows shown so far

    m_loader->start();
    // The busy look is undone only if it was put on.
    if (m_busyShown)
        showBusy(false);
    m_searching = false;
    // A Close pressed during the search was held back by closeEvent; with m_searching now false,
    // the window closes here.
    if (m_quitting)
        close();
}

// The animation, Stop and the other controls disabled: put on when the search first lets events
// through (a search that ends before that could never show them).
void TfrmSearch::showBusy(bool on)
{
    m_busyShown = on;
    Animate1->setVisible(on);
    enableControls(!on);
    bbnSearch->setText(on ? QStringLiteral("Stop") : QStringLiteral("&Search"));
    // The button is enabled again both ways, because a Stop click had disabled it.
    bbnSearch->setEnabled(true);
}

// A hit's texts in the list's columns; supplier and vehicles come from the info loader.
QStringList TfrmSearch::hitTexts(const SearchHit& h)
{
    // One text for each of the eleven columns, in header order. The supplier and vehicles columns
    // start empty.
    return { h.stockId, h.vendorPartId, QString::number(h.qty), h.unitMeasure, h.category, h.brand,
        h.description, h.location, h.unitPrice.toText(), QString(), QString() };
}

QTreeWidgetItem* TfrmSearch::makeItem(int row) const
{
    auto* item = new SearchItem(m_hits[row].texts);
    // The product id is kept in the vendor column's user data. Add and Show read it back from
    // there.
    item->setData(colVendor, Qt::UserRole, m_hits[row].productId);
    item->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The hits in the order of the list's sort column (as a header click sorts them).
QVector<int> TfrmSearch::hitOrder() const
{
    // A stable sort keeps the read order among equal texts. With hits whose sort-column texts are
    // "B", "a", "B", the order becomes 1, 0, 2, because texts compare case-insensitively. value()
    // gives an empty text for a column past the end.
    QVector<int> order(m_hits.size());
    std::iota(order.begin(), order.end(), 0);
    const int col = m_sortColumn;
    std::stable_sort(order.begin(), order.end(), [this, col](int a, int b) {
        return CompareSearchTexts(m_hits[a].texts.value(col), m_hits[b].texts.value(col)) < 0;
    });
    return order;
}

void TfrmSearch::enableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             edtKeyword, cbxSearchIn, bbnNew, bbnClose, bbnAdd, bbnShowEdit, lvwSearchResult })
        w->setEnabled(on);
}

QTreeWidgetItem* TfrmSearch::selected() const
{
    // The current item counts only while it is also selected.
    QTreeWidgetItem* item = lvwSearchResult->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TfrmSearch::bbnNewClick()
{
    edtKeyword->clear();
    cbxSearchIn->setCurrentIndex(sfAll);
    m_loader->stop();
    lvwSearchResult->clear();
    edtKeyword->setFocus();
}

void TfrmSearch::bbnAddClick()
{
    // Nothing happens when no POS window is open or no row is selected.
    TSaleInvoiceFrm* pos = Windows().frmPos;
    QTreeWidgetItem* item = selected();
    if (!pos || !item)
        return;
    // A row whose Qty text is exactly "0" cannot be added.
    if (item->text(colQty) == QLatin1String("0")) {
        SoundMessageDlg(QStringLiteral("The selected item is out of stock!"), MsgKind::Warning, mbOK);
        return;
    }
    ResultRow r;
    r.productId = item->data(colVendor, Qt::UserRole).toInt();
    r.stockId = item->text(colStockId);
    r.vendorPartId = item->text(colVendor);
    r.qty = item->text(colQty).toInt();
    r.unitMeasure = item->text(colUom);
    r.brandName = item->text(colBrand);
    r.description = item->text(colDescription);
    r.displayLocation = item->text(colLocation);
    // A price text that does not parse gives a default Money.
    r.unitPrice = Money::parse(item->text(colPrice)).value_or(Money {});
    pos->addFromSearch(r);
    // After an add, the current item moves to the first row.
    if (lvwSearchResult->topLevelItemCount() > 0)
        lvwSearchResult->setCurrentItem(lvwSearchResult->topLevelItem(0));
}

void TfrmSearch::bbnShowEditClick()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // Looks up the category, sub-category and brand of the row's product, so the edit tree can
    // open on it.
    const EditTreePlace p = ReadEditTreePlace(m_db, item->data(colVendor, Qt::UserRole).toInt());
    ZO_IN(ShowInEditTree, p.categoryId, p.subCategoryId, p.brandId, p.productId);
}

void TfrmSearch::bbnCloseClick()
{
    // Stopping the search and quitting are both set. While a search runs, search() itself closes
    // the window at its end.
    m_quitting = true;
    m_stopRequested = true;
    m_loader->stop();
    if (!m_searching)
        close();
}

void TfrmSearch::closeEvent(QCloseEvent* e)
{
    // No close command: only Close lets the window go, once its search has stopped.
    if (!m_quitting || m_searching) {
        e->ignore();
        return;
    }
    // Clears the module's pointer only if it still names this window.
    if (Windows().frmSearch == this)
        Windows().frmSearch = nullptr;
    e->accept();
}

void TfrmSearch::keyPressEvent(QKeyEvent* e)
{
    // Enter does nothing while Search is disabled, that is, right after a Stop click. Otherwise it
    // clicks the focused push button, or starts or stops the search when the focus is elsewhere.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && bbnSearch->isEnabled()) {
        QWidget* f = QApplication::focusWidget();
        if (auto* b = qobject_cast<QPushButton*>(f); b && b != bbnSearch) {
            b->click();
            return;
        }
        bbnSearchClick();
        return;
    }
    QWidget::keyPressEvent(e);
}
