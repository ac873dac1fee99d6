/*
 * Turns a report template into HTML text. Datasets are opened first, from rows the caller supplies
 * or from SQL run through a connection opened on first use, with parameters taken from variables
 * or from another dataset's first row. Rendering then walks the template's nodes, evaluating
 * expressions against variables, each dataset's current row and a few built-in functions, and
 * escapes each evaluated value it writes. Datasets are stored under upper-cased names, so lookups
 * ignore case. PAGE and PAGES come from the page only inside renderBand.
 */
#include "report/core/ReportRenderer.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/Money.h"
#include "foundation/binding/zoDaHeader.h"

#include <QDate>
#include <QDateTime>

namespace zo::report {

// ---------------------------------------------------------------- data source

ConnectionDataSource::ConnectionDataSource(QString path, QString user, QString password)
    : m_path(std::move(path))
    , m_user(std::move(user))
    , m_password(std::move(password))
{ }

ConnectionDataSource::~ConnectionDataSource()
{
    delete m_connection;
}

// Opens the connection on the first query and keeps it for later ones; a failed open leaves it
// null, so the next query tries again. Failures return null with the message in error.
std::unique_ptr<ZoDataSet> ConnectionDataSource::query(
    const QString& sql, const QVariantList& params, QString* error)
{
    if (!m_connection) {
        QString why;
        m_connection = ZO_DA(OpenConnection, m_path, m_user, m_password, &why);
        if (!m_connection) {
            *error = QStringLiteral("Cannot connect to the database '%1': %2").arg(m_path, why);
            return nullptr;
        }
    }
    auto ds = m_connection->query(sql, params);
    // A query's failure is read from its dataset's lastError; the dataset is then discarded and
    // only the message returned.
    if (!ds->lastError().isEmpty()) {
        *error = ds->lastError();
        return nullptr;
    }
    return ds;
}

// ---------------------------------------------------------------- values

QString ValueText(const QVariant& v)
{
    // Null and invalid values print as empty text; dates and times use fixed formats whatever the
    // locale, and doubles 15 significant digits, so 0.1 prints as "0.1".
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

QString EscapeHtml(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace('\'', QLatin1String("&#39;"));
    // CRLF is folded to LF first, so a Windows line break leaves no carriage return before its
    // single <br>.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace('\n', QLatin1String("<br>"));
    return out;
}

// ---------------------------------------------------------------- renderer

ReportRenderer::ReportRenderer(const ReportTemplate& t, const Variables& variables, Functions functions)
    : m_template(t)
    , m_variables(variables)
    , m_functions(std::move(functions))
{ }

ZoDataSet* ReportRenderer::dataset(const QString& name) const
{
    const auto it = m_datasets.find(name.toUpper());
    return it == m_datasets.end() ? nullptr : it->second.get();
}

namespace {

std::unique_ptr<ZoDataSet> dataSetOf(const SuppliedRows& supplied)
{
    QVector<ZoColumn> columns;
    for (const QString& name : supplied.columns) {
        ZoColumn col;
        col.name = name;
        columns << col;
    }
    QVector<ZoDataSet::Row> rows;
    for (const QVariantList& values : supplied.rows) {
        ZoDataSet::Row r;
        r.values = QVector<QVariant>(values.begin(), values.end());
        // Short rows are padded with invalid values and long ones cut, so every row has exactly
        // one value per column.
        r.values.resize(columns.size());
        rows << r;
    }
    return std::make_unique<ZoDataSet>(columns, rows);
}

} // namespace

// Datasets open in declaration order, so a dataset named in a parameter must already be open. With
// Unreadable::NoRows an unreadable dataset becomes an empty one and the render goes on; otherwise
// the first failure sets m_error and returns false.
bool ReportRenderer::openDatasets(DataSource* source, const SuppliedDatasets& supplied, Unreadable unreadable)
{
    m_notes.clear();
    const bool noRows = unreadable == Unreadable::NoRows;
    // A dataset that cannot be read: a fault of the whole report, or (for a layout) one without rows.
    const auto cannotRead = [&](const DatasetDecl& d, const QString& why, bool noted) {
        if (!noRows) {
            m_error = why;
            return false;
        }
        // Only faults of the template or the query become notes; a master without rows or a
        // missing variable stays silent.
        if (noted)
            m_notes << why;
        // The unreadable dataset still gets an empty entry, so its fields and loops yield nothing.
        m_datasets[d.name.toUpper()] = dataSetOf({});
        return true;
    };
    for (const DatasetDecl& d : m_template.datasets()) {
        // Without SQL the rows come from the caller by upper-cased name; an unsupplied name gives
        // an empty dataset.
        if (d.sql.isEmpty()) {
            auto ds = dataSetOf(supplied.value(d.name.toUpper()));
            ds->first();
            m_datasets[d.name.toUpper()] = std::move(ds);
            continue;
        }
        QVariantList params;
        QString missing; // why a parameter has no value
        bool noted = false; // a fault of the template, told even in a layout
        for (const QString& p : d.params) {
            // A parameter "ORDERS.ID" takes the ID field of ORDERS after moving it to its first
            // row; a name without a dot, or starting with one, is a variable.
            const int dot = p.indexOf('.');
            if (dot > 0) {
                ZoDataSet* master = dataset(p.left(dot));
                master->first();
                if (master->eof() && noRows) {
                    missing
                        = QStringLiteral("Dataset '%1': dataset '%2' has no row.").arg(d.name, p.left(dot));
                    break;
                }
                if (!master->hasField(p.mid(dot + 1))) {
                    missing = QStringLiteral("Dataset '%1': '%2' is not a field of dataset '%3'.")
                                  .arg(d.name, p.mid(dot + 1), p.left(dot));
                    noted = true;
                    break;
                }
                params << master->field(p.mid(dot + 1)).value();
            } else if (m_variables.contains(p)) {
                params << m_variables.value(p);
            } else {
                missing = QStringLiteral("Dataset '%1': the variable '%2' has no value.").arg(d.name, p);
                break;
            }
        }
        if (!missing.isEmpty()) {
            if (!cannotRead(d, missing, noted))
                return false;
            continue;
        }
        QString error;
        // Without a data source no query is attempted and the failure is handled like a query
        // fault.
        auto ds = source ? source->query(d.sql, params, &error) : nullptr;
        if (!source)
            error = QStringLiteral("no database to read from");
        if (!ds) {
            if (!cannotRead(d, QStringLiteral("Dataset '%1': %2").arg(d.name, error), true))
                return false;
            continue;
        }
        ds->first();
        m_datasets[d.name.toUpper()] = std::move(ds);
    }
    return true;
}

// Field and RowNo read the dataset's current row: the first row outside an Each loop, the rendered
// row inside one. An unknown dataset, or one past its end, gives null and row number 0.
QVariant ReportRenderer::evaluate(const Expr& e)
{
    switch (e.kind) {
    case Expr::Literal:
        return e.literal;
    case Expr::Variable: {
        const QString upper = e.name.toUpper();
        // PAGE and PAGES come from the band only while positive; otherwise a variable of that name
        // is used.
        if (upper == QLatin1String("PAGE") && m_page > 0)
            return m_page;
        if (upper == QLatin1String("PAGES") && m_pages > 0)
            return m_pages;
        return m_variables.value(e.name);
    }
    case Expr::Field: {
        ZoDataSet* ds = dataset(e.name);
        if (!ds || ds->eof())
            return {};
        return ds->field(e.field).value();
    }
    case Expr::RowNo: {
        ZoDataSet* ds = dataset(e.name);
        return ds && !ds->eof() ? ds->recNo() + 1 : 0;
    }
    case Expr::Call:
        return call(e);
    }
    return {};
}

// Functions match by upper-cased name; an unknown name gives null, and a helper the caller did not
// provide gives empty text.
QVariant ReportRenderer::call(const Expr& e)
{
    const QString name = e.name.toUpper();
    // COUNT is handled before arguments are evaluated because its argument names a dataset, not a
    // value; an unknown dataset counts 0.
    if (name == QLatin1String("COUNT")) {
        ZoDataSet* ds = dataset(e.args[0].name);
        return ds ? ds->recordCount() : 0;
    }
    QVector<QVariant> a;
    for (const Expr& arg : e.args)
        a << evaluate(arg);
    if (name == QLatin1String("GETSTOCKID")) {
        if (!m_functions.stockId)
            return QString();
        return m_functions.stockId(ValueText(a[0]).toInt(), a.size() > 1 ? ValueText(a[1]) : QString(),
            a.size() > 2 ? ValueText(a[2]) : QString());
    }
    if (name == QLatin1String("VERBOSEAMOUNT")) {
        if (!m_functions.verboseAmount)
            return QString();
        // The value goes to AmountToWords as it is: rounding it to cents here first would round
        // halves up where the words round them to even.
        QString text = ValueText(a[0]).trimmed();
        // Thousands separators are stripped first, so "1,234.50" reads as 1234.5; text that is no
        // number gives empty text.
        text.remove(',');
        bool ok = false;
        const double amount = text.toDouble(&ok);
        return ok ? AmountToWords(amount).toUpper() : QString();
    }
    if (name == QLatin1String("MONEY") || name == QLatin1String("GROUPEDMONEY")) {
        const auto m = Money::parse(ValueText(a[0]));
        if (!m)
            return QString();
        return name == QLatin1String("MONEY") ? m->toText() : m->toGroupedText();
    }
    if (name == QLatin1String("DOCNO")) {
        // A document number: the prefix, then the number in six digits.
        if (a.size() < 2)
            return QString();
        bool ok = false;
        const qlonglong n = ValueText(a[1]).toLongLong(&ok);
        // The number is zero-padded to six digits: prefix "INV" and 42 give "INV000042"; longer
        // numbers are kept whole.
        return ok ? ValueText(a[0]) + QString("%1").arg(n, 6, 10, QChar('0')) : QString();
    }
    if (name == QLatin1String("DATE")) {
        // Date and date-time values are used as they are; other values are parsed as an ISO
        // date-time, then as an ISO date at midnight, and anything unparsable gives empty text.
        const QString format = a.size() > 1 ? ValueText(a[1]) : QStringLiteral("dd/MM/yyyy");
        QDateTime dt;
        if (a[0].metaType().id() == QMetaType::QDateTime)
            dt = a[0].toDateTime();
        else if (a[0].metaType().id() == QMetaType::QDate)
            dt = QDateTime(a[0].toDate(), QTime(0, 0));
        else {
            const QString text = ValueText(a[0]);
            dt = QDateTime::fromString(text, Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        }
        return dt.isValid() ? dt.toString(format) : QString();
    }
    return {};
}

// A value is false when its text is blank or parses as zero, so "0.0" is false while "abc" and
// "no" are true.
bool ReportRenderer::truth(const QVariant& v) const
{
    const QString text = ValueText(v).trimmed();
    if (text.isEmpty())
        return false;
    bool number = false;
    const double d = text.toDouble(&number);
    return number ? d != 0.0 : true;
}

void ReportRenderer::render(const std::vector<Node>& nodes, QString& out)
{
    for (const Node& n : nodes) {
        switch (n.kind) {
        case Node::Text:
            // Text nodes are template markup and go out unescaped; only evaluated values are
            // escaped.
            out += n.text;
            break;
        case Node::Value:
            out += EscapeHtml(ValueText(evaluate(n.expr)));
            break;
        case Node::If:
            render(truth(evaluate(n.expr)) ? n.children : n.elseChildren, out);
            break;
        case Node::Each: {
            ZoDataSet* ds = dataset(n.text);
            if (!ds)
                break;
            // The dataset's row is restored after the loop, so later references see the row they
            // saw before; an unopened dataset renders nothing.
            const int saved = ds->recNo();
            for (ds->first(); !ds->eof(); ds->next())
                render(n.children, out);
            ds->moveTo(saved);
            break;
        }
        }
    }
}

QString ReportRenderer::renderBody()
{
    // The body is rendered without page numbers, so PAGE and PAGES fall back to variables there.
    m_page = m_pages = 0;
    QString out;
    render(m_template.body(), out);
    return out;
}

QString ReportRenderer::renderBand(const std::vector<Node>& band, int page, int pages)
{
    m_page = page;
    m_pages = pages;
    QString out;
    render(band, out);
    // Cleared afterwards so rendering outside a band never sees a page number.
    m_page = m_pages = 0;
    return out;
}

} // namespace zo::report
