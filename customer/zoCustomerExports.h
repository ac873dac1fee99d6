#pragma once
// Operations zoCustomer.so offers: its windows.

#include "foundation/ZoExport.h"

class QApplication;

extern "C" {
ZO_EXPORT void ShowCustomer(QApplication* app);
ZO_EXPORT void ShowPayment(QApplication* app);
ZO_EXPORT void ShowCusReports(QApplication* app);
ZO_EXPORT void ShowCusHistory(QApplication* app);
// Looked up by name but never offered: CloseCustomer.
}
