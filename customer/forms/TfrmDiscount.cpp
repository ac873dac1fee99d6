/*
 * Gives one customer a discount against their outstanding balance in a modal dialog. Each edit of
 * the discount field calls RefreshTotal, which reads the outstanding balance from the ledger on
 * its first run only and recomputes the balance and whether Done is enabled. Done hands the
 * customer, session user, discount text and remark to GiveDiscount. A refusal logs an event, shows
 * a message and either leaves the dialog open or closes it as rejected. A success keeps the credit
 * note id, previews the credit note and closes as accepted.
 */
#include "customer/forms/TfrmDiscount.h"

#include "customer/CustomerModule.h"
#include "customer/core/AccountDiscount.h"
#include "customer/forms/FigureRows.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::cust;

namespace {

// A refusal before anything was written keeps the dialog open with the user's work.
bool keepsTheDialogOpen(DiscountStatus s)
{
    switch (s) {
    case DiscountStatus::TransactionOpen:
    case DiscountStatus::InvalidAmount:
    case DiscountStatus::NotAboveZero:
    case DiscountStatus::Busy:
    case DiscountStatus::NoConnection:
        return true;
    // Every other failed status closes the dialog as rejected once its error is shown.
    default:
        return false;
    }
}

} // namespace

TfrmDiscount::TfrmDiscount(ZoConnection& db, int customerId, const QString& customerName,
    const QString& outstandingText, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_customerId(customerId)
{
    setObjectName(QStringLiteral("frmDiscount"));
    setWindowTitle(QStringLiteral("Discount"));
    setModal(true);
    resize(630, 271);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    FigureRows rows(grid, this);
    pnlCustomer = FigurePanel(this, "pnlCustomer", Qt::AlignLeft);
    pnlCustomer->setText(customerName);
    ui::MakeBold(pnlCustomer);
    rows.add(QStringLiteral("Customer:"), pnlCustomer);
    pnlGrandTotal = FigurePanel(this, "pnlGrandTotal", Qt::AlignRight);
    pnlGrandTotal->setText(outstandingText);
    rows.add(QStringLiteral("Total Outstanding:"), pnlGrandTotal);
    edtDiscount = AmountEdit(this, "edtDiscount");
    rows.add(QStringLiteral("Discount &Given:"), edtDiscount);
    pnlBalance = FigurePanel(this, "pnlBalance", Qt::AlignRight);
    pnlBalance->setText(QStringLiteral("0.00"));
    ui::MakeBold(pnlBalance);
    rows.add(QStringLiteral("Balance:"), pnlBalance);
    edtRemark = new QLineEdit(QStringLiteral("Discount"), this);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    edtRemark->setMaxLength(255);
    rows.add(QStringLiteral("Re&mark:"), edtRemark);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(rows.rows(), 1);
    root->addLayout(grid, 1);

    const DoneCancel doneCancel = AddDoneCancel(root, this);
    bbnDone = doneCancel.done;
    bbnCancel = doneCancel.cancel;

    connect(edtDiscount, &QLineEdit::textChanged, this, [this] {
        // An emptied field becomes 0.00, all selected so the next keystroke replaces it; the
        // balance is refreshed by the nested call that the new text triggers, hence the return.
        if (edtDiscount->text().isEmpty()) {
            edtDiscount->setText(QStringLiteral("0.00")); // runs this again
            edtDiscount->selectAll();
            return;
        }
        RefreshTotal();
    });
    connect(bbnDone, &QPushButton::clicked, this, &TfrmDiscount::bbnDoneClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the desktop.
    ui::CentreOnScreen(this);
    edtDiscount->setFocus();
}

void TfrmDiscount::RefreshTotal()
{
    // The balance is read once when the dialog opens; the discount's save reads it again inside
    // its transaction.
    if (!m_outstanding) {
        CustomerLedger ledger(&m_db);
        // Until this first run, the panel shows the text the caller passed in. If the ledger read
        // yields nothing, a default Money is used, and it is never read again while the dialog is
        // open.
        m_outstanding = ledger.currentOutstanding(m_customerId).value_or(Money());
        pnlGrandTotal->setText(m_outstanding->toText());
    }
    const DiscountFigures f = ComputeDiscountFigures(*m_outstanding, edtDiscount->text());
    // Text that ComputeDiscountFigures finds invalid shows a dash, and Done is enabled only when
    // it allows.
    pnlBalance->setText(f.valid ? f.balance.toText() : QStringLiteral("-"));
    bbnDone->setEnabled(f.doneEnabled);
}

void TfrmDiscount::bbnDoneClick()
{
    const QString user = ZO_SC(GetSessionUserID);
    const DiscountResult r
        = GiveDiscount(m_db, { m_customerId, user, edtDiscount->text(), edtRemark->text() });
    if (!r.ok()) {
        const DiscountEvent event = DiscountFailureEvent(r);
        if (!event.text.isEmpty())
            ui::LogEvent(event.text, event.module, 3);
        // A dialog that stays open gets a warning, and one that closes gets an error.
        const bool keep = keepsTheDialogOpen(r.status);
        SoundMessageDlg(DiscountNotGivenMessage(r), keep ? MsgKind::Warning : MsgKind::Error, mbOK);
        if (!keep)
            done(QDialog::Rejected);
        return;
    }
    m_creditNoteId = r.creditNoteId;
    // The preview is stamped with the time now, taken after the save.
    PreviewCreditNote(this, m_db,
        { r.creditNoteId, pnlCustomer->text(), user, QDateTime::currentDateTime(), edtRemark->text() });
    done(QDialog::Accepted);
}
