#include "foundation/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace zo {

void NameLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace zo
