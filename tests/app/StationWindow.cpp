/*
 * Builds the fixtures the window tests share. StationFolder makes a temporary folder holding a
 * local ini, a data folder and a runtime folder, and adds profile records to the user file.
 * StartedStation starts a station on such a folder and keeps its Form_Load result as the exit
 * code. LanStation adds a second socket on the station port that records each datagram it hears.
 * LanStation starts in two steps, the constructor writing the profile and binding the peer and
 * start() creating and loading the window, so trustAKey can run between them.
 */
#include "StationWindow.h"

#include "TestSupport.h"
#include "app/StationTray.h"
#include "directory/UsrFile.h"
#include "platform/Signing.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace corvidel::test {

StationFolder::StationFolder()
{
    QDir().mkpath(data());
    QDir().mkpath(m_dir.filePath(QStringLiteral("run")));
    // Set when the folder is made, so stations started later in the test keep their one-copy lock
    // here.
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("run")).toLocal8Bit());
    writeAll(ini(), "[DataPath]\r\nPath=data\r\n");
    writeAll(data() + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=47391\r\n");
}

void StationFolder::addProfile(const QString &login, const QString &mode, const QString &frmSiz,
                               const QString &groups)
{
    UsrProfile p{mode,  QStringLiteral("p"), QStringLiteral("y"), frmSiz, login, QStringLiteral("Test user"),
                 groups};
    int recNo = 0;
    UsrRecAdd(usrFilePath(data()), p, recNo);
}

StartedStation::StartedStation(const StationFolder &folder, const QString &login)
    : st(box, Identity{login, QStringLiteral("pc-") + login}), window(st, {folder.ini(), QString()}),
      exitCode(window.Form_Load())
{}

LanStation::LanStation(const QString &mode, const QString &notify, const QString &groups)
{
    folder.addProfile(QStringLiteral("ann"), mode, QStringLiteral("n"), groups);
    UsrRec r;
    usrRecRead(usrFilePath(folder.data()), 1, r);
    // Rewrites the own fields with this mode and notify mode, keeps the record's groups and sets
    // the sound to None.
    usrRecWriteOwn(usrFilePath(folder.data()), 1,
                   {mode, notify, r.groups(), QString(), QStringLiteral("None"), QString(), QString(), QString(),
                    QString()});
    QDir().mkpath(folder.data() + QStringLiteral("/Messages"));
    // Binds the peer on the shared station port; each datagram it receives is appended to heard.
    peer.bind(kStationPort);
    QObject::connect(&peer, &Endpoint::datagramReceived, [this](const QByteArray &b) { heard.append(b); });
}

void LanStation::trustAKey()
{
    signing::KeyPair admin;
    EXPECT_FALSE(signing::createKeyFile(folder.m_dir.filePath(QStringLiteral("admin.key")), false, admin));
    writeAll(signing::trustedKeysPath(folder.ini()),
             signing::publicLine(admin, QStringLiteral("admin@pc0")).toUtf8() + "\n");
}

int LanStation::start()
{
    window = std::make_unique<frmCorvidel>(st, StartUpOptions{folder.ini(), QString()});
    window->trayIcon()->setAvailability([] { return true; });
    return window->Form_Load();
}

void LanStation::send(const QString &text)
{
    const qsizetype before = heard.size();
    peer.send(text);
    // Waits until heard grows, then runs events once more so the station has handled the same
    // datagram.
    ASSERT_TRUE(waitFor([&] { return heard.size() > before; }));
    QCoreApplication::processEvents();
}

} // namespace corvidel::test
