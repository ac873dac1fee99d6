// zoInventory.so exports: its windows, stock ids and quantities, and its please-wait window.
// The Edit Product, Stock Return and Inventory Reports windows are not built yet: their exports
// are not offered, and a call through the binding is refused with a message.

#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/TFrmInv.h"
#include "inventory/forms/TFrmSupplier.h"
#include "inventory/forms/TfrmMaster.h"
#include "inventory/forms/TfrmStock.h"
#include "inventory/forms/TfrmVehicle.h"
#include "inventory/zoInventoryExports.h"

#include <QApplication>
#include <QPushButton>

using namespace zo::inv;
using zo::ui::OpenOnce;

extern "C" {

ZO_EXPORT void ShowAdd(QApplication* /*app*/)
{
    if (TFrmInv* form = OpenOnce(Windows().frmInv)) {
        form->setWindowTitle(QStringLiteral("Add Product"));
        form->btnAdd->setText(QStringLiteral("&Add"));
        form->show();
    }
}

ZO_EXPORT void ShowMaster(QApplication* /*app*/)
{
    if (TfrmMaster* form = OpenOnce(Windows().frmMaster))
        form->show();
}

ZO_EXPORT void ShowVehicle(QApplication* /*app*/)
{
    if (TfrmVehicle* form = OpenOnce(Windows().frmVehicle))
        form->show();
}

ZO_EXPORT void ShowSupplier(QApplication* /*app*/)
{
    if (TFrmSupplier* form = OpenOnce(Windows().frmSupplier))
        form->show();
}

ZO_EXPORT void ShowStock(QApplication* /*app*/)
{
    if (TfrmStock* form = OpenOnce(Windows().frmStock))
        form->show();
}

ZO_EXPORT void ShowInEditTree(int categoryId, int subCategoryId, int brandId, int productId)
{
    if (TfrmStock* stock = Windows().frmStock)
        stock->reselect(categoryId, subCategoryId, brandId, productId);
}

ZO_EXPORT QString GetStockID(int productId, const QString& catCode, const QString& brandCode)
{
    return StockIdOf(productId, catCode, brandCode);
}

ZO_EXPORT int GetProductID(const QString& stockId) { return ProductIdOf(stockId); }

ZO_EXPORT int GetStockQty(int productId) { return StockQtyOf(productId); }

ZO_EXPORT void ShowWait(QApplication* app, const QString& caption, const QString& msg, bool showProgress)
{
    zo::ShowWait(app, caption, msg, showProgress);
}

ZO_EXPORT void CloseWait() { zo::CloseWait(); }

}  // extern "C"
