#pragma once
// The catalogue's lists the windows offer in drop-down lists and list boxes (the customers'
// list is finance/core/CustomerList.h): id and name of every row,
// ordered by name. Each reads through the caller's connection; a failed read gives an empty list.
//
// Categories: a top-level category has PARENT_HIERARCHY NULL or empty; a sub-category holds its
// parent's id as text and belongs to exactly that parent (the sub-categories of 1 are not those
// of 12).

#include "foundation/IdName.h"

class ZoConnection;

namespace zo::inv {

zo::IdNameList ReadCategories(ZoConnection& c);
zo::IdNameList ReadSubCategories(ZoConnection& c, int categoryId);
zo::IdNameList ReadBrands(ZoConnection& c);
zo::IdNameList ReadVehicleMakers(ZoConnection& c);
// Suppliers by company name.
zo::IdNameList ReadSuppliers(ZoConnection& c);
zo::IdNameList ReadCountries(ZoConnection& c);

} // namespace zo::inv
