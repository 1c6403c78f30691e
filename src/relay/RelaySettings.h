#pragma once

#include "MqttClient.h"
#include "platform/Fault.h"

#include <QString>

namespace corvidel {
struct Station;
}

namespace corvidel::relay {

// [Relay] of CorvidelSys.ini and the relay's local secrets.
struct RelaySettings
{
    QString broker; // mqtt://host[:port] or mqtts://host[:port]
    QString site;
    bool carryFiles = false;
    bool allowPlainText = false;
};

// Reads [Relay] Broker, Site, CarryFiles and AllowPlainText (only read, never written back).
RelaySettings readRelaySettings(Station &st);

// The broker's address from its URL; false with `error` for anything else.
bool parseBrokerUrl(const QString &url, MqttOptions &options, QString &error);

// Whether `host` names this machine's loopback, where plain text never leaves the machine.
bool isLoopbackHost(const QString &host);

// A topic level made of the site's name: "/", "+", "#" and control characters would make it
// several levels or a wildcard. Empty when nothing usable is left.
QString topicLevel(const QString &name);

// The secrets file: the one named, else $XDG_CONFIG_HOME/corvidel/relay.conf, else
// /etc/corvidel/relay.conf; empty when none exists (a broker on loopback needs none).
QString secretsPath(const QString &named);

// Reads `path` into the TLS and login fields of `options`: lines "key = value" with the keys
// username, password, ca, cert and key, "#" starting a comment. Refused when the file is not
// a regular file of this user's own, when its group or others may read or write it, or when
// it lies inside the data folder `dataFolder`, which every user of the share can read.
Fault readSecrets(const QString &path, const QString &dataFolder, MqttOptions &options);

// This relay's client id at the broker: stable across restarts, so the broker keeps its
// session: "corvidel-relay-" + host name + "-" + site.
QString clientId(const QString &hostName, const QString &site);

} // namespace corvidel::relay
