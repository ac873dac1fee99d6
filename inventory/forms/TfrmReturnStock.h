#pragma once
// Stock Return: the user picks a supplier, finds products (the supplier's, or one by stock id or
// vendor part id), puts them with quantities into a grid priced at cost and confirms; the debit
// note is written with the units removed (inventory/core/DebitNotes), then previewed.

#include "foundation/Money.h"
#include "inventory/core/DebitNotes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class ZoConnection;

class TfrmReturnStock : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReturnStock(ZoConnection& db, QWidget* parent = nullptr);

    // Where an item being added comes from: a scan in one of the edit boxes raises an item
    // already in the grid; from the list it is refused.
    enum class Source { List, StockIdEdit, VendorPartIdEdit };

    void btnListClick();
    void findProduct(Source source);
    void addItem(Source source);
    void btnDoneClick();
    void btnClearClick();
    void btnCloseClick();
    void NewReturn();

    // The id of the last debit note written on this workstation (0 before the first).
    static int lastDebitNoteId;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshStock();
    void RefreshAmount();
    void EnableControls(bool on);
    void PrintNote(const QString& supplierName, const QString& remark);
    void updateButtons();
    void cellSelected(int row, int column);
    void qtyEdited(int value);
    void leaveQty();
    int itemRows() const; // grid rows holding a product
    int gridProduct(int row) const;
    // The grid's product rows as debit note items, and their total.
    zo::inv::DebitNoteLine gridLine(int row) const;
    QVector<zo::inv::DebitNoteLine> gridLines() const;
    zo::Money total() const;

    ZoConnection& m_db;
    QComboBox* cbxSupplier = nullptr;
    QPushButton *btnList = nullptr, *bbnAdd = nullptr, *btnClose = nullptr, *btnClear = nullptr,
                *btnDone = nullptr;
    QLineEdit *edtStockID = nullptr, *edtVendorPartID = nullptr;
    QTreeWidget* lvwResult = nullptr;
    QTableWidget* sgdReturn = nullptr;
    QSpinBox* speQty = nullptr;
    QLabel* pnlTotal = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    bool m_stop = false;
    bool m_listing = false;
    bool m_closing = false;
    int m_curRow = 0;
    int m_curCol = 0;
};
