#pragma once
// The product search window "Search": a keyword in one of sixteen fields (or the first thirteen
// at once) lists products with their units in stock, category, brand and price; the info loader
// adds their suppliers and vehicles and the hover card shows their details. The chosen product
// goes to the POS sale (Add) or is shown in the inventory's edit tree (Show).

#include "sale/core/ProductSearch.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

namespace zo::sale {
class ProductInfoLoader;
}

class TfrmSearch : public QWidget {
    Q_OBJECT
public:
    // The list's columns; the product id is attached to the vendor part id.
    enum Column {
        colStockId = 0,
        colVendor,
        colQty,
        colUom,
        colCategory,
        colBrand,
        colDescription,
        colLocation,
        colPrice,
        colSupplier,
        colVehicles,
        kColumns
    };

    explicit TfrmSearch(ZoConnection& db, QWidget* parent = nullptr);

    QLineEdit* edtKeyword = nullptr;
    QComboBox* cbxSearchIn = nullptr;
    QPushButton* bbnSearch = nullptr;
    QProgressBar* Animate1 = nullptr;
    QLabel* lblResult = nullptr;
    QTreeWidget* lvwSearchResult = nullptr;
    QPushButton* bbnNew = nullptr;
    QPushButton* bbnClose = nullptr;
    QPushButton* bbnAdd = nullptr;
    QPushButton* bbnShowEdit = nullptr;

    bool isSearching() const { return m_searching; }
    zo::sale::ProductInfoLoader* infoLoader() const { return m_loader; }

    void bbnSearchClick();
    void bbnNewClick();
    void bbnAddClick();
    void bbnShowEditClick();
    void bbnCloseClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A hit as listed: its column texts and its product.
    struct ListedHit {
        QStringList texts;
        int productId = 0;
    };

    void search();
    void showBusy(bool on);
    static QStringList hitTexts(const zo::sale::SearchHit& h);
    QTreeWidgetItem* makeItem(int row) const;
    QVector<int> hitOrder() const;
    void enableControls(bool on);
    QTreeWidgetItem* selected() const;

    ZoConnection& m_db;
    zo::sale::ProductInfoLoader* m_loader = nullptr;
    QVector<ListedHit> m_hits;
    bool m_searching = false;
    bool m_busyShown = false;
    bool m_stopRequested = false;
    bool m_quitting = false;
    int m_sortColumn = colStockId;
};
