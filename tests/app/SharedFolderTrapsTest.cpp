// The shared files of the data folder turned into FIFOs, devices and links by anyone who can
// write the share: a station still starts, still receives, and writes nothing through a link.

#include "StationWindow.h"

#include "TestSupport.h"

#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// A minimal RTF message body, written for each message the station is sent.
const QByteArray kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Still here\\par}";

// Fifo blocks a reader that has no writer, DevZero links to an endless stream of zero bytes, and
// LinkOut is a symbolic link to a file outside the data folder.
enum class Trap { Fifo, DevZero, LinkOut };

struct TrapCase
{
    const char *name;
    const char *file;
    Trap trap;
};

void plant(const QString &path, Trap trap, const QString &outside)
{
    // Removed first, because mkfifo and QFile::link fail when the path already exists. An ASSERT
    // failure ends only this helper.
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    switch (trap) {
    case Trap::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0666), 0);
        break;
    case Trap::DevZero:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Trap::LinkOut:
        ASSERT_TRUE(QFile::link(outside, path));
        break;
    }
}

// Each case replaces one shared file. Its name labels the case's failures through SCOPED_TRACE.
const TrapCase kTraps[] = {
    {"settings_fifo", "CorvidelSys.ini", Trap::Fifo},
    {"settings_dev_zero", "CorvidelSys.ini", Trap::DevZero},
    {"settings_link_out", "CorvidelSys.ini", Trap::LinkOut},
    {"profiles_fifo", "CorvidelUsr.dat", Trap::Fifo},
    {"profiles_dev_zero", "CorvidelUsr.dat", Trap::DevZero},
    {"profiles_link_out", "CorvidelUsr.dat", Trap::LinkOut},
    {"groups_fifo", "CorvidelGrp.dat", Trap::Fifo},
};

} // namespace

TEST(SharedFolderTraps, AStationStartsWhateverASharedFileWasMadeInto)
{
    // A read from a FIFO with no writer can block, so the whole loop runs under the watchdog.
    HangWatchdog watchdog(120);
    for (const TrapCase &c : kTraps) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so one planted trap never affects the next case.
        StationFolder folder;
        folder.addProfile(QStringLiteral("ann"), QStringLiteral("c"));
        // The LinkOut target. It is compared in every case, not only in the link cases.
        const QString outside = folder.m_dir.filePath(QStringLiteral("bashrc"));
        const QByteArray outsideBytes = "alias ls='ls -F'\n";
        writeAll(outside, outsideBytes);
        plant(folder.data() + QLatin1Char('/') + QLatin1String(c.file), c.trap, outside);
        StartedStation station(folder, QStringLiteral("ann"));
        if (QLatin1String(c.file) == QLatin1String("CorvidelUsr.dat")) {
            // Without its profile a station cannot run: it says why and ends.
            EXPECT_NE(station.exitCode, 0);
            ASSERT_EQ(station.box.shown().size(), 1);
            EXPECT_TRUE(station.box.shown()[0].text.contains(QStringLiteral("Error #  75")));
            EXPECT_TRUE(
                station.box.shown()[0].text.contains(folder.data() + QStringLiteral("/CorvidelUsr.dat")));
        } else {
            // Settings and groups fall back to their defaults.
            EXPECT_EQ(station.exitCode, 0);
            EXPECT_TRUE(station.box.shown().isEmpty());
        }
        // Unchanged bytes show nothing was written through the link.
        EXPECT_EQ(readAll(outside), outsideBytes);
    }
}

TEST(SharedFolderTraps, ReceptionGoesOnWhenSharedFilesBecomeFifos)
{
    HangWatchdog watchdog(120);
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    ASSERT_EQ(lan.start(), 0);
    // The traps are planted after a normal start, so reception is tested with the files replaced
    // while the station runs.
    for (const char *file : {"CorvidelSys.ini", "CorvidelUsr.dat", "CorvidelGrp.dat"})
        plant(lan.folder.data() + QLatin1Char('/') + QLatin1String(file), Trap::Fifo, QString());
    writeAll(lan.folder.data() + QStringLiteral("/Messages/20261212101010.rtf"), kRtf);
    lan.send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    // Checked straight after send with no wait.
    ASSERT_EQ(lan.window->lvMsg->topLevelItemCount(), 1);
    // The window's next activation reloads the station's own profile from the FIFO.
    lan.st.gbUsrUpdate = true;
    lan.window->show();
    lan.window->activateWindow();
    // The predicate never holds, so this gives the activation and its reload up to 300 to run
    // before the second message.
    waitFor([] { return false; }, 300);
    writeAll(lan.folder.data() + QStringLiteral("/Messages/20261212101011.rtf"), kRtf);
    lan.send(QStringLiteral("usr|ann|admin|20261212101011.rtf"));
    // Reaching two rows shows the reload from the FIFO did not stop reception.
    EXPECT_EQ(lan.window->lvMsg->topLevelItemCount(), 2);
}
