// zoSale.so exports: the sale windows ZOApp opens from its Sale menu, and the side bar pair.

#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/forms/TSaleInvoiceFrm.h"
#include "sale/forms/TfrmSaleHistory.h"
#include "sale/forms/TfrmSaleSideBar.h"
#include "sale/forms/TfrmSalesReports.h"
#include "sale/forms/TfrmSearch.h"
#include "sale/zoSaleExports.h"

#include <QApplication>

using namespace zo::sale;

extern "C" {

// The library shares the host's application object, so its windows belong to the host.
ZO_EXPORT void ShowPos(QApplication* /*app*/)
{
    zo::ui::ShowModuleWindow(Windows().frmPos, "POS");
}

ZO_EXPORT void ShowSearch(QApplication* /*app*/)
{
    if (Windows().frmSearch) {
        Windows().frmSearch->raise();
        Windows().frmSearch->activateWindow();
        return;
    }
    zo::ui::ShowModuleWindow(Windows().frmSearch, "SEARCH");
}

ZO_EXPORT void ShowSale(QApplication* /*app*/)
{
    auto* bar = new TfrmSaleSideBar();
    Windows().frmSideBar = bar;
    zo::ui::PlaceWindow(bar, QPoint(1, 85));
    bar->show();
}

ZO_EXPORT void ShowSaleHistory(QApplication* /*app*/)
{
    OpenSaleHistory();
}

ZO_EXPORT void ShowSaleReport(QApplication* /*app*/)
{
    OpenSalesReports();
}

ZO_EXPORT bool CloseSale()
{
    if (Windows().frmPos || Windows().frmHistory || Windows().frmSearch || Windows().frmReports) {
        zo::SoundMessageDlg(QStringLiteral("Please close all Sale windows first to quit from Sale module!"),
            zo::MsgKind::Information, zo::mbOK);
        return false;
    }
    delete Windows().frmSideBar.data();
    return true;
}

} // extern "C"
