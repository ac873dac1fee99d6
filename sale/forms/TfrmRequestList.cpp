/*
 * Builds the Request List tool window and keeps it in step with a RequestList model. addProduct
 * feeds the model and redraws the tree from it; saveRequest writes the model through the
 * connection with the session user and the current time. Print always saves before previewing, and
 * Close saves only when the cashier confirms; both then hide the window. m_list is the only state:
 * the tree is rebuilt whole from it on each change, and each row carries its product id as data on
 * column 1.
 */
#include "sale/forms/TfrmRequestList.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "report/ReportLaunch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::sale;

TfrmRequestList::TfrmRequestList(ZoConnection& db, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmRequestList"));
    setWindowTitle(QStringLiteral("Request List"));
    resize(371, 311);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Customer:"), this));
    lblCustomer = ui::BoldLabel(QStringLiteral("Cash Sale"), this, "lblCustomer");
    top->addWidget(lblCustomer, 1);

    lvwRequestList = ui::Named(new QTreeWidget(this), "lvwRequestList");
    lvwRequestList->setRootIsDecorated(false);
    lvwRequestList->setHeaderLabels({ "Stock ID", "Vendor Part ID", "Brand", "Description" });
    lvwRequestList->setColumnWidth(0, 90);
    lvwRequestList->setColumnWidth(1, std::max(80, lvwRequestList->header()->sectionSizeHint(1)));
    lvwRequestList->setColumnWidth(2, 60);
    lvwRequestList->header()->setStretchLastSection(true);

    bbnPrint = ui::Named(new QPushButton(QStringLiteral("&Print"), this), "bbnPrint");
    bbnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    bbnPrint->setAutoDefault(false);
    bbnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnPrint);
    buttons->addWidget(bbnClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(lvwRequestList, 1);
    root->addLayout(buttons);

    connect(bbnPrint, &QPushButton::clicked, this, &TfrmRequestList::bbnPrintClick);
    connect(bbnClose, &QPushButton::clicked, this, &TfrmRequestList::bbnCloseClick);
}

void TfrmRequestList::addProduct(const RequestItem& item, int customerId, const QString& caption)
{
    // The customer and caption change only when the model accepts the item, so offering a product
    // the list already holds leaves the shown customer as it was.
    if (!m_list.add(item))
        return;
    m_list.setCustomer(customerId, caption);
    lblCustomer->setText(m_list.customerCaption());
    showItems();
}

void TfrmRequestList::showItems()
{
    // Cleared first so each redraw shows every item of the model exactly once.
    lvwRequestList->clear();
    for (const RequestItem& i : m_list.items()) {
        auto* row
            = new QTreeWidgetItem(lvwRequestList, { i.stockId, i.vendorPartId, i.brand, i.description });
        // The product id rides on column 1 under Qt::UserRole, out of sight of the cashier.
        row->setData(1, Qt::UserRole, i.productId);
    }
}

bool TfrmRequestList::saveRequest()
{
    // An empty list counts as saved without touching the database, so Print still goes on to the
    // preview.
    if (m_list.isEmpty())
        return true;
    QString error;
    if (!m_list.save(m_db, ZO_SC(GetSessionUserID), QDateTime::currentDateTime(), &error)) {
        ui::LogEvent(
            QStringLiteral("Insert record into PRODUCT_REQUEST table failed!"), QStringLiteral("SALE"), 3);
        SoundMessageDlg(QStringLiteral("Failed to insert product request record!"), MsgKind::Error, mbOK);
        return false;
    }
    // The tree is redrawn from the model only after a successful write; on failure the items stay
    // as they were.
    showItems();
    return true;
}

void TfrmRequestList::bbnPrintClick()
{
    // The result is not checked: the preview runs even after a failed save, with whatever request
    // id the model last holds.
    saveRequest();
    ReportLaunch r(&m_db, QStringLiteral("request.fr3"));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.setVariable(QStringLiteral("RequestID"), m_list.lastRequestId());
    r.preview(this);
    // Hidden rather than closed, so the items survive until the POS screen goes.
    hide();
}

void TfrmRequestList::bbnCloseClick()
{
    // Answering No skips the save but still hides the window, and the items stay in m_list.
    if (SoundMessageDlg(
            QStringLiteral("Do you want to save the Request List?"), MsgKind::Confirmation, mbYes | mbNo)
        == mrYes)
        saveRequest();
    hide();
}
