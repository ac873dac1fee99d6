#pragma once
// zoInventory's module state: one variable per window (empty while the window is not open),
// the shared product data module, the library's date settings, and the connection its windows
// hand to the inventory logic.

#include <QPointer>
#include <QString>

class TFrmInv;
class TfrmMaster;
class TfrmVehicle;
class TFrmSupplier;
class TfrmStock;
class TdmInventory;
class ZoConnection;

namespace zo::inv {

struct ModuleWindows {
    QPointer<TFrmInv> frmInv;
    QPointer<TfrmMaster> frmMaster;
    QPointer<TfrmVehicle> frmVehicle;
    QPointer<TFrmSupplier> frmSupplier;
    QPointer<TfrmStock> frmStock;
};
ModuleWindows& Windows();

// The connection the windows hand to the inventory logic: the shared connection of zoDataAccess,
// or, while that library is not loaded, one that refuses every statement with a plain reason.
ZoConnection& Connection();

// The data module serving the Stock window (and the Edit Product window): created by the first
// of them, freed when the last of them goes.
TdmInventory* DataModule();
TdmInventory* EnsureDataModule();
// Frees the data module unless another window that uses it is still open.
void ReleaseDataModule(bool otherHolderOpen);

// The library's date separator and short date format (the supplier window sets "." and
// "yyyy.mm.dd" while it is open).
extern QChar DateSeparator;
extern QString ShortDateFormat;

}  // namespace zo::inv
