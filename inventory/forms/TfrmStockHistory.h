#pragma once
// Stock History: every movement, sale, customer return and return to a supplier of one product
// between two dates, with the count after each, shown and printed. Opened modally by the Stock
// window for its chosen product.

#include <QDialog>

class QDateEdit;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmStockHistory : public QDialog {
    Q_OBJECT
public:
    TfrmStockHistory(ZoConnection& db, int productId, const QString& stockId, QWidget* parent = nullptr);

    // The column the list is sorted by, shared by every instance (0: Date/Time).
    static int sortColumn;

    void btnRefreshClick();
    void btnPrintClick();
    QString printTitle() const;

private:
    void sortBy(int column);

    ZoConnection& m_db;
    int m_productId = 0;
    QString m_stockId;
    QDateEdit *dtpFrom = nullptr, *dtpTo = nullptr;
    QPushButton *btnRefresh = nullptr, *btnPrint = nullptr, *btnClose = nullptr;
    QTreeWidget* lvwHistory = nullptr;
};
