/*
 * Collects the quantities to return from one sale and records them with a credit note. The
 * constructor copies the sale and its return lines, sets each line's quantity to all that can come
 * back and builds one table row per line. A spin box over the Qty cell of a line of several pieces
 * feeds setLineQty, which clamps the value, updates the row and calls refreshAmounts.
 * refreshAmounts keeps m_figures current, and done_ sends the lines with that refund to
 * RecordReturn, then shows the credit note or a message.
 */
#include "sale/forms/TfrmSaleReturned.h"

#include "finance/core/CustomerLedger.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/CountSpinBox.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sale;

namespace {

// The column order matches the header labels and the width list in the constructor.
enum Column { ColNo, ColItem, ColQty, ColDiscount, ColUnitPrice, ColAmount };

// Sunken bold figure panel that shows 0.00 until refreshAmounts fills it.
QLabel* panel(QWidget* parent, const char* name)
{
    QLabel* l = ui::SunkenPanel(parent, name, Qt::AlignRight, QStringLiteral("0.00"));
    l->setMinimumWidth(110);
    ui::MakeBold(l);
    return l;
}

// Cells can be selected but not edited, so a quantity changes only through its spin box.
QTableWidgetItem* cell(const QString& text, bool right = false)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

} // namespace

TfrmSaleReturned::TfrmSaleReturned(
    ZoConnection& db, const DaySale& sale, const QVector<ReturnLine>& lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_sale(sale)
    , m_lines(lines)
{
    setObjectName(QStringLiteral("frmSaleReturned"));
    setWindowTitle(QStringLiteral("Sale Item Returned"));
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Customer:"), this));
    // The account name wins over the cash customer's name; with neither, Unknown is shown, and
    // that text is later passed to the credit note.
    QString name = sale.customerName.isEmpty() ? sale.cashCustomerName : sale.customerName;
    pnlCustomer = panel(this, "pnlCustomer");
    pnlCustomer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlCustomer->setText(name.isEmpty() ? QStringLiteral("Unknown") : name);
    top->addWidget(pnlCustomer, 1);
    root->addLayout(top);

    sgdReturn = new QTableWidget(int(m_lines.size()), 6, this);
    sgdReturn->setObjectName(QStringLiteral("sgdReturn"));
    sgdReturn->setHorizontalHeaderLabels(
        { QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Discount"),
            QStringLiteral("Unit Price"), QStringLiteral("Amount") });
    sgdReturn->verticalHeader()->hide();
    const int widths[] = { 26, 249, 47, 65, 92, 88 };
    for (int i = 0; i < 6; ++i)
        sgdReturn->setColumnWidth(i, widths[i]);
    // The minimum width is the sum of the six column widths plus 24 pixels.
    sgdReturn->setMinimumWidth(26 + 249 + 47 + 65 + 92 + 88 + 24);
    for (int r = 0; r < m_lines.size(); ++r) {
        ReturnLine& l = m_lines[r];
        // Every line starts at its full returnable quantity, so pressing Done with no changes
        // returns everything.
        l.qty = l.returnable;
        sgdReturn->setItem(r, ColNo, cell(QString::number(r + 1), true));
        sgdReturn->setItem(r, ColItem, cell(l.itemText));
        sgdReturn->setItem(r, ColQty, cell(QString::number(l.qty), true));
        sgdReturn->setItem(r, ColDiscount, cell(l.adjustment.toText(), true));
        sgdReturn->setItem(r, ColUnitPrice, cell(l.unitPrice.toText(), true));
        sgdReturn->setItem(r, ColAmount, cell(l.amount().toText(), true));
        // A line of more than one piece gets a spin editor over its Qty cell.
        if (l.returnable > 1) {
            // Typed above what can come back it becomes that; 0 or empty becomes 1.
            auto* spe = new ui::CountSpinBox(1, l.returnable, 1, sgdReturn);
            spe->setObjectName(QStringLiteral("speQty%1").arg(r));
            spe->setValue(l.qty);
            spe->setAlignment(Qt::AlignRight);
            sgdReturn->setCellWidget(r, ColQty, spe);
            // The row index is captured by value, so each spin box updates only its own line.
            connect(spe, &QSpinBox::valueChanged, this, [this, r](int v) { setLineQty(r, v); });
        }
    }
    root->addWidget(sgdReturn, 1);

    auto* bottom = new QHBoxLayout;
    auto* remarkBox = new QVBoxLayout;
    auto* remarkCaption = new QLabel(QStringLiteral("&Remark:"), this);
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setMaximumHeight(90);
    remarkCaption->setBuddy(mmoRemark);
    remarkBox->addWidget(remarkCaption);
    remarkBox->addWidget(mmoRemark);
    bottom->addLayout(remarkBox, 1);

    auto* figures = new QGridLayout;
    pnlTotal = panel(this, "pnlTotal");
    pnlOutstanding = panel(this, "pnlOutstanding");
    pnlRefund = panel(this, "pnlRefund");
    lblOutstanding = new QLabel(QStringLiteral("Current Outstanding:"), this);
    lblOutstanding->setObjectName(QStringLiteral("lblOutstanding"));
    figures->addWidget(new QLabel(QStringLiteral("Total Amount:"), this), 0, 0);
    figures->addWidget(pnlTotal, 0, 1);
    figures->addWidget(lblOutstanding, 1, 0);
    figures->addWidget(pnlOutstanding, 1, 1);
    figures->addWidget(new QLabel(QStringLiteral("Total Refund:"), this), 2, 0);
    figures->addWidget(pnlRefund, 2, 1);
    bottom->addLayout(figures);

    grpBalance = new QGroupBox(QStringLiteral("Balance Outstanding"), this);
    grpBalance->setObjectName(QStringLiteral("grpBalance"));
    auto* balanceBox = new QVBoxLayout(grpBalance);
    lblBalance = ui::BoldLabel(QStringLiteral("RM 0.00"), grpBalance, "lblBalance");
    lblBalance->setAlignment(Qt::AlignCenter);
    balanceBox->addWidget(lblBalance);
    bottom->addWidget(grpBalance);
    root->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnDone = new QPushButton(QStringLiteral("&Done"), this);
    bbnDone->setObjectName(QStringLiteral("bbnDone"));
    bbnDone->setDefault(true);
    bbnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addWidget(bbnDone);
    buttons->addWidget(bbnCancel);
    root->addLayout(buttons);
    connect(bbnDone, &QPushButton::clicked, this, &TfrmSaleReturned::done_);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A customerId above zero marks an account customer; only then is the outstanding balance read
    // and its widgets shown.
    const bool account = m_sale.customerId > 0;
    lblOutstanding->setVisible(account);
    pnlOutstanding->setVisible(account);
    grpBalance->setVisible(account);
    if (account) {
        CustomerLedger ledger(&m_db);
        const std::optional<Money> outstanding = ledger.currentOutstanding(m_sale.customerId);
        // A failed read is reported but does not close the dialog; the outstanding is then taken
        // as zero.
        if (!outstanding)
            SoundMessageDlg(QStringLiteral("The customer's outstanding balance could not be read!\n\n")
                    + ledger.lastError(),
                MsgKind::Error, mbOK);
        m_outstanding = outstanding.value_or(Money());
    }
    // The first fill passes false, while setLineQty passes true after a change made by the user.
    refreshAmounts(false);
    // The width follows the layout's size hint, and the height starts at 380 pixels.
    resize(sizeHint().width(), 380);
    sgdReturn->setFocus();
}

void TfrmSaleReturned::setLineQty(int row, int qty)
{
    // Rows outside the list of lines are ignored.
    if (row < 0 || row >= m_lines.size())
        return;
    ReturnLine& l = m_lines[row];
    // The quantity is clamped by ClampReturnQty against what can still come back, and the text
    // cell under the spin box is kept in step with it.
    l.qty = ClampReturnQty(QString::number(qty), l.returnable);
    sgdReturn->item(row, ColQty)->setText(QString::number(l.qty));
    // The spin box is set only when the clamped value differs; that fires valueChanged once more
    // with a value that then matches, so the calls stop there.
    if (auto* spe = qobject_cast<QSpinBox*>(sgdReturn->cellWidget(row, ColQty)); spe && spe->value() != l.qty)
        spe->setValue(l.qty);
    // The row's amount is refreshed before the totals, which are rebuilt from all lines.
    sgdReturn->item(row, ColAmount)->setText(l.amount().toText());
    refreshAmounts(true);
}

void TfrmSaleReturned::refreshAmounts(bool changed)
{
    const bool account = m_sale.customerId > 0;
    // Recomputed on every change, so done_ sends the refund that matches the quantities shown, and
    // Done is enabled or disabled by the same result.
    m_figures = ComputeReturnFigures(m_lines, account, m_outstanding, changed);
    pnlTotal->setText(m_figures.total.toText());
    pnlOutstanding->setText(m_figures.outstanding.toText());
    lblBalance->setText(QStringLiteral("RM ") + m_figures.newBalance.toText());
    pnlRefund->setText(m_figures.refund.toText());
    bbnDone->setEnabled(m_figures.doneEnabled);
}

void TfrmSaleReturned::done_()
{
    // Lines go out with their current quantities, and the refund is the one last shown, not
    // computed again here.
    ReturnRequest q;
    q.saleId = m_sale.id;
    q.customerId = m_sale.customerId;
    q.userId = ZO_SC(GetSessionUserID);
    q.remark = ui::MemoText(mmoRemark);
    q.refund = m_figures.refund;
    q.lines = m_lines;
    m_result = RecordReturn(m_db, q);
    if (m_result.status == ReturnStatus::TransactionOpen || m_result.status == ReturnStatus::Busy) {
        // Nothing was written: the dialog stays as the user left it.
        SoundMessageDlg(ReturnNotRecordedMessage(m_result), MsgKind::Warning, mbOK);
        return;
    }
    // Any other failure is logged when it has a failure event, shown as an error, and closes the
    // dialog as rejected.
    if (!m_result.ok()) {
        if (const QString event = ReturnFailureEvent(m_result); !event.isEmpty())
            ui::LogEvent(event, ReturnFailureModule(m_result), 3);
        SoundMessageDlg(ReturnNotRecordedMessage(m_result), MsgKind::Error, mbOK);
        reject();
        return;
    }
    // On success the credit note gets the customer name as displayed, the user and the remark, and
    // the dialog is then accepted.
    ShowCreditNote(this, m_db, m_result, pnlCustomer->text(), q.userId, m_sale.id, q.remark);
    accept();
}
