#pragma once

#include "../app/StationWindow.h"
#include "../directory/RecordBytes.h"
#include "admin/frmCorvidelSystem.h"
#include "protocol/Endpoint.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace corvidel::test {

inline constexpr quint16 kConsolePort = 47391;

// From ModalDriver.h, whose QString printer RecordBytes.h also defines.
void onModal(std::function<void(QWidget *)> act);

// Ctrl+Alt+S on the station's main window; `password` typed and accepted; `work` runs on the
// console once it is up, which is then closed (if `work` did not close it). Returns whether the
// console came up.
bool openConsole(StartedStation &station, const std::function<void(frmCorvidelSystem &)> &work,
                 const QString &password = QString());

// A data folder of hand-made record files (three profiles, four named groups) and the
// administrator station "ann" started on it, with a listener on the shared port.
class ConsoleFixture
{
public:
    ConsoleFixture();

    QString usrPath() const;
    QString grpPath() const;
    QByteArray usrBytes() const;
    QByteArray grpBytes() const;
    // Stores a system password as the console's global configuration would.
    void storePassword(const QString &password);

    // Ctrl+Alt+S on the main window; `password` typed and accepted; `work` runs on the console
    // once it is up, which is then closed (if `work` did not close it). Returns whether the
    // console came up.
    bool withConsole(const std::function<void(frmCorvidelSystem &)> &work,
                     const QString &password = QString());
    // The control datagrams heard since the last call (zero-length ones left out).
    QList<QByteArray> takeHeard();

    // Selects the row of `login` in the profile list and displays it as a click does.
    static void display(frmCorvidelSystem &console, const QString &login);

    StationFolder folder;
    Endpoint listener;
    QList<QByteArray> heard;
    std::unique_ptr<StartedStation> station;
    QByteArray initialUsr;
    QByteArray initialGrp;
};

} // namespace corvidel::test
