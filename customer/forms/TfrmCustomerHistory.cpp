/*
 * Shows one customer's account for a chosen year and month. BuildHistory yields rows with date,
 * description, debit, credit and running balance; they are kept in m_history, and each list row
 * stores its index into m_history.rows. Selecting a sale or credit note lists its lines under
 * Details, while selecting a payment enables Receipt, which prints that payment's receipt. Rows
 * flagged pending get the green background of the legend. A hidden Rectify Balance button appears
 * after Ctrl+Alt+Z and runs RectifyCustomerBalance, asking the user about each discrepancy.
 */
#include "customer/forms/TfrmCustomerHistory.h"

#include "customer/CustomerModule.h"
#include "dataaccess/Connection.h"
#include "finance/core/CustomerList.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::cust;

namespace {

// The background of a credit sale no invoice covers yet, and of its legend.
const QColor kMoneyGreen(192, 220, 192);

// Column indexes of lvwHistory, in header order.
enum HistoryColumn { ColDate, ColDescription, ColDebit, ColCredit, ColBalance };

} // namespace

TfrmCustomerHistory::TfrmCustomerHistory(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmCustomerHistory"), QStringLiteral("History"), 486);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* customerCaption = new QLabel(QStringLiteral("C&ustomer:"), this);
    cbxCustomer = new QComboBox(this);
    cbxCustomer->setObjectName(QStringLiteral("cbxCustomer"));
    cbxCustomer->setMinimumWidth(240);
    customerCaption->setBuddy(cbxCustomer);
    top->addWidget(customerCaption);
    top->addWidget(cbxCustomer, 1);
    auto* monthCaption = new QLabel(QStringLiteral("&Year-Month:"), this);
    cbxYear = new QComboBox(this);
    cbxYear->setObjectName(QStringLiteral("cbxYear"));
    monthCaption->setBuddy(cbxYear);
    cbxMonth = new QComboBox(this);
    cbxMonth->setObjectName(QStringLiteral("cbxMonth"));
    top->addWidget(monthCaption);
    top->addWidget(cbxYear);
    top->addWidget(new QLabel(QStringLiteral("-"), this));
    top->addWidget(cbxMonth);
    btnShow = new QPushButton(QStringLiteral("&Show"), this);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setEnabled(false);
    top->addWidget(btnShow);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(btnClose);

    auto* legendRow = new QHBoxLayout;
    legendRow->addStretch();
    auto* legend = new QLabel(QStringLiteral("Pending Invoice"), this);
    legend->setObjectName(QStringLiteral("Label4"));
    legend->setAutoFillBackground(true);
    QPalette green = legend->palette();
    green.setColor(QPalette::Window, kMoneyGreen);
    legend->setPalette(green);
    legend->setFrameShape(QFrame::Panel);
    legend->setContentsMargins(6, 2, 6, 2);
    legendRow->addWidget(legend);
    root->addLayout(legendRow);

    lvwHistory = new QTreeWidget(this);
    lvwHistory->setObjectName(QStringLiteral("lvwHistory"));
    lvwHistory->setHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Description"),
        QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance") });
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    // Amount columns are right-aligned in the header here and in every row in btnShowClick.
    for (int col : { ColDebit, ColCredit, ColBalance })
        lvwHistory->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    // With last-section stretch off, only Description grows with the window.
    lvwHistory->header()->setStretchLastSection(false);
    lvwHistory->header()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    lvwHistory->setColumnWidth(ColDate, 150);
    root->addWidget(lvwHistory, 3);

    auto* group = new QGroupBox(QStringLiteral("Details:"), this);
    auto* groupLayout = new QHBoxLayout(group);
    lvwDetails = new QTreeWidget(group);
    lvwDetails->setObjectName(QStringLiteral("lvwDetails"));
    lvwDetails->setHeaderLabels({ QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Qty"),
        QStringLiteral("Discount"), QStringLiteral("Unit Price"), QStringLiteral("Amount") });
    lvwDetails->setRootIsDecorated(false);
    lvwDetails->header()->setStretchLastSection(false);
    lvwDetails->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lvwDetails->setColumnWidth(0, 40);
    groupLayout->addWidget(lvwDetails, 1);
    auto* side = new QVBoxLayout;
    btnReceipt = new QPushButton(QStringLiteral("&Receipt"), group);
    btnReceipt->setObjectName(QStringLiteral("btnReceipt"));
    btnReceipt->setEnabled(false);
    btnRectifyBalance = new QPushButton(QStringLiteral("Rectify Balance"), group);
    btnRectifyBalance->setObjectName(QStringLiteral("btnRectifyBalance"));
    btnRectifyBalance->setVisible(false);
    side->addWidget(btnReceipt);
    side->addWidget(btnRectifyBalance);
    side->addStretch();
    groupLayout->addLayout(side);
    root->addWidget(group, 2);

    // The month before this one; in January that is December, the year staying as it is.
    ui::FillYearMonthLists(cbxYear, cbxMonth, QDate::currentDate().addMonths(-1).month());
    // Show is enabled only by updateShow, once the customer, year and month combos all have a
    // current entry.
    ui::FillCombo(cbxCustomer, fin::ReadCustomers(m_db));

    connect(cbxCustomer, &QComboBox::currentIndexChanged, this, &TfrmCustomerHistory::updateShow);
    connect(cbxYear, &QComboBox::currentIndexChanged, this, &TfrmCustomerHistory::updateShow);
    connect(cbxMonth, &QComboBox::currentIndexChanged, this, &TfrmCustomerHistory::updateShow);
    connect(btnShow, &QPushButton::clicked, this, &TfrmCustomerHistory::btnShowClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lvwHistory, &QTreeWidget::itemSelectionChanged, this, &TfrmCustomerHistory::lvwHistorySelect);
    connect(btnReceipt, &QPushButton::clicked, this, &TfrmCustomerHistory::btnReceiptClick);
    connect(btnRectifyBalance, &QPushButton::clicked, this, &TfrmCustomerHistory::btnRectifyBalanceClick);

    // The window sees key strokes before its controls.
    installEventFilter(this);
    // Only children that exist at this point get the filter; it passes every event on.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    cbxCustomer->setFocus();
}

bool TfrmCustomerHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Z counts only with exactly Ctrl and Alt held: Shift must be up, and other modifiers are
        // masked out. The button then stays visible for the life of the window.
        if (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::AltModifier))
            btnRectifyBalance->setVisible(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCustomerHistory::updateShow()
{
    btnShow->setEnabled(
        cbxCustomer->currentIndex() >= 0 && cbxYear->currentIndex() >= 0 && cbxMonth->currentIndex() >= 0);
}

void TfrmCustomerHistory::btnShowClick()
{
    // Both lists are cleared and Receipt disabled first, so nothing from an earlier month remains.
    lvwHistory->clear();
    lvwDetails->clear();
    btnReceipt->setEnabled(false);
    const int customer = ui::ComboValue(cbxCustomer);
    if (customer == ui::kNoId)
        return;
    // m_history is replaced only here, together with the list, so the stored row indexes always
    // match it.
    m_history
        = BuildHistory(m_db, customer, { cbxYear->currentData().toInt(), cbxMonth->currentData().toInt() });
    // After a read error the message is shown and whatever rows came back are still listed.
    if (!m_history.ok())
        SoundMessageDlg(QStringLiteral("The customer's history could not be read:\n\n") + m_history.error,
            MsgKind::Error, mbOK);
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < m_history.rows.size(); ++i) {
        const HistoryRow& r = m_history.rows[i];
        auto* item = new QTreeWidgetItem(
            QStringList { r.dateText, r.description, r.debit ? r.debit->toGroupedText() : QString(),
                r.credit ? r.credit->toGroupedText() : QString(), r.balance.toGroupedText() });
        // The row's index into m_history.rows, used to find it again on selection.
        item->setData(0, Qt::UserRole, i);
        for (int col : { ColDebit, ColCredit, ColBalance })
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // A pending row is shaded in every column, from Date to Balance.
        if (r.pending)
            for (int col = ColDate; col <= ColBalance; ++col)
                item->setBackground(col, kMoneyGreen);
        items << item;
    }
    // Rows are added in one call rather than one by one.
    lvwHistory->addTopLevelItems(items);
}

void TfrmCustomerHistory::lvwHistorySelect()
{
    // Details and Receipt are reset on every selection change, including when the selection is
    // cleared.
    lvwDetails->clear();
    btnReceipt->setEnabled(false);
    const QList<QTreeWidgetItem*> chosen = lvwHistory->selectedItems();
    if (chosen.isEmpty())
        return;
    const HistoryRow& r = m_history.rows.value(chosen.first()->data(0, Qt::UserRole).toInt());
    Details d;
    switch (r.kind) {
    // A brought-forward row has no details and no receipt.
    case HistoryKind::BroughtForward:
        return;
    case HistoryKind::Payment:
        // A payment lists no lines; it only makes Receipt usable.
        btnReceipt->setEnabled(true);
        return;
    case HistoryKind::CreditNote:
        d = CreditNoteDetails(m_db, r.key);
        break;
    case HistoryKind::Sale:
        d = SaleDetails(m_db, r.key);
        break;
    }
    // After a read error the message is shown and any lines read are still listed.
    if (!d.error.isEmpty())
        SoundMessageDlg(QStringLiteral("The details could not be read:\n\n") + d.error, MsgKind::Error, mbOK);
    int n = 0;
    for (const DetailLine& l : d.lines) {
        // A line with a product id above 0 shows the value from GetStockID, then " - ", then the
        // description; other lines show the description only.
        const QString item = l.productId > 0
            ? ZO_IN(GetStockID, l.productId, QString(), QString()) + QStringLiteral(" - ") + l.description
            : l.description;
        auto* line = new QTreeWidgetItem(lvwDetails,
            { QString::number(++n), item, QString::number(l.quantity), l.discount.toGroupedText(),
                l.unitPrice.toGroupedText(), l.amount.toGroupedText() });
        for (int col = 2; col <= 5; ++col)
            line->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfrmCustomerHistory::btnReceiptClick()
{
    const QList<QTreeWidgetItem*> chosen = lvwHistory->selectedItems();
    const int customer = ui::ComboValue(cbxCustomer);
    if (chosen.isEmpty() || customer == ui::kNoId)
        return;
    const HistoryRow& r = m_history.rows.value(chosen.first()->data(0, Qt::UserRole).toInt());
    // The row is checked again because the button acts on whatever is selected when it is clicked.
    if (r.kind != HistoryKind::Payment)
        return;
    PrintPaymentReceipt(this, m_db, r.key, false);
}

void TfrmCustomerHistory::btnRectifyBalanceClick()
{
    const int customer = ui::ComboValue(cbxCustomer);
    if (customer == ui::kNoId) {
        SoundMessageDlg(QStringLiteral("Please select a customer first!"), MsgKind::Information, mbOK);
        return;
    }
    // The callback gets each discrepancy's amount and time and returns true only when the user
    // answers Yes; that answer decides whether the discrepancy is corrected.
    const RectifyResult r = RectifyCustomerBalance(m_db, customer, [](Money diff, const QDateTime& when) {
        return SoundMessageDlg(QStringLiteral("Discrepancy of RM%1 on %2\n\nDo you want to correct it?")
                                   .arg(diff.toText(), when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                   MsgKind::Confirmation, mbYes | mbNo)
            == mrYes;
    });
    if (r.ok)
        SoundMessageDlg(QStringLiteral("Done!"), MsgKind::Information, mbOK);
    else
        SoundMessageDlg(
            QStringLiteral("The balances could not be rectified; nothing was changed.\n\n") + r.error,
            MsgKind::Error, mbOK);
}
