// Every window of the station, laid out and walked with the keyboard as a user meets it.
#include "StationWindow.h"
#include "TestSupport.h"
#include "WindowChecks.h"

#include "dialogs/frmCorvidelAbout.h"
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "recipients/frmCorvidelSndMsg.h"
#include "widgets/WindowHelpers.h"
#include "widgets/frmCorvidelMsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ostream>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// One row of the layout table: a mode and frame size, and seven twip measures that are checked
// against the built window after conversion to pixels.
struct LayoutRow
{
    const char *mode;
    const char *frmSiz;
    // The table's twips: outer window height, frame tops and heights, editor heights.
    int window, outTop, outHeight, rtfOut, incTop, incHeight, rtfIn;
};

// Names each parameterised case as mode/size, such as a/s, in gtest output instead of a dump of
// the struct's bytes.
void PrintTo(const LayoutRow &r, std::ostream *os)
{
    *os << r.mode << '/' << r.frmSiz;
}

class MainWindowLayout : public testing::TestWithParam<LayoutRow>
{
};

// Many lines, so that both editors show their scroll bars.
void fill(QTextEdit *editor)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Line %1 of a long message\n").arg(i);
    editor->setPlainText(text);
}

} // namespace

TEST_P(MainWindowLayout, FollowsTheTableWithNothingOverlapping)
{
    const LayoutRow &row = GetParam();
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QString::fromLatin1(row.mode), QString::fromLatin1(row.frmSiz));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    frmCorvidel &w = s.window;
    // Shows the window so that widget geometry is final before anything is measured.
    w.PopUpForm();
    fill(w.rtfMsgIn);
    fill(w.rtfMsgOut);
    // Waits for the incoming scroll bar to appear, so the editors are measured with their scroll
    // bars in place.
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn->verticalScrollBar()->isVisible(); }));

    const bool admin = row.mode[0] == 'a';
    // Uses the window's own vertical twips per pixel, so the expected pixel values follow the
    // screen's DPI.
    const double ty = modGeneral::twipsPerPixel(&w).y;
    const auto px = [ty](int twips) { return modGeneral::twipsToPixels(twips, ty); };
    // The table's heights are outer heights of the classic desktop: its title bar and
    // borders (405 twips) and menu bar (300) give way to ours.
    const int menu = admin ? w.menuBar()->height() : 0;
    // For a/n: 6900 - 405 - 300 = 6195 twips, 413 pixels at 15 twips a pixel, plus our own menu
    // bar. For c/n: 3510 - 405 = 3105 twips, 207 pixels, with no menu bar.
    EXPECT_EQ(w.height(), menu + px(row.window - 405 - (admin ? 300 : 0)));
    EXPECT_EQ(w.menuBar()->isVisible(), admin);
    const auto top = [&](const QWidget *part) { return part->mapTo(w.centralWidget(), QPoint(0, 0)).y(); };
    EXPECT_EQ(top(w.fraIncMsg), px(row.incTop));
    // The height is the difference of the converted bottom and top, so it matches the frame's
    // placed edges. For a/s at 15 twips a pixel, px(4965) - px(2580) = 331 - 172 = 159.
    EXPECT_EQ(w.fraIncMsg->height(), px(row.incTop + row.incHeight) - px(row.incTop));
    // The editors keep the table's heights less what this toolkit's taller frame title needs.
    EXPECT_LE(w.rtfMsgIn->height(), px(row.rtfIn));
    EXPECT_GE(w.rtfMsgIn->height(), px(row.rtfIn) - 10);
    if (admin) {
        EXPECT_EQ(top(w.fraOutMsg), px(row.outTop));
        EXPECT_EQ(w.fraOutMsg->height(), px(row.outTop + row.outHeight) - px(row.outTop));
        EXPECT_LE(w.rtfMsgOut->height(), px(row.rtfOut));
        EXPECT_GE(w.rtfMsgOut->height(), px(row.rtfOut) - 10);
    }
    // The count and the buttons lie inside the incoming frame, under its editor.
    for (const QWidget *part : {static_cast<QWidget *>(w.lblMsgCnt), static_cast<QWidget *>(w.cmdMsgBwd)}) {
        // The count label and back button are children of the incoming frame, and their tops are
        // no higher than the editor's bottom edge.
        EXPECT_EQ(part->parentWidget(), w.fraIncMsg);
        EXPECT_GE(part->geometry().top(), w.rtfMsgIn->geometry().bottom());
    }
    // Joining the lists into one string makes a failure print every fault; an empty string means
    // none were found.
    EXPECT_EQ(layoutFaults(&w).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(tabOrderFaults(&w).join(QLatin1Char('\n')).toStdString(), "");
}

// In client rows the outgoing values are not checked, since only administrators show that frame.
// Client incoming frames start at 60 twips, while administrator frames start lower to leave room
// for the toolbar and outgoing frame.
INSTANTIATE_TEST_SUITE_P(Table, MainWindowLayout,
                         testing::Values(LayoutRow{"c", "n", 3510, 930, 2505, 2205, 60, 2985, 2205},
                                         LayoutRow{"c", "s", 2910, 930, 1905, 1605, 60, 2385, 1605},
                                         LayoutRow{"a", "n", 6900, 570, 2505, 2205, 3150, 2985, 2205},
                                         LayoutRow{"a", "s", 5715, 570, 1905, 1605, 2580, 2385, 1605}));

TEST(Toolbar, ShowsTheThemesPicturesWithTheCaptionAsTipAndName)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.window.PopUpForm();
    const struct
    {
        const char *button;
        const char *icon;
    } buttons[] = {{"cmdNew", "document-new"},
                   {"cmdOpen", "document-open"},
                   {"cmdSave", "document-save"},
                   {"cmdPrint", "document-print"},
                   {"cmdCut", "edit-cut"},
                   {"cmdCopy", "edit-copy"},
                   {"cmdPaste", "edit-paste"},
                   {"cmdDelete", "edit-delete"},
                   {"cmdBold", "format-text-bold"},
                   {"cmdItalic", "format-text-italic"},
                   {"cmdUnderline", "format-text-underline"},
                   {"cmdBullet", "format-list-unordered"},
                   {"cmdLeft", "format-justify-left"},
                   {"cmdCenter", "format-justify-center"},
                   {"cmdRight", "format-justify-right"},
                   {"cmdClear", "edit-clear"},
                   {"cmdSend", "mail-send"},
                   {"cmdExit", "application-exit"}};
    // Where the reference theme is installed, the toolbar finds its pictures even on a
    // desktop without a theme of its own.
    if (QFile::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme"))) {
        EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-new")));
    }
    for (const auto &b : buttons) {
        auto *button = s.window.findChild<QToolButton *>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr) << b.button;
        const bool themed = QIcon::hasThemeIcon(QString::fromLatin1(b.icon));
        // A button shows a picture exactly when the theme has the named icon.
        EXPECT_EQ(!button->icon().isNull(), themed) << b.button;
        // The accessible name must equal the tooltip with surrounding spaces trimmed, and must not
        // be empty.
        EXPECT_EQ(button->accessibleName(), button->toolTip().trimmed()) << b.button;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << b.button;
        // Without a picture the text is what the button shows.
        if (!themed) {
            EXPECT_FALSE(button->text().isEmpty()) << b.button;
        }
    }
    // The style toggles show their state as checked buttons.
    for (QToolButton *toggle : {s.window.cmdBold, s.window.cmdLeft})
        EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(s.window.cmdLeft->isChecked());
}

TEST(OtherWindows, SendDialogIsLaidOutAndTabbedInReadingOrder)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.window.PopUpForm();
    s.window.rtfMsgOut->setPlainText(QStringLiteral("Hello"));
    // Outgoing text plus the unsent flag give the state the send dialog opens from.
    s.st.gbMsgUnsent = true;
    frmCorvidelSndMsg dialog(s.st, *s.window.rtfMsgOut, s.window.fraOutMsg, &s.window);
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isVisible(); }));
    EXPECT_EQ(layoutFaults(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(tabOrderFaults(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    const QList<QWidget *> chain = tabChain(&dialog);
    const qsizetype find = chain.indexOf(dialog.txtFind);
    ASSERT_GE(find, 0);
    ASSERT_LT(find + 1, chain.size());
    // In the tab chain the find box must be followed directly by the recipient list.
    EXPECT_EQ(chain[find + 1], static_cast<QWidget *>(dialog.lvSend));
    dialog.reject();
}

TEST(OtherWindows, AboutBoxIsLaidOutAndTabbedInReadingOrder)
{
    StationFolder folder;
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.window.PopUpForm();
    frmCorvidelAbout about(s.st, &s.window);
    about.show();
    ASSERT_TRUE(waitFor([&] { return about.isVisible(); }));
    EXPECT_EQ(layoutFaults(&about).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(tabOrderFaults(&about).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(OtherWindows, DialogsOfTheEditorAreLaidOutAndTabbedInReadingOrder)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.window.PopUpForm();
    for (const char *name : {"minutes.rtf", "a-rather-long-name-for-a-message-file.rtf"})
        writeAll(QDir(s.st.gsMsgPath).filePath(QLatin1String(name)), "{\\rtf1 Minutes\\par}");
    // Shows the dialog, waits until it is visible and requires no layout or tab-order faults. Each
    // failure is tagged with what, so the dialog in question is named.
    const auto check = [](QDialog &dialog, const char *what) {
        dialog.show();
        ASSERT_TRUE(waitFor([&] { return dialog.isVisible(); }));
        EXPECT_EQ(layoutFaults(&dialog).join(QLatin1Char('\n')).toStdString(), "") << what;
        EXPECT_EQ(tabOrderFaults(&dialog).join(QLatin1Char('\n')).toStdString(), "") << what;
    };
    {
        frmCorvidelOpenFile open(s.st, &s.window);
        check(open, "open, narrow");
        // Turning preview on and selecting the first file changes the open dialog's layout, which
        // is checked a second time.
        open.chkPreview->click();
        open.filMsgFile->setCurrentRow(0);
        check(open, "open, with preview");
        open.reject();
    }
    {
        frmCorvidelSaveFile save(s.st, &s.window);
        check(save, "save");
        save.reject();
    }
    {
        frmCorvidelSelColor colour(s.st, *s.window.rtfMsgOut, &s.window);
        check(colour, "colour");
        colour.reject();
    }
    {
        frmCorvidelUsrDefaults defaults(s.st, &s.window, nullptr, nullptr);
        check(defaults, "user defaults");
        defaults.reject();
    }
}

TEST(OtherWindows, MessageBoxIsLaidOutAndTabbedInReadingOrder)
{
    StationFolder folder;
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    MsgBoxBlock b{QStringLiteral("screen"),
                  msgicon::Question,
                  QStringLiteral("Delete the selected message?"),
                  QStringLiteral("&No"),
                  QStringLiteral("&Yes"),
                  QStringLiteral("&Cancel"),
                  0};
    frmCorvidelMsgBox box(b, {}, &s.st);
    box.show();
    ASSERT_TRUE(waitFor([&] { return box.isVisible(); }));
    // The box's text holder sits out of sight on purpose, for screen readers.
    const QStringList outOfSight{QStringLiteral("txtSetFocus")};
    // The out-of-sight list exempts the text holder from both checks; every other control is still
    // checked.
    EXPECT_EQ(layoutFaults(&box, outOfSight).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(tabOrderFaults(&box, outOfSight).join(QLatin1Char('\n')).toStdString(), "");
    box.cmdMsgBox_Click(1);
}
