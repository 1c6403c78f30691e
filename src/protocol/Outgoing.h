#pragma once

#include "settings/Station.h"

#include <QString>

namespace corvidel {

// Every addressed datagram this program sends goes through here: signed with the station's
// key when it has one, unchanged otherwise (stations that trust keys then ignore its control
// commands and mark its messages as from an unverified sender).
QString signForSending(const Station &st, const QString &datagram);

// What a console without a signing key says, once, before it sends control commands.
QString unsignedCommandsNotice();

} // namespace corvidel
