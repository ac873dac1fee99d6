#pragma once
// The main window: one toolbar across the top of the screen. Each module button drops down its
// menu of commands; each command opens a module's window through the module's export. The
// logged-in level decides which menus and commands can be used; while nobody is logged in only
// User Log In, Exit, About and Help can.

#include <QHash>
#include <QMainWindow>

#include <functional>

class QApplication;
class QMenu;
class QToolBar;
class QToolButton;
class TfrmAbout;

namespace zo::app {
class ConnectionOwner;
}

class TFrmToolBar : public QMainWindow {
    Q_OBJECT
public:
    // The commands of the program itself (System Settings, the report designer) work through the
    // program's connection.
    TFrmToolBar(QApplication* app, zo::app::ConnectionOwner& connection, QWidget* parent = nullptr);
    void setAboutBox(TfrmAbout* about) { m_about = about; }

    QToolBar* MainToolBar;
    QToolButton* tbSale;
    QToolButton* tbInventory;
    QToolButton* tbCustomer;
    QToolButton* tbFinance;
    QToolButton* tbUser;
    QToolButton* tbAdmin;
    QToolButton* tbExit;
    QToolButton* tbAbout;
    QToolButton* ToolButton3;

    // The menu whose top-level entries the buttons drop down; it is never shown as a menu bar.
    QMenu* MainMenu;
    QMenu* F1Sale1;
    QMenu* F2Inventory1;
    QMenu* F3Customer1;
    QMenu* F4Finance1;
    QMenu* F5User1;
    QMenu* F6Admin1;
    QAction* F10Exit1;
    QAction* F11About1;
    QWidget* HotKey1;
    bool FAllowClose = false;

    // A command of a menu by its entry name (POS, Stock, UserLogIn, ReportEditor1, ...).
    QAction* command(const QString& name) const { return m_commands.value(name); }
    // The toolbar button a function key stands for (F1..F6), or nullptr.
    QToolButton* buttonForKey(int key) const;
    // What a function key does while the window is active.
    void handleFunctionKey(int key);

    void EnableAllMenuButton();
    void DisableAllMenuButton();
    void SelectAccessMenus();
    void SelectAccessButtons();

    void UserLogInClick();
    void UserLogOutClick();
    void ExitClick();
    void AboutClick();
    void HelpClick();
    void SystemSettingsClick();
    void ReportEditorClick();

Q_SIGNALS:
    // Exit was confirmed: the program ends.
    void exitRequested();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QToolButton* addButton(const char* name, const QString& caption, const QString& hint, int image);
    QMenu* addMenu(const char* name, const QString& title);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const char* feature,
        std::function<void()> run);
    void buildMenus();
    void moduleButtonClick(QToolButton* button, bool refresh);
    void dropDown(QToolButton* button);
    bool sessionActive() const;
    // The state the window shows: the access rules for a session, the logged-out state without one.
    void refreshAccess();
    void applyLoggedInState();
    void applyLoggedOutState();

    QApplication* m_app;
    zo::app::ConnectionOwner& m_connection;
    TfrmAbout* m_about = nullptr;
    QList<QToolButton*> m_buttons; // index order; nullptr for the separators
    QHash<QString, QAction*> m_commands;
    QHash<QAction*, QString> m_commandFeature;
    QHash<QToolButton*, QMenu*> m_dropDowns;
    bool m_refreshing = false;
};
