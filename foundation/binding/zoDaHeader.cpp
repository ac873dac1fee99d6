/*
 * Holds zoDataAccess.so's binding: its file name, its load-failure message and the operations it
 * looks up by name.
 */
#include "foundation/binding/zoDaHeader.h"

namespace zoDa {

zo::LibraryBinding& binding()
{
    // The library is opened only when load() runs; constructing this object opens nothing. A name
    // missing from this list is always refused with a message.
    static zo::LibraryBinding b("zoDataAccess.so", QStringLiteral("zoDataAccess.so not loaded!"),
        { "ConnectDB", "IsConnected", "QueryIfRecordExists", "QueryRecords", "QueryRecordsEx", "InsertRecord",
            "UpdateRecords", "GetConnection", "DisconnectDB", "DeleteRecords", "DeleteAllRecords",
            "GetTableDataSet", "GetDBPath", "GetStoredProc", "ConnectDB2", "IsConnected2",
            "QueryIfRecordExists2", "QueryRecords2", "QueryRecordsEx2", "InsertRecord2", "UpdateRecords2",
            "GetConnection2", "DisconnectDB2", "DeleteRecords2", "GetTableDataSet2", "OpenConnection",
            "CreateDatabase" });
    return b;
}

} // namespace zoDa
