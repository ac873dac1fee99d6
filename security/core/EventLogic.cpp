/*
 * Writes, lists and purges EVENTLOG rows through the connection. Each purge logs a starting event,
 * then runs its delete, then logs a success or failure event, all under zoSecurity's module name
 * through WriteEventText. Texts are cut to fixed limits before insert, and the listing turns every
 * row into plain text for the window.
 */
#include "security/core/EventLogic.h"

#include "dataaccess/Connection.h"
#include "security/core/ScGeneral.h"

#include <QSysInfo>

namespace zo::sc {

namespace {

const QString kPurged = QStringLiteral("Records purged from Event Log.");
const QString kPurgeFailed = QStringLiteral("Error while purging records from Event Log.");

} // namespace

bool InsertEvent(ZoConnection& db, const QString& event, const QString& module, int eventType)
{
    // Each value is cut to its limit (event 4000, the others 255), and the row is stamped with the
    // session user id, empty when nobody is logged in, and this workstation's host name.
    const int n = db.execute(
        QStringLiteral(
            "INSERT INTO EVENTLOG (EVENT, MODULE, EVENT_TYPE, USER_ID, COMPUTER) VALUES (?, ?, ?, ?, ?)"),
        { event.left(4000), module.left(255), eventType, session().userId.left(255),
            QSysInfo::machineHostName().left(255) });
    // Any count other than one, including a failed execute, reads as false.
    return n == 1;
}

bool PurgeAllEvents(ZoConnection& db)
{
    WriteEventText(db, QStringLiteral("Purging all records from Event Log."));
    // The starting event is deleted with the rest, so the closing event written next is what the
    // log keeps of this purge.
    if (db.execute(QStringLiteral("DELETE FROM EVENTLOG")) < 0) {
        WriteEventText(db, kPurgeFailed, kError);
        return false;
    }
    WriteEventText(db, kPurged);
    return true;
}

bool PurgeFirstEvents(ZoConnection& db, qint64 count)
{
    WriteEventText(db, QStringLiteral("Purging first %1 records from Event Log.").arg(count));
    auto ds = db.query(QStringLiteral("SELECT MIN(ID) AS MIN_ID FROM EVENTLOG"));
    if (!ds->lastError().isEmpty()) {
        WriteEventText(db, kPurgeFailed, kError);
        return false;
    }
    ds->first();
    const ZoField minId = ds->field(QStringLiteral("MIN_ID"));
    // An empty table gives a null minimum: nothing is deleted and the purge still reports success.
    // Example: smallest id 100 and count 5 delete the ids below 105, so fewer than five rows go
    // when the ids have gaps.
    if (!minId.isNull()
        && db.execute(QStringLiteral("DELETE FROM EVENTLOG WHERE ID < ?"), { minId.asInt64() + count }) < 0) {
        WriteEventText(db, kPurgeFailed, kError);
        return false;
    }
    WriteEventText(db, kPurged);
    return true;
}

QString PurgeDateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy.MM.dd"));
}

bool PurgeEventsBetween(ZoConnection& db, const QDate& from, const QDate& to)
{
    const QString f = PurgeDateText(from);
    const QString t = PurgeDateText(to);
    WriteEventText(db, QStringLiteral("Purging records from %1 to %2 fom Event Log.").arg(f, t));
    // Whole days: from the first day's midnight up to (not including) the midnight after the last.
    const int n = db.execute(
        QStringLiteral("DELETE FROM EVENTLOG WHERE DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?"),
        { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) });
    if (n < 0) {
        WriteEventText(db, kPurgeFailed, kError);
        return false;
    }
    WriteEventText(db, QStringLiteral("Records from %1 to %2 purged from Event Log.").arg(f, t));
    return true;
}

QList<QStringList> ReadEventLogTexts(ZoConnection& db)
{
    static const char* const columns[kEventLogColumns]
        = { "ID", "DATE_TIME_CREATED", "EVENT", "MODULE", "EVENT_TYPE", "USER_ID", "COMPUTER" };
    QList<QStringList> rows;
    auto ds = db.query(QStringLiteral("SELECT * FROM EVENTLOG ORDER BY DATE_TIME_CREATED, ID"));
    rows.reserve(ds->recordCount());
    for (ds->first(); !ds->eof(); ds->next()) {
        QStringList row;
        for (int col = 0; col < kEventLogColumns; ++col) {
            const ZoField f = ds->field(QLatin1String(columns[col]));
            // Only column 1, the creation moment, is reformatted; every other column, and a null
            // moment, goes through asString.
            row << (col == 1 && !f.isNull() ? f.asDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))
                                            : f.asString());
        }
        rows.append(row);
    }
    return rows;
}

} // namespace zo::sc
