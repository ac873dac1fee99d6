#pragma once
// The sale item search: past sale lines by keyword; Show hands the chosen line's sale back to
// the Sale History window. Results fill in batches and the search can be stopped.

#include "sale/core/SaleItemSearch.h"

#include <QDate>
#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

class TfrmSearchSale : public QDialog {
    Q_OBJECT
public:
    TfrmSearchSale(ZoConnection& db, QWidget* parent);

    QLineEdit* edtKeyword = nullptr;
    QComboBox* cbxSearchIn = nullptr;
    QPushButton* bbnSearch = nullptr;
    QProgressBar* Animate1 = nullptr; // moves while a search runs
    QLabel* lblResult = nullptr;
    QPushButton* bbnNew = nullptr;
    QPushButton* bbnClose = nullptr;
    QTreeWidget* lvwSearchResult = nullptr;
    QPushButton* bbnShowEdit = nullptr;

    // The sale chosen with Show (0 until then) and its day.
    int selectedSaleId() const { return m_selectedSaleId; }
    QDate selectedSaleDate() const { return m_selectedSaleDate; }
    bool searching() const { return m_searching; }

    void search();
    void stop() { m_stop = true; }

private:
    void searchClicked();
    void newSearch();
    void show_();
    void enableControls(bool enabled);
    void showBusy(bool on);
    QTreeWidgetItem* makeItem(int row) const;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    ZoConnection& m_db;
    QVector<zo::sale::SaleItemHit> m_hits;
    bool m_searching = false;
    bool m_busyShown = false;
    bool m_stop = false;
    int m_selectedSaleId = 0;
    QDate m_selectedSaleDate;
};
