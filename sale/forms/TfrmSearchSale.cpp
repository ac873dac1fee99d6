/*
 * Searches past sale lines by keyword in a chosen field and lists each hit with its sale, time,
 * product, quantity, price and customer. search() feeds hits from SearchSaleItems into m_hits and
 * into a batched list fill that turns rows into ResultItem objects. The fill lets events through,
 * so the Search button can act as Stop. Once every hit is in, the list is put in ListedBefore
 * order. Show reads the chosen line's sale and stores its id and date for the caller before
 * accepting; Close and closing the window set the stop flag that a running search checks.
 */
#include "sale/forms/TfrmSearchSale.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/BatchedFill.h"
#include "foundation/ui/FormCommon.h"
#include "sale/core/SaleHistory.h"
#include "sale/core/SaleItemSearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace zo;
using namespace zo::sale;

namespace {

// Odd result rows are painted light khaki.
const QColor kLightKhaki(0xDE, 0xD7, 0x9E);
// Column indexes of the result list, in the header order set in the constructor; ColCustomer is
// last, so ColCustomer + 1 is the column count, 10.
enum Column {
    ColSaleId,
    ColTime,
    ColStockId,
    ColVendor,
    ColCategory,
    ColBrand,
    ColDescription,
    ColQty,
    ColPrice,
    ColCustomer
};

// The texts of a result row.
QStringList resultTexts(const SaleItemHit& h)
{
    // One text per column, all ten present, so every index below is in range.
    QStringList texts(ColCustomer + 1);
    texts[ColSaleId] = QString::number(h.saleId);
    texts[ColTime] = h.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The Stock ID text comes from the binding's GetStockID, given the product id and its category
    // and brand codes.
    texts[ColStockId] = ZO_IN(GetStockID, h.productId, h.categoryCode, h.brandCode);
    texts[ColVendor] = h.vendorPartId;
    texts[ColCategory] = h.category;
    texts[ColBrand] = h.brand;
    texts[ColDescription] = h.description;
    texts[ColQty] = QString::number(h.qty);
    texts[ColPrice] = h.priceSold.toText();
    texts[ColCustomer] = h.customer;
    return texts;
}

// A result row, made from its hit: its texts are put together when first shown or compared
// (most rows of a long result never are), and kept. Sorts by the column's text: two numbers by
// value, other texts without regard to case.
class ResultItem : public QTreeWidgetItem {
public:
    explicit ResultItem(const SaleItemHit& hit)
        : m_hit(hit)
    { }
    QVariant data(int column, int role) const override
    {
        // Display and edit texts come from the lazily built list; value() gives an empty string
        // for a column past the last.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return texts().value(column);
        if (role == Qt::TextAlignmentRole && column == ColPrice)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The sale id is given under Qt::UserRole on the first column, where show_ reads it to
        // find the sale.
        if (role == Qt::UserRole && column == ColSaleId)
            return m_hit.saleId;
        return QTreeWidgetItem::data(column, role);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Compares by the column the list was last sorted on, or by the first column when the item
        // is in no list.
        const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(col), b = other.text(col);
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        // Two numeric texts compare by value, so "9" sorts before "10"; any other pair, e.g. "10"
        // against "abc" or "Brake" against "belt", compares as text without case, which puts
        // "belt" first.
        if (okA && okB)
            return x < y;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }

private:
    const QStringList& texts() const
    {
        // An empty list means not built yet; resultTexts always yields ten entries, so the texts
        // are built at most once.
        if (m_texts.isEmpty())
            m_texts = resultTexts(m_hit);
        return m_texts;
    }

    SaleItemHit m_hit;
    mutable QStringList m_texts;
};

} // namespace

TfrmSearchSale::TfrmSearchSale(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmSearchSale"));
    setWindowTitle(QStringLiteral("Search Sale History"));
    // Title bar without the system buttons, so the dialog is left through Close or Show.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    cbxSearchIn = new QComboBox(this);
    cbxSearchIn->setObjectName(QStringLiteral("cbxSearchIn"));
    cbxSearchIn->addItems(SearchKindNames());
    // No field is chosen at first, so searchClicked refuses to search until the user picks one.
    cbxSearchIn->setCurrentIndex(-1);
    auto* keywordCaption = new QLabel(QStringLiteral("&Keyword:"), this);
    keywordCaption->setBuddy(edtKeyword);
    auto* inCaption = new QLabel(QStringLiteral("Search &in:"), this);
    inCaption->setBuddy(cbxSearchIn);
    bbnSearch = new QPushButton(QStringLiteral("&Search"), this);
    bbnSearch->setObjectName(QStringLiteral("bbnSearch"));
    // As the default button it takes Enter, so Enter starts a search, or stops one while the
    // button reads Stop.
    bbnSearch->setDefault(true);
    bbnNew = new QPushButton(QStringLiteral("&New Search"), this);
    bbnNew->setObjectName(QStringLiteral("bbnNew"));
    bbnClose = new QPushButton(QStringLiteral("&Close"), this);
    bbnClose->setObjectName(QStringLiteral("bbnClose"));
    Animate1 = zo::ui::BusyIndicator(this, "Animate1");
    lblResult = new QLabel(QStringLiteral("0 items found"), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    top->addWidget(keywordCaption, 0, 0);
    top->addWidget(edtKeyword, 0, 1);
    top->addWidget(inCaption, 0, 2);
    top->addWidget(cbxSearchIn, 0, 3);
    top->addWidget(bbnSearch, 0, 4);
    top->addWidget(Animate1, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Result:"), this), 1, 0);
    top->addWidget(lblResult, 1, 1);
    top->addWidget(bbnNew, 1, 3);
    top->addWidget(bbnClose, 1, 4);
    top->setColumnStretch(1, 1);
    root->addLayout(top);

    lvwSearchResult = new QTreeWidget(this);
    lvwSearchResult->setObjectName(QStringLiteral("lvwSearchResult"));
    lvwSearchResult->setRootIsDecorated(false);
    lvwSearchResult->setHeaderLabels({ QStringLiteral("Sale ID"), QStringLiteral("Date/Time"),
        QStringLiteral("Stock ID"), QStringLiteral("Vendor Part ID"), QStringLiteral("Category"),
        QStringLiteral("Brand"), QStringLiteral("Description"), QStringLiteral("Qty"),
        QStringLiteral("Price Sold"), QStringLiteral("Customer") });
    lvwSearchResult->headerItem()->setTextAlignment(ColPrice, Qt::AlignRight | Qt::AlignVCenter);
    // Starting widths of the ten columns, in Column order.
    const int widths[] = { 62, 138, 82, 98, 84, 60, 110, 40, 72, 110 };
    for (int i = 0; i < 10; ++i)
        lvwSearchResult->setColumnWidth(i, widths[i]);
    // The list does not sort itself, so rows added during a fill stay where the fill puts them; a
    // header click sorts once, always ascending, through ResultItem::operator<.
    lvwSearchResult->setSortingEnabled(false);
    lvwSearchResult->header()->setSectionsClickable(true);
    lvwSearchResult->header()->setSortIndicatorShown(true);
    connect(lvwSearchResult->header(), &QHeaderView::sectionClicked, this,
        [this](int col) { lvwSearchResult->sortItems(col, Qt::AscendingOrder); });
    // Odd rows light khaki, whatever order the rows are put in.
    lvwSearchResult->setAlternatingRowColors(true);
    QPalette banded = lvwSearchResult->palette();
    banded.setColor(QPalette::AlternateBase, kLightKhaki);
    lvwSearchResult->setPalette(banded);
    root->addWidget(lvwSearchResult, 1);

    auto* bottom = new QHBoxLayout;
    bbnShowEdit = new QPushButton(QStringLiteral("&Show"), this);
    bbnShowEdit->setObjectName(QStringLiteral("bbnShowEdit"));
    bottom->addWidget(bbnShowEdit);
    bottom->addWidget(
        new QLabel(QStringLiteral("selected item to Sale History window and close this window"), this), 1);
    root->addLayout(bottom);

    connect(bbnSearch, &QPushButton::clicked, this, &TfrmSearchSale::searchClicked);
    connect(bbnNew, &QPushButton::clicked, this, &TfrmSearchSale::newSearch);
    // Close goes through reject(), which also sets the stop flag.
    connect(bbnClose, &QPushButton::clicked, this, &TfrmSearchSale::reject);
    connect(bbnShowEdit, &QPushButton::clicked, this, &TfrmSearchSale::show_);
    connect(lvwSearchResult, &QTreeWidget::itemDoubleClicked, this, &TfrmSearchSale::show_);
    resize(800, 470);
    edtKeyword->setFocus();
}

void TfrmSearchSale::searchClicked()
{
    // Index -1 is the state before any field is chosen.
    if (cbxSearchIn->currentIndex() < 0) {
        SoundMessageDlg(QStringLiteral("Please select where to Search in!"), MsgKind::Warning, mbOK);
        return;
    }
    // During a search the button reads Stop: it is disabled so it cannot be pressed twice, the
    // stop is flagged for the running read, and the count listed so far is shown; search() keeps
    // this label after a stop.
    if (m_searching) {
        bbnSearch->setEnabled(false);
        m_stop = true;
        lblResult->setText(QStringLiteral("%1 items found.").arg(lvwSearchResult->topLevelItemCount()));
        return;
    }
    // An empty keyword does nothing and shows no message.
    if (!edtKeyword->text().isEmpty())
        search();
}

// The hits are listed in batches (zo::ui::BatchedListFill) as they are read: the first ones
// show at once (also while the search still scans for more) and Stop ends a long search; at the
// end the list is put in the search's order.
void TfrmSearchSale::search()
{
    // A stop flag left by an earlier stopped search must be cleared before the callbacks read it.
    m_stop = false;
    m_searching = true;
    // Paired with restoreOverrideCursor below, which every path out of the search reaches.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    lvwSearchResult->clear();
    m_hits.clear();
    // The fill makes list items from m_hits by row index and checks m_stop to end early, so a hit
    // must be in m_hits before its row is handed to the fill.
    zo::ui::BatchedListFill fill(
        lvwSearchResult, [this](int row) { return makeItem(row); }, [this] { return m_stop; });
    // The busy state goes on only when the fill first lets events through, so a quick search
    // leaves the controls as they are.
    fill.setBeforeEvents([this] { showBusy(true); });
    const bool ok = SearchSaleItems(
        m_db, edtKeyword->text(), SearchKind(cbxSearchIn->currentIndex()),
        [&](const SaleItemHit& h) {
            // Returning false ends the read; otherwise the fill's answer decides whether reading
            // goes on.
            if (m_stop)
                return false;
            m_hits.append(h);
            return fill.rowRead();
        },
        [&] { return !m_stop && fill.readPaused(); });
    // Only a successful search that was not stopped is put in the final order; a stopped one keeps
    // its rows as they were read.
    if (ok && !fill.stopped() && !m_stop) {
        // The hits come batch by batch; the list takes their order once all are in.
        QVector<int> order(m_hits.size());
        // Indexes 0 to n-1, sorted by ListedBefore; stable_sort keeps the read order between equal
        // hits. With three hits where ListedBefore puts hit 2 first, the order becomes {2, 0, 1}.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(
            order.begin(), order.end(), [this](int a, int b) { return ListedBefore(m_hits[a], m_hits[b]); });
        fill.finish(order);
    }
    m_searching = false;
    // Undone only if the fill switched the busy state on.
    if (m_busyShown)
        showBusy(false);
    QApplication::restoreOverrideCursor();
    // A failure shows the connection's last error; after a stop the label keeps the count that
    // searchClicked set.
    if (!ok)
        SoundMessageDlg(QStringLiteral("The search could not be completed!\n\n") + m_db.lastError(),
            MsgKind::Error, mbOK);
    else if (!m_stop)
        lblResult->setText(QStringLiteral("%1 items found").arg(lvwSearchResult->topLevelItemCount()));
}

// The animation, Stop and the other controls disabled: put on when the search first lets events
// through.
void TfrmSearchSale::showBusy(bool on)
{
    // Recorded so that search() knows whether it has to undo the busy state.
    m_busyShown = on;
    Animate1->setVisible(on);
    enableControls(!on);
    bbnSearch->setText(on ? QStringLiteral("Stop") : QStringLiteral("&Search"));
    // Search stays enabled in both states: while busy it is the Stop button, and after a stop
    // disabled it, this enables it again.
    bbnSearch->setEnabled(true);
}

QTreeWidgetItem* TfrmSearchSale::makeItem(int row) const
{
    // row is an index into m_hits as filled by search().
    return new ResultItem(m_hits[row]);
}

void TfrmSearchSale::enableControls(bool enabled)
{
    // The list is included, so no item can be chosen while a search runs.
    for (QWidget* w : std::initializer_list<QWidget*> {
             edtKeyword, cbxSearchIn, bbnNew, bbnClose, bbnShowEdit, lvwSearchResult })
        w->setEnabled(enabled);
}

void TfrmSearchSale::newSearch()
{
    edtKeyword->clear();
    // A new search picks the first field, unlike the empty choice at start.
    cbxSearchIn->setCurrentIndex(0);
    lvwSearchResult->clear();
    lblResult->setText(QStringLiteral("0 items found"));
}

void TfrmSearchSale::show_()
{
    QTreeWidgetItem* it = lvwSearchResult->currentItem();
    // A current item that is not selected is refused, as is having no current item.
    if (!it || !it->isSelected()) {
        SoundMessageDlg(
            QStringLiteral("Please select an item from the search result first!"), MsgKind::Warning, mbOK);
        return;
    }
    // The sale id stored under Qt::UserRole on the first column identifies the sale to read.
    const DaySale sale = ReadSale(m_db, it->data(ColSaleId, Qt::UserRole).toInt());
    // An id of 0 from ReadSale is taken to mean the sale is not there.
    if (sale.id == 0) {
        SoundMessageDlg(QStringLiteral("The sale no longer exists!"), MsgKind::Warning, mbOK);
        return;
    }
    // Set only here, so the caller still sees 0 after Close.
    m_selectedSaleId = sale.id;
    m_selectedSaleDate = sale.time.date();
    accept();
}

// Closing while a search runs stops it first.
void TfrmSearchSale::reject()
{
    // Set before closing, so a running search sees the stop flag at its next hit.
    m_stop = true;
    QDialog::reject();
}

void TfrmSearchSale::closeEvent(QCloseEvent* e)
{
    // Closing the window stops a running search, as Close does.
    m_stop = true;
    QDialog::closeEvent(e);
}
