/*
 * Edits one line of a sold bill in a modal dialog: a quantity no higher than the one sold, and an
 * adjustment added to the base unit price. The left column shows the values being entered and the
 * Original box the sold ones, both filled from the constructor's arguments. Key presses, text
 * changes and leaving the adjustment box go through the event filter, adjustmentChanged and
 * adjustmentLeft, which keep the unit price label current. refreshAmount reads that label back,
 * and validate turns OK on only when something differs from the sale. The caller reads qty() and
 * adjustment() after accept.
 */
#include "sale/forms/TfrmSaleHistoryEdit.h"

#include "foundation/ui/CountSpinBox.h"
#include "foundation/ui/FormCommon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using zo::Money;

namespace {

// Right-aligned value label with a minimum width, given an object name so it can be found by that
// name.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// The price bounds become adjustment bounds by subtracting the base price: base 10.00, minimum
// 8.00 and tag 12.00 keep the adjustment between -2.00 and 2.00.
TfrmSaleHistoryEdit::TfrmSaleHistoryEdit(QWidget* parent, const QString& item, int maxQty,
    Money soldAdjustment, Money baseUnitPrice, Money minPrice, Money tagPrice)
    : QDialog(parent)
    , m_maxQty(maxQty)
    , m_soldAdjustment(soldAdjustment)
    , m_baseUnitPrice(baseUnitPrice)
    , m_minAdjustment(minPrice - baseUnitPrice)
    , m_maxAdjustment(tagPrice - baseUnitPrice)
{
    setObjectName(QStringLiteral("frmSaleHistoryEdit"));
    setWindowTitle(QStringLiteral("Edit Sale History"));
    auto* root = new QVBoxLayout(this);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(QStringLiteral("Item:"), this));
    lblItem = zo::ui::BoldLabel(item, this, "lblItem");
    itemRow->addWidget(lblItem, 1);
    root->addLayout(itemRow);

    auto* columns = new QHBoxLayout;
    auto* now = new QGridLayout;
    // Typed above the quantity sold (or left empty) it becomes that quantity; 0 becomes 1.
    speQty = new zo::ui::CountSpinBox(1, std::max(1, maxQty), maxQty, this);
    speQty->setObjectName(QStringLiteral("speQty"));
    speQty->setValue(maxQty);
    edtDiscount = new QLineEdit(soldAdjustment.toText(), this);
    edtDiscount->setObjectName(QStringLiteral("edtDiscount"));
    // Key presses for this box reach eventFilter below before the line edit sees them.
    edtDiscount->installEventFilter(this);
    lblUnitPrice = valueLabel(this, "lblUnitPrice");
    lblAmount = valueLabel(this, "lblAmount");
    // Puts a mnemonic caption and its field on one grid row; the buddy makes Alt+Q or Alt+D move
    // the focus to that field.
    auto caption = [&](const QString& text, QWidget* buddy, int row) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        now->addWidget(l, row, 0);
        now->addWidget(buddy, row, 1);
    };
    caption(QStringLiteral("&Qty:"), speQty, 0);
    caption(QStringLiteral("A&djustment:"), edtDiscount, 1);
    now->addWidget(new QLabel(QStringLiteral("Unit Price:"), this), 2, 0);
    now->addWidget(lblUnitPrice, 2, 1);
    now->addWidget(new QLabel(QStringLiteral("Amount:"), this), 3, 0);
    now->addWidget(lblAmount, 3, 1);
    columns->addLayout(now);

    auto* original = new QGroupBox(QStringLiteral("Original"), this);
    auto* ori = new QGridLayout(original);
    lblOriQty = valueLabel(original, "lblOriQty");
    lblOriAdjustment = valueLabel(original, "lblOriAdjustment");
    lblOriUnitPrice = valueLabel(original, "lblOriUnitPrice");
    lblOriAmount = valueLabel(original, "lblOriAmount");
    const QStringList captions = { QStringLiteral("Qty:"), QStringLiteral("Adjustment:"),
        QStringLiteral("Unit Price:"), QStringLiteral("Amount:") };
    QLabel* values[] = { lblOriQty, lblOriAdjustment, lblOriUnitPrice, lblOriAmount };
    // Captions and value labels are paired by index, so both lists must keep four entries in the
    // same order.
    for (int i = 0; i < 4; ++i) {
        ori->addWidget(new QLabel(captions[i], original), i, 0);
        ori->addWidget(values[i], i, 1);
    }
    columns->addWidget(original);
    root->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Stays off until validate runs after the first change, because the dialog opens on the sold
    // quantity and adjustment, which is no edit yet.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    // The sold price and amount: base 10.00 with an adjustment of -1.50 gives 8.50, and 3 pieces
    // give 25.50.
    const Money soldPrice = baseUnitPrice + soldAdjustment;
    lblOriQty->setText(QString::number(maxQty));
    lblOriAdjustment->setText(soldAdjustment.toText());
    lblOriUnitPrice->setText(soldPrice.toText());
    lblOriAmount->setText((soldPrice * maxQty).toText());
    // The unit price label must be set before refreshAmount, which parses that label to compute
    // the amount.
    lblUnitPrice->setText(soldPrice.toText());
    refreshAmount();

    connect(speQty, &QSpinBox::valueChanged, this, [this] {
        validate();
        refreshAmount();
    });
    connect(edtDiscount, &QLineEdit::textChanged, this, &TfrmSaleHistoryEdit::adjustmentChanged);
    connect(edtDiscount, &QLineEdit::editingFinished, this, &TfrmSaleHistoryEdit::adjustmentLeft);
    // A quantity of zero never closes the dialog as accepted.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (qty() > 0)
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    speQty->setFocus();
}

int TfrmSaleHistoryEdit::qty() const
{
    return speQty->value();
}

// validate compares this value, so text such as a lone '-' counts as the sold adjustment, not as a
// change.
Money TfrmSaleHistoryEdit::adjustment() const
{
    return Money::parse(edtDiscount->text()).value_or(m_soldAdjustment);
}

// Only digits, one point, a minus sign and editing keys reach the adjustment box.
bool TfrmSaleHistoryEdit::eventFilter(QObject* o, QEvent* e)
{
    // Only key texts of one printable character are checked; Backspace, Delete, arrows and other
    // keys without printable text pass through. Returning true swallows the key.
    if (o == edtDiscount && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && t.at(0).isPrint()) {
            const QChar ch = t.at(0);
            // A second point is swallowed: with 1.5 in the box, typing '.' does nothing.
            if (ch == QLatin1Char('.') && edtDiscount->text().contains(QLatin1Char('.')))
                return true;
            if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('-'))
                return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmSaleHistoryEdit::adjustmentChanged()
{
    // Text that does not parse yet, such as '-' or an empty box, leaves the unit price, the amount
    // and the OK state at their last values until a number is formed.
    if (const std::optional<Money> a = Money::parse(edtDiscount->text())) {
        lblUnitPrice->setText((m_baseUnitPrice + *a).toText());
        validate();
        refreshAmount();
    }
}

// Leaving the box: empty is 0.00, and the adjustment is kept between the product's bounds.
void TfrmSaleHistoryEdit::adjustmentLeft()
{
    // Setting the text fires textChanged, so adjustmentChanged updates the unit price before the
    // checks below.
    if (edtDiscount->text().trimmed().isEmpty())
        edtDiscount->setText(QStringLiteral("0.00"));
    const std::optional<Money> a = Money::parse(edtDiscount->text());
    // Unparsable text is left as it is and the focus goes back to the box.
    if (!a) {
        edtDiscount->setFocus();
        return;
    }
    // Each bound is checked only on its own side of zero, so zero is never changed. With bounds
    // -2.00 and 2.00, -3.00 becomes -2.00 and 2.50 becomes 2.00, and the new text again passes
    // through adjustmentChanged.
    if (*a < Money() && *a < m_minAdjustment)
        edtDiscount->setText(m_minAdjustment.toShortText());
    else if (*a > Money() && *a > m_maxAdjustment)
        edtDiscount->setText(m_maxAdjustment.toShortText());
    refreshAmount();
}

void TfrmSaleHistoryEdit::refreshAmount()
{
    // The amount comes from the label text rather than the box, so it follows the last adjustment
    // that parsed.
    if (const std::optional<Money> price = Money::parse(lblUnitPrice->text()))
        lblAmount->setText((*price * qty()).toText());
}

void TfrmSaleHistoryEdit::validate()
{
    const int q = qty();
    // OK needs a quantity from 1 up to the one sold and some change. With 3 sold, qty 3 and the
    // same adjustment leave it off, while qty 2 or a new adjustment turn it on.
    btnOK->setEnabled(q != 0 && q <= m_maxQty && (q != m_maxQty || adjustment() != m_soldAdjustment));
}
