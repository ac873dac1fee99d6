#include "sale/forms/TfrmPayment.h"

#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/core/PaymentLogic.h"
#include "sale/core/PoleDisplay.h"
#include "sale/forms/SaleColours.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace zo;
using namespace zo::sale;

namespace {

QFont arial(int points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"), points);
    f.setBold(bold);
    return f;
}

// The height a sunken panel and a line edit need to show a figure in the font whole.
int figureHeight(const QFont& font)
{
    QLabel panel(QStringLiteral("0.00"));
    panel.setFrameShape(QFrame::Panel);
    panel.setFrameShadow(QFrame::Sunken);
    panel.setFont(font);
    QLineEdit edit(QStringLiteral("0.00"));
    edit.setFont(font);
    return std::max(panel.sizeHint().height(), edit.sizeHint().height());
}

QLabel* panel(QWidget* parent, const char* name, const QString& caption, const QRect& r, Qt::Alignment align)
{
    QLabel* p = zo::ui::SunkenPanel(parent, name, align, caption);
    p->setGeometry(r);
    p->setAutoFillBackground(true);
    return p;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setFont(arial(12, true));
    l->setGeometry(r);
    return l;
}

} // namespace

TfrmPayment::TfrmPayment(ZoConnection& db, const SaleState& sale, PoleDisplay* pole, QWidget* owner)
    : QDialog(
        owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_db(db)
    , m_sale(sale)
    , m_pole(pole)
{
    setObjectName(QStringLiteral("frmPayment"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Payment"));
    setModal(true);
    // The rows of large figures are as tall as their font needs (never below the designed 40
    // pixels), and the rows below them move down with them.
    const int figureRow = std::max(40, figureHeight(arial(22, true)));
    const int totalTop = 60;
    const int receivedTop = totalTop + figureRow + 12;
    const int balanceTop = receivedTop + figureRow + 12;
    const int previewTop = balanceTop + figureRow + 24;
    setFixedSize(613, previewTop + 26 + 14);

    label(this, QStringLiteral("Customer:"), QRect(12, 12, 150, 36));
    pnlCustomer = panel(this, "pnlCustomer", QString(), QRect(170, 12, 431, 36), Qt::AlignLeft);
    pnlCustomer->setFont(arial(16, true));
    edtCustomer = new QLineEdit(QStringLiteral("CASH CUSTOMER"), this);
    edtCustomer->setObjectName(QStringLiteral("edtCustomer"));
    edtCustomer->setFrame(false);
    edtCustomer->setFont(arial(16, true));
    edtCustomer->setGeometry(pnlCustomer->geometry());
    edtCustomer->setMaxLength(255);
    edtCustomer->hide();

    label(this, QStringLiteral("Grand Total (RM):"), QRect(12, totalTop, 190, figureRow));
    pnlGrandTotal = panel(
        this, "pnlGrandTotal", QStringLiteral("0.00"), QRect(210, totalTop, 220, figureRow), Qt::AlignRight);
    pnlGrandTotal->setFont(arial(22, true));

    rbnCash = new QRadioButton(QStringLiteral("Cash"), this);
    rbnCash->setObjectName(QStringLiteral("rbnCash"));
    rbnCash->setFont(arial(14, true));
    rbnCash->setGeometry(450, totalTop, 150, 26);
    rbnCash->setChecked(true);
    rbnCredit = new QRadioButton(QStringLiteral("Credit"), this);
    rbnCredit->setObjectName(QStringLiteral("rbnCredit"));
    rbnCredit->setFont(arial(14, true));
    rbnCredit->setGeometry(450, totalTop + 28, 150, 26);

    label(this, QStringLiteral("Received (RM):"), QRect(12, receivedTop, 190, figureRow));
    edtReceived = new QLineEdit(this);
    edtReceived->setObjectName(QStringLiteral("edtReceived"));
    edtReceived->setFont(arial(22, true));
    edtReceived->setAlignment(Qt::AlignRight);
    edtReceived->setGeometry(210, receivedTop, 220, figureRow);
    // Only digits and '.' can be typed (Backspace still works).
    edtReceived->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtReceived));
    zo::ui::SelectAllOnEntry(edtReceived);

    label(this, QStringLiteral("Balance (RM):"), QRect(12, balanceTop, 190, figureRow));
    pnlBalance = panel(
        this, "pnlBalance", QStringLiteral("0.00"), QRect(210, balanceTop, 220, figureRow), Qt::AlignRight);
    pnlBalance->setFont(arial(22, true));
    pnlBalance->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(kOwedRed.name()));

    bbnDone = new QPushButton(QStringLiteral("&Done"), this);
    bbnDone->setObjectName(QStringLiteral("bbnDone"));
    bbnDone->setFont(arial(12, true));
    bbnDone->setGeometry(450, receivedTop + 18, 150, 34);
    bbnDone->setDefault(true);
    bbnDone->setEnabled(false);
    bbnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnCancel->setFont(arial(12, true));
    bbnCancel->setGeometry(450, receivedTop + 58, 150, 34);

    cbxShowPreview = new QCheckBox(QStringLiteral("Show preview of DO or Cash Bill first when done"), this);
    cbxShowPreview->setObjectName(QStringLiteral("cbxShowPreview"));
    cbxShowPreview->setGeometry(12, previewTop, 589, 26);

    connect(rbnCash, &QRadioButton::clicked, this, &TfrmPayment::rbnCashClick);
    connect(rbnCredit, &QRadioButton::clicked, this, &TfrmPayment::rbnCreditClick);
    connect(edtReceived, &QLineEdit::textChanged, this, &TfrmPayment::edtReceivedChange);
    connect(bbnDone, &QPushButton::clicked, this, &TfrmPayment::bbnDoneClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Set up from the POS: a shown customer books to the account, else a cash sale.
    if (m_sale.isAccountSale()) {
        pnlCustomer->setText(m_sale.customerName());
        pnlCustomer->show();
        edtCustomer->hide();
        rbnCash->setEnabled(false);
    } else {
        pnlCustomer->setText(QStringLiteral("Cash Sale"));
        pnlCustomer->hide();
        edtCustomer->show();
        rbnCredit->setEnabled(false);
    }
    pnlGrandTotal->setText(m_sale.grandTotal().toText());
    m_saleCustomerId = m_sale.saleCustomerId();

    // Centred on the desktop.
    zo::ui::CentreOnScreen(this);
}

TfrmPayment::~TfrmPayment() = default;

void TfrmPayment::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmPayment::FormShow()
{
    edtReceivedChange();
    if (m_pole)
        m_pole->displayItem(pnlCustomer->text(), QStringLiteral("Total: RM ") + pnlGrandTotal->text());
    if (!rbnCash->isEnabled()) {
        rbnCredit->setChecked(true);
        rbnCreditClick();
    }
    // A cash sale takes the amount typed at once (Enter then finishes it); a sale on account
    // waits on Done.
    if (edtReceived->isEnabled()) {
        edtReceived->setFocus();
        edtReceived->selectAll();
    } else {
        bbnDone->setFocus();
    }
    cbxShowPreview->setChecked(
        ReadIniBool(QStringLiteral("SALE"), QStringLiteral("PAYMENT_DONE_SHOW_PREVIEW")));
}

void TfrmPayment::rbnCashClick()
{
    edtReceived->setEnabled(rbnCash->isChecked());
    if (edtReceived->isEnabled())
        edtReceived->setFocus();
    edtReceivedChange();
}

void TfrmPayment::rbnCreditClick()
{
    edtReceived->setEnabled(rbnCash->isChecked());
    edtReceived->setText(QStringLiteral("0.00"));
    edtReceivedChange();
}

void TfrmPayment::edtReceivedChange()
{
    if (edtReceived->text().isEmpty()) {
        edtReceived->setText(QStringLiteral("0.00")); // runs this rule again
        edtReceived->selectAll();
        return;
    }
    const BalanceState b = ComputeBalance(edtReceived->text(), m_sale.grandTotal(), rbnCredit->isChecked());
    pnlBalance->setText(b.caption);
    bbnDone->setEnabled(b.doneEnabled);
    pnlBalance->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; }").arg((b.skyBlue ? kSkyBlue : kOwedRed).name()));
}

void TfrmPayment::bbnDoneClick()
{
    setResult(QDialog::Accepted);
    // The units may have gone since the sale was closed.
    if (!CheckStockAvail(m_db, m_sale)) {
        done(QDialog::Rejected);
        return;
    }
    const bool credit = rbnCredit->isChecked();
    const BalanceState b = ComputeBalance(edtReceived->text(), m_sale.grandTotal(), credit);
    if (!b.doneEnabled)
        return;
    SaleRecord rec;
    rec.customerId = m_saleCustomerId;
    rec.userId = ZO_SC(GetSessionUserID);
    rec.totalAmount = m_sale.grandTotal();
    rec.discount = m_sale.overallDiscount();
    rec.credit = credit;
    rec.totalPayment = credit ? zo::Money {} : b.received;
    rec.cashCustomerName = m_sale.isAccountSale() ? QString() : edtCustomer->text();

    // The sale, its lines, the removal of the sold units and a receivable are written in one
    // transaction; any failure leaves nothing stored and the sale on the POS.
    // While other workstations hold the same products the sale is tried again; meanwhile the
    // window repaints and says so, and Done cannot be pressed twice.
    const QString title = windowTitle();
    bbnDone->setEnabled(false);
    const WriteResult r = WriteSale(&m_db, rec, m_sale.lines(),
        [this, &title](int) { return zo::ui::WaitForOtherWorkstation(this, title); });
    setWindowTitle(title);
    bbnDone->setEnabled(true);
    if (!r.ok()) {
        if (const QString event = SaleFailureEvent(r); !event.isEmpty())
            ZO_SC(NewEvent, event, QStringLiteral("SALE"), 3);
        SoundMessageDlg(SaleNotWrittenMessage(r), MsgKind::Error, mbOK);
        done(QDialog::Rejected);
        return;
    }
    m_savedSaleId = r.saleId;
    // Once written, the outcome goes to the pole, the document to the printer or the preview,
    // and the preview choice is kept for the next sale.
    if (m_pole) {
        const PoleTexts t = PaidPoleTexts(credit, pnlBalance->text());
        m_pole->displayItem(t.line1, t.line2);
    }
    PrintSaleReceipt(parentWidget(), m_db, r.saleId, !cbxShowPreview->isChecked());
    WriteIniBool(
        QStringLiteral("SALE"), QStringLiteral("PAYMENT_DONE_SHOW_PREVIEW"), cbxShowPreview->isChecked());
    done(QDialog::Accepted);
}
