// zoCustomer.so exports: the customer windows ZOApp opens from its Customer menu. Each checks its
// feature for the session user before it opens.

#include "customer/CustomerModule.h"
#include "customer/forms/TfrmCustPayment.h"
#include "customer/forms/TfrmCustomer.h"
#include "customer/forms/TfrmCustomerHistory.h"
#include "customer/forms/TfrmCustomerReports.h"
#include "customer/zoCustomerExports.h"
#include "foundation/ui/FormCommon.h"

#include <QApplication>

using namespace zo::cust;

extern "C" {

// The library shares the host's application object, so its windows belong to the host.
ZO_EXPORT void ShowCustomer(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmCustomer, "CUSTOMERS");
}

ZO_EXPORT void ShowPayment(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmCustPayment, "PAYMENT");
}

ZO_EXPORT void ShowCusReports(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmCustomerReports, "CUS_REPORTS");
}

ZO_EXPORT void ShowCusHistory(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmCustomerHistory, "CUS_HISTORY");
}

} // extern "C"
