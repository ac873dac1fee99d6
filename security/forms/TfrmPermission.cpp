/*
 * Edits which user levels are permitted for each feature: the left pane holds the feature tree,
 * and the right pane holds the current feature's permitted levels above the list of all levels.
 * Selecting a feature reads its permitted level ids into PermittedLevelIDs and shows them. Add and
 * Remove rewrite that vector, store it and then read it back, so the list shows what the database
 * returned. Inherit asks for confirmation and then applies the current feature's rights to its
 * whole branch through ApplyToSubFeatures. Each tree and list item carries its database id under
 * kIdRole.
 */
#include "security/forms/TfrmPermission.h"

#include "foundation/General.h"
#include "security/core/PermissionLogic.h"
#include "security/core/ScGeneral.h"
#include "security/core/UserLevelLogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sc;

namespace {

// Role under which tree and list items keep their database id; the item text is for display only.
constexpr int kIdRole = Qt::UserRole;

// Builds the tree depth-first: each node is added before its children, so ids fills in pre-order.
// For a root A with children B and C, where B has child D, ids becomes A, B, D, C.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<FeatureNode>& nodes, QVector<int>& ids,
    const QIcon& closed)
{
    for (const FeatureNode& n : nodes) {
        // A null parent means top level, so the item goes straight into the tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.displayName);
        item->setData(0, kIdRole, n.id);
        item->setIcon(0, closed);
        ids.append(n.id);
        addNodes(item, tree, n.children, ids, closed);
    }
}

} // namespace

TfrmPermission::TfrmPermission(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmPermission"));
    // The title-bar close button is removed; Close accepts the dialog.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    tvFeature = new QTreeWidget(this);
    tvFeature->setObjectName(QStringLiteral("tvFeature"));
    tvFeature->setHeaderHidden(true);
    lbPermitLevel = new QListWidget(this);
    lbPermitLevel->setObjectName(QStringLiteral("lbPermitLevel"));
    lbAllLevel = new QListWidget(this);
    lbAllLevel->setObjectName(QStringLiteral("lbAllLevel"));
    // Extended selection lets several levels move in a single Add or Remove.
    for (QListWidget* lb : { lbPermitLevel, lbAllLevel })
        lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblFeatures = new QLabel(this);
    lblFeatures->setObjectName(QStringLiteral("lblFeatures"));
    lblPermitUsrLevel = new QLabel(this);
    lblPermitUsrLevel->setObjectName(QStringLiteral("lblPermitUsrLevel"));
    lblAllUsrLevel = new QLabel(this);
    lblAllUsrLevel->setObjectName(QStringLiteral("lblAllUsrLevel"));
    bbAdd = new QPushButton(this);
    bbAdd->setObjectName(QStringLiteral("bbAdd"));
    bbAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    bbRemove = new QPushButton(this);
    bbRemove->setObjectName(QStringLiteral("bbRemove"));
    bbRemove->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bbInherit = new QPushButton(this);
    bbInherit->setObjectName(QStringLiteral("bbInherit"));
    bbClose = new QPushButton(this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    bbHelp = new QPushButton(this);
    bbHelp->setObjectName(QStringLiteral("bbHelp"));
    // No feature or level is selected yet, so every action button starts disabled.
    bbAdd->setEnabled(false);
    bbRemove->setEnabled(false);
    bbInherit->setEnabled(false);

    auto* left = new QVBoxLayout;
    left->addWidget(lblFeatures);
    left->addWidget(tvFeature);
    auto* moves = new QHBoxLayout;
    moves->addWidget(bbInherit);
    moves->addStretch();
    moves->addWidget(bbAdd);
    moves->addWidget(bbRemove);
    auto* right = new QVBoxLayout;
    right->addWidget(lblPermitUsrLevel);
    right->addWidget(lbPermitLevel);
    right->addLayout(moves);
    right->addWidget(lblAllUsrLevel);
    right->addWidget(lbAllLevel);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 3);
    panes->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbClose);
    buttons->addWidget(bbHelp);
    auto* top = new QVBoxLayout(this);
    top->addLayout(panes);
    top->addLayout(buttons);
    resize(640, 480);

    WriteEvent(m_db, 3212);
    setWindowTitle(LangText(3041));
    lblFeatures->setText(LangText(3042));
    lblPermitUsrLevel->setText(LangText(3043));
    lblAllUsrLevel->setText(LangText(3044));
    bbInherit->setText(LangText(3045));
    bbInherit->setToolTip(LangText(3046));
    bbAdd->setToolTip(LangText(3047));
    bbRemove->setToolTip(LangText(3048));
    bbClose->setText(LangText(3049));
    bbClose->setToolTip(LangText(3051));
    bbHelp->setText(LangText(3050));

    // All levels are listed in id order; this list is only selected from and never changed
    // afterwards.
    for (const UserLevelRow& level : ReadUserLevels(m_db, LevelOrder::ById)) {
        auto* item = new QListWidgetItem(level.name, lbAllLevel);
        item->setData(kIdRole, level.id);
    }
    // The feature count is reserved up front, since addNodes appends exactly one id per node.
    FeatureNodeIDs.reserve(FeatureCount(m_db));
    addNodes(nullptr, tvFeature, ReadFeatureTree(m_db), FeatureNodeIDs,
        style()->standardIcon(QStyle::SP_DirClosedIcon));

    connect(tvFeature, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* i) { i->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(tvFeature, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* i) { i->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
    // Selecting a feature also expands it, then updates the Inherit button and the permitted list.
    connect(tvFeature, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            current->setExpanded(true);
        tvFeatureChange();
    });
    // The arrows act on the levels chosen in a list, however they were chosen (mouse or keys).
    connect(lbAllLevel, &QListWidget::itemSelectionChanged, this,
        [this] { bbAdd->setEnabled(!lbAllLevel->selectedItems().isEmpty()); });
    connect(lbPermitLevel, &QListWidget::itemSelectionChanged, this,
        [this] { bbRemove->setEnabled(!lbPermitLevel->selectedItems().isEmpty()); });
    connect(bbAdd, &QPushButton::clicked, this, &TfrmPermission::bbAddClick);
    connect(bbRemove, &QPushButton::clicked, this, &TfrmPermission::bbRemoveClick);
    connect(bbInherit, &QPushButton::clicked, this, &TfrmPermission::bbInheritClick);
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);
    // Tab in reading order: the permitted levels, the buttons under them, then all levels.
    setTabOrder(lbPermitLevel, bbInherit);
    setTabOrder(bbInherit, bbAdd);
    setTabOrder(bbAdd, bbRemove);
    setTabOrder(bbRemove, lbAllLevel);
}

int TfrmPermission::selectedFeatureId() const
{
    const QTreeWidgetItem* item = tvFeature->currentItem();
    // -1 means no feature; each caller shown either tests for a negative id or has already checked
    // for a current item.
    return item ? item->data(0, kIdRole).toInt() : -1;
}

void TfrmPermission::tvFeatureChange()
{
    bbInherit->setEnabled(tvFeature->currentItem() != nullptr);
    refreshPermitLevel();
}

void TfrmPermission::refreshPermitLevel()
{
    // Remove is disabled first because the list is cleared below and its selection goes with it.
    bbRemove->setEnabled(false);
    lbPermitLevel->clear();
    const int featureId = selectedFeatureId();
    // With no current feature the vector is emptied rather than read, so Add and Remove never act
    // on the ids of an earlier feature.
    PermittedLevelIDs = featureId < 0 ? QVector<int>() : ReadPermittedLevels(m_db, featureId);
    for (int id : PermittedLevelIDs) {
        // Names are looked up one id at a time, in the order ReadPermittedLevels returned.
        auto* item = new QListWidgetItem(LevelName(m_db, id), lbPermitLevel);
        item->setData(kIdRole, id);
    }
}

void TfrmPermission::storeLevels()
{
    // The whole vector is written for the current feature; a failure is logged and shown, and the
    // caller's later reread then shows what is actually stored.
    if (!StorePermittedLevels(m_db, selectedFeatureId(), PermittedLevelIDs)) {
        WriteEvent(m_db, 3214, kError);
        SoundMessageDlg(LangText(3416), MsgKind::Error, mbOK, 0);
    }
}

void TfrmPermission::bbAddClick()
{
    // Guards a click with no feature or no selection by simply turning the button off.
    if (selectedFeatureId() < 0 || lbAllLevel->selectedItems().isEmpty()) {
        bbAdd->setEnabled(false);
        return;
    }
    // Selected ids that are not yet permitted are appended in all-levels order. Example: with 3
    // permitted and both 1 and 3 selected, the result is 3, 1, since the duplicate 3 is skipped.
    for (int row = 0; row < lbAllLevel->count(); ++row) {
        const QListWidgetItem* item = lbAllLevel->item(row);
        const int id = item->data(kIdRole).toInt();
        if (item->isSelected() && !PermittedLevelIDs.contains(id))
            PermittedLevelIDs.append(id);
    }
    storeLevels();
    refreshPermitLevel();
    lbAllLevel->clearSelection();
    bbAdd->setEnabled(false);
}

void TfrmPermission::bbRemoveClick()
{
    if (selectedFeatureId() < 0 || lbPermitLevel->selectedItems().isEmpty()) {
        bbRemove->setEnabled(false);
        return;
    }
    // The vector is rebuilt from the rows left unselected, keeping their order: rows 3, 1, 5 with
    // 1 selected give 3, 5.
    PermittedLevelIDs.clear();
    for (int row = 0; row < lbPermitLevel->count(); ++row) {
        const QListWidgetItem* item = lbPermitLevel->item(row);
        if (!item->isSelected())
            PermittedLevelIDs.append(item->data(kIdRole).toInt());
    }
    storeLevels();
    refreshPermitLevel();
    lbPermitLevel->clearSelection();
    bbRemove->setEnabled(false);
}

void TfrmPermission::bbInheritClick()
{
    const QTreeWidgetItem* item = tvFeature->currentItem();
    if (!item)
        return;
    // The feature's display text replaces the %s marker in the question.
    QString question = LangText(3414);
    question.replace(QStringLiteral("%s"), item->text(0));
    // Yes overwrites the rights of the whole branch: Enter and Esc keep them.
    if (SoundDestructiveDlg(question, MsgKind::Confirmation, mbYes | mbNo) != mrYes)
        return;
    // A failure is logged and shown the same way as a failed store; the permitted list is not read
    // again here.
    if (!ApplyToSubFeatures(m_db, selectedFeatureId())) {
        WriteEvent(m_db, 3214, kError);
        SoundMessageDlg(LangText(3416), MsgKind::Error, mbOK, 0);
    }
}
