/*
 * Drives an administrator station's main window through its toolbar buttons, menu items, keys and
 * modal dialogs, and checks what the editor commands do to the outgoing and incoming rich-text
 * editors, to the station's message state and to the message boxes shown. The fixture builds a
 * Station over a test folder with a scripted message box, loads the form and keeps pointers to the
 * EditorCommands object and both editors. Helpers turn a document's character formats into a
 * one-character-per-position mask, so expected formatting reads as a string. Dialogs are handled
 * by callbacks registered with onModal before the click that opens them. A subclass sends printing
 * to a PDF file in a temporary folder, so output can be checked by the file's existence and
 * content.
 */
#include "StationWindow.h"

#include "TestSupport.h"

#include "app/EditorCommands.h"
#include "app/PrintModule.h"
#include "app/StationTray.h"
#include "dialogs/ColorGrid.h"
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "richtext/Rtf.h"
#include "widgets/QtMessageBox.h"
#include "widgets/frmCorvidelMsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>

using namespace corvidel;

namespace corvidel::test {
// From ModalDriver.h, whose QString printer this file also defines.
void onModal(std::function<void(QWidget *)> act);
} // namespace corvidel::test

// Readable failures.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Finds the block holding pos, then walks that block's fragments to the one covering pos and
// returns its character format.
QTextCharFormat formatAt(const QTextDocument &doc, int pos)
{
    const QTextBlock b = doc.findBlock(pos);
    // The block iterator yields only the block's text fragments, not its paragraph separator, so a
    // position on a separator matches no fragment here.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(pos))
            return it.fragment().charFormat();
    }
    // No fragment covers pos: a default format, whose fontPointSize() reads 0; the font-size test
    // accepts 0 as "no size applied".
    return {};
}

// One character per character of the text: 'x' where `has` holds, '.' where not, '|' at
// paragraph ends.
QString mask(const QTextDocument &doc, const std::function<bool(const QTextCharFormat &)> &has)
{
    // toPlainText writes one '\n' for each paragraph boundary, and the document counts one
    // position for each separator, so index i of this text is document position i. For example, in
    // "ab\ncd" both index 3 and position 3 are 'c'.
    const QString text = doc.toPlainText();
    QString m;
    // The int cast matches the int positions that formatAt and QTextDocument take.
    for (int i = 0; i < int(text.size()); ++i)
        m += text[i] == QLatin1Char('\n') ? QLatin1Char('|')
                                          : (has(formatAt(doc, i)) ? QLatin1Char('x') : QLatin1Char('.'));
    return m;
}

// Compares with >= so weights heavier than Bold also count as bold, while Normal reads false.
bool bold(const QTextCharFormat &f)
{
    return f.fontWeight() >= QFont::Bold;
}
bool italic(const QTextCharFormat &f)
{
    return f.fontItalic();
}
bool underlined(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

// An administrator station, started and with its editor commands in place.
class EditorCommandsTest : public ::testing::Test
{
protected:
    // Adds a profile for "ann", the user the station's identity names, before start() builds the
    // station over the same folder.
    void SetUp() override
    {
        folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"));
        start();
    }

    // A fresh station over the same folder; the previous one ends first and frees its lock.
    void start()
    {
        window.reset();
        // Station is given the scripted box, which records each message instead of showing it and
        // returns answers the test queues with answerNext.
        st = std::make_unique<Station>(box, Identity{QStringLiteral("ann"), QStringLiteral("pc-ann")});
        window = std::make_unique<frmCorvidel>(*st, StartUpOptions{folder.ini(), QString()});
        // Tray availability is forced to true for every test.
        window->trayIcon()->setAvailability([] { return true; });
        // A failed ASSERT here returns only from start(), not from the calling test, so the caller
        // carries on with whatever state was built.
        ASSERT_EQ(window->Form_Load(), 0);
        window->ensureWindow();
        // If the window has no EditorCommands child, one is made with the window as its QObject
        // parent, so it is deleted along with the window.
        commands = window->findChild<EditorCommands *>();
        if (!commands)
            commands = new EditorCommands(*st, window.get());
        // Raw pointers into the window's editors; each start() replaces the window, so they are
        // refreshed here.
        out = window->rtfMsgOut;
        in = window->rtfMsgIn;
    }

    // The window up and active, past its first activation, as a user meets it.
    void activate()
    {
        // Shows and activates the window and waits until the platform reports it active, because
        // focus-dependent checks fail on an inactive window.
        window->PopUpForm();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Tests that rely on typing marking the message changed need this first activation to be
        // over.
        ASSERT_FALSE(st->gbFirstActivate);
    }

    // Looks up a named child of the window, with any QObject type as T.
    template<typename T>
    T *find(const QString &name)
    {
        T *c = window->findChild<T *>(name);
        // EXPECT rather than ASSERT: a missing control is reported by name and nullptr is
        // returned, and callers that dereference it then crash on that control.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QToolButton *button(const QString &name) { return find<QToolButton>(name); }
    QAction *item(const QString &name) { return find<QAction>(name); }

    // The anchor goes to from and the caret to to, so positions from to to-1 are selected and the
    // caret ends at to; select(1, 1) is only a caret.
    void select(int from, int to)
    {
        QTextCursor c = out->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        out->setTextCursor(c);
    }

    // The title of the frame around the outgoing editor, which the commands use as the message's
    // caption.
    QString caption() const { return window->fraOutMsg->title(); }

    test::StationFolder folder;
    // Holds every message shown during a test, in order, until cleared.
    ScriptedMessageBox box;
    std::unique_ptr<Station> st;
    std::unique_ptr<frmCorvidel> window;
    // Owned by the window through its QObject parent, so it is not deleted here.
    EditorCommands *commands = nullptr;
    QTextEdit *out = nullptr;
    QTextEdit *in = nullptr;
};

TEST_F(EditorCommandsTest, ToolbarTooltipsAndWhatStaysDisabled)
{
    // Tooltips are compared exactly, including their leading and trailing spaces.
    const struct
    {
        const char *name;
        const char *tip;
    } tips[] = {{"cmdNew", " Create New Message "},
                {"cmdOpen", " Open Message "},
                {"cmdSave", " Save Message "},
                {"cmdPrint", " Print Current Message "},
                {"cmdCut", " Cut Text "},
                {"cmdCopy", " Copy Text "},
                {"cmdPaste", " Paste Text "},
                {"cmdDelete", " Delete Text "},
                {"cmdBold", " Set/Cancel Text Bold"},
                {"cmdItalic", " Set/Cancel Text Italic "},
                {"cmdUnderline", " Set/Cancel Text Underline "},
                {"cmdBullet", " Set/Cancel Text Bullet "},
                {"cmdLeft", " Align Text Left "},
                {"cmdCenter", " Align Text Center "},
                {"cmdRight", " Align Text Right "},
                {"comFontSize", " Set Font size "},
                {"cmdColor", " Set Text Color "},
                {"cmdClear", " Clear Message "},
                {"cmdSend", " Send Current Message "},
                {"cmdExit", " Exit "}};
    for (const auto &t : tips) {
        const QWidget *w = find<QWidget>(QLatin1String(t.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->toolTip(), QLatin1String(t.tip)) << t.name;
    }
    // These controls must be enabled right after Form_Load, before any activation.
    for (const char *name :
         {"cmdNew", "cmdOpen", "cmdSave", "cmdPrint", "cmdCut", "cmdBold", "cmdColor", "cmdClear", "cmdSend"})
        EXPECT_TRUE(button(QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFilePrint", "mnuFileScheduler",
                             "mnuEditCut", "mnuFormatBold", "mnuDefault", "mnuSendMsg", "mnuFileSetup"})
        EXPECT_TRUE(item(QLatin1String(name))->isEnabled()) << name;
}

// The same checks run for bold, italic and underline, through both the toolbar button and the menu
// item of each.
TEST_F(EditorCommandsTest, StyleTogglesTurnOnAndOffAndLeaveAMixedSelectionAlone)
{
    activate();
    const struct
    {
        const char *tag;
        const char *button;
        const char *item;
        bool (*has)(const QTextCharFormat &);
    } styles[] = {{"b", "cmdBold", "mnuFormatBold", bold},
                  {"i", "cmdItalic", "mnuFormatItalic", italic},
                  {"u", "cmdUnderline", "mnuFormatUnderline", underlined}};
    for (const auto &s : styles) {
        SCOPED_TRACE(s.button);
        QToolButton *b = button(QLatin1String(s.button));
        QAction *a = item(QLatin1String(s.item));
        // Both the button and the menu item must show the same state.
        const auto shows = [&](bool on) { return b->isChecked() == on && a->isChecked() == on; };
        // Text "xxononoffoff": "xx" at 0–1, the styled "onon" at 2–5 and "offoff" at 6–11, twelve
        // positions in all.
        const QString html = QStringLiteral("<p>xx<%1>onon</%1>offoff</p>").arg(QLatin1String(s.tag));

        // On: selecting it shows on; the menu item turns it off.
        out->setHtml(html);
        // Exactly the styled "onon", so the controls show on and the toggle removes the style.
        select(2, 6);
        EXPECT_TRUE(shows(true));
        a->trigger();
        EXPECT_EQ(mask(*out->document(), s.has), QStringLiteral("............"));
        EXPECT_TRUE(shows(false));
        // After a menu trigger the focus is back in the outgoing editor.
        EXPECT_EQ(QApplication::focusWidget(), out);

        // Off: the button turns it on.
        out->setHtml(html);
        // "offoff", unstyled; turning the style on joins it to "onon", giving positions 2–11.
        select(6, 12);
        EXPECT_TRUE(shows(false));
        // Focus moves to the incoming editor first, to check that the command brings it back to
        // the outgoing one.
        in->setFocus();
        b->click();
        EXPECT_EQ(mask(*out->document(), s.has), QStringLiteral("..xxxxxxxxxx"));
        EXPECT_TRUE(shows(true));
        EXPECT_EQ(QApplication::focusWidget(), out);

        // Mixed: neither the text nor what is shown changes, by button or by menu.
        out->setHtml(html);
        // An unstyled selection first sets the controls to off.
        select(6, 8);
        // Positions 4–7 hold "on" (styled) and "of" (unstyled); such a mixed selection must leave
        // both the text and the controls as they were.
        select(4, 8);
        EXPECT_TRUE(shows(false));
        const QString before = out->toHtml();
        b->click();
        a->trigger();
        EXPECT_EQ(out->toHtml(), before);
        EXPECT_EQ(mask(*out->document(), s.has), QStringLiteral("..xxxx......"));
        EXPECT_TRUE(shows(false));

        // At the caret it applies to what is typed next.
        out->moveCursor(QTextCursor::End);
        b->click();
        EXPECT_TRUE(shows(true));
        QTest::keyClicks(out, QStringLiteral("z"));
        EXPECT_EQ(mask(*out->document(), s.has), QStringLiteral("..xxxx......x"));
    }
}

TEST_F(EditorCommandsTest, BulletToggleWorksOnParagraphsAndLeavesAMixOfThemAlone)
{
    activate();
    // Blocks: "one" at positions 0–2 in a list, its separator at 3, then "two" at 4–6 as a plain
    // paragraph.
    QToolButton *b = button(QStringLiteral("cmdBullet"));
    QAction *a = item(QStringLiteral("mnuFormatBullet"));
    out->setHtml(QStringLiteral("<ul><li>one</li></ul><p>two</p>"));
    const auto bulleted = [&](int block) {
        // A cursor at the start of the numbered block, checked by richtext::isBulleted.
        return richtext::isBulleted(QTextCursor(out->document()->findBlockByNumber(block)));
    };
    ASSERT_TRUE(bulleted(0));
    ASSERT_FALSE(bulleted(1));

    // The selection spans one bulleted and one plain paragraph, so the toggle must change neither
    // the document nor the checked state.
    out->selectAll();
    const QString before = out->toHtml();
    const bool shown = b->isChecked();
    b->click();
    EXPECT_EQ(out->toHtml(), before);
    EXPECT_EQ(b->isChecked(), shown);
    EXPECT_EQ(a->isChecked(), shown);

    // A caret-sized selection inside "two" affects only that paragraph.
    select(5, 6); // in "two"
    EXPECT_FALSE(b->isChecked());
    b->click();
    EXPECT_TRUE(bulleted(1));
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(a->isChecked());
    // Turning the bullet off through the menu leaves "one"'s list untouched.
    a->trigger();
    EXPECT_FALSE(bulleted(1));
    EXPECT_TRUE(bulleted(0));
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), out);
}

TEST_F(EditorCommandsTest, AlignmentShowsTheChosenOneOnly)
{
    activate();
    // Only the first block holds the caret, so only it changes alignment; the second block must
    // stay left-aligned at every step.
    out->setPlainText(QStringLiteral("first\nsecond"));
    select(1, 1);
    const QStringList buttons{QStringLiteral("cmdLeft"), QStringLiteral("cmdCenter"),
                              QStringLiteral("cmdRight")};
    const QStringList items{QStringLiteral("mnuFormatLeft"), QStringLiteral("mnuFormatCenter"),
                            QStringLiteral("mnuFormatRight")};
    const struct
    {
        int index;
        bool byMenu;
        Qt::Alignment alignment;
    } steps[] = {{1, false, Qt::AlignHCenter},
                 {2, true, Qt::AlignRight},
                 {2, false, Qt::AlignRight},
                 {0, true, Qt::AlignLeft},
                 {1, true, Qt::AlignHCenter}};
    for (const auto &s : steps) {
        SCOPED_TRACE(buttons[s.index].toStdString() + (s.byMenu ? " by menu" : " by button"));
        // Focus moves away before each step, to check that every command returns it to the
        // outgoing editor.
        in->setFocus();
        if (s.byMenu)
            item(items[s.index])->trigger();
        else
            button(buttons[s.index])->click();
        // The horizontal mask drops any vertical alignment bits before comparing.
        EXPECT_EQ(out->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  s.alignment);
        EXPECT_EQ(out->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignLeft);
        // Exactly one of the three buttons and menu items is checked: the one just chosen.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(button(buttons[i])->isChecked(), i == s.index) << i;
            EXPECT_EQ(item(items[i])->isChecked(), i == s.index) << i;
        }
        EXPECT_EQ(QApplication::focusWidget(), out);
    }
}

TEST_F(EditorCommandsTest, FontSizeByBoxAndBySubmenuWithTheMenuChecks)
{
    activate();
    const QStringList sizes{QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                            QStringLiteral("18"), QStringLiteral("24")};
    // The menu captions carry '&' mnemonics, which the check also covers.
    const QStringList captions{QStringLiteral("1&0"), QStringLiteral("1&2"), QStringLiteral("1&4"),
                               QStringLiteral("1&8"), QStringLiteral("&24")};
    // Checks every caption and returns false at the first item whose checked state disagrees with
    // index.
    const auto onlyChecked = [&](int index) {
        for (int i = 0; i < 5; ++i) {
            QAction *a = item(QStringLiteral("mnuEditFont") + sizes[i]);
            EXPECT_EQ(a->text(), captions[i]);
            if (a->isChecked() != (i == index))
                return false;
        }
        return true;
    };
    QComboBox *box = window->comFontSize;
    const struct
    {
        int index;
        bool byMenu;
    } steps[] = {{3, true}, {1, false}, {4, true}, {0, false}};
    for (const auto &s : steps) {
        SCOPED_TRACE(sizes[s.index].toStdString() + (s.byMenu ? " by menu" : " by box"));
        // "some text": select(5, 9) takes "text", so position 6 gets the new size and position 2,
        // in "some", keeps its own.
        out->setPlainText(QStringLiteral("some text"));
        select(5, 9);
        if (s.byMenu) {
            item(QStringLiteral("mnuEditFont") + sizes[s.index])->trigger();
        } else {
            // By the box: all of its line edit's text is replaced by typing, then Return applies
            // it.
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), sizes[s.index]);
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        }
        EXPECT_EQ(box->currentText(), sizes[s.index]);
        EXPECT_TRUE(onlyChecked(s.index));
        EXPECT_EQ(formatAt(*out->document(), 6).fontPointSize(), sizes[s.index].toDouble());
        EXPECT_NE(formatAt(*out->document(), 2).fontPointSize(), sizes[s.index].toDouble());
        EXPECT_EQ(QApplication::focusWidget(), out);
    }

    // The box and the menu follow a selection of one size, and stay for a mixed one.
    out->setHtml(QStringLiteral("<p><span style=\"font-size:14pt\">abc</span>"
                                "<span style=\"font-size:24pt\">def</span></p>"));
    select(0, 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(onlyChecked(2));
    // Positions 1–4 span both sizes, so the box and menu keep the 14 from the previous selection.
    select(1, 5);
    EXPECT_EQ(box->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(onlyChecked(2));
    select(4, 5);
    EXPECT_EQ(box->currentText(), QStringLiteral("24"));
    EXPECT_TRUE(onlyChecked(4));

    // Typing accepts only the listed sizes: nothing else is applied or added to the list.
    for (const char *typed : {"11", "7", "100", "1a", "-12"}) {
        SCOPED_TRACE(typed);
        out->setPlainText(QStringLiteral("some text"));
        select(5, 9);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // Nothing is added to the box's five entries.
        EXPECT_EQ(box->count(), 5);
        const qreal size = formatAt(*out->document(), 6).fontPointSize();
        // 0 means no explicit size is set on the text; any other value must be one of the listed
        // sizes.
        EXPECT_TRUE(size == 0 || sizes.contains(QString::number(size))) << size;
    }
}

TEST_F(EditorCommandsTest, ClipboardCommandsCarryPlainTextOnly)
{
    activate();
    QClipboard *clip = QGuiApplication::clipboard();
    // "Bold" at 0–3, a space at 4, "plain" at 5–9, the separator at 10 and "next" at 11–14.
    out->setHtml(QStringLiteral("<p><b><u><span style=\"font-size:24pt\">Bold</span></u></b> plain</p>"
                                "<p>next</p>"));
    select(0, 4);
    in->setFocus();
    button(QStringLiteral("cmdCopy"))->click();
    EXPECT_EQ(clip->text(), QStringLiteral("Bold"));
    // The clipboard gets plain text only, even though the copied text is bold, underlined and
    // 24pt.
    EXPECT_FALSE(clip->mimeData()->hasHtml());
    EXPECT_EQ(QApplication::focusWidget(), out);

    // Paragraphs come over as lines.
    select(5, 15);
    item(QStringLiteral("mnuEditCopy"))->trigger();
    EXPECT_EQ(clip->text(), QStringLiteral("plain\nnext"));

    // Cut: the text goes to the clipboard and out of the editor.
    select(4, 15);
    button(QStringLiteral("cmdCut"))->click();
    EXPECT_EQ(clip->text(), QStringLiteral(" plain\nnext"));
    EXPECT_EQ(out->toPlainText(), QStringLiteral("Bold"));

    // Paste of formatted text gives it unformatted, replacing the selection.
    select(0, 4);
    item(QStringLiteral("mnuEditCopy"))->trigger();
    out->setHtml(QStringLiteral("<p>abc</p>"));
    // The "b" at position 1 is replaced by the pasted text, giving "aBoldc" with "Bold" at 1–4.
    select(1, 2);
    in->setFocus();
    item(QStringLiteral("mnuEditPaste"))->trigger();
    EXPECT_EQ(out->toPlainText(), QStringLiteral("aBoldc"));
    EXPECT_EQ(mask(*out->document(), bold), QStringLiteral("......"));
    EXPECT_EQ(mask(*out->document(), underlined), QStringLiteral("......"));
    EXPECT_NE(formatAt(*out->document(), 2).fontPointSize(), 24.0);
    EXPECT_EQ(QApplication::focusWidget(), out);
    // The caret sits after the first paste, at position 5, so a second paste inserts there.
    button(QStringLiteral("cmdPaste"))->click();
    EXPECT_EQ(out->toPlainText(), QStringLiteral("aBoldBoldc"));

    // Delete leaves the clipboard alone; Select All takes everything.
    select(1, 5);
    button(QStringLiteral("cmdDelete"))->click();
    EXPECT_EQ(out->toPlainText(), QStringLiteral("aBoldc"));
    EXPECT_EQ(clip->text(), QStringLiteral("Bold"));
    in->setFocus();
    item(QStringLiteral("mnuSelectAll"))->trigger();
    EXPECT_EQ(out->textCursor().selectedText(), QStringLiteral("aBoldc"));
    EXPECT_EQ(QApplication::focusWidget(), out);
    item(QStringLiteral("mnuEditDelete"))->trigger();
    EXPECT_TRUE(out->document()->isEmpty());
}

TEST_F(EditorCommandsTest, NewAndClearResetTheMessageWithoutAsking)
{
    activate();
    // These are the user's defaults; after New or Clear they must show in the controls and apply
    // to typing.
    st->gsUsrBold = QStringLiteral("t");
    st->gsUsrFontSize = QStringLiteral("14");
    const struct
    {
        const char *button; // else the menu item
        const char *item;
        const char *caption;
        bool unsent;
    } commands[] = {{"cmdNew", nullptr, "Outgoing Message - New", true},
                    {nullptr, "mnuFileNew", "Outgoing Message - New", true},
                    {"cmdClear", nullptr, "Outgoing Message", false}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.button ? c.button : c.item);
        out->setPlainText(QStringLiteral("an old message"));
        // Each row first leaves a file name, a command and an unsent flag opposite to the one
        // expected, so each value the command sets is seen to change.
        st->gsMsgFile = QStringLiteral("20240102030405.rtf");
        st->gsMsgCmd = QStringLiteral("usr");
        st->gbMsgUnsent = !c.unsent;
        window->fraOutMsg->setTitle(QStringLiteral("Outgoing Message - Sent"));
        in->setFocus();
        if (c.button)
            button(QLatin1String(c.button))->click();
        else
            item(QLatin1String(c.item))->trigger();
        EXPECT_EQ(caption(), QLatin1String(c.caption));
        EXPECT_EQ(st->gbMsgUnsent, c.unsent);
        EXPECT_TRUE(st->gsMsgFile.isEmpty());
        EXPECT_TRUE(out->document()->isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), out);
        // Neither command asks for confirmation, even over an unsent message.
        EXPECT_TRUE(box.shown().isEmpty());
        // The user's defaults are in place for what is typed next.
        EXPECT_TRUE(button(QStringLiteral("cmdBold"))->isChecked());
        EXPECT_EQ(window->comFontSize->currentText(), QStringLiteral("14"));
        EXPECT_TRUE(item(QStringLiteral("mnuEditFont14"))->isChecked());
        EXPECT_TRUE(button(QStringLiteral("cmdLeft"))->isChecked());
        // The text typed next gets the defaults: bold, and 14pt at position 0.
        QTest::keyClicks(out, QStringLiteral("hi"));
        EXPECT_EQ(mask(*out->document(), bold), QStringLiteral("xx"));
        EXPECT_EQ(formatAt(*out->document(), 0).fontPointSize(), 14.0);
    }
    // Clear also empties the message command.
    st->gsMsgCmd = QStringLiteral("grp");
    button(QStringLiteral("cmdClear"))->click();
    EXPECT_TRUE(st->gsMsgCmd.isEmpty());
}

// A draft is never lost without a way back: Clear, Alt+C and New are undone by Ctrl+Z in one
// step, and Ctrl+Alt+S (the console's password prompt, here cancelled) leaves it alone.
TEST_F(EditorCommandsTest, TheDraftSurvivesClearNewAndTheConsoleKeys)
{
    activate();
    const struct
    {
        const char *name;
        std::function<void()> act;
        // keeps: the action must leave the draft as typed; otherwise it empties the editor and one
        // Ctrl+Z restores the draft.
        bool keeps; // else emptied, and Undo brings it back
    } rows[] = {
        {"Clear", [&] { button(QStringLiteral("cmdClear"))->click(); }, false},
        {"Alt+C", [&] { QTest::keyClick(out, Qt::Key_C, Qt::AltModifier); }, false},
        {"New", [&] { button(QStringLiteral("cmdNew"))->click(); }, false},
        {"Ctrl+Alt+S",
         [&] {
             bool prompted = false;
             // The password prompt is closed as soon as it appears; prompted shows that it did
             // appear.
             test::onModal([&](QWidget *w) {
                 prompted = true;
                 w->close();
             });
             QTest::keyClick(out, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
             EXPECT_TRUE(prompted);
         },
         true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        out->clear();
        out->setFocus();
        QTest::keyClicks(out, QStringLiteral("A draft"));
        // Starts a new bulleted paragraph, so the draft ends in a list that clearing must also
        // remove.
        out->textCursor().insertList(QTextListFormat::ListDisc);
        QTest::keyClicks(out, QStringLiteral("point"));
        const QString draft = out->toPlainText();
        r.act();
        if (r.keeps) {
            EXPECT_EQ(out->toPlainText(), draft);
            continue;
        }
        EXPECT_TRUE(out->document()->isEmpty());
        // The caret's paragraph must not stay in the list once the editor is emptied.
        EXPECT_EQ(out->textCursor().currentList(), nullptr) << "no bullet left over";
        QTest::keyClick(out, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(out->toPlainText(), draft) << "one Undo brings the draft back";
        // The Undo that restores the draft counts as an edit, so the message shows as new.
        EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - New"));
    }
}

// Takes the http and file URLs the program opens instead of the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices::openUrl calls the slot named by the string "open" for http and file URLs;
    // the slot must keep that name and stay under Q_SLOTS for the call to reach it, which is why
    // this file includes its moc output.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // Removes the handlers, so later openUrl calls are not routed to an object that no longer
    // exists.
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    // Every URL handed over, in the order given.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

// The keys every desktop program answers to are shown in the menus and work; the commands
// that were bare menu titles are items of menus.
TEST_F(EditorCommandsTest, StandardShortcutsAreShownAndWork)
{
    // Each row checks the item's shortcut, that it is visible, and that it sits in a menu rather
    // than on the menu bar itself.
    activate();
    const struct
    {
        const char *item;
        QKeySequence key;
    } rows[] = {
        {"mnuFileNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnuFileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuFileSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuFilePrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnuFileQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuFormatBold", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuFormatItalic", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"mnuFormatUnderline", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"mnuSendMsg", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {"mnuHelpHelp", QKeySequence(Qt::Key_F1)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.item);
        QAction *a = item(QLatin1String(r.item));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut(), r.key);
        EXPECT_TRUE(a->isVisible());
        // An item of a menu, never a title on the menu bar that runs at once.
        EXPECT_FALSE(window->menuBar()->actions().contains(a));
        bool inMenu = false;
        // associatedObjects lists the widgets the action has been added to; finding a QMenu among
        // them shows it is an item of a menu.
        for (QObject *o : a->associatedObjects())
            inMenu = inMenu || qobject_cast<QMenu *>(o);
        EXPECT_TRUE(inMenu);
    }
    // These two must not be titles on the menu bar either.
    for (const char *name : {"mnuDefault", "mnuSendMsg"})
        EXPECT_FALSE(window->menuBar()->actions().contains(item(QLatin1String(name)))) << name;

    // Ctrl+B on a selection.
    out->setFocus();
    QTest::keyClicks(out, QStringLiteral("ab"));
    select(0, 2);
    QTest::keyClick(out, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(mask(*out->document(), bold), QStringLiteral("xx"));
    // Ctrl+Enter sends: the send dialog comes up.
    QString shown;
    // Records the class of the dialog that opens, then closes it.
    test::onModal([&](QWidget *w) {
        shown = QString::fromLatin1(w->metaObject()->className());
        w->close();
    });
    QTest::keyClick(out, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringLiteral("corvidel::frmCorvidelSndMsg"));
    // Ctrl+Return must not also insert a line break into the text.
    EXPECT_EQ(out->toPlainText(), QStringLiteral("ab")) << "no line break typed";
    // F1: the site's page in the data folder, opened in the browser; with no page at all a
    // notice, never a dead link.
    activate(); // back from the send dialog
    out->setFocus();
    {
        UrlCatcher browser;
        // A page is written into the data folder; F1 must hand its local-file URL to the browser.
        const QString site = QDir(st->gsDataPath).filePath(QStringLiteral("Corvidel.htm"));
        test::writeAll(site, "<html>site help</html>");
        QTest::keyClick(out, Qt::Key_F1);
        ASSERT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(browser.urls[0], QUrl::fromLocalFile(site));
        QFile::remove(site);
        // With the page removed and gsAppPath also pointed at a folder that does not exist, F1
        // opens nothing and shows one notice instead.
        st->gsAppPath = folder.data() + QStringLiteral("/no-program-folder/");
        QTest::keyClick(out, Qt::Key_F1);
        EXPECT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(box.shown().size(), 1);
        box.clear();
    }
    // Ctrl+Q ends an administrator's station.
    QTest::keyClick(out, Qt::Key_Q, Qt::ControlModifier);
    // gbAppClose is the station's flag for ending the program.
    EXPECT_TRUE(st->gbAppClose);
}

TEST_F(EditorCommandsTest, TypingMarksTheMessageChangedOnlyWhenItShould)
{
    // expected is the caption after typing one letter; the unsent flag must be true exactly when
    // that caption ends in " - New".
    const struct
    {
        const char *name;
        bool activated;
        const char *file;
        const char *caption;
        const char *expected;
    } rows[] = {
        {"empty message", true, "", "Outgoing Message", "Outgoing Message - New"},
        {"sent message", true, "", "Outgoing Message - Sent", "Outgoing Message - New"},
        {"opened file", true, "20240102030405.rtf", "Outgoing Message - 20240102030405.rtf",
         "Outgoing Message - 20240102030405.rtf"},
        {"before the first activation", false, "", "Outgoing Message", "Outgoing Message"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts a new station, so its activated state is the row's own.
        start();
        if (r.activated)
            activate();
        st->gsMsgFile = QLatin1String(r.file);
        st->gbMsgUnsent = false;
        window->fraOutMsg->setTitle(QLatin1String(r.caption));
        QTest::keyClicks(out, QStringLiteral("a"));
        EXPECT_EQ(caption(), QLatin1String(r.expected));
        // Before the first activation typing changes neither caption nor flag.
        EXPECT_EQ(st->gbMsgUnsent, QLatin1String(r.expected).endsWith(QLatin1String(" - New")));
    }
}

TEST_F(EditorCommandsTest, NeitherALoadNorAFormatChangeMarksTheMessageChanged)
{
    activate();
    window->fraOutMsg->setTitle(QStringLiteral("Outgoing Message - Sent"));
    st->gbMsgUnsent = false;

    QTextDocument source;
    source.setHtml(QStringLiteral("<p>Loaded <b>file</b> with &lt;link&gt;</p>"));
    // Text that is not RTF is refused, with no change to the editor.
    EXPECT_FALSE(commands->loadOutgoing("not rtf"));
    // The RTF written from source reads back as "Loaded file with <link>", 23 characters.
    ASSERT_TRUE(commands->loadOutgoing(richtext::writeRtf(source)));
    EXPECT_EQ(out->toPlainText(), QStringLiteral("Loaded file with <link>"));
    // "<" is at 17 and ">" at 22; only "link", at 18–21, is underlined, not the brackets.
    EXPECT_EQ(mask(*out->document(), underlined), QStringLiteral("..................xxxx."));
    // After a load the caret is at the end, position 23.
    EXPECT_EQ(out->textCursor().position(), 23);
    // The loading flag is cleared again once the load finishes, so later typing counts as an edit.
    EXPECT_FALSE(commands->gbMsgLoading);
    EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - Sent"));
    EXPECT_FALSE(st->gbMsgUnsent);

    // Italic, centring and a new size on "Loaded" are format changes and must not mark the message
    // changed.
    select(0, 6);
    button(QStringLiteral("cmdItalic"))->click();
    button(QStringLiteral("cmdCenter"))->click();
    item(QStringLiteral("mnuEditFont24"))->trigger();
    EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - Sent"));
    EXPECT_FALSE(st->gbMsgUnsent);

    // Typing at the end is an edit, so the message now shows as new.
    out->moveCursor(QTextCursor::End);
    QTest::keyClicks(out, QStringLiteral("!"));
    EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - New"));
    EXPECT_TRUE(st->gbMsgUnsent);
}

TEST_F(EditorCommandsTest, SpansBetweenAngleBracketsAreUnderlined)
{
    activate();
    // Each row gives the mask for plain text set with setPlainText: the text between a '<' and the
    // next '>' is underlined, brackets excluded.
    const struct
    {
        const char *text;
        const char *underlined;
    } rows[] = {
        {"see <budget.xls> now", ".....xxxxxxxxxx....."},
        {"a<b>c<d", "..x...."},
        {"<<x>", ".xx."},
        {"x>y<z>", "....x."},
        {"<>none", "......"},
        {"<one\ntwo>", ".xxx|xxx."},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        out->setPlainText(QString::fromLatin1(r.text));
        EXPECT_EQ(mask(*out->document(), underlined), QLatin1String(r.underlined));
    }

    // As typed: underlined the moment the closing bracket arrives; typing goes on plain.
    button(QStringLiteral("cmdNew"))->click();
    QTest::keyClicks(out, QStringLiteral("see <budget.xls"));
    EXPECT_EQ(mask(*out->document(), underlined), QStringLiteral("..............."));
    QTest::keyClicks(out, QStringLiteral(">"));
    EXPECT_EQ(mask(*out->document(), underlined), QStringLiteral(".....xxxxxxxxxx."));
    // The caret stays after the ">" at position 16, with no selection left behind by the
    // underlining.
    EXPECT_EQ(out->textCursor().position(), 16);
    EXPECT_FALSE(out->textCursor().hasSelection());
    QTest::keyClicks(out, QStringLiteral(" ok"));
    EXPECT_EQ(mask(*out->document(), underlined), QStringLiteral(".....xxxxxxxxxx...."));
    // Unlike the incoming links, no colour comes with it.
    EXPECT_EQ(formatAt(*out->document(), 6).foreground(), formatAt(*out->document(), 1).foreground());
}

// gsRtfFocus holds "in" or "out" for the editor that took focus last.
TEST_F(EditorCommandsTest, FocusTracksTheEditorLastFocused)
{
    activate();
    in->setFocus();
    EXPECT_EQ(st->gsRtfFocus, QStringLiteral("in"));
    out->setFocus();
    EXPECT_EQ(st->gsRtfFocus, QStringLiteral("out"));
    in->setFocus();
    EXPECT_EQ(st->gsRtfFocus, QStringLiteral("in"));
}

TEST_F(EditorCommandsTest, DoubleClickOpensTheSpanAroundTheCaret)
{
    activate();
    UrlCatcher browser;
    out->setPlainText(QStringLiteral("see <www.example.org> now"));
    const auto doubleClickAt = [&](int pos) {
        QTextCursor c(out->document());
        c.setPosition(pos);
        // Double-clicks the centre of the caret rectangle for position pos.
        QTest::mouseDClick(out->viewport(), Qt::LeftButton, {}, out->cursorRect(c).center());
    };
    doubleClickAt(9);
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls[0], QUrl(QStringLiteral("http://www.example.org")));
    EXPECT_EQ(out->textCursor().selectedText(), QStringLiteral("www.example.org"));
    // Position 23 is in "now", outside any span: nothing is opened and no message is shown.
    doubleClickAt(23);
    EXPECT_EQ(browser.urls.size(), 1);
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(EditorCommandsTest, ALinkInAReceivedMessageOpensOnlyOnTheWebOrMail)
{
    activate();
    UrlCatcher desktop;
    // Three bracketed spans in a received message: a file URL, an absolute path and a web address.
    const QString text = QStringLiteral("see <file:///etc/passwd> or </etc/passwd> or <www.example.org>");
    in->setPlainText(text);
    const auto doubleClickAt = [&](qsizetype pos) {
        QTextCursor c(in->document());
        c.setPosition(int(pos));
        QTest::mouseDClick(in->viewport(), Qt::LeftButton, {}, in->cursorRect(c).center());
    };

    // The first double-click lands in the file URL's span and the second in the path's; neither is
    // opened.
    doubleClickAt(text.indexOf(u"passwd") + 2);
    doubleClickAt(text.indexOf(u"</etc") + 3);
    EXPECT_TRUE(desktop.urls.isEmpty());
    ASSERT_EQ(box.shown().size(), 2);
    // Each refusal names the span; its text uses "\r" as the line break.
    EXPECT_EQ(box.shown().at(0).text,
              QStringLiteral("Only web and mail links of a message can be opened:\rfile:///etc/passwd"));
    EXPECT_EQ(box.shown().at(0).caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(box.shown().at(1).text,
              QStringLiteral("Only web and mail links of a message can be opened:\r/etc/passwd"));

    doubleClickAt(text.indexOf(u"example") + 2);
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl(QStringLiteral("http://www.example.org")));
    EXPECT_EQ(box.shown().size(), 2);
}

class EditorPrintTest : public EditorCommandsTest
{
protected:
    // Loads the fixture, then prints to a PDF in a temporary folder through the printer handed to
    // EditorCommands.
    void SetUp() override
    {
        EditorCommandsTest::SetUp();
        // The printing module of this build.
        printing::setModuleFolder(QStringLiteral(CORVIDEL_BIN_DIR));
        // The PDF's path in the temporary folder; tests check whether this file exists to tell
        // whether anything was printed.
        pdf = dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The commands print through this printer instead of one of their own.
        commands->setPrinter(&printer);
    }

    QTemporaryDir dir;
    QString pdf;
    // Member of the fixture, so it outlives every print the test starts.
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(EditorPrintTest, NothingBeforeAnEditorHadTheFocus)
{
    // No activation yet, so no editor has had focus and print has no editor to act on.
    ASSERT_TRUE(st->gsRtfFocus.isEmpty());
    out->setPlainText(QStringLiteral("text"));
    button(QStringLiteral("cmdPrint"))->click();
    item(QStringLiteral("mnuFilePrint"))->trigger();
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(EditorPrintTest, AsksForTheEditorLastFocusedAndPrintsOnYes)
{
    activate();
    const struct
    {
        bool outgoing;
        const char *text;
        // Going by the rows: 2 picks "&Yes" and prints, 1 picks "&No", 0 leaves the box without a
        // button, and a negative value means no question, only an information box with "&OK".
        int answer; // 0: no question is asked
        const char *message;
        bool printed;
    } rows[] = {
        {true, "Hello printer", 2, "Print outgoing message?", true},
        {false, "Incoming words", 2, "Print incoming message?", true},
        {true, "Hello printer", 1, "Print outgoing message?", false},
        {false, "Incoming words", 0, "Print incoming message?", false}, // closed without an answer
        {true, "", -1, "There is no outgoing message to print...", false},
        {false, "", -1, "There is no incoming message to print...", false},
    };
    // Each row starts with no PDF and no recorded boxes, and prints from the editor it focuses.
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.message) + " answered " + std::to_string(r.answer));
        QFile::remove(pdf);
        box.clear();
        QTextEdit *editor = r.outgoing ? out : in;
        editor->setPlainText(QLatin1String(r.text));
        editor->setFocus();
        if (r.answer >= 0)
            box.answerNext(r.answer);
        // The outgoing rows print by button and the incoming ones by menu, so both paths run.
        if (r.outgoing)
            button(QStringLiteral("cmdPrint"))->click();
        else
            item(QStringLiteral("mnuFilePrint"))->trigger();

        // Exactly one box, the question or the notice, shown as the program's own popup box.
        ASSERT_EQ(box.shown().size(), 1);
        const auto &shown = box.shown().first();
        EXPECT_TRUE(shown.own);
        EXPECT_EQ(shown.owner, QStringLiteral("popup"));
        EXPECT_EQ(shown.text, QLatin1String(r.message));
        // A question gets the Question icon and "&No" in the first slot, "&Yes" in the second; a
        // notice gets Information and a single "&OK".
        if (r.answer >= 0) {
            EXPECT_EQ(shown.ownIcon, msgicon::Question);
            EXPECT_EQ(shown.buttons[0], QStringLiteral("&No"));
            EXPECT_EQ(shown.buttons[1], QStringLiteral("&Yes"));
        } else {
            EXPECT_EQ(shown.ownIcon, msgicon::Information);
            EXPECT_EQ(shown.buttons[0], QStringLiteral("&OK"));
            EXPECT_TRUE(shown.buttons[1].isEmpty());
        }
        EXPECT_TRUE(shown.buttons[2].isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), editor);

        // A PDF exists only when Yes was answered for a non-empty editor.
        EXPECT_EQ(QFile::exists(pdf), r.printed);
        if (!r.printed)
            continue;
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
        EXPECT_GT(file.size(), 500);
        // The text is checked only if pdftotext is installed; the header and size checks above
        // always run.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            continue;
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String(r.text)));
    }
}

TEST_F(EditorPrintTest, AnOutputThatCannotBeOpenedIsReported)
{
    activate();
    // A folder that does not exist, and a "folder" that is a file: root cannot write there
    // either.
    test::writeAll(dir.filePath(QStringLiteral("plain")), "not a folder");
    // Two targets that cannot be opened: a path in a missing folder, and a path under a plain
    // file.
    for (const QString &target : {dir.filePath(QStringLiteral("missing/printed.pdf")),
                                  dir.filePath(QStringLiteral("plain/printed.pdf"))}) {
        SCOPED_TRACE(target.toStdString());
        box.clear();
        printer.setOutputFileName(target);
        out->setPlainText(QStringLiteral("Hello printer"));
        out->setFocus();
        box.answerNext(2);
        button(QStringLiteral("cmdPrint"))->click();

        // The question, then the report of the failure, shown as a standard box rather than the
        // popup.
        ASSERT_EQ(box.shown().size(), 2);
        const auto &report = box.shown().at(1);
        EXPECT_FALSE(report.own);
        // The report ends with the target path in brackets.
        EXPECT_EQ(report.text, QStringLiteral("frmCorvidel cmdPrint Click Error #  482\rPrinter error (") +
                                   target + QLatin1Char(')'));
        EXPECT_EQ(report.caption, QStringLiteral("Corvidel"));
        EXPECT_EQ(report.icon, MessageBox::Icon::Exclamation);
        EXPECT_EQ(QApplication::focusWidget(), out);
    }
}

TEST_F(EditorPrintTest, ThePrintDialogComesAfterTheQuestionAndCancellingItPrintsNothing)
{
    activate();
    QStringList order;
    // Runs for each box as it is shown, so the question's place in order is recorded.
    box.whileShown([&](const ScriptedMessageBox::Shown &) { order << QStringLiteral("question"); });
    bool accept = false;
    commands->setPrintDialog([&](QPrinter &chosen, QWidget *) {
        order << QStringLiteral("dialog");
        EXPECT_EQ(&chosen, &printer);
        return accept;
    });
    out->setPlainText(QStringLiteral("Hello printer"));
    out->setFocus();
    const struct
    {
        int answer;
        bool accept;
        QStringList order;
        bool printed;
    } rows[] = {
        {1, true, {"question"}, false},
        {2, false, {"question", "dialog"}, false},
        {2, true, {"question", "dialog"}, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.order.join(QLatin1Char(' ')).toStdString() + (r.accept ? " accepted" : " cancelled"));
        order.clear();
        box.clear();
        QFile::remove(pdf);
        accept = r.accept;
        box.answerNext(r.answer);
        button(QStringLiteral("cmdPrint"))->click();
        EXPECT_EQ(order, r.order);
        EXPECT_EQ(box.shown().size(), 1) << "a cancelled dialog says nothing more";
        EXPECT_EQ(QFile::exists(pdf), r.printed);
        EXPECT_EQ(QApplication::focusWidget(), out);
    }
    // Drops the callback, which holds a reference to the local order list.
    box.whileShown(nullptr);
}

TEST_F(EditorPrintTest, AMachineWithoutAUsablePrinterSaysSo)
{
    activate();
    // What the platform gives where no printer is set up: no printer named and no file.
    QPrinter none(QPrinter::HighResolution);
    // Native output with no printer name and no file name: the commands must report that nothing
    // can be printed.
    none.setOutputFormat(QPrinter::NativeFormat);
    none.setPrinterName(QString());
    none.setOutputFileName(QString());
    commands->setPrinter(&none);
    out->setPlainText(QStringLiteral("Hello printer"));
    out->setFocus();
    box.answerNext(2);
    button(QStringLiteral("cmdPrint"))->click();
    // The question, then a standard box with the report.
    ASSERT_EQ(box.shown().size(), 2);
    const auto &report = box.shown().at(1);
    EXPECT_FALSE(report.own);
    EXPECT_EQ(report.text,
              QStringLiteral("frmCorvidel cmdPrint Click Error #  482\rPrinter error: no printer is "
                             "set up on this computer; nothing was printed"));
    EXPECT_EQ(report.icon, MessageBox::Icon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), out);
}

TEST_F(EditorPrintTest, WhereAUserAnswersThePlatformsPrintDialogChoosesTheOutput)
{
    activate();
    // The boxes a user sees: the question, then the platform's print dialog.
    QtMessageBox shown;
    // The real message box is put in place of the scripted one, so the question appears as a modal
    // window; the scripted one is put back after the click.
    MessageBox *scripted = st->msgBox;
    st->msgBox = &shown;
    bool dialogSeen = false;
    // The outer handler gets the question box; it registers the handler for the print dialog
    // before clicking, because that click opens the dialog modally.
    test::onModal([&](QWidget *question) {
        auto *own = qobject_cast<frmCorvidelMsgBox *>(question);
        ASSERT_TRUE(own);
        test::onModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            dialogSeen = dialog != nullptr;
            ASSERT_TRUE(dialog);
            // The platform dialog is given the fixture's printer, so accepting it prints to the
            // PDF.
            EXPECT_EQ(dialog->printer(), &printer);
            dialog->accept();
        });
        // The button at index 2, the one that leads on to printing here.
        own->cmdMsgBox[2]->click();
    });
    out->setPlainText(QStringLiteral("Through the dialog"));
    out->setFocus();
    button(QStringLiteral("cmdPrint"))->click();
    st->msgBox = scripted;
    EXPECT_TRUE(dialogSeen);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

} // namespace

#include "EditorCommandsTest.moc"

namespace {

// Chooses `name` in a file dialog's list.
void chooseFile(QListWidget *list, const QString &name)
{
    // Exactly one item must match the name, else the test stops here.
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->setCurrentItem(items.first());
}

// The three ways a user leaves a dialog without confirming it.
enum class Leave { Button, Esc, AltF4 };

// Clicks the cancel button with the mouse, or sends Escape or Alt+F4 to the dialog itself.
void leave(QDialog *dialog, QPushButton *cancel, Leave how)
{
    if (how == Leave::Button)
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (how == Leave::Esc)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::keyClick(dialog, Qt::Key_F4, Qt::AltModifier);
}

} // namespace

TEST_F(EditorCommandsTest, OpenLoadsTheChosenFileAndLeavingTheDialogLoadsNothing)
{
    const QString file = QDir(st->gsMsgPath).filePath(QStringLiteral("minutes.rtf"));
    // A small RTF file in the message folder with "of" in bold.
    test::writeAll(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Minutes {\\b of} the day\\par}");
    // Each way of leaving the dialog, after a file was chosen, must leave the draft, the caption
    // and the unsent flag as they were.
    for (const Leave how : {Leave::Button, Leave::Esc, Leave::AltF4}) {
        out->setPlainText(QStringLiteral("draft"));
        st->gbMsgUnsent = false;
        test::onModal([&](QWidget *w) {
            auto *dialog = qobject_cast<frmCorvidelOpenFile *>(w);
            ASSERT_NE(dialog, nullptr);
            chooseFile(dialog->filMsgFile, QStringLiteral("minutes.rtf"));
            leave(dialog, dialog->cmdCancel, how);
        });
        button(QStringLiteral("cmdOpen"))->click();
        EXPECT_EQ(out->toPlainText(), QStringLiteral("draft")) << int(how);
        EXPECT_EQ(caption(), QStringLiteral("Outgoing Message")) << int(how);
        EXPECT_FALSE(st->gbMsgUnsent);
    }

    // Chooses the file and confirms it with the open button.
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelOpenFile *>(w);
        ASSERT_NE(dialog, nullptr);
        chooseFile(dialog->filMsgFile, QStringLiteral("minutes.rtf"));
        dialog->cmdOpen->click();
    });
    item(QStringLiteral("mnuFileOpen"))->trigger();
    EXPECT_EQ(out->toPlainText(), QStringLiteral("Minutes of the day"));
    // "of" is at positions 8–9 of "Minutes of the day".
    EXPECT_EQ(mask(*out->document(), bold), QStringLiteral("........xx........"));
    EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - minutes.rtf"));
    // Opening a file through the dialog marks the message unsent, unlike loadOutgoing in the test
    // above.
    EXPECT_TRUE(st->gbMsgUnsent);
    EXPECT_FALSE(commands->gbMsgLoading);
    // The caret is left at the end of the loaded text.
    EXPECT_EQ(out->textCursor().position(), int(out->toPlainText().size()));
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(EditorCommandsTest, AFileThatIsNoMessageIsReportedAndLeavesTheEditor)
{
    // A file with an .rtf name whose content is not RTF.
    test::writeAll(QDir(st->gsMsgPath).filePath(QStringLiteral("plain.rtf")), "just words");
    out->setPlainText(QStringLiteral("draft"));
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelOpenFile *>(w);
        ASSERT_NE(dialog, nullptr);
        chooseFile(dialog->filMsgFile, QStringLiteral("plain.rtf"));
        dialog->cmdOpen->click();
    });
    button(QStringLiteral("cmdOpen"))->click();
    EXPECT_EQ(out->toPlainText(), QStringLiteral("draft"));
    ASSERT_EQ(box.shown().size(), 1);
    // The report starts with the form and command name; the number after it is not checked.
    EXPECT_TRUE(box.shown()[0].text.startsWith(QStringLiteral("frmCorvidel_cmdOpen Error # ")))
        << box.shown()[0].text.toStdString();
}

TEST_F(EditorCommandsTest, SaveWritesTheEditorAsRtfAndLeavingTheDialogSavesNothing)
{
    // Only spaces count as no message: a notice, with nothing written.
    out->setPlainText(QStringLiteral("   "));
    button(QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("There is no message file to save..."));
    EXPECT_EQ(box.shown()[0].owner, QStringLiteral("popup"));
    // ownIcon 2 is checked as a plain number here.
    EXPECT_EQ(box.shown()[0].ownIcon, 2);

    out->setPlainText(QStringLiteral("Budget for May"));
    // "Budget" at 0–5 is made bold, so the saved file must keep that formatting.
    select(0, 6);
    button(QStringLiteral("cmdBold"))->click();
    for (const Leave how : {Leave::Button, Leave::Esc, Leave::AltF4}) {
        test::onModal([&](QWidget *w) {
            auto *dialog = qobject_cast<frmCorvidelSaveFile *>(w);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->txtFileName, QStringLiteral("minutes"));
            leave(dialog, dialog->cmdCancel, how);
        });
        button(QStringLiteral("cmdSave"))->click();
        // After each way of leaving, the message folder stays empty.
        EXPECT_TRUE(QDir(st->gsMsgPath).isEmpty()) << int(how);
    }

    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSaveFile *>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->txtFileName, QStringLiteral("minutes.RTF"));
        dialog->cmdSave->click();
    });
    item(QStringLiteral("mnuFileSave"))->trigger();
    // An upper-case ".RTF" is not taken as the extension, so ".rtf" is appended; listing hidden
    // files too shows that nothing else is left in the folder.
    EXPECT_EQ(QDir(st->gsMsgPath).entryList(QDir::Files | QDir::Hidden), QStringList{"minutes.RTF.rtf"});
    QTextDocument saved;
    ASSERT_TRUE(richtext::readRtf(saved, test::readAll(QDir(st->gsMsgPath).filePath("minutes.RTF.rtf"))));
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("Budget for May"));
    EXPECT_EQ(mask(saved, bold), QStringLiteral("xxxxxx........"));
    // The caption takes the name the file was saved under.
    EXPECT_EQ(caption(), QStringLiteral("Outgoing Message - minutes.RTF.rtf"));
    EXPECT_EQ(box.shown().size(), 1);
}

TEST_F(EditorCommandsTest, ASavedFileIsSharedLikeTheDataFolder)
{
    // A group-writable data folder makes the saved message group-writable too, whatever the umask.
    ASSERT_TRUE(QFile::setPermissions(st->gsDataPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadGroup | QFile::WriteGroup |
                                                          QFile::ExeGroup));
    // Umask 022 would take group write off a new file, so a group-writable result shows the save
    // sets the bits itself; the old mask is put back right after.
    const mode_t oldMask = ::umask(022);
    out->setPlainText(QStringLiteral("Shared"));
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSaveFile *>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->txtFileName, QStringLiteral("shared"));
        dialog->cmdSave->click();
    });
    button(QStringLiteral("cmdSave"))->click();
    ::umask(oldMask);
    const QString file = QDir(st->gsMsgPath).filePath(QStringLiteral("shared.rtf"));
    // The saved file keeps group write despite the umask.
    EXPECT_TRUE(QFile::permissions(file) & QFile::WriteGroup);

    // Saving again replaces the file whole, keeping its bits.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOther);
    out->setPlainText(QStringLiteral("Shared again"));
    // Saving under an existing name shows one box, answered 2 to go ahead with the save.
    box.answerNext(2);
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSaveFile *>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->txtFileName, QStringLiteral("shared.rtf"));
        dialog->cmdSave->click();
    });
    button(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(box.shown().size(), 1);
    // Other-read, set by hand on the old file, is still there on the new one.
    EXPECT_TRUE(QFile::permissions(file) & QFile::ReadOther);
    QTextDocument saved;
    ASSERT_TRUE(richtext::readRtf(saved, test::readAll(file)));
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("Shared again"));
    // Only the one file: nothing else is left in the folder by the replacement.
    EXPECT_EQ(QDir(st->gsMsgPath).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.rtf"});
}

TEST_F(EditorCommandsTest, ColourColoursTheSelectionByDoubleClick)
{
    // Positions 0–2 are "red".
    out->setPlainText(QStringLiteral("red word"));
    select(0, 3);
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSelColor *>(w);
        ASSERT_NE(dialog, nullptr);
        // Double-clicking swatch 11 both chooses and closes, with no separate OK.
        QTest::mouseDClick(dialog->grid->swatch(11), Qt::LeftButton);
    });
    button(QStringLiteral("cmdColor"))->click();
    EXPECT_EQ(
        mask(*out->document(), [](const QTextCharFormat &f) { return f.foreground().color() == Qt::red; }),
        QStringLiteral("xxx....."));
}

TEST_F(EditorCommandsTest, UserDefaultsTakeEffectOnTheNextActivation)
{
    activate();
    test::onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelUsrDefaults *>(w);
        ASSERT_NE(dialog, nullptr);
        // Font size 18, bold switched on, and swatch 3 clicked once to choose it, then OK.
        dialog->comFontSize->setCurrentText(QStringLiteral("18"));
        dialog->chkBold->click();
        QTest::mouseClick(dialog->grid->swatch(3), Qt::LeftButton);
        dialog->cmdOk->click();
    });
    item(QStringLiteral("mnuDefault"))->trigger();
    // The profile is marked updated; the font box shows 18 at once, but the editor takes the
    // defaults on the next activation.
    EXPECT_TRUE(st->gbUsrUpdate);
    EXPECT_EQ(window->comFontSize->currentText(), QStringLiteral("18"));

    // Back from the tray: the window reloads the profile and applies it to the editor.
    window->trayIcon_Click();
    // gbUsrUpdate goes back to false once the reactivated window has reloaded the profile.
    ASSERT_TRUE(test::waitFor([&] { return !st->gbUsrUpdate; }));
    EXPECT_EQ(st->gsUsrFontSize, QStringLiteral("18"));
    EXPECT_EQ(st->gsUsrBold, QStringLiteral("t"));
    // The colour is kept as a decimal number: 0x008000 is 32768, which QColor(0, 128, 0) matches
    // below.
    EXPECT_EQ(st->gsUsrFontColor, QString::number(0x008000));
    EXPECT_TRUE(button(QStringLiteral("cmdBold"))->isChecked());
    EXPECT_TRUE(item(QStringLiteral("mnuEditFont18"))->isChecked());
    EXPECT_EQ(out->currentCharFormat().foreground().color(), QColor(0, 128, 0));

    // A fresh start reads the same from the profile file.
    start();
    // The new station reads the same font size and bold setting back from the profile file.
    EXPECT_EQ(st->gsUsrFontSize, QStringLiteral("18"));
    EXPECT_EQ(st->gsUsrBold, QStringLiteral("t"));
}
