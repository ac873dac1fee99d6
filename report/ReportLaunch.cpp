/*
 * Runs one document from a template file. The constructor reads the template and fills the login
 * and logo variables. print(), preview() and exportPdf() then prepare the engine and send its
 * pages to a printer, a preview dialog or a PDF. When a PDF output folder is set, print and
 * preview write a PDF there instead of opening dialogs. Each fault is shown through reportFault()
 * as one error message naming the template.
 */
#include "report/ReportLaunch.h"

#include "report/core/ReportOutput.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace zo {

ReportLaunch::ReportLaunch(ZoConnection* db, const QString& templateName)
    : m_name(templateName)
{
    // A relative name is taken from the application folder, or from the current directory when
    // that is unset; an absolute path is used as given.
    const QString folder = AppFolder.isEmpty() ? QDir::currentPath() : AppFolder;
    m_file = QFileInfo(templateName).isAbsolute() ? templateName : QDir(folder).filePath(templateName);
    QFile f(m_file);
    // An empty name or an unreadable file leaves m_found false and sets no template text.
    if (!templateName.isEmpty() && f.open(QIODevice::ReadOnly)) {
        m_found = true;
        m_engine.setTemplateText(QString::fromUtf8(f.readAll()));
    }
    m_engine.setVariable(QStringLiteral("DBPath"), ReportDBPath);
    // Documents read their data with the login the workstation actually connected with; the
    // deliverable's defaults serve only when the caller has no connection.
    const bool connected = db && db->isConnected();
    // The user and password are chosen together: when DatabaseUser is empty both come from the
    // defaults, so the two are never mixed.
    const QString user = DatabaseUser.isEmpty() ? DefaultDatabaseUser() : DatabaseUser;
    const QString password = DatabaseUser.isEmpty() ? DefaultDatabasePassword() : DatabasePassword;
    m_engine.setVariable(QStringLiteral("DBUserID"), connected ? db->userName() : user);
    m_engine.setPassword(connected ? db->loginPassword() : password);
    // The logo is read from the connection's settings only when connected; otherwise it is empty,
    // but the variable is still set.
    const QString logo = connected ? GetSetting(*db, QStringLiteral("COMPANY_LOGO")) : QString();
    m_engine.setVariable(QStringLiteral("CompanyLogo"), logo);
}

void ReportLaunch::reportFault(const QString& what)
{
    SoundMessageDlg(
        QStringLiteral("The document '%1' cannot be printed: %2").arg(QFileInfo(m_name).fileName(), what),
        MsgKind::Error, mbOK);
}

bool ReportLaunch::prepare()
{
    // Remembered so that an export from the preview's toolbar reuses this preparation instead of
    // reading the datasets again.
    m_prepared = m_engine.prepare();
    if (!m_prepared)
        reportFault(m_engine.error());
    return m_prepared;
}

bool ReportLaunch::writeSeamPdf(const QString& kind)
{
    // The file is chosen from the kind and the template name, and is remembered as the last output
    // only once it is written.
    const QString file = report::NextPdfOutputFile(kind, m_name);
    if (!m_engine.writePdf(file)) {
        reportFault(m_engine.error());
        return false;
    }
    m_lastOutput = file;
    return true;
}

bool ReportLaunch::print(QWidget* parent)
{
    if (!prepare())
        return false;
    // Checked after prepare, so a missing template counts as success without printing anything.
    if (!m_found)
        return true; // an empty report: nothing to print
    if (!report::PdfOutputFolder().isEmpty())
        return writeSeamPdf(QStringLiteral("print"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_name).completeBaseName());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (m_engine.paint(&printer) < 0) {
        reportFault(m_engine.error());
        return false;
    }
    return true;
}

bool ReportLaunch::preview(QWidget* parent)
{
    if (!prepare())
        return false;
    // Unlike print(), this goes on with a missing template and shows its blank page.
    if (!report::PdfOutputFolder().isEmpty())
        return writeSeamPdf(QStringLiteral("preview"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_name).completeBaseName());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QFileInfo(m_name).completeBaseName());
    dialog.resize(900, 700);
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* p) { m_engine.paint(p); });
    // The export action goes on the first toolbar found in the dialog; if none is found, the
    // dialog opens without it.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(QObject::tr("Export to PDF"), &dialog, [this, &dialog] {
            QString file = QFileDialog::getSaveFileName(&dialog, QObject::tr("Export to PDF"),
                QDir(AppFolder).filePath(QFileInfo(m_name).completeBaseName() + ".pdf"),
                QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            // Appends the extension when the chosen name lacks it in any letter case, so "sales"
            // becomes "sales.pdf".
            if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                file += QLatin1String(".pdf");
            exportPdf(file);
        });
    }
    dialog.exec();
    return true;
}

bool ReportLaunch::exportPdf(const QString& path)
{
    // Prepares only when no earlier prepare succeeded, so an export from the preview writes the
    // data already shown.
    if (!m_prepared && !prepare())
        return false;
    if (!m_engine.writePdf(path)) {
        reportFault(m_engine.error());
        return false;
    }
    m_lastOutput = path;
    return true;
}

} // namespace zo
