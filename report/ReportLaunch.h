#pragma once
// Launching a document: a template file from the application folder by the name a window gives
// (receipt.fr3, do.fr3, ...), its variables, the script functions, then print, preview or PDF.
//
//   zo::ReportLaunch r(&db, "receipt.fr3");
//   r.setVariable("SaleID", saleId);
//   r.setStockIdFunction(zoIn::DocumentStockId);
//   r.enableVerboseAmount();
//   r.print();
//
// The launch fills DBPath (ReportDBPath), DBUserID and DBPassword and CompanyLogo (the
// COMPANY_LOGO setting). Documents read their data with the login of the connection the caller
// gives, the one the workstation connected with; without one (null, or not connected) the login
// is DatabaseUser and DatabasePassword of the calling deliverable and there is no logo.
// A missing template file gives an empty report, without a message (print() then prints nothing;
// preview() and exportPdf() show or write one blank page). A template that cannot be
// used (a fault in it, no connection, a failing dataset) is reported and nothing is printed.

#include "report/ReportEngine.h"

#include <QString>
#include <QVariant>

class QWidget;
class ZoConnection;

namespace zo {

class ReportLaunch {
public:
    ReportLaunch(ZoConnection* db, const QString& templateName);

    const QString& templateFile() const { return m_file; }
    bool templateFound() const { return m_found; }

    void setVariable(const QString& name, const QVariant& value) { m_engine.setVariable(name, value); }
    QVariant variable(const QString& name) const { return m_engine.variable(name); }
    void setStockIdFunction(report::StockIdFunction f) { m_engine.setStockIdFunction(std::move(f)); }
    void enableVerboseAmount(bool on = true) { m_engine.enableVerboseAmount(on); }
    // The rows of a dataset the template declares without SQL ({{#dataset Lines}}{{/dataset}}),
    // one value per column in each row.
    void setDataSet(const QString& name, const QStringList& columns, const QVector<QVariantList>& rows)
    {
        m_engine.setSuppliedRows(name, { columns, rows });
    }

    // The print dialog, then the printer. False when cancelled or on a fault (already reported).
    bool print(QWidget* parent = nullptr);
    // The preview window (printing and PDF export from there).
    bool preview(QWidget* parent = nullptr);
    // Writes the report to a PDF file, without dialogs; a fault is reported.
    bool exportPdf(const QString& path);

    // The PDF written last under ZENTORO_REPORT_PDF_DIR or by exportPdf().
    const QString& lastOutputFile() const { return m_lastOutput; }
    const QString& lastError() const { return m_engine.error(); }
    int lastPageCount() const { return m_engine.lastPageCount(); }
    // The rendered HTML of the body (after a print, preview or export).
    const QString& renderedHtml() const { return m_engine.bodyHtml(); }

private:
    bool prepare();
    bool writeSeamPdf(const QString& kind);
    void reportFault(const QString& what);

    QString m_name;
    QString m_file;
    bool m_found = false;
    bool m_prepared = false;
    report::ReportEngine m_engine;
    QString m_lastOutput;
};

} // namespace zo
