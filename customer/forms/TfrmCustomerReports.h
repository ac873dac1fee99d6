#pragma once
// The Customer Reports window: each customer's sales in a range of days (table and chart), one
// customer's purchases in that range, sale item by sale item (table and paged chart), and every
// customer's outstanding balance now (table and paged chart). Tables print with the shared grid
// printer and export as CSV. It opens on this month up to today, its sales shown; the credit
// status is read when its tab is first shown. One fill at a time: a refresh asked for while
// another fill runs is ignored; the long ones can be stopped.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class ZoConnection;

namespace zo::ui {
class BarChart;
}

class TfrmCustomerReports : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCustomerReports(ZoConnection& db, QWidget* parent = nullptr);

    QPushButton* btnClose = nullptr;
    QTabWidget* pgcReports = nullptr;
    QWidget* tbsDaily = nullptr;
    QWidget* tbsMonthly = nullptr;
    // Sales by Customer
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* lblTotal = nullptr;
    QCheckBox* ckbCustomerSales3D = nullptr;
    QCheckBox* chkOrderSales = nullptr;
    QTabWidget* pgcPlot = nullptr;
    zo::ui::BarChart* chtCustomerSales = nullptr;
    QTableWidget* sgdSales = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    // Customer Sales
    QComboBox* cbxCustomer = nullptr;
    QPushButton* bbnShow = nullptr;
    zo::ui::BarChart* chtPersonalSale = nullptr;
    QComboBox* cbxPage = nullptr;
    QLabel* lblTotalPage = nullptr;
    QTableWidget* sgdCustomerSale = nullptr;
    QPushButton* btnPrintCustSales = nullptr;
    QPushButton* btnExportCustSales = nullptr;
    // Credit Status
    QLabel* lblTotalCredit = nullptr;
    QPushButton* BitBtn1 = nullptr;
    zo::ui::BarChart* chtCredit = nullptr;
    QCheckBox* ckbCredit3D = nullptr;
    QComboBox* cbxCreditPage = nullptr;
    QLabel* lblCreditPage = nullptr;
    QTableWidget* sgdCredit = nullptr;
    QPushButton* btnExportCredit = nullptr;

    void refreshSales();
    void showCustomerSales();
    void refreshCredit();
    bool filling() const { return m_filling; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildSalesTab();
    QWidget* buildCustomerSalesPage();
    QWidget* buildCreditTab();
    // Marks a fill as running (controls that start another one disabled); false when one runs.
    bool beginFill();
    // The credit status, unless it was read already.
    void showCreditOnce();
    void endFill();

    ZoConnection& m_db;
    bool m_filling = false;
    bool m_opened = false;
    bool m_creditRead = false;
};
