#pragma once
// The hover card: a borderless window beside a result list showing one product's photo, user
// remark, country of make, minimum price and location, and the supplier and vehicle texts the
// info loader has filled. It never takes the keyboard focus (the scanner box keeps it) and hides
// when the mouse leaves the list's items.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

class TfrmToolTip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int readCount READ readCount)
public:
    TfrmToolTip(ZoConnection& db, QWidget* owner);
    ~TfrmToolTip() override;

    QPlainTextEdit* memUserRemark = nullptr;
    QLabel* lblSupplier = nullptr;
    QLabel* lblVehicles = nullptr;
    QLabel* lblMadeIn = nullptr;
    QLabel* lblMinPrice = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* imgPhoto = nullptr;

    // Reads the product unless the card already shows it.
    void loadPhoto(int productId);
    int productId() const { return m_productId; }
    // How many times a product was read (a product shown again is not read again).
    int readCount() const { return m_reads; }

    // The list's item under the mouse: the card beside it, filled from the item. idColumn holds
    // the product id (Qt::UserRole); supplierColumn and vehiclesColumn the loader's texts.
    void showFor(
        QTreeWidget* list, QTreeWidgetItem* item, int idColumn, int supplierColumn, int vehiclesColumn);

private:
    void followMouse();
    void copyTexts(QTreeWidgetItem* item);

    ZoConnection& m_db;
    int m_productId = -1;
    int m_reads = 0;
    QTimer* m_timer = nullptr;
    QPointer<QTreeWidget> m_list;
    int m_supplierColumn = -1;
    int m_vehiclesColumn = -1;
};

namespace zo::sale {

// Drives the hover card from a result list: the card (one per library, owned by the first
// window that needs it) follows the mouse over the list's items.
void AttachHoverCard(
    QTreeWidget* list, ZoConnection& db, int idColumn, int supplierColumn, int vehiclesColumn);

} // namespace zo::sale
