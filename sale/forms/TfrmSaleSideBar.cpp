/*
 * Builds a small tool window with a column of four text-under-icon buttons, and each button opens
 * one sale window: the POS screen, the search, the history or the reports. Only the POS button
 * places its window, setting it just to the right of the bar.
 */
#include "sale/forms/TfrmSaleSideBar.h"

#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/forms/TSaleInvoiceFrm.h"
#include "sale/zoSaleExports.h"

#include <QApplication>

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zo::sale;

TfrmSaleSideBar::TfrmSaleSideBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSaleSideBar"));
    setWindowTitle(QStringLiteral("Sale"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Each button is parented to the bar, named, styled and added to the vertical layout at the
    // moment it is created. The order of the calls below is therefore the top-to-bottom order of
    // the buttons.
    auto button = [this, layout](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumSize(72, 56);
        layout->addWidget(b);
        return b;
    };
    btnPos = button("btnPos", QStringLiteral("POS"), QStyle::SP_DesktopIcon);
    btnSearch = button("btnSearch", QStringLiteral("Search"), QStyle::SP_FileDialogContentsView);
    btnHistory = button("btnHistory", QStringLiteral("History"), QStyle::SP_FileDialogDetailedView);
    btnReports = button("btnReports", QStringLiteral("Reports"), QStyle::SP_FileDialogInfoView);
    // Sizes the bar to its layout's size hint, taken after all four buttons exist.
    adjustSize();
    connect(btnPos, &QToolButton::clicked, this, &TfrmSaleSideBar::openPosBeside);
    connect(btnHistory, &QToolButton::clicked, this, [] { OpenSaleHistory(); });
    connect(btnSearch, &QToolButton::clicked, this, [] { ShowSearch(qApp); });
    connect(btnReports, &QToolButton::clicked, this, [] { OpenSalesReports(); });
}

// The POS screen opens beside the bar (the bar asks for no feature).
void TfrmSaleSideBar::openPosBeside()
{
    // The callback receives the POS window and moves it to the bar's right edge: the bar's x plus
    // its frame width, at the bar's own top.
    zo::ui::ShowModuleWindow(Windows().frmPos, nullptr, [this](TSaleInvoiceFrm* pos) {
        zo::ui::PlaceWindow(pos, QPoint(x() + frameGeometry().width(), y()), this);
    });
}
