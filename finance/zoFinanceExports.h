#pragma once
// Operations zoFinance.so offers: its windows and customers' outstanding balances.

#include "foundation/ZoExport.h"

#include <QDateTime>

class QApplication;

extern "C" {
ZO_EXPORT void ShowStatement(QApplication* app);
ZO_EXPORT void ShowInvoice(QApplication* app);
ZO_EXPORT void ShowUBS(QApplication* app);
ZO_EXPORT void ShowEMAS(QApplication* app);
// A customer's outstanding balance now / just before a moment (whole seconds), exact to the cent.
// Pure reads; a failed read gives 0 and a warning in the process log.
ZO_EXPORT double GetCustCurOutstanding(int customerId);
ZO_EXPORT double GetCustOutstandingBeforeDateTime(int customerId, const QDateTime& dateTime);
ZO_EXPORT void CloseAccountStatement(int customerId);
}
