#pragma once
// The CUSTOMER table: one customer's record, the checks a save makes (blank name, e-mail,
// amounts, column sizes, names and codes already taken) and its writes. A customer whose account
// has history (sales, credit sales, receipts, invoices) is never deleted.
//
// Every function takes the caller's connection and sends each value as a bound parameter.

#include "foundation/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class ZoConnection;

namespace zo::cust {

struct CustomerRecord {
    QString companyName;
    QString address1, address2, address3;
    QString city, postalZipCode, stateProvince;
    int countryId = -1; // -1: no country chosen
    QString email, website, phone1, phone2, fax, mobilePhone, contactPerson;
    QString creditTerm; // days, as typed; empty counts as "0"
    QString creditLimit; // RM, as typed; empty counts as "0.00"
    QString remark;
    QString code; // CUSTOMER_CODE as typed
};

// Empty, or holding at least one "@" and at least one ".".
bool IsValidCustomerEmail(const QString& email);

// The largest number of characters each text column takes ("" for an unknown field).
int ColumnSize(const char* column);

// Why a save was refused or failed.
enum class SaveProblem {
    None,
    NameBlank,
    EmailInvalid,
    CreditTermInvalid,
    CreditLimitInvalid,
    TooLong, // a text is longer than its column; field names it
    NameTaken,
    CodeTaken,
    NotFound, // the customer being updated no longer exists
    WriteFailed, // the statement failed; dbError says why
};

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    int id = -1; // the customer saved (the new id after an add)
    QString field; // TooLong: the caption of the field
    int size = 0; // TooLong: the column's size
    QString dbError;
    bool ok() const { return problem == SaveProblem::None; }
};

// The refusals a save makes before it writes, in the order the window asks them: blank name,
// e-mail, credit term, credit limit, sizes. NameTaken/CodeTaken are the database's (below).
SaveOutcome CheckCustomer(const CustomerRecord& r);

// The message the user sees for a refusal made before writing (NameBlank .. CodeTaken), or
// empty text for the other outcomes.
QString RefusalMessage(const SaveOutcome& o);

// Another customer (not exceptId; -1 for none) already has this company name / this code. The
// code check is made only when the code, trimmed of blanks, is not empty.
bool CompanyNameTaken(ZoConnection& c, const QString& name, int exceptId);
bool CustomerCodeTaken(ZoConnection& c, const QString& code, int exceptId);

// Checks, then inserts a new customer (created on the given day); the id from RETURNING ID.
SaveOutcome AddCustomer(ZoConnection& c, const CustomerRecord& r, const QDate& created);
// Checks (excluding the customer's own row), then writes every column but DATE_TIME_CREATED.
SaveOutcome UpdateCustomer(ZoConnection& c, int id, const CustomerRecord& r);

// One customer's record; the credit term as whole days ("0" for none) and the credit limit with
// two decimals ("0.00" for none). Nothing when no such customer exists or the read failed.
std::optional<CustomerRecord> ReadCustomer(ZoConnection& c, int id);

// What a customer's account holds that would be left without its customer: "sales",
// "credit sales", "receipts", "invoices" (only those present). Empty when none.
QStringList AccountHistory(ZoConnection& c, int id);

struct DeleteOutcome {
    enum class Status { Deleted, HasHistory, NotFound, Failed };
    Status status = Status::Failed;
    QStringList history; // HasHistory: what the account holds
    QString dbError;
    bool ok() const { return status == Status::Deleted; }
};
// Deletes the customer only while its account holds no history (one statement, so a sale
// written meanwhile by another workstation is not orphaned either).
DeleteOutcome DeleteCustomer(ZoConnection& c, int id);
// "Customer 'X' cannot be deleted: ..." for a HasHistory outcome.
QString DeleteRefusalMessage(const QString& companyName, const QStringList& history);

} // namespace zo::cust
