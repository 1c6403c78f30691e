#include "Outgoing.h"

namespace corvidel {

QString signForSending(const Station &st, const QString &datagram)
{
    if (!st.signingKey)
        return datagram;
    return signing::sign(datagram, *st.signingKey, st.now().toSecsSinceEpoch());
}

QString unsignedCommandsNotice()
{
    return QStringLiteral("This station has no signing key, so the workstations will ignore its commands.\r\r"
                          "To make one, run \"corvidel --new-signing-key\" as this user, then add the line it "
                          "prints to the trusted-keys file beside each workstation's Corvidel.ini.");
}

} // namespace corvidel
