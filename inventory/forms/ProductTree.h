#pragma once
// The product tree of the Stock window (and of the Edit Product window): top-level categories,
// each branch built when it is opened: a category into its sub-categories and its own brands
// with their product leaves, a sub-category into its brands and product leaves.
// Four re-selection targets (-1 = none) expand and select a product while the tree is built.

#include "foundation/IdName.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

namespace zo::inv {

struct TreeTargets {
    int category = -1;
    int subCategory = -1;
    int brand = -1;
    int product = -1;
};

class ProductTree : public QObject {
    Q_OBJECT
public:
    enum Kind { KindCategory = 1, KindSubCategory, KindBrand, KindProduct, KindDummy };
    enum Role { RoleKind = 0x0100, RoleId, RoleVehicles, RoleVehicleShown, RoleImage };

    ProductTree(QTreeWidget* tree, ZoConnection& db, QObject* parent = nullptr);

    // Builds the tree anew (RefreshList).
    void refreshList();
    TreeTargets targets;
    // The Edit Product tree groups a leaf's consecutive fitments of one maker (VehicleCaption).
    bool groupVehiclesByMaker = false;

    QTreeWidget* tree() const { return m_tree; }
    // The product id of a leaf that carries a product record, else -1.
    static int productIdOf(const QTreeWidgetItem* item);
    static int kindOf(const QTreeWidgetItem* item);

private:
    void onExpanded(QTreeWidgetItem* item);
    void onCollapsed(QTreeWidgetItem* item);
    QTreeWidgetItem* addBranch(QTreeWidgetItem* under, Kind kind, const IdName& row);
    void buildCategory(QTreeWidgetItem* category);
    void buildSubCategory(QTreeWidgetItem* sub);
    void addBrandsAndProducts(int categoryId, QTreeWidgetItem* under, bool reselect);
    void setImage(QTreeWidgetItem* item, int index);

    QTreeWidget* m_tree;
    QList<QIcon> m_icons;
    ZoConnection& m_db;
    bool m_building = false;
};

} // namespace zo::inv
