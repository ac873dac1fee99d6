/*
 * Runs the Master Table window: three tabs editing categories, sub-categories and brands. Each tab
 * is a Tab record of line edits, a DataGrid over a QTableWidget, New and Add buttons, and a
 * navigator with Delete, Post and Cancel. New appends a blank row and disables the navigator until
 * Add runs. Add checks for a duplicate, inserts the row directly, then reopens the grid. Post and
 * Delete save through the grid's apply, after a duplicate check or a confirmation. Sub-category
 * rows carry the id chosen in cbxCategory in PARENT_HIERARCHY, and entering a grid with unsaved
 * edits reopens it.
 */
#include "inventory/forms/TfrmMaster.h"

#include "foundation/General.h"
#include "foundation/ui/DataGrid.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/ListReaders.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

// Emits dropDown before the list opens, so a slot connected to it, such as the category refill,
// runs first and the popup shows its entries.
void TDropDownCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

namespace {

// Shows the rows in the grid, editable.
void openRows(DataGrid* data, const GridQuery& rows)
{
    data->open(rows.sql, rows.params, rows.table);
}

} // namespace

// The kinds are set before buildTab, which derives object names from them. The sub-category grid
// stays closed, with New disabled, until categoryChosen opens it.
TfrmMaster::TfrmMaster(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("frmMaster"), QStringLiteral("Master Table"));

    m_cat.kind = MasterKind::Category;
    m_sub.kind = MasterKind::SubCategory;
    m_brand.kind = MasterKind::Brand;

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(btnClose);
    root->addLayout(top);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcMaster"));
    root->addWidget(m_pages);

    m_pages->addTab(
        buildTab(m_cat, QStringLiteral("Category Name:"), true, false), QStringLiteral("Category"));
    m_pages->addTab(
        buildTab(m_sub, QStringLiteral("Sub-Category Name:"), true, true), QStringLiteral("Sub-Category"));
    m_pages->addTab(buildTab(m_brand, QStringLiteral("Brand Name:"), false, false), QStringLiteral("Brand"));

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    openRows(m_cat.data, CategoryRows());
    openRows(m_brand.data, BrandRows());
    fillCategoryList();
    m_sub.btnNew->setEnabled(false);
}

TfrmMaster::~TfrmMaster() = default;

// withDesc adds a Description editor; sub adds the category box and the hidden parent field. Other
// object names use the kind's prefix, e.g. Brand gives dbeBrandName, btnNewBrand, dbgBrand and
// lblTotalBrand.
QWidget* TfrmMaster::buildTab(Tab& t, const QString& nameLabel, bool withDesc, bool sub)
{
    const QString prefix = t.kind == MasterKind::Category ? "Cat"
        : t.kind == MasterKind::SubCategory               ? "SubCat"
                                                          : "Brand";
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    int row = 0;
    if (sub) {
        grid->addWidget(new QLabel(QStringLiteral("Category:"), page), row, 0);
        // Only the sub-category tab creates cbxCategory; it is refilled each time its list drops
        // down and opens the grid when the user picks an entry.
        cbxCategory = new TDropDownCombo(page);
        cbxCategory->setObjectName(QStringLiteral("cbxCategory"));
        cbxCategory->setEditable(false);
        grid->addWidget(cbxCategory, row++, 1);
        connect(cbxCategory, &TDropDownCombo::dropDown, this, &TfrmMaster::fillCategoryList);
        connect(cbxCategory, &QComboBox::activated, this, &TfrmMaster::categoryChosen);
    }
    grid->addWidget(new QLabel(nameLabel, page), row, 0);
    t.name = new QLineEdit(page);
    t.name->setObjectName(sub ? QStringLiteral("dbeSubCatName") : "dbe" + prefix + "Name");
    grid->addWidget(t.name, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Code:"), page), row, 0);
    t.code = new QLineEdit(page);
    t.code->setObjectName(sub ? QStringLiteral("dbeSubCatCode") : "dbe" + prefix + "Code");
    grid->addWidget(t.code, row++, 1);
    if (withDesc) {
        grid->addWidget(new QLabel(QStringLiteral("Description:"), page), row, 0);
        t.desc = new QPlainTextEdit(page);
        t.desc->setObjectName(sub ? QStringLiteral("dbmSubDesc") : QStringLiteral("dbmDesc"));
        t.desc->setMaximumHeight(80);
        grid->addWidget(t.desc, row++, 1);
    }
    if (sub) {
        // Hidden editor bound to PARENT_HIERARCHY, holding the chosen category id as text.
        dbeParentHierarchy = new QLineEdit(page);
        dbeParentHierarchy->setObjectName(QStringLiteral("dbeParentHierarchy"));
        dbeParentHierarchy->setVisible(false);
    }
    auto* buttons = new QHBoxLayout;
    const QString totalText
        = t.kind == MasterKind::Brand ? QStringLiteral("Total Brand:") : QStringLiteral("Total Category:");
    t.total = AddTotalCount(buttons, page, totalText, "lblTotal" + prefix);
    t.btnNew = new QPushButton(QStringLiteral("&New"), page);
    t.btnNew->setObjectName("btnNew" + prefix);
    t.btnAdd = new QPushButton(QStringLiteral("&Add"), page);
    t.btnAdd->setObjectName("btnAdd" + prefix);
    t.btnAdd->setEnabled(false);
    buttons->addWidget(t.btnNew);
    buttons->addWidget(t.btnAdd);
    t.nav = new TDBNavigator(TDBNavigator::nbDelete | TDBNavigator::nbPost | TDBNavigator::nbCancel, page);
    t.nav->setObjectName("dbn" + prefix);
    buttons->addWidget(t.nav);
    grid->addLayout(buttons, row++, 0, 1, 2);

    auto* table = new QTableWidget(page);
    table->setObjectName("dbg" + prefix);
    grid->addWidget(table, row++, 0, 1, 2);
    const QString nameTitle
        = t.kind == MasterKind::Brand ? QStringLiteral("Brand Name") : QStringLiteral("Name");
    t.data = new DataGrid(m_db, table, { { "NAME", nameTitle, 300 }, { "CODE", "Code", 120 } }, this);
    t.data->bindEditor(t.name, QStringLiteral("NAME"));
    t.data->bindEditor(t.code, QStringLiteral("CODE"));
    if (t.desc)
        t.data->bindEditor(t.desc, QStringLiteral("DESCRIPTION"));
    if (sub) {
        t.data->bindEditor(dbeParentHierarchy, QStringLiteral("PARENT_HIERARCHY"));
        // Typing a name writes the currently chosen category into the current row, so a posted
        // edit carries that category.
        connect(t.name, &QLineEdit::textEdited, this, [this] {
            const QString p = parentId();
            const int r = m_sub.data->currentRow();
            if (!p.isEmpty() && r >= 0) {
                dbeParentHierarchy->setText(p);
                m_sub.data->setValue(r, QStringLiteral("PARENT_HIERARCHY"), p);
            }
        });
    }
    // The table and its viewport are both watched, because clicks arrive at the viewport and focus
    // at the table.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);

    // Tabs are members of the window, so this pointer stays valid for the connections below.
    Tab* tp = &t;
    connect(t.btnNew, &QPushButton::clicked, this, [this, tp] { newRow(*tp); });
    connect(t.btnAdd, &QPushButton::clicked, this, [this, tp] { addRow(*tp); });
    connect(t.nav, &TDBNavigator::clicked, this, [this, tp](int b) { navigatorClicked(*tp, b); });
    connect(t.data, &DataGrid::refreshed, this, [this, tp] { updateTotal(*tp); });
    return page;
}

// The sub-category total is left to categoryChosen, which opens or closes that grid.
void TfrmMaster::showEvent(QShowEvent* e)
{
    updateTotal(m_cat);
    updateTotal(m_brand);
    QWidget::showEvent(e);
}

// Focus or a click in any grid runs enterGrid for its tab; the event is then passed on, never
// swallowed.
bool TfrmMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        for (Tab* t : { &m_cat, &m_sub, &m_brand })
            if (t->data && (watched == t->data->grid() || watched == t->data->grid()->viewport()))
                enterGrid(*t);
    }
    return QWidget::eventFilter(watched, event);
}

// The chosen category id as text, e.g. 7 gives "7". A negative combo value gives an empty string,
// which callers treat as no parent.
QString TfrmMaster::parentId() const
{
    const int id = ComboValue(cbxCategory);
    return id >= 0 ? QString::number(id) : QString();
}

// Signals are blocked while the list is rebuilt, and the previous choice is selected again by id,
// so the refill on each drop-down keeps the selection.
void TfrmMaster::fillCategoryList()
{
    const int chosen = ComboValue(cbxCategory);
    QSignalBlocker block(cbxCategory);
    cbxCategory->clear();
    for (const IdName& category : ReadCategories(m_db))
        cbxCategory->addItem(category.name, category.id);
    SelectComboValue(cbxCategory, chosen);
}

// The grid is closed first, so with no category it shows no rows and its total reflects the closed
// grid.
void TfrmMaster::categoryChosen()
{
    m_sub.data->close();
    const QString p = parentId();
    if (p.isEmpty()) {
        m_sub.btnNew->setEnabled(false);
        updateTotal(m_sub);
        return;
    }
    openRows(m_sub.data, SubCategoryRows(p));
    m_sub.btnNew->setEnabled(true);
    updateTotal(m_sub);
}

void TfrmMaster::updateTotal(Tab& t)
{
    t.total->setText(QString::number(t.data->rowCount()));
}

// Unsaved edits are dropped by reopening before the blank row is appended; the navigator is
// disabled, so only Add saves the new row.
void TfrmMaster::newRow(Tab& t)
{
    if (t.data->hasPendingChanges())
        t.data->reopen();
    const int row = t.data->appendRow();
    if (&t == &m_sub && row >= 0) {
        t.data->setValue(row, QStringLiteral("PARENT_HIERARCHY"), parentId());
        dbeParentHierarchy->setText(parentId());
    }
    t.name->setFocus();
    t.btnAdd->setEnabled(true);
    t.nav->setEnabled(false);
}

// The duplicate check gets name, code and, for sub-categories, the parent. On a duplicate the grid
// is reopened, dropping the blank row.
void TfrmMaster::addRow(Tab& t)
{
    const QString name = t.name->text();
    const QString code = t.code->text();
    const QString parent = &t == &m_sub ? parentId() : QString();
    if (MasterDuplicateOnAdd(m_db, t.kind, name, code, parent)) {
        SoundMessageDlg(MasterAddDuplicateMessage(t.kind), MsgKind::Error, mbOK);
        t.data->reopen();
        return;
    }
    QString error;
    const QString desc = t.desc ? t.desc->toPlainText() : QString();
    // Inserted directly rather than through apply; a negative id means the insert failed. The grid
    // is reopened either way, so it shows what the database holds.
    const int id = t.kind == MasterKind::Brand ? InsertBrand(m_db, name, code, &error)
                                               : InsertCategory(m_db, name, code, desc, parent, &error);
    if (id < 0)
        SoundMessageDlg(QStringLiteral("The new row could not be saved!\n") + error, MsgKind::Error, mbOK);
    t.data->reopen();
    updateTotal(t);
    t.btnAdd->setEnabled(false);
    t.nav->setEnabled(true);
    // The new category appears in the sub-category tab's list at once.
    if (&t == &m_cat)
        fillCategoryList();
}

// Cancel reopens the grid and any button other than Delete or Post does nothing. Delete needs a
// row and a confirmation; Post needs pending changes and a duplicate check that receives the row's
// own ID. Both then save through apply.
void TfrmMaster::navigatorClicked(Tab& t, int button)
{
    const int row = t.data->currentRow();
    if (button == TDBNavigator::nbCancel) {
        t.data->reopen();
        return;
    }
    if (button == TDBNavigator::nbDelete) {
        if (row < 0)
            return;
        if (SoundDestructiveDlg(QStringLiteral("Delete record?"), MsgKind::Confirmation, mbOK | mbCancel)
            != mrOk)
            return;
        t.data->deleteRow(row);
    } else if (button == TDBNavigator::nbPost) {
        if (row < 0 || !t.data->hasPendingChanges())
            return;
        const QString parent
            = &t == &m_sub ? t.data->text(row, QStringLiteral("PARENT_HIERARCHY")) : QString();
        if (MasterDuplicateOnPost(m_db, t.kind, t.data->value(row, QStringLiteral("ID")).toInt(),
                t.data->text(row, QStringLiteral("NAME")), t.data->text(row, QStringLiteral("CODE")),
                parent)) {
            SoundMessageDlg(MasterPostDuplicateMessage(t.kind), MsgKind::Error, mbOK);
            t.data->reopen();
            return;
        }
    } else {
        return;
    }
    QString error;
    if (!t.data->apply(&error))
        SoundMessageDlg(QStringLiteral("The changes could not be saved!\n") + error, MsgKind::Error, mbOK);
    updateTotal(t);
}

// Clicking into the grid with an unsaved new row drops it by reopening, and switches from Add back
// to the navigator.
void TfrmMaster::enterGrid(Tab& t)
{
    if (t.data->hasPendingChanges())
        t.data->reopen();
    t.btnAdd->setEnabled(false);
    t.nav->setEnabled(true);
}
