/*
 * Validates a customer record, then inserts or updates its CUSTOMER row, reads one back, and
 * deletes a customer only when no sale, credit sale, receipt or invoice points at it. The table of
 * text columns drives both the length checks and ColumnSize. The list of history tables drives
 * both the delete's guard and the report of what blocks it. A save runs CheckCustomer, then the
 * name and code lookups, then the write, stopping at the first problem and returning it in a
 * SaveOutcome.
 */
#include "customer/core/CustomerRecords.h"

#include "dataaccess/Connection.h"

#include <climits>

namespace zo::cust {

namespace {

// The text columns the window writes, with their sizes and the captions the user knows them by.
struct TextColumn {
    const char* column;
    int size;
    const char* caption;
    // Pointer to the record's field for this column, so CheckCustomer can measure every field by
    // walking the table.
    QString CustomerRecord::*member;
};

// Sizes are in characters, compared with QString::size(). The three address lines share the
// caption "Address", so a refusal for any of them names only "Address".
const TextColumn kTextColumns[] = {
    { "COMPANY_NAME", 100, "Company Name", &CustomerRecord::companyName },
    { "ADDRESS_LINE1", 255, "Address", &CustomerRecord::address1 },
    { "ADDRESS_LINE2", 255, "Address", &CustomerRecord::address2 },
    { "ADDRESS_LINE3", 255, "Address", &CustomerRecord::address3 },
    { "CITY", 100, "City", &CustomerRecord::city },
    { "POSTAL_ZIP_CODE", 10, "Postal / Zip Code", &CustomerRecord::postalZipCode },
    { "STATE_PROVINCE", 100, "State / Province", &CustomerRecord::stateProvince },
    { "EMAIL1", 100, "Email", &CustomerRecord::email },
    { "WEBSITE", 100, "Website", &CustomerRecord::website },
    { "PHONE1", 20, "Phone", &CustomerRecord::phone1 },
    { "PHONE2", 20, "Phone 2", &CustomerRecord::phone2 },
    { "FAX1", 20, "Fax", &CustomerRecord::fax },
    { "MOBILE_PHONE", 20, "Mobile Phone", &CustomerRecord::mobilePhone },
    { "CONTACT_PERSON", 255, "Contact Person", &CustomerRecord::contactPerson },
    { "CUSTOMER_CODE", 40, "Code", &CustomerRecord::code },
};

// The rows of the other tables that point at a customer, with what the user calls them.
struct HistoryTable {
    const char* table;
    const char* words;
};
// AccountHistory and DeleteCustomer both walk this list, so a table added here both blocks a
// delete and is named in the refusal. The names go into SQL text through arg, not as bound values.
const HistoryTable kHistory[] = {
    { "SALE", "sales" },
    { "ACCOUNT_RECEIVABLE", "credit sales" },
    { "RECEIVABLE_RECEIVED", "receipts" },
    { "INVOICE", "invoices" },
};

// Blank or all-space input becomes "0", so an empty credit term saves as zero days; other text
// comes back trimmed.
QString creditTermText(const QString& typed)
{
    return typed.trimmed().isEmpty() ? QStringLiteral("0") : typed.trimmed();
}

// Example: " 30 " gives 30 and "" gives 0. "-5" or "3.5" fail the digit check. "99999999999"
// parses as a 64-bit value above INT_MAX and fails too.
std::optional<int> creditTerm(const QString& typed)
{
    const QString t = creditTermText(typed);
    for (QChar ch : t)
        if (!ch.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 days = t.toLongLong(&ok);
    if (!ok || days > INT_MAX)
        return std::nullopt;
    return int(days);
}

// Blank input gives a default Money and is accepted. "5000.00" goes on to Money::parse, while
// "1,000" or "-5" are refused before parsing.
std::optional<Money> creditLimit(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return Money();
    // Digits and one point only: the box takes nothing else, and a sign or separator typed
    // elsewhere is not an amount.
    for (QChar ch : t)
        if (!ch.isDigit() && ch != QLatin1Char('.'))
            return std::nullopt;
    return Money::parse(t);
}

// The order is that of the first eighteen placeholders of both the INSERT and the UPDATE, and
// callers append the rest. The two dereferences rely on CheckCustomer having accepted the record,
// so both parsers hold a value.
QVariantList values(const CustomerRecord& r)
{
    return { r.companyName, r.address1, r.address2, r.address3, r.city, r.postalZipCode, r.stateProvince,
        r.countryId, r.email, r.website, r.phone1, r.phone2, r.fax, r.mobilePhone, r.contactPerson,
        *creditTerm(r.creditTerm), creditLimit(r.creditLimit)->toText(), r.remark };
}

// An empty dbError becomes "unknown error", so a WriteFailed or NotFound outcome never carries
// blank text.
SaveOutcome failed(SaveProblem p, const QString& dbError)
{
    SaveOutcome o;
    o.problem = p;
    o.dbError = dbError.isEmpty() ? QStringLiteral("unknown error") : dbError;
    return o;
}

// The checks of a save that read the database: the name and the code of another customer.
SaveOutcome checkTaken(ZoConnection& c, const CustomerRecord& r, int exceptId)
{
    // The code is looked up only when the name is free, so at most one of the two problems is
    // reported.
    SaveOutcome o;
    if (CompanyNameTaken(c, r.companyName, exceptId))
        o.problem = SaveProblem::NameTaken;
    else if (CustomerCodeTaken(c, r.code, exceptId))
        o.problem = SaveProblem::CodeTaken;
    return o;
}

} // namespace

bool IsValidCustomerEmail(const QString& email)
{
    return email.isEmpty() || (email.contains(QLatin1Char('@')) && email.contains(QLatin1Char('.')));
}

int ColumnSize(const char* column)
{
    for (const TextColumn& t : kTextColumns)
        if (qstrcmp(t.column, column) == 0)
            return t.size;
    return 0;
}

SaveOutcome CheckCustomer(const CustomerRecord& r)
{
    // Each check runs only when all before it passed, so the outcome names the first problem only.
    // Example: an 11-character postal code with all else valid yields TooLong, field "Postal / Zip
    // Code", size 10.
    SaveOutcome o;
    if (r.companyName.isEmpty())
        o.problem = SaveProblem::NameBlank;
    else if (!IsValidCustomerEmail(r.email))
        o.problem = SaveProblem::EmailInvalid;
    else if (!creditTerm(r.creditTerm))
        o.problem = SaveProblem::CreditTermInvalid;
    else if (!creditLimit(r.creditLimit))
        o.problem = SaveProblem::CreditLimitInvalid;
    else
        for (const TextColumn& t : kTextColumns)
            if ((r.*t.member).size() > t.size) {
                o.problem = SaveProblem::TooLong;
                o.field = QString::fromLatin1(t.caption);
                o.size = t.size;
                // The first too-long field in table order wins, so an over-long company name is
                // reported before any later field.
                break;
            }
    return o;
}

QString RefusalMessage(const SaveOutcome& o)
{
    switch (o.problem) {
    case SaveProblem::NameBlank:
        return QStringLiteral("Company Name cannot be blank!");
    case SaveProblem::EmailInvalid:
        return QStringLiteral("Invalid Email format!");
    case SaveProblem::CreditTermInvalid:
        return QStringLiteral("Credit Term must be a whole number of days!");
    case SaveProblem::CreditLimitInvalid:
        return QStringLiteral("Credit Limit must be an amount such as 5000.00!");
    case SaveProblem::TooLong:
        return QStringLiteral("%1 cannot be longer than %2 characters!").arg(o.field).arg(o.size);
    case SaveProblem::NameTaken:
        return QStringLiteral("Company Name already exists!");
    case SaveProblem::CodeTaken:
        return QStringLiteral("Company Code already exists!");
    case SaveProblem::None:
    case SaveProblem::NotFound:
    case SaveProblem::WriteFailed:
        break;
    }
    return {};
}

bool CompanyNameTaken(ZoConnection& c, const QString& name, int exceptId)
{
    // The result is valid only when a row came back. "ID <> exceptId" keeps a customer being
    // updated from clashing with its own row.
    return c
        .queryValue(QStringLiteral("SELECT FIRST 1 ID FROM CUSTOMER WHERE COMPANY_NAME = ? AND ID <> ?"),
            { name, exceptId })
        .isValid();
}

bool CustomerCodeTaken(ZoConnection& c, const QString& code, int exceptId)
{
    // A blank code is never reported as taken, so any number of customers may have none. The
    // untrimmed code is what the query compares.
    if (code.trimmed().isEmpty())
        return false;
    return c
        .queryValue(QStringLiteral("SELECT FIRST 1 ID FROM CUSTOMER WHERE CUSTOMER_CODE = ? AND ID <> ?"),
            { code, exceptId })
        .isValid();
}

SaveOutcome AddCustomer(ZoConnection& c, const CustomerRecord& r, const QDate& created)
{
    SaveOutcome o = CheckCustomer(r);
    if (!o.ok())
        return o;
    // -1 as exceptId, so every existing row counts against the new name and code.
    o = checkTaken(c, r, -1);
    if (!o.ok())
        return o;
    QVariantList params = values(r);
    params << created << r.code;
    const qint64 id = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO CUSTOMER (COMPANY_NAME, ADDRESS_LINE1, ADDRESS_LINE2, ADDRESS_LINE3, CITY, "
            "POSTAL_ZIP_CODE, STATE_PROVINCE, COUNTRY_ID, EMAIL1, WEBSITE, PHONE1, PHONE2, FAX1, "
            "MOBILE_PHONE, CONTACT_PERSON, CREDIT_TERM, CREDIT_LIMIT, REMARK, DATE_TIME_CREATED, "
            "CUSTOMER_CODE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING ID"),
        params);
    // A non-positive id is taken as a failed insert.
    if (id <= 0)
        return failed(SaveProblem::WriteFailed, c.lastError());
    o.id = int(id);
    return o;
}

SaveOutcome UpdateCustomer(ZoConnection& c, int id, const CustomerRecord& r)
{
    SaveOutcome o = CheckCustomer(r);
    if (!o.ok())
        return o;
    o = checkTaken(c, r, id);
    if (!o.ok())
        return o;
    QVariantList params = values(r);
    params << r.code << id;
    const int n = c.execute(
        QStringLiteral(
            "UPDATE CUSTOMER SET COMPANY_NAME = ?, ADDRESS_LINE1 = ?, ADDRESS_LINE2 = ?, ADDRESS_LINE3 = ?, "
            "CITY = ?, POSTAL_ZIP_CODE = ?, STATE_PROVINCE = ?, COUNTRY_ID = ?, EMAIL1 = ?, WEBSITE = ?, "
            "PHONE1 = ?, PHONE2 = ?, FAX1 = ?, MOBILE_PHONE = ?, CONTACT_PERSON = ?, CREDIT_TERM = ?, "
            "CREDIT_LIMIT = ?, REMARK = ?, CUSTOMER_CODE = ? WHERE ID = ?"),
        params);
    // A negative count is a failed statement. Zero rows means the id matched nothing and is
    // reported as NotFound.
    if (n < 0)
        return failed(SaveProblem::WriteFailed, c.lastError());
    if (n == 0)
        return failed(SaveProblem::NotFound, QStringLiteral("The customer no longer exists."));
    o.id = id;
    return o;
}

std::optional<CustomerRecord> ReadCustomer(ZoConnection& c, int id)
{
    auto ds = c.query(QStringLiteral("SELECT * FROM CUSTOMER WHERE ID = ?"), { id });
    if (ds->isEmpty())
        return std::nullopt;
    ds->first();
    auto text = [&](const char* name) { return ds->field(QLatin1String(name)).asString(); };
    CustomerRecord r;
    r.companyName = text("COMPANY_NAME");
    r.address1 = text("ADDRESS_LINE1");
    r.address2 = text("ADDRESS_LINE2");
    r.address3 = text("ADDRESS_LINE3");
    r.city = text("CITY");
    r.postalZipCode = text("POSTAL_ZIP_CODE");
    r.stateProvince = text("STATE_PROVINCE");
    // A NULL country reads as -1, the same value a new record starts with.
    r.countryId = ds->field("COUNTRY_ID").isNull() ? -1 : ds->field("COUNTRY_ID").asInteger();
    r.email = text("EMAIL1");
    r.website = text("WEBSITE");
    r.phone1 = text("PHONE1");
    r.phone2 = text("PHONE2");
    r.fax = text("FAX1");
    r.mobilePhone = text("MOBILE_PHONE");
    r.contactPerson = text("CONTACT_PERSON");
    // Credit term and limit come back as text, so the record passes creditTerm and creditLimit
    // again on the next save.
    r.creditTerm = QString::number(ds->field("CREDIT_TERM").asInteger());
    r.creditLimit = ds->field("CREDIT_LIMIT").asMoney().toText();
    r.remark = text("REMARK");
    r.code = text("CUSTOMER_CODE");
    return r;
}

QStringList AccountHistory(ZoConnection& c, int id)
{
    QStringList out;
    for (const HistoryTable& h : kHistory)
        if (c.queryValue(QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE CUSTOMER_ID = ?")
                             .arg(QLatin1String(h.table)),
                 { id })
                .isValid())
            out << QString::fromLatin1(h.words);
    return out;
}

DeleteOutcome DeleteCustomer(ZoConnection& c, int id)
{
    DeleteOutcome o;
    QString guard;
    QVariantList params { id };
    // Each history table adds one NOT EXISTS with its own placeholder, so params ends with five
    // copies of id: one for "ID = ?" and four for the guards.
    for (const HistoryTable& h : kHistory) {
        guard += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 WHERE CUSTOMER_ID = ?)")
                     .arg(QLatin1String(h.table));
        params << id;
    }
    const int n = c.execute(QStringLiteral("DELETE FROM CUSTOMER WHERE ID = ?") + guard, params);
    if (n < 0) {
        o.dbError = c.lastError();
        return o;
    }
    if (n == 1) {
        o.status = DeleteOutcome::Status::Deleted;
        return o;
    }
    // Zero rows means either the id is gone or a guard held. Reading the history tells these
    // apart: an empty list means NotFound. A negative count has already returned with the status
    // left at Failed.
    o.history = AccountHistory(c, id);
    o.status = o.history.isEmpty() ? DeleteOutcome::Status::NotFound : DeleteOutcome::Status::HasHistory;
    return o;
}

QString DeleteRefusalMessage(const QString& companyName, const QStringList& history)
{
    // Example: ["sales", "receipts", "invoices"] gives "sales, receipts and invoices". One entry
    // gives just that word, and an empty list gives empty text.
    QString what = history.value(0);
    for (int i = 1; i < history.size(); ++i)
        what += (i == history.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ")) + history[i];
    return QStringLiteral("Customer '%1' cannot be deleted: the customer's account has %2.\n\n"
                          "Its ledger, statements and exports still need the customer.")
        .arg(companyName, what);
}

} // namespace zo::cust
