// zoInventory.so exports: its windows, stock ids and quantities, and its please-wait window.
// Each export takes the shared connection of zoDataAccess once and hands it to the logic and the windows;
// without zoDataAccess (its binding has said so) a reading export gives its empty value.

#include "dataaccess/Connection.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/TFrmInv.h"
#include "inventory/forms/TFrmSupplier.h"
#include "inventory/forms/TfrmEditProduct.h"
#include "inventory/forms/TfrmInventoryReports.h"
#include "inventory/forms/TfrmMaster.h"
#include "inventory/forms/TfrmReturnStock.h"
#include "inventory/forms/TfrmStock.h"
#include "inventory/forms/TfrmVehicle.h"
#include "inventory/zoInventoryExports.h"

#include <QApplication>
#include <QPushButton>

using namespace zo::inv;

extern "C" {

ZO_EXPORT void ShowAdd(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmInv, "ADD_PROD", [](TFrmInv* form) {
        form->setWindowTitle(QStringLiteral("Add Product"));
        form->btnAdd->setText(QStringLiteral("&Add"));
    });
}

ZO_EXPORT void ShowMaster(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmMaster, "MASTER");
}

ZO_EXPORT void ShowVehicle(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmVehicle, "VEHICLE");
}

ZO_EXPORT void ShowSupplier(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmSupplier, "SUPPLIER");
}

ZO_EXPORT void ShowStock(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmStock, "STOCK");
}

ZO_EXPORT void ShowEdit(QApplication* app)
{
    if (Windows().frmEditProduct || !zo::ui::FeatureGranted("EDIT_PROD"))
        return;
    // The tree is built behind the please-wait window, which closes also when opening fails.
    zo::ShowWait(
        app, QStringLiteral("Edit Product"), QStringLiteral("Building product tree, please wait..."), true);
    QApplication::processEvents();
    struct CloseWaitAtEnd {
        ~CloseWaitAtEnd() { zo::CloseWait(); }
    } closeWait;
    zo::ui::ShowModuleWindow(Windows().frmEditProduct, nullptr, [](TfrmEditProduct* form) {
        form->setWindowTitle(QStringLiteral("Edit Product"));
        form->btnAdd->setText(QStringLiteral("&Update"));
    });
}

ZO_EXPORT void ShowReturn(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmReturn, "RETURN");
}

ZO_EXPORT void ShowInvReports(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmInventoryReports, "INV_REPORTS");
}

ZO_EXPORT void ShowInEditTree(int categoryId, int subCategoryId, int brandId, int productId)
{
    if (TfrmEditProduct* edit = Windows().frmEditProduct)
        edit->reselect(categoryId, subCategoryId, brandId, productId);
    if (TfrmStock* stock = Windows().frmStock)
        stock->reselect(categoryId, subCategoryId, brandId, productId);
}

ZO_EXPORT QString GetStockID(int productId, const QString& catCode, const QString& brandCode)
{
    ZoConnection* db = zo::ui::Connection();
    return db ? StockIdOf(*db, productId, catCode, brandCode) : QString();
}

ZO_EXPORT int GetProductID(const QString& stockId)
{
    ZoConnection* db = zo::ui::Connection();
    return db ? ProductIdOf(*db, stockId) : -1;
}

ZO_EXPORT int GetStockQty(int productId)
{
    ZoConnection* db = zo::ui::Connection();
    return db ? StockQtyOf(*db, productId) : 0;
}

ZO_EXPORT void ShowWait(QApplication* app, const QString& caption, const QString& msg, bool showProgress)
{
    zo::ShowWait(app, caption, msg, showProgress);
}

ZO_EXPORT void CloseWait()
{
    zo::CloseWait();
}

} // extern "C"
