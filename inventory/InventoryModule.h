#pragma once
// zoInventory's module state: one variable per window (empty while the window is not open),
// the shared product data module, and the library's date settings.

#include <QPointer>
#include <QString>

class QWidget;
class ZoConnection;

class TFrmInv;
class TfrmMaster;
class TfrmVehicle;
class TFrmSupplier;
class TfrmStock;
class TfrmReturnStock;
class TfrmEditProduct;
class TfrmInventoryReports;
class TdmInventory;

namespace zo::inv {

struct PriceTagValues;

struct ModuleWindows {
    QPointer<TFrmInv> frmInv;
    QPointer<TfrmMaster> frmMaster;
    QPointer<TfrmVehicle> frmVehicle;
    QPointer<TFrmSupplier> frmSupplier;
    QPointer<TfrmStock> frmStock;
    QPointer<TfrmReturnStock> frmReturn;
    QPointer<TfrmEditProduct> frmEditProduct;
    QPointer<TfrmInventoryReports> frmInventoryReports;
};
ModuleWindows& Windows();

// The data module serving the Stock and Edit Product windows: created by the first of them, freed
// when the last of them goes.
TdmInventory* EnsureDataModule();
// Frees the data module unless another window that uses it is still open.
void ReleaseDataModule(bool otherHolderOpen);

// Prints the price tag of a batch through pricetag.fr3 (previewed first when preview is set);
// GetStockID in the template answers with the product's stock id read through db.
bool PrintPriceTag(QWidget* owner, ZoConnection& db, const PriceTagValues& tag, bool preview);

// Shows the credit note viewer for a batch's SALE_RETURNED id, modally, owned by owner.
void ShowCreditNote(QWidget* owner, ZoConnection& db, int saleReturnedId);

// The library's date separator and short date format (the supplier window sets "." and
// "yyyy.mm.dd" while it is open).
extern QChar DateSeparator;
extern QString ShortDateFormat;

} // namespace zo::inv
