// Two administrators with the console open at once, each in a process of its own on one data
// folder: what one saves while the other looks at older values must not be undone or hit.

#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// The answer queued on the scripted message box before each question, so every confirmation in
// these tests is answered the same way.
constexpr int Yes = 2;
// Names of the environment variables that carry the shared data folder and the list of acts from
// otherConsole() to the child process running OtherConsole.Acts.
const char kOtherData[] = "CORVIDEL_OTHER_CONSOLE_DATA";
const char kOtherActs[] = "CORVIDEL_OTHER_CONSOLE_ACTS";

// Collects the first-column text of each top-level row, in list order, so a whole profile list can
// be compared with one EXPECT_EQ.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(0));
    return out;
}

// Runs this test program again as the other administrator's console on `dataPath`, doing
// `acts` (one a line, "verb|argument|argument"; see OtherConsole.Acts); true when all went well.
bool otherConsole(const QString &dataPath, const QStringList &acts)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child reads both values back from its environment. Because the acts travel as one string
    // joined by newlines, an act can never contain a newline itself.
    env.insert(QLatin1String(kOtherData), dataPath);
    env.insert(QLatin1String(kOtherActs), acts.join(QLatin1Char('\n')));
    other.setProcessEnvironment(env);
    // Forwarding the channels puts the child's test output into this run's log, so failures
    // reported by the other console can be read there.
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts this same executable, filtered down to OtherConsole.Acts. That test skips unless the
    // data variable set above is present.
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OtherConsole.Acts")});
    // Allows two minutes. On a timeout the child is killed and waited for again, so no process
    // outlives the test, and the run counts as failed.
    if (!other.waitForFinished(120000)) {
        other.kill();
        other.waitForFinished();
        return false;
    }
    // A crash or any nonzero exit code counts as failure, which includes the failures the child
    // adds itself.
    return other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
}

// Combines a gtest fixture with ConsoleFixture, which supplies the data folder, this console's
// station, withConsole() and the byte snapshots used below.
class TwoConsoles : public ::testing::Test, public ConsoleFixture
{
public:
    QString sysIni() const { return folder.data() + QStringLiteral("/CorvidelSys.ini"); }
    // Reads one key from CorvidelSys.ini in the shared data folder, with an empty default and a
    // 256-character buffer.
    QString setting(const char *section, const char *key) const
    {
        QString value;
        getPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), QString(), value, 256,
                                sysIni());
        return value;
    }
    // Runs the other console and forgets what its station sent.
    void other(const QStringList &acts)
    {
        // A failed ASSERT here returns only from this helper. The calling test keeps running, but
        // the fatal failure is still recorded.
        ASSERT_TRUE(otherConsole(folder.data(), acts));
        // Takes in and throws away the other console's traffic, so a later takeHeard() check sees
        // only what this console sent.
        takeHeard();
    }
};

} // namespace

// The other console, when this program is started by otherConsole(); skipped otherwise.
TEST(OtherConsole, Acts)
{
    const QString dataPath = qEnvironmentVariable(kOtherData);
    // Without the data folder variable this program was started normally rather than by
    // otherConsole(), so the test has nothing to do.
    if (dataPath.isEmpty())
        GTEST_SKIP() << "only run as the other console of a two-console test";
    const QStringList acts = qEnvironmentVariable(kOtherActs).split(QLatin1Char('\n'));
    StationFolder own;
    // Gives the child a station folder of its own, whose ini points DataPath at the shared folder.
    // Both consoles therefore read and write the same files.
    writeAll(own.ini(), "[DataPath]\r\nPath=" + QFile::encodeName(dataPath) + "\r\n");
    StartedStation station(own, QStringLiteral("ann"));
    ASSERT_EQ(station.exitCode, 0);
    station.st.unsignedNoticeShown = true;
    station.window.ensureWindow();
    // openConsole runs the acts with the console open and reports whether it opened. The acts run
    // in list order, each on the state the previous one left.
    const bool opened = openConsole(station, [&](frmCorvidelSystem &c) {
        for (const QString &act : acts) {
            const QStringList a = act.split(QLatin1Char('|'));
            const QString &verb = a[0];
            // Queued before every act, whatever the verb, so each confirmation an act raises is
            // answered and nothing waits for a click.
            station.box.answerNext(Yes);
            if (verb == QLatin1String("delete")) {
                ConsoleFixture::display(c, a[1]);
                c.cmdUsrDelete->click();
            } else if (verb == QLatin1String("add")) {
                c.txtUsr->setFocus();
                // The new name is typed key by key after focusing the field, rather than set
                // directly, before Add is clicked.
                QTest::keyClicks(c.txtUsr, a[1]);
                c.cmdUsrAdd->click();
            } else if (verb == QLatin1String("desc")) {
                ConsoleFixture::display(c, a[1]);
                c.txtDesc->setText(a[2]);
                c.cmdUsrUpdate->click();
            } else if (verb == QLatin1String("group")) {
                // The group number comes from the act's text, so "group|3|Marketing" edits
                // txtGrp[3].
                c.txtGrp[a[1].toInt()]->setText(a[2]);
                c.cmdGroupUpdate->click();
            } else if (verb == QLatin1String("time24")) {
                // Picks the second time-format option and saves the global page; the parent test
                // reads the result as the Time/Format key "24hr".
                c.optTime[1]->click();
                c.cmdGlobalUpdate->click();
            } else {
                // An unknown verb fails the child, which makes otherConsole() return false in the
                // parent.
                ADD_FAILURE() << "unknown act " << act.toStdString();
            }
        }
    });
    EXPECT_TRUE(opened);
    // The other console's own saves must go through cleanly: any box mentioning an error number or
    // a "meanwhile" conflict fails the child.
    for (const ScriptedMessageBox::Shown &shown : station.box.shown()) {
        if (shown.text.contains(QStringLiteral("Error #")) ||
            shown.text.contains(QStringLiteral("meanwhile")))
            ADD_FAILURE() << "the other console said: " << shown.text.toStdString();
    }
}

TEST_F(TwoConsoles, AProfileDeletedOrChangedMeanwhileIsNeitherOverwrittenNorDeleted)
{
    // Each case has the other console act first, then this console, still showing its older view
    // of Bob, updates or deletes. It must be told so and save nothing.
    enum class Act { Update, Delete };
    struct Case
    {
        const char *name;
        QStringList otherActs;
        Act act;
        QString said;
        QStringList listAfter;
    } cases[] = {
        {"deleted_and_replaced_then_updated",
         {QStringLiteral("delete|Bob"), QStringLiteral("add|carol")},
         Act::Update,
         QStringLiteral(
             "The user profile \"Bob\" was deleted at another console meanwhile, and its place now holds "
             "the profile \"carol\".\r\rNothing was saved. The list now shows the profiles as they are."),
         {"ann", "carol", "dora"}},
        {"deleted_and_replaced_then_deleted",
         {QStringLiteral("delete|Bob"), QStringLiteral("add|carol")},
         Act::Delete,
         QStringLiteral(
             "The user profile \"Bob\" was deleted at another console meanwhile, and its place now holds "
             "the profile \"carol\".\r\rNothing was saved. The list now shows the profiles as they are."),
         {"ann", "carol", "dora"}},
        {"deleted_then_deleted",
         {QStringLiteral("delete|Bob")},
         Act::Delete,
         QStringLiteral(
             "The user profile \"Bob\" was deleted at another console meanwhile.\r\rNothing was saved. "
             "The list now shows the profiles as they are."),
         {"ann", "dora"}},
        {"edited_then_updated",
         {QStringLiteral("desc|Bob|Robert from sales")},
         Act::Update,
         QStringLiteral("The user profile \"Bob\" was changed at another console or by its own station "
                        "meanwhile.\r\rNothing was saved. The list now shows the profiles as they are."),
         {"ann", "Bob", "dora"}},
    };
    // Every case starts from the same profile file and an empty box history, and queues the answer
    // to this console's confirmation.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(usrPath(), initialUsr);
        station->box.clear();
        station->box.answerNext(Yes);
        QByteArray afterOther;
        withConsole([&](frmCorvidelSystem &console) {
            display(console, QStringLiteral("Bob"));
            // Changes a field on Bob's page, so this console holds an unsaved edit based on the
            // values it read before the other console acted.
            console.optUsrNotify[0]->click();
            other(c.otherActs);
            // Snapshot after the other console's changes: this console must leave the file exactly
            // like this.
            afterOther = usrBytes();
            (c.act == Act::Update ? console.cmdUsrUpdate : console.cmdUsrDelete)->click();
            // Two boxes are expected, the confirmation answered by the queued Yes and then the
            // notice; only the notice's text is compared.
            ASSERT_EQ(station->box.shown().size(), 2);
            EXPECT_EQ(station->box.shown()[1].text, c.said);
            EXPECT_EQ(rowTexts(console.lvUsr), c.listAfter);
            // After the refresh the profile name field is empty, so no stale profile is left
            // loaded for a second attempt.
            EXPECT_TRUE(console.txtUsr->text().isEmpty());
        });
        EXPECT_EQ(usrBytes(), afterOther);
        // Guards against the other console having changed nothing, which would make the check
        // above pass trivially.
        EXPECT_NE(afterOther, initialUsr);
        EXPECT_TRUE(takeHeard().isEmpty()) << "nothing changed, so nothing to tell the stations";
    }
}

TEST_F(TwoConsoles, AGroupRenamedMeanwhileIsNotRenamedAgain)
{
    // This console's group page is loaded before the other console renames group 3, so it still
    // shows that group's old name.
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        other({QStringLiteral("group|3|Marketing")});
        c.txtGrp[3]->setText(QStringLiteral("Sales EU"));
        c.txtGrp[4]->setText(QStringLiteral("Night Shift"));
        // Both edits are refused together: the notice lists only group 03, yet the group 04 edit
        // is not saved either and its field comes back empty.
        c.cmdGroupUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_EQ(station->box.shown()[1].text,
                  QStringLiteral("Another console renamed these groups meanwhile; nothing was saved:\r"
                                 "Group 03: \"Sales\" is now \"Marketing\"\r\r"
                                 "The page now shows the groups as they are."));
        EXPECT_EQ(c.txtGrp[3]->text(), QStringLiteral("Marketing"));
        EXPECT_EQ(c.txtGrp[4]->text(), QString());
    });
    // Only the bytes between 46 and 69 differ from the initial file, replaced by group 03's record
    // carrying the other console's name. The "Night Shift" edit is not written.
    EXPECT_EQ(grpBytes(), initialGrp.left(46) + grpRecord("03", "Marketing") + initialGrp.mid(69));
}

TEST_F(TwoConsoles, GlobalUpdateWritesOnlyWhatThisConsoleChanged)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        // The value is read before and after the other console runs, to show the change reached
        // the file while this console's page still held the old one.
        EXPECT_EQ(setting("Time", "Format"), QStringLiteral("12hr"));
        other({QStringLiteral("time24")});
        EXPECT_EQ(setting("Time", "Format"), QStringLiteral("24hr"));
        c.txtRetention->setText(QStringLiteral("30"));
        // Saving the global page with only the retention changed must not write the older time
        // format this console still shows.
        c.cmdGlobalUpdate->click();
    });
    EXPECT_EQ(setting("MsgRetention", "Days"), QStringLiteral("30"));
    EXPECT_EQ(setting("Time", "Format"), QStringLiteral("24hr")) << "the other console's setting stays";
}

using RepeatedIds = TwoConsoles;

TEST_F(RepeatedIds, DeleteFreesTheRecordAtItsPlaceNotTheFirstWithItsId)
{
    // dora's record says "002" as Bob's does.
    const QByteArray damaged = initialUsr.left(294) + usrAdded("002", "dora");
    // The file keeps the first 294 bytes of the initial profiles and ends with a record for dora
    // carrying Bob's id.
    writeAll(usrPath(), damaged);
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        display(c, QStringLiteral("dora"));
        c.cmdUsrDelete->click();
        EXPECT_EQ(rowTexts(c.lvUsr), (QStringList{"ann", "Bob"}));
    });
    // The bytes holding Bob's record stay unchanged, and dora's place becomes the free record that
    // usrFree("003") builds. The deletion follows the record's position, not its id.
    EXPECT_EQ(usrBytes(), damaged.left(294) + usrFree("003"));
}
