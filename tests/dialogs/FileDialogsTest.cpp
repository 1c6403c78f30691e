// The message file dialogs over a real Messages folder.
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelSaveFile.h"

#include "TestSupport.h"

#include "platform/FileNames.h"
#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <unistd.h>

using namespace corvidel;
using namespace corvidel::test;

// Lets gtest print QString values in failure messages as quoted text; it is found by argument
// lookup on QString, so it stays in the global namespace.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QByteArray rtf(const char *text)
{
    // A minimal RTF document with one font at 10 points (\fs20 counts half-points) and the given
    // text as one paragraph.
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text + "\\par}";
}

// A click on the box itself: a check box takes only clicks on its box and caption.
void tick(QCheckBox *box)
{
    // Six pixels in and halfway down lands on the box at the check box's left edge.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class MessageFolder : public testing::Test
{
protected:
    // Each test gets a fresh data folder with an empty Messages folder inside, and a shown 640 by
    // 420 parent.
    void SetUp() override
    {
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        ASSERT_TRUE(QDir().mkpath(st.gsMsgPath));
        main.setGeometry(300, 200, 640, 420);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    QString path(const QString &name) const { return QDir(st.gsMsgPath).filePath(name); }
    void add(const QString &name, const QByteArray &bytes) { writeAll(path(name), bytes); }

    // Names in the list's own order, top to bottom.
    static QStringList listed(const QListWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // A fatal assertion here returns only from this helper, so the calling test goes on after a
    // failed choice; exactly one item must carry the name.
    static void choose(QListWidget *list, const QString &name)
    {
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.first());
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc01")}};
    QWidget main;
};

using OpenFile = MessageFolder;
using SaveFile = MessageFolder;

TEST_F(OpenFile, InstantMessageFilesAreListedOnlyWhileAskedFor)
{
    add(QStringLiteral("minutes.rtf"), rtf("Minutes"));
    add(QStringLiteral("Agenda.RTF"), rtf("Agenda"));
    add(QStringLiteral("20261213093000.rtf"), rtf("Sent"));
    add(QStringLiteral("notes.txt"), "not a message");
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();

    // The .RTF ending counts, the .txt file is left out, and the all-digit name appears only while
    // chkHidden is ticked.
    EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"Agenda.RTF", "minutes.rtf"}));
    tick(dialog.chkHidden);
    EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"20261213093000.rtf", "Agenda.RTF", "minutes.rtf"}));
    tick(dialog.chkHidden);
    EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"Agenda.RTF", "minutes.rtf"}));
}

TEST_F(OpenFile, PreviewWidensTheDialogAndDeletingThePreviewedFileEmptiesIt)
{
    add(QStringLiteral("minutes.rtf"), rtf("Minutes of the meeting"));
    add(QStringLiteral("other.rtf"), rtf("Other"));
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Widths are set in twips: at 15 twips per pixel, the narrow dialog is 3645 / 15 = 243 px and
    // the widened one 7140 / 15 = 476 px.
    const double tpp = modGeneral::twipsPerPixel(&dialog).x;
    EXPECT_EQ(dialog.width(), modGeneral::twipsToPixels(3645, tpp));
    // Nothing is chosen yet, so Open and Delete start disabled.
    EXPECT_FALSE(dialog.cmdOpen->isEnabled());
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());

    tick(dialog.chkPreview);
    EXPECT_EQ(dialog.width(), modGeneral::twipsToPixels(7140, tpp));
    choose(dialog.filMsgFile, QStringLiteral("minutes.rtf"));
    EXPECT_EQ(dialog.lblFileName->text(), QStringLiteral("minutes.rtf"));
    EXPECT_EQ(dialog.txtPreview->toPlainText(), QStringLiteral("Minutes of the meeting"));
    EXPECT_TRUE(dialog.cmdOpen->isEnabled());

    // "No" keeps the file.
    box.answerNext(1);
    QTest::mouseClick(dialog.cmdDelete, Qt::LeftButton);
    ASSERT_EQ(box.shown().size(), 1);
    // The message separates its lines with carriage returns and names the dialog as its owner.
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("Delete this file?\r\rminutes.rtf"));
    EXPECT_EQ(box.shown()[0].owner, QStringLiteral("openfile"));
    EXPECT_EQ(box.shown()[0].buttons[0], QStringLiteral("&No"));
    EXPECT_EQ(box.shown()[0].buttons[1], QStringLiteral("&Yes"));
    // After No, both the file and its preview are still there.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("minutes.rtf"))));
    EXPECT_EQ(dialog.txtPreview->toPlainText(), QStringLiteral("Minutes of the meeting"));

    box.answerNext(2);
    QTest::mouseClick(dialog.cmdDelete, Qt::LeftButton);
    // After Yes, the file is gone, the list is read again, and every trace of the choice is
    // cleared while the dialog stays open.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("minutes.rtf"))));
    EXPECT_EQ(listed(dialog.filMsgFile), QStringList{"other.rtf"});
    EXPECT_TRUE(dialog.txtPreview->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.lblFileName->text().isEmpty());
    EXPECT_FALSE(dialog.cmdOpen->isEnabled());
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
    EXPECT_TRUE(dialog.isVisible());

    // Unchecked, the pane goes and the dialog narrows again.
    tick(dialog.chkPreview);
    EXPECT_EQ(dialog.width(), modGeneral::twipsToPixels(3645, tpp));
    EXPECT_FALSE(dialog.txtPreview->isVisible());
}

TEST_F(OpenFile, AFileThatIsNoMessageLeavesThePreviewAsItWas)
{
    add(QStringLiteral("good.rtf"), rtf("Good"));
    add(QStringLiteral("bad.rtf"), "plain words");
    // A folder with a message ending is not listed.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.rtf"))));
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();
    tick(dialog.chkPreview);
    choose(dialog.filMsgFile, QStringLiteral("good.rtf"));
    choose(dialog.filMsgFile, QStringLiteral("bad.rtf"));
    // bad.rtf is not RTF, so the preview keeps the previous file's text and no message appears.
    EXPECT_EQ(dialog.txtPreview->toPlainText(), QStringLiteral("Good"));
    EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"bad.rtf", "good.rtf"}));
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(OpenFile, OpenAndDoubleClickReturnTheNameAndMarkTheMessageUnsent)
{
    add(QStringLiteral("minutes.rtf"), rtf("Minutes"));
    for (const bool doubleClick : {false, true}) {
        // Both runs start from a cleared name and flag, so each shows only what its own way of
        // opening sets.
        st.gbMsgUnsent = false;
        st.gsMsgFile.clear();
        frmCorvidelOpenFile dialog(st, &main);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        choose(dialog.filMsgFile, QStringLiteral("minutes.rtf"));
        if (doubleClick) {
            const QListWidgetItem *item = dialog.filMsgFile->currentItem();
            // The item's centre, in viewport coordinates, is where the clicks land.
            const QPoint at = dialog.filMsgFile->visualItemRect(item).center();
            // A real double click starts with a click.
            QTest::mouseClick(dialog.filMsgFile->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dialog.filMsgFile->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(dialog.cmdOpen, Qt::LeftButton);
        }
        // The streamed value names the run in any failure: false for the Open button, true for the
        // double click.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << doubleClick;
        EXPECT_FALSE(dialog.isVisible());
        // Only the bare name is returned, and an opened message counts as unsent.
        EXPECT_EQ(st.gsMsgFile, QStringLiteral("minutes.rtf"));
        EXPECT_TRUE(st.gbMsgUnsent);
    }
}

TEST_F(OpenFile, ANameThatIsNotUtf8IsListedWithAMarkAndOpensAndDeletesItsOwnFile)
{
    // Written from elsewhere in Latin-1; beside it the same name in UTF-8, another file.
    const QByteArray raw = QFile::encodeName(st.gsMsgPath) + "/caf\xE9.rtf";
    const QByteArray latin = rtf("Latin-1 name");
    // The raw open() writes the name's bytes unchanged, past Qt's name encoding; O_EXCL makes it
    // fail rather than reuse an existing file.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, latin.constData(), size_t(latin.size())), latin.size());
    ::close(fd);
    add(QStringLiteral("café.rtf"), rtf("UTF-8 name"));
    // How the dialogs list a name that is not valid UTF-8: the bad byte becomes U+FFFD.
    const QString marked = QStringLiteral("caf\uFFFD.rtf");

    {
        frmCorvidelSaveFile dialog(st, &main);
        // The save dialog lists it the same way.
        EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"café.rtf", marked}));
    }
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(listed(dialog.filMsgFile), (QStringList{"café.rtf", marked}));
    tick(dialog.chkPreview);
    choose(dialog.filMsgFile, marked);
    EXPECT_EQ(dialog.lblFileName->text(), marked);
    EXPECT_EQ(dialog.txtPreview->toPlainText(), QStringLiteral("Latin-1 name"));

    box.answerNext(2);
    QTest::mouseClick(dialog.cmdDelete, Qt::LeftButton);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("Delete this file?\r\r") + marked);
    // Delete removes the file named by the raw bytes, not its UTF-8 neighbour.
    EXPECT_NE(::access(raw.constData(), F_OK), 0) << "the file of the Latin-1 name is gone";
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("café.rtf"))));
    EXPECT_EQ(listed(dialog.filMsgFile), QStringList{"café.rtf"});
}

TEST_F(OpenFile, OpenReturnsANameThatLeadsBackToTheFilesOwnBytes)
{
    // A leading 0xFF byte cannot begin any UTF-8 sequence.
    const QByteArray raw = QFile::encodeName(st.gsMsgPath) + "/\xFFmemo.rtf";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    choose(dialog.filMsgFile, QStringLiteral("\uFFFDmemo.rtf"));
    QTest::mouseClick(dialog.cmdOpen, Qt::LeftButton);
    // gsMsgFile, joined to the folder and encoded again by filenames::encode, must give back the
    // exact bytes on disk.
    EXPECT_EQ(filenames::encode(QDir(st.gsMsgPath).filePath(st.gsMsgFile)), raw);
}

TEST_F(OpenFile, AFileTooLargeForAMessageIsPreviewedAsANote)
{
    // Ends the whole test program if the dialog stalls on the large file for two minutes.
    Watchdog watchdog(120);
    QByteArray huge = rtf("");
    // Drops the closing brace so lines can be added before it.
    huge.chop(1);
    const QByteArray line = "A line of a message far too long to be one.\\par ";
    // Reserving the final size up front keeps the buffer from being copied as it grows.
    huge.reserve(60 * 1024 * 1024 + line.size());
    // Repeats the line until the size reaches 60 MiB (62914560 bytes); the brace then closes the
    // document.
    while (huge.size() < 60 * 1024 * 1024)
        huge += line;
    huge += '}';
    add(QStringLiteral("huge.rtf"), huge);
    huge.clear();
    // Releases the buffer before the dialog opens, so the test does not hold the file's bytes
    // twice.
    huge.squeeze();
    add(QStringLiteral("small.rtf"), rtf("Small"));
    frmCorvidelOpenFile dialog(st, &main);
    dialog.show();
    tick(dialog.chkPreview);
    choose(dialog.filMsgFile, QStringLiteral("small.rtf"));
    EXPECT_EQ(dialog.txtPreview->toPlainText(), QStringLiteral("Small"));
    choose(dialog.filMsgFile, QStringLiteral("huge.rtf"));
    // The note names the file and its size, which begins with 60.
    EXPECT_TRUE(dialog.txtPreview->toPlainText().startsWith(
        QStringLiteral("This message is too large to be shown: \"huge.rtf\" holds 60")))
        << dialog.txtPreview->toPlainText().toStdString();
    // The large file can still be opened.
    EXPECT_TRUE(dialog.cmdOpen->isEnabled());
}

// How a user leaves either dialog without choosing.
enum class Leave { Button, Esc, AltF4 };

// cancel is used only for Leave::Button.
void leave(QDialog &dialog, QPushButton *cancel, Leave how)
{
    switch (how) {
    case Leave::Button:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case Leave::Esc:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Leave::AltF4:
        QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier);
        break;
    }
}

TEST_F(OpenFile, LeavingWithoutOpeningReturnsNoName)
{
    add(QStringLiteral("minutes.rtf"), rtf("Minutes"));
    for (const Leave how : {Leave::Button, Leave::Esc, Leave::AltF4}) {
        // An earlier name is set to show that leaving clears it rather than keeping it.
        st.gsMsgFile = QStringLiteral("earlier.rtf");
        st.gbMsgUnsent = false;
        frmCorvidelOpenFile dialog(st, &main);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        choose(dialog.filMsgFile, QStringLiteral("minutes.rtf"));
        leave(dialog, dialog.cmdCancel, how);
        // Every way of leaving counts as Cancel: Rejected, hidden, no name, and the unsent flag
        // left false.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << int(how);
        EXPECT_FALSE(dialog.isVisible()) << int(how);
        EXPECT_TRUE(st.gsMsgFile.isEmpty()) << int(how);
        EXPECT_FALSE(st.gbMsgUnsent) << int(how);
    }
}

TEST_F(SaveFile, NamesGetTheirRtfEndCaseSensitively)
{
    // Only an exact lower-case .rtf ending is kept: .RTF gets .rtf added after it, and a bare name
    // gets .rtf too.
    const struct
    {
        const char *typed, *saved;
    } cases[] = {
        {"minutes.RTF", "minutes.RTF.rtf"}, {"minutes.rtf", "minutes.rtf"}, {"minutes", "minutes.rtf"}};
    for (const auto &c : cases) {
        frmCorvidelSaveFile dialog(st, &main);
        dialog.show();
        // Save stays disabled while the name is empty.
        EXPECT_FALSE(dialog.cmdSave->isEnabled());
        QTest::keyClicks(dialog.txtFileName, QLatin1String(c.typed));
        ASSERT_TRUE(dialog.cmdSave->isEnabled());
        QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(st.gsMsgFile, QLatin1String(c.saved));
    }
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(SaveFile, OnlyPlainFileNamesAreTaken)
{
    for (const char *typed : {"../escape", "sub/minutes", "/tmp/minutes", "..", "a..b"}) {
        st.gsMsgFile = QStringLiteral("earlier.rtf");
        // Recorded messages are cleared for each name, so each must raise exactly one.
        box.clear();
        frmCorvidelSaveFile dialog(st, &main);
        dialog.show();
        QTest::keyClicks(dialog.txtFileName, QLatin1String(typed));
        QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
        // Each path-like name, including ".." alone and "a..b" with two dots inside, is refused
        // with the same message.
        ASSERT_EQ(box.shown().size(), 1) << typed;
        EXPECT_EQ(
            box.shown()[0].text,
            QStringLiteral("A message file name cannot contain \"/\", \"..\" or control characters..."));
        EXPECT_TRUE(dialog.isVisible()) << typed;
        // The refused name stays in the field, and the earlier gsMsgFile is kept.
        EXPECT_EQ(dialog.txtFileName->text(), QLatin1String(typed));
        EXPECT_EQ(st.gsMsgFile, QStringLiteral("earlier.rtf"));
    }
}

TEST_F(SaveFile, NamesNoDatagramCanCarryAreRefusedWithAMessage)
{
    // "|" splits a datagram; blanks at the ends are trimmed by receivers; the others have no
    // Windows-1252 byte.
    for (const QString &typed :
         {QStringLiteral("fire|drill"), QStringLiteral(" drill"), QStringLiteral("\u0141\u00F3d\u017A"),
          QStringLiteral("\u706B\u707E"), QString(125, QLatin1Char('a'))}) {
        SCOPED_TRACE(typed.toStdString());
        st.gsMsgFile = QStringLiteral("earlier.rtf");
        box.clear();
        frmCorvidelSaveFile dialog(st, &main);
        dialog.show();
        // setText puts the name in directly, without a key event for each character.
        dialog.txtFileName->setText(typed);
        QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
        // Each of these names is refused with one message, whatever the reason.
        ASSERT_EQ(box.shown().size(), 1);
        EXPECT_EQ(box.shown()[0].text,
                  QStringLiteral("A message file name cannot contain \"|\", blanks at its "
                                 "start or end, or characters other stations cannot read..."));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(st.gsMsgFile, QStringLiteral("earlier.rtf"));
    }
    // Windows-1252 letters and the euro sign are fine.
    frmCorvidelSaveFile dialog(st, &main);
    dialog.show();
    dialog.txtFileName->setText(QStringLiteral("Br\u00FCcke \u20AC 124"));
    QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted name gets .rtf appended like any other.
    EXPECT_EQ(st.gsMsgFile, QStringLiteral("Br\u00FCcke \u20AC 124.rtf"));
}

TEST_F(SaveFile, AnExistingFileIsReplacedOnlyOnYesAndASentOneNever)
{
    add(QStringLiteral("minutes.rtf"), rtf("Old"));
    add(QStringLiteral("20261213093000.rtf"), rtf("Sent"));
    frmCorvidelSaveFile dialog(st, &main);
    dialog.show();
    // Only the files a user saved are offered.
    EXPECT_EQ(listed(dialog.filMsgFile), QStringList{"minutes.rtf"});
    choose(dialog.filMsgFile, QStringLiteral("minutes.rtf"));
    // Choosing a listed file copies its name, ending included, into the name field.
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("minutes.rtf"));

    // No (button 1) keeps the file and the dialog.
    box.answerNext(1);
    QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("Replace this file?\r\rminutes.rtf"));
    EXPECT_EQ(box.shown()[0].buttons[1], QStringLiteral("&Yes"));
    EXPECT_TRUE(dialog.isVisible());

    // The typed all-digit name matches the sent file once .rtf is added, and is refused with a
    // one-button message.
    dialog.txtFileName->setText(QStringLiteral("20261213093000"));
    QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
    ASSERT_EQ(box.shown().size(), 2);
    EXPECT_EQ(box.shown()[1].text,
              QStringLiteral("This is a sent message file and cannot be replaced...\r\r20261213093000.rtf"));
    // An empty second button means the message offers only one.
    EXPECT_EQ(box.shown()[1].buttons[1], QString());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(st.gsMsgFile.isEmpty());

    dialog.txtFileName->setText(QStringLiteral("minutes.rtf"));
    // Yes (button 2) replaces minutes.rtf and closes the dialog with that name.
    box.answerNext(2);
    QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(st.gsMsgFile, QStringLiteral("minutes.rtf"));
}

TEST_F(SaveFile, LeavingWithoutSavingReturnsNoName)
{
    for (const Leave how : {Leave::Button, Leave::Esc, Leave::AltF4}) {
        st.gsMsgFile = QStringLiteral("earlier.rtf");
        frmCorvidelSaveFile dialog(st, &main);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.txtFileName, QStringLiteral("minutes"));
        leave(dialog, dialog.cmdCancel, how);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << int(how);
        EXPECT_FALSE(dialog.isVisible()) << int(how);
        EXPECT_TRUE(st.gsMsgFile.isEmpty()) << int(how);
    }
    // No way of leaving writes a file.
    EXPECT_TRUE(QDir(st.gsMsgPath).isEmpty());
}

} // namespace

namespace {

TEST_F(OpenFile, EnterOnTheListOpensAndEnterInTheSaveNameSaves)
{
    add(QStringLiteral("minutes.rtf"), rtf("Minutes"));
    {
        frmCorvidelOpenFile dialog(st, &main);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The list has focus when the dialog opens.
        ASSERT_EQ(QApplication::focusWidget(), dialog.filMsgFile);
        // Focus alone chooses nothing.
        EXPECT_TRUE(dialog.lblFileName->text().isEmpty());
        // Down and then Space select the first file from the keyboard.
        QTest::keyClick(dialog.filMsgFile, Qt::Key_Down);
        QTest::keyClick(dialog.filMsgFile, Qt::Key_Space);
        ASSERT_EQ(dialog.lblFileName->text(), QStringLiteral("minutes.rtf"));
        // Return in the list opens the chosen file.
        QTest::keyClick(dialog.filMsgFile, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(st.gsMsgFile, QStringLiteral("minutes.rtf"));
    }
    // The save dialog is built only after the open dialog above has been destroyed.
    frmCorvidelSaveFile dialog(st, &main);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("agenda"));
    // Return in the name field saves, adding .rtf.
    QTest::keyClick(dialog.txtFileName, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(st.gsMsgFile, QStringLiteral("agenda.rtf"));
}

} // namespace
