/*
 * The POS sale window: a vertical splitter with the product lookup panel above the sale grid
 * editor, and a command band with the buttons and the total below. Products chosen in the lookup
 * reach the editor through addProduct. The editor's signals then drive the total panel, the pole
 * display, the Add History button and the last-price offer. Before anything reads the customer,
 * syncCustomer pushes the customer selection into the editor's sale. The window closes only
 * through Quit, which sets m_quitting for closeEvent to check, and it deletes itself on close.
 */
#include "sale/forms/TSaleInvoiceFrm.h"

#include "finance/core/CustomerList.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/core/PickList.h"
#include "sale/forms/PosLookupPanel.h"
#include "sale/forms/ProductInfoLoader.h"
#include "sale/forms/SaleColours.h"
#include "sale/forms/SaleGridEditor.h"
#include "sale/forms/TfPickList.h"
#include "sale/forms/TfrmRequestList.h"
#include "sale/forms/TfrmToolTip.h"
#include "sale/zoSaleExports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

using namespace zo;
using namespace zo::sale;

// CustomizeWindowHint with only the title and min/max hints leaves the window frame without a
// close button.
TSaleInvoiceFrm::TSaleInvoiceFrm(ZoConnection& db, QWidget* parent)
    : QWidget(
        parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("SaleInvoiceFrm"));
    setWindowTitle(QStringLiteral("Sale Transaction"));
    // The window has no close command: it closes through Quit, and frees itself then.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(969, 617);
    setMinimumSize(800, 600);

    m_lookup = new PosLookupPanel(m_db, this);
    m_lookup->setCornerWidget(buildCustomerBox());
    // m_editor must exist before fillCustomers runs below, because syncCustomer writes the
    // customer into it.
    m_editor = new SaleGridEditor(m_db, this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_lookup);
    splitter->addWidget(m_editor);
    // The lookup keeps its height and extra height goes to the sale grid, starting from 247 over
    // 300 pixels.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 247, 300 });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(splitter, 1);
    root->addWidget(buildCommandBand());
    // The customer box stands in the lookup's first row: Tab reaches it after the Vendor Part ID.
    setTabOrder(m_lookup->edtVendorPartID, cbxCustomer);

    connect(m_lookup, &PosLookupPanel::productChosen, this, &TSaleInvoiceFrm::addProduct);
    connect(m_lookup, &PosLookupPanel::searchRunning, this, &TSaleInvoiceFrm::searchRunning);
    connect(m_lookup, &PosLookupPanel::advancedSearchRequested, this, [] { ShowSearch(qApp); });
    // The results' suppliers and vehicles are filled after each search; the hover card shows them.
    m_loader = new ProductInfoLoader(m_lookup->lvwResult, m_db, PosLookupPanel::colQty,
        PosLookupPanel::colSupplier, PosLookupPanel::colVehicles);
    AttachHoverCard(m_lookup->lvwResult, m_db, PosLookupPanel::colQty, PosLookupPanel::colSupplier,
        PosLookupPanel::colVehicles);
    connect(m_editor, &SaleGridEditor::totalsChanged, this, &TSaleInvoiceFrm::showTotals);
    connect(m_editor, &SaleGridEditor::lineAdded, this, &TSaleInvoiceFrm::lineAdded);
    // Add History is enabled by a cell choice only while the sale has lines.
    connect(m_editor, &SaleGridEditor::cellChosen, this, [this] {
        if (!m_editor->sale().isEmpty())
            bbnHistory->setEnabled(true);
    });
    m_lookup->edtStockID->installEventFilter(this);

    fillCustomers();
    // Shows the starting total, which also sets whether Close Sale is enabled.
    showTotals(m_editor->sale().total());
    // The pole display greets with the banner while no sale is being built.
    m_pole.open(PoleDevicePath());
    m_pole.startScroll(&m_db);
    // The auto-prompt setting is read once here, so a change to it does not reach a window already
    // open.
    m_autoPrompt = ReadAutoPromptLastPrice(m_db);
    m_lookup->edtStockID->setFocus();
}

// Clears and closes the pole as well when the window is destroyed by some path other than
// closeEvent, such as its parent being deleted.
TSaleInvoiceFrm::~TSaleInvoiceFrm()
{
    m_pole.clear();
    m_pole.close();
}

QWidget* TSaleInvoiceFrm::buildCustomerBox()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(zo::ui::BoldLabel(QStringLiteral("Customer"), box));
    cbxCustomer = new QComboBox(box);
    cbxCustomer->setObjectName(QStringLiteral("cbxCustomer"));
    cbxCustomer->setMinimumWidth(220);
    layout->addWidget(cbxCustomer);
    layout->addStretch();
    // Every change of customer item goes straight into the editor's sale.
    connect(cbxCustomer, &QComboBox::currentIndexChanged, this, &TSaleInvoiceFrm::syncCustomer);
    return box;
}

QWidget* TSaleInvoiceFrm::buildCommandBand()
{
    auto* band = new QWidget(this);
    band->setMinimumHeight(107);
    auto* g = new QGridLayout(band);
    auto button = [band](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), band);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnReceipt = button("bbnReceipt", "&Last Receipt");
    bbnLastPrice = button("bbnLastPrice", "Last &Price");
    bbnHistory = button("bbnHistory", "&Add History");
    // Add History stays disabled until a line is added or a cell of a non-empty sale is chosen.
    bbnHistory->setEnabled(false);
    btnReviewHistory = button("btnReviewHistory", "&Recall History");
    bbnVoid = button("bbnVoid", "&Void Sale");
    bbnClose = button("bbnClose", "&Quit");
    bbnCloseSale = button("bbnCloseSale", "&Close Sale");
    // Close Sale starts disabled. showTotals enables it once the total is non-zero, and it is the
    // default button except while the stock id edit has focus.
    bbnCloseSale->setEnabled(false);
    bbnCloseSale->setDefault(true);

    auto* totalLabel = new QLabel(QStringLiteral("Total:"), band);
    QFont big = totalLabel->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    totalLabel->setFont(big);
    pnlTotal = new QLabel(QStringLiteral("0.00"), band);
    pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
    pnlTotal->setFont(big);
    pnlTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlTotal->setAutoFillBackground(true);
    QPalette pal = pnlTotal->palette();
    pal.setColor(QPalette::Window, kSkyBlue);
    pnlTotal->setPalette(pal);
    pnlTotal->setMinimumWidth(200);
    // The sale-level discount and the total after it, not shown: the POS sells without one.
    pnlGrandTotal = new QLabel(QStringLiteral("0.00"), band);
    pnlGrandTotal->setObjectName(QStringLiteral("pnlGrandTotal"));
    pnlGrandTotal->hide();
    edtOverallDiscount = new QLineEdit(QStringLiteral("0.00"), band);
    edtOverallDiscount->setObjectName(QStringLiteral("edtOverallDiscount"));
    edtOverallDiscount->hide();

    g->addWidget(bbnReceipt, 0, 0);
    g->addWidget(bbnLastPrice, 0, 1);
    g->addWidget(bbnHistory, 0, 2);
    g->addWidget(btnReviewHistory, 0, 3);
    g->addWidget(bbnVoid, 1, 0);
    g->addWidget(bbnClose, 1, 1);
    g->addWidget(bbnCloseSale, 1, 2, 1, 2);
    g->addWidget(totalLabel, 0, 5);
    // The total spans both button rows. Column 4 takes all the spare width, pushing the total to
    // the right edge.
    g->addWidget(pnlTotal, 0, 6, 2, 1);
    g->setColumnStretch(4, 1);

    connect(bbnReceipt, &QPushButton::clicked, this, &TSaleInvoiceFrm::receiptClicked);
    connect(bbnLastPrice, &QPushButton::clicked, this, &TSaleInvoiceFrm::lastPriceClicked);
    connect(bbnHistory, &QPushButton::clicked, this, &TSaleInvoiceFrm::addHistoryClicked);
    connect(btnReviewHistory, &QPushButton::clicked, this, &TSaleInvoiceFrm::recallHistoryClicked);
    connect(bbnVoid, &QPushButton::clicked, this, &TSaleInvoiceFrm::voidClicked);
    connect(bbnClose, &QPushButton::clicked, this, &TSaleInvoiceFrm::quitClicked);
    connect(bbnCloseSale, &QPushButton::clicked, this, &TSaleInvoiceFrm::closeSaleClicked);
    return band;
}

// The blank item (a cash sale) first, then the customers by company name; none shown.
void TSaleInvoiceFrm::fillCustomers()
{
    {
        // With signals blocked, clearing and adding items do not call syncCustomer for each
        // change. It is called once, after the blocker is released at the end of the block.
        QSignalBlocker block(cbxCustomer);
        cbxCustomer->clear();
        cbxCustomer->addItem(QString(), 0);
        for (const zo::IdName& c : zo::fin::ReadCustomers(m_db))
            cbxCustomer->addItem(c.name, c.id);
        // Index -1 shows no customer, so syncCustomer passes shown = false and id 0. The blank
        // item at index 0 carries id 0 for a cash sale.
        cbxCustomer->setCurrentIndex(-1);
    }
    syncCustomer();
}

void TSaleInvoiceFrm::syncCustomer()
{
    // Index 0 counts as shown. Choosing the blank item gives shown = true, id 0 and an empty name,
    // while index -1 gives shown = false.
    const int i = cbxCustomer->currentIndex();
    m_editor->setCustomer(
        i >= 0, i >= 0 ? cbxCustomer->itemData(i).toInt() : 0, i >= 0 ? cbxCustomer->itemText(i) : QString());
}

// While a search runs, the commands that would leave or change the sale wait for it.
void TSaleInvoiceFrm::searchRunning(bool running)
{
    // searchRunning is connected before m_loader is created, so a signal can arrive while it is
    // null. The loader step is then skipped, but the buttons are still toggled.
    if (!m_loader) {
    } else if (running) {
        m_loader->stop();
    } else {
        m_loader->start();
    }
    for (QWidget* w :
        std::initializer_list<QWidget*> { bbnClose, bbnReceipt, bbnVoid, bbnLastPrice, edtOverallDiscount })
        w->setEnabled(!running);
}

void TSaleInvoiceFrm::showTotals(Money total)
{
    pnlTotal->setText(total.toText());
    // Close Sale needs a non-zero total in cents, positive or negative.
    bbnCloseSale->setEnabled(total.cents() != 0);
    // The grand total is updated only when the discount text parses. A total of 12.50 with a
    // discount of 0.00 shows 12.50. Otherwise the label keeps its last value.
    if (const std::optional<Money> discount = Money::parse(edtOverallDiscount->text()))
        pnlGrandTotal->setText((total - *discount).toText());
}

// ---- Putting a product into the sale -----------------------------------------------------

void TSaleInvoiceFrm::addProduct(const ResultRow& row, bool scanned)
{
    // A product out of stock is offered to the request list instead.
    if (row.qty == 0) {
        // Only a quantity of exactly 0 is stopped here. Yes opens the request list, while No or
        // closing the dialog adds nothing.
        if (SoundMessageDlg(
                QStringLiteral("The selected item is out of stock!\n\nDo you want to add to Request List?"),
                MsgKind::Confirmation, mbYes | mbNo)
            == mrYes)
            requestProduct(row);
        return;
    }
    m_editor->addProduct(row, scanned);
}

void TSaleInvoiceFrm::addFromSearch(const ResultRow& row)
{
    // lineAdded is emitted inside addProduct through a direct connection, so the flag is already
    // set when it runs. lineAdded then skips the pole, the result selection and the last-price
    // offer.
    m_quietAdd = true;
    m_editor->addProduct(row, false);
    m_quietAdd = false;
}

void TSaleInvoiceFrm::requestProduct(const ResultRow& row)
{
    // The request list is created once, placed to the right of this window, and reused afterwards.
    if (!m_requestList) {
        m_requestList = new TfrmRequestList(m_db, this);
        zo::ui::PlaceWindow(m_requestList, QPoint(x() + frameGeometry().width(), y()), this);
    }
    m_requestList->show();
    // With no customer item, -1 is passed as the id. The blank item passes its id 0.
    const int i = cbxCustomer->currentIndex();
    m_requestList->addProduct(
        { row.productId, row.stockId, row.vendorPartId, row.brandName, row.description },
        i < 0 ? -1 : cbxCustomer->itemData(i).toInt(), cbxCustomer->currentText());
}

// ---- Pick lists ------------------------------------------------------------------------------

void TSaleInvoiceFrm::addHistoryClicked()
{
    const SaleState& sale = m_editor->sale();
    if (sale.isEmpty())
        return;
    if (SoundMessageDlg(QStringLiteral("Are you sure to add current sale to history (Pick List)?"),
            MsgKind::Confirmation, mbYes | mbNo)
        != mrYes)
        return;
    // Syncing first makes the parked record carry the customer shown now. A negative id means
    // parking failed, and error then holds the reason.
    syncCustomer();
    QString error;
    const int id = ParkSale(m_db, ShownCustomerId(sale), ParkedLines(sale), &error);
    if (id < 0) {
        SoundMessageDlg(
            QStringLiteral("Failed to add the sale to history!\n%1").arg(error), MsgKind::Error, mbOK);
        return;
    }
    SoundMessageDlg(ParkedMessage(id), MsgKind::Information, mbOK);
}

void TSaleInvoiceFrm::recallHistoryClicked()
{
    std::unique_ptr<TfPickList> pickList(new TfPickList(m_db, this));
    if (pickList->exec() == QDialog::Accepted) {
        // The items are copied out before the dialog is destroyed, and only then is the editor
        // cleared and refilled with the verified quantities and discounts.
        const QVector<PickItem> items = pickList->verifiedItems();
        pickList.reset();
        m_editor->clear();
        for (const PickItem& item : items)
            m_editor->recallLine(item.productId, item.qtyVerified, item.discount);
    }
    // Add History is disabled after the dialog, whether it was accepted or cancelled.
    bbnHistory->setEnabled(false);
}

void TSaleInvoiceFrm::lineAdded(int row, const ResultRow& from)
{
    if (m_quietAdd) {
        bbnHistory->setEnabled(true);
        return;
    }
    const SaleLine& l = m_editor->sale().line(row);
    // The pole shows the description and remark on one line and the line's tag price on the other,
    // e.g. "Price: RM 10.00".
    m_pole.displayItem(from.description + QLatin1Char(' ') + from.userRemark,
        QStringLiteral("Price: RM ") + l.tagPrice.toText());
    m_lookup->selectFirstResult();
    bbnHistory->setEnabled(true);
    offerLastPrice(row);
}

// With a customer shown, the price the customer last paid for the product's vendor part id is
// offered when it differs from the list price.
void TSaleInvoiceFrm::offerLastPrice(int row)
{
    // Nothing is offered with the setting off or with no customer item (index -1). The blank item,
    // index 0, still goes on to the lookup.
    if (!m_autoPrompt || cbxCustomer->currentIndex() < 0)
        return;
    const SaleState& sale = m_editor->sale();
    const SaleLine& l = sale.line(row);
    const Money last = LookupLastPrices(&m_db, l.productId, sale.customerId()).vendorPartPrice;
    // With a list price of 10.00 and a last price of 9.50 the cashier is asked, and Yes sets 9.50
    // on the line through useLastPrice.
    if (last.cents() == 0 || last == l.listPrice)
        return;
    if (SoundMessageDlg(LastPricePrompt(last, l.listPrice), MsgKind::Confirmation, mbYes | mbNo) == mrYes)
        m_editor->useLastPrice(row, last);
}

// ---- The command band ----------------------------------------------------------------------

void TSaleInvoiceFrm::newSale()
{
    // Setting the customer index to -1 emits currentIndexChanged when the index changes, which
    // syncs the editor before it is cleared. The pole then returns to its scrolling banner.
    m_lookup->reset();
    cbxCustomer->setCurrentIndex(-1);
    edtOverallDiscount->setText(QStringLiteral("0.00"));
    m_editor->clear();
    pnlGrandTotal->setText(QStringLiteral("0.00"));
    bbnCloseSale->setEnabled(false);
    m_pole.startScroll(&m_db);
}

void TSaleInvoiceFrm::voidClicked()
{
    // Only Yes voids. Cancel or closing the dialog keeps the sale as it is.
    if (SoundDestructiveDlg(QStringLiteral("Are you sure you want to void this sale?"), MsgKind::Confirmation,
            mbYes | mbCancel)
        == mrYes)
        newSale();
}

void TSaleInvoiceFrm::receiptClicked()
{
    // The receipt is that of the session user's last sale, and an id above 0 is taken as found.
    const int saleId = LastSaleIdOfUser(&m_db, ZO_SC(GetSessionUserID));
    if (saleId > 0)
        PrintSaleReceipt(this, m_db, saleId, false);
    else
        SoundMessageDlg(QStringLiteral("No previous sale found!"), MsgKind::Warning, mbOK);
}

void TSaleInvoiceFrm::lastPriceClicked()
{
    const SaleState& sale = m_editor->sale();
    const int row = m_editor->currentLine();
    // A customer item and a line inside the sale are both required. currentLine may fall outside 0
    // to lineCount() - 1.
    if (cbxCustomer->currentIndex() < 0 || row < 0 || row >= sale.lineCount()) {
        SoundMessageDlg(
            QStringLiteral("Please select a Customer and a Sale Item first!"), MsgKind::Warning, mbOK);
        return;
    }
    const QString msg
        = LastPriceMessage(LookupLastPrices(&m_db, sale.line(row).productId, sale.customerId()));
    // An empty message from LastPriceMessage shows the "never bought" text instead.
    SoundMessageDlg(msg.isEmpty() ? QStringLiteral("This customer never buy the selected item before!") : msg,
        MsgKind::Information, mbOK);
}

void TSaleInvoiceFrm::closeSaleClicked()
{
    // The stock check comes first. The customer is then synced so the payment sees it, and any
    // result other than Cancel starts a fresh sale.
    if (!CheckStockAvail(m_db, m_editor->sale()))
        return;
    syncCustomer();
    if (ShowPaymentForSale(this, m_db, m_editor->sale(), &m_pole) != mrCancel)
        newSale();
}

void TSaleInvoiceFrm::quitClicked()
{
    // The flag is set before close() so that closeEvent accepts. The loader and the search are
    // stopped first.
    m_quitting = true;
    m_loader->stop();
    m_lookup->stopSearch();
    close();
}

void TSaleInvoiceFrm::closeEvent(QCloseEvent* e)
{
    // No close command: the window goes only through Quit. The pole is cleared as it goes.
    if (!m_quitting) {
        e->ignore();
        return;
    }
    // frmPos is reset only when it refers to this window. WA_DeleteOnClose frees the window once
    // the event is accepted.
    if (Windows().frmPos == this)
        Windows().frmPos = nullptr;
    m_pole.clear();
    m_pole.close();
    e->accept();
}

// ---- Keys and size -------------------------------------------------------------------------

bool TSaleInvoiceFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the stock id edit searches; elsewhere it closes the sale.
    if (watched == m_lookup->edtStockID) {
        // While the stock id edit has focus, Close Sale is not the default, so Enter there goes to
        // the search. Focus leaving restores it. m_closeSaleDefault mirrors this for
        // keyPressEvent.
        if (event->type() == QEvent::FocusIn) {
            m_closeSaleDefault = false;
            bbnCloseSale->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            m_closeSaleDefault = true;
            bbnCloseSale->setDefault(true);
        }
    }
    // The base result is returned, so no event is consumed here.
    return QWidget::eventFilter(watched, event);
}

void TSaleInvoiceFrm::keyPressEvent(QKeyEvent* e)
{
    // Enter on a focused push button clicks it if enabled and is consumed either way. Otherwise it
    // clicks Close Sale when Close Sale is default and enabled and focus is on the sale grid, on
    // the window itself or nowhere.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        if (auto* b = qobject_cast<QPushButton*>(f)) {
            if (b->isEnabled())
                b->click();
            return;
        }
        if (m_closeSaleDefault && (f == m_editor->sgdSale || f == nullptr || f == this)
            && bbnCloseSale->isEnabled()) {
            bbnCloseSale->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void TSaleInvoiceFrm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // setResultListShort is passed true only while the window is maximized.
    m_lookup->setResultListShort(isMaximized());
}
