#pragma once
// A grid over an editable dataset, with data-aware editors and a navigator: edits stay in the
// dataset until apply() saves them (all of them or none).

#include "dataaccess/DataSet.h"

#include <QObject>
#include <QVariantList>
#include <QVector>
#include <QWidget>

#include <memory>

class QTableWidget;
class QToolButton;

namespace zo::ui {

struct GridColumn {
    QString field;
    QString title;
    int width = 0; // 0: the grid's default
};

class DataGrid : public QObject {
    Q_OBJECT
public:
    DataGrid(ZoConnection& db, QTableWidget* grid, QVector<GridColumn> columns, QObject* parent = nullptr);

    // Opens the query (bound parameters) on the grid's connection as an editable dataset of the
    // table; false when the query failed.
    bool open(const QString& sql, const QVariantList& params, const QString& table);
    // Opens the same query again: pending changes are discarded, the current row kept by position.
    void reopen();
    void close();
    bool isOpen() const { return m_ds != nullptr; }
    ZoDataSet* dataSet() const { return m_ds.get(); }
    QTableWidget* grid() const { return m_grid; }

    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& v);
    bool hasPendingChanges() const;

    int appendRow();
    void deleteRow(int row);
    // Saves every pending change; false with the reason when the database refused them (the
    // changes then stay pending).
    bool apply(QString* error);

    // Cell editing on, or whole-row selection without editing.
    void setCellEditing(bool on);

    // A data-aware editor (QLineEdit or QPlainTextEdit) of the current row's field.
    void bindEditor(QWidget* editor, const QString& field);
    // Puts the current row's values into the bound editors.
    void showCurrent();

Q_SIGNALS:
    void currentRowChanged(int previous, int current);
    void cellEdited(int row, const QString& field);
    void refreshed();

private:
    void fill();
    void onItemChanged(int row, int column);

    ZoConnection& m_db;
    QTableWidget* m_grid;
    QVector<GridColumn> m_columns;
    std::unique_ptr<ZoDataSet> m_ds;
    QString m_sql, m_table;
    QVariantList m_params;
    bool m_filling = false;
    bool m_editing = false;
    QVector<QPair<QWidget*, QString>> m_editors;
};

// The navigator of a grid: the buttons asked for, in the order delete, edit, post, cancel.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { nbDelete = 1, nbEdit = 2, nbPost = 4, nbCancel = 8 };
    TDBNavigator(int buttons, QWidget* parent = nullptr);
    QToolButton* button(Button b) const;

Q_SIGNALS:
    void clicked(int button);

private:
    QVector<QPair<int, QToolButton*>> m_buttons;
};

} // namespace zo::ui
