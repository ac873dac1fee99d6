// zoCustomer.so exports: the customer windows ZOApp opens from its Customer menu. Each checks its
// feature for the session user before it opens; the Customer Reports window is not part of this
// build yet and says so.

#include "customer/CustomerModule.h"
#include "customer/forms/TfrmCustPayment.h"
#include "customer/forms/TfrmCustomer.h"
#include "customer/forms/TfrmCustomerHistory.h"
#include "customer/zoCustomerExports.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QApplication>

using namespace zo::cust;

extern "C" {

// The library shares the host's application object, so its windows belong to the host.
ZO_EXPORT void ShowCustomer(QApplication* /*app*/)
{
    if (Windows().frmCustomer || !zo::ui::FeatureGranted("CUSTOMERS"))
        return;
    if (!zo::ui::Connection()) {
        zo::SoundMessageDlg(
            QStringLiteral("There is no connection to the database."), zo::MsgKind::Error, zo::mbOK);
        return;
    }
    if (TfrmCustomer* form = zo::ui::OpenOnce(Windows().frmCustomer))
        form->show();
}

ZO_EXPORT void ShowPayment(QApplication* /*app*/)
{
    if (Windows().frmCustPayment || !zo::ui::FeatureGranted("PAYMENT"))
        return;
    if (!zo::ui::Connection()) {
        zo::SoundMessageDlg(
            QStringLiteral("There is no connection to the database."), zo::MsgKind::Error, zo::mbOK);
        return;
    }
    if (TfrmCustPayment* form = zo::ui::OpenOnce(Windows().frmCustPayment))
        form->show();
}

ZO_EXPORT void ShowCusReports(QApplication* /*app*/)
{
    if (zo::ui::FeatureGranted("CUS_REPORTS"))
        zo::ui::ShowNotAvailable();
}

ZO_EXPORT void ShowCusHistory(QApplication* /*app*/)
{
    if (Windows().frmCustomerHistory || !zo::ui::FeatureGranted("CUS_HISTORY"))
        return;
    if (!zo::ui::Connection()) {
        zo::SoundMessageDlg(
            QStringLiteral("There is no connection to the database."), zo::MsgKind::Error, zo::mbOK);
        return;
    }
    if (TfrmCustomerHistory* form = zo::ui::OpenOnce(Windows().frmCustomerHistory))
        form->show();
}

} // extern "C"
