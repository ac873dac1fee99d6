// The payment window's entry points, as the POS screen calls them. The payment window itself
// is not part of this build yet: both say so and pay nothing.

#include "foundation/General.h"
#include "sale/SaleModule.h"

namespace zo::sale {

int ShowPaymentForSale(QWidget* /*pos*/, const SaleState& /*sale*/)
{
    ShowNotAvailableYet();
    return zo::mrCancel;
}

void PrintSaleReceipt(QWidget* /*pos*/, int /*saleId*/, bool /*printDirectly*/) { ShowNotAvailableYet(); }

}  // namespace zo::sale
