/*
 * Maintains the list of user levels: a one-column grid sorted by name, an edit field showing the
 * current row's name, and small buttons to post a rename, delete the row or cancel an edit.
 * m_levels holds the rows as read from the database, and grid row i is m_levels[i]. New adds one
 * blank row past the end and sets m_appending until that row is added or discarded. A save or a
 * failed call ends in reload, which reads m_levels again and rebuilds the grid, while a taken name
 * only discards the edit.
 */
#include "security/forms/TfrmUserLevel.h"

#include "foundation/General.h"
#include "security/core/ScGeneral.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sc;

namespace {

// Shared by the add and rename paths, both of which can report a duplicate name.
const QString kExists = QStringLiteral("User Level already exists!");

} // namespace

TfrmUserLevel::TfrmUserLevel(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmUserLevel"));
    setWindowTitle(QStringLiteral("User Level"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    dbeUserLevel = new QLineEdit(this);
    dbeUserLevel->setObjectName(QStringLiteral("dbeUserLevel"));
    dbeUserLevel->setMaxLength(255);
    dbnUserLevel = new QWidget(this);
    dbnUserLevel->setObjectName(QStringLiteral("dbnUserLevel"));
    auto navButton = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(dbnUserLevel);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        return b;
    };
    nbDelete = navButton("nbDelete", QStyle::SP_DialogDiscardButton, QStringLiteral("Delete record"));
    nbPost = navButton("nbPost", QStyle::SP_DialogApplyButton, QStringLiteral("Post edit"));
    nbCancel = navButton("nbCancel", QStyle::SP_DialogCancelButton, QStringLiteral("Cancel edit"));
    auto* nav = new QHBoxLayout(dbnUserLevel);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(nbDelete);
    nav->addWidget(nbPost);
    nav->addWidget(nbCancel);
    btnNewBrand = new QPushButton(QStringLiteral("&New"), this);
    btnNewBrand->setObjectName(QStringLiteral("btnNewBrand"));
    btnAddUserLevel = new QPushButton(QStringLiteral("&Add"), this);
    btnAddUserLevel->setObjectName(QStringLiteral("btnAddUserLevel"));
    btnAddUserLevel->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    dbgBrand = new QTableWidget(0, 1, this);
    dbgBrand->setObjectName(QStringLiteral("dbgBrand"));
    dbgBrand->setHorizontalHeaderLabels({ QStringLiteral("User Level") });
    dbgBrand->horizontalHeader()->setStretchLastSection(true);
    dbgBrand->verticalHeader()->hide();
    dbgBrand->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBrand->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBrand->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both the grid and its viewport are watched, because keyboard focus arrives on the grid while
    // mouse presses go to the viewport.
    dbgBrand->installEventFilter(this);
    dbgBrand->viewport()->installEventFilter(this);
    lblTotalUserLevel = new QLabel(this);
    lblTotalUserLevel->setObjectName(QStringLiteral("lblTotalUserLevel"));

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(dbeUserLevel);
    editRow->addWidget(dbnUserLevel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNewBrand);
    buttons->addWidget(btnAddUserLevel);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total User Level:"), this));
    total->addWidget(lblTotalUserLevel);
    total->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(editRow);
    top->addLayout(buttons);
    top->addWidget(dbgBrand);
    top->addLayout(total);
    resize(360, 400);

    connect(btnNewBrand, &QPushButton::clicked, this, &TfrmUserLevel::btnNewClick);
    connect(btnAddUserLevel, &QPushButton::clicked, this, &TfrmUserLevel::btnAddClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(nbPost, &QToolButton::clicked, this, &TfrmUserLevel::postClick);
    connect(nbDelete, &QToolButton::clicked, this, &TfrmUserLevel::deleteClick);
    connect(nbCancel, &QToolButton::clicked, this, &TfrmUserLevel::discardChanges);
    // Moving the current cell copies that row's name into the edit field; rebuilds block this
    // signal and call showCurrent themselves.
    connect(dbgBrand, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });

    WriteEventText(m_db, QStringLiteral("Open User Level"));
    reload();
}

bool TfrmUserLevel::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the grid by keyboard focus or by mouse cancels any pending new row or unposted
    // edit, turns Add off and turns the navigator back on.
    if ((watched == dbgBrand && event->type() == QEvent::FocusIn)
        || (watched == dbgBrand->viewport() && event->type() == QEvent::MouseButtonPress))
        enterGrid();
    return QDialog::eventFilter(watched, event);
}

void TfrmUserLevel::reload(int keepId)
{
    m_appending = false;
    m_levels = ReadUserLevels(m_db, LevelOrder::ByName);
    // Signals are blocked while the rows are rebuilt, so currentCellChanged does not fire on
    // half-filled rows; showCurrent runs once at the end instead.
    const QSignalBlocker block(dbgBrand);
    dbgBrand->setRowCount(m_levels.size());
    // The row whose id equals keepId becomes current; with no match the first row is current, and
    // with no rows there is none (-1). For example, levels Admin(7) and Clerk(2) with keepId 2
    // select row 1.
    int current = m_levels.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_levels.size(); ++i) {
        dbgBrand->setItem(i, 0, new QTableWidgetItem(m_levels[i].name));
        if (m_levels[i].id == keepId)
            current = i;
    }
    dbgBrand->setCurrentCell(current, 0);
    lblTotalUserLevel->setText(QString::number(m_levels.size()));
    showCurrent();
}

int TfrmUserLevel::currentLevelId() const
{
    const int row = dbgBrand->currentRow();
    // The blank appended row sits at index m_levels.size(), so it yields -1, the same as no
    // selection.
    return row >= 0 && row < m_levels.size() ? m_levels[row].id : -1;
}

void TfrmUserLevel::showCurrent()
{
    const int row = dbgBrand->currentRow();
    dbeUserLevel->setText(row >= 0 && row < m_levels.size() ? m_levels[row].name : QString());
}

void TfrmUserLevel::discardChanges()
{
    // Only a pending new row needs undoing: the grid shrinks back to m_levels and the first row
    // becomes current. In every case the edit field is reset to the current row's stored name,
    // dropping any typed change.
    if (m_appending) {
        m_appending = false;
        const QSignalBlocker block(dbgBrand);
        dbgBrand->setRowCount(m_levels.size());
        dbgBrand->setCurrentCell(m_levels.isEmpty() ? -1 : 0, 0);
    }
    showCurrent();
}

void TfrmUserLevel::setNavigatorEnabled(bool on)
{
    dbnUserLevel->setEnabled(on);
}

void TfrmUserLevel::enterGrid()
{
    discardChanges();
    btnAddUserLevel->setEnabled(false);
    setNavigatorEnabled(true);
}

void TfrmUserLevel::btnNewClick()
{
    // Any earlier pending row is dropped first, so at most one blank row exists.
    discardChanges();
    m_appending = true;
    const QSignalBlocker block(dbgBrand);
    dbgBrand->setRowCount(m_levels.size() + 1);
    dbgBrand->setItem(m_levels.size(), 0, new QTableWidgetItem);
    dbgBrand->setCurrentCell(m_levels.size(), 0);
    dbeUserLevel->clear();
    dbeUserLevel->setFocus();
    btnAddUserLevel->setEnabled(true);
    // The navigator is off while appending, so Post and Delete cannot act on the new row; it comes
    // back only when the grid is entered again.
    setNavigatorEnabled(false);
}

bool TfrmUserLevel::nameIsBlank(const QString& name)
{
    // Whitespace alone counts as blank: "  " is refused, while " a " passes and is handed on as
    // typed.
    if (!name.trimmed().isEmpty())
        return false;
    SoundMessageDlg(QStringLiteral("User Level cannot be blank!"), MsgKind::Warning, mbOK, 0);
    return true;
}

void TfrmUserLevel::btnAddClick()
{
    const QString name = dbeUserLevel->text();
    if (nameIsBlank(name))
        return;
    int id = -1;
    // On success AddUserLevel fills in id, and reload(id) then selects the new row. A failure
    // still reloads, which drops the blank row; if id stays -1, no row matches and the first row
    // is selected.
    switch (AddUserLevel(m_db, name, &id)) {
    case LevelSave::NameTaken:
        SoundMessageDlg(kExists, MsgKind::Error, mbOK, 0);
        discardChanges();
        return;
    case LevelSave::Failed:
        SoundMessageDlg(QStringLiteral("Error occurred while adding user level!"), MsgKind::Error, mbOK, 0);
        break;
    case LevelSave::Saved:
        break;
    }
    reload(id);
    // Add is turned off again; the navigator stays off until the grid is entered.
    btnAddUserLevel->setEnabled(false);
}

void TfrmUserLevel::postClick()
{
    const int id = currentLevelId();
    // There is nothing to rename while no stored row is current or a new row is pending.
    if (id < 0 || m_appending)
        return;
    const QString name = dbeUserLevel->text();
    // A blank rename is refused, and the field goes back to the stored name.
    if (nameIsBlank(name)) {
        discardChanges();
        return;
    }
    switch (RenameUserLevel(m_db, id, name)) {
    case LevelSave::NameTaken:
        SoundMessageDlg(kExists, MsgKind::Error, mbOK, 0);
        discardChanges();
        return;
    case LevelSave::Failed:
        SoundMessageDlg(QStringLiteral("Error occurred while updating user level!"), MsgKind::Error, mbOK, 0);
        break;
    case LevelSave::Saved:
        break;
    }
    // Reloading by id keeps the renamed level current even when the name order moves it to another
    // row.
    reload(id);
}

void TfrmUserLevel::deleteClick()
{
    const int id = currentLevelId();
    if (id < 0 || m_appending)
        return;
    // Only an explicit Yes deletes the record.
    if (SoundDestructiveDlg(QStringLiteral("Delete record?"), MsgKind::Confirmation, mbYes | mbNo) != mrYes)
        return;
    if (!DeleteUserLevel(m_db, id))
        SoundMessageDlg(QStringLiteral("Error occurred while deleting user level!"), MsgKind::Error, mbOK, 0);
    // The grid is reloaded without an id, whether or not the delete succeeded.
    reload();
}
