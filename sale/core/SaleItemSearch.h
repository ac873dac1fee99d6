#pragma once
// Searching past sale lines by sale id, product number, vendor part id, category, brand,
// description, quantity, price sold or customer name. Keywords reach SQL as bound parameters.

#include "foundation/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class ZoConnection;

namespace zo::sale {

// The "Search in" choices, in the order the window lists them.
enum class SearchKind {
    All = 0,
    SaleId,
    ProductId,
    VendorPartId,
    Category,
    Brand,
    Description,
    Qty,
    SoldPrice,
    CustomerName,
};
QStringList SearchKindNames();

struct SaleItemHit {
    int saleId = 0;
    int saleItemId = 0;
    QDateTime time; // the line's DATE_TIME_UPDATED
    int productId = 0;
    QString categoryCode, brandCode;
    QString vendorPartId;
    QString category; // "parent > category" for a sub-category
    QString brand;
    QString description;
    int qty = 0;
    zo::Money priceSold;
    QString customer; // the account's name, else the cash customer's name
    SearchKind foundBy = SearchKind::All; // the kind that found it (one of "All"'s in turn)
};

// The order of a list of hits: by the kind that found them (as "All" runs them), then by line
// id.
bool ListedBefore(const SaleItemHit& a, const SaleItemHit& b);

// Runs the search of one kind; "All" runs the sale id to price kinds (not the customer name)
// and lists a line once, under the first kind in that order that finds it. A keyword not of the
// kind's form (an integer for sale id, product and quantity, a number for the price) finds
// nothing there; an empty keyword finds nothing. Each hit goes to onHit as soon as it is read,
// which returns false to stop the search (the remaining rows and kinds are skipped). The hits
// come in the order they are read (the products whose texts match are found by a scan, and
// their lines are read as the first ones are found, so under "All" the kinds may come
// interleaved); a caller that lists them puts them in the order of ListedBefore once the search
// is over. onWait, when given, is called when the search has handed out every hit found so far
// and goes on scanning for more (the caller may show them); it returns false to stop. Returns
// false when a statement failed.
bool SearchSaleItems(ZoConnection& c, const QString& keyword, SearchKind kind,
    const std::function<bool(const SaleItemHit&)>& onHit, const std::function<bool()>& onWait = {});

} // namespace zo::sale

// Hits are moved in memory as lists of them grow, not copied.
Q_DECLARE_TYPEINFO(zo::sale::SaleItemHit, Q_RELOCATABLE_TYPE);
