/*
 * Turns template text into a tree of nodes, a list of dataset declarations and page settings,
 * recording the first fault with its line. TemplateParser::run walks the text from one {{ to the
 * next, keeping a stack of open sections whose node vector receives each new text or value node.
 * ExprReader reads the expression inside a tag, and checkExpr then checks it against the datasets
 * declared so far and the known function names. fail keeps only the first message, and parse
 * empties the node trees and dataset list whenever a message was set, so an invalid template holds
 * no partial content.
 */
#include "report/core/ReportTemplate.h"

#include <QRegularExpression>
#include <QSizeF>

namespace zo::report {

namespace {

// A name cannot start with a digit, which is what lets expr read a leading digit as a number
// literal instead.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == '_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Recursive-descent reader of one expression.
class ExprReader {
public:
    explicit ExprReader(const QString& s)
        : m_s(s)
    { }

    // The whole string must be one expression: for "a b" expr reads the variable a, stops at b,
    // and read reports "unexpected 'b' in 'a b'".
    bool read(Expr& out, QString& error)
    {
        if (!expr(out, error))
            return false;
        skipBlanks();
        if (m_pos != m_s.size()) {
            error = QStringLiteral("unexpected '%1' in '%2'").arg(m_s.mid(m_pos), m_s);
            return false;
        }
        return true;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }
    // Returns empty, leaving m_pos where it was, when the current character cannot start a name;
    // callers treat empty as a missing name.
    QString ident()
    {
        const int start = m_pos;
        if (m_pos < m_s.size() && isIdentStart(m_s.at(m_pos)))
            while (m_pos < m_s.size() && isIdentChar(m_s.at(m_pos)))
                ++m_pos;
        return m_s.mid(start, m_pos - start);
    }
    bool expr(Expr& out, QString& error)
    {
        skipBlanks();
        if (m_pos >= m_s.size()) {
            error = QStringLiteral("an expression is missing in '%1'").arg(m_s);
            return false;
        }
        const QChar c = m_s.at(m_pos);
        if (c == '\'') {
            // 'text', a doubled quote standing for one quote
            ++m_pos;
            QString text;
            while (true) {
                if (m_pos >= m_s.size()) {
                    error = QStringLiteral("unterminated text in '%1'").arg(m_s);
                    return false;
                }
                if (m_s.at(m_pos) == '\'') {
                    if (m_pos + 1 < m_s.size() && m_s.at(m_pos + 1) == '\'') {
                        text += '\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                text += m_s.at(m_pos++);
            }
            out.kind = Expr::Literal;
            out.literal = text;
            return true;
        }
        // A leading digit or minus sign starts a number; the digits and dots after it are kept as
        // literal text, as written, not converted.
        if (c.isDigit() || c == '-') {
            const int start = m_pos++;
            while (m_pos < m_s.size() && (m_s.at(m_pos).isDigit() || m_s.at(m_pos) == '.'))
                ++m_pos;
            out.kind = Expr::Literal;
            out.literal = m_s.mid(start, m_pos - start);
            return true;
        }
        const QString name = ident();
        if (name.isEmpty()) {
            error = QStringLiteral("unexpected '%1' in '%2'").arg(m_s.mid(m_pos), m_s);
            return false;
        }
        // Blanks after a name are skipped, so "Money (x)" reads as a call; after the dot nothing
        // is skipped, so the field name or '#' must follow at once.
        skipBlanks();
        if (m_pos < m_s.size() && m_s.at(m_pos) == '.') {
            ++m_pos;
            out.name = name;
            // Name.# gives a RowNo expression for the dataset Name; checkExpr later requires that
            // dataset to be declared.
            if (m_pos < m_s.size() && m_s.at(m_pos) == '#') {
                ++m_pos;
                out.kind = Expr::RowNo;
                return true;
            }
            out.field = ident();
            if (out.field.isEmpty()) {
                error = QStringLiteral("a field name is missing after '%1.'").arg(name);
                return false;
            }
            out.kind = Expr::Field;
            return true;
        }
        // An empty argument list is accepted here; whether the function needs arguments is left to
        // checkExpr. Arguments are full expressions, so calls nest, as in Money(Sale.TOTAL).
        if (m_pos < m_s.size() && m_s.at(m_pos) == '(') {
            ++m_pos;
            out.kind = Expr::Call;
            out.name = name;
            skipBlanks();
            if (m_pos < m_s.size() && m_s.at(m_pos) == ')') {
                ++m_pos;
                return true;
            }
            while (true) {
                Expr arg;
                if (!expr(arg, error))
                    return false;
                out.args.append(arg);
                skipBlanks();
                // After each argument a comma reads another and ')' ends the call; anything else,
                // the end of the text included, is an error.
                if (m_pos < m_s.size() && m_s.at(m_pos) == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_s.size() && m_s.at(m_pos) == ')') {
                    ++m_pos;
                    return true;
                }
                error = QStringLiteral("')' is missing in '%1'").arg(m_s);
                return false;
            }
        }
        // A bare name is a variable; whether any value is given for it is not checked while
        // parsing.
        out.kind = Expr::Variable;
        out.name = name;
        return true;
    }

    // Only a reference is held, so the string passed in must outlive the reader; the temporary in
    // readExpr is used within one statement.
    const QString& m_s;
    int m_pos = 0;
};

// The names a Call may use, matched without regard to case in checkExpr.
const QStringList kFunctions
    = { "GetStockID", "VerboseAmount", "Money", "GroupedMoney", "Date", "Count", "DocNo" };

// Adds each variable name once, comparing without case and keeping the first spelling; PAGE and
// PAGES are left out because renderBand sets them.
void collectVariables(const Expr& e, QStringList& out)
{
    if (e.kind == Expr::Variable) {
        const QString upper = e.name.toUpper();
        if (upper != "PAGE" && upper != "PAGES" && !out.contains(e.name, Qt::CaseInsensitive))
            out << e.name;
    }
    if (e.kind == Expr::Call && e.name.compare("Count", Qt::CaseInsensitive) == 0)
        return; // its argument names a dataset
    for (const Expr& a : e.args)
        collectVariables(a, out);
}

// Only Value and If nodes carry an expression; an Each node's text is a dataset name. Children and
// else-children are searched for every kind.
void collectVariables(const std::vector<Node>& nodes, QStringList& out)
{
    for (const Node& n : nodes) {
        if (n.kind == Node::Value || n.kind == Node::If)
            collectVariables(n.expr, out);
        collectVariables(n.children, out);
        collectVariables(n.elseChildren, out);
    }
}

} // namespace

// A friend of ReportTemplate, so it writes the template's members directly while it reads.
class TemplateParser {
public:
    TemplateParser(const QString& source, ReportTemplate& t)
        : m_s(source)
        , m_t(t)
    { }

    void run()
    {
        // nodes is where new nodes go; for an If it moves from children to elseChildren at
        // {{else}}. tag is what the closing tag must repeat, and line is reported if the section
        // is never closed.
        struct Frame {
            enum Kind { Root, Each, If, Band } kind;
            std::vector<Node>* nodes;
            Node* owner;
            QString tag;
            int line;
        };
        std::vector<Frame> stack;
        // The root frame writes into the body, and stays at the bottom of the stack, since closing
        // tags are refused while it is on top.
        stack.push_back({ Frame::Root, &m_t.m_body, nullptr, {}, 1 });
        std::vector<Node> headerBand, footerBand;
        int pos = 0;
        while (pos < m_s.size()) {
            // Text up to the next {{, or to the end, becomes a Text node exactly as written.
            const int open = m_s.indexOf("{{", pos);
            const int textEnd = open < 0 ? int(m_s.size()) : open;
            if (textEnd > pos) {
                Node n;
                n.kind = Node::Text;
                n.text = m_s.mid(pos, textEnd - pos);
                n.line = lineAt(pos);
                stack.back().nodes->push_back(std::move(n));
            }
            if (open < 0)
                break;
            const int line = lineAt(open);
            // The search for }} starts after the {{, so "{{}}" gives an empty tag, which readExpr
            // reports as a missing expression.
            const int close = m_s.indexOf("}}", open + 2);
            if (close < 0)
                return fail(line, QStringLiteral("'}}' is missing"));
            const QString tag = m_s.mid(open + 2, close - open - 2).trimmed();
            pos = close + 2;
            // Tags starting with '!' are comments and leave no node.
            if (tag.startsWith('!'))
                continue;
            Frame& top = stack.back();
            if (tag.startsWith(QLatin1String("#dataset"))) {
                if (top.kind != Frame::Root)
                    return fail(line, QStringLiteral("a dataset is declared inside another section"));
                // The SQL runs up to {{/dataset}} and is taken raw, so any {{ inside it is not
                // read as a tag.
                const int end
                    = m_s.indexOf(QRegularExpression(QStringLiteral("\\{\\{\\s*/dataset\\s*\\}\\}")), pos);
                if (end < 0)
                    return fail(line, QStringLiteral("{{/dataset}} is missing"));
                DatasetDecl d;
                if (!readDatasetHead(tag.mid(8).trimmed(), d))
                    return fail(line, QStringLiteral("bad dataset declaration '%1'").arg(tag));
                // Names are compared without case, so Sale and SALE count as the same dataset.
                for (const DatasetDecl& other : m_t.m_datasets)
                    if (other.name.compare(d.name, Qt::CaseInsensitive) == 0)
                        return fail(line, QStringLiteral("dataset '%1' is declared twice").arg(d.name));
                // A dotted parameter must name a dataset declared before this one; this dataset is
                // not yet in the list, so it cannot refer to itself.
                for (const QString& p : d.params) {
                    const int dot = p.indexOf('.');
                    if (dot > 0 && !hasDataset(p.left(dot)))
                        return fail(line, QStringLiteral("parameter '%1' names no earlier dataset").arg(p));
                }
                d.sql = m_s.mid(pos, end - pos).trimmed();
                d.line = line;
                // The '?' marks outside quotes and comments must match the parameters one for one:
                // "WHERE ID = ?" with (SaleID) gives 1 and 1.
                const int marks = CountSqlPlaceholders(d.sql);
                if (marks != d.params.size())
                    return fail(line,
                        QStringLiteral("dataset '%1' has %2 '?' but %3 parameters")
                            .arg(d.name)
                            .arg(marks)
                            .arg(d.params.size()));
                m_t.m_datasets.append(d);
                // end points at the {{ of the closing tag, so this finds its }} and reading
                // resumes just after it.
                pos = m_s.indexOf("}}", end) + 2;
                continue;
            }
            if (tag.startsWith(QLatin1String("#each"))) {
                const QString ds = tag.mid(5).trimmed();
                // The dataset must be declared earlier in the text than the section that loops
                // over it.
                if (!hasDataset(ds))
                    return fail(line, QStringLiteral("'%1' is not a declared dataset").arg(ds));
                Node n;
                n.kind = Node::Each;
                n.text = ds;
                n.line = line;
                top.nodes->push_back(std::move(n));
                // The pointer stays usable while the section is open, because new nodes then go
                // only into its own children and the vector holding it grows only after its
                // closing tag pops the frame.
                Node* owner = &top.nodes->back();
                stack.push_back({ Frame::Each, &owner->children, owner, QStringLiteral("each"), line });
                continue;
            }
            if (tag.startsWith(QLatin1String("#if"))) {
                Node n;
                n.kind = Node::If;
                n.line = line;
                if (!readExpr(tag.mid(3).trimmed(), n.expr, line))
                    return;
                top.nodes->push_back(std::move(n));
                Node* owner = &top.nodes->back();
                stack.push_back({ Frame::If, &owner->children, owner, QStringLiteral("if"), line });
                continue;
            }
            // A second {{else}} fails, because the frame's nodes already point at the
            // else-children.
            if (tag == QLatin1String("else")) {
                if (top.kind != Frame::If || top.nodes == &top.owner->elseChildren)
                    return fail(line, QStringLiteral("{{else}} outside {{#if}}"));
                top.nodes = &top.owner->elseChildren;
                continue;
            }
            // The band is cleared first, so a later header or footer declaration replaces an
            // earlier one; its frame tag is "pageheader" or "pagefooter", closed by
            // {{/pageheader}} or {{/pagefooter}}.
            if (tag == QLatin1String("#pageheader") || tag == QLatin1String("#pagefooter")) {
                if (top.kind != Frame::Root)
                    return fail(line, QStringLiteral("a page band is declared inside another section"));
                std::vector<Node>* band
                    = tag == QLatin1String("#pageheader") ? &m_t.m_pageHeader : &m_t.m_pageFooter;
                band->clear();
                stack.push_back({ Frame::Band, band, nullptr, tag.mid(1), line });
                continue;
            }
            // A closing tag must match the innermost open section: {{#if x}}{{/each}} fails
            // because the top frame's tag is "if".
            if (tag.startsWith('/')) {
                const QString what = tag.mid(1).trimmed();
                if (top.kind == Frame::Root || what != top.tag)
                    return fail(line, QStringLiteral("{{/%1}} does not close an open section").arg(what));
                stack.pop_back();
                continue;
            }
            // The settings after the word page apply to the whole document, so they are taken only
            // outside sections.
            if (tag.startsWith(QLatin1String("page ")) || tag == QLatin1String("page")) {
                if (top.kind != Frame::Root)
                    return fail(line, QStringLiteral("{{page}} belongs outside sections"));
                if (!readPage(tag.mid(4).trimmed(), line))
                    return;
                continue;
            }
            // Any other tag is a value expression, checked at once.
            Node n;
            n.kind = Node::Value;
            n.line = line;
            if (!readExpr(tag, n.expr, line))
                return;
            top.nodes->push_back(std::move(n));
        }
        // Of several unclosed sections, the innermost one is reported, at the line where it
        // opened.
        if (stack.size() > 1)
            return fail(stack.back().line, QStringLiteral("{{#%1}} is not closed").arg(stack.back().tag));
    }

private:
    // Counts the newlines before pos and adds one, so lines start at 1; each call scans from the
    // start of the text.
    int lineAt(int pos) const { return int(QStringView(m_s).left(pos).count('\n')) + 1; }

    // Only the first message is kept; run returns straight after most faults, and a later call
    // cannot overwrite the message.
    void fail(int line, const QString& what)
    {
        if (m_t.m_error.isEmpty())
            m_t.m_error = QStringLiteral("line %1: %2").arg(line).arg(what);
    }

    bool hasDataset(const QString& name) const
    {
        for (const DatasetDecl& d : m_t.m_datasets)
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // "Lines(SaleID, Sale.CUSTOMER_ID)" gives the name Lines and two parameters; without
    // parentheses there are none. Empty entries are dropped, so "(a,,b)" gives two.
    bool readDatasetHead(const QString& head, DatasetDecl& d)
    {
        static const QRegularExpression re(QStringLiteral("^([A-Za-z_]\\w*)\\s*(?:\\(([^)]*)\\))?$"));
        const auto m = re.match(head);
        if (!m.hasMatch())
            return false;
        d.name = m.captured(1);
        static const QRegularExpression param(QStringLiteral("^[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)?$"));
        for (const QString& p : m.captured(2).split(',', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!param.match(t).hasMatch())
                return false;
            d.params << t;
        }
        return true;
    }

    // Literals and variables always pass; fields and row numbers need a declared dataset, and
    // calls a known name, checked again for each argument.
    bool checkExpr(const Expr& e, int line)
    {
        if ((e.kind == Expr::Field || e.kind == Expr::RowNo) && !hasDataset(e.name)) {
            fail(line, QStringLiteral("'%1' is not a declared dataset").arg(e.name));
            return false;
        }
        if (e.kind == Expr::Call) {
            const auto known = std::find_if(kFunctions.begin(), kFunctions.end(),
                [&](const QString& f) { return f.compare(e.name, Qt::CaseInsensitive) == 0; });
            if (known == kFunctions.end()) {
                fail(line, QStringLiteral("unknown function '%1'").arg(e.name));
                return false;
            }
            // Count's argument is read as a variable but names a dataset, so it is checked here
            // and the general argument check is skipped.
            if (e.name.compare("Count", Qt::CaseInsensitive) == 0) {
                if (e.args.size() != 1 || e.args[0].kind != Expr::Variable || !hasDataset(e.args[0].name)) {
                    fail(line, QStringLiteral("Count() takes the name of a declared dataset"));
                    return false;
                }
                return true;
            }
            if (e.args.isEmpty()) {
                fail(line, QStringLiteral("%1() needs an argument").arg(e.name));
                return false;
            }
        }
        for (const Expr& a : e.args)
            if (!checkExpr(a, line))
                return false;
        return true;
    }

    bool readExpr(const QString& text, Expr& e, int line)
    {
        QString error;
        if (!ExprReader(text).read(e, error)) {
            fail(line, error);
            return false;
        }
        return checkExpr(e, line);
    }

    // Reads key=value pairs; a value in single quotes may hold blanks, as in font='Times New
    // Roman'. Keys compare without case, and each pair is applied as soon as it is read.
    bool readPage(const QString& pageSettings, int line)
    {
        PageSetup& p = m_t.m_page;
        static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*(?:'([^']*)'|(\\S+))"));
        auto it = pair.globalMatch(pageSettings);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString key = m.captured(1).toLower();
            const QString value = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
            bool ok = true;
            if (key == "size") {
                static const QRegularExpression custom(
                    QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
                const auto c = custom.match(value);
                if (c.hasMatch())
                    p.size = QPageSize(
                        QSizeF(c.captured(1).toDouble(), c.captured(2).toDouble()), QPageSize::Millimeter);
                else if (value.compare("A4", Qt::CaseInsensitive) == 0)
                    p.size = QPageSize(QPageSize::A4);
                else if (value.compare("A5", Qt::CaseInsensitive) == 0)
                    p.size = QPageSize(QPageSize::A5);
                else if (value.compare("Letter", Qt::CaseInsensitive) == 0)
                    p.size = QPageSize(QPageSize::Letter);
                else
                    ok = false;
            } else if (key == "orientation") {
                if (value.compare("portrait", Qt::CaseInsensitive) == 0)
                    p.orientation = QPageLayout::Portrait;
                else if (value.compare("landscape", Qt::CaseInsensitive) == 0)
                    p.orientation = QPageLayout::Landscape;
                else
                    ok = false;
            } else if (key == "margin" || key == "margins") {
                // One number sets all four margins; four set left, top, right and bottom, so
                // margin=10,15,10,15 gives 15 at top and bottom. Each must be a non-negative
                // number, and any other count fails.
                const QStringList parts = value.split(',');
                QVector<double> mm;
                for (const QString& s : parts) {
                    bool num = false;
                    mm << s.toDouble(&num);
                    ok = ok && num && mm.back() >= 0;
                }
                if (ok && mm.size() == 1)
                    p.marginsMm = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
                else if (ok && mm.size() == 4) // left, top, right, bottom
                    p.marginsMm = QMarginsF(mm[0], mm[1], mm[2], mm[3]);
                else
                    ok = false;
            } else if (key == "font") {
                p.fontFamily = value;
            } else if (key == "fontsize") {
                // The size must parse as a number greater than zero.
                p.fontPointSize = value.toDouble(&ok);
                ok = ok && p.fontPointSize > 0;
            } else {
                ok = false;
            }
            if (!ok) {
                fail(line, QStringLiteral("bad page setting '%1'").arg(m.captured(0)));
                return false;
            }
        }
        return true;
    }

    const QString& m_s;
    ReportTemplate& m_t;
};

ReportTemplate ReportTemplate::parse(const QString& source)
{
    ReportTemplate t;
    TemplateParser(source, t).run();
    // An invalid template keeps its error but no nodes or datasets, so isEmpty() is true for it;
    // the page setup is left as read.
    if (!t.isValid()) {
        t.m_body.clear();
        t.m_pageHeader.clear();
        t.m_pageFooter.clear();
        t.m_datasets.clear();
    }
    return t;
}

QStringList ReportTemplate::referencedVariables() const
{
    QStringList out;
    // A parameter without a dot names a variable; a dotted one reads a field of an earlier dataset
    // and is not listed.
    for (const DatasetDecl& d : m_datasets)
        for (const QString& p : d.params)
            if (!p.contains('.') && !out.contains(p, Qt::CaseInsensitive))
                out << p;
    collectVariables(m_pageHeader, out);
    collectVariables(m_pageFooter, out);
    collectVariables(m_body, out);
    return out;
}

// Quoted text and comments are skipped whole: in "A = '?' AND B = ? -- ?" only the second mark
// counts, giving 1. An unclosed quote or comment runs to the end of the text.
int CountSqlPlaceholders(const QString& sql)
{
    int count = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '\'' || c == '"') {
            const int end = sql.indexOf(c, i + 1);
            i = end < 0 ? int(sql.size()) : end; // a doubled quote reopens at once: same count
        } else if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            const int end = sql.indexOf('\n', i);
            i = end < 0 ? int(sql.size()) : end;
        } else if (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*') {
            const int end = sql.indexOf("*/", i + 2);
            // end + 1 leaves i on the comment's closing '/', and the loop's ++i then moves past
            // it.
            i = end < 0 ? int(sql.size()) : end + 1;
        } else if (c == '?') {
            ++count;
        }
    }
    return count;
}

} // namespace zo::report
