#include "app/frmCorvidel.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

// Each test gets its own runtime folder, so that the one-copy lock is its own.
class StartUpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        writeAll(ini, "[DataPath]\r\nPath=data\r\n");
        writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=47391\r\n");
    }

    QTemporaryDir dir;
    QString data;
    QString ini;
    ScriptedMessageBox box;
};

TEST_F(StartUpWindow, StartsHiddenWithItsEndpointBound)
{
    Station st(box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")});
    frmCorvidel w(st, {ini, QString()});
    ASSERT_EQ(w.Form_Load(), 0);
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(st.gbFirstActivate);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Messages")).isDir());
    EXPECT_TRUE(w.winSock().isBound());
    EXPECT_EQ(w.winSock().port(), 47391);
    EXPECT_EQ(st.gsWinUser, QStringLiteral("ann"));

    ASSERT_EQ(w.lvMsg->columnCount(), 5);
    const QStringList captions{QStringLiteral("Msg Stamp"), QStringLiteral("Msg File"), QStringLiteral("Msg From"),
                               QStringLiteral("Msg To"), QStringLiteral("Msg Group")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.lvMsg->headerItem()->text(i), captions[i]);
    EXPECT_GT(st.glWorkHeight, 0);
}

TEST_F(StartUpWindow, ASecondCopyIsRefusedAndTheFirstKeepsRunning)
{
    Station first(box);
    frmCorvidel w1(first, {ini, QString()});
    ASSERT_EQ(w1.Form_Load(), 0);

    ScriptedMessageBox box2;
    Station second(box2);
    frmCorvidel w2(second, {ini, QString()});
    EXPECT_EQ(w2.Form_Load(), 1);
    ASSERT_EQ(box2.shown().size(), 1);
    const auto &shown = box2.shown().first();
    EXPECT_FALSE(shown.own);
    EXPECT_EQ(shown.text, QStringLiteral("Corvidel is already loaded...\r\rClick the Corvidel icon in your system "
                                         "tray."));
    EXPECT_EQ(shown.caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(shown.icon, MessageBox::Icon::Exclamation);
    EXPECT_TRUE(w1.winSock().isBound());
}

TEST_F(StartUpWindow, FatalConditionsShowTheirMessageInTheOwnBox)
{
    writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=58a1\r\n");
    Station st(box);
    frmCorvidel w(st, {ini, QString()});
    EXPECT_EQ(w.Form_Load(), 5);
    ASSERT_EQ(box.shown().size(), 1);
    const auto &shown = box.shown().first();
    EXPECT_TRUE(shown.own);
    EXPECT_EQ(shown.owner, QStringLiteral("screen"));
    EXPECT_EQ(shown.ownIcon, 2);
    EXPECT_EQ(shown.buttons[0], QStringLiteral("&OK"));
    EXPECT_TRUE(shown.buttons[1].isEmpty() && shown.buttons[2].isEmpty());
    EXPECT_EQ(shown.text, QStringLiteral("The Winsock port is not defined, or contains an invalid entry.  Check the "
                                         "Public CorvidelSys.ini file.  The program will exit."));
}

} // namespace
