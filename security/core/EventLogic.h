#pragma once
// The event log: writing an event row and purging rows.

#include <QDate>
#include <QString>

namespace zo::sc {

// Inserts one EVENTLOG row with the session user and this workstation's host name; false when
// the row was not inserted.
bool InsertEvent(const QString& event, const QString& module, int eventType);

// Purges. Each writes its own events and returns whether the rows were deleted.
bool PurgeAllEvents();
// Deletes the rows whose id is below the smallest id plus count.
bool PurgeFirstEvents(qint64 count);
// Deletes the rows stamped on any day from the first to the last date, both whole.
bool PurgeEventsBetween(const QDate& from, const QDate& to);

// Dates as the purge dialog shows them: yyyy.mm.dd.
QString PurgeDateText(const QDate& d);

}  // namespace zo::sc
