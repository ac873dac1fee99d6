/*
 * Builds the product lookup panel. The constructor makes the search controls and the result list
 * and fills the category and maker combos; user choices in the combos cascade into the
 * sub-category, brand and model combos. A search runs synchronously through runSearch, search and
 * listHits, and BatchedListFill lets events through between batches so that the same button, now
 * reading Stop, and the scanner path can set m_stopRequested. The hits are kept in m_results, and
 * each list item stores its index into that vector, which chooseSelected uses to emit
 * productChosen. eventFilter maps Enter on the controls to a search, a scanned-code add or a
 * choice.
 */
#include "sale/forms/PosLookupPanel.h"

#include "foundation/General.h"
#include "foundation/ui/BatchedFill.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/ListReaders.h"
#include "sale/forms/SaleColours.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

using namespace zo;
using namespace zo::sale;

namespace {

// Rows and items a new search took out of the result list, freed with the last reference.
struct TakenHits {
    // takeChildren leaves the items with no owner, so this struct deletes them when the last
    // shared reference goes.
    QList<QTreeWidgetItem*> items;
    QVector<zo::sale::ResultRow> rows;
    ~TakenHits() { qDeleteAll(items); }
};

// Stored on the stock id column: the row's index into m_results, which stays valid when items are
// re-sorted.
constexpr int kResultIndexRole = Qt::UserRole + 1;
// The search controls' height, and the result list's least height.
constexpr int kControlsHeight = 113;
// Used both as the list's minimum height and as its fixed height when the list is short.
constexpr int kShortListHeight = 85;

// A combo shows a choice: an item other than its first ("-").
bool chosen(const QComboBox* c)
{
    // Index 0 is the "-" entry and -1 an empty combo; neither counts as a choice.
    return c->currentIndex() > 0;
}

// Fills a lookup combo: "-" (nothing chosen) first, then the items sorted by text, nothing shown.
void fillLookupCombo(QComboBox* c, zo::IdNameList items)
{
    // Stable, so names equal when case is ignored keep the order the reader returned; items is a
    // copy, so the caller's list is untouched.
    std::stable_sort(items.begin(), items.end(), [](const zo::IdName& a, const zo::IdName& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    zo::ui::FillCombo(c, items, zo::ui::LeadEntry::Dash);
}

} // namespace

PosLookupPanel::PosLookupPanel(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    // The controls area has a fixed height, and the result list, added with stretch 1, takes the
    // rest.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(this);
    area->setFixedHeight(kControlsHeight);
    buildControls(area);
    layout->addWidget(area);
    buildResultList();
    layout->addWidget(lvwResult, 1);

    // Filled only after buildControls, which creates the combos.
    fillLookupCombo(cbxCategory, zo::inv::ReadCategories(m_db));
    fillLookupCombo(cbxVehicle, zo::inv::ReadVehicleMakers(m_db));
}

void PosLookupPanel::buildControls(QWidget* area)
{
    QFont blueBold = font();
    blueBold.setBold(true);
    QPalette blue = palette();
    blue.setColor(QPalette::Text, Qt::blue);
    blue.setColor(QPalette::ButtonText, Qt::blue);
    // Returns the widget it was given with its own type, so each control is created, named and
    // styled in one expression.
    auto styled = [&](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        w->setFont(blueBold);
        w->setPalette(blue);
        return w;
    };
    edtStockID = styled(new QLineEdit(area), "edtStockID");
    edtVendorPartID = styled(new QLineEdit(area), "edtVendorPartID");
    cbxCategory = styled(new QComboBox(area), "cbxCategory");
    cbxSubcategory = styled(new QComboBox(area), "cbxSubcategory");
    cbxBrand = styled(new QComboBox(area), "cbxBrand");
    cbxVehicle = styled(new QComboBox(area), "cbxVehicle");
    cbxModel = styled(new QComboBox(area), "cbxModel");
    // Only the category combo starts enabled; the cascade slots enable the rest.
    cbxSubcategory->setEnabled(false);
    cbxBrand->setEnabled(false);
    cbxVehicle->setEnabled(false);
    cbxModel->setEnabled(false);

    bbnSearch = new QPushButton(QStringLiteral("&Search"), area);
    bbnSearch->setObjectName(QStringLiteral("bbnSearch"));
    bbnSearch->setCursor(Qt::PointingHandCursor);
    btnAdvancedSearch = new QPushButton(QStringLiteral("A&dvanced Search"), area);
    btnAdvancedSearch->setObjectName(QStringLiteral("btnAdvancedSearch"));
    Animate1 = new QLabel(area);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedSize(48, 40);
    // The search animation, or a busy bar where its file is missing.
    const QString gif = zo::AppFolder + QStringLiteral("/Find In Computer XP.gif");
    // Exactly one of m_movie and m_busy is set, and startAnimation checks which.
    if (QFile::exists(gif)) {
        m_movie = new QMovie(gif, QByteArray(), this);
        Animate1->setMovie(m_movie);
    } else {
        m_busy = new QProgressBar(Animate1);
        // A range of 0 to 0 makes the bar a busy indicator with no progress value.
        m_busy->setRange(0, 0);
        m_busy->setTextVisible(false);
        m_busy->setGeometry(0, 14, 48, 12);
        m_busy->hide();
    }

    // Kept so setCornerWidget can add to the grid later.
    m_grid = new QGridLayout(area);
    QGridLayout* g = m_grid;
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Stock ID:"), area), 0, 0);
    g->addWidget(edtStockID, 0, 1);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Vendor Part ID:"), area), 0, 2);
    g->addWidget(edtVendorPartID, 0, 3);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Category:"), area), 1, 0);
    g->addWidget(cbxCategory, 1, 1);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Sub-Category:"), area), 1, 2);
    g->addWidget(cbxSubcategory, 1, 3);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Brand:"), area), 1, 4);
    g->addWidget(cbxBrand, 1, 5);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Vehicle:"), area), 2, 0);
    g->addWidget(cbxVehicle, 2, 1);
    g->addWidget(zo::ui::BoldLabel(QStringLiteral("Model:"), area), 2, 2);
    g->addWidget(cbxModel, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbnSearch);
    buttons->addWidget(btnAdvancedSearch);
    buttons->addWidget(Animate1);
    g->addLayout(buttons, 2, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    setTabOrder(edtStockID, edtVendorPartID);

    // activated fires only on user choices, so setting indexes in code does not start the cascade.
    connect(cbxCategory, &QComboBox::activated, this, &PosLookupPanel::categoryChanged);
    connect(cbxSubcategory, &QComboBox::activated, this, &PosLookupPanel::subCategoryChanged);
    connect(cbxVehicle, &QComboBox::activated, this, &PosLookupPanel::makerChanged);
    // Vendor part ids are kept in upper case as they are typed.
    connect(edtVendorPartID, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            // setText moves the cursor to the end, so its position is restored; the second
            // textChanged finds the text already in upper case and does nothing.
            const int pos = edtVendorPartID->cursorPosition();
            edtVendorPartID->setText(upper);
            edtVendorPartID->setCursorPosition(pos);
        }
    });
    connect(bbnSearch, &QPushButton::clicked, this, &PosLookupPanel::searchClicked);
    connect(btnAdvancedSearch, &QPushButton::clicked, this, &PosLookupPanel::advancedSearchRequested);
    // The filter is what turns Enter in these controls into a search or a scanned-code add.
    for (QWidget* w : std::initializer_list<QWidget*> {
             edtStockID, edtVendorPartID, cbxCategory, cbxSubcategory, cbxBrand, cbxVehicle, cbxModel })
        w->installEventFilter(this);
}

void PosLookupPanel::buildResultList()
{
    lvwResult = new QTreeWidget(this);
    lvwResult->setObjectName(QStringLiteral("lvwResult"));
    lvwResult->setColumnCount(kColumns);
    lvwResult->setHeaderLabels({ QStringLiteral("Stock ID"), QStringLiteral("Qty"), QStringLiteral("UOM"),
        QStringLiteral("Vendor Part ID"), QStringLiteral("Brand"), QStringLiteral("Description"),
        QStringLiteral("Location"), QStringLiteral("U.Price"), QStringLiteral("User Remark"),
        QStringLiteral("Supplier"), QStringLiteral("Vehicles") });
    lvwResult->setRootIsDecorated(false);
    lvwResult->setUniformRowHeights(true);
    lvwResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwResult->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwResult->setAlternatingRowColors(true);
    QPalette pal = lvwResult->palette();
    pal.setColor(QPalette::AlternateBase, kResultRowTint);
    pal.setColor(QPalette::Text, kResultText);
    lvwResult->setPalette(pal);
    lvwResult->setMinimumHeight(kShortListHeight);
    QHeaderView* h = lvwResult->header();
    h->setMinimumSectionSize(20);
    h->setStretchLastSection(false);
    // Supplier and Vehicles get width 0 and are hidden, since makeResultItem leaves them empty.
    const int widths[kColumns] = { 100, 40, 40, 100, 80, 200, 70, 55, 120, 0, 0 };
    for (int i = 0; i < kColumns; ++i)
        lvwResult->setColumnWidth(i, widths[i]);
    lvwResult->setColumnHidden(colSupplier, true);
    lvwResult->setColumnHidden(colVehicles, true);
    lvwResult->headerItem()->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    h->setSectionsClickable(true);
    // Sorting moves only the items; m_results keeps its order, so the index stored in each item
    // still matches.
    connect(h, &QHeaderView::sectionClicked, this, &PosLookupPanel::sortResults);
    connect(lvwResult, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click chooses the item as not scanned.
        if (selectedResult())
            chooseSelected(false);
    });
    lvwResult->installEventFilter(this);
}

void PosLookupPanel::setCornerWidget(QWidget* w)
{
    // Column 6 lies right of the six control columns and spans all three rows.
    m_grid->addWidget(w, 0, 6, 3, 1);
}

void PosLookupPanel::setResultListShort(bool shortList)
{
    // A fixed height sets both the minimum and the maximum, so the else branch restores the
    // minimum and lifts the maximum.
    if (shortList) {
        lvwResult->setFixedHeight(kShortListHeight);
    } else {
        lvwResult->setMinimumHeight(kShortListHeight);
        lvwResult->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// ---- Cascading combos --------------------------------------------------------------------

void PosLookupPanel::categoryChanged()
{
    // The typed ids are cleared so that they do not mix with the combo criteria.
    const bool categoryChosen = chosen(cbxCategory);
    cbxSubcategory->setEnabled(categoryChosen);
    cbxVehicle->setEnabled(chosen(cbxSubcategory));
    cbxBrand->setEnabled(categoryChosen);
    edtStockID->clear();
    edtVendorPartID->clear();
    if (categoryChosen) {
        // The sub-category list is reloaded for the chosen category only; with "-" chosen it keeps
        // its items.
        fillLookupCombo(cbxSubcategory, zo::inv::ReadSubCategories(m_db, zo::ui::ComboValue(cbxCategory)));
        cbxSubcategory->setEnabled(true);
        cbxVehicle->setEnabled(true);
    }
    fillBrands();
}

void PosLookupPanel::subCategoryChanged()
{
    // Picking "-" returns at once, leaving the brand list as it was.
    if (!chosen(cbxSubcategory))
        return;
    fillBrands();
    // Index -1 shows no entry at all, not even "-".
    cbxBrand->setCurrentIndex(-1);
    cbxBrand->setEnabled(true);
    // A vehicle combo showing "-" still has index 0, which enables the model combo.
    cbxModel->setEnabled(cbxVehicle->currentIndex() != -1);
    cbxVehicle->setEnabled(true);
}

void PosLookupPanel::makerChanged()
{
    fillBrands();
    // Models of the maker now shown; fillBrands has already applied the same maker to the brands.
    fillLookupCombo(cbxModel, ReadModelCaptions(m_db, zo::ui::ComboValue(cbxVehicle)));
    edtStockID->clear();
    edtVendorPartID->clear();
    cbxBrand->setEnabled(true);
    cbxModel->setEnabled(true);
}

// The brands of the chosen category or sub-category, and of the chosen maker.
void PosLookupPanel::fillBrands()
{
    // -1 stands for "not chosen" for the maker and the sub-category, while the category's value is
    // passed as it is.
    const int makerId = chosen(cbxVehicle) ? zo::ui::ComboValue(cbxVehicle) : -1;
    const int subCategoryId = chosen(cbxSubcategory) ? zo::ui::ComboValue(cbxSubcategory) : -1;
    fillLookupCombo(
        cbxBrand, ReadLookupBrands(m_db, makerId, zo::ui::ComboValue(cbxCategory), subCategoryId));
}

void PosLookupPanel::reset()
{
    // Signals are blocked while each index changes, so no listener reacts combo by combo;
    // makerChanged then reloads the brands and models once for the reset state and clears the
    // edits.
    for (QComboBox* c : { cbxCategory, cbxSubcategory, cbxBrand, cbxVehicle }) {
        QSignalBlocker block(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        c->setEnabled(true);
    }
    makerChanged();
    {
        QSignalBlocker block(cbxModel);
        cbxModel->setCurrentIndex(cbxModel->count() > 0 ? 0 : -1);
    }
    lvwResult->clear();
    // Items and rows are cleared together, so no item keeps an index into an empty vector.
    m_results.clear();
}

// ---- Search --------------------------------------------------------------------------------

LookupCriteria PosLookupPanel::criteria() const
{
    LookupCriteria k;
    k.stockId = edtStockID->text();
    k.vendorPartId = edtVendorPartID->text();
    k.categoryChosen = chosen(cbxCategory);
    k.categoryId = zo::ui::ComboValue(cbxCategory);
    k.subCategoryChosen = chosen(cbxSubcategory);
    k.subCategoryId = zo::ui::ComboValue(cbxSubcategory);
    k.makerChosen = chosen(cbxVehicle);
    k.makerId = zo::ui::ComboValue(cbxVehicle);
    k.modelChosen = chosen(cbxModel);
    k.modelId = zo::ui::ComboValue(cbxModel);
    k.brandChosen = chosen(cbxBrand);
    k.brandId = zo::ui::ComboValue(cbxBrand);
    return k;
}

// Search starts a search, or, while one runs (the button then reads Stop), stops it.
void PosLookupPanel::searchClicked()
{
    // While a search runs, a click only raises the stop flag; the button stays disabled until
    // showBusy(false) enables it again.
    if (m_searching) {
        bbnSearch->setEnabled(false);
        m_stopRequested = true;
        return;
    }
    // Without any criterion a click does nothing; the warning is shown only by search.
    if (!criteria().hasCriterion())
        return;
    m_stopRequested = false;
    runSearch();
}

void PosLookupPanel::runSearch()
{
    // The wait cursor shows at once, without a turn of the event loop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before search so that events handled inside it, such as Enter or runOwnSearch, see a
    // running search.
    m_searching = true;
    search();
    // The busy state is undone only if the search got as far as letting events through.
    if (m_busyShown)
        showBusy(false);
    QApplication::restoreOverrideCursor();
    m_searching = false;
    // Emitted after every search, even one that never emitted searchRunning(true).
    Q_EMIT searchRunning(false);
}

// The animation, Stop and the other controls disabled: put on when the search first lets events
// through (a search that ends before that could never show them).
void PosLookupPanel::showBusy(bool on)
{
    m_busyShown = on;
    startAnimation(on);
    setControlsEnabled(!on);
    bbnSearch->setText(on ? QStringLiteral("Stop") : QStringLiteral("&Search"));
    // Enabled on both edges: going on it lets Stop be pressed, and going off it undoes the
    // disabling done by a Stop press.
    bbnSearch->setEnabled(true);
    if (on)
        Q_EMIT searchRunning(true);
}

void PosLookupPanel::startAnimation(bool on)
{
    if (m_movie) {
        if (on)
            m_movie->start();
        else
            m_movie->stop();
    } else if (m_busy) {
        m_busy->setVisible(on);
    }
}

void PosLookupPanel::setControlsEnabled(bool on)
{
    // bbnSearch is not in the list, so it stays usable as Stop; the result list is disabled so
    // that no row of a half-filled list can be chosen.
    for (QWidget* w : std::initializer_list<QWidget*> { edtStockID, edtVendorPartID, cbxCategory,
             cbxSubcategory, cbxBrand, cbxVehicle, cbxModel, lvwResult, btnAdvancedSearch })
        w->setEnabled(on);
}

// The hits are read and listed in batches (zo::ui::BatchedListFill), so that the first ones show
// at once and Stop can end a long search; once complete they are ordered by brand, then
// description.
void PosLookupPanel::search()
{
    const LookupCriteria k = criteria();
    if (!k.hasCriterion()) {
        SoundMessageDlg(
            QStringLiteral("Please select at least one criteria to search!"), MsgKind::Warning, mbOK);
        return;
    }
    // After a criteria problem the focus goes to the vendor part id edit.
    if (const QString problem = CriteriaProblem(k); !problem.isEmpty()) {
        SoundMessageDlg(problem, MsgKind::Warning, mbOK);
        edtVendorPartID->setFocus();
        return;
    }
    // Counts only searches that passed validation; runOwnSearch compares it to know whether its
    // search ran.
    ++m_searchSeq;
    // The previous hits leave the list at once; they are freed once the event loop runs again,
    // after this search's rows (and a scanned line) are on the screen, or with the list.
    auto previous = std::make_shared<TakenHits>();
    // The old rows are swapped out, so the new items' indexes start again at 0 in m_results.
    previous->items = lvwResult->invisibleRootItem()->takeChildren();
    previous->rows = std::exchange(m_results, {});
    listHits(k);
    // The functor holds the last reference, so the old hits are freed when the timer fires, or
    // when the list is destroyed along with the pending call.
    QTimer::singleShot(0, lvwResult, [previous]() mutable { previous.reset(); });
}

void PosLookupPanel::listHits(const LookupCriteria& k)
{
    const SqlStatement st = BuildSearchStatement(k, ConditionForm::Fast, &m_db);
    zo::ui::BatchedListFill fill(
        lvwResult, [this](int row) { return makeResultItem(row); }, [this] { return m_stopRequested; });
    // The busy state is put on just before the fill first lets events through.
    fill.setBeforeEvents([this] { showBusy(true); });
    QString error;
    const bool ok = RunSearch(
        &m_db, st,
        [&](const ResultRow& r) {
            if (m_stopRequested)
                return false;
            m_results.append(r);
            return fill.rowRead();
        },
        &error);
    if (!ok) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    // A stopped or failed fill keeps its rows in read order; only a complete fill is put into
    // resultOrder and gets the focus.
    if (fill.stopped() || m_stopRequested || !fill.finish(resultOrder()))
        return;
    lvwResult->setFocus();
}

// The rows by brand, then description (case ignored), rows alike in the order they were read.
QVector<int> PosLookupPanel::resultOrder() const
{
    // A permutation of indexes is sorted, not m_results itself. For rows 0 (Bosch, Pad), 1 (ACME,
    // Zinc) and 2 (acme, Bolt), the brands of 1 and 2 tie once case is ignored, Bolt comes before
    // Zinc, and the order is 2, 1, 0.
    QVector<int> order(m_results.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const ResultRow& x = m_results[a];
        const ResultRow& y = m_results[b];
        const int brand = x.brandName.compare(y.brandName, Qt::CaseInsensitive);
        return brand != 0 ? brand < 0 : x.description.compare(y.description, Qt::CaseInsensitive) < 0;
    });
    return order;
}

QTreeWidgetItem* PosLookupPanel::makeResultItem(int index) const
{
    const ResultRow& r = m_results[index];
    // The texts go in in one step; the hidden supplier and vehicle columns are filled later.
    QStringList texts(colUserRemark + 1);
    texts[colStockId] = r.stockId;
    texts[colQty] = QString::number(r.qty);
    texts[colUom] = r.unitMeasure;
    texts[colVendor] = r.vendorPartId;
    texts[colBrand] = r.brandName;
    texts[colDescription] = r.description;
    texts[colLocation] = r.displayLocation;
    texts[colPrice] = r.unitPrice.toText();
    texts[colUserRemark] = r.userRemark;
    auto* item = new QTreeWidgetItem(texts);
    // The product id goes in the qty column's Qt::UserRole, apart from the index role on the stock
    // id column.
    item->setData(colQty, Qt::UserRole, r.productId);
    item->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(colStockId, kResultIndexRole, index);
    return item;
}

void PosLookupPanel::sortResults(int column)
{
    // Compares cell texts case-insensitively in ascending order; clicking the same header again
    // does not reverse the order.
    zo::ui::SortTopLevelItems(lvwResult, [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(column).compare(b->text(column), Qt::CaseInsensitive) < 0;
    });
}

QTreeWidgetItem* PosLookupPanel::selectedResult() const
{
    const auto sel = lvwResult->selectedItems();
    // With single selection there is at most one selected item.
    return sel.isEmpty() ? nullptr : sel.first();
}

void PosLookupPanel::selectFirstResult()
{
    // Under single row selection, making an item current also selects it, which chooseSelected
    // needs.
    if (lvwResult->topLevelItemCount() > 0)
        lvwResult->setCurrentItem(lvwResult->topLevelItem(0));
}

void PosLookupPanel::chooseSelected(bool scanned)
{
    const QTreeWidgetItem* item = selectedResult();
    if (!item)
        return;
    const int index = item->data(colStockId, kResultIndexRole).toInt();
    // The stored index is checked against m_results before the row is emitted.
    if (index >= 0 && index < m_results.size())
        Q_EMIT productChosen(m_results[index], scanned);
}

// Runs a search for the scanner edits and waits for it: a search still running is stopped and
// waited for first, so the hit that is added is always one of this search.
bool PosLookupPanel::runOwnSearch()
{
    // Spins the event loop in steps of up to 10 ms until the running search unwinds out of
    // runSearch.
    if (m_searching) {
        m_stopRequested = true;
        while (m_searching)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const quint64 before = m_searchSeq;
    // searchClicked runs the search synchronously; with no criterion or a criteria problem
    // m_searchSeq is unchanged and false is returned.
    searchClicked();
    while (m_searching)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_searchSeq != before;
}

// A code scanned into one edit clears the other edit, searches, and offers the first hit.
void PosLookupPanel::addFirstHitFor(QLineEdit* scanned, QLineEdit* other)
{
    // The other edit is cleared so that the search uses only the scanned code together with the
    // combos.
    other->clear();
    if (runOwnSearch() && lvwResult->topLevelItemCount() > 0) {
        selectFirstResult();
        chooseSelected(true);
        // The scanned edit is cleared only when a hit was added, so a code with no hits stays
        // there to be corrected.
        scanned->clear();
    }
    scanned->setFocus();
}

bool PosLookupPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keys other than Return and Enter pass on unchanged.
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return QWidget::eventFilter(watched, event);
        // Enter acts when it is released; its press stays here, away from the screen's Close
        // Sale default.
        if (t == QEvent::KeyPress)
            return true;
        // Auto-repeated releases pass on, so holding Enter down does not start repeated searches.
        if (k->isAutoRepeat())
            return QWidget::eventFilter(watched, event);
        if (watched == edtStockID)
            addFirstHitFor(edtStockID, edtVendorPartID);
        else if (watched == edtVendorPartID)
            addFirstHitFor(edtVendorPartID, edtStockID);
        else if (watched == lvwResult) {
            // Enter on the list with nothing selected passes on.
            if (!selectedResult())
                return QWidget::eventFilter(watched, event);
            chooseSelected(false);
        } else
            searchClicked();
        // Every Enter release handled here is consumed.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
