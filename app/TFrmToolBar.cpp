/*
 * Builds the main window: a fixed-height toolbar of module buttons, each popping up one submenu of
 * a main menu, plus Exit, About, Help and a logo. Access is applied in one place, refreshAccess,
 * which picks the logged-in or logged-out state from the session and enables, disables or hides
 * buttons, top entries and commands by their feature codes. It runs at construction, on each
 * activation, before Sale to Finance drop down and after a login. Function keys arrive through an
 * off-screen focus widget and the event filter. The window refuses to close until ExitClick allows
 * it.
 */
#include "app/TFrmToolBar.h"

#include "app/AppArt.h"
#include "app/ConnectionOwner.h"
#include "app/TfrmAbout.h"
#include "app/TfrmReportDesigner.h"
#include "app/TfrmSystemSettings.h"
#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/SharedSettings.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "foundation/binding/zoUsHeader.h"
#include "foundation/ui/SoundPlayer.h"
#include "foundation/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using namespace zo;
using zo::app::ToolImage;

namespace {

// The feature codes of the eight top-level entries and of the buttons with index 0..7.
const char* const kTopCodes[]
    = { "SALE", "INVENTORY", "CUSTOMER", "FINANCE", "USER", "ADMIN", "EXIT", "HELP" };

// The click sound of the module buttons, played before any refresh or drop-down.
void playOk()
{
    zo::ui::PlaySoundAsync(zo::SoundFile(QStringLiteral("OK.wav")));
}

} // namespace

// The flags ask only for a title, system menu and minimize button. Closing is also held back by
// closeEvent until ExitClick allows it.
TFrmToolBar::TFrmToolBar(QApplication* app, zo::app::ConnectionOwner& connection, QWidget* parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint)
    , m_app(app)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("FrmToolBar"));
    setWindowTitle(QStringLiteral("Zentoro Ver 3.0"));

    MainToolBar = new QToolBar(this);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setMovable(false);
    MainToolBar->setFloatable(false);
    MainToolBar->setIconSize(QSize(30, 30));
    MainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, MainToolBar);

    tbSale = addButton(
        "tbSale", QStringLiteral("F1-Sale"), QStringLiteral("Point of Sales"), int(ToolImage::Sale));
    tbInventory = addButton("tbInventory", QStringLiteral("F2-Inventory"), QStringLiteral("Stock Inventory "),
        int(ToolImage::Inventory));
    tbCustomer = addButton("tbCustomer", QStringLiteral("F3-Customer"), QStringLiteral("Customer Profile"),
        int(ToolImage::Customer));
    tbFinance = addButton("tbFinance", QStringLiteral("F4-Finance"), QStringLiteral("Finance & Account "),
        int(ToolImage::Finance));
    MainToolBar->addSeparator();
    // A null entry stands for each separator, so m_buttons runs Sale 0, Inventory 1, Customer 2,
    // Finance 3, null 4, User 5, Admin 6, null 7, Exit 8, About 9, Help 10.
    m_buttons << nullptr;
    tbUser = addButton(
        "tbUser", QStringLiteral("F5-User"), QStringLiteral("Log out / Log In "), int(ToolImage::User));
    tbAdmin = addButton(
        "tbAdmin", QStringLiteral("F6-Admin"), QStringLiteral("Administration "), int(ToolImage::Admin));
    MainToolBar->addSeparator();
    m_buttons << nullptr;
    tbExit = addButton(
        "tbExit", QStringLiteral("F10-Exit"), QStringLiteral("Leave the Application"), int(ToolImage::Exit));
    tbAbout = addButton(
        "tbAbout", QStringLiteral("F11-About"), QStringLiteral("About Zentoro"), int(ToolImage::About));
    ToolButton3 = addButton("ToolButton3", QStringLiteral("Help"), QString(), int(ToolImage::Help));

    // The logo panel on the right of the toolbar.
    auto* spacer = new QWidget(MainToolBar);
    // The expanding spacer takes the free width and pushes the logo to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    MainToolBar->addWidget(spacer);
    auto* logo = new QLabel(MainToolBar);
    logo->setObjectName(QStringLiteral("LogoPanel"));
    logo->setPixmap(zo::app::ProductPicture(48));
    MainToolBar->addWidget(logo);

    // Receives the function keys while the window is active; placed outside the visible area.
    HotKey1 = new QWidget(this);
    HotKey1->setObjectName(QStringLiteral("HotKey1"));
    // Strong focus lets it hold the keyboard focus that the NoFocus buttons never take; its key
    // presses reach eventFilter.
    HotKey1->setFocusPolicy(Qt::StrongFocus);
    HotKey1->setGeometry(-100, -100, 10, 10);
    HotKey1->installEventFilter(this);

    buildMenus();

    auto* central = new QWidget(this);
    // The zero-height central widget leaves the toolbar as the whole window, fixed at 60 pixels:
    // the 52-pixel buttons plus 8.
    central->setFixedHeight(0);
    setCentralWidget(central);
    setFixedHeight(52 + 8);

    // Sale to Finance refresh access before dropping down; User and Admin drop down with the state
    // they already have.
    connect(tbSale, &QToolButton::clicked, this, [this] { moduleButtonClick(tbSale, true); });
    connect(tbInventory, &QToolButton::clicked, this, [this] { moduleButtonClick(tbInventory, true); });
    connect(tbCustomer, &QToolButton::clicked, this, [this] { moduleButtonClick(tbCustomer, true); });
    connect(tbFinance, &QToolButton::clicked, this, [this] { moduleButtonClick(tbFinance, true); });
    connect(tbUser, &QToolButton::clicked, this, [this] { moduleButtonClick(tbUser, false); });
    connect(tbAdmin, &QToolButton::clicked, this, [this] { moduleButtonClick(tbAdmin, false); });
    connect(tbExit, &QToolButton::clicked, this, &TFrmToolBar::ExitClick);
    connect(tbAbout, &QToolButton::clicked, this, &TFrmToolBar::AboutClick);
    connect(ToolButton3, &QToolButton::clicked, this, &TFrmToolBar::HelpClick);

    // Created after a successful login.
    refreshAccess();
}

// image is an index into ToolImage, cast back for the icon. Each button is appended to m_buttons,
// so the order of calls fixes its index.
QToolButton* TFrmToolBar::addButton(const char* name, const QString& caption, const QString& hint, int image)
{
    auto* b = new QToolButton(MainToolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(zo::app::ToolIcon(ToolImage(image)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // 80 x 52, wider where the caption needs it.
    b->setFixedSize(std::max(80, b->sizeHint().width()), 52);
    b->setFocusPolicy(Qt::NoFocus);
    MainToolBar->addWidget(b);
    m_buttons << b;
    return b;
}

QMenu* TFrmToolBar::addMenu(const char* name, const QString& title)
{
    QMenu* m = MainMenu->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// feature decides when the command runs. With nullptr (the login commands) it stays out of
// m_commandFeature and runs without a session. An empty code needs a session, but
// SelectAccessMenus skips it, so its enabled state is set elsewhere. Any other code needs a
// session and is enabled by CheckFeatureAccess.
QAction* TFrmToolBar::addCommand(
    QMenu* menu, const char* name, const QString& caption, const char* feature, std::function<void()> run)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    m_commands.insert(a->objectName(), a);
    if (feature)
        m_commandFeature.insert(a, QString::fromLatin1(feature));
    connect(a, &QAction::triggered, this, [this, a, run] {
        // A command runs only while it can be used: enabled, and with a session unless it is
        // one of the login commands.
        if (!a->isEnabled() || (m_commandFeature.contains(a) && !sessionActive()))
            return;
        run();
    });
    return a;
}

void TFrmToolBar::buildMenus()
{
    // Holds the six module submenus and the Exit and About actions; the submenus are popped up
    // from their buttons through m_dropDowns.
    MainMenu = new QMenu(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    F1Sale1 = addMenu("F1Sale1", QStringLiteral("F1-Sale"));
    addCommand(F1Sale1, "POS", QStringLiteral("POS"), "POS", [this] { ZO_SL(ShowPos, m_app); });
    addCommand(F1Sale1, "Search", QStringLiteral("Search"), "SEARCH", [this] { ZO_SL(ShowSearch, m_app); });
    addCommand(F1Sale1, "SaleHistory", QStringLiteral("History"), "SALE_HISTORY",
        [this] { ZO_SL(ShowSaleHistory, m_app); });
    addCommand(F1Sale1, "SaleReports", QStringLiteral("Reports"), "SALE_REPORTS",
        [this] { ZO_SL(ShowSaleReport, m_app); });

    F2Inventory1 = addMenu("F2Inventory1", QStringLiteral("F2-Inventory"));
    addCommand(F2Inventory1, "Stock", QStringLiteral("Stock"), "STOCK", [this] { ZO_IN(ShowStock, m_app); });
    addCommand(
        F2Inventory1, "Return", QStringLiteral("Return"), "RETURN", [this] { ZO_IN(ShowReturn, m_app); });
    addCommand(F2Inventory1, "AddProd", QStringLiteral("Add Product"), "ADD_PROD",
        [this] { ZO_IN(ShowAdd, m_app); });
    addCommand(F2Inventory1, "EditProd", QStringLiteral("Edit Product"), "EDIT_PROD",
        [this] { ZO_IN(ShowEdit, m_app); });
    addCommand(
        F2Inventory1, "Vehicle", QStringLiteral("Vehicle"), "VEHICLE", [this] { ZO_IN(ShowVehicle, m_app); });
    addCommand(F2Inventory1, "Supplier", QStringLiteral("Supplier"), "SUPPLIER",
        [this] { ZO_IN(ShowSupplier, m_app); });
    addCommand(
        F2Inventory1, "Master", QStringLiteral("Master"), "MASTER", [this] { ZO_IN(ShowMaster, m_app); });
    addCommand(F2Inventory1, "InvReports", QStringLiteral("Reports"), "INV_REPORTS",
        [this] { ZO_IN(ShowInvReports, m_app); });

    F3Customer1 = addMenu("F3Customer1", QStringLiteral("F3-Customer"));
    addCommand(F3Customer1, "Customers", QStringLiteral("Customer"), "CUSTOMERS",
        [this] { ZO_CM(ShowCustomer, m_app); });
    addCommand(
        F3Customer1, "Payment", QStringLiteral("Payment"), "PAYMENT", [this] { ZO_CM(ShowPayment, m_app); });
    addCommand(F3Customer1, "CusHistory", QStringLiteral("History"), "CUS_HISTORY",
        [this] { ZO_CM(ShowCusHistory, m_app); });
    addCommand(F3Customer1, "CusReports", QStringLiteral("Reports"), "CUS_REPORTS",
        [this] { ZO_CM(ShowCusReports, m_app); });

    F4Finance1 = addMenu("F4Finance1", QStringLiteral("F4-Finance"));
    addCommand(
        F4Finance1, "Invoice", QStringLiteral("Invoice"), "INVOICE", [this] { ZO_FN(ShowInvoice, m_app); });
    addCommand(F4Finance1, "Statement", QStringLiteral("Statement"), "STATEMENT",
        [this] { ZO_FN(ShowStatement, m_app); });
    // This is built by hand, because addMenu adds to MainMenu, and Export must nest inside the
    // Finance submenu.
    QMenu* exportMenu = F4Finance1->addMenu(QStringLiteral("Export"));
    exportMenu->setObjectName(QStringLiteral("Export1"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("Export1"));
    // Export has no feature code of its own: it can be used whenever the Finance menu can.
    addCommand(exportMenu, "UBS", QStringLiteral("UBS"), "", [this] { ZO_FN(ShowUBS, m_app); });
    addCommand(exportMenu, "EMAS1", QStringLiteral("EMAS"), "", [this] { ZO_FN(ShowEMAS, m_app); });

    F5User1 = addMenu("F5User1", QStringLiteral("F5-User"));
    addCommand(F5User1, "UserLogIn", QStringLiteral("User Log In"), nullptr, [this] { UserLogInClick(); });
    addCommand(F5User1, "UserLogOut", QStringLiteral("User Log Out"), nullptr, [this] { UserLogOutClick(); });
    addCommand(F5User1, "ChangeUserPassword", QStringLiteral("Change Password"), "",
        [this] { ZO_SC(ChangePassword, m_app); });

    F6Admin1 = addMenu("F6Admin1", QStringLiteral("F6-Admin"));
    addCommand(F6Admin1, "UserManager2", QStringLiteral("User Manager"), "USER_MANAGER",
        [this] { ZO_US(UserManager, m_app); });
    addCommand(F6Admin1, "PermissionManager1", QStringLiteral("Permission Manager"), "PERMISSION_MANAGER",
        [this] { ZO_SC(Permission, m_app); });
    addCommand(F6Admin1, "UserLevel1", QStringLiteral("User Level"), "USER_LEVEL",
        [this] { ZO_SC(UserLevel, m_app); });
    addCommand(
        F6Admin1, "EventLog1", QStringLiteral("Event Log"), "EVENT_LOG", [this] { ZO_SC(EventLog, m_app); });
    addCommand(F6Admin1, "SystemSettings1", QStringLiteral("System Settings"), "SYSTEM_SETTINGS",
        [this] { SystemSettingsClick(); });
    addCommand(F6Admin1, "ReportEditor1", QStringLiteral("Report Editor"), "REPORT_EDITOR",
        [this] { ReportEditorClick(); });

    // These are plain actions outside m_commands, so the logged-out state's loop that disables
    // commands does not reach them.
    F10Exit1 = MainMenu->addAction(QStringLiteral("F10-Exit"));
    F10Exit1->setObjectName(QStringLiteral("F10Exit1"));
    F11About1 = MainMenu->addAction(QStringLiteral("F11-About"));
    F11About1->setObjectName(QStringLiteral("F11About1"));

    connect(F10Exit1, &QAction::triggered, this, [this] {
        if (F10Exit1->isEnabled())
            ExitClick();
    });
    connect(F11About1, &QAction::triggered, this, [this] {
        if (F11About1->isEnabled())
            AboutClick();
    });

    // Exit, About and Help have no entry, so dropDown ignores them.
    m_dropDowns = { { tbSale, F1Sale1 }, { tbInventory, F2Inventory1 }, { tbCustomer, F3Customer1 },
        { tbFinance, F4Finance1 }, { tbUser, F5User1 }, { tbAdmin, F6Admin1 } };
}

// The order matches kTopCodes: entry i is checked against code i, so F10Exit1 takes EXIT and
// F11About1 takes HELP.
static QList<QAction*> topEntries(const TFrmToolBar* w)
{
    return { w->F1Sale1->menuAction(), w->F2Inventory1->menuAction(), w->F3Customer1->menuAction(),
        w->F4Finance1->menuAction(), w->F5User1->menuAction(), w->F6Admin1->menuAction(), w->F10Exit1,
        w->F11About1 };
}

// The address test comes first, and && stops there, so GetSessionUserID is never called when the
// binding has no address for it.
bool TFrmToolBar::sessionActive() const
{
    // Without zoSecurity nobody can be logged in; asking through the binding would only say so.
    return zoSc::binding().address("GetSessionUserID") && !ZO_SC(GetSessionUserID).isEmpty();
}

void TFrmToolBar::EnableAllMenuButton()
{
    for (QAction* a : topEntries(this))
        a->setEnabled(true);
    // Indices 0 to 7 are the six module buttons and two null separator entries, which the test
    // skips; Exit, About and Help keep their state.
    for (int i = 0; i <= 7; ++i)
        if (QToolButton* b = m_buttons.value(i))
            b->setEnabled(true);
}

void TFrmToolBar::DisableAllMenuButton()
{
    for (int i = 0; i <= 7; ++i)
        if (QToolButton* b = m_buttons.value(i))
            b->setEnabled(false);
}

// Each top entry is shown and enabled only when its code is granted; for example, a refused
// FINANCE hides the Finance entry. Commands with a non-empty code are then enabled by their own
// check, while empty-code and login commands keep their state.
void TFrmToolBar::SelectAccessMenus()
{
    const QList<QAction*> tops = topEntries(this);
    for (int i = 0; i < tops.size(); ++i) {
        const bool allowed = ZO_SC(CheckFeatureAccess, QString::fromLatin1(kTopCodes[i]));
        tops[i]->setVisible(allowed);
        tops[i]->setEnabled(allowed);
    }
    for (auto it = m_commandFeature.cbegin(); it != m_commandFeature.cend(); ++it)
        if (!it.value().isEmpty())
            it.key()->setEnabled(ZO_SC(CheckFeatureAccess, it.value()));
}

void TFrmToolBar::SelectAccessButtons()
{
    // The buttons are paired with kTopCodes by position, so tbExit is checked against EXIT and
    // tbAbout against HELP.
    QToolButton* const buttons[]
        = { tbSale, tbInventory, tbCustomer, tbFinance, tbUser, tbAdmin, tbExit, tbAbout };
    for (int i = 0; i < 8; ++i)
        buttons[i]->setEnabled(ZO_SC(CheckFeatureAccess, QString::fromLatin1(kTopCodes[i])));
    ToolButton3->setEnabled(true);
}

// Everything is enabled first so the two Select calls can only narrow it. The login, logout and
// password commands and Export, which SelectAccessMenus skips, are set afterwards. Export reads
// the Finance entry's state, so it must follow SelectAccessMenus.
void TFrmToolBar::applyLoggedInState()
{
    EnableAllMenuButton();
    SelectAccessMenus();
    SelectAccessButtons();
    command(QStringLiteral("UserLogIn"))->setEnabled(false);
    command(QStringLiteral("UserLogOut"))->setEnabled(true);
    command(QStringLiteral("ChangeUserPassword"))->setEnabled(true);
    // Export can be used whenever the Finance menu can.
    const bool finance = F4Finance1->menuAction()->isEnabled();
    command(QStringLiteral("UBS"))->setEnabled(finance);
    command(QStringLiteral("EMAS1"))->setEnabled(finance);
}

// Only the enabled state is reset, so entries hidden by an earlier refused code stay hidden. The
// User entry is made visible again so that User Log In stays reachable.
void TFrmToolBar::applyLoggedOutState()
{
    // No feature is asked: nobody is logged in, and every code would answer so.
    DisableAllMenuButton();
    tbUser->setEnabled(true);
    tbExit->setEnabled(true);
    tbAbout->setEnabled(true);
    ToolButton3->setEnabled(true);
    const QList<QAction*> tops = topEntries(this);
    for (QAction* a : tops)
        a->setEnabled(false);
    F5User1->menuAction()->setEnabled(true);
    F5User1->menuAction()->setVisible(true);
    F10Exit1->setEnabled(true);
    F11About1->setEnabled(true);
    // Every command is disabled, Log Out and Change Password included, before Log In alone is
    // enabled again.
    for (QAction* a : std::as_const(m_commands))
        a->setEnabled(false);
    command(QStringLiteral("UserLogIn"))->setEnabled(true);
}

void TFrmToolBar::refreshAccess()
{
    // A nested call made while a refresh runs returns at once, so only the outer call applies the
    // state.
    if (m_refreshing)
        return;
    m_refreshing = true;
    if (sessionActive())
        applyLoggedInState();
    else
        applyLoggedOutState();
    m_refreshing = false;
}

void TFrmToolBar::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Stretches the window across its screen's free area and moves it to the area's top-left. With
    // a 1920-pixel area and 8 pixels of frame on each side, the client gets 1920 - 16 = 1904, so
    // the framed window is exactly 1920 wide.
    if (const QScreen* s = screen()) {
        // The width of the free area, its frame included.
        const QRect g = s->availableGeometry();
        resize(g.width() - (frameGeometry().width() - width()), height());
        zo::ui::PlaceWindow(this, g.topLeft());
    }
    // Each showing starts out refusing to close again.
    FAllowClose = false;
}

void TFrmToolBar::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Whenever the window comes to the front, access is recomputed from the current session, and
    // HotKey1 takes the focus so the function keys reach eventFilter.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshAccess();
        HotKey1->setFocus();
    }
}

void TFrmToolBar::closeEvent(QCloseEvent* e)
{
    // Only ExitClick sets FAllowClose, so every other close request is ignored.
    if (FAllowClose)
        e->accept();
    else
        e->ignore();
}

QToolButton* TFrmToolBar::buttonForKey(int key) const
{
    // F1 to F6 map to the module buttons; F10 and F11 have no drop-down and are handled
    // separately.
    switch (key) {
    case Qt::Key_F1:
        return tbSale;
    case Qt::Key_F2:
        return tbInventory;
    case Qt::Key_F3:
        return tbCustomer;
    case Qt::Key_F4:
        return tbFinance;
    case Qt::Key_F5:
        return tbUser;
    case Qt::Key_F6:
        return tbAdmin;
    default:
        return nullptr;
    }
}

void TFrmToolBar::handleFunctionKey(int key)
{
    // A key whose button is disabled does nothing, just as a click could not.
    if (QToolButton* b = buttonForKey(key)) {
        if (b->isEnabled())
            dropDown(b);
    } else if (key == Qt::Key_F10) {
        if (tbExit->isEnabled())
            ExitClick();
    } else if (key == Qt::Key_F11) {
        if (tbAbout->isEnabled())
            AboutClick();
    }
}

void TFrmToolBar::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Only F1 to F6, F10 and F11 are taken here; F7 to F9 and all other keys go on to QMainWindow.
    if ((key >= Qt::Key_F1 && key <= Qt::Key_F6) || key == Qt::Key_F10 || key == Qt::Key_F11) {
        handleFunctionKey(key);
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool TFrmToolBar::eventFilter(QObject* watched, QEvent* e)
{
    // Every key press on HotKey1 is handed to keyPressEvent and consumed here; keys that are not
    // function keys go on to QMainWindow from there.
    if (watched == HotKey1 && e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFrmToolBar::moduleButtonClick(QToolButton* button, bool refresh)
{
    playOk();
    // The commands keep what the access rules gave them; nothing the level disabled comes back.
    if (refresh)
        refreshAccess();
    // The test follows the refresh, so a button whose access was withdrawn meanwhile stays closed.
    if (button->isEnabled())
        dropDown(button);
}

void TFrmToolBar::dropDown(QToolButton* button)
{
    // The menu opens just below the button's bottom-left corner.
    if (QMenu* m = m_dropDowns.value(button))
        m->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TFrmToolBar::UserLogInClick()
{
    // A refused or cancelled login leaves the state unchanged.
    if (!ZO_SC(ShowLogin, m_app))
        return;
    refreshAccess();
}

void TFrmToolBar::UserLogOutClick()
{
    if (SoundMessageDlg(QStringLiteral("Do you want to log out ?"), MsgKind::Warning, mbYes | mbCancel)
        != mrYes)
        return;
    // The logged-out state is applied directly, since the session has just ended.
    ZO_SC(Logout);
    applyLoggedOutState();
}

void TFrmToolBar::ExitClick()
{
    if (SoundMessageDlg(
            QStringLiteral("Do you want to logout and quit ?"), MsgKind::Warning, mbYes | mbCancel)
        != mrYes)
        return;
    if (sessionActive())
        ZO_SC(Logout);
    // FAllowClose must be set before close(), or closeEvent ignores the request; RunProgram
    // connects exitRequested to QCoreApplication::quit.
    FAllowClose = true;
    close();
    Q_EMIT exitRequested();
}

void TFrmToolBar::AboutClick()
{
    // m_about is the box given by setAboutBox; without one, a temporary box is built and shown
    // modally.
    if (m_about) {
        m_about->exec();
        return;
    }
    TfrmAbout about(this);
    about.exec();
}

void TFrmToolBar::HelpClick()
{
    // The page is help/index.html under AppFolder, or under the current folder when AppFolder is
    // empty. It is opened at its Welcome anchor by the desktop's handler for local files.
    const QString file = QDir(AppFolder.isEmpty() ? QDir::currentPath() : AppFolder)
                             .filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(file)) {
        SoundMessageDlg(QStringLiteral("The help file %1 cannot be found.").arg(file), MsgKind::Error, mbOK);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(QStringLiteral("Welcome"));
    if (!QDesktopServices::openUrl(url))
        SoundMessageDlg(
            QStringLiteral("No web browser was found to show the help file %1. Open it with a browser "
                           "of your choice.")
                .arg(file),
            MsgKind::Warning, mbOK);
}

void TFrmToolBar::SystemSettingsClick()
{
    // The same ConnectionOwner is passed, so a database switch made in the settings is what later
    // connection() calls return.
    TfrmSystemSettings frm(m_connection, this);
    frm.exec();
}

void TFrmToolBar::ReportEditorClick()
{
    // The designer gets the report path and login that the start-up connection loop stored in the
    // globals. It also gets the COMPANY_LOGO setting, read through the current connection, or
    // empty when none is open.
    TfrmReportDesigner designer(this);
    designer.setVariable(QStringLiteral("DBPath"), ReportDBPath);
    designer.setVariable(QStringLiteral("DBUserID"), DatabaseUser);
    designer.setVariable(QStringLiteral("DBPassword"), DatabasePassword);
    ZoConnection* db = m_connection.connection();
    designer.setVariable(
        QStringLiteral("CompanyLogo"), db ? GetSetting(*db, QStringLiteral("COMPANY_LOGO")) : QString());
    designer.exec();
}
