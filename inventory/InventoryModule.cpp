#include "inventory/InventoryModule.h"

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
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

class NotConnected final : public ZoConnection {
public:
    bool isConnected() const override { return false; }
    QString databasePath() const override { return {}; }
    QString userName() const override { return {}; }
    bool inTransaction() const override { return false; }
    bool startTransaction() override { return false; }
    bool commit() override { return false; }
    bool rollback() override { return false; }
    std::unique_ptr<ZoDataSet> query(const QString&, const QVariantList&) override
    {
        auto ds = std::make_unique<ZoDataSet>();
        ds->setError(lastError());
        return ds;
    }
    QVariant queryValue(const QString&, const QVariantList&) override { return {}; }
    int execute(const QString&, const QVariantList&) override { return -1; }
    qint64 insertReturningId(const QString&, const QVariantList&) override { return -1; }
    bool executeProcedure(const QString&, const QList<QPair<QString, QVariant>>&, QVariantMap&) override
    {
        return false;
    }
    int applyDataSet(ZoDataSet& dataSet) override
    {
        dataSet.setError(lastError());
        return 1;
    }
    QString lastError() const override { return QStringLiteral("Not connected to the database."); }
    QString loginPassword() const override { return {}; }
};

}  // namespace

ZoConnection& Connection()
{
    if (ZoConnection* shared = ZO_DA(GetConnection))
        return *shared;
    static NotConnected none;
    return none;
}

namespace {
std::unique_ptr<TdmInventory>& dm()
{
    static std::unique_ptr<TdmInventory> instance;
    return instance;
}
}  // namespace

TdmInventory* DataModule() { return dm().get(); }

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

}  // namespace zo::inv
