#pragma once
// Fills a parsed template with variables, datasets and the script functions, giving HTML.
// Every value placed into the HTML is escaped; dataset parameters are bound, never pasted.

#include "report/core/ReportTemplate.h"

#include "dataaccess/DataSet.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class ZoConnection;

namespace zo::report {

// GetStockID(ProductID, CategoryCode = '', BrandCode = '') as the launching window answers it.
using StockIdFunction
    = std::function<QString(int productId, const QString& categoryCode, const QString& brandCode)>;

// Where the datasets come from.
class DataSource {
public:
    virtual ~DataSource() = default;
    // Runs the SELECT with its parameters bound; nullptr with *error set on failure.
    virtual std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params, QString* error)
        = 0;
};

// The template's own connection, opened through zoDataAccess on first use from DBPath,
// DBUserID and the password, and closed when the source is destroyed.
class ConnectionDataSource : public DataSource {
public:
    ConnectionDataSource(QString path, QString user, QString password);
    ~ConnectionDataSource() override;
    ConnectionDataSource(const ConnectionDataSource&) = delete;
    ConnectionDataSource& operator=(const ConnectionDataSource&) = delete;
    std::unique_ptr<ZoDataSet> query(const QString& sql, const QVariantList& params, QString* error) override;
    bool sameLogin(const QString& path, const QString& user, const QString& password) const
    {
        return path == m_path && user == m_user && password == m_password;
    }

private:
    QString m_path, m_user, m_password;
    ZoConnection* m_connection = nullptr;
};

// Variables by name, compared without regard to letter case.
class Variables {
public:
    void set(const QString& name, const QVariant& value) { m_values[name.toUpper()] = { name, value }; }
    bool contains(const QString& name) const { return m_values.contains(name.toUpper()); }
    QVariant value(const QString& name) const { return m_values.value(name.toUpper()).second; }
    void remove(const QString& name) { m_values.remove(name.toUpper()); }

private:
    QHash<QString, QPair<QString, QVariant>> m_values;
};

// The rows a launching window gives for a dataset that its template declares without SQL (the
// statement's lines, for example, come from the window, not from a query).
struct SuppliedRows {
    QStringList columns;
    QVector<QVariantList> rows;
};
using SuppliedDatasets = QHash<QString, SuppliedRows>; // by upper-case dataset name

struct Functions {
    StockIdFunction stockId; // unset: GetStockID gives empty text
    bool verboseAmount = false; // unset: VerboseAmount gives empty text
};

// The text a value shows as: dates "yyyy-MM-dd", times of day "yyyy-MM-dd hh:mm:ss", NULL empty.
QString ValueText(const QVariant& v);
// Escapes a value for HTML (also the quotes, so it is safe inside attributes); line breaks
// become <br>.
QString EscapeHtml(const QString& text);

class ReportRenderer {
public:
    ReportRenderer(const ReportTemplate& t, const Variables& variables, Functions functions);

    // What a dataset that cannot be read does: fail the report (a document printed for real), or
    // give no rows (a preview of the layout, whose variables may have no value yet).
    enum class Unreadable { Fails, NoRows };
    // Opens every declared dataset in order: a dataset with SQL through the source (needed only
    // when there is one), a dataset without SQL from the supplied rows (none given: no rows).
    // False with error() set when one fails. With Unreadable::NoRows a dataset whose parameter
    // has no value (a variable not given, a master dataset without a row) has no rows, and so has
    // one that fails, whose reason goes to notes().
    bool openDatasets(
        DataSource* source, const SuppliedDatasets& supplied, Unreadable unreadable = Unreadable::Fails);
    QString renderBody();
    // A page band with PAGE and PAGES set.
    QString renderBand(const std::vector<Node>& band, int page, int pages);

    const QString& error() const { return m_error; }
    // The datasets a layout preview showed without rows because they failed.
    const QStringList& notes() const { return m_notes; }

private:
    QVariant evaluate(const Expr& e);
    QVariant call(const Expr& e);
    bool truth(const QVariant& v) const;
    void render(const std::vector<Node>& nodes, QString& out);
    ZoDataSet* dataset(const QString& name) const;

    const ReportTemplate& m_template;
    const Variables& m_variables;
    Functions m_functions;
    std::map<QString, std::unique_ptr<ZoDataSet>> m_datasets; // by upper-case name
    int m_page = 0, m_pages = 0;
    QString m_error;
    QStringList m_notes;
};

} // namespace zo::report
