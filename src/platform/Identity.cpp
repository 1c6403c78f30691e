/*
 * Reads the effective user's login from the password database, left empty when there is no entry,
 * and the host name from Qt.
 */
#include "Identity.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace corvidel {

Identity Identity::fromSystem()
{
    Identity id;
    if (const passwd *pw = ::getpwuid(::geteuid()))
        id.login = QString::fromLocal8Bit(pw->pw_name);
    id.host = QSysInfo::machineHostName();
    return id;
}

} // namespace corvidel
