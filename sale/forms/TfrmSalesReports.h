#pragma once
// The sales reports window: daily, monthly and yearly sales, sales by category, gross profit,
// one product's sales and the credit note browser, as tables and paged bar charts that print
// (PrintGrid) and export (ExportGridToCSV). It only reads the database, through the logic of
// sale/core (SalesPeriods, SalesProfit, ProductSales).
//
// A tab whose feature the session user lacks is not shown. The window opens on the current month
// up to today (the current year for the monthly and yearly sales) and a tab whose read is quick
// shows its figures the first time it is shown. A refresh replaces the table and chart once its
// read is whole; the long ones (the period sales, gross profit) can be stopped from the
// please-wait window, and a stopped refresh keeps what the tab showed before. A second refresh of
// a tab cannot start while its first one runs (the please-wait window lets events run).

#include "sale/core/ProductSales.h"
#include "sale/core/SalesPeriods.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;
class ZoConnection;

namespace zo::ui {
class BarChart;
}
namespace zo::sale {
class PeriodSalesModel;
class ProfitModel;
}

// The bars a period chart draws at most: more than two years of days, about as many as the widest
// plot has pixels.
inline constexpr int kMostDrawnBars = 1000;

class TfrmSalesReports : public QWidget {
    Q_OBJECT
public:
    TfrmSalesReports(ZoConnection& db, QWidget* parent = nullptr);

    // A period tab: daily, monthly or yearly sales.
    struct PeriodTab {
        QWidget* page = nullptr;
        QPushButton* refresh = nullptr;
        QLabel* total = nullptr;
        QTabWidget* views = nullptr;
        zo::ui::BarChart* chart = nullptr;
        QCheckBox* threeD = nullptr;
        QCheckBox* marks = nullptr;
        QTableView* table = nullptr;
        zo::sale::PeriodSalesModel* model = nullptr;
        QPushButton* print = nullptr;
        QPushButton* exportCsv = nullptr;
    };

    QPushButton* btnClose = nullptr;
    QTabWidget* pgcReports = nullptr;
    PeriodTab daily, monthly, yearly;
    QDateEdit *dtpFrom = nullptr, *dtpTo = nullptr;
    QComboBox *cbxYear = nullptr, *cbxMonth = nullptr;
    QComboBox *cbxYearFrom = nullptr, *cbxYearTo = nullptr;

    // Sales By Category
    QWidget* tbsCategory = nullptr;
    QComboBox *cbxCatYear = nullptr, *cbxCatMonth = nullptr;
    QPushButton* btnCatRefresh = nullptr;
    zo::ui::BarChart* chtByCategory = nullptr;
    QCheckBox* ckbCat3D = nullptr;
    QComboBox* cbxPage = nullptr;
    QLabel* lblTotalPage = nullptr;
    QTableWidget* sgdCategoryTable = nullptr;
    QPushButton *btnPrintSalesByCat = nullptr, *btnExportCategory = nullptr;

    // Gross Profit
    QWidget* tbsGrossProfit = nullptr;
    QDateEdit *dtpGPFrom = nullptr, *dtpGPTo = nullptr;
    QPushButton* btnGPRefresh = nullptr;
    QRadioButton *rbtGPDaily = nullptr, *rbtGPMonthly = nullptr, *rbtGPYearly = nullptr,
                 *rbtGPCategory = nullptr;
    zo::ui::BarChart* chtGrossProfit = nullptr;
    QCheckBox* ckbGP3D = nullptr;
    QTableView* sgdGrossProfit = nullptr;
    zo::sale::ProfitModel* gpModel = nullptr;
    QPushButton *btnPrintGrossProfit = nullptr, *btnExportProfit = nullptr;

    // Product Sales
    QWidget* tbsSalesByProduct = nullptr;
    QComboBox *cbxCategory = nullptr, *cbxSubCat = nullptr, *cbxBrand = nullptr, *cbxProduct = nullptr;
    QDateEdit *dtpPFrom = nullptr, *dtpPTo = nullptr;
    QPushButton* bnProSearch = nullptr;
    QTreeWidget* lvwResult = nullptr;
    QLabel *lblQty = nullptr, *lblAmount = nullptr;

    // Credit Note
    QWidget* tbsCreditNote = nullptr;
    QComboBox *cbxCNYear = nullptr, *cbxCNMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QListWidget* lbxCredit = nullptr;
    QLabel *dbtDateTime = nullptr, *dbtSaleID = nullptr, *dbtSalesPersonID = nullptr, *dbtCustomer = nullptr;
    QPlainTextEdit* dbmRemark = nullptr;
    QLabel *dbtTotal = nullptr, *dbtRefunded = nullptr, *dbtCredited = nullptr;
    QTreeWidget* lvwSaleItems = nullptr;
    QPushButton* btnPrint = nullptr;

    // The refreshes, as their buttons run them.
    void refreshDaily();
    void refreshMonthly();
    void refreshYearly();
    void refreshCategory();
    void refreshGrossProfit();
    void searchProductSales();
    void showCreditNotes();
    void showCreditNote(int creditNoteId);
    void printCreditNote();
    // The title PrintGrid gets for each table.
    QString dailyTitle() const;
    QString grossProfitTitle() const;

private:
    void buildPeriodTab(PeriodTab& tab, const char* pageName, const QString& title, QWidget* selection,
        const char* refreshName, const char* totalName, const char* chartName, const char* tableName,
        const char* printName, const char* exportName, const char* threeDName, const char* marksName,
        const QString& periodHeader);
    QWidget* buildCategoryTab();
    QWidget* buildGrossProfitTab();
    QWidget* buildProductTab();
    QWidget* buildCreditNoteTab();
    void fillYears();
    // "To Year": the years from the chosen "From Year" up to the current one, none chosen.
    void fillYearTo();
    void applyFeatureAccess();
    // Shows the figures of a tab whose read is quick the first time the tab is shown.
    void refreshOnFirstShow(int tabIndex);
    void refreshPeriod(PeriodTab& tab, const zo::sale::ReportPeriods& periods, const QString& caption,
        const QStringList& seriesNames);
    void categoryChosen();
    void subCategoryChosen();
    void brandChosen();
    // Runs fill unless a fill of the same table runs already; false when it did not run.
    bool runOnce(QObject* table, const std::function<void()>& fill);

    ZoConnection& m_db;
    QList<QObject*> m_filling;
    QList<QWidget*> m_shownTabs;
    zo::sale::CreditNoteDetails m_note;
};
