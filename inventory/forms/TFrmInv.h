#pragma once
// Add Product: one product's fields, its suppliers, the vehicles it fits and its photo. The Edit
// Product window builds on this class and reuses its lists, checks and save routine.

#include "inventory/core/ProductLogic.h"

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ZoConnection;

class TFrmInv : public QWidget {
    Q_OBJECT
public:
    // vehicleVc: the vehicle list names each model with its VC (the Edit Product window).
    explicit TFrmInv(ZoConnection& db, QWidget* parent = nullptr, bool vehicleVc = false);
    ~TFrmInv() override;

    // "&Add": checks the compulsory fields and inserts a new product from the fields.
    void btnAddClick();
    // "C&lear"
    void ClearAll();
    // Puts a JPEG file into the photo; false (after a message) when it is no picture.
    Q_INVOKABLE bool loadPhotoFile(const QString& path);
    void clearPhoto();
    // Shows a stored JPEG photo (none when the data is empty or no picture).
    void setPhoto(const QByteArray& jpeg);
    const QByteArray& photo() const { return m_photo; }

    QPushButton* btnAdd = nullptr;

    // Re-selection targets set by a successful insert (-1 = none).
    int targetCategory = -1, targetSubCategory = -1, targetBrand = -1, targetProduct = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fillLists(bool vehicleVc);
    void categorySelected();
    // The product as the fields show it (the vehicle and supplier lists as separator-led lists).
    zo::inv::ProductInput readInput() const;

    // The window's layout, for a window that builds on this one: the row of the fields and the
    // side column, the field grid with its next free row, and the button row.
    QHBoxLayout* m_columns = nullptr;
    QGridLayout* m_fields = nullptr;
    int m_nextFieldRow = 0;
    QHBoxLayout* m_buttons = nullptr;

    QLineEdit *edtPartID = nullptr, *edtDescription = nullptr, *edtUnitMeasure = nullptr,
              *edtWeight = nullptr, *edtCostPrice = nullptr, *edtUnitPrice = nullptr,
              *edtQtyMaintain = nullptr, *edtTagPriceRemark = nullptr, *edtDisplayLocation = nullptr,
              *edtTagPrice = nullptr, *edtMinPrice = nullptr, *edtPerMinPrice = nullptr,
              *edtSupplierCode = nullptr, *edtVC = nullptr;
    QComboBox *cbxBrand = nullptr, *cbxCategory = nullptr, *cbxSubcategory = nullptr,
              *cbxMadeCountry = nullptr;
    QListWidget *lbxSupplier = nullptr, *lbxVehicle = nullptr;
    QPlainTextEdit* memRemark = nullptr;
    QLabel* imgPhoto = nullptr;
    QPushButton *btnClear = nullptr, *btnClose = nullptr, *btnLoadPhoto = nullptr, *btnClearPhoto = nullptr;
    QByteArray m_photo;
    ZoConnection& m_db;
};
