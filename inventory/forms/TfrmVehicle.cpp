/*
 * Edits vehicle manufacturers and their models in two linked grids. The manufacturer grid's
 * current row decides which models loadModels opens, and two labels show both row counts. Grid
 * edits stay pending until the cursor leaves the row, Post is pressed, or an Add button runs.
 * checkAndSave then checks each changed row with CheckMaker or CheckModel before applying them
 * all. A refused save moves the cursor back, and m_reverting keeps the row-change handlers from
 * reacting to that move. The Add buttons insert through InsertMaker or InsertModel and then reopen
 * their grid.
 */
#include "inventory/forms/TfrmVehicle.h"

#include "foundation/General.h"
#include "foundation/ui/DataGrid.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/CatalogueLogic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

namespace {
// Shows the rows in the grid, editable.
void openRows(DataGrid* data, const GridQuery& rows)
{
    data->open(rows.sql, rows.params, rows.table);
}

// A navigator to delete, edit, post and cancel the rows of a group's table.
TDBNavigator* editNavigator(QWidget* box, const char* name)
{
    // No insert button: new rows come only from the Add buttons.
    auto* nav = new TDBNavigator(
        TDBNavigator::nbDelete | TDBNavigator::nbEdit | TDBNavigator::nbPost | TDBNavigator::nbCancel, box);
    nav->setObjectName(QString::fromLatin1(name));
    return nav;
}
} // namespace

TfrmVehicle::TfrmVehicle(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("frmVehicle"), QStringLiteral("Vehicle"));

    auto* root = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    root->addLayout(groups);

    auto* makerBox = new QGroupBox(QStringLiteral("Manufacturer:"), this);
    auto* mg = new QGridLayout(makerBox);
    edtManufacturer = AddCaptioned<QLineEdit>(mg, makerBox, QStringLiteral("Name:"), "edtManufacturer", 0, 0);
    edtManufacturerCode
        = AddCaptioned<QLineEdit>(mg, makerBox, QStringLiteral("Code:"), "edtManufacturerCode", 1, 0);
    auto* btnAdd = new QPushButton(QStringLiteral("&Add"), makerBox);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    mg->addWidget(btnAdd, 1, 2);
    auto* grid1 = new QTableWidget(makerBox);
    grid1->setObjectName(QStringLiteral("DBGrid1"));
    mg->addWidget(grid1, 2, 0, 1, 3);
    DBNavigator1 = editNavigator(makerBox, "DBNavigator1");
    mg->addWidget(DBNavigator1, 3, 0, 1, 2);
    auto* totalM = new QHBoxLayout;
    lblTotalManufacturer = AddTotalCount(
        totalM, makerBox, QStringLiteral("Total Manufacturer:"), QStringLiteral("lblTotalManufacturer"));
    mg->addLayout(totalM, 4, 0, 1, 3);
    groups->addWidget(makerBox, 2);

    auto* modelBox = new QGroupBox(QStringLiteral("Models"), this);
    auto* dg = new QGridLayout(modelBox);
    auto* forRow = new QHBoxLayout;
    forRow->addWidget(new QLabel(QStringLiteral("For: "), modelBox));
    lblFor = new QLabel(modelBox);
    lblFor->setObjectName(QStringLiteral("lblFor"));
    MakeBold(lblFor);
    forRow->addWidget(lblFor);
    forRow->addStretch();
    dg->addLayout(forRow, 0, 0, 1, 4);
    auto addField = [&](const QString& label, const char* name, int r, int c) {
        return AddCaptioned<QLineEdit>(dg, modelBox, label, name, r, c);
    };
    edtModel = addField(QStringLiteral("Model Name:"), "edtModel", 1, 0);
    edtModelCode = addField(QStringLiteral("Model Code:"), "edtModelCode", 1, 2);
    edtEngineCode = addField(QStringLiteral("Engine Code:"), "edtEngineCode", 2, 0);
    edtYear = addField(QStringLiteral("Year:"), "edtYear", 2, 2);
    edtVC = addField(QStringLiteral("VC"), "edtVC", 3, 0);
    auto* btnModelAdd = new QPushButton(QStringLiteral("A&dd"), modelBox);
    btnModelAdd->setObjectName(QStringLiteral("btnModelAdd"));
    dg->addWidget(btnModelAdd, 3, 3);
    auto* grid2 = new QTableWidget(modelBox);
    grid2->setObjectName(QStringLiteral("DBGrid2"));
    dg->addWidget(grid2, 4, 0, 1, 4);
    DBNavigator2 = editNavigator(modelBox, "DBNavigator2");
    dg->addWidget(DBNavigator2, 5, 0, 1, 2);
    auto* totalD = new QHBoxLayout;
    lblTotalModel = AddTotalCount(totalD, modelBox, QStringLiteral("Total Model for selected Manufacturer:"),
        QStringLiteral("lblTotalModel"));
    dg->addLayout(totalD, 6, 0, 1, 4);
    groups->addWidget(modelBox, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnClose);
    root->addLayout(bottom);

    // Each column is given as field, caption and width in pixels.
    m_makers = new DataGrid(m_db, grid1, { { "NAME", "Name", 150 }, { "CODE", "Code", 70 } }, this);
    m_models = new DataGrid(m_db, grid2,
        { { "NAME", "Model Name", 120 }, { "VC", "VC", 40 }, { "CODE", "Model Code", 70 },
            { "ENGINE_CODE", "Engine Code", 70 }, { "RELEASE_YEAR", "Year", 50 } },
        this);
    // The model name takes the room the other columns leave (never less than its caption).
    m_models->grid()->horizontalHeader()->setMinimumSectionSize(
        ColumnWidthFor(m_models->grid()->horizontalHeader(), QStringLiteral("Model Name")));
    // Column 0 is Model Name; the minimum set above keeps its caption readable when the stretch
    // leaves little room.
    m_models->grid()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmVehicle::addMaker);
    connect(btnModelAdd, &QPushButton::clicked, this, &TfrmVehicle::addModel);
    connect(m_makers, &DataGrid::currentRowChanged, this, &TfrmVehicle::makerRowChanged);
    connect(m_models, &DataGrid::currentRowChanged, this, &TfrmVehicle::modelRowChanged);
    connect(m_makers, &DataGrid::refreshed, this, &TfrmVehicle::updateTotals);
    connect(m_models, &DataGrid::refreshed, this, &TfrmVehicle::updateTotals);
    // The bool tells navigatorClicked which grid the button belongs to: true for manufacturers.
    connect(DBNavigator1, &TDBNavigator::clicked, this, [this](int b) { navigatorClicked(true, b); });
    connect(DBNavigator2, &TDBNavigator::clicked, this, [this](int b) { navigatorClicked(false, b); });

    // The first maker is made current before loadModels, so the model grid opens for it; with no
    // makers, loadModels closes the model grid.
    openRows(m_makers, MakerRows());
    if (m_makers->rowCount() > 0)
        m_makers->setCurrentRow(0);
    loadModels();
}

TfrmVehicle::~TfrmVehicle() = default;

void TfrmVehicle::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
}

void TfrmVehicle::updateTotals()
{
    lblTotalManufacturer->setText(QString::number(m_makers->rowCount()));
    lblTotalModel->setText(QString::number(m_models->rowCount()));
    // An empty grid has nothing to edit or delete, so its navigator is disabled.
    DBNavigator1->setEnabled(m_makers->rowCount() > 0);
    DBNavigator2->setEnabled(m_models->rowCount() > 0);
}

namespace {

// Checks every changed row of a grid (the check takes the row's own id, -1 for a new row),
// then saves them all; a refused or failed save is reported and the changes stay pending.
template <typename Check> bool checkAndSave(DataGrid* data, Check check)
{
    if (!data->hasPendingChanges())
        return true;
    // Deleted rows are skipped and not counted, because grid row indexes leave them out: for rows
    // [Unchanged, Deleted, Modified] the modified row is grid row 1.
    int visible = -1;
    for (const auto& row : data->dataSet()->rows()) {
        if (row.state == ZoDataSet::RowState::Deleted)
            continue;
        ++visible;
        if (row.state == ZoDataSet::RowState::Unchanged)
            continue;
        const int id = row.state == ZoDataSet::RowState::Inserted ? -1 : data->value(visible, "ID").toInt();
        const QString problem = check(id, data->text(visible, "NAME"), data->text(visible, "CODE"));
        if (!problem.isEmpty()) {
            SoundMessageDlg(problem, MsgKind::Warning, mbOK);
            // The first refused row ends the check, and nothing is applied.
            return false;
        }
    }
    QString error;
    if (!data->apply(&error)) {
        SoundMessageDlg(QStringLiteral("The changes could not be saved!\n") + error, MsgKind::Error, mbOK);
        return false;
    }
    return true;
}

} // namespace

bool TfrmVehicle::saveMakers()
{
    return checkAndSave(m_makers, [this](int id, const QString& name, const QString& code) {
        return CheckMaker(m_db, id, name, code);
    });
}

bool TfrmVehicle::saveModels()
{
    return checkAndSave(m_models, [this](int id, const QString& name, const QString& code) {
        return CheckModel(m_db, id, name, code);
    });
}

void TfrmVehicle::makerRowChanged(int previous, int current)
{
    // Ignores the row change caused by moving the cursor back after a refused save.
    if (m_reverting)
        return;
    // Leaving a maker row saves the pending changes of both grids; a refused change keeps the
    // cursor on its row.
    if (!saveModels() || !saveMakers()) {
        // Set around the move so the currentRowChanged it emits returns at once instead of saving
        // again.
        m_reverting = true;
        m_makers->setCurrentRow(previous);
        m_reverting = false;
        return;
    }
    // A current row whose ID is still null is not a stored maker, so the cursor goes to row 0
    // instead of loading models for it.
    if (current >= 0 && m_makers->value(current, "ID").isNull()) {
        m_makers->setCurrentRow(0);
        return;
    }
    loadModels();
}

void TfrmVehicle::modelRowChanged(int previous, int /*current*/)
{
    if (m_reverting)
        return;
    if (!saveModels()) {
        m_reverting = true;
        m_models->setCurrentRow(previous);
        m_reverting = false;
    }
}

void TfrmVehicle::loadModels()
{
    const int row = m_makers->currentRow();
    // -1 marks that no maker is chosen, and the model grid is then closed.
    m_modelsMakerId = row >= 0 ? m_makers->value(row, "ID").toInt() : -1;
    lblFor->setText(row >= 0 ? m_makers->text(row, "NAME") : QString());
    if (m_modelsMakerId < 0)
        m_models->close();
    else
        openRows(m_models, ModelRows(m_modelsMakerId));
    // The first model is made current whenever the model grid has rows.
    if (m_models->rowCount() > 0)
        m_models->setCurrentRow(0);
    updateTotals();
}

void TfrmVehicle::navigatorClicked(bool makers, int button)
{
    DataGrid* grid = makers ? m_makers : m_models;
    // Edit turns cell editing on; any other button turns it off.
    grid->setCellEditing(button == TDBNavigator::nbEdit);
    if (button == TDBNavigator::nbCancel) {
        // Cancel drops pending edits by reopening the grid; for makers the models are reloaded,
        // since the current maker may have changed.
        grid->reopen();
        if (makers)
            loadModels();
        return;
    }
    if (button == TDBNavigator::nbDelete) {
        const int row = grid->currentRow();
        if (row < 0)
            return;
        // Anything but OK leaves the row in place.
        if (SoundDestructiveDlg(QStringLiteral("Delete record?"), MsgKind::Confirmation, mbOK | mbCancel)
            != mrOk)
            return;
        // A deletion is applied at once, not left pending with other edits.
        grid->deleteRow(row);
        QString error;
        if (!grid->apply(&error))
            SoundMessageDlg(
                QStringLiteral("The changes could not be saved!\n") + error, MsgKind::Error, mbOK);
        if (makers)
            loadModels();
    } else if (button == TDBNavigator::nbPost) {
        if (makers)
            saveMakers();
        else
            saveModels();
    }
    updateTotals();
}

void TfrmVehicle::addMaker()
{
    const QString name = edtManufacturer->text();
    const QString code = edtManufacturerCode->text();
    // Both name and code are required; if either is empty, nothing happens.
    if (name.isEmpty() || code.isEmpty())
        return;
    const QString problem = CheckMaker(m_db, -1, name, code);
    if (!problem.isEmpty()) {
        SoundMessageDlg(problem, MsgKind::Warning, mbOK);
        return;
    }
    QString error;
    if (InsertMaker(m_db, name, code, &error) < 0)
        SoundMessageDlg(QStringLiteral("New Vehicle Manufacturer insert failed!"), MsgKind::Error, mbOK);
    // Reopening is what Cancel uses to drop pending edits, so they are saved first; if the save is
    // refused, the grid is not reopened.
    if (saveMakers())
        m_makers->reopen();
    edtManufacturer->clear();
    edtManufacturerCode->clear();
    updateTotals();
}

void TfrmVehicle::addModel()
{
    const QString name = edtModel->text();
    const QString code = edtModelCode->text();
    // Only the model name is required here; the code goes to CheckModel as entered.
    if (name.isEmpty()) {
        SoundMessageDlg(QStringLiteral("The Model Name must not be empty!"), MsgKind::Warning, mbOK);
        return;
    }
    const QString problem = CheckModel(m_db, -1, name, code);
    if (!problem.isEmpty()) {
        SoundMessageDlg(problem, MsgKind::Warning, mbOK);
        return;
    }
    const int makerRow = m_makers->currentRow();
    // A model needs a stored maker to belong to; with none current, nothing is inserted.
    if (makerRow < 0 || m_makers->value(makerRow, "ID").isNull())
        return;
    QString error;
    if (InsertModel(m_db, m_makers->value(makerRow, "ID").toInt(), name, code, edtEngineCode->text(),
            edtYear->text(), edtVC->text(), &error)
        < 0)
        SoundMessageDlg(QStringLiteral("New Vehicle Model insert failed!"), MsgKind::Error, mbOK);
    if (saveModels())
        m_models->reopen();
    // All five fields are cleared after each attempt that reaches the insert.
    for (QLineEdit* e : { edtModel, edtModelCode, edtEngineCode, edtYear, edtVC })
        e->clear();
    updateTotals();
}
