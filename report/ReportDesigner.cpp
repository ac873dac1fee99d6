/*
 * Runs a report template editor with a live preview. ReportDesignerCore holds the template text,
 * its file name, the modified flag and the report engine. Edits go through setText, which marks
 * the text modified and restarts a 400 ms single-shot timer, so a burst of typing leads to one
 * refreshPreview instead of one per keystroke. refreshPreview prepares the engine and emits
 * previewChanged. ReportDesignerView answers by syncing its editor, showing the error or notes
 * label and asking QPrintPreviewWidget to repaint, which calls back into paintPreview.
 */
#include "report/ReportDesigner.h"

#include "foundation/General.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace zo::report {

ReportDesignerCore::ReportDesignerCore(QObject* parent)
    : QObject(parent)
{
    m_engine.setLayoutPreview(true); // a template opens without the values of a real print
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(400);
    connect(&m_refresh, &QTimer::timeout, this, &ReportDesignerCore::refreshPreview);
}

void ReportDesignerCore::startNew(const QString& text)
{
    m_file.clear();
    m_text = text;
    setModified(false);
    refreshPreview();
}

bool ReportDesignerCore::open(const QString& fileName)
{
    // A relative name is resolved against AppFolder, or against the working directory when
    // AppFolder is empty; "x.rpt" with AppFolder "/opt/zo" opens "/opt/zo/x.rpt".
    const QString folder = AppFolder.isEmpty() ? QDir::currentPath() : AppFolder;
    const QString file = QFileInfo(fileName).isAbsolute() ? fileName : QDir(folder).filePath(fileName);
    QString text;
    // A file that does not exist yet is not an error: the designer opens with empty text under
    // that name, so a later save() creates the file.
    if (QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            m_saveError = QStringLiteral("Cannot read '%1': %2").arg(file, f.errorString());
            return false;
        }
        text = QString::fromUtf8(f.readAll());
    }
    m_file = file;
    m_text = text;
    m_engine.setTemplateText(m_text);
    setModified(false);
    refreshPreview();
    return true;
}

void ReportDesignerCore::setText(const QString& text)
{
    // Equal text returns at once, so putting the same text back neither marks it modified nor
    // restarts the timer.
    if (text == m_text)
        return;
    m_text = text;
    setModified(true);
    // Starting a timer that is already running restarts its full 400 ms, which pushes the refresh
    // back while typing goes on.
    m_refresh.start();
}

void ReportDesignerCore::setModified(bool modified)
{
    // modifiedChanged is emitted only on a real change, so repeated saves or loads of an
    // unmodified text stay quiet.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

bool ReportDesignerCore::save()
{
    // After startNew the file name is empty, so save() fails with "No file name is given." until
    // saveAs supplies one.
    return saveAs(m_file);
}

bool ReportDesignerCore::saveAs(const QString& fileName)
{
    m_saveError.clear();
    if (fileName.isEmpty()) {
        m_saveError = QStringLiteral("No file name is given.");
        return false;
    }
    QSaveFile f(fileName);
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failure in
    // open, write or commit leaves the existing file as it was. The file name and the modified
    // flag change only on success.
    if (!f.open(QIODevice::WriteOnly) || f.write(m_text.toUtf8()) < 0 || !f.commit()) {
        m_saveError = QStringLiteral("Cannot write '%1': %2").arg(fileName, f.errorString());
        return false;
    }
    m_file = fileName;
    setModified(false);
    return true;
}

void ReportDesignerCore::setVariable(const QString& name, const QVariant& value)
{
    m_engine.setVariable(name, value);
    m_refresh.start();
}

void ReportDesignerCore::refreshPreview()
{
    // Stopping the timer keeps a pending delayed refresh from running again right after a direct
    // call from startNew or open.
    m_refresh.stop();
    m_engine.setTemplateText(m_text);
    m_previewFailed = !m_engine.prepare();
    // On success the label text is the engine's notes, one per line; with no notes it is empty,
    // and showPreview then hides the label.
    m_previewError = m_previewFailed ? m_engine.error() : m_engine.notes().join(QLatin1Char('\n'));
    Q_EMIT previewChanged();
}

int ReportDesignerCore::paintPreview(QPrinter* printer)
{
    // On a failed prepare the engine is given empty text so that it paints a blank page. The real
    // template is then put back, so the engine holds the current text again.
    if (m_previewFailed) {
        // Leave the page blank; the fault shows beside the preview.
        m_engine.setTemplateText(QString());
        m_engine.prepare();
        const int pages = m_engine.paint(printer);
        m_engine.setTemplateText(m_text);
        return pages;
    }
    return m_engine.paint(printer);
}

// ---------------------------------------------------------------- view

ReportDesignerView::ReportDesignerView(ReportDesignerCore* core, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_printer(new QPrinter(QPrinter::HighResolution))
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_editor = new QPlainTextEdit(splitter);
    m_editor->setObjectName(QStringLiteral("edtTemplate"));
    m_editor->setFont(QFont(QStringLiteral("Monospace")));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QPrintPreviewWidget(m_printer, right);
    m_preview->setObjectName(QStringLiteral("pvPreview"));
    m_error = new QLabel(right);
    m_error->setObjectName(QStringLiteral("lblPreviewError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00000"));
    rightLayout->addWidget(m_preview, 1);
    rightLayout->addWidget(m_error);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // setText ignores text equal to the core's, so this initial fill does not mark the template
    // modified.
    m_editor->setPlainText(core->text());
    connect(
        m_editor, &QPlainTextEdit::textChanged, this, [this] { m_core->setText(m_editor->toPlainText()); });
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
        [this](QPrinter* p) { m_core->paintPreview(p); });
    connect(core, &ReportDesignerCore::previewChanged, this, &ReportDesignerView::showPreview);
    showPreview();
}

ReportDesignerView::~ReportDesignerView()
{
    // QPrinter is not a QObject, so it is deleted here by hand. Deleting the preview, a child
    // widget, also removes it from its parent, so the base destructor does not delete it a second
    // time.
    delete m_preview; // it paints on the printer: goes first
    delete m_printer;
}

void ReportDesignerView::showPreview()
{
    // The editor is rewritten only when it differs from the core, for example after open or
    // startNew. The blocker keeps setPlainText from reaching setText, which would otherwise mark
    // the text modified.
    if (m_editor->toPlainText() != m_core->text()) {
        const QSignalBlocker block(m_editor);
        m_editor->setPlainText(m_core->text());
    }
    m_error->setText(m_core->previewError());
    m_error->setVisible(!m_core->previewError().isEmpty());
    // updatePreview makes the widget emit paintRequested, which the constructor routes to
    // paintPreview.
    m_preview->updatePreview();
}

} // namespace zo::report
