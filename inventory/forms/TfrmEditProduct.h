#pragma once
// Edit Product: the Add Product window with the product tree beside it. A product chosen in the
// tree loads into the fields; "&Update" writes the fields back over it, "&Duplicate" saves them
// as a new product, "&Delete" (after a typed-word confirmation) removes a product that has
// neither stock nor history.

#include "inventory/forms/TFrmInv.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zo::inv {
class ProductTree;
}

class TfrmEditProduct : public TFrmInv {
    Q_OBJECT
public:
    explicit TfrmEditProduct(ZoConnection& db, QWidget* parent = nullptr);
    ~TfrmEditProduct() override;

    // Stores the four re-selection targets and builds the tree anew (ShowInEditTree).
    void reselect(int categoryId, int subCategoryId, int brandId, int productId);
    void RefreshList();

    void btnUpdateClick();
    void btnDuplicateClick();
    void btnDeleteClick();

    QPushButton* btnDuplicate = nullptr;
    QPushButton* btnDelete = nullptr;

private:
    void tvwListChange(QTreeWidgetItem* node);
    // Loads the product of the data module's row into the fields (Refresh).
    void refreshProduct();
    void enableControls(bool on);
    void clearFields();
    void reloadSelected();
    int loadedProductId() const;

    zo::inv::ProductTree* m_tree = nullptr;
    QTreeWidget* tvwList = nullptr;
    QLabel* lblStockID = nullptr;
    QLabel* lblCurQty = nullptr;
    bool m_duplicate = false;
    // Set when the user changes what the tree shows of a product (description, category, brand,
    // vehicles): a successful update then rebuilds the tree.
    bool m_treeChanged = false;
    // Set while the window itself fills the fields, so that only the user's changes count.
    bool m_filling = false;
};
