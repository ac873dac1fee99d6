/*
 * Mirrors a ZoDataSet in a QTableWidget and in bound line and memo editors. fill rebuilds every
 * cell from the dataset's text and showCurrent copies the current row into the editors, both with
 * m_filling set so the grid's and editors' change signals don't write back. Edits from a cell or
 * an editor go into the dataset through moveTo and setValue and raise cellEdited; apply sends them
 * to the database and refills the grid. The navigator builds one button per requested Button flag
 * and reports the flag when a button is clicked.
 */
#include "foundation/ui/DataGrid.h"

#include "dataaccess/Connection.h"
#include "foundation/ui/FormCommon.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

namespace zo::ui {

DataGrid::DataGrid(ZoConnection& db, QTableWidget* grid, QVector<GridColumn> columns, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_grid(grid)
    , m_columns(std::move(columns))
{
    m_grid->setColumnCount(int(m_columns.size()));
    QStringList titles;
    for (int i = 0; i < m_columns.size(); ++i) {
        titles << m_columns[i].title;
        if (m_columns[i].width > 0)
            m_grid->setColumnWidth(i, m_columns[i].width);
    }
    m_grid->setHorizontalHeaderLabels(titles);
    // A column is never narrower than its caption; a value stays on one line.
    WidenToCaptions(m_grid->horizontalHeader());
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Skipped while fill rebuilds the grid, and when only the column changed within the same row
    // (cur == prev), so editors refresh and currentRowChanged fires only on a real row move.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int cur, int, int prev, int) {
        if (m_filling || cur == prev)
            return;
        showCurrent();
        Q_EMIT currentRowChanged(prev, cur);
    });
    // cellChanged also fires when fill or setValue write item text; onItemChanged ignores those
    // through m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, &DataGrid::onItemChanged);
}

bool DataGrid::open(const QString& sql, const QVariantList& params, const QString& table)
{
    m_sql = sql;
    m_params = params;
    m_table = table;
    // Assigning the unique_ptr destroys any previous dataset; the grid is refilled even when the
    // query failed, and success is read only from lastError.
    m_ds = m_db.query(sql, params);
    m_ds->attach(&m_db, table);
    fill();
    return m_ds->lastError().isEmpty();
}

void DataGrid::reopen()
{
    const int row = currentRow();
    if (m_sql.isEmpty())
        return;
    open(m_sql, m_params, m_table);
    // Keeps the position: row 7 with 5 rows after reopening becomes row 4, and no current row (-1)
    // becomes row 0.
    if (rowCount() > 0)
        setCurrentRow(std::clamp(row, 0, rowCount() - 1));
}

void DataGrid::close()
{
    m_ds.reset();
    m_sql.clear();
    // With no dataset rowCount is 0, so fill empties the grid and clears the bound editors.
    fill();
}

int DataGrid::rowCount() const
{
    return m_ds ? m_ds->recordCount() : 0;
}

int DataGrid::currentRow() const
{
    const int r = m_grid->currentRow();
    // -1 also when the grid's current row lies beyond the dataset's records.
    return r >= 0 && r < rowCount() ? r : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // Keeps the current column, or column 0 when there is none.
    m_grid->setCurrentCell(row, std::max(0, m_grid->currentColumn()));
    showCurrent();
}

QVariant DataGrid::value(int row, const QString& field) const
{
    if (!m_ds || row < 0 || row >= rowCount())
        return {};
    // Reading moves the dataset's current record to row, even from these const methods.
    m_ds->moveTo(row);
    return m_ds->field(field).value();
}

QString DataGrid::text(int row, const QString& field) const
{
    if (!m_ds || row < 0 || row >= rowCount())
        return {};
    m_ds->moveTo(row);
    return m_ds->field(field).asString();
}

void DataGrid::setValue(int row, const QString& field, const QVariant& v)
{
    if (!m_ds || row < 0 || row >= rowCount())
        return;
    m_ds->moveTo(row);
    m_ds->setValue(field, v);
    // Every column bound to the field (compared case-insensitively) gets the new text, with
    // m_filling set so onItemChanged does not store it again or raise cellEdited.
    for (int col = 0; col < m_columns.size(); ++col)
        if (m_columns[col].field.compare(field, Qt::CaseInsensitive) == 0) {
            m_filling = true;
            if (auto* item = m_grid->item(row, col))
                item->setText(v.toString());
            m_filling = false;
        }
}

bool DataGrid::hasPendingChanges() const
{
    if (!m_ds)
        return false;
    // Any row whose state is not Unchanged counts as pending.
    for (const auto& r : m_ds->rows())
        if (r.state != ZoDataSet::RowState::Unchanged)
            return true;
    return false;
}

int DataGrid::appendRow()
{
    if (!m_ds)
        return -1;
    m_ds->insert();
    fill();
    // The inserted record is taken to be the last row.
    const int row = rowCount() - 1;
    setCurrentRow(row);
    return row;
}

void DataGrid::deleteRow(int row)
{
    if (!m_ds || row < 0 || row >= rowCount())
        return;
    m_ds->moveTo(row);
    m_ds->deleteRecord();
    fill();
    if (rowCount() > 0)
        setCurrentRow(std::min(row, rowCount() - 1));
}

bool DataGrid::apply(QString* error)
{
    if (!m_ds || !hasPendingChanges())
        return true;
    const int row = currentRow();
    // A nonzero result is a failure: returning before fill leaves the grid and the pending changes
    // as they were.
    if (m_ds->applyUpdates(0) != 0) {
        if (error)
            *error = m_ds->lastError();
        return false;
    }
    fill();
    if (rowCount() > 0)
        setCurrentRow(std::clamp(row, 0, rowCount() - 1));
    return true;
}

void DataGrid::setCellEditing(bool on)
{
    m_editing = on;
    m_grid->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void DataGrid::bindEditor(QWidget* editor, const QString& field)
{
    m_editors.append({ editor, field });
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // textEdited fires only for user typing, not for setText, so showCurrent filling the line
        // edit does not come back here.
        connect(line, &QLineEdit::textEdited, this, [this, field](const QString& t) {
            const int row = currentRow();
            if (row >= 0) {
                setValue(row, field, t);
                Q_EMIT cellEdited(row, field);
            }
        });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        // textChanged also fires for setPlainText, so the change is skipped while filling and when
        // the memo already matches the dataset, which avoids a spurious cellEdited.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
            const int row = currentRow();
            if (m_filling || row < 0)
                return;
            if (text(row, field) == memo->toPlainText())
                return;
            setValue(row, field, memo->toPlainText());
            Q_EMIT cellEdited(row, field);
        });
    }
}

void DataGrid::showCurrent()
{
    const int row = currentRow();
    m_filling = true;
    for (const auto& [editor, field] : m_editors) {
        // With no current row the editors are cleared.
        const QString t = row >= 0 ? text(row, field) : QString();
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(t);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            memo->setPlainText(t);
    }
    m_filling = false;
}

void DataGrid::fill()
{
    m_filling = true;
    const int keep = m_grid->currentRow();
    m_grid->clearContents();
    m_grid->setRowCount(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < m_columns.size(); ++col)
            m_grid->setItem(row, col, new QTableWidgetItem(text(row, m_columns[col].field)));
    if (rowCount() > 0)
        m_grid->setCurrentCell(std::clamp(keep, 0, rowCount() - 1), std::max(0, m_grid->currentColumn()));
    m_filling = false;
    showCurrent();
    Q_EMIT refreshed();
}

void DataGrid::onItemChanged(int row, int column)
{
    if (m_filling || !m_ds || column < 0 || column >= m_columns.size())
        return;
    const QString field = m_columns[column].field;
    // The item may be missing, read as empty text.
    const QString t = m_grid->item(row, column) ? m_grid->item(row, column)->text() : QString();
    // Text equal to the dataset's leaves the record untouched.
    if (text(row, field) == t)
        return;
    m_ds->moveTo(row);
    m_ds->setValue(field, t);
    // Bound editors of the same field show the value typed into the cell.
    showCurrent();
    Q_EMIT cellEdited(row, field);
}

TDBNavigator::TDBNavigator(int buttons, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        Button b;
        const char* name;
        const char* text;
        const char* hint;
    } all[] = { { nbDelete, "nbDelete", "-", "Delete record" }, { nbEdit, "nbEdit", "▲", "Edit record" },
        { nbPost, "nbPost", "✓", "Post edit" }, { nbCancel, "nbCancel", "✗", "Cancel edit" } };
    for (const auto& a : all) {
        // buttons is an OR of Button flags: nbDelete | nbPost (5) creates "-" and "✓", in the
        // table's order.
        if (!(buttons & a.b))
            continue;
        auto* tb = new QToolButton(this);
        tb->setObjectName(QString::fromLatin1(a.name));
        tb->setText(QString::fromUtf8(a.text));
        tb->setToolTip(QString::fromLatin1(a.hint));
        tb->setMinimumWidth(28);
        layout->addWidget(tb);
        m_buttons.append({ int(a.b), tb });
        const int which = a.b;
        connect(tb, &QToolButton::clicked, this, [this, which] { Q_EMIT clicked(which); });
    }
}

QToolButton* TDBNavigator::button(Button b) const
{
    // Null when the button was not asked for.
    for (const auto& p : m_buttons)
        if (p.first == b)
            return p.second;
    return nullptr;
}

} // namespace zo::ui
