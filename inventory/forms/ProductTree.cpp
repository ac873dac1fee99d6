/*
 * Builds a product tree over a QTreeWidget and fills it lazily. refreshList adds only the
 * top-level categories, each with a placeholder child so that it shows an expander. When a
 * category is opened, onExpanded replaces the placeholder with its sub-categories and the
 * category's own brands and products. When a sub-category is opened, it gets its brands and
 * products. When a brand is first opened, each product gets its vehicle caption. The public
 * targets are set back to -1 as matching nodes are built and expanded, and each programmatic
 * expansion runs onExpanded again, so one refresh can open a path down to a product.
 */
#include "inventory/forms/ProductTree.h"

#include "foundation/ui/WaitWindow.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/ProductLogic.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

namespace zo::inv {

ProductTree::ProductTree(QTreeWidget* tree, ZoConnection& db, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
    , m_db(db)
{
    // The tree has a single column, so hiding the header loses nothing.
    m_tree->setHeaderHidden(true);
    // Names are shown whole: a name wider than the tree scrolls instead of being cut.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ProductTree::onExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &ProductTree::onCollapsed);
}

// A null item gives 0, which matches no Kind because the enumerators start at 1. This lets callers
// pass item->child(0) without checking it first.
int ProductTree::kindOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, RoleKind).toInt() : 0;
}

// Categories, sub-categories and brands give -1. So does a product node that has children.
int ProductTree::productIdOf(const QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0 || kindOf(item) != KindProduct)
        return -1;
    return item->data(0, RoleId).toInt();
}

void ProductTree::setImage(QTreeWidgetItem* item, int index)
{
    // The style's icons are looked up once: asking for them per node costs more than the node.
    if (m_icons.isEmpty())
        for (QStyle::StandardPixmap icon :
            { QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon })
            m_icons << m_tree->style()->standardIcon(icon);
    // Index 0 is the closed folder, 1 the open folder and 2 the file icon. Any other value is
    // clamped, so 5 becomes 2.
    index = std::clamp(index, 0, 2);
    item->setData(0, RoleImage, index);
    item->setIcon(0, m_icons[index]);
}

void ProductTree::refreshList()
{
    m_tree->clear();
    // The bar's maximum is the total product count. Steps come only from addBrandsAndProducts, so
    // the bar moves only as much as the branches built in this refresh.
    SetWaitProgressMax(ProductCount(m_db));
    for (const IdName& category : ReadCategories(m_db)) {
        QTreeWidgetItem* node = addBranch(m_tree->invisibleRootItem(), KindCategory, category);
        // Expanding the target category emits itemExpanded, so buildCategory runs at once inside
        // this loop.
        if (category.id == targets.category) {
            targets.category = -1;
            node->setExpanded(true);
        }
    }
}

QTreeWidgetItem* ProductTree::addBranch(QTreeWidgetItem* under, Kind kind, const IdName& row)
{
    auto* node = new QTreeWidgetItem(under, { row.name });
    node->setData(0, RoleKind, kind);
    node->setData(0, RoleId, row.id);
    // Every branch starts with the closed-folder icon; onExpanded switches it to the open one.
    setImage(node, 0);
    // A placeholder child, so that the node can be opened; its branch is built when it is.
    auto* tmp = new QTreeWidgetItem(node, { QStringLiteral("tmp") });
    // KindDummy marks the placeholder, so onExpanded can tell an unbuilt sub-category from a built
    // one.
    tmp->setData(0, RoleKind, KindDummy);
    return node;
}

void ProductTree::buildCategory(QTreeWidgetItem* category)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While the flag is set, onExpanded does not rebuild a category. Expansions set off inside
    // this build therefore cannot start another build of a category.
    m_building = true;
    // Taking and deleting the children drops the placeholder and any branch built before, so
    // reopening a category builds it again from the database.
    qDeleteAll(category->takeChildren());
    const int id = category->data(0, RoleId).toInt();
    for (const IdName& subCategory : ReadSubCategories(m_db, id)) {
        QTreeWidgetItem* sub = addBranch(category, KindSubCategory, subCategory);
        if (subCategory.id == targets.subCategory) {
            targets.subCategory = -1;
            // The expansion builds this sub-category at once through onExpanded, while the
            // placeholder is still its first child.
            sub->setExpanded(true);
        }
    }
    // reselect is false here, so brands and products placed directly under a category never take
    // up the brand or product target.
    addBrandsAndProducts(id, category, false);
    m_building = false;
    QApplication::restoreOverrideCursor();
}

void ProductTree::buildSubCategory(QTreeWidgetItem* sub)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qDeleteAll(sub->takeChildren());
    addBrandsAndProducts(sub->data(0, RoleId).toInt(), sub, true);
    QApplication::restoreOverrideCursor();
}

// Reads the leaves of the whole category once, keyed by brand id. A brand without products gets no
// node, so each brand node has at least one leaf, which onExpanded relies on.
void ProductTree::addBrandsAndProducts(int categoryId, QTreeWidgetItem* under, bool reselect)
{
    const QHash<int, QVector<ProductLeaf>> leaves = ReadProductLeaves(m_db, categoryId);
    for (const IdName& b : ReadBrandsOfCategory(m_db, categoryId)) {
        const QVector<ProductLeaf> products = leaves.value(b.id);
        if (products.isEmpty())
            continue;
        auto* brand = new QTreeWidgetItem(under, { b.name });
        brand->setData(0, RoleKind, KindBrand);
        brand->setData(0, RoleId, b.id);
        setImage(brand, 0);
        for (const ProductLeaf& product : products) {
            auto* leaf = new QTreeWidgetItem(brand, { product.description });
            leaf->setData(0, RoleKind, KindProduct);
            leaf->setData(0, RoleId, product.id);
            setImage(leaf, 2);
            // The leaf becomes the current item as soon as it is created, before its brand is
            // expanded.
            if (reselect && product.id == targets.product) {
                targets.product = -1;
                m_tree->setCurrentItem(leaf);
            }
            StepWaitProgress();
        }
        // The brand opens only after the product target is met, or when there was none, because
        // the product loop above resets the target first. Opening the brand then emits
        // itemExpanded, which reads the vehicle captions.
        if (reselect && b.id == targets.brand && targets.product == -1) {
            targets.brand = -1;
            brand->setExpanded(true);
        }
    }
    if (reselect)
        m_tree->setFocus();
}

void ProductTree::onExpanded(QTreeWidgetItem* item)
{
    // Only top-level categories are built here. Sub-categories are rebuilt only while the
    // placeholder is still their first child.
    if (kindOf(item) == KindCategory && !item->parent() && !m_building)
        buildCategory(item);
    else if (kindOf(item) == KindSubCategory && kindOf(item->child(0)) == KindDummy)
        buildSubCategory(item);
    setImage(item, 1);
    QTreeWidgetItem* first = item->child(0);
    // A first child with no children, under a brand, means product leaves. Other expanded nodes
    // skip the vehicle step.
    if (first && first->childCount() == 0 && kindOf(item) == KindBrand) {
        // The vehicle lists of the brand's products are read when the brand is first opened.
        QHash<int, QString> vehicles;
        bool read = false;
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* leaf = item->child(i);
            // RoleVehicleShown keeps the caption from being added twice when a brand is collapsed
            // and opened again.
            if (kindOf(leaf) != KindProduct || leaf->data(0, RoleVehicleShown).toBool())
                continue;
            if (!read) {
                // The vehicle lists are read once per expansion, keyed by product id. The read
                // uses the brand's parent id (a category or sub-category) and the brand id, and
                // happens only if some leaf still lacks its caption.
                vehicles = ReadVehicleLists(
                    m_db, item->parent()->data(0, RoleId).toInt(), item->data(0, RoleId).toInt());
                read = true;
            }
            const QString ids = vehicles.value(leaf->data(0, RoleId).toInt());
            leaf->setData(0, RoleVehicles, ids);
            leaf->setData(0, RoleVehicleShown, true);
            // For example, a leaf "Brake pad" becomes "Brake pad (" + VehicleCaption(...) + ")".
            // groupVehiclesByMaker is passed through to VehicleCaption.
            leaf->setText(0, leaf->text(0) + " (" + VehicleCaption(m_db, ids, groupVehiclesByMaker) + ")");
        }
    }
}

void ProductTree::onCollapsed(QTreeWidgetItem* item)
{
    // Switches back to the closed icon. The branch stays built.
    setImage(item, 0);
}

} // namespace zo::inv
