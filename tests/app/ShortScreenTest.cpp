/*
 * Starts an administrator station whose profile asks for the normal layout and checks the frame
 * size it ends with against the work height it reports. At 8580 twips it is small, with a
 * 1905-twip outgoing frame of 127 pixels at 15 twips a pixel. At 8595 it stays normal, at 2505
 * twips or 167 pixels.
 */
#include "StationWindow.h"

#include <QGroupBox>

#include <QTextEdit>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

TEST(ShortScreen, ForcesTheSmallLayoutWhateverTheProfileSays)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"), QStringLiteral("n"));
    StartedStation s(folder, QStringLiteral("ann"));
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.st.glWorkHeight, 8580);
    EXPECT_EQ(s.st.gsFrmSiz, QStringLiteral("s"));
    // Administrator, small: the outgoing frame is 1905 twips high.
    EXPECT_EQ(s.window.fraOutMsg->height(), 127);
}

TEST(TallEnoughScreen, KeepsTheProfilesNormalLayout)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"), QStringLiteral("n"));
    StartedStation s(folder, QStringLiteral("ann"));
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.st.glWorkHeight, 8595);
    EXPECT_EQ(s.st.gsFrmSiz, QStringLiteral("n"));
    // Administrator, normal: the outgoing frame is 2505 twips high.
    EXPECT_EQ(s.window.fraOutMsg->height(), 167);
}
