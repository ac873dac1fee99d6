#pragma once
// System Settings: the workstation's connection in kv7.ini, the company record, document number
// prefixes, the pole display banner, the company logo, two printing and sale choices, and the
// Database Tool. The start-up form (before anybody logs in) shows only General and Database
// Tool; the menu form shows every tab, Database Tool only to those allowed it.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMovie;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace zo::app {
class ConnectionOwner;
struct ConnectionSettings;
}

class TfrmSystemSettings : public QDialog {
    Q_OBJECT
public:
    // The window reads and writes through the program's connection, and its connection test
    // switches it to the tested database.
    explicit TfrmSystemSettings(zo::app::ConnectionOwner& connection, QWidget* parent = nullptr);

    // The start-up form: hides Pole Display, Company and Others.
    void hideMenuTabs();
    // The menu form shows the Company or the Others tab.
    bool isMenuForm() const;
    bool isTabShown(QWidget* tab) const;

    QTabWidget* PageControl1;
    QWidget* tbsGeneral;
    QWidget* tbsPole;
    QWidget* tbsCompany;
    QWidget* tbsOthers;
    QWidget* tstDBTool;

    QCheckBox* ckbRemote;
    QLineEdit* edtServerName;
    QLineEdit* edtDBPath;
    QPushButton* btnBrowse;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QPushButton* btnTest;
    QWidget* Animate1;

    QLineEdit* edtBanner;

    QLineEdit* edtLine1;
    QLineEdit* edtLine2;
    QLineEdit* edtLine3;
    QLineEdit* edtLine4;
    QLineEdit* edtCompanyCode;
    QLineEdit* edtTagPriceHeader;
    QLineEdit* edtCompanyLogo;
    QPushButton* btnBrowseLogo;
    QPushButton* btnClearLogo;
    QLabel* imgCompanyLogoPreview;

    QLineEdit* edtPrefixDO;
    QLineEdit* edtPrefixCB;
    QLineEdit* edtPrefixCN;
    QLineEdit* edtPrefixDN;
    QLineEdit* edtPrefixOR;
    QLineEdit* edtPrefixInv;
    QLineEdit* edtPrefixAS;
    QCheckBox* cbxPrintTagPreview;
    QCheckBox* cbxAutoPromptLastPrice;

    QPlainTextEdit* mmoQuery;
    QPushButton* btnExecute;

    QPushButton* bbClose;
    QPushButton* bbCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildGeneral();
    QWidget* buildPole();
    QWidget* buildCompany();
    QWidget* buildOthers();
    QWidget* buildDBTool();
    QLineEdit* companyEdit(const char* column) const;

    // A shared setting through the program's connection; a refused write is shown here.
    QString readSetting(const QString& item) const;
    bool writeSetting(const QString& item, const QString& value);

    void formShow();
    void tabChanged(int index);
    void ckbRemoteClick();
    void btnBrowseClick();
    void btnBrowseLogoClick();
    void btnClearLogoClick();
    void loadLogoPreview(const QString& file);
    // The connection as the General tab's fields give it.
    zo::app::ConnectionSettings typedSettings() const;
    void btnTestClick();
    void bbCloseClick();
    void mmoQueryChange();
    void btnExecuteClick();
    void startAnimation();
    void stopAnimation();

    zo::app::ConnectionOwner& m_connection;
    QMovie* m_movie = nullptr;
    QLabel* m_movieLabel = nullptr;
    QProgressBar* m_busy = nullptr;
    // The database (server:path) the last Test Connection refused as of another release: OK
    // does not save it. A passed test clears it.
    QString m_refusedPath;
    bool m_shown = false;
    bool m_bannerLoaded = false;
};
