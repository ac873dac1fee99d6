#pragma once
// A report template: HTML text with {{...}} tags. Parsing is pure (no database, no widgets); the
// format is described in report/TEMPLATES.md.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace zo::report {

// An expression inside {{ }}: a literal, a variable, a dataset field, a row number or a call.
struct Expr {
    enum Kind { Literal, Variable, Field, RowNo, Call };
    Kind kind = Literal;
    QString name; // variable, dataset or function name
    QString field; // field name (Field)
    QString literal; // literal text (Literal)
    QVector<Expr> args;
};

struct Node {
    enum Kind { Text, Value, Each, If };
    Kind kind = Text;
    QString text; // Text: the HTML as written; Each: the dataset name
    Expr expr; // Value and If
    std::vector<Node> children;
    std::vector<Node> elseChildren;
    int line = 0;
};

// A dataset the template reads: SQL with '?' placeholders bound, in order, from parameters that
// name variables (SaleID) or fields of an earlier dataset's first row (Sale.CUSTOMER_ID).
struct DatasetDecl {
    QString name;
    QStringList params;
    QString sql;
    int line = 0;
};

struct PageSetup {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm { 10, 10, 10, 10 };
    QString fontFamily; // empty: the application's font
    qreal fontPointSize = 10;
};

class ReportTemplate {
public:
    // Parses the text; on a fault isValid() is false and error() says where ("line 3: ...").
    static ReportTemplate parse(const QString& source);

    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    bool isEmpty() const { return m_body.empty() && m_datasets.isEmpty(); }

    const QVector<DatasetDecl>& datasets() const { return m_datasets; }
    const PageSetup& page() const { return m_page; }
    const std::vector<Node>& body() const { return m_body; }
    const std::vector<Node>& pageHeader() const { return m_pageHeader; }
    const std::vector<Node>& pageFooter() const { return m_pageFooter; }

    // The variables the template reads, without the page counters: those of the dataset
    // parameters, then of the page bands, then of the body, each in order of first use.
    QStringList referencedVariables() const;

private:
    friend class TemplateParser;
    QString m_error;
    QVector<DatasetDecl> m_datasets;
    PageSetup m_page;
    std::vector<Node> m_body, m_pageHeader, m_pageFooter;
};

// Counts the '?' placeholders of an SQL text outside quoted literals and comments.
int CountSqlPlaceholders(const QString& sql);

} // namespace zo::report
