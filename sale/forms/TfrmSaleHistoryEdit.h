#pragma once
// The edit of one line of a sale of today: a lower quantity and another adjustment, the unit
// price kept between the product's minimum and tag prices.

#include "foundation/Money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmSaleHistoryEdit : public QDialog {
    Q_OBJECT
public:
    // maxQty: the quantity sold; soldAdjustment: the line's adjustment; baseUnitPrice: the
    // unit price without it; minPrice / tagPrice: the product's bounds for the unit price.
    TfrmSaleHistoryEdit(QWidget* parent, const QString& item, int maxQty, zo::Money soldAdjustment,
        zo::Money baseUnitPrice, zo::Money minPrice, zo::Money tagPrice);

    QLabel* lblItem = nullptr;
    QSpinBox* speQty = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QLabel* lblUnitPrice = nullptr;
    QLabel* lblAmount = nullptr;
    QLabel* lblOriQty = nullptr;
    QLabel* lblOriAdjustment = nullptr;
    QLabel* lblOriUnitPrice = nullptr;
    QLabel* lblOriAmount = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    int qty() const;
    // The adjustment typed, the sold one while the box holds no number.
    zo::Money adjustment() const;

private:
    void adjustmentChanged();
    void adjustmentLeft();
    void refreshAmount();
    void validate();
    bool eventFilter(QObject* o, QEvent* e) override;

    int m_maxQty;
    zo::Money m_soldAdjustment, m_baseUnitPrice, m_minAdjustment, m_maxAdjustment;
};
