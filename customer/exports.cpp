// zoCustomer.so exports: the customer windows ZOApp opens from its Customer menu. Each checks its
// feature for the session user before it opens; the Customer Reports window is not part of this
// build yet and says so.

#include "customer/CustomerModule.h"
#include "customer/forms/TfrmCustPayment.h"
#include "customer/forms/TfrmCustomer.h"
#include "customer/forms/TfrmCustomerHistory.h"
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
    if (zo::ui::FeatureGranted("CUS_REPORTS"))
        zo::ui::ShowNotAvailable();
}

ZO_EXPORT void ShowCusHistory(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmCustomerHistory, "CUS_HISTORY");
}

} // extern "C"
