/*
 * Signs outgoing datagrams with the station key and keeps a time-bounded record of this station's
 * own control commands, so that it can skip them when it hears them back. signControlForSending
 * appends to st.ownCommands and isOwnCommand searches it; both first trim it through
 * forgetOldOwnCommands.
 */
#include "Outgoing.h"

#include "Datagram.h"

#include <algorithm>

namespace corvidel {

QString signForSending(const Station &st, const QString &datagram)
{
    if (!st.signingKey)
        return datagram;
    return signing::sign(datagram, *st.signingKey, st.now().toSecsSinceEpoch());
}

namespace {

// A send to every row of a large site stays within it.
constexpr size_t kMaxOwnCommands = 16384;

void forgetOldOwnCommands(Station &st)
{
    // Pops from the front while the oldest entry is older than the verifier's skew window or the
    // deque holds more than kMaxOwnCommands; the loop stops at the first entry that is neither.
    const qint64 cutoff = st.now().toSecsSinceEpoch() - signing::Verifier::MaxSkewSeconds;
    while (!st.ownCommands.empty() &&
           (st.ownCommands.front().first < cutoff || st.ownCommands.size() > kMaxOwnCommands))
        st.ownCommands.pop_front();
}

} // namespace

QString signControlForSending(Station &st, const QString &datagram)
{
    const QString text = signForSending(st, datagram);
    if (st.gbCtlIgnore) {
        QByteArray bytes;
        // A false Fault means success; the encoded bytes of the signed text are kept, so they
        // match exactly what comes back. Text that fails to encode is not remembered.
        if (!datagram::encode(text, bytes)) {
            st.ownCommands.emplace_back(st.now().toSecsSinceEpoch(), bytes);
            forgetOldOwnCommands(st);
        }
    }
    return text;
}

bool isOwnCommand(Station &st, const QByteArray &bytes)
{
    forgetOldOwnCommands(st);
    // The whole datagram must match byte for byte; any other signature or timestamp makes it a
    // different command.
    return std::any_of(st.ownCommands.cbegin(), st.ownCommands.cend(),
                       [&](const auto &own) { return own.second == bytes; });
}

QString unsignedCommandsNotice()
{
    return QStringLiteral(
        "This station has no signing key, so the workstations will ignore its commands.\r\r"
        "To make one, run \"corvidel --new-signing-key\" as this user, then add the line it "
        "prints to the trusted-keys file beside each workstation's Corvidel.ini.");
}

} // namespace corvidel
