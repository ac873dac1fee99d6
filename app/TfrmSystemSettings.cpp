/*
 * Implements the settings dialog, whose five tabs cover the database connection, the pole banner,
 * company details, other options and a SQL tool. formShow fills the fields once, on the first
 * show. The connection fields come from the stored connection settings; the other fields are read
 * from the database and ini only in menu mode, which is when the Company or Others tab is visible.
 * OK checks and writes the connection settings, then the banner and company data of visible tabs,
 * and accepts only if no checked write failed. Test Connection reconnects the shared
 * ConnectionOwner, and in menu mode it either keeps the tested database or restores the running
 * one.
 */
#include "app/TfrmSystemSettings.h"

#include "app/ConnectionOwner.h"
#include "app/core/SystemSettingsLogic.h"
#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::app;

TfrmSystemSettings::TfrmSystemSettings(ConnectionOwner& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmSystemSettings"));
    setWindowTitle(QStringLiteral("System Settings"));

    // Each build function creates its page and also sets the member pointers for that page's
    // widgets.
    PageControl1 = ui::Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(tbsGeneral = buildGeneral(), QStringLiteral("General"));
    PageControl1->addTab(tbsPole = buildPole(), QStringLiteral("Pole Display"));
    PageControl1->addTab(tbsCompany = buildCompany(), QStringLiteral("Company"));
    PageControl1->addTab(tbsOthers = buildOthers(), QStringLiteral("Others"));
    PageControl1->addTab(tstDBTool = buildDBTool(), QStringLiteral("Database Tool"));

    bbClose = ui::Named(new QPushButton(QStringLiteral("&OK"), this), "bbClose");
    bbClose->setDefault(true);
    bbCancel = ui::Named(new QPushButton(QStringLiteral("&Cancel"), this), "bbCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbClose);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    setFixedSize(538, 364);
    zo::ui::CentreOnScreen(this);

    // The connections are made only after every build function has run, because those functions
    // create the widgets these pointers name.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmSystemSettings::tabChanged);
    connect(ckbRemote, &QCheckBox::clicked, this, &TfrmSystemSettings::ckbRemoteClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmSystemSettings::btnBrowseClick);
    // Test Connection is usable only while a database path is typed.
    connect(edtDBPath, &QLineEdit::textChanged, this,
        [this] { btnTest->setEnabled(!edtDBPath->text().isEmpty()); });
    connect(btnTest, &QPushButton::clicked, this, &TfrmSystemSettings::btnTestClick);
    connect(btnBrowseLogo, &QPushButton::clicked, this, &TfrmSystemSettings::btnBrowseLogoClick);
    connect(btnClearLogo, &QPushButton::clicked, this, &TfrmSystemSettings::btnClearLogoClick);
    connect(mmoQuery, &QPlainTextEdit::textChanged, this, &TfrmSystemSettings::mmoQueryChange);
    connect(btnExecute, &QPushButton::clicked, this, &TfrmSystemSettings::btnExecuteClick);
    connect(bbClose, &QPushButton::clicked, this, &TfrmSystemSettings::bbCloseClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmSystemSettings::buildGeneral()
{
    auto* page = ui::Named(new QWidget, "tbsGeneral");
    auto* group = ui::Named(new QGroupBox(QStringLiteral("Database"), page), "grpDatabase");
    ckbRemote = ui::Named(new QCheckBox(QStringLiteral("Remote Server Name:"), group), "ckbRemote");
    edtServerName = ui::Named(new QLineEdit(group), "edtServerName");
    // The server name starts disabled; formShow and ckbRemoteClick enable it only while the remote
    // box is checked.
    edtServerName->setEnabled(false);
    edtDBPath = ui::Named(new QLineEdit(group), "edtDBPath");
    btnBrowse = ui::Named(new QPushButton(QStringLiteral("&Browse"), group), "btnBrowse");
    edtUserName = ui::Named(new QLineEdit(group), "edtUserName");
    edtPassword = ui::Named(new QLineEdit(group), "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    btnTest = ui::Named(new QPushButton(QStringLiteral("&Test Connection"), group), "btnTest");
    btnTest->setEnabled(false);

    // The animation beside Test Connection: Server.gif of the application folder when there is
    // one, otherwise a busy bar.
    Animate1 = ui::Named(new QWidget(group), "Animate1");
    // The stack shows one page at a time, either the movie label or an endless busy bar;
    // startAnimation picks which one.
    auto* stack = new QStackedLayout(Animate1);
    m_movieLabel = new QLabel(Animate1);
    m_busy = new QProgressBar(Animate1);
    // A range of 0 to 0 makes the bar show busy motion with no value.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    stack->addWidget(m_movieLabel);
    stack->addWidget(m_busy);
    Animate1->setFixedSize(120, 40);
    // It stays hidden until startAnimation shows it during a connection test.
    Animate1->hide();

    auto* grid = new QGridLayout(group);
    grid->addWidget(ckbRemote, 0, 0);
    grid->addWidget(edtServerName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Database Path:"), group), 1, 0);
    grid->addWidget(edtDBPath, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User Name:"), group), 2, 0);
    grid->addWidget(edtUserName, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), group), 3, 0);
    grid->addWidget(edtPassword, 3, 1, 1, 2);
    grid->addWidget(btnTest, 4, 1, Qt::AlignLeft);
    grid->addWidget(Animate1, 4, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TfrmSystemSettings::buildPole()
{
    auto* page = ui::Named(new QWidget, "tbsPole");
    edtBanner = ui::Named(new QLineEdit(page), "edtBanner");
    edtBanner->setMaxLength(255);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Scrolling Banner:"), edtBanner);
    return page;
}

QWidget* TfrmSystemSettings::buildCompany()
{
    auto* page = ui::Named(new QWidget, "tbsCompany");
    edtLine1 = ui::Named(new QLineEdit(page), "edtLine1");
    edtLine2 = ui::Named(new QLineEdit(page), "edtLine2");
    edtLine3 = ui::Named(new QLineEdit(page), "edtLine3");
    edtLine4 = ui::Named(new QLineEdit(page), "edtLine4");
    edtCompanyCode = ui::Named(new QLineEdit(page), "edtCompanyCode");
    edtTagPriceHeader = ui::Named(new QLineEdit(page), "edtTagPriceHeader");
    edtCompanyLogo = ui::Named(new QLineEdit(page), "edtCompanyLogo");
    btnBrowseLogo = ui::Named(new QPushButton(QStringLiteral("&Browse"), page), "btnBrowseLogo");
    btnClearLogo = ui::Named(new QPushButton(QStringLiteral("C&lear"), page), "btnClearLogo");
    imgCompanyLogoPreview = ui::Named(new QLabel(page), "imgCompanyLogoPreview");
    imgCompanyLogoPreview->setFixedSize(120, 90);
    imgCompanyLogoPreview->setFrameShape(QFrame::StyledPanel);
    imgCompanyLogoPreview->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Line 1"), edtLine1);
    form->addRow(QStringLiteral("Line 2"), edtLine2);
    form->addRow(QStringLiteral("Line 3"), edtLine3);
    form->addRow(QStringLiteral("Line 4"), edtLine4);
    form->addRow(QStringLiteral("Company Code"), edtCompanyCode);
    form->addRow(QStringLiteral("Tag Price Header"), edtTagPriceHeader);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(edtCompanyLogo);
    logoRow->addWidget(btnBrowseLogo);
    logoRow->addWidget(btnClearLogo);
    form->addRow(QStringLiteral("Company Logo"), logoRow);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addWidget(imgCompanyLogoPreview, 0, Qt::AlignBottom);
    return page;
}

QWidget* TfrmSystemSettings::buildOthers()
{
    auto* page = ui::Named(new QWidget, "tbsOthers");
    auto* prefixes = ui::Named(new QGroupBox(QStringLiteral("Number Prefix"), page), "grpNumberPrefix");
    edtPrefixDO = ui::Named(new QLineEdit(prefixes), "edtPrefixDO");
    edtPrefixCB = ui::Named(new QLineEdit(prefixes), "edtPrefixCB");
    edtPrefixCN = ui::Named(new QLineEdit(prefixes), "edtPrefixCN");
    edtPrefixDN = ui::Named(new QLineEdit(prefixes), "edtPrefixDN");
    edtPrefixOR = ui::Named(new QLineEdit(prefixes), "edtPrefixOR");
    edtPrefixInv = ui::Named(new QLineEdit(prefixes), "edtPrefixInv");
    edtPrefixAS = ui::Named(new QLineEdit(prefixes), "edtPrefixAS");
    auto* grid = new QGridLayout(prefixes);
    const std::pair<const char*, QLineEdit*> rows[] = {
        { "DO", edtPrefixDO },
        { "Cash Bill", edtPrefixCB },
        { "Credit Note", edtPrefixCN },
        { "Debit Note", edtPrefixDN },
        { "Official Receipt", edtPrefixOR },
        { "Invoice ", edtPrefixInv },
        { "Account Statement", edtPrefixAS },
    };
    int i = 0;
    for (const auto& [caption, edit] : rows) {
        // The prefixes go two per row: entry i takes grid row i / 2, with its label in column (i %
        // 2) * 2 and its edit one column to the right. For example, Credit Note (i = 2) lands in
        // row 1, columns 0 and 1, and Account Statement (i = 6) sits alone in row 3.
        grid->addWidget(new QLabel(QString::fromLatin1(caption), prefixes), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    auto* stock = ui::Named(new QGroupBox(QStringLiteral("Stock"), page), "grpStock");
    cbxPrintTagPreview
        = ui::Named(new QCheckBox(QStringLiteral("Show Preview first when Print Tag in Stock"), stock),
            "cbxPrintTagPreview");
    (new QVBoxLayout(stock))->addWidget(cbxPrintTagPreview);
    auto* sales = ui::Named(new QGroupBox(QStringLiteral("Sales"), page), "grpSales");
    cbxAutoPromptLastPrice
        = ui::Named(new QCheckBox(QStringLiteral("Auto-prompt last price sold to selected customer"), sales),
            "cbxAutoPromptLastPrice");
    // The box starts checked, but formShow replaces this from the stored setting in menu mode.
    cbxAutoPromptLastPrice->setChecked(true);
    (new QVBoxLayout(sales))->addWidget(cbxAutoPromptLastPrice);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(prefixes);
    layout->addWidget(stock);
    layout->addWidget(sales);
    layout->addStretch();
    return page;
}

QWidget* TfrmSystemSettings::buildDBTool()
{
    auto* page = ui::Named(new QWidget, "tstDBTool");
    auto* caution = ui::Named(new QGroupBox(QStringLiteral("CAUTION!!!"), page), "grpCaution");
    auto* text = new QLabel(
        QStringLiteral(
            "This feature will make permanent changes to your database and might cause LOSS of DATA if "
            "misused or used without care. You are not advisable to use this feature without the guides "
            "or instructions from Vathrel's authorized and trained support personnels."),
        caution);
    text->setWordWrap(true);
    (new QVBoxLayout(caution))->addWidget(text);
    mmoQuery = ui::Named(new QPlainTextEdit(page), "mmoQuery");
    btnExecute = ui::Named(new QPushButton(QStringLiteral("E&xecute"), page), "btnExecute");
    // Execute stays disabled until mmoQueryChange sees some text.
    btnExecute->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caution);
    layout->addWidget(new QLabel(QStringLiteral("SQL Query:"), page));
    layout->addWidget(mmoQuery, 1);
    layout->addWidget(btnExecute, 0, Qt::AlignRight);
    return page;
}

void TfrmSystemSettings::hideMenuTabs()
{
    // Hiding these three tabs makes isMenuForm false. formShow then skips the database and ini
    // reads, and OK writes only the connection settings.
    for (QWidget* tab : { tbsPole, tbsCompany, tbsOthers })
        PageControl1->setTabVisible(PageControl1->indexOf(tab), false);
}

bool TfrmSystemSettings::isTabShown(QWidget* tab) const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(tab));
}

// Menu mode depends only on the Company and Others tabs; a visible Pole tab alone does not count.
bool TfrmSystemSettings::isMenuForm() const
{
    return isTabShown(tbsCompany) || isTabShown(tbsOthers);
}

QLineEdit* TfrmSystemSettings::companyEdit(const char* column) const
{
    // Company column names map to their edits through pointers to members, so one static table
    // serves every instance. Matching is exact and case-sensitive, and an unknown column gives
    // nullptr, which callers skip.
    static const std::pair<const char*, QLineEdit * TfrmSystemSettings::*> map[] = {
        { "LINE1", &TfrmSystemSettings::edtLine1 },
        { "LINE2", &TfrmSystemSettings::edtLine2 },
        { "LINE3", &TfrmSystemSettings::edtLine3 },
        { "LINE4", &TfrmSystemSettings::edtLine4 },
        { "COMPANY_CODE", &TfrmSystemSettings::edtCompanyCode },
        { "TAG_PRICE_HEADER", &TfrmSystemSettings::edtTagPriceHeader },
        { "DO_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixDO },
        { "CASH_BILL_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixCB },
        { "CREDIT_NOTE_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixCN },
        { "DEBIT_NOTE_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixDN },
        { "OFFICIAL_RECEIPT_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixOR },
        { "INVOICE_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixInv },
        { "STATEMENT_NUMBER_PREFIX", &TfrmSystemSettings::edtPrefixAS },
    };
    for (const auto& [name, member] : map)
        if (qstrcmp(name, column) == 0)
            return this->*member;
    return nullptr;
}

void TfrmSystemSettings::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown limits formShow to the first show, so hiding the dialog and showing it again keeps
    // what was typed.
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void TfrmSystemSettings::formShow()
{
    const ConnectionSettings s = ReadConnectionSettings();
    // The remote box is checked exactly when a server name is stored, and Browse is usable only
    // for a local path.
    ckbRemote->setChecked(!s.serverName.isEmpty());
    edtServerName->setText(s.serverName);
    edtServerName->setEnabled(!s.serverName.isEmpty());
    btnBrowse->setEnabled(s.serverName.isEmpty());
    edtDBPath->setText(s.dbPath);
    edtUserName->setText(s.userName);
    edtPassword->setText(s.password);
    btnTest->setEnabled(!s.dbPath.isEmpty());

    // Outside menu mode only the connection fields are filled.
    if (!isMenuForm())
        return;
    PageControl1->setTabVisible(
        PageControl1->indexOf(tstDBTool), ZO_SC(CheckFeatureAccess, QStringLiteral("DATABASE_TOOL")));
    CompanyRecord company;
    // When the company record cannot be read, the company edits keep their empty text.
    if (ReadCompany(m_connection.connection(), company)) {
        for (const CompanyColumn& col : kCompanyColumns)
            if (QLineEdit* edit = companyEdit(col.column))
                edit->setText(company.value(QString::fromLatin1(col.column)));
    }
    cbxPrintTagPreview->setChecked(
        ReadIniBool(QStringLiteral("STOCK"), QStringLiteral("PRINT_TAG_SHOW_PREVIEW")));
    cbxAutoPromptLastPrice->setChecked(
        readSetting(QStringLiteral("AUTO_PROMPT_CUSTOMER_LAST_PRICE")) != QLatin1String("0"));
    const QString logo = readSetting(QStringLiteral("COMPANY_LOGO"));
    edtCompanyLogo->setText(logo);
    if (!logo.isEmpty())
        loadLogoPreview(logo);
    // This loads the banner when the dialog opens already on the Pole tab, a case currentChanged
    // never reports. m_shown is already true here, so the check in tabChanged passes.
    tabChanged(PageControl1->currentIndex());
}

QString TfrmSystemSettings::readSetting(const QString& item) const
{
    ZoConnection* db = m_connection.connection();
    // With no open connection, every setting reads as empty.
    return db ? GetSetting(*db, item) : QString();
}

bool TfrmSystemSettings::writeSetting(const QString& item, const QString& value)
{
    ZoConnection* db = m_connection.connection();
    if (!db)
        return false;
    const SettingWrite w = SetSetting(*db, item, value);
    // A failed write shows its problem text as a warning, and the caller gets w.ok().
    if (!w)
        SoundMessageDlg(w.problem, MsgKind::Warning, mbOK, 0);
    return w.ok();
}

void TfrmSystemSettings::tabChanged(int index)
{
    // The banner is read when its tab is first shown, so that what the user typed survives a
    // change of tab; OK writes it only once it has been read.
    if (PageControl1->widget(index) == tbsPole && !m_bannerLoaded && m_shown) {
        // The m_shown check keeps this read from running before formShow has filled the dialog.
        edtBanner->setText(readSetting(QStringLiteral("POLE_BANNER")));
        m_bannerLoaded = true;
    }
}

void TfrmSystemSettings::ckbRemoteClick()
{
    const bool remote = ckbRemote->isChecked();
    edtServerName->setEnabled(remote);
    btnBrowse->setEnabled(!remote);
    if (!remote)
        edtServerName->clear();
}

void TfrmSystemSettings::btnBrowseClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), edtDBPath->text(),
        QStringLiteral("Zentoro database files (*.gdb *.GDB *.fdb *.FDB)"));
    if (!file.isEmpty())
        edtDBPath->setText(file);
}

void TfrmSystemSettings::btnBrowseLogoClick()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), edtCompanyLogo->text(), QStringLiteral("Graphic File (*.bmp *.BMP)"));
    if (file.isEmpty())
        return;
    edtCompanyLogo->setText(file);
    loadLogoPreview(file);
}

void TfrmSystemSettings::btnClearLogoClick()
{
    edtCompanyLogo->clear();
    imgCompanyLogoPreview->clear();
}

void TfrmSystemSettings::loadLogoPreview(const QString& file)
{
    const QPixmap pm(file);
    // A file that does not load as an image clears the preview instead of leaving the previous
    // logo on show.
    if (pm.isNull()) {
        imgCompanyLogoPreview->clear();
        return;
    }
    // The logo is scaled into the 120 by 90 label, keeping its aspect ratio; for example, a 600 by
    // 300 image becomes 120 by 60.
    imgCompanyLogoPreview->setPixmap(
        pm.scaled(imgCompanyLogoPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmSystemSettings::startAnimation()
{
    // The cast relies on buildGeneral having given Animate1 a QStackedLayout.
    auto* stack = static_cast<QStackedLayout*>(Animate1->layout());
    const QString gif = AppFolder + QStringLiteral("/Server.gif");
    // The movie is created once, the first time the gif exists, and later tests reuse it. A gif
    // that is not valid falls back to the busy bar.
    if (!m_movie && QFileInfo::exists(gif)) {
        m_movie = new QMovie(gif, QByteArray(), this);
        m_movieLabel->setMovie(m_movie);
    }
    if (m_movie && m_movie->isValid()) {
        stack->setCurrentWidget(m_movieLabel);
        m_movie->start();
    } else {
        stack->setCurrentWidget(m_busy);
    }
    Animate1->show();
    // Pending events are processed here so the animation is painted before the blocking connect.
    // User input is excluded, so no click is handled in the middle of the test.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSystemSettings::stopAnimation()
{
    if (m_movie)
        m_movie->stop();
    Animate1->hide();
}

ConnectionSettings TfrmSystemSettings::typedSettings() const
{
    ConnectionSettings s;
    s.serverName = edtServerName->text();
    s.dbPath = edtDBPath->text();
    s.userName = edtUserName->text();
    s.password = edtPassword->text();
    return s;
}

void TfrmSystemSettings::btnTestClick()
{
    // The path tested is built from the typed fields, not from the stored settings.
    const QString path = typedSettings().fullPath();
    const bool menuForm = isMenuForm();
    // What the running program is connected with, to go back to when the test fails.
    const QString runningPath = m_connection.databasePath();
    const QString runningUser = DatabaseUser;
    const QString runningPassword = DatabasePassword;

    // The typed credentials replace the global DatabaseUser and DatabasePassword before
    // connecting; the failure path below restores the saved ones in menu mode.
    DatabaseUser = edtUserName->text();
    DatabasePassword = edtPassword->text();

    startAnimation();
    // A database of another schema is refused here as at start-up (its message has been shown):
    // the test has not passed, and the program stays on the database it runs on.
    const ConnectResult result = m_connection.connectTo(path, DatabaseUser, DatabasePassword);
    const bool passed = result == ConnectResult::Connected;
    // A refused path is remembered so OK can refuse to save it. A later pass clears it, while a
    // plain failure leaves an earlier refusal in place.
    if (result == ConnectResult::SchemaMismatch)
        m_refusedPath = path;
    else if (passed)
        m_refusedPath.clear();
    if (passed)
        SoundMessageDlg(QStringLiteral("Connection Test PASSED!"), MsgKind::Information, mbOK);
    else
        SoundMessageDlg(QStringLiteral("Connection Test FAILED!"), MsgKind::Warning, mbOK);
    stopAnimation();
    // The test connection is closed after every test, whatever the mode.
    m_connection.disconnect();

    // Outside menu mode the program stays disconnected, and the globals keep the typed
    // credentials.
    if (!menuForm)
        return;
    if (passed) {
        // The program now runs on the tested database; its report path follows.
        m_connection.connectTo(path, DatabaseUser, DatabasePassword);
        ReportDBPath = path;
        return;
    }
    // On failure the previous credentials are put back and the running database is reopened. If
    // nothing was open before, runningPath is empty and no reconnect is tried.
    DatabaseUser = runningUser;
    DatabasePassword = runningPassword;
    if (!runningPath.isEmpty()
        && m_connection.connectTo(runningPath, runningUser, runningPassword) != ConnectResult::Connected)
        SoundMessageDlg(
            QStringLiteral("The connection to the database '%1' could not be restored!").arg(runningPath),
            MsgKind::Error, mbOK);
}

void TfrmSystemSettings::bbCloseClick()
{
    // close stays true until a write fails. Validation problems instead return at once, before
    // anything is written.
    bool close = true;
    if (edtDBPath->text().isEmpty()) {
        SoundMessageDlg(QStringLiteral("Database path cannot be blank!"), MsgKind::Warning, mbOK);
        return;
    }
    const ConnectionSettings s = typedSettings();
    // Nothing is written while a field cannot be kept; a failed write keeps the window open with
    // what was typed, and says so.
    if (const QString problem = ConnectionSettingsProblem(s); !problem.isEmpty()) {
        SoundMessageDlg(problem, MsgKind::Warning, mbOK);
        return;
    }
    // Nor a database the connection test refused: the next start would find it refused too.
    if (!m_refusedPath.isEmpty() && s.fullPath() == m_refusedPath) {
        SoundMessageDlg(RefusedDatabaseNotSavedMessage(m_refusedPath), MsgKind::Warning, mbOK);
        return;
    }
    if (!WriteConnectionSettings(s)) {
        SoundMessageDlg(
            QStringLiteral("The connection settings could not be saved in '%1' (is the disk full or the "
                           "folder read-only?). The window stays open; please try again.")
                .arg(IniFilePath()),
            MsgKind::Error, mbOK);
        close = false;
    }

    // The banner's own failure message is shown by writeSetting.
    if (isTabShown(tbsPole) && m_bannerLoaded
        && !writeSetting(QStringLiteral("POLE_BANNER"), edtBanner->text()))
        close = false;

    // Company tab visibility decides whether the company record, the logo, the print-tag preview
    // flag and the last-price prompt are written, even though the last two sit on the Others tab.
    if (isTabShown(tbsCompany)) {
        CompanyRecord record;
        for (const CompanyColumn& col : kCompanyColumns)
            if (const QLineEdit* edit = companyEdit(col.column))
                record.insert(QString::fromLatin1(col.column), edit->text());
        // A refused company save keeps the window open with what was typed.
        for (const QString& failure : SaveCompany(m_connection.connection(), record)) {
            SoundMessageDlg(failure, MsgKind::Error, mbOK);
            close = false;
        }
        writeSetting(QStringLiteral("COMPANY_LOGO"), edtCompanyLogo->text());
        WriteIniBool(QStringLiteral("STOCK"), QStringLiteral("PRINT_TAG_SHOW_PREVIEW"),
            cbxPrintTagPreview->isChecked());
        writeSetting(QStringLiteral("AUTO_PROMPT_CUSTOMER_LAST_PRICE"),
            cbxAutoPromptLastPrice->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (close)
        accept();
}

void TfrmSystemSettings::mmoQueryChange()
{
    btnExecute->setEnabled(!mmoQuery->toPlainText().isEmpty());
}

void TfrmSystemSettings::btnExecuteClick()
{
    const QString sql = mmoQuery->toPlainText();
    // An empty query only disables the button again, and nothing is sent.
    if (sql.isEmpty()) {
        btnExecute->setEnabled(false);
        return;
    }
    const DbToolOutcome out = ExecuteDatabaseTool(m_connection.connection(), sql);
    // Busy means another transaction is open on the database, so the query was not run.
    switch (out.result) {
    case DbToolResult::Executed:
        SoundMessageDlg(
            QStringLiteral("The SQL Query has been executed successfully!"), MsgKind::Information, mbOK);
        break;
    case DbToolResult::Busy:
        SoundMessageDlg(
            QStringLiteral(
                "The SQL Query cannot be executed while another transaction is open on the database."),
            MsgKind::Warning, mbOK);
        break;
    case DbToolResult::Failed: {
        QString msg = QStringLiteral("Failed to execute the SQL Query!\n\nPlease verify the SQL query.");
        // When an error text is given, it is appended after the fixed message.
        if (!out.error.isEmpty())
            msg += QStringLiteral("\n\n") + out.error;
        SoundMessageDlg(msg, MsgKind::Information, mbOK);
        break;
    }
    }
}
