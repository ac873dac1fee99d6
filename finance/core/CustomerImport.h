#pragma once
// Customers brought in from an accounting package's customer file: UBS's ARCUST9.CSV or EMAS's
// arcust.txt, one customer per line, comma-separated, text fields usually in double quotes,
// written in Windows-1252.
//
// A line is cut into fields quote-aware: a comma inside double quotes belongs to the field, a
// doubled double quote inside them is one double quote, and an empty field keeps its place. Every
// value is trimmed, its letters a to z upper-cased and its double quotes removed. A line whose
// field count or term does not fit, whose credit limit is no number, negative or more than the
// column holds to the cent (9999999999999.99), whose value is longer than its column, or that
// holds a control character (a byte below 0x20 or 0x7F, a CR inside the line among them; its LF
// or CRLF end aside) or a byte Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), is
// refused and counted with its reason; a first line whose credit limit is a word is the file's
// title line and skipped. The preview and
// the import read a file the same way, so the preview marks every line the import refuses.
//
// A line whose code matches an existing customer's CUSTOMER_CODE (upper-cased, in ascending id
// when several have it) updates that customer; any other line, and every line with an empty code,
// becomes a new customer, so an empty code never overwrites anybody. A file is imported in one
// transaction: all of its customers or none.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::fin {

enum class CustomerPackage { Ubs, Emas };

// The fields of a line, quote-aware, empty ones in place.
QStringList SplitCsvFields(const QString& line);

// A value as the import writes it: trimmed, a to z upper-cased, double quotes removed.
QString NormalizeImported(const QString& value);

// The term rule: "CASH" or nothing is 0, otherwise the number left after removing every "DAYS",
// rounded to the nearest whole number (halves to the even one); nothing when it is no number.
std::optional<int> TermDays(const QString& normalizedTerm);

struct ImportedCustomer {
    QString code, companyName, address1, address2, address3, city, state, contactPerson, phone1, phone2, fax,
        email;
    QString termText; // as normalized (the preview shows it)
    QString currencySymbol, currency; // UBS only; shown, not stored
    QString creditLimitText; // as normalized
    int term = 0;
    double creditLimit = 0.0;
};

struct ImportLine {
    int lineNo = 0; // in the file, from 1
    ImportedCustomer customer;
    QString refusal; // why the line cannot be imported; empty when it can
};

struct CustomerFile {
    QVector<ImportLine> lines; // the customer lines, title and blank lines left out
    bool titleSkipped = false;
};

// Why a line of a package file (its bytes, line end removed) cannot be taken in: the first control
// character or byte Windows-1252 leaves undefined, with its position; empty text when it has none.
QString ForbiddenByteProblem(const QByteArray& line);

// The customer lines of a package file; nothing, with *error set, when it cannot be read.
std::optional<CustomerFile> ReadCustomerFile(
    const QString& fileName, CustomerPackage package, QString* error);

// The cells of a customer grid row after its "No." cell, in the package's column order (the
// preview of a file line, or a customer of the table).
QStringList PreviewCells(CustomerPackage package, const ImportedCustomer& c);
// The column titles of the grid of existing customers (existing) or of a file's preview, whose
// last column "Refused" holds why the import would refuse a line.
QStringList CustomerGridTitles(CustomerPackage package, bool existing);

// The customers of the table by code, as the grid of existing customers shows them (values as
// stored; no currency is kept, so those cells stay empty); nothing, with *error set, on failure.
std::optional<QVector<QStringList>> ReadExistingCustomers(
    ZoConnection& c, CustomerPackage package, QString* error);

struct CustomerImportResult {
    bool ok = false;
    int inserted = 0, updated = 0, refused = 0;
    QStringList refusals; // "line 4: ..."
    QString error; // why nothing was imported
    // The closing message: what was inserted, updated and refused.
    QString summary() const;
};

// Imports the file in one transaction on the caller's connection (which must have none open).
CustomerImportResult ImportCustomerFile(ZoConnection& c, const QString& fileName, CustomerPackage package);

} // namespace zo::fin
