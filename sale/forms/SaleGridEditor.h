#pragma once
// The lower half of the POS screen: the lines of the sale being built in a grid, the quantity
// and price adjustment editors over its cells, and the totals. The sale itself is a
// zo::sale::SaleState held here; the screen around it reads it and is told through signals when
// its total changes or a line is added.

#include "foundation/Money.h"
#include "sale/core/LookupLogic.h"
#include "sale/core/SaleLogic.h"

#include <QWidget>

class QLineEdit;
class QSpinBox;
class QTableWidget;
class ZoConnection;

class SaleGridEditor : public QWidget {
    Q_OBJECT
public:
    // The columns of the sale grid.
    enum Column {
        colNo = 0,
        colStockId,
        colDescription,
        colQty,
        colAdjustment,
        colUnitPrice,
        colAmount,
        kColumns
    };

    // Prices of new lines are read through c.
    explicit SaleGridEditor(ZoConnection& db, QWidget* parent = nullptr);

    QTableWidget* sgdSale = nullptr;
    QSpinBox* speQty = nullptr;
    QLineEdit* edtDiscount = nullptr;

    const zo::sale::SaleState& sale() const { return m_sale; }
    // The line the cashier is on: the grid's current row, else the last cell chosen.
    int currentLine() const;

    // Adds a result row to the sale. scanned: the stock id or vendor part id edit asked, so a
    // product already in the sale takes one unit more. The cashier is told when nothing could
    // be added; lineAdded is emitted for a new line.
    void addProduct(const zo::sale::ResultRow& row, bool scanned);
    // Adds a line recalled from a pick list (quantity and adjustment as parked), without the
    // stock check; false when the sale is full or the product is gone.
    bool recallLine(int productId, int qty, zo::Money adjustment);
    void setCustomer(bool shown, int id, const QString& name);
    void useLastPrice(int row, zo::Money price);
    // Empties the sale and hides the editors.
    void clear();

Q_SIGNALS:
    void totalsChanged(zo::Money total);
    void lineAdded(int row, const zo::sale::ResultRow& from);
    void cellChosen(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshGrid();
    void refreshAmount();
    void selectCell(int row, int col);
    void showQtyEditor(int row, const QRect& cell);
    void showDiscountEditor(int row, const QRect& cell);
    void leaveQtyEditor();
    bool leaveDiscountEditor();
    void discountEdited(const QString& text);
    void moveRight();
    void fitDescriptionColumn();

    ZoConnection& m_db;
    zo::sale::SaleState m_sale;
    int m_curRow = 0; // the cell last chosen (row 0 = first line)
    int m_curCol = colNo;
    zo::Money m_lower; // the adjustment editor's bounds for its line
    zo::Money m_upper;
    bool m_updatingGrid = false;
    bool m_leavingEditor = false;
};
