/*
 * Turns a parsed template into pages. setTemplateText() parses the text and drops any earlier
 * render. prepare() must run before paint(): it opens the datasets, renders the body HTML and
 * keeps the renderer that paint() later asks for the page bands. Without a renderer, paint() gives
 * one blank page. paint() lays the body out in one QTextDocument, cuts it into page-high slices
 * and draws the header and footer bands on each page. writePdf() sends the same painting to a file
 * that replaces the target only once it is complete.
 */
#include "report/ReportEngine.h"

#include "report/PdfFile.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace zo::report {

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

// A new text invalidates the last render, because the renderer and body belong to the old
// template; paint() draws a blank page until prepare() runs again.
void ReportEngine::setTemplateText(const QString& text)
{
    m_template = ReportTemplate::parse(text);
    m_renderer.reset();
    m_bodyHtml.clear();
}

void ReportEngine::setVariable(const QString& name, const QVariant& value)
{
    // Matched in any letter case, so every spelling of DBPassword goes to m_password and none
    // reaches the variables the template reads.
    if (name.compare(QLatin1String("DBPassword"), Qt::CaseInsensitive) == 0) {
        m_password = value.toString();
        return;
    }
    m_variables.set(name, value);
}

QVariant ReportEngine::variable(const QString& name) const
{
    return m_variables.value(name);
}

bool ReportEngine::prepare()
{
    // Every run starts from nothing, so a failed prepare leaves no stale body, notes or renderer
    // for paint() to draw.
    m_error.clear();
    m_notes.clear();
    m_bodyHtml.clear();
    m_renderer.reset();
    if (!m_template.isValid()) {
        m_error = QStringLiteral("Template error, %1").arg(m_template.error());
        return false;
    }
    auto renderer = std::make_unique<ReportRenderer>(m_template, m_variables, m_functions);
    // The template's own connection is opened only when a dataset reads the database.
    const bool readsDatabase = std::any_of(m_template.datasets().begin(), m_template.datasets().end(),
        [](const DatasetDecl& d) { return !d.sql.isEmpty(); });
    if (readsDatabase) {
        const QString path = m_variables.value(QStringLiteral("DBPath")).toString();
        const QString user = m_variables.value(QStringLiteral("DBUserID")).toString();
        // The connection is kept across prepares and rebuilt only when the path, user or password
        // differs, for example after the designer's variables change.
        if (!m_source || !m_source->sameLogin(path, user, m_password))
            m_source = std::make_unique<ConnectionDataSource>(path, user, m_password);
    }
    // In a layout preview an unreadable dataset shows no rows and is recorded in notes();
    // otherwise it fails the whole prepare.
    const auto unreadable
        = m_layoutPreview ? ReportRenderer::Unreadable::NoRows : ReportRenderer::Unreadable::Fails;
    // A template whose datasets all lack SQL gets no connection, only the supplied rows.
    if (!renderer->openDatasets(readsDatabase ? m_source.get() : nullptr, m_supplied, unreadable)) {
        m_error = renderer->error();
        return false;
    }
    m_notes = renderer->notes();
    m_bodyHtml = renderer->renderBody();
    // Kept only on success, because paint() uses it to render the page bands.
    m_renderer = std::move(renderer);
    return true;
}

namespace {

// Binds the layout to the device so that font metrics are the printer's. The document margin is
// zeroed so that the text width is exactly the content width.
void setupDocument(QTextDocument& doc, QPagedPaintDevice* device, const PageSetup& page, qreal width)
{
    doc.documentLayout()->setPaintDevice(device);
    QFont font = page.fontFamily.isEmpty() ? QGuiApplication::font() : QFont(page.fontFamily);
    font.setPointSizeF(page.fontPointSize);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setTextWidth(width);
}

} // namespace

int ReportEngine::paint(QPrinter* printer)
{
    m_pages = 0;
    const PageSetup& page = m_template.page();
    printer->setPageLayout(QPageLayout(page.size, page.orientation, page.marginsMm, QPageLayout::Millimeter));
    QPainter painter(printer);
    if (!painter.isActive()) {
        m_error = QStringLiteral("The printer cannot be used.");
        return -1;
    }
    // The content size comes from the paint rect in device pixels, with its origin at zero, so
    // bands and body are placed from the painter's origin.
    const QRectF content(QPointF(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    if (!m_renderer) {
        m_pages = 1; // an empty report: one blank page
        return m_pages;
    }

    // Page bands: measured with wide page numbers, rendered for each page.
    auto bandHeight = [&](const std::vector<Node>& band) -> qreal {
        if (band.empty())
            return 0;
        QTextDocument doc;
        setupDocument(doc, printer, page, content.width());
        // Measured as page 9999 of 9999, so that a band measured here is never shorter than one
        // rendered with the real, narrower numbers.
        doc.setHtml(m_renderer->renderBand(band, 9999, 9999));
        return doc.size().height();
    };
    const qreal headerHeight = bandHeight(m_template.pageHeader());
    const qreal footerHeight = bandHeight(m_template.pageFooter());
    // For example, content 3000 high with a 200 header and a 150 footer leaves 2650 for the body
    // on each page.
    const qreal bodyHeight = content.height() - headerHeight - footerHeight;
    if (bodyHeight <= 0) {
        m_error = QStringLiteral("The page bands leave no room for the report.");
        return -1;
    }

    QTextDocument body;
    setupDocument(body, printer, page, content.width());
    body.setHtml(m_bodyHtml);
    body.setPageSize(QSizeF(content.width(), bodyHeight));
    // An empty body still gives one page, so the bands are printed.
    const int pages = std::max(1, body.pageCount());

    auto drawBand = [&](const std::vector<Node>& band, qreal top, int pageNo) {
        if (band.empty())
            return;
        QTextDocument doc;
        setupDocument(doc, printer, page, content.width());
        doc.setHtml(m_renderer->renderBand(band, pageNo, pages));
        painter.save();
        painter.translate(content.left(), top);
        doc.drawContents(&painter);
        painter.restore();
    };

    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer->newPage();
        drawBand(m_template.pageHeader(), content.top(), i + 1);
        painter.save();
        // Shifts the body up by the slices already printed. With bodyHeight 2650, page 2 (i = 1)
        // shows body y 2650 to 5300 just under the header, and the clip hides the rest.
        painter.translate(content.left(), content.top() + headerHeight - i * bodyHeight);
        const QRectF clip(0, i * bodyHeight, content.width(), bodyHeight);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        body.documentLayout()->draw(&painter, ctx);
        painter.restore();
        // The footer sits flush with the bottom of the content area.
        drawBand(m_template.pageFooter(), content.bottom() - footerHeight, i + 1);
    }
    m_pages = pages;
    return pages;
}

bool ReportEngine::writePdf(const QString& path)
{
    // The report goes to a new file beside the target, which replaces the target only once it
    // is complete: a failed write leaves an existing file as it was.
    WholePdfFile file;
    QPrinter printer(QPrinter::HighResolution);
    if (!file.begin(&printer, path)) {
        m_error = file.error();
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setCreator(QStringLiteral("Zentoro"));
    printer.setDocName(QFileInfo(path).completeBaseName());
    if (paint(&printer) < 0) {
        // paint() sets its own message when it fails; this generic one applies only if it left
        // none.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Cannot write the file '%1'.").arg(path);
        return false;
    }
    if (!file.commit()) {
        m_error = file.error();
        return false;
    }
    return true;
}

} // namespace zo::report
