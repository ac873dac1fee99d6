// zoInventory.so exports: its windows, stock ids and quantities, and its please-wait window.
// The Edit Product, Stock Return and Inventory Reports windows come with later parts of the
// library; until then their exports are not offered and the binding reports them as missing.

#include "foundation/WaitWindow.h"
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

namespace {

// The common steps of a window export: nothing when the window is open; otherwise create it,
// keep it in its variable, put it at left 1 / top 88 and show it modeless.
template <typename Form>
Form* openWindow(QPointer<Form>& variable)
{
    if (variable)
        return nullptr;
    auto* form = new Form();
    variable = form;
    form->move(1, 88);
    return form;
}

}  // namespace

extern "C" {

ZO_EXPORT void ShowAdd(QApplication* /*app*/)
{
    if (TFrmInv* form = openWindow(Windows().frmInv)) {
        form->setWindowTitle(QStringLiteral("Add Product"));
        form->btnAdd->setText(QStringLiteral("&Add"));
        form->show();
    }
}

ZO_EXPORT void ShowMaster(QApplication* /*app*/)
{
    if (TfrmMaster* form = openWindow(Windows().frmMaster))
        form->show();
}

ZO_EXPORT void ShowVehicle(QApplication* /*app*/)
{
    if (TfrmVehicle* form = openWindow(Windows().frmVehicle))
        form->show();
}

ZO_EXPORT void ShowSupplier(QApplication* /*app*/)
{
    if (TFrmSupplier* form = openWindow(Windows().frmSupplier))
        form->show();
}

ZO_EXPORT void ShowStock(QApplication* /*app*/)
{
    if (TfrmStock* form = openWindow(Windows().frmStock))
        form->show();
}

ZO_EXPORT void ShowInEditTree(int categoryId, int subCategoryId, int brandId, int productId)
{
    if (TfrmStock* stock = Windows().frmStock)
        stock->reselect(categoryId, subCategoryId, brandId, productId);
}

ZO_EXPORT QString GetStockID(int productId, const QString& catCode, const QString& brandCode)
{
    return StockIdOf(Connection(), productId, catCode, brandCode);
}

ZO_EXPORT int GetProductID(const QString& stockId) { return ProductIdOf(Connection(), stockId); }

ZO_EXPORT int GetStockQty(int productId) { return StockQtyOf(Connection(), productId); }

ZO_EXPORT void ShowWait(QApplication* app, const QString& caption, const QString& msg, bool showProgress)
{
    zo::ShowWait(app, caption, msg, showProgress);
}

ZO_EXPORT void CloseWait() { zo::CloseWait(); }

}  // extern "C"
