#include "sale/forms/TfrmSearch.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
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

using namespace zo;
using namespace zo::sale;

namespace {

// Rows added between two turns of the event loop, so that Stop and the window respond.
constexpr int kBatchRows = 25;

// A result row, ordered by its list's sort column: numbers by value, texts case-insensitively.
class SearchItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareSearchTexts(text(col), other.text(col)) < 0;
    }
};

} // namespace

TfrmSearch::TfrmSearch(QWidget* parent)
    : QWidget(
        parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint)
    , m_db(ui::Connection())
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
    cbxSearchIn->setCurrentIndex(-1);
    lblIn->setBuddy(cbxSearchIn);
    bbnSearch = ui::Named(new QPushButton(QStringLiteral("&Search"), this), "bbnSearch");
    bbnSearch->setCursor(Qt::PointingHandCursor);
    bbnSearch->setDefault(true);
    Animate1 = ui::Named(new QProgressBar(this), "Animate1");
    Animate1->setRange(0, 0);
    Animate1->setTextVisible(false);
    Animate1->setFixedWidth(60);
    Animate1->hide();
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
    lvwSearchResult->setColumnWidth(colVendor, lvwSearchResult->header()->sectionSizeHint(colVendor) + 8);
    lvwSearchResult->setColumnWidth(colQty, 40);
    lvwSearchResult->setColumnWidth(colUom, 45);
    lvwSearchResult->setColumnWidth(colLocation, 60);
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
    lvwSearchResult->header()->setSectionsClickable(true);
    lvwSearchResult->setSortingEnabled(false);
    lvwSearchResult->header()->setSortIndicatorShown(false);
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
    connect(bbnNew, &QPushButton::clicked, this, &TfrmSearch::bbnNewClick);
    connect(bbnAdd, &QPushButton::clicked, this, &TfrmSearch::bbnAddClick);
    connect(bbnShowEdit, &QPushButton::clicked, this, &TfrmSearch::bbnShowEditClick);
    connect(bbnClose, &QPushButton::clicked, this, &TfrmSearch::bbnCloseClick);

    m_loader = new ProductInfoLoader(lvwSearchResult, m_db, colVendor, colSupplier, colVehicles);
    AttachHoverCard(lvwSearchResult, m_db, colVendor, colSupplier, colVehicles);
    edtKeyword->setFocus();
}

void TfrmSearch::bbnSearchClick()
{
    if (m_searching) {
        bbnSearch->setEnabled(false);
        m_stopRequested = true;
        lblResult->setText(QStringLiteral("%1 items found.").arg(lvwSearchResult->topLevelItemCount()));
        return;
    }
    if (edtKeyword->text().isEmpty() || !m_db)
        return;
    m_stopRequested = false;
    search();
}

void TfrmSearch::search()
{
    m_searching = true;
    bbnSearch->setText(QStringLiteral("Stop"));
    Animate1->show();
    enableControls(false);
    m_loader->stop();
    lvwSearchResult->clear();
    ui::BusyCursor busy;

    int n = 0;
    QString error;
    const bool ok = SearchProducts(
        *m_db, edtKeyword->text(), cbxSearchIn->currentIndex(),
        [&](const SearchHit& h) {
            if (m_stopRequested || m_quitting)
                return false;
            addHit(h);
            if (++n % kBatchRows == 0)
                QCoreApplication::processEvents();
            return !m_stopRequested && !m_quitting;
        },
        &error);
    if (!ok)
        SoundMessageDlg(QStringLiteral("The search failed!\n%1").arg(error), MsgKind::Error, mbOK);
    lvwSearchResult->sortItems(m_sortColumn, Qt::AscendingOrder);

    m_loader->start();
    bbnSearch->setEnabled(true);
    enableControls(true);
    Animate1->hide();
    bbnSearch->setText(QStringLiteral("&Search"));
    m_searching = false;
    if (m_quitting)
        close();
}

void TfrmSearch::addHit(const SearchHit& h)
{
    auto* item = new SearchItem(lvwSearchResult,
        { h.stockId, h.vendorPartId, QString::number(h.qty), h.unitMeasure, h.category, h.brand,
            h.description, h.location, h.unitPrice.toText(), QString(), QString() });
    item->setData(colVendor, Qt::UserRole, h.productId);
    item->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmSearch::enableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             edtKeyword, cbxSearchIn, bbnNew, bbnClose, bbnAdd, bbnShowEdit, lvwSearchResult })
        w->setEnabled(on);
}

QTreeWidgetItem* TfrmSearch::selected() const
{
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
    TSaleInvoiceFrm* pos = Windows().frmPos;
    QTreeWidgetItem* item = selected();
    if (!pos || !item)
        return;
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
    r.unitPrice = Money::parse(item->text(colPrice)).value_or(Money {});
    pos->addFromSearch(r);
    if (lvwSearchResult->topLevelItemCount() > 0)
        lvwSearchResult->setCurrentItem(lvwSearchResult->topLevelItem(0));
}

void TfrmSearch::bbnShowEditClick()
{
    QTreeWidgetItem* item = selected();
    if (!item || !m_db)
        return;
    const EditTreePlace p = ReadEditTreePlace(*m_db, item->data(colVendor, Qt::UserRole).toInt());
    ZO_IN(ShowInEditTree, p.categoryId, p.subCategoryId, p.brandId, p.productId);
}

void TfrmSearch::bbnCloseClick()
{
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
    if (Windows().frmSearch == this)
        Windows().frmSearch = nullptr;
    e->accept();
}

void TfrmSearch::keyPressEvent(QKeyEvent* e)
{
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
