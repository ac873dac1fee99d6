/*
 * C-linkage entry points of the sale library: one per window it shows, each taking the running
 * application, plus CloseSale.
 */
#pragma once
// Operations zoSale.so offers: its windows.

#include "foundation/ZoExport.h"

class QApplication;

extern "C" {
ZO_EXPORT void ShowSale(QApplication* app);
ZO_EXPORT void ShowPos(QApplication* app);
ZO_EXPORT void ShowSearch(QApplication* app);
ZO_EXPORT void ShowSaleHistory(QApplication* app);
ZO_EXPORT void ShowSaleReport(QApplication* app);
ZO_EXPORT bool CloseSale();
}
