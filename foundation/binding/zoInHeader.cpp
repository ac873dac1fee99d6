/*
 * Holds zoInventory.so's binding and gets a document line's stock id through its GetStockID
 * export.
 */
#include "foundation/binding/zoInHeader.h"

namespace zoIn {

zo::LibraryBinding& binding()
{
    static zo::LibraryBinding b("zoInventory.so", QStringLiteral("zoInventory.so not Loaded!"),
        { "InitModule", "ShowInv", "ShowAdd", "ShowMaster", "ShowEdit", "ShowInEditTree", "ShowVehicle",
            "ShowSupplier", "ShowReturn", "ShowStock", "ShowInvReports", "CloseInv", "GetStockID",
            "GetProductID", "GetStockQty", "ShowWait", "CloseWait" });
    return b;
}

QString DocumentStockId(int productId, const QString&, const QString&)
{
    // A productId of 0 or below gives "-" without calling the library; otherwise GetStockID gets
    // empty codes, and an unset export is refused with a message.
    return productId > 0 ? ZO_IN(GetStockID, productId, QString(), QString()) : QStringLiteral("-");
}

} // namespace zoIn
