#pragma once
// What the hover card and the info loader show of a listed product: its photo, remark, country
// of make, minimum price and location, its suppliers' names and the vehicles it fits.

#include "foundation/Money.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sale {

struct ProductCard {
    bool found = false;
    QByteArray photo; // JPEG bytes, empty when none
    zo::Money minPrice;
    QString madeIn; // the country's name
    zo::Money unitPrice;
    QString location;
    QString userRemark;
    QString supplierIds; // separator-led list of supplier ids
    QString vehicleIds; // separator-led list of maker-model pairs
};
ProductCard ReadProductCard(ZoConnection& c, int productId);

// The company names of the suppliers in the list, alphabetical, joined by ", "; "-" when the
// list names no supplier that exists.
QString SupplierText(ZoConnection& c, const QString& supplierIds);

// Every vehicle model with its maker, read once and then asked for many products.
class VehicleCatalogue {
public:
    void load(ZoConnection& c);
    // One entry per pair of the list, in list order: maker code "/" model name, code and year,
    // joined by ", "; pairs naming no model are skipped; "-" when nothing is left.
    QString text(const QString& vehicleIds) const;

private:
    QHash<QString, QString> m_entries; // "maker-model" -> entry
};

} // namespace zo::sale
