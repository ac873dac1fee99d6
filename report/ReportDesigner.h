#pragma once
// The report designer's engine: open a template file, edit its text, see the preview follow the
// edits, save it back. The designer window hosts ReportDesignerView (or drives the core itself).
//
// Only the template text is ever written to the file: the variables given for the preview
// (the login, sample values) stay in memory.

#include "report/ReportEngine.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;

namespace zo::report {

class ReportDesignerCore : public QObject {
    Q_OBJECT
public:
    explicit ReportDesignerCore(QObject* parent = nullptr);

    // Starts a new report of that text, with no file yet and nothing to save.
    void startNew(const QString& text);
    // Opens a template by name (in the application folder) or path; a file that does not exist
    // yet opens as an empty template that save() creates. False when the file cannot be read.
    bool open(const QString& fileName);
    const QString& fileName() const { return m_file; }

    const QString& text() const { return m_text; }
    // Replaces the text; the preview follows after a short pause (or at once with refreshPreview).
    void setText(const QString& text);
    bool isModified() const { return m_modified; }

    // Writes the text back whole (a temporary file renamed over the old one); false with
    // lastError() set on failure.
    bool save();
    bool saveAs(const QString& fileName);
    const QString& lastError() const { return m_saveError; }

    // Values the preview runs with: DBPath, DBUserID, the password, sample document variables.
    void setVariable(const QString& name, const QVariant& value);
    void setPassword(const QString& password) { m_engine.setPassword(password); }
    // The variables the current text reads, for a window that asks sample values for them.
    QStringList templateVariables() const { return m_engine.parsedTemplate().referencedVariables(); }

    // Renders the preview now. The preview shows the layout: a dataset whose parameter has no
    // value (a variable the template is printed with, such as SaleID) shows no rows, so its fields
    // stay empty; one that cannot be read (connection, SQL) shows none either, with the reason.
    void refreshPreview();
    // Empty when the preview rendered whole; otherwise what is wrong: a template fault (the page
    // stays blank), or the datasets shown without rows because they could not be read.
    const QString& previewError() const { return m_previewError; }
    const QString& previewHtml() const { return m_engine.bodyHtml(); }
    // Paints the preview pages on a printer (the preview widget's).
    int paintPreview(QPrinter* printer);

Q_SIGNALS:
    void previewChanged();
    void modifiedChanged(bool modified);

private:
    void setModified(bool modified);

    ReportEngine m_engine;
    QString m_file;
    QString m_text;
    bool m_modified = false;
    QString m_previewError;
    bool m_previewFailed = false;
    QString m_saveError;
    QTimer m_refresh;
};

// Template text on the left, the live preview on the right, faults under the preview.
class ReportDesignerView : public QWidget {
    Q_OBJECT
public:
    explicit ReportDesignerView(ReportDesignerCore* core, QWidget* parent = nullptr);
    ~ReportDesignerView() override;
    QPlainTextEdit* editor() const { return m_editor; }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }

private:
    void showPreview();

    ReportDesignerCore* m_core;
    QPlainTextEdit* m_editor;
    QPrintPreviewWidget* m_preview;
    QLabel* m_error;
    QPrinter* m_printer;
};

} // namespace zo::report
