#pragma once
// Edit Product: changing, and deleting, a product that exists, and what the window shows of it.
//
// An update writes the whole row (the vehicle list and the photo included) in one statement of
// one transaction: it is applied whole or not at all. A product that still has stock units or any
// history (stock movements, sale lines, debit note lines) is never deleted: its units would stay
// counted in every report, and its history would point at nothing.

#include "inventory/core/ProductLogic.h"

#include <QString>

class ZoConnection;

namespace zo::inv {

struct ProductUpdateResult {
    bool ok = false;
    QString error; // the database's text, or why nothing was written
};

// Writes every field of p over the product's row, in one transaction (none may be open yet).
ProductUpdateResult UpdateProduct(ZoConnection& c, int productId, const ProductInput& p);

// What keeps a product from being deleted.
struct ProductUse {
    int units = 0; // PRODUCT_ITEM rows
    int movements = 0; // PRODUCT_ITEM_INOUT rows
    int saleLines = 0; // SALE_ITEM rows
    int debitNoteLines = 0; // DEBIT_NOTE_ITEM rows
    bool inUse() const { return units || movements || saleLines || debitNoteLines; }
};
ProductUse ReadProductUse(ZoConnection& c, int productId);
// The sentence that tells the user why the product stays; empty when nothing keeps it.
QString ProductInUseMessage(const ProductUse& use);

struct ProductDeleteResult {
    enum Status { Deleted, InUse, Failed } status = Failed;
    ProductUse use; // InUse: what keeps it
    QString error; // Failed: the database's text
};
// Deletes the product under its row lock, after finding it unused in that transaction.
ProductDeleteResult DeleteProduct(ZoConnection& c, int productId);

// The category a product's CATEGORY_ID names when that is a sub-category: its id and name, and
// its parent's id (0 for a top-level category or none).
struct ProductSubCategory {
    int id = 0;
    QString name;
    int parentId = 0;
};
ProductSubCategory SubCategoryOfProduct(ZoConnection& c, int categoryId);

} // namespace zo::inv
