/*
 * Reads the id and company name of every customer, ordered by company name, into an id-name list
 * through the caller's connection.
 */
#include "finance/core/CustomerList.h"

#include "dataaccess/Connection.h"

namespace zo::fin {

zo::IdNameList ReadCustomers(ZoConnection& c)
{
    zo::IdNameList out;
    auto ds = c.query(QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER ORDER BY COMPANY_NAME"));
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field(QStringLiteral("ID")).asInteger(),
            ds->field(QStringLiteral("COMPANY_NAME")).asString() });
    return out;
}

} // namespace zo::fin
