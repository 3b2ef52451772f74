/*
 * Reports whether a session bus is reachable: either an address in DBUS_SESSION_BUS_ADDRESS or a
 * bus socket under XDG_RUNTIME_DIR.
 */
#include "desktop/session_bus.h"

#include <QFileInfo>
#include <QString>

bool SessionBusThere()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}
