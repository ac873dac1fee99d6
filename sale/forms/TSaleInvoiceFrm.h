#pragma once
// The POS screen "Sale Transaction": product lookup in the upper half (stock id, vendor part
// id, category, brand, vehicle), the sale being built in the lower half, the customer and the
// pole display. The sale itself lives in zo::sale::SaleState; this window shows it.

#include "sale/core/LookupLogic.h"
#include "sale/core/PoleDisplay.h"
#include "sale/core/SaleLogic.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace zo::sale {

// Flags of the POS unit, kept for the life of the library.
struct PosFlags {
    bool searchStopRequested = false;  // Stop pressed: the search ends before its next row
    bool formQuitting = false;         // Quit pressed
    bool infoLoadDone = true;          // no info loader is running
};
PosFlags& posFlags();

}  // namespace zo::sale

class TSaleInvoiceFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSaleInvoiceFrm(QWidget* parent = nullptr);
    ~TSaleInvoiceFrm() override;

    // Lookup controls.
    QLineEdit* edtStockID = nullptr;
    QLineEdit* edtVendorPartID = nullptr;
    QComboBox* cbxCategory = nullptr;
    QComboBox* cbxSubcategory = nullptr;
    QComboBox* cbxBrand = nullptr;
    QComboBox* cbxVehicle = nullptr;
    QComboBox* cbxModel = nullptr;
    QComboBox* cbxCustomer = nullptr;
    QPushButton* bbnSearch = nullptr;
    QPushButton* btnAdvancedSearch = nullptr;
    QLabel* Animate1 = nullptr;
    QTreeWidget* lvwResult = nullptr;
    // Sale grid and bottom band.
    QTableWidget* sgdSale = nullptr;
    QSpinBox* speQty = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QLabel* pnlTotal = nullptr;
    QLabel* pnlGrandTotal = nullptr;
    QLineEdit* edtOverallDiscount = nullptr;
    QPushButton* bbnReceipt = nullptr;
    QPushButton* bbnLastPrice = nullptr;
    QPushButton* bbnHistory = nullptr;
    QPushButton* btnReviewHistory = nullptr;
    QPushButton* bbnVoid = nullptr;
    QPushButton* bbnClose = nullptr;
    QPushButton* bbnCloseSale = nullptr;
    QTimer* tmrExit = nullptr;

    const zo::sale::SaleState& sale() const { return m_sale; }
    bool isSearching() const { return m_searching; }

    // Lookup (product lookup half).
    void cbxCategoryChange();
    void cbxSubcategoryChange();
    void cbxVehicleChange();
    void GetBrands(int makerId, int categoryId, int subCategoryId);
    void bbnSearchClick();
    void edtStockIDKeyUp();
    void edtVendorPartIDKeyUp();
    void bbnCloseClick();
    void EnableControls(bool on);
    // Sale half.
    void bbnAddClick(QObject* sender);
    void sgdSaleSelectCell(int row, int col);
    void bbnVoidClick();
    void bbnReceiptClick();
    void bbnLastPriceClick();
    void bbnCloseSaleClick();
    void RefreshAmount();
    void NewSale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildLookupArea(QWidget* area);
    void buildResultList();
    void buildSaleGrid();
    QWidget* buildBottomBand();
    void fillInitialCombos();
    zo::sale::LookupCriteria criteria() const;
    void SearchCall();
    void Search();
    bool runOwnSearch();
    void addFirstHitFor(QLineEdit* scanned, QLineEdit* other);
    void addResultItem(const zo::sale::ResultRow& r);
    void sortResults(int column);
    void startAnimation(bool on);
    void tmrExitTimer();

    void refreshGrid();
    void RefreshTotal();
    void showQtyEditor(int row, const QRect& cell);
    void showDiscountEditor(int row, const QRect& cell);
    void speQtyExit();
    bool edtDiscountExit();
    void edtDiscountChange(const QString& text);
    void moveGridRight();
    void offerLastPrice(int row);
    void syncCustomer();
    QTreeWidgetItem* selectedResult() const;

    zo::sale::SaleState m_sale;
    zo::sale::PoleDisplay m_pole;
    QVector<zo::sale::ResultRow> m_results;
    bool m_autoPrompt = true;
    bool m_searching = false;
    quint64 m_searchSeq = 0;
    int m_sortColumn = 0;
    int m_curRow = 0;   // current cell (data row 0 = first line)
    int m_curCol = 0;
    zo::Money m_lower;
    zo::Money m_upper;
    bool m_updatingGrid = false;
    bool m_leavingEditor = false;
    bool m_closeSaleDefault = true;
    QMovie* m_movie = nullptr;
    QProgressBar* m_busy = nullptr;
};
