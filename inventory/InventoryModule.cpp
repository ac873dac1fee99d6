/*
 * Keeps the module's shared state and opens two of its screens. The window table and the data
 * module each live in a function-local static that is made on first call, so every caller reaches
 * the same instance. The data module is built on demand and destroyed only when the caller reports
 * that no other holder is open. PrintPriceTag fills a report with one batch's values, and
 * ShowCreditNote runs the viewer modally.
 */
#include "inventory/InventoryModule.h"

#include "inventory/core/PriceTag.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/TdmInventory.h"
#include "inventory/forms/TfrmCreditNote.h"
#include "report/ReportLaunch.h"

#include <memory>

namespace zo::inv {

QChar DateSeparator = QChar('/');
QString ShortDateFormat = QStringLiteral("d/M/yyyy");

ModuleWindows& Windows()
{
    static ModuleWindows w;
    return w;
}

namespace {
std::unique_ptr<TdmInventory>& dm()
{
    static std::unique_ptr<TdmInventory> instance;
    return instance;
}
} // namespace

TdmInventory* EnsureDataModule()
{
    if (!dm())
        dm() = std::make_unique<TdmInventory>();
    return dm().get();
}

void ReleaseDataModule(bool otherHolderOpen)
{
    if (!otherHolderOpen)
        dm().reset();
}

bool PrintPriceTag(QWidget* owner, ZoConnection& db, const PriceTagValues& tag, bool preview)
{
    ReportLaunch r(&db, QStringLiteral("pricetag.fr3"));
    r.setStockIdFunction(
        [&db](int productId, const QString&, const QString&) { return StockIdOf(db, productId); });
    r.setVariable(QStringLiteral("ProductID"), tag.productId);
    r.setVariable(QStringLiteral("StockID"), tag.stockId);
    r.setVariable(QStringLiteral("PurchasedDate"), tag.purchasedDate);
    r.setVariable(QStringLiteral("SupplierCode"), tag.supplierCode);
    return preview ? r.preview(owner) : r.print(owner);
}

void ShowCreditNote(QWidget* owner, ZoConnection& db, int saleReturnedId)
{
    // The unique_ptr deletes the dialog as soon as exec returns, not when owner goes.
    std::unique_ptr<TfrmCreditNote> dialog(new TfrmCreditNote(db, saleReturnedId, owner));
    dialog->exec();
}

} // namespace zo::inv
