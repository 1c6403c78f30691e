#pragma once

#include "settings/Station.h"

#include <QString>

namespace corvidel {

// Every addressed datagram this program sends goes through here: signed with the station's
// key when it has one, unchanged otherwise (stations that trust keys then ignore its control
// commands and mark its messages as from an unverified sender).
QString signForSending(const Station &st, const QString &datagram);

// A control datagram signed for sending. When st.gbCtlIgnore is set its exact bytes are
// remembered, so that this station, hearing its own command, does not carry it out.
QString signControlForSending(Station &st, const QString &datagram);
// Whether `bytes` are one of this station's own commands not to be carried out here. They are
// remembered until their signature could no longer pass as fresh.
bool isOwnCommand(Station &st, const QByteArray &bytes);

// What a console without a signing key says, once, before it sends control commands.
QString unsignedCommandsNotice();

} // namespace corvidel
