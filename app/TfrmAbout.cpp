/*
 * Builds a fixed-size about dialog with the product picture on the left, the program name and
 * version on the right, and one centred OK button below. OK accepts the dialog.
 */
#include "app/TfrmAbout.h"

#include "app/AppArt.h"
#include "foundation/ui/FormCommon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Zentoro"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(zo::app::ProductPicture(64));
    auto* product = new QLabel(QStringLiteral("Zentoro"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont f = product->font();
    // The name is drawn bold and six points larger than the label's default font, so it stands out
    // above the version line.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    product->setFont(f);
    auto* version = new QLabel(QStringLiteral("Version 3.0"), this);
    version->setObjectName(QStringLiteral("Version"));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(product);
    text->addWidget(version);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The size is the layout's size hint, grown to at least 300 by 150 when the hint is smaller.
    // It is set before centring, so the dialog is centred at its final size.
    setFixedSize(sizeHint().expandedTo(QSize(300, 150)));
    zo::ui::CentreOnScreen(this);
}
