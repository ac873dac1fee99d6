#include "inventory/InventoryModule.h"

#include "inventory/forms/TdmInventory.h"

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

} // namespace zo::inv
