#include "sale/SaleModule.h"

#include "foundation/General.h"
#include "sale/forms/TSaleInvoiceFrm.h"

namespace zo::sale {

ModuleWindows& windows()
{
    static ModuleWindows w;
    return w;
}

QWidget* OpenPos(int left, int top)
{
    if (windows().pos)
        return windows().pos;
    auto* frm = new TSaleInvoiceFrm();
    windows().pos = frm;
    frm->move(left, top);
    frm->show();
    return frm;
}

}  // namespace zo::sale
