#pragma once
// zoInventory's module state: one variable per window (empty while the window is not open),
// the shared product data module, and the library's date settings.

#include <QPointer>
#include <QString>

class TFrmInv;
class TfrmMaster;
class TfrmVehicle;
class TFrmSupplier;
class TfrmStock;
class TfrmReturnStock;
class TdmInventory;

namespace zo::inv {

struct ModuleWindows {
    QPointer<TFrmInv> frmInv;
    QPointer<TfrmMaster> frmMaster;
    QPointer<TfrmVehicle> frmVehicle;
    QPointer<TFrmSupplier> frmSupplier;
    QPointer<TfrmStock> frmStock;
    QPointer<TfrmReturnStock> frmReturn;
};
ModuleWindows& Windows();

// The data module serving the Stock window: created by the first of them, freed when the last of
// them goes.
TdmInventory* EnsureDataModule();
// Frees the data module unless another window that uses it is still open.
void ReleaseDataModule(bool otherHolderOpen);

// The library's date separator and short date format (the supplier window sets "." and
// "yyyy.mm.dd" while it is open).
extern QChar DateSeparator;
extern QString ShortDateFormat;

} // namespace zo::inv
