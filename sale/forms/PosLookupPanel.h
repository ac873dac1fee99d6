#pragma once
// The upper half of the POS screen: the product lookup. A stock id or vendor part id typed or
// scanned, or a category, brand and vehicle chosen in the cascading combos, search the products
// (zo::sale lookup logic); the hits fill the result list. A hit chosen from the list, or the
// first hit of a scanned code, is offered to the screen through productChosen.

#include "sale/core/LookupLogic.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMovie;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

class PosLookupPanel : public QWidget {
    Q_OBJECT
public:
    // The columns of the result list.
    enum Column {
        colStockId = 0,
        colQty,
        colUom,
        colVendor,
        colBrand,
        colDescription,
        colLocation,
        colPrice,
        colUserRemark,
        colSupplier,
        colVehicles,
        kColumns
    };

    // The lists and the search are read through c.
    explicit PosLookupPanel(ZoConnection& db, QWidget* parent = nullptr);

    QLineEdit* edtStockID = nullptr;
    QLineEdit* edtVendorPartID = nullptr;
    QComboBox* cbxCategory = nullptr;
    QComboBox* cbxSubcategory = nullptr;
    QComboBox* cbxBrand = nullptr;
    QComboBox* cbxVehicle = nullptr;
    QComboBox* cbxModel = nullptr;
    QPushButton* bbnSearch = nullptr;
    QPushButton* btnAdvancedSearch = nullptr;
    QLabel* Animate1 = nullptr;
    QTreeWidget* lvwResult = nullptr;

    // A widget shown right of the search controls, over their full height.
    void setCornerWidget(QWidget* w);
    // The result list keeps its least height (the window is maximised) or may grow.
    void setResultListShort(bool shortList);

    bool isSearching() const { return m_searching; }
    // Asks a running search to end before its next batch of rows; the rows shown stay.
    void stopSearch() { m_stopRequested = true; }
    // Back to no criteria and no results, as for a new sale.
    void reset();
    // Makes the first hit the current one.
    void selectFirstResult();

Q_SIGNALS:
    // A hit chosen for the sale; scanned: it is the first hit of a code typed or scanned into
    // the stock id or vendor part id edit.
    void productChosen(const zo::sale::ResultRow& row, bool scanned);
    // A search lets events through while it lists its rows (true) or has ended (false); the
    // screen's other commands wait for it.
    void searchRunning(bool running);
    void advancedSearchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(QWidget* area);
    void buildResultList();
    void categoryChanged();
    void subCategoryChanged();
    void makerChanged();
    void fillBrands();
    zo::sale::LookupCriteria criteria() const;
    void searchClicked();
    void runSearch();
    void search();
    void listHits(const zo::sale::LookupCriteria& k);
    bool runOwnSearch();
    void addFirstHitFor(QLineEdit* scanned, QLineEdit* other);
    void chooseSelected(bool scanned);
    QVector<int> resultOrder() const;
    QTreeWidgetItem* makeResultItem(int index) const;
    void sortResults(int column);
    void setControlsEnabled(bool on);
    void startAnimation(bool on);
    void showBusy(bool on);
    QTreeWidgetItem* selectedResult() const;

    ZoConnection& m_db;
    QGridLayout* m_grid = nullptr;
    QVector<zo::sale::ResultRow> m_results;
    bool m_searching = false;
    bool m_stopRequested = false;
    bool m_busyShown = false;
    quint64 m_searchSeq = 0;
    QMovie* m_movie = nullptr;
    QProgressBar* m_busy = nullptr;
};
