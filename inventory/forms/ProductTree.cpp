#include "inventory/forms/ProductTree.h"

#include "foundation/ui/WaitWindow.h"
#include "inventory/core/InventoryDb.h"
#include "inventory/core/ProductLogic.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace zo::inv {

ProductTree::ProductTree(QTreeWidget* tree, QObject* parent) : QObject(parent), m_tree(tree)
{
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ProductTree::onExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &ProductTree::onCollapsed);
}

int ProductTree::kindOf(const QTreeWidgetItem* item) { return item ? item->data(0, RoleKind).toInt() : 0; }

int ProductTree::productIdOf(const QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0 || kindOf(item) != KindProduct)
        return -1;
    return item->data(0, RoleId).toInt();
}

void ProductTree::setImage(QTreeWidgetItem* item, int index)
{
    static const QStyle::StandardPixmap icons[] = { QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,
                                                     QStyle::SP_FileIcon };
    item->setData(0, RoleImage, index);
    item->setIcon(0, m_tree->style()->standardIcon(icons[std::clamp(index, 0, 2)]));
}

void ProductTree::refreshList()
{
    m_tree->clear();
    ZoConnection* c = Db();
    if (!c)
        return;
    SetWaitProgressMax(c->queryValue(QStringLiteral("SELECT TOTAL FROM GET_PRODUCT_COUNT")).toInt());
    auto ds = c->query(QStringLiteral("SELECT ID, NAME FROM CATEGORY WHERE PARENT_HIERARCHY IS NULL "
                                      "OR PARENT_HIERARCHY = '' ORDER BY NAME"));
    for (ds->first(); !ds->eof(); ds->next()) {
        auto* node = new QTreeWidgetItem(m_tree, { ds->field("NAME").asString() });
        node->setData(0, RoleKind, KindCategory);
        node->setData(0, RoleId, ds->field("ID").asInteger());
        setImage(node, 0);
        auto* tmp = new QTreeWidgetItem(node, { QStringLiteral("tmp") });
        tmp->setData(0, RoleKind, KindDummy);
        if (ds->field("ID").asInteger() == targets.category) {
            targets.category = -1;
            node->setExpanded(true);
        }
    }
}

void ProductTree::buildCategory(QTreeWidgetItem* category)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_building = true;
    qDeleteAll(category->takeChildren());
    if (ZoConnection* c = Db()) {
        const int id = category->data(0, RoleId).toInt();
        auto subs = c->query(QStringLiteral("SELECT ID, NAME FROM CATEGORY WHERE PARENT_HIERARCHY = ? ORDER BY NAME"),
                             { QString::number(id) });
        for (subs->first(); !subs->eof(); subs->next()) {
            auto* sub = new QTreeWidgetItem(category, { subs->field("NAME").asString() });
            sub->setData(0, RoleKind, KindSubCategory);
            sub->setData(0, RoleId, subs->field("ID").asInteger());
            setImage(sub, 0);
            addBrandsAndProducts(subs->field("ID").asInteger(), sub, true);
            if (subs->field("ID").asInteger() == targets.subCategory) {
                targets.subCategory = -1;
                sub->setExpanded(true);
            }
        }
        addBrandsAndProducts(id, category, false);
    }
    m_building = false;
    QApplication::restoreOverrideCursor();
}

void ProductTree::addBrandsAndProducts(int categoryId, QTreeWidgetItem* under, bool reselect)
{
    ZoConnection* c = Db();
    if (!c)
        return;
    auto brands = c->query(QStringLiteral("SELECT ID, NAME FROM GET_BRAND_BY_CATEGORY(?)"), { categoryId });
    for (brands->first(); !brands->eof(); brands->next()) {
        const int brandId = brands->field("ID").asInteger();
        auto products = c->query(QStringLiteral("SELECT ID, CATEGORY_ID, BRAND_ID, DESCRIPTION, FOR_VEHICLE_IDS AS VEHICLE "
                                                "FROM PRODUCT WHERE CATEGORY_ID = ? AND BRAND_ID = ? ORDER BY DESCRIPTION"),
                                 { categoryId, brandId });
        if (products->eof())
            continue;
        auto* brand = new QTreeWidgetItem(under, { brands->field("NAME").asString() });
        brand->setData(0, RoleKind, KindBrand);
        brand->setData(0, RoleId, brandId);
        setImage(brand, 0);
        for (products->first(); !products->eof(); products->next()) {
            auto* leaf = new QTreeWidgetItem(brand, { products->field("DESCRIPTION").asString() });
            leaf->setData(0, RoleKind, KindProduct);
            leaf->setData(0, RoleId, products->field("ID").asInteger());
            leaf->setData(0, RoleVehicles, products->field("VEHICLE").asString());
            setImage(leaf, 2);
            if (reselect && products->field("ID").asInteger() == targets.product) {
                targets.product = -1;
                m_tree->setCurrentItem(leaf);
            }
            StepWaitProgress();
        }
        if (reselect && brandId == targets.brand && targets.product == -1) {
            targets.brand = -1;
            brand->setExpanded(true);
        }
    }
    if (reselect)
        m_tree->setFocus();
}

void ProductTree::onExpanded(QTreeWidgetItem* item)
{
    if (kindOf(item) == KindCategory && !item->parent() && !m_building)
        buildCategory(item);
    setImage(item, 1);
    QTreeWidgetItem* first = item->child(0);
    if (first && first->childCount() == 0 && kindOf(item) == KindBrand) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* leaf = item->child(i);
            if (kindOf(leaf) != KindProduct || leaf->data(0, RoleVehicleShown).toBool())
                continue;
            leaf->setData(0, RoleVehicleShown, true);
            leaf->setText(0, leaf->text(0) + " (" + VehicleCaption(leaf->data(0, RoleVehicles).toString()) + ")");
        }
    }
}

void ProductTree::onCollapsed(QTreeWidgetItem* item) { setImage(item, 0); }

}  // namespace zo::inv
