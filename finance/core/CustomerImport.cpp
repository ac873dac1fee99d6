/*
 * Reads a customer export from one of two accounting packages and merges it into CUSTOMER.
 * ReadCustomerFile decodes each line from Windows-1252, splits it with SplitCsvFields, skips a
 * leading title line and turns every other non-blank line into an ImportLine. It does this through
 * parseLine, which picks the fields by the package's Layout and records the first reason to refuse
 * the line. ImportCustomerFile then works inside one transaction: for each accepted line it
 * updates the customer whose normalized code matches, or inserts a new one. Its SQL is built from
 * textColumns, so the columns written and the width checks come from the same list.
 */
#include "finance/core/CustomerImport.h"

#include "finance/core/Cp1252.h"
#include "finance/core/ExportFile.h"
#include "finance/core/FinanceSql.h"
#include "foundation/Money.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace zo::fin {

namespace {

// Where each value stands in a package's line (-1: the package has none), and how many fields a
// line needs.
struct Layout {
    // Zero-based positions in SplitCsvFields's result; -1 makes the value empty.
    int code, name, address1, address2, address3, city, state, contact, phone1, phone2, fax, email, term,
        currencySymbol, currency, creditLimit;
    int fieldsNeeded;
};

// Initializers follow Layout's member order. In kUbs the code is field 1 and the credit limit
// field 35, so a fieldsNeeded of 36 ensures field 35 exists. kEmas needs 50 so that its email at
// 49 exists, and its city, currency symbol and currency read as empty.
constexpr Layout kUbs { 1, 2, 4, 5, 6, 7, 21, 8, 15, 16, 17, -1, 25, 28, 29, 35, 36 };
constexpr Layout kEmas { 0, 1, 3, 4, 5, -1, 6, 8, 10, 11, 14, 49, 12, -1, -1, 9, 50 };

// Any package other than CustomerPackage::Ubs gets kEmas.
const Layout& layoutOf(CustomerPackage p)
{
    return p == CustomerPackage::Ubs ? kUbs : kEmas;
}

// A value and the CUSTOMER column it goes to, with the column's width.
struct Column {
    const char* name;
    const char* title;
    int width;
    // Pointer to an ImportedCustomer member, read as c.*col.value, so one Column supplies the SQL
    // name, the bound value and the width check together.
    QString ImportedCustomer::*value;
};

// The text columns an import writes, by package (the code is written on insert only).
QVector<Column> textColumns(CustomerPackage p)
{
    // The order matters: ImportCustomerFile binds the values in this order to column names built
    // from the same vector. City is added only for Ubs and email only for Emas, matching the
    // layouts that carry them.
    QVector<Column> cols { { "COMPANY_NAME", "Company Name", 100, &ImportedCustomer::companyName },
        { "ADDRESS_LINE1", "Address Line 1", 255, &ImportedCustomer::address1 },
        { "ADDRESS_LINE2", "Address Line 2", 255, &ImportedCustomer::address2 },
        { "ADDRESS_LINE3", "Address Line 3", 255, &ImportedCustomer::address3 } };
    if (p == CustomerPackage::Ubs)
        cols.append({ "CITY", "City", 100, &ImportedCustomer::city });
    cols.append({ { "STATE_PROVINCE", "State or Province", 100, &ImportedCustomer::state },
        { "PHONE1", "Phone 1", 20, &ImportedCustomer::phone1 },
        { "PHONE2", "Phone 2", 20, &ImportedCustomer::phone2 },
        { "FAX1", "Fax", 20, &ImportedCustomer::fax } });
    if (p == CustomerPackage::Emas)
        cols.append({ "EMAIL1", "Email", 100, &ImportedCustomer::email });
    cols.append({ "CONTACT_PERSON", "Contact Person", 255, &ImportedCustomer::contactPerson });
    return cols;
}

// Kept out of textColumns so that an UPDATE never rewrites a code; parseLine prepends it only for
// the width check.
const Column kCode { "CUSTOMER_CODE", "Customer Code", 40, &ImportedCustomer::code };

// The largest credit limit: CUSTOMER.CREDIT_LIMIT is a DOUBLE PRECISION, which keeps 15
// significant digits exactly, so amounts to the cent up to 13 whole digits (Money reaches further).
constexpr Money kMaxCreditLimit = Money::fromCents(999'999'999'999'999);

// isfinite also refuses text that parses to infinity or NaN, so callers only ever compare finite
// values.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The customer of one line, or why the line is refused.
ImportLine parseLine(const QStringList& fields, CustomerPackage p, int lineNo)
{
    const Layout& l = layoutOf(p);
    ImportLine out;
    out.lineNo = lineNo;
    // fields.value returns empty for a position past the end, so a short line still fills every
    // value it has before the count check refuses it.
    const auto at = [&](int pos) { return pos < 0 ? QString() : NormalizeImported(fields.value(pos)); };
    ImportedCustomer& c = out.customer;
    c.code = at(l.code);
    c.companyName = at(l.name);
    c.address1 = at(l.address1);
    c.address2 = at(l.address2);
    c.address3 = at(l.address3);
    c.city = at(l.city);
    c.state = at(l.state);
    c.contactPerson = at(l.contact);
    c.phone1 = at(l.phone1);
    c.phone2 = at(l.phone2);
    c.fax = at(l.fax);
    c.email = at(l.email);
    c.termText = at(l.term);
    c.currencySymbol = at(l.currencySymbol);
    c.currency = at(l.currency);
    c.creditLimitText = at(l.creditLimit);

    // The checks run in order (field count, term, credit limit, widths), and the first one that
    // fails gives the refusal.
    if (fields.size() < l.fieldsNeeded) {
        out.refusal = QStringLiteral("%1 fields, %2 needed").arg(fields.size()).arg(l.fieldsNeeded);
        return out;
    }
    const auto term = TermDays(c.termText);
    if (!term) {
        out.refusal = QStringLiteral("the term \"%1\" is not a number of days").arg(c.termText);
        return out;
    }
    c.term = *term;
    // An empty credit limit counts as 0 rather than as a refusal.
    const auto limit = c.creditLimitText.isEmpty() ? std::optional<double>(0.0) : number(c.creditLimitText);
    if (!limit) {
        out.refusal = QStringLiteral("the credit limit \"%1\" is not a number").arg(c.creditLimitText);
        return out;
    }
    if (*limit < 0) {
        out.refusal = QStringLiteral("the credit limit \"%1\" is negative").arg(c.creditLimitText);
        return out;
    }
    // The comparison is done in double: the limit is 999'999'999'999'999 cents, so
    // "10000000000000" (13 whole digits plus one) is refused.
    if (*limit > kMaxCreditLimit.toDouble()) {
        out.refusal = QStringLiteral("the credit limit \"%1\" is more than %2, the most a credit limit holds")
                          .arg(c.creditLimitText, kMaxCreditLimit.toText());
        return out;
    }
    c.creditLimit = *limit + 0.0; // a "-0" is stored as 0
    QVector<Column> cols = textColumns(p);
    cols.prepend(kCode);
    // Widths are counted in UTF-16 units of the normalized value, and the code comes first because
    // it was prepended: a 41-character code gives "Customer Code is longer than 40 characters".
    for (const Column& col : cols)
        if ((c.*col.value).size() > col.width) {
            out.refusal = QStringLiteral("%1 is longer than %2 characters")
                              .arg(QLatin1String(col.title))
                              .arg(col.width);
            return out;
        }
    return out;
}

// A title line names its columns: its credit limit is a word, not a number.
bool isTitleLine(const QStringList& fields, CustomerPackage p)
{
    // An empty credit limit is not a word, so a first data line without a limit is parsed, not
    // skipped.
    const QString limit = NormalizeImported(fields.value(layoutOf(p).creditLimit));
    return !limit.isEmpty() && !number(limit);
}

QString fail(const QString& what, ZoConnection& c)
{
    return Failure(c, what);
}

} // namespace

// A quote opens a quoted field only when the field so far is blank, and it drops those blanks;
// elsewhere quotes are kept as they are. Traced: a,"b,""c""",d gives a, then b,"c", then d. A line
// without commas gives one field, and an unclosed quote runs to the line's end.
QStringList SplitCsvFields(const QString& line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (quoted) {
            if (ch != QLatin1Char('"'))
                current += ch;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                current += line.at(++i); // a doubled quote is one quote
            else
                quoted = false;
        } else if (ch == QLatin1Char(',')) {
            fields << current;
            current.clear();
        } else if (ch == QLatin1Char('"') && current.trimmed().isEmpty()) {
            current.clear();
            quoted = true;
        } else {
            current += ch;
        }
    }
    fields << current;
    return fields;
}

// Removes every double quote, not just enclosing ones, and upper-cases only ASCII a..z, so the
// result does not depend on the locale. The second trim catches spaces that were inside quotes: "
// x " gives X.
QString NormalizeImported(const QString& value)
{
    QString out = value.trimmed();
    out.remove(QLatin1Char('"'));
    for (QChar& ch : out)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return out.trimmed();
}

// Expects text already upper-cased by NormalizeImported, hence "CASH" and "DAYS". "30 DAYS" gives
// 30, "2.5" gives 2, "3.5" gives 4, and a value above the int range is refused.
std::optional<int> TermDays(const QString& normalizedTerm)
{
    if (normalizedTerm.isEmpty() || normalizedTerm == QLatin1String("CASH"))
        return 0;
    const auto days = number(QString(normalizedTerm).remove(QStringLiteral("DAYS")).trimmed());
    if (!days || std::fabs(*days) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(std::nearbyint(*days)); // the default rounding: halves to the even neighbour
}

// Scans the raw bytes, so a tab (0x09) counts as a control character; positions are one-based.
QString ForbiddenByteProblem(const QByteArray& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line.at(i));
        if (b < 0x20 || b == 0x7F)
            return QStringLiteral("the control character 0x%1 at position %2").arg(ByteHex(b)).arg(i + 1);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return QStringLiteral("the byte 0x%1 at position %2, which Windows-1252 leaves undefined")
                .arg(ByteHex(b))
                .arg(i + 1);
    }
    return {};
}

std::optional<CustomerFile> ReadCustomerFile(const QString& fileName, CustomerPackage package, QString* error)
{
    // A trailing LF leaves an empty last element, which the blank-line test skips. lineNo is i +
    // 1, counting blank lines, so it matches the file's own line numbers.
    const auto bytes = ReadPackageBytes(fileName, error);
    if (!bytes)
        return std::nullopt;
    CustomerFile out;
    const QList<QByteArray> lines = bytes->split('\n');
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        // A CR just before the LF (or the file's end) belongs to a CRLF line end; any other CR is a
        // control character inside the line.
        QByteArray raw = lines.at(i);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = DecodeCp1252(raw);
        // Blank lines are skipped before the title test, so a title line after blank lines is
        // still recognized.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = SplitCsvFields(line);
        const QString forbidden = ForbiddenByteProblem(raw);
        // A line holding a forbidden byte is never taken as the title. It is parsed, and its byte
        // problem then replaces any refusal parseLine gave.
        if (first && forbidden.isEmpty() && isTitleLine(fields, package)) {
            out.titleSkipped = true;
            first = false;
            continue;
        }
        first = false;
        out.lines << parseLine(fields, package, i + 1);
        if (!forbidden.isEmpty())
            out.lines.last().refusal = QStringLiteral("holds ") + forbidden;
    }
    return out;
}

// Both packages give 15 cells. The Emas list ends with two empty cells to match the Ubs count, and
// CustomerGridTitles adds two empty titles for it.
QStringList PreviewCells(CustomerPackage package, const ImportedCustomer& c)
{
    if (package == CustomerPackage::Ubs)
        return { c.code, c.companyName, c.address1, c.address2, c.address3, c.city, c.state, c.contactPerson,
            c.phone1, c.phone2, c.fax, c.termText, c.currencySymbol, c.currency, c.creditLimitText };
    return { c.code, c.companyName, c.address1, c.address2, c.address3, c.state, c.contactPerson, c.phone1,
        c.phone2, c.fax, c.email, c.termText, c.creditLimitText, QString(), QString() };
}

// For a file, both packages give 17 titles: Ubs has 16 plus "Refused", and Emas has 14 plus two
// empty titles plus "Refused", one more than the cells because of "No.". For existing customers
// Ubs gives 16 and Emas 14.
QStringList CustomerGridTitles(CustomerPackage package, bool existing)
{
    QStringList titles;
    if (package == CustomerPackage::Ubs)
        titles = QStringList { "No.", "Customer Code", "Company Name", "Address Line 1", "Address Line 2",
            "Address Line 3", "City", "State or Province", "Contact Person", "Phone 1", "Phone 2", "Fax",
            "Term", "Trade Currency Symbol", "Trade Currency", "Credit Limit" };
    else
        titles = QStringList { "No.", "Customer Code", "Company Name", "Address Line 1", "Address Line 2",
            "Address Line 3", "State or Province", "Contact Person", "Phone 1", "Phone 2", "Fax", "Email",
            "Term", "Credit Limit" };
    if (!existing && package == CustomerPackage::Emas)
        titles << QString() << QString();
    if (!existing)
        titles << QStringLiteral("Refused");
    return titles;
}

std::optional<QVector<QStringList>> ReadExistingCustomers(
    ZoConnection& c, CustomerPackage package, QString* error)
{
    // Ordered by code, then ID, so customers sharing a code appear in id order; CREDIT_TERM is
    // shown as stored text, not converted to days.
    auto ds = Read(c, QStringLiteral("Reading the customers"),
        QStringLiteral(
            "SELECT CUSTOMER_CODE, COMPANY_NAME, ADDRESS_LINE1, ADDRESS_LINE2, ADDRESS_LINE3, CITY, "
            "STATE_PROVINCE, CONTACT_PERSON, PHONE1, PHONE2, FAX1, EMAIL1, CREDIT_TERM, CREDIT_LIMIT "
            "FROM CUSTOMER ORDER BY CUSTOMER_CODE, ID"),
        {}, error);
    if (!ds)
        return std::nullopt;
    QVector<QStringList> rows;
    rows.reserve(ds->recordCount());
    for (; !ds->eof(); ds->next()) {
        ImportedCustomer cu;
        const auto text = [&](const char* f) { return ds->field(QLatin1String(f)).asString(); };
        cu.code = text("CUSTOMER_CODE");
        cu.companyName = text("COMPANY_NAME");
        cu.address1 = text("ADDRESS_LINE1");
        cu.address2 = text("ADDRESS_LINE2");
        cu.address3 = text("ADDRESS_LINE3");
        cu.city = text("CITY");
        cu.state = text("STATE_PROVINCE");
        cu.contactPerson = text("CONTACT_PERSON");
        cu.phone1 = text("PHONE1");
        cu.phone2 = text("PHONE2");
        cu.fax = text("FAX1");
        cu.email = text("EMAIL1");
        cu.termText = text("CREDIT_TERM");
        const QVariant limit = ds->field("CREDIT_LIMIT").value();
        cu.creditLimitText = limit.isNull() ? QString() : StoredDecimal(limit);
        QStringList cells = PreviewCells(package, cu);
        if (package == CustomerPackage::Emas)
            cells.resize(cells.size() - 2); // the grid of existing customers has no spare columns
        rows << cells;
    }
    return rows;
}

// At most kShown refusals are listed: 25 refusals give 20 lines and "... and 5 more".
QString CustomerImportResult::summary() const
{
    QString s = QStringLiteral("Customer Database updated: %1 inserted, %2 updated, %3 refused.")
                    .arg(inserted)
                    .arg(updated)
                    .arg(refused);
    constexpr int kShown = 20;
    if (!refusals.isEmpty())
        s += QLatin1Char('\n') + refusals.mid(0, kShown).join(QLatin1Char('\n'));
    if (refusals.size() > kShown)
        s += QStringLiteral("\n... and %1 more").arg(refusals.size() - kShown);
    return s;
}

CustomerImportResult ImportCustomerFile(ZoConnection& c, const QString& fileName, CustomerPackage package)
{
    CustomerImportResult r;
    // A file that cannot be read returns with r.error set before any transaction starts.
    const auto file = ReadCustomerFile(fileName, package, &r.error);
    if (!file)
        return r;

    DbTransaction tx(&c);
    // A begin that fails because c is already inside a transaction gets its own message instead of
    // the connection's error.
    if (!tx.begin()) {
        r.error = c.inTransaction()
            ? QStringLiteral("Another save is still open; the customers were not imported.")
            : fail(QStringLiteral("Starting the import"), c);
        return r;
    }
    // Existing codes, upper-cased; the first customer in id order holds a code shared by several.
    QHash<QString, int> byCode;
    auto existing = Read(c, QStringLiteral("Reading the customer codes"),
        QStringLiteral("SELECT ID, CUSTOMER_CODE FROM CUSTOMER ORDER BY ID"), {}, &r.error);
    if (!existing)
        return r;
    for (; !existing->eof(); existing->next()) {
        const QString code = NormalizeImported(existing->field("CUSTOMER_CODE").asString());
        if (!code.isEmpty() && !byCode.contains(code))
            byCode.insert(code, existing->field("ID").asInteger());
    }

    const QVector<Column> cols = textColumns(package);
    QStringList names, marks;
    for (const Column& col : cols) {
        names << QLatin1String(col.name) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    QStringList insertNames;
    for (const Column& col : cols)
        insertNames << QLatin1String(col.name);
    // Built once before the loop. The UPDATE takes the text columns, then term, limit and id; the
    // INSERT takes the text columns, then code, term and limit. The values below are appended in
    // exactly these orders.
    const QString update
        = QStringLiteral("UPDATE CUSTOMER SET %1, CREDIT_TERM = ?, CREDIT_LIMIT = ? WHERE ID = ?")
              .arg(names.join(QStringLiteral(", ")));
    const QString insert
        = QStringLiteral("INSERT INTO CUSTOMER (%1, CUSTOMER_CODE, CREDIT_TERM, CREDIT_LIMIT) "
                         "VALUES (%2, ?, ?, ?) RETURNING ID")
              .arg(insertNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    // Refused lines are counted and listed but do not stop the import.
    for (const ImportLine& line : file->lines) {
        if (!line.refusal.isEmpty()) {
            ++r.refused;
            r.refusals << QStringLiteral("line %1: %2").arg(line.lineNo).arg(line.refusal);
            continue;
        }
        const ImportedCustomer& cu = line.customer;
        QVariantList values;
        for (const Column& col : cols)
            values << cu.*col.value;
        // An empty code never matches, so every line without a code inserts a new customer; a
        // value of 0 from byCode means the code is unknown.
        const auto id = cu.code.isEmpty() ? std::nullopt : std::optional<int>(byCode.value(cu.code, 0));
        if (id && *id > 0) {
            values << cu.term << cu.creditLimit << *id;
            // A negative result means failure: the import returns before commit, and r.ok stays
            // false.
            if (c.execute(update, values) < 0) {
                r.error
                    = fail(QStringLiteral("Updating customer %1 (line %2)").arg(cu.code).arg(line.lineNo), c);
                return r;
            }
            ++r.updated;
            continue;
        }
        values << cu.code << cu.term << cu.creditLimit;
        const qint64 newId = c.insertReturningId(insert, values);
        if (newId < 0) {
            r.error = fail(QStringLiteral("Adding customer %1 (line %2)").arg(cu.code).arg(line.lineNo), c);
            return r;
        }
        // Recording the new id means a later line with the same code updates this row: two lines
        // with B07 give one insert and one update.
        if (!cu.code.isEmpty())
            byCode.insert(cu.code, int(newId));
        ++r.inserted;
    }
    // r.ok becomes true only after the commit; on failure the counts stay as counted, beside
    // r.error.
    if (!tx.commit()) {
        r.error = fail(QStringLiteral("Saving the imported customers"), c);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace zo::fin
