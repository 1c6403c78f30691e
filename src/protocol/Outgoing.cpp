#include "Outgoing.h"

namespace corvidel {

QString signForSending(const Station &st, const QString &datagram)
{
    if (!st.signingKey)
        return datagram;
    return signing::sign(datagram, *st.signingKey, st.now().toSecsSinceEpoch());
}

} // namespace corvidel
