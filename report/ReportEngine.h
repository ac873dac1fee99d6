#pragma once
// Turns a template text plus variables into pages: opens the template's datasets over its own
// connection, renders the HTML and lays it out with QTextDocument on any paged device (a printer,
// a PDF writer, a preview). Used by the report launch and by the designer's live preview.

#include "report/core/ReportRenderer.h"
#include "report/core/ReportTemplate.h"

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace zo::report {

class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();

    void setTemplateText(const QString& text);
    const ReportTemplate& parsedTemplate() const { return m_template; }

    // Variables as values. DBPassword is kept apart: it opens the connection and is never
    // given to the template.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    void setPassword(const QString& password) { m_password = password; }
    void setStockIdFunction(StockIdFunction f) { m_functions.stockId = std::move(f); }
    void enableVerboseAmount(bool on) { m_functions.verboseAmount = on; }
    // The rows of a dataset the template declares without SQL.
    void setSuppliedRows(const QString& datasetName, SuppliedRows rows)
    {
        m_supplied[datasetName.toUpper()] = std::move(rows);
    }

    // A preview of the layout (the designer's): a dataset that cannot be read, for want of a
    // variable's value or through a fault, shows no rows instead of failing the report; the
    // faults are in notes(). Off for every document printed for real.
    void setLayoutPreview(bool on) { m_layoutPreview = on; }

    // Parses, opens the datasets and renders the body; false with error() set on a fault.
    bool prepare();
    const QString& error() const { return m_error; }
    // After prepare() of a layout preview: the datasets shown without rows because they failed.
    const QStringList& notes() const { return m_notes; }
    // The rendered body (after prepare()).
    const QString& bodyHtml() const { return m_bodyHtml; }

    // Lays the report out on the printer (its page layout is set from the template) and paints
    // every page; the number of pages painted, -1 when the printer cannot be painted on.
    int paint(QPrinter* printer);
    // Writes the report to a PDF file; false with error() set on failure.
    bool writePdf(const QString& path);
    int lastPageCount() const { return m_pages; }

private:
    ReportTemplate m_template;
    Variables m_variables;
    QString m_password;
    Functions m_functions;
    SuppliedDatasets m_supplied;
    std::unique_ptr<ConnectionDataSource> m_source;
    std::unique_ptr<ReportRenderer> m_renderer;
    QString m_bodyHtml;
    QString m_error;
    QStringList m_notes;
    bool m_layoutPreview = false;
    int m_pages = 0;
};

} // namespace zo::report
