#pragma once
// The POS screen "Sale Transaction": the product lookup (PosLookupPanel) in the upper half, the
// sale being built (SaleGridEditor) in the lower half, the customer, the command band with the
// total, and the pole display. The screen puts a chosen product into the sale, shows the sale's
// total, offers the customer's last price and hands a closed sale to the payment window.

#include "sale/core/LookupLogic.h"
#include "sale/core/PoleDisplay.h"

#include <QPointer>
#include <QWidget>

class PosLookupPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SaleGridEditor;
class TfrmRequestList;
class ZoConnection;

namespace zo::sale {
class ProductInfoLoader;
}

class TSaleInvoiceFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSaleInvoiceFrm(ZoConnection& db, QWidget* parent = nullptr);
    ~TSaleInvoiceFrm() override;

    // Puts a product into the sale as a hit chosen from the lookup is put; scanned: it came from
    // a scanned code, so a product already in the sale takes one unit more. Windows that offer
    // products to the sale (the advanced search, the pick list) hand them over here.
    void addProduct(const zo::sale::ResultRow& row, bool scanned);
    // A product chosen in the search window: added as from the result list, without the pole
    // text or the last-price offer; the sale grid takes the focus.
    void addFromSearch(const zo::sale::ResultRow& row);
    zo::sale::ProductInfoLoader* infoLoader() const { return m_loader; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildCustomerBox();
    QWidget* buildCommandBand();
    void fillCustomers();
    void syncCustomer();
    void searchRunning(bool running);
    void showTotals(zo::Money total);
    void lineAdded(int row, const zo::sale::ResultRow& from);
    void offerLastPrice(int row);
    void newSale();
    void addHistoryClicked();
    void recallHistoryClicked();
    void requestProduct(const zo::sale::ResultRow& row);
    void voidClicked();
    void receiptClicked();
    void lastPriceClicked();
    void closeSaleClicked();
    void quitClicked();

    ZoConnection& m_db;
    PosLookupPanel* m_lookup = nullptr;
    SaleGridEditor* m_editor = nullptr;
    zo::sale::PoleDisplay m_pole;
    zo::sale::ProductInfoLoader* m_loader = nullptr;
    QPointer<TfrmRequestList> m_requestList;
    bool m_quietAdd = false; // the line comes from the search window

    QComboBox* cbxCustomer = nullptr;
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

    bool m_autoPrompt = true; // a customer's different last price is offered
    bool m_closeSaleDefault = true; // Enter closes the sale (not while the stock id edit has the focus)
    bool m_quitting = false; // Quit pressed: the window may close
};
