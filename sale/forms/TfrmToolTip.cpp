/*
 * Shows one product's photo and details on a borderless card beside a result list that never takes
 * focus, and drives it from an event filter on the list. AttachHoverCard installs a filter on the
 * list's viewport. On a mouse move the filter creates the single shared card if there is none and
 * calls showFor, which places the card, reads the product with loadPhoto unless it is already
 * shown, and copies the supplier and vehicle texts from the item. A half-second timer then keeps
 * the card in step with the mouse, hiding it when no item is under it and refreshing the texts as
 * the loader fills them.
 */
#include "sale/forms/TfrmToolTip.h"

#include "foundation/ui/FormCommon.h"
#include "sale/core/ProductInfo.h"
#include "sale/forms/SaleColours.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace zo;
using namespace zo::sale;

namespace {
// Side of the square photo box; photos are scaled to fit it and keep their shape.
constexpr int kPhotoSize = 249;

// The one hover card of the library, owned by the window that made it.
QPointer<TfrmToolTip>& sharedCard()
{
    // A QPointer, so it becomes null when the card is destroyed, and the filter then makes a new
    // card.
    static QPointer<TfrmToolTip> card;
    return card;
}
} // namespace

TfrmToolTip::TfrmToolTip(ZoConnection& db, QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(583, 264);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kCardCream);
    pal.setColor(QPalette::Base, kCardCream);
    setPalette(pal);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    auto caption = [this, g](const char* text, int row) {
        auto* l = ui::BoldLabel(QString::fromLatin1(text), this);
        g->addWidget(l, row, 0, Qt::AlignTop);
    };
    auto value = [this](const char* name) {
        auto* l = ui::Named(new QLabel(this), name);
        l->setWordWrap(true);
        return l;
    };
    caption("User Remark:", 0);
    memUserRemark = ui::Named(new QPlainTextEdit(this), "memUserRemark");
    memUserRemark->setReadOnly(true);
    memUserRemark->setFrameShape(QFrame::NoFrame);
    memUserRemark->setFocusPolicy(Qt::NoFocus);
    memUserRemark->setFixedHeight(60);
    g->addWidget(memUserRemark, 0, 1);
    caption("Supplier:", 1);
    g->addWidget(lblSupplier = value("lblSupplier"), 1, 1);
    caption("Vehicles:", 2);
    lblVehicles = value("lblVehicles");
    lblVehicles->setFixedSize(241, 81);
    lblVehicles->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(lblVehicles, 2, 1);
    caption("Made In:", 3);
    g->addWidget(lblMadeIn = value("lblMadeIn"), 3, 1);
    caption("Min. Price:", 4);
    g->addWidget(lblMinPrice = value("lblMinPrice"), 4, 1);
    caption("Location:", 5);
    g->addWidget(lblLocation = value("lblLocation"), 5, 1);
    g->setRowStretch(6, 1);
    imgPhoto = ui::Named(new QLabel(this), "imgPhoto");
    imgPhoto->setFixedSize(kPhotoSize, kPhotoSize);
    imgPhoto->setAlignment(Qt::AlignCenter);
    g->addWidget(imgPhoto, 0, 2, 7, 1);
    g->setColumnStretch(1, 1);

    // While shown, the card follows the mouse: it hides when no item is under it and takes the
    // loader's texts as they arrive.
    m_timer = new QTimer(this);
    // The timer runs for the card's whole life; followMouse returns at once while the card is
    // hidden.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &TfrmToolTip::followMouse);
    m_timer->start();
}

TfrmToolTip::~TfrmToolTip()
{
    // Clears the shared pointer, so the filter makes a new card instead of using this one.
    if (sharedCard() == this)
        sharedCard() = nullptr;
}

void TfrmToolTip::loadPhoto(int productId)
{
    // m_productId starts at -1, so the first product shown is always read, and showing the same
    // product again costs no read.
    if (productId == m_productId)
        return;
    // Placeholders until copyTexts finds the loader's texts in the item.
    lblSupplier->setText(QStringLiteral("Loading data..."));
    lblVehicles->setText(QStringLiteral("Loading data..."));
    m_productId = productId;
    ++m_reads;
    const ProductCard card = ReadProductCard(m_db, productId);
    memUserRemark->setPlainText(card.userRemark);
    lblMadeIn->setText(card.madeIn);
    lblMinPrice->setText(card.minPrice.toText());
    lblLocation->setText(card.location);
    QImage photo;
    // An empty or unreadable photo clears the box, so the previous product's photo does not stay.
    if (!card.photo.isEmpty() && photo.loadFromData(card.photo))
        imgPhoto->setPixmap(QPixmap::fromImage(
            photo.scaled(kPhotoSize, kPhotoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        imgPhoto->clear();
}

void TfrmToolTip::copyTexts(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A column of -1 means there is none; an empty cell leaves the label as it was, e.g. still
    // "Loading data...".
    if (m_supplierColumn >= 0 && !item->text(m_supplierColumn).isEmpty())
        lblSupplier->setText(item->text(m_supplierColumn));
    if (m_vehiclesColumn >= 0 && !item->text(m_vehiclesColumn).isEmpty())
        lblVehicles->setText(item->text(m_vehiclesColumn));
}

void TfrmToolTip::showFor(
    QTreeWidget* list, QTreeWidgetItem* item, int idColumn, int supplierColumn, int vehiclesColumn)
{
    // The list and columns are stored even when item is null, because followMouse uses them.
    m_list = list;
    m_supplierColumn = supplierColumn;
    m_vehiclesColumn = vehiclesColumn;
    if (!item) {
        hide();
        return;
    }
    // Beside the item: a third of the list's width in, 100 pixels below the item's top.
    const QRect r = list->visualItemRect(item);
    // For example, a list 600 pixels wide with the item's top at 40 gives the viewport point (200,
    // 140), which is mapped to the screen and handed to PlaceWindow.
    const QPoint at = list->viewport()->mapToGlobal(QPoint(list->width() / 3, r.top() + 100));
    zo::ui::PlaceWindow(this, at, list);
    show();
    loadPhoto(item->data(idColumn, Qt::UserRole).toInt());
    copyTexts(item);
}

void TfrmToolTip::followMouse()
{
    if (!isVisible())
        return;
    // m_list becomes null if the list is destroyed.
    if (!m_list || !m_list->isVisible()) {
        hide();
        return;
    }
    const QPoint p = m_list->viewport()->mapFromGlobal(QCursor::pos());
    // Only a cursor inside the viewport is looked up; one outside it counts as no item.
    QTreeWidgetItem* item = m_list->viewport()->rect().contains(p) ? m_list->itemAt(p) : nullptr;
    if (!item) {
        hide();
        return;
    }
    // Only the texts are refreshed here; showFor is what changes the product shown.
    copyTexts(item);
}

namespace zo::sale {

namespace {

class HoverFilter : public QObject {
public:
    // Parented to the list, so the filter is deleted along with it.
    HoverFilter(QTreeWidget* list, ZoConnection& db, int idColumn, int supplierColumn, int vehiclesColumn)
        : QObject(list)
        , m_list(list)
        , m_db(db)
        , m_id(idColumn)
        , m_supplier(supplierColumn)
        , m_vehicles(vehiclesColumn)
    { }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Moves over an empty list are ignored; the first move over a list with items makes the
        // card, owned by that list's window.
        if (event->type() == QEvent::MouseMove && m_list->topLevelItemCount() > 0) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (!sharedCard())
                sharedCard() = new TfrmToolTip(m_db, m_list->window());
            sharedCard()->showFor(
                m_list, m_list->itemAt(me->position().toPoint()), m_id, m_supplier, m_vehicles);
        } else if (event->type() == QEvent::Leave && sharedCard()) {
            sharedCard()->hide();
        }
        // Always false, so the list still handles every event itself.
        return false;
    }

private:
    QTreeWidget* m_list;
    ZoConnection& m_db;
    int m_id, m_supplier, m_vehicles;
};

} // namespace

void AttachHoverCard(
    QTreeWidget* list, ZoConnection& db, int idColumn, int supplierColumn, int vehiclesColumn)
{
    // Tracking is set on both the widget and its viewport so that moves arrive without a button
    // held.
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(new HoverFilter(list, db, idColumn, supplierColumn, vehiclesColumn));
}

} // namespace zo::sale
