/*
 * Implements the report designer window: a toolbar of file commands over a view of a
 * ReportDesignerCore, which holds the template, its file name and its modified flag. Open, Save
 * and Save As all pass their result to fileStepDone. On failure it shows the core's last error; on
 * success it refreshes the caption. The caption also follows the core's modifiedChanged signal.
 * Every way of closing the dialog passes through done, which calls confirmDiscard before unsaved
 * edits can be lost.
 */
#include "app/TfrmReportDesigner.h"

#include "foundation/General.h"
#include "report/ReportDesigner.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace zo;

namespace zo::app {
QString EmptyReportTemplate()
{
    return QStringLiteral("{{page size=Letter orientation=portrait margin=10}}\n");
}
} // namespace zo::app

namespace {
QString templateFolder()
{
    // Relative template names and the file dialogs start in the application folder, or in the
    // current directory while AppFolder is empty.
    return AppFolder.isEmpty() ? QDir::currentPath() : AppFolder;
}
const QString kFilter = QStringLiteral("Report templates (*.fr3)");
} // namespace

TfrmReportDesigner::TfrmReportDesigner(QWidget* parent)
    : QDialog(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_core(new report::ReportDesignerCore(this))
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    m_core->startNew(app::EmptyReportTemplate()); // nothing to save until it is edited

    tbDesigner = new QToolBar(this);
    tbDesigner->setObjectName(QStringLiteral("tbDesigner"));
    // Each command with its access key: the tool button shows the text given as the icon text,
    // "&" included, and Alt with the letter presses it.
    const auto command = [this](const QString& text, const char* name) {
        QAction* a = tbDesigner->addAction(text);
        a->setIconText(text);
        a->setObjectName(QLatin1String(name));
        // Each tool button gets the action's name plus "Button" as its object name, e.g. actOpen
        // gives actOpenButton.
        tbDesigner->widgetForAction(a)->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        return a;
    };
    actOpen = command(QStringLiteral("&Open..."), "actOpen");
    actOpen->setShortcut(QKeySequence::Open);
    actSave = command(QStringLiteral("&Save"), "actSave");
    actSave->setShortcut(QKeySequence::Save);
    actSaveAs = command(QStringLiteral("Save &As..."), "actSaveAs");
    actPreview = command(QStringLiteral("&Preview"), "actPreview");
    actClose = command(QStringLiteral("&Close"), "actClose");

    m_view = new report::ReportDesignerView(m_core, this);
    m_view->setObjectName(QStringLiteral("ReportDesignerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tbDesigner);
    layout->addWidget(m_view, 1);
    resize(1000, 700);

    connect(actOpen, &QAction::triggered, this, &TfrmReportDesigner::openClick);
    connect(actSave, &QAction::triggered, this, [this] {
        // Save on a report that has no file name yet behaves as Save As, so a new report always
        // asks where it goes.
        if (m_core->fileName().isEmpty())
            saveAsClick();
        else
            saveTemplate();
    });
    connect(actSaveAs, &QAction::triggered, this, &TfrmReportDesigner::saveAsClick);
    connect(actPreview, &QAction::triggered, this, &TfrmReportDesigner::previewClick);
    // Close rejects the dialog, which reaches done and so asks about unsaved edits like Esc does.
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    connect(m_core, &report::ReportDesignerCore::modifiedChanged, this, &TfrmReportDesigner::updateTitle);
    updateTitle();
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

void TfrmReportDesigner::setVariable(const QString& name, const QVariant& value)
{
    m_variables.insert(name, value);
    // The password is matched without regard to case and goes to the core through setPassword, not
    // as an ordinary variable. Every value, the password included, is also kept in m_variables for
    // variable().
    if (name.compare(QLatin1String("DBPassword"), Qt::CaseInsensitive) == 0)
        m_core->setPassword(value.toString());
    else
        m_core->setVariable(name, value);
}

// After a file step: one that failed shows the template's error, one that worked updates the
// caption.
bool TfrmReportDesigner::fileStepDone(bool ok)
{
    if (!ok) {
        SoundMessageDlg(m_core->lastError(), MsgKind::Error, mbOK);
        return false;
    }
    updateTitle();
    return true;
}

bool TfrmReportDesigner::openTemplate(const QString& file)
{
    return fileStepDone(m_core->open(file));
}

bool TfrmReportDesigner::saveTemplate()
{
    return fileStepDone(m_core->save());
}

bool TfrmReportDesigner::saveTemplateAs(const QString& file)
{
    // A bare name such as Sales.fr3 is saved as templateFolder()/Sales.fr3; an absolute path is
    // used as given.
    const QString path = QFileInfo(file).isAbsolute() ? file : QDir(templateFolder()).filePath(file);
    return fileStepDone(m_core->saveAs(path));
}

void TfrmReportDesigner::openClick()
{
    if (!confirmDiscard())
        return;
    const QString file
        = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), templateFolder(), kFilter);
    if (!file.isEmpty())
        openTemplate(file);
}

void TfrmReportDesigner::saveAsClick()
{
    const QString start = m_core->fileName().isEmpty() ? templateFolder() : m_core->fileName();
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), start, kFilter);
    if (!file.isEmpty())
        saveTemplateAs(file);
}

void TfrmReportDesigner::previewClick()
{
    // The core refreshes its preview first, so that paintRequested draws the current edits into
    // the high-resolution printer.
    m_core->refreshPreview();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, this);
    connect(
        &dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { m_core->paintPreview(p); });
    dlg.exec();
}

void TfrmReportDesigner::updateTitle()
{
    const QString name = m_core->fileName().isEmpty() ? QStringLiteral("(new report)")
                                                      : QFileInfo(m_core->fileName()).fileName();
    // For example, Sales.fr3 with unsaved edits gives "Report Designer - Sales.fr3 *", and an
    // untouched new report gives "Report Designer - (new report)".
    setWindowTitle(QStringLiteral("Report Designer - %1%2")
                       .arg(name, m_core->isModified() ? QStringLiteral(" *") : QString()));
}

bool TfrmReportDesigner::confirmDiscard()
{
    if (!m_core->isModified())
        return true;
    // Enter saves and Esc cancels: only No, chosen, leaves the edits unsaved.
    const int answer = SoundMessageDlg(
        QStringLiteral("Save changes to the report?"), MsgKind::Confirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel)
        return false;
    if (answer == mrYes) {
        // With no file name, Save As is asked. If the user cancels it, the report is still
        // modified, so false is returned and the window stays open.
        if (m_core->fileName().isEmpty()) {
            saveAsClick();
            return !m_core->isModified();
        }
        return saveTemplate();
    }
    return true;
}

// Accept, reject, Esc, Close and the title-bar close all end here, so none of them skips the
// unsaved-edits question.
void TfrmReportDesigner::done(int r)
{
    if (!confirmDiscard())
        return;
    QDialog::done(r);
}
