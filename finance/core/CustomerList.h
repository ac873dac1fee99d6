#pragma once
// The customers the windows offer in their drop-down lists (the customer, payment, history,
// invoice, statement and sale windows): id and company name of every customer, ordered by name,
// read through the caller's connection; a failed read gives an empty list.

#include "foundation/IdName.h"

class ZoConnection;

namespace zo::fin {

zo::IdNameList ReadCustomers(ZoConnection& c);

} // namespace zo::fin
