#include "security/core/EventLogic.h"

#include "dataaccess/Connection.h"
#include "security/core/ScGeneral.h"

#include <QSysInfo>

namespace zo::sc {

namespace {

const QString kPurged = QStringLiteral("Records purged from Event Log.");
const QString kPurgeFailed = QStringLiteral("Error while purging records from Event Log.");

}  // namespace

bool InsertEvent(const QString& event, const QString& module, int eventType)
{
    ZoConnection* c = Db();
    if (!c)
        return false;
    const int n = c->execute(
        QStringLiteral("INSERT INTO EVENTLOG (EVENT, MODULE, EVENT_TYPE, USER_ID, COMPUTER) VALUES (?, ?, ?, ?, ?)"),
        { event.left(4000), module.left(255), eventType, session().userId.left(255),
          QSysInfo::machineHostName().left(255) });
    return n == 1;
}

bool PurgeAllEvents()
{
    WriteEventText(QStringLiteral("Purging all records from Event Log."));
    if (Db()->execute(QStringLiteral("DELETE FROM EVENTLOG")) < 0) {
        WriteEventText(kPurgeFailed, kError);
        return false;
    }
    WriteEventText(kPurged);
    return true;
}

bool PurgeFirstEvents(qint64 count)
{
    WriteEventText(QStringLiteral("Purging first %1 records from Event Log.").arg(count));
    ZoConnection* c = Db();
    auto ds = c->query(QStringLiteral("SELECT MIN(ID) AS MIN_ID FROM EVENTLOG"));
    if (!ds->lastError().isEmpty()) {
        WriteEventText(kPurgeFailed, kError);
        return false;
    }
    ds->first();
    const ZoField minId = ds->field(QStringLiteral("MIN_ID"));
    if (!minId.isNull()
        && c->execute(QStringLiteral("DELETE FROM EVENTLOG WHERE ID < ?"), { minId.asInt64() + count }) < 0) {
        WriteEventText(kPurgeFailed, kError);
        return false;
    }
    WriteEventText(kPurged);
    return true;
}

QString PurgeDateText(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd")); }

bool PurgeEventsBetween(const QDate& from, const QDate& to)
{
    const QString f = PurgeDateText(from);
    const QString t = PurgeDateText(to);
    WriteEventText(QStringLiteral("Purging records from %1 to %2 fom Event Log.").arg(f, t));
    // Whole days: from the first day's midnight up to (not including) the midnight after the last.
    const int n = Db()->execute(
        QStringLiteral("DELETE FROM EVENTLOG WHERE DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?"),
        { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) });
    if (n < 0) {
        WriteEventText(kPurgeFailed, kError);
        return false;
    }
    WriteEventText(QStringLiteral("Records from %1 to %2 purged from Event Log.").arg(f, t));
    return true;
}

}  // namespace zo::sc
