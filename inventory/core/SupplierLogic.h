#pragma once
// The SUPPLIER table: one record, its checks and its writes.

#include <QDate>
#include <QString>

#include <optional>

class ZoConnection;

namespace zo::inv {

struct SupplierRecord {
    QString companyName, code;
    QString address1, address2, address3, city, postalZipCode, stateProvince;
    int countryId = -1;
    QString email, website, phone, fax, mobilePhone;
    QString contactPerson, deliveryTerm, paymentTerm;
    QString remark;
};

// Empty, or holding at least one "@" and at least one ".".
bool IsValidSupplierEmail(const QString& email);
// Another supplier (not exceptId; -1 for none) already has this company name.
bool SupplierNameTaken(ZoConnection& c, const QString& name, int exceptId);

std::optional<SupplierRecord> LoadSupplier(ZoConnection& c, int id);
// The new id, or -1 with *error set. DATE_TIME_CREATED is the given day.
int InsertSupplier(ZoConnection& c, const SupplierRecord& s, const QDate& created, QString* error);
// Every column but DATE_TIME_CREATED.
bool UpdateSupplier(ZoConnection& c, int id, const SupplierRecord& s, QString* error);
bool DeleteSupplier(ZoConnection& c, int id, QString* error);

} // namespace zo::inv
