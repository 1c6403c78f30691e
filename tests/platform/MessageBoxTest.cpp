/*
 * Checks the text and the box of an error report, and two MessageBox implementations. One is the
 * scripted box used in tests: it records each box shown and answers with whatever answerNext set.
 * The other is the console box, which picks a button on its own. The English number format checked
 * here is the one the translation test expects in German.
 */
#include "platform/ErrorReport.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

using namespace corvidel;

TEST(ErrorReport, TextHasTheClassicNumberFormat)
{
    // The module name comes first and the description follows a carriage return. For example, 53
    // is written as "#  53", with a blank in the sign's place, while -5 gives "# -5".
    EXPECT_EQ(
        errorReportText(QStringLiteral("frmCorvidel PurgeMsgFiles"), 53, QStringLiteral("File not found")),
        QStringLiteral("frmCorvidel PurgeMsgFiles Error #  53\rFile not found"));
    EXPECT_EQ(errorReportText(QStringLiteral("modGeneral GetUser"), -5, QStringLiteral("x")),
              QStringLiteral("modGeneral GetUser Error # -5\rx"));
}

TEST(ErrorReport, IsShownAsAnExclamationBoxCaptionedCorvidel)
{
    ScriptedMessageBox box;
    // reportError goes through the standard box, not the program's own, which is why own is
    // expected false.
    reportError(box, QStringLiteral("frmCorvidel Load"), Fault{70, QStringLiteral("Permission denied")});
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_FALSE(box.shown()[0].own);
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(box.shown()[0].icon, MessageBox::Icon::Exclamation);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("frmCorvidel Load Error #  70\rPermission denied"));
}

TEST(ScriptedMessageBox, OwnBoxAnswersAndClearsAllButTheResult)
{
    ScriptedMessageBox box;
    MsgBoxBlock b{QStringLiteral("popup"),
                  1,
                  QStringLiteral("Delete?"),
                  QStringLiteral("&No"),
                  QStringLiteral("&Yes"),
                  QString(),
                  0};
    // The scripted answer 2 is both returned and written to iResult. The message, owner and button
    // captions are cleared, and the icon is reset to 0.
    box.answerNext(2);
    EXPECT_EQ(box.ownBox(b), 2);
    EXPECT_EQ(b.iResult, 2);
    EXPECT_TRUE(b.sMsg.isEmpty() && b.sOwner.isEmpty() && b.sBtn1.isEmpty() && b.sBtn2.isEmpty());
    EXPECT_EQ(b.iIcon, 0);

    // Closed without a button: the earlier 2 must not survive.
    b = {QStringLiteral("popup"),
         1,
         QStringLiteral("Again?"),
         QStringLiteral("&No"),
         QStringLiteral("&Yes"),
         QString(),
         2};
    // An answer of 0 stands for the box being closed without a button. It must overwrite the 2
    // already in the block.
    box.answerNext(0);
    EXPECT_EQ(box.ownBox(b), 0);
    EXPECT_EQ(b.iResult, 0);

    // Unscripted, the first button with a caption is taken, as a headless run does.
    b = {QString(), 2, QStringLiteral("Only two"), QString(), QStringLiteral("&OK"), QString(), 0};
    // The first button has no caption and the second reads "&OK", so the unscripted box answers 2.
    // The text is still recorded as shown.
    EXPECT_EQ(box.ownBox(b), 2);
    EXPECT_EQ(box.shown().last().text, QStringLiteral("Only two"));
}

TEST(ConsoleMessageBox, TakesTheFirstButton)
{
    ConsoleMessageBox box;
    MsgBoxBlock b{QStringLiteral("screen"),  2, QStringLiteral("line one\rline two"), QString(), QString(),
                  QStringLiteral("&Cancel"), 1};
    // Only the third caption, "&Cancel", is set, so the console box takes button 3. Its standard
    // box answers Ok.
    EXPECT_EQ(box.ownBox(b), 3);
    EXPECT_EQ(box.standardBox(QStringLiteral("t"), QStringLiteral("c"), MessageBox::Icon::Information),
              MessageBox::Ok);
}
