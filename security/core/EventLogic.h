#pragma once
// The event log: writing an event row, reading the log and purging rows.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class ZoConnection;

namespace zo::sc {

// Inserts one EVENTLOG row with the session user and this workstation's host name; false when
// the row was not inserted.
bool InsertEvent(ZoConnection& db, const QString& event, const QString& module, int eventType);

// Purges. Each writes its own events and returns whether the rows were deleted.
bool PurgeAllEvents(ZoConnection& db);
// Deletes the rows whose id is below the smallest id plus count.
bool PurgeFirstEvents(ZoConnection& db, qint64 count);
// Deletes the rows stamped on any day from the first to the last date, both whole.
bool PurgeEventsBetween(ZoConnection& db, const QDate& from, const QDate& to);

// Dates as the purge dialog shows them: yyyy.mm.dd.
QString PurgeDateText(const QDate& d);

// The columns of the Event Log window, in its order.
inline constexpr int kEventLogColumns = 7;
// Every EVENTLOG row, oldest first (ties by id), as the window lists it: id, moment as
// yyyy.mm.dd hh:mm:ss, event, module, event type, user and computer, each as text (empty when
// unset). No rows when the log could not be read.
QList<QStringList> ReadEventLogTexts(ZoConnection& db);

} // namespace zo::sc
