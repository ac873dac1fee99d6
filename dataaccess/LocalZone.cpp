// The local time zone, read once per run.
//
// Every timestamp the database gives is made a local QDateTime, and each one asks the C library
// for the local zone. With TZ unset, the C library looks at /etc/localtime on the disk again for
// every such conversion (to follow a change of the machine's zone while a program runs); with TZ
// naming that same file it reads it once and keeps it. So, at the start of every program that
// reads the database, an unset TZ is given ":/etc/localtime": the zone the C library and Qt use
// when TZ is unset, so every time reads the same. A TZ the user set is left as it is. A change of
// the machine's zone is followed from the program's next start.

#include <QCoreApplication>

#include <ctime>

namespace {

void readLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(readLocalZoneOnce)
