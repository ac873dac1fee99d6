#pragma once
// Operations zoInventory.so offers: its windows, stock ids and quantities, its wait window.

#include "foundation/ZoExport.h"

#include <QString>

class QApplication;

extern "C" {
ZO_EXPORT void ShowAdd(QApplication* app);
ZO_EXPORT void ShowMaster(QApplication* app);
ZO_EXPORT void ShowEdit(QApplication* app);
ZO_EXPORT void ShowInEditTree(int categoryId, int subCategoryId, int brandId, int productId);
ZO_EXPORT void ShowVehicle(QApplication* app);
ZO_EXPORT void ShowSupplier(QApplication* app);
ZO_EXPORT void ShowReturn(QApplication* app);
ZO_EXPORT void ShowStock(QApplication* app);
ZO_EXPORT void ShowInvReports(QApplication* app);
ZO_EXPORT QString GetStockID(int productId, const QString& catCode, const QString& brandCode);
ZO_EXPORT int GetProductID(const QString& stockId);
ZO_EXPORT int GetStockQty(int productId);
ZO_EXPORT void ShowWait(QApplication* app, const QString& caption, const QString& msg, bool showProgress);
ZO_EXPORT void CloseWait();
// Looked up by name but never offered: InitModule, ShowInv, CloseInv.
}
