#pragma once
// Stock: the product tree, the chosen product's figures and batches, adding units by quantity or
// serial number, removing them by batch quantity or by unit, and the one-time opening count.

#include "inventory/core/StockLogic.h"

#include <QVector>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zo::inv {
class ProductTree;
}

class TfrmStock : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStock(ZoConnection& db, QWidget* parent = nullptr);
    ~TfrmStock() override;

    // Stores the four re-selection targets and builds the tree anew (ShowInEditTree).
    void reselect(int categoryId, int subCategoryId, int brandId, int productId);
    void RefreshList();

    void btnAddClick();
    void btnDeleteClick();
    void btnUpdateBalanceClick();
    // The chosen product's stock history, modal.
    void btnStockHistoryClick();
    // "&Print Tag": the price tag of the selected batch.
    void btnPrintTagClick();
    // "&Show Credit Note": the credit note of the selected batch's units taken back.
    void mnuShowCreditNoteClick();
    // F11: shows "Update Balance" while no movement exists.
    void revealUpdateBalance();

    bool printTagPreview() const { return m_printTagPreview; }

private:
    void tvwListChange(QTreeWidgetItem* node);
    void refreshProduct();
    void refreshDetails();
    void refreshSerial();
    void showPhoto();
    void updateSerialCount();
    void radioChanged();
    int productId() const;
    const zo::inv::StockBatch* selectedBatch() const;

    zo::inv::ProductTree* m_tree = nullptr;
    QTreeWidget* tvwList = nullptr;
    QLabel *lblProductTree = nullptr, *lblProductDesc = nullptr, *lblSupplier = nullptr;
    QLabel *dbtStockID = nullptr, *dbtVendorPartID = nullptr, *dbtCurQty = nullptr, *dbtCostPrice = nullptr,
           *dbtUnitPrice = nullptr, *dbtTagPrice = nullptr, *dbtMinPrice = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QAction* mnuShowCreditNote = nullptr;
    QTabWidget* pgcStock = nullptr;
    QWidget *tshAdd = nullptr, *tshRemove = nullptr;
    QComboBox* cbxSupplier = nullptr;
    QLineEdit *edtInvoiceNo = nullptr, *edtQtyAdd = nullptr, *edtSerialFrom = nullptr, *edtSerialTo = nullptr,
              *edtQtyRmv = nullptr;
    QPlainTextEdit *mmoAddRemark = nullptr, *mmoRemoveRemark = nullptr;
    QRadioButton *rbnAddQty = nullptr, *rbnAddSerial = nullptr, *rbnRmvQty = nullptr, *rbnRmvSerial = nullptr;
    QLabel *lblCount = nullptr, *imgAddPhoto = nullptr, *imgRemovePhoto = nullptr;
    QListWidget* lbxSerial = nullptr;
    QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnStockHistory = nullptr, *btnPrintTag = nullptr,
                *btnUpdateBalance = nullptr, *btnClose = nullptr;

    QVector<zo::inv::StockBatch> m_batches;
    bool m_printTagPreview = false;
    ZoConnection& m_db;
};
