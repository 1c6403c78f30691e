#include "recipients/frmCorvidelSndMsg.h"

#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Datagram.h"
#include "richtext/Rtf.h"
#include "send/InstantMessageMark.h"
#include "send/MessageStamp.h"
#include "send/SendList.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>

using namespace corvidel;

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QDateTime SendTime(QDate(2024, 3, 5), QTime(15, 7, 9));

class SendDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        ASSERT_TRUE(QDir().mkpath(st.gsMsgPath));
        st.gsProfileType = QStringLiteral("login");
        st.gsUserName = QStringLiteral("admin");
        st.gsSignature = QStringLiteral("Ada Admin");
        st.gsTimeFormat = QStringLiteral("12hr");
        st.gsUsrSndType = QStringLiteral("u");
        st.gsSndGroups = noGroupsMask();
        st.gbMsgUnsent = true;
        st.now = [this] {
            ++clockReadings;
            return clockTime;
        };
        QStringList names;
        ASSERT_FALSE(GrpRecLst(grpFilePath(dir.path()), names));

        QTextCursor c(editor.document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(14);
        bold.setForeground(QColor(Qt::red));
        c.insertText(QStringLiteral("Lunch is ready"), bold);
    }

    void addUsers(const QStringList &logins)
    {
        int n = 0;
        for (const QString &login : logins) {
            UsrRec rec = UsrRec::freeRecord(++n);
            rec.Login = login;
            rec.SndList = QStringLiteral("y");
            ASSERT_FALSE(usrRecWrite(usrFilePath(dir.path()), n, rec));
        }
    }

    void nameGroups(const QList<int> &numbers)
    {
        for (int n : numbers)
            ASSERT_FALSE(grpRecWrite(grpFilePath(dir.path()), n,
                                     GrpRec{GrpRec::groupNumber(n), QStringLiteral("Group %1").arg(n)}));
    }

    frmCorvidelSndMsg &open()
    {
        dlg = std::make_unique<frmCorvidelSndMsg>(st, editor, &frame);
        dlg->show();
        return *dlg;
    }

    void clickRows(const QStringList &names)
    {
        QTreeWidget *list = dlg->lvSend;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            if (names.contains(item->text(0)))
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualItemRect(item).center());
        }
    }

    void send()
    {
        ASSERT_TRUE(dlg->cmdSend->isEnabled());
        QTest::mouseClick(dlg->cmdSend, Qt::LeftButton);
        ASSERT_TRUE(test::waitFor([this] { return !dlg->isVisible(); }));
    }

    QStringList messageFiles() const { return QDir(st.gsMsgPath).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("admin"), QStringLiteral("pc0")}};
    QDateTime clockTime = SendTime;
    int clockReadings = 0;
    QTextEdit editor;
    QGroupBox frame{QStringLiteral("Outgoing Message - New")};
    std::unique_ptr<frmCorvidelSndMsg> dlg;
};

TEST_F(SendDialogTest, ThreeOfFiveUsersGiveFiveSlotsAndThreeDatagrams)
{
    addUsers({"ann", "bob", "carl", "dora", "eve"});
    frmCorvidelSndMsg &d = open();
    ASSERT_TRUE(d.optSndType[1]->isChecked());
    clickRows({"ann", "carl", "eve"});
    send();

    const QString file = QStringLiteral("20240305150709.rtf");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(st.gbSendReady);
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("usr"));
    EXPECT_EQ(st.giSendCount, 5);
    EXPECT_EQ(st.gsSendList, (QStringList{QString(), datagram::usr("ann", "admin", file).text, QString(),
                                          datagram::usr("carl", "admin", file).text, QString(),
                                          datagram::usr("eve", "admin", file).text}));
    EXPECT_EQ(st.gsSendList[1], QStringLiteral("usr|ann|admin|20240305150709.rtf"));
    EXPECT_TRUE(st.gsMsgFile.isEmpty());
    EXPECT_EQ(st.gsSndGroups, noGroupsMask());
    EXPECT_EQ(frame.title(), QStringLiteral("Outgoing Message"));
    EXPECT_EQ(messageFiles(), QStringList{file});
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(SendDialogTest, GroupsOneThreeAndThirtyTwoGiveOneDatagramWithExactlyThoseFlags)
{
    nameGroups({2, 3, 17, 32});
    st.gsUsrSndType = QStringLiteral("g");
    frmCorvidelSndMsg &d = open();
    ASSERT_TRUE(d.optSndType[0]->isChecked());
    clickRows({"All Users", "Group 3", "Group 32"});
    send();

    QString flags(32, QLatin1Char('o'));
    flags[0] = flags[2] = flags[31] = QLatin1Char('x');
    ASSERT_EQ(st.gsSndGroups.size(), 32); // the unload resets it; the datagram keeps it
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("grp"));
    EXPECT_TRUE(st.gbSendReady);
    EXPECT_FALSE(st.gbMsgUnsent);
    ASSERT_EQ(st.gsSendList.size(), 2);
    EXPECT_TRUE(st.gsSendList[0].isEmpty());
    EXPECT_EQ(st.gsSendList[1], datagram::grp(flags, "admin", "20240305150709.rtf").text);
    EXPECT_EQ(ParsedDatagram::parse(st.gsSendList[1]).groupFlags(), flags);
}

TEST_F(SendDialogTest, CancelThenEscapeSavesAndPreparesNothing)
{
    addUsers({"ann", "bob"});
    frmCorvidelSndMsg &d = open();
    clickRows({"bob"});
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);

    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.lvSend->selectedItems().isEmpty());
    EXPECT_TRUE(d.txtFind->text().isEmpty());
    EXPECT_FALSE(d.cmdSend->isEnabled());
    EXPECT_FALSE(d.cmdSelect[0]->isEnabled());
    EXPECT_TRUE(d.cmdSelect[1]->isEnabled());
    EXPECT_FALSE(st.gbSendReady);

    QTest::keyClick(d.txtFind, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(st.gbSendReady);
    EXPECT_TRUE(st.gsSendList.isEmpty());
    EXPECT_EQ(st.giSendCount, 0);
    EXPECT_TRUE(st.gbMsgUnsent);
    EXPECT_TRUE(messageFiles().isEmpty());
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Lunch is ready"));
    EXPECT_EQ(clockReadings, 0);
}

struct StampRow
{
    const char *timeFormat;
    QDateTime when;
    const char *file;
    const char *line;
};

class SendDialogStamp : public SendDialogTest, public testing::WithParamInterface<StampRow>
{
};

TEST_P(SendDialogStamp, SavedFileEndsWithTheFromParagraphOfOneClockReading)
{
    const StampRow &r = GetParam();
    st.gsTimeFormat = QString::fromLatin1(r.timeFormat);
    clockTime = r.when;
    addUsers({"ann"});
    frmCorvidelSndMsg &d = open();
    QTest::mouseClick(d.cmdSelect[1], Qt::LeftButton);
    send();

    EXPECT_EQ(clockReadings, 1);
    ASSERT_EQ(messageFiles(), QStringList{QString::fromLatin1(r.file)});
    QTextDocument saved;
    ASSERT_TRUE(richtext::loadRtfFile(saved, QDir(st.gsMsgPath).filePath(QString::fromLatin1(r.file))));
    ASSERT_EQ(saved.blockCount(), 2);
    EXPECT_EQ(saved.firstBlock().text(), QStringLiteral("Lunch is ready"));
    const QTextBlock last = saved.lastBlock();
    EXPECT_EQ(last.text(), QString::fromLatin1(r.line));
    QTextCursor inLine(last);
    inLine.movePosition(QTextCursor::EndOfBlock);
    const QTextCharFormat lineFormat = inLine.charFormat();
    EXPECT_EQ(lineFormat.fontPointSize(), 10);
    EXPECT_FALSE(lineFormat.font().bold());
    EXPECT_EQ(lineFormat.foreground().color(), QColor(Qt::black));
    // The message before it keeps its own look.
    QTextCursor inMessage(saved.firstBlock());
    inMessage.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(inMessage.charFormat().font().bold());

    // The editor shows what was saved.
    EXPECT_EQ(editor.document()->lastBlock().text(), QString::fromLatin1(r.line));
    EXPECT_EQ(ParsedDatagram::parse(st.gsSendList[1]).messageFile(), QString::fromLatin1(r.file));
}

INSTANTIATE_TEST_SUITE_P(
    TimeFormats, SendDialogStamp,
    testing::Values(StampRow{"12hr", QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)), "20240305150709.rtf",
                             "From: Ada Admin, 3/5/24 @ 3:07 pm"},
                    StampRow{"24hr", QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)), "20240305150709.rtf",
                             "From: Ada Admin, 3/5/24 @ 15:07"},
                    StampRow{"12hr", QDateTime(QDate(2023, 12, 25), QTime(0, 5, 59)), "20231225000559.rtf",
                             "From: Ada Admin, 12/25/23 @ 12:05 am"},
                    StampRow{"12hr", QDateTime(QDate(2009, 11, 30), QTime(12, 0, 0)), "20091130120000.rtf",
                             "From: Ada Admin, 11/30/09 @ 12:00 pm"},
                    StampRow{"24hr", QDateTime(QDate(2023, 12, 25), QTime(9, 30, 1)), "20231225093001.rtf",
                             "From: Ada Admin, 12/25/23 @ 9:30"}));

TEST_F(SendDialogTest, AGermanSessionWritesTheFromLineAndTheDatagramAsAnyOther)
{
    // What goes into the file and onto the wire is the same in every session's language.
    test::SessionLocale german{QLocale(QLocale::German, QLocale::Germany)};
    clockTime = QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9));
    addUsers({"ann"});
    open();
    clickRows({"ann"});
    send();
    ASSERT_EQ(messageFiles(), QStringList{QStringLiteral("20240305150709.rtf")});
    QTextDocument saved;
    ASSERT_TRUE(richtext::loadRtfFile(saved, QDir(st.gsMsgPath).filePath(messageFiles().value(0))));
    EXPECT_EQ(saved.lastBlock().text(), QStringLiteral("From: Ada Admin, 3/5/24 @ 3:07 pm"));
    EXPECT_EQ(ParsedDatagram::parse(st.gsSendList[1]).messageFile(), QStringLiteral("20240305150709.rtf"));
}

TEST_F(SendDialogTest, NamesAreReadableWholeWhereTheDialogHasRoom)
{
    // The longest login and group name the files hold.
    const QString login = QStringLiteral("wilhelmina.vanderberghe1");
    ASSERT_EQ(login.size(), 24);
    addUsers({"ann", login});
    ASSERT_FALSE(grpRecWrite(grpFilePath(dir.path()), 2,
                             GrpRec{GrpRec::groupNumber(2), QStringLiteral("Customer Services EU")}));
    for (const char *type : {"u", "g"}) {
        SCOPED_TRACE(type);
        st.gsUsrSndType = QString::fromLatin1(type);
        frmCorvidelSndMsg &d = open();
        ASSERT_TRUE(test::waitFor([&] { return d.isVisible(); }));
        QTreeWidget *list = d.lvSend;
        const QString longest = *type == 'u' ? login : QStringLiteral("Customer Services EU");
        const QList<QTreeWidgetItem *> rows = list->findItems(longest, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(longest))
            << "the name is cut while the dialog has room";
        EXPECT_EQ(rows[0]->toolTip(0), longest);
        // The list takes the width of its window, as the find box above it does.
        EXPECT_EQ(list->width(), d.txtFind->width());
        // Made narrower than the name, the column gives way and the tip keeps the name.
        d.resize(list->minimumWidth() / 2, d.height());
        EXPECT_EQ(rows[0]->toolTip(0), longest);
        d.reject();
    }
}

TEST_F(SendDialogTest, SendWithNothingSelectedSavesTheFileAndPreparesNoDatagram)
{
    addUsers({"ann", "bob"});
    nameGroups({2});
    for (const char *type : {"u", "g"}) {
        SCOPED_TRACE(type);
        st.gsUsrSndType = QString::fromLatin1(type);
        st.gbMsgUnsent = true;
        st.gsSendList.clear();
        frmCorvidelSndMsg &d = open();
        clickRows({"bob", "Group 2"});
        // A column sort unselects every row and leaves Send enabled.
        QHeaderView *header = d.lvSend->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        ASSERT_TRUE(d.lvSend->selectedItems().isEmpty());
        send();

        EXPECT_FALSE(st.gbSendReady);
        EXPECT_TRUE(std::all_of(st.gsSendList.begin(), st.gsSendList.end(),
                                [](const QString &s) { return s.isEmpty(); }));
        // Only the group mode takes the message as sent.
        EXPECT_EQ(st.gbMsgUnsent, *type == 'u');
        EXPECT_EQ(messageFiles().size(), 1);
        ASSERT_TRUE(QFile::remove(QDir(st.gsMsgPath).filePath(messageFiles().value(0))));
    }
}

TEST_F(SendDialogTest, TwoSendsInTheSameSecondKeepBothMessageFiles)
{
    addUsers({"ann"});
    clockTime = QDateTime(QDate(2024, 3, 5), QTime(15, 7, 59));
    // Another station's message of the same second is already there.
    const QString taken = QDir(st.gsMsgPath).filePath(QStringLiteral("20240305150759.rtf"));
    test::writeAll(taken, "{\\rtf1 another station}");
    open();
    clickRows({"ann"});
    send();
    const QString second = QStringLiteral("20240305150800.rtf");
    EXPECT_EQ(messageFiles(), (QStringList{QStringLiteral("20240305150759.rtf"), second}));
    EXPECT_EQ(test::readAll(taken), QByteArray("{\\rtf1 another station}"));
    EXPECT_EQ(ParsedDatagram::parse(st.gsSendList[1]).messageFile(), second);

    // This station's own next message in that same second moves on again.
    open();
    clickRows({"ann"});
    send();
    const QString third = QStringLiteral("20240305150801.rtf");
    EXPECT_EQ(messageFiles(), (QStringList{QStringLiteral("20240305150759.rtf"), second, third}));
    EXPECT_EQ(ParsedDatagram::parse(st.gsSendList[1]).messageFile(), third);
    EXPECT_EQ(clockReadings, 2);
    for (const QString &name : {second, third}) {
        QTextDocument saved;
        ASSERT_TRUE(richtext::loadRtfFile(saved, QDir(st.gsMsgPath).filePath(name)));
        // The "From:" line tells the time of the name taken, into the next minute here.
        EXPECT_EQ(saved.lastBlock().text(), QStringLiteral("From: Ada Admin, 3/5/24 @ 3:08 pm"));
    }
}

TEST_F(SendDialogTest, AFailedSaveIsReportedAndKeepsTheDialogOpen)
{
    addUsers({"ann"});
    st.gsMsgPath = dir.filePath(QStringLiteral("no such folder"));
    frmCorvidelSndMsg &d = open();
    clickRows({"ann"});
    QTest::mouseClick(d.cmdSend, Qt::LeftButton);

    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.shown()[0].text.startsWith(QStringLiteral("frmCorvidelSndMsg cmdSend Click Error # ")));
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("Corvidel"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_FALSE(st.gbSendReady);
    EXPECT_TRUE(st.gsSendList.isEmpty());
    EXPECT_TRUE(st.gsMsgFile.isEmpty());
    // The stamp comes off again, so a second try stamps once.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Lunch is ready"));
}

struct MarkRow
{
    const char *name;
    QList<MarkResult> results; // the attempts' outcomes in order; the last one repeats
    int attempts;
    long glRet;
};

class SendDialogMark : public SendDialogTest, public testing::WithParamInterface<MarkRow>
{
};

TEST_P(SendDialogMark, TheDialogClosesOnceTheMarkIsSettled)
{
    const MarkRow &m = GetParam();
    addUsers({"ann"});
    frmCorvidelSndMsg &d = open();
    int calls = 0;
    QString markedPath;
    d.setMarkAttempt(
        [&](const QString &path) {
            markedPath = path;
            const MarkResult r = m.results.value(calls, m.results.last());
            ++calls;
            return MarkAttempt{r, r == MarkResult::Failed ? EBUSY : 0};
        },
        0);
    clickRows({"ann"});
    send();

    EXPECT_EQ(calls, m.attempts);
    EXPECT_EQ(markedPath, QDir(st.gsMsgPath).filePath(QStringLiteral("20240305150709.rtf")));
    EXPECT_EQ(st.glRet, m.glRet);
    EXPECT_TRUE(st.gbSendReady);
    EXPECT_TRUE(st.gsMsgFile.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, SendDialogMark,
    testing::Values(
        MarkRow{"LocalFolder", {MarkResult::NotNeeded}, 1, 1},
        MarkRow{
            "MarkedAtTheThirdAttempt", {MarkResult::Failed, MarkResult::Failed, MarkResult::Marked}, 3, 1},
        MarkRow{"NotSupportedStopsAtOnce", {MarkResult::NotSupported}, 1, 0},
        MarkRow{"TwelveFailuresThenClosed", {MarkResult::Failed}, InstantMessageMarker::MaxAttempts, 0}),
    [](const testing::TestParamInfo<MarkRow> &info) { return std::string(info.param.name); });

TEST(InstantMessageMark, OnlyCifsAndSmb2MountsTakeTheHiddenBit)
{
    EXPECT_TRUE(isCifsMagic(0xFF534D42L));
    EXPECT_TRUE(isCifsMagic(0xFE534D42L));
    EXPECT_TRUE(isCifsMagic(static_cast<long>(static_cast<int>(0xFF534D42u))));
    EXPECT_FALSE(isCifsMagic(0x01021994L)); // tmpfs
    EXPECT_FALSE(isCifsMagic(0xEF53L));     // ext4

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20240305150709.rtf"));
    test::writeAll(path, "{\\rtf1 }");
    EXPECT_EQ(markHidden(path).result, MarkResult::NotNeeded);
    EXPECT_EQ(markHidden(dir.filePath(QStringLiteral("gone.rtf"))).result, MarkResult::Failed);
}

TEST_F(SendDialogTest, LoadChoosesTheUsersDefaultListAndNamesTheUserOption)
{
    addUsers({"ann"});
    const struct
    {
        const char *sndType;
        const char *profileType;
        int checked;
        const char *caption;
        const char *firstRow;
    } cases[] = {
        {"u", "login", 1, "&Login", "ann"},
        {"u", "computer", 1, "&Computer", "ann"},
        {"g", "computer", 0, "&Computer", "All Users"},
        {"", "login", 0, "&Login", "All Users"},
        {"U", "login", 0, "&Login", "All Users"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sndType);
        st.gsUsrSndType = QString::fromLatin1(c.sndType);
        st.gsProfileType = QString::fromLatin1(c.profileType);
        frmCorvidelSndMsg &d = open();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Send Message"));
        EXPECT_TRUE(d.optSndType[c.checked]->isChecked());
        EXPECT_EQ(d.optSndType[1]->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(d.lvSend->topLevelItem(0)->text(0), QString::fromLatin1(c.firstRow));
        EXPECT_FALSE(d.cmdSelect[0]->isEnabled());
        EXPECT_FALSE(d.cmdSend->isEnabled());
        EXPECT_EQ(d.cmdSend->text(), QStringLiteral("&Send"));
        EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("&Cancel"));
        EXPECT_EQ(d.cmdSelect[1]->text(), QStringLiteral("Select &All"));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        d.close();
        dlg.reset();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace

namespace {

TEST(BuildSendList, BuildsOnlyForTheTwoMessageKeywords)
{
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("admin"), QStringLiteral("pc0")}};
    st.gsUserName = QStringLiteral("admin");
    st.gsMsgFile = QStringLiteral("20240305150709.rtf");
    const QList<SendRow> rows = {{QStringLiteral("  ann "), QStringLiteral("001"), true}};

    const struct
    {
        const char *command;
        QList<SendRow> rows;
        QStringList sendList;
        int sendCount;
        bool ready;
        int fault;
    } cases[] = {
        {"usr", rows, {QString(), QStringLiteral("usr|ann|admin|20240305150709.rtf")}, 1, true, 0},
        // No rows: the prepared send is left as it was.
        {"usr", {}, {QStringLiteral("earlier")}, 7, false, 0},
        {"ctu", rows, {QStringLiteral("earlier")}, 7, false, 0},
        {"", rows, {QStringLiteral("earlier")}, 7, false, 0},
        // A group number outside 1..32 stops the building: nothing is sent.
        {"grp",
         {{QStringLiteral("Odd"), QStringLiteral("33"), true}},
         {QString(), QString()},
         7,
         false,
         errnum::InvalidProcedureCall},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        st.gsMsgCmd = QString::fromLatin1(c.command);
        st.gsSendList = QStringList{QStringLiteral("earlier")};
        st.giSendCount = 7;
        st.gbSendReady = true;
        bool any = false;
        EXPECT_EQ(BuildSendList(st, c.rows, any).number, c.fault);
        EXPECT_EQ(st.gsSendList, c.sendList);
        EXPECT_EQ(st.giSendCount, c.sendCount);
        EXPECT_EQ(st.gbSendReady, c.ready);
    }
}

} // namespace
