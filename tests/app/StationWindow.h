#pragma once

#include "app/frmCorvidel.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace corvidel::test {

// The port StationFolder writes into CorvidelSys.ini.
inline constexpr quint16 kStationPort = 47391;

// A data folder, a local Corvidel.ini naming it and a runtime folder of its own, for starting
// station windows in a test.
class StationFolder
{
public:
    StationFolder();

    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QString ini() const { return m_dir.filePath(QStringLiteral("Corvidel.ini")); }
    // Adds a profile record for `login` with the given mode, notify mode, window size and
    // 32 group flags.
    void addProfile(const QString &login, const QString &mode, const QString &frmSiz = QStringLiteral("n"),
                    const QString &groups = QStringLiteral("x") + QString(31, QLatin1Char('o')));

    QTemporaryDir m_dir;
};

// A started station: its box, its state and its main window.
struct StartedStation
{
    ScriptedMessageBox box;
    Station st;
    frmCorvidel window;
    int exitCode;

    StartedStation(const StationFolder &folder, const QString &login);
};

// A station of "ann" with a tray on a data folder of its own, and a second socket on the
// shared port that plays the other stations of the LAN.
struct LanStation
{
    StationFolder folder;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")}};
    std::unique_ptr<frmCorvidel> window;
    Endpoint peer;
    QList<QByteArray> heard;

    // Ann's profile with this mode, notify mode and group flags, no sound; an empty Messages.
    LanStation(const QString &mode, const QString &notify,
               const QString &groups = QStringLiteral("x") + QString(31, QLatin1Char('o')));
    // Before start(): the station trusts an administrator's key, so it marks unsigned messages.
    void trustAKey();
    // Loads the window as the program does; its exit code.
    int start();
    // Sends a datagram and waits until the station has handled it (the peer hears it too).
    void send(const QString &text);
};

} // namespace corvidel::test
