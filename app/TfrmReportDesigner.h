#pragma once
// The report designer: opens a template of the application folder, edits it with a live
// preview of its layout, and saves it. It starts on an empty report of one US-letter page, with
// nothing to save. Esc or Close (Alt+C) closes it, asking first only about unsaved edits (Enter
// saves them, Esc stays).

#include <QDialog>
#include <QVariantMap>

class QAction;
class QToolBar;

namespace zo::report {
class ReportDesignerCore;
class ReportDesignerView;
} // namespace zo::report

class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportDesigner(QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    // A variable every template opened here runs with (DBPath, DBUserID, DBPassword, ...).
    // Variables stay in memory: a saved template never holds them.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const { return m_variables.value(name); }

    // Opens a template by name (in the application folder) or path; false when it cannot be read
    // (the reason has been shown).
    bool openTemplate(const QString& file);
    bool saveTemplate();
    bool saveTemplateAs(const QString& file);

    zo::report::ReportDesignerCore* core() const { return m_core; }

    QToolBar* tbDesigner;
    QAction* actOpen;
    QAction* actSave;
    QAction* actSaveAs;
    QAction* actPreview;
    QAction* actClose;

protected:
    void done(int r) override;

private:
    void openClick();
    void saveAsClick();
    void previewClick();
    void updateTitle();
    bool fileStepDone(bool ok);
    // Asks to save unsaved edits; false when the user cancels.
    bool confirmDiscard();

    zo::report::ReportDesignerCore* m_core;
    zo::report::ReportDesignerView* m_view;
    QVariantMap m_variables;
};

namespace zo::app {
// The template the designer starts with: one US-letter page, margins of 10 mm.
QString EmptyReportTemplate();
} // namespace zo::app
