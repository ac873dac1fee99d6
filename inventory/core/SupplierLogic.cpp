/*
 * Reads, checks and writes rows of the SUPPLIER table through the caller's ZoConnection, one
 * statement per function. LoadSupplier maps a row onto a SupplierRecord column by column by name.
 * InsertSupplier and UpdateSupplier bind the same record's fields as positional parameters, so
 * each column list must stay in step with the value list beside it. The writes report failure
 * through an optional error pointer filled from the connection's lastError. The checks are
 * separate functions, and no write here calls them.
 */
#include "inventory/core/SupplierLogic.h"

#include "dataaccess/Connection.h"

namespace zo::inv {

bool IsValidSupplierEmail(const QString& email)
{
    // Only a shape check: "a@b" fails for lack of a dot, "@." passes, and an empty address is
    // allowed.
    return email.isEmpty() || (email.contains('@') && email.contains('.'));
}

bool SupplierNameTaken(ZoConnection& c, const QString& name, int exceptId)
{
    // True when any row other than exceptId has exactly this COMPANY_NAME, because queryValue's
    // result is valid only if a row came back; -1 as exceptId leaves every supplier in the search,
    // as a new record needs.
    return c
        .queryValue(QStringLiteral("SELECT FIRST 1 ID FROM SUPPLIER WHERE COMPANY_NAME = ? AND ID <> ?"),
            { name, exceptId })
        .isValid();
}

std::optional<SupplierRecord> LoadSupplier(ZoConnection& c, int id)
{
    auto ds = c.query(QStringLiteral("SELECT * FROM SUPPLIER WHERE ID = ?"), { id });
    // An unknown id gives nullopt, not an empty record.
    if (ds->eof())
        return std::nullopt;
    SupplierRecord s;
    // Text columns are read by name, so the column order of SELECT * does not matter.
    auto f = [&](const char* name) { return ds->field(QLatin1String(name)).asString(); };
    s.companyName = f("COMPANY_NAME");
    s.code = f("SUPPLIER_CODE");
    s.address1 = f("ADDRESS_LINE1");
    s.address2 = f("ADDRESS_LINE2");
    s.address3 = f("ADDRESS_LINE3");
    s.city = f("CITY");
    s.postalZipCode = f("POSTAL_ZIP_CODE");
    s.stateProvince = f("STATE_PROVINCE");
    // A NULL COUNTRY_ID becomes -1, the same value SupplierRecord defaults to, so callers see one
    // value for "no country".
    s.countryId = ds->field("COUNTRY_ID").isNull() ? -1 : ds->field("COUNTRY_ID").asInteger();
    s.email = f("EMAIL1");
    s.website = f("WEBSITE");
    s.phone = f("PHONE1");
    s.fax = f("FAX1");
    s.mobilePhone = f("MOBILE_PHONE");
    s.contactPerson = f("CONTACT_PERSON");
    s.deliveryTerm = f("DELIVERY_TERM");
    s.paymentTerm = f("PAYMENT_TERM");
    s.remark = f("REMARK");
    return s;
}

int InsertSupplier(ZoConnection& c, const SupplierRecord& s, const QDate& created, QString* error)
{
    // The 19 placeholders match the 19 values in column order; SUPPLIER_CODE is last here but
    // second in UpdateSupplier, so a new column must go in at the same position in both lists.
    const qint64 id = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO SUPPLIER (COMPANY_NAME, ADDRESS_LINE1, ADDRESS_LINE2, ADDRESS_LINE3, CITY, "
            "POSTAL_ZIP_CODE, STATE_PROVINCE, COUNTRY_ID, EMAIL1, WEBSITE, PHONE1, FAX1, MOBILE_PHONE, "
            "CONTACT_PERSON, DELIVERY_TERM, PAYMENT_TERM, REMARK, DATE_TIME_CREATED, SUPPLIER_CODE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
        { s.companyName, s.address1, s.address2, s.address3, s.city, s.postalZipCode, s.stateProvince,
            s.countryId, s.email, s.website, s.phone, s.fax, s.mobilePhone, s.contactPerson, s.deliveryTerm,
            s.paymentTerm, s.remark, created, s.code });
    // A negative id is the failure signal; the error text is copied only when the caller gave
    // somewhere to put it.
    if (id < 0 && error)
        *error = c.lastError();
    return int(id);
}

bool UpdateSupplier(ZoConnection& c, int id, const SupplierRecord& s, QString* error)
{
    // Binds 19 values: the 18 SET columns in the order written, then the id for WHERE;
    // DATE_TIME_CREATED is left as inserted.
    const int n = c.execute(
        QStringLiteral(
            "UPDATE SUPPLIER SET COMPANY_NAME = ?, SUPPLIER_CODE = ?, ADDRESS_LINE1 = ?, ADDRESS_LINE2 = ?, "
            "ADDRESS_LINE3 = ?, CITY = ?, POSTAL_ZIP_CODE = ?, STATE_PROVINCE = ?, COUNTRY_ID = ?, EMAIL1 = "
            "?, "
            "WEBSITE = ?, PHONE1 = ?, FAX1 = ?, MOBILE_PHONE = ?, CONTACT_PERSON = ?, DELIVERY_TERM = ?, "
            "PAYMENT_TERM = ?, REMARK = ? WHERE ID = ?"),
        { s.companyName, s.code, s.address1, s.address2, s.address3, s.city, s.postalZipCode, s.stateProvince,
            s.countryId, s.email, s.website, s.phone, s.fax, s.mobilePhone, s.contactPerson, s.deliveryTerm,
            s.paymentTerm, s.remark, id });
    // Exactly one row must change: a negative count is a database failure, and zero means no row
    // has that id.
    if (n != 1) {
        if (error)
            *error = n < 0 ? c.lastError() : QStringLiteral("The supplier no longer exists.");
        return false;
    }
    return true;
}

bool DeleteSupplier(ZoConnection& c, int id, QString* error)
{
    // Only a database failure is an error: deleting an id that no longer exists changes zero rows
    // and still returns true.
    if (c.execute(QStringLiteral("DELETE FROM SUPPLIER WHERE ID = ?"), { id }) < 0) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

} // namespace zo::inv
