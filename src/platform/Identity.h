#pragma once

#include <QString>

namespace corvidel {

// Who and where this station is, as the platform tells it. Read once from the system by the
// programs; tests and the LAN test bed hand in their own.
struct Identity
{
    QString login; // the effective user's login name
    QString host;  // the host name

    static Identity fromSystem();
};

} // namespace corvidel
