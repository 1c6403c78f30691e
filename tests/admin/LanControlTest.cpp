// The LAN PC Control page: what unlocks it, what it sends, and a station carrying it out.

#include "ConsoleFixture.h"

#include "../app/StationWindow.h"
#include "TestSupport.h"
#include "admin/LanControl.h"
#include "app/StationTray.h"
#include "platform/AgentFolders.h"
#include "platform/ProfileFile.h"
#include "platform/Signing.h"
#include "widgets/RecipientPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

constexpr int No = 1;
constexpr int Yes = 2;

class LanControl : public ::testing::Test, public ConsoleFixture
{
public:
    LanControl()
    {
        // Every datagram on the wire, zero-length ones included.
        QObject::connect(&listener, &Endpoint::datagramReceived,
                         [this](const QByteArray &b) { wire.append(b); });
    }

    static void unlock(frmCorvidelSystem &c)
    {
        c.TabStrip->setCurrentWidget(c.fraControl);
        c.txtPassword->setText(QStringLiteral("quintel"));
        ASSERT_TRUE(waitFor([&] { return !c.txtPassword->isEnabled(); }));
    }
    // Selects the rows of `texts` as clicks would.
    static void select(frmCorvidelSystem &c, const QStringList &texts)
    {
        c.lvSend->clearSelection();
        for (const QString &t : texts) {
            const QList<QTreeWidgetItem *> rows = c.lvSend->findItems(t, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1) << t.toStdString();
            rows.first()->setSelected(true);
        }
        c.picker->lvSend_Click();
    }
    // The wire from the first zero-length datagram on, once `count` datagrams followed it.
    QList<QByteArray> sent(int count)
    {
        waitFor(
            [&] {
                const qsizetype at = wire.indexOf(QByteArray());
                return at >= 0 && wire.size() - at > count;
            },
            2000);
        QCoreApplication::processEvents();
        const qsizetype at = wire.indexOf(QByteArray());
        return at < 0 ? QList<QByteArray>{} : wire.mid(at);
    }

    QList<QByteArray> wire;
};

TEST(LanControlRules, EachActionMakesItsCommandOrItsRefusal)
{
    struct Case
    {
        console::ControlInputs in;
        const char *action;
        console::ControlRefusal refusal;
    } cases[] = {
        {{.action = 0}, "dwnapp|", console::ControlRefusal::None},
        {{.action = 3}, "shtdwn|", console::ControlRefusal::None},
        {{.action = 4, .runApp = " xterm -e top "}, "shella|xterm -e top", console::ControlRefusal::None},
        {{.action = 4, .runApp = "   "}, "", console::ControlRefusal::NoApp},
        {{.action = 5}, "", console::ControlRefusal::NoWav},
        {{.action = 6, .msgIcon = 3, .msgText = "  "}, "", console::ControlRefusal::NoMsgText},
        {{.action = 7, .agent = " Merlin ", .balloon = true, .agentText = "  hi"},
         "magent|Merlin|1|  hi",
         console::ControlRefusal::None},
    };
    for (const Case &c : cases) {
        const console::ControlCommand command = console::composeControl(c.in);
        EXPECT_EQ(command.refusal, c.refusal) << c.action;
        if (c.refusal == console::ControlRefusal::None) {
            EXPECT_EQ(command.action.text, QString::fromLatin1(c.action));
        }
    }
    // Nothing is built for no rows, no selection, or no keyword.
    const datagram::Built logoff = datagram::actionPart(ControlAction::LogOff);
    EXPECT_TRUE(console::controlDatagrams(QStringLiteral("ctu"), {}, logoff).isEmpty());
    EXPECT_TRUE(
        console::controlDatagrams(QStringLiteral("ctg"), {{QStringLiteral("Sales"), 3, false}}, logoff)
            .isEmpty());
    EXPECT_TRUE(console::controlDatagrams(QString(), {{QStringLiteral("ann"), 0, true}}, logoff).isEmpty());
    EXPECT_EQ(console::controlDatagrams(QStringLiteral("ctu"), {{QStringLiteral(" ann "), 0, true}}, logoff),
              QStringList{QStringLiteral("ctu|ann|logoff|")});
}

TEST(LanControlRules, TheQuestionNamesUpToFiveTargetsAndCountsThemAll)
{
    QList<console::ControlRow> rows;
    for (const char *name : {"ann", "bob", "chen", "dora", "emil", "fay", "gus"})
        rows.append({QString::fromLatin1(name), 0, true});
    rows.append({QStringLiteral("hal"), 0, false});
    EXPECT_EQ(console::confirmationText(QStringLiteral("Force Reboot"), QStringLiteral("ctu"), rows),
              QStringLiteral(
                  "Perform the function?\r\rForce Reboot\r\rStations: 7 (ann, bob, chen, dora, emil and 2 "
                  "more)"));
    EXPECT_EQ(console::sentText(6, true, 1),
              QStringLiteral("Control datagrams sent: 6, signed with this station's "
                             "key.\r\rNot sent: 1; the journal says why."));
}

TEST_F(LanControl, OnlyTheAccessCodeExactlyAsSetUnlocksThePage)
{
    withConsole([&](frmCorvidelSystem &c) {
        c.TabStrip->setCurrentWidget(c.fraControl);
        EXPECT_TRUE(c.optControl[0]->isChecked());
        // Locked, no list is chosen: the list shows no header, not Qt's column number.
        EXPECT_TRUE(c.lvSend->isHeaderHidden() || c.lvSend->headerItem()->text(0) != QStringLiteral("1"));
        EXPECT_TRUE(c.lvSend->isHeaderHidden());
        // No talking character on this station: its action is not offered.
        EXPECT_TRUE(c.optControl[7]->isHidden());
        // Pasted whole: typed, a trailing blank would pass the code on its way.
        for (const QString &wrong :
             {QStringLiteral("QUINTEL"), QStringLiteral("quintel "), QStringLiteral("quinte")}) {
            c.txtPassword->setText(wrong);
            ASSERT_TRUE(waitFor([&] { return !c.controlCodeChecking(); }));
            EXPECT_FALSE(c.optControl[1]->isEnabled()) << wrong.toStdString();
            EXPECT_FALSE(c.picker->optSndType[1]->isEnabled());
            EXPECT_FALSE(c.chkInclude->isEnabled());
        }
        c.txtPassword->clear();
        // Typed key by key: the checks run beside the window, which stays as it is until the
        // check of the last text typed unlocks it.
        QTest::keyClicks(c.txtPassword, QStringLiteral("quintel"));
        EXPECT_TRUE(c.txtPassword->isEnabled());
        ASSERT_TRUE(waitFor([&] { return !c.txtPassword->isEnabled(); }));
        EXPECT_TRUE(c.optControl[1]->isEnabled());
        EXPECT_FALSE(c.txtPassword->isEnabled());
        EXPECT_TRUE(c.chkInclude->isEnabled());
        EXPECT_TRUE(c.picker->optSndType[1]->isChecked());
        EXPECT_EQ(c.lvSend->topLevelItemCount(), 3);
        EXPECT_FALSE(c.lvSend->isHeaderHidden());
        EXPECT_EQ(c.lvSend->headerItem()->text(0), QStringLiteral("Login"));
        // The list takes the room of its column: as wide as the find box above it.
        EXPECT_EQ(c.lvSend->width(), c.txtControlFind->width());
        EXPECT_EQ(c.focusWidget(), c.txtControlFind);
        EXPECT_FALSE(c.cmdSend->isEnabled());
        EXPECT_FALSE(c.comRunApp->isEnabled());
        c.optControl[4]->click();
        EXPECT_TRUE(c.comRunApp->isEnabled());
        EXPECT_FALSE(c.txtMsgBox->isEnabled());
        EXPECT_NE(c.comRunApp->palette().color(QPalette::Base),
                  c.comPlayWav->palette().color(QPalette::Base));
    });
}

TEST_F(LanControl, AMessageBoxGoesToTheSelectedRowsInListOrderSigned)
{
    QByteArray usr = usrBytes() + usrAdded("004", "eve") + usrAdded("005", "fay");
    writeAll(usrPath(), usr);
    signing::KeyPair key;
    ASSERT_FALSE(signing::createKeyFile(folder.m_dir.filePath(QStringLiteral("admin.key")), false, key));
    station->st.signingKey = key;
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        ASSERT_EQ(c.lvSend->topLevelItemCount(), 5);
        c.optControl[6]->click();
        c.optMsgBox[2]->click();
        c.txtMsgBox->setText(QStringLiteral(" word "));
        select(c, {QStringLiteral("fay"), QStringLiteral("ann"), QStringLiteral("dora")});
        EXPECT_TRUE(c.cmdSend->isEnabled());
        wire.clear();
        c.cmdSend->click();
        // The question names the action and the stations; the console then says what went out.
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_EQ(station->box.shown()[0].text,
                  QStringLiteral(
                      "Perform the function?\r\rSend Dialog Message Box\r\rStations: 3 (ann, dora, fay)"));
        EXPECT_EQ(station->box.shown()[0].ownIcon, 1);
        EXPECT_EQ(station->box.shown()[1].text,
                  QStringLiteral("Control datagrams sent: 3, signed with this station's key."));
    });
    const QList<QByteArray> got = sent(3);
    ASSERT_EQ(got.size(), 4);
    EXPECT_TRUE(got[0].isEmpty());
    signing::Verifier verifier({{key.publicKey, QString()}});
    const QByteArray expected[] = {"ctu|ann|msgbox|2word", "ctu|dora|msgbox|2word", "ctu|fay|msgbox|2word"};
    for (int i = 0; i < 3; ++i) {
        QByteArray unsignedPart;
        EXPECT_EQ(verifier.check(got[i + 1], QDateTime::currentSecsSinceEpoch(), unsignedPart),
                  signing::Check::Verified);
        EXPECT_EQ(unsignedPart, expected[i]);
    }
}

// A profile added in this console session is on the control page's list when the page is
// shown again.
TEST_F(LanControl, AProfileAddedInThisSessionIsListed)
{
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        const int before = c.lvSend->topLevelItemCount();
        c.TabStrip->setCurrentWidget(c.fraUsrSetup);
        c.txtUsr->setFocus();
        QTest::keyClicks(c.txtUsr, QStringLiteral("gus"));
        station->box.answerNext(Yes);
        ASSERT_TRUE(c.cmdUsrAdd->isEnabled());
        c.cmdUsrAdd->click();
        c.TabStrip->setCurrentWidget(c.fraControl);
        EXPECT_EQ(c.lvSend->topLevelItemCount(), before + 1);
        EXPECT_EQ(c.lvSend->findItems(QStringLiteral("gus"), Qt::MatchExactly).size(), 1);
    });
}

TEST_F(LanControl, AGroupCommandFlagsOnlyTheSelectedGroup)
{
    // Group 2 has no name: it is no row, and nothing may shift group 3 into its place.
    QByteArray grp = grpBytes();
    grp.replace(grpRecord("02", "Staff"), grpRecord("02", ""));
    writeAll(grpPath(), grp);
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        c.picker->optSndType[0]->click();
        ASSERT_EQ(c.lvSend->topLevelItemCount(), 3);
        c.optControl[6]->click();
        c.txtMsgBox->setText(QStringLiteral("hi"));
        select(c, {QStringLiteral("Sales")});
        wire.clear();
        station->box.clear();
        c.cmdSend->click();
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_TRUE(station->box.shown()[0].text.endsWith(QStringLiteral("\r\rGroups: 1 (Sales)")));
        EXPECT_EQ(station->box.shown()[1].text,
                  QStringLiteral(
                      "Control datagrams sent: 1, unsigned: workstations that trust keys will ignore them."));
    });
    const QList<QByteArray> got = sent(1);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(QString::fromLatin1(got[1]),
              QStringLiteral("ctg|oox") + QString(29, QLatin1Char('o')) + QStringLiteral("|msgbox|0hi"));
}

TEST_F(LanControl, EmptyInputsAndANoSendNothing)
{
    struct Case
    {
        int action;
        const char *text;
    } cases[] = {
        {4, "Application file required..."}, {5, "Wav file required..."}, {6, "Message text required..."}};
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        wire.clear();
        select(c, {QStringLiteral("Bob")});
        for (const Case &t : cases) {
            c.optControl[t.action]->click();
            c.comRunApp->setCurrentText(QStringLiteral("   "));
            station->box.clear();
            c.cmdSend->click();
            ASSERT_EQ(station->box.shown().size(), 1);
            EXPECT_EQ(station->box.shown()[0].text, QString::fromLatin1(t.text));
            EXPECT_EQ(station->box.shown()[0].ownIcon, 2);
            QWidget *input = t.action == 4   ? static_cast<QWidget *>(c.comRunApp)
                             : t.action == 5 ? static_cast<QWidget *>(c.comPlayWav)
                                             : c.txtMsgBox;
            EXPECT_TRUE(c.focusWidget() == input || c.focusWidget()->parentWidget() == input) << t.text;
        }
        // No: the command is dropped, the rows stay selected.
        c.optControl[3]->click();
        station->box.answerNext(No);
        c.cmdSend->click();
        EXPECT_TRUE(station->st.gsMsgCmd.isEmpty());
        EXPECT_TRUE(station->st.gsMsgAction.isEmpty());
        EXPECT_EQ(station->st.gsSndGroups, QString(32, QLatin1Char('o')));
        EXPECT_EQ(c.lvSend->selectedItems().size(), 1);
    });
    QTest::qWait(100);
    EXPECT_FALSE(wire.contains(QByteArray()));
}

TEST_F(LanControl, TypedProgramsAreRememberedOnceEach)
{
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        c.optControl[4]->click();
        for (int i = 0; i < 2; ++i) {
            c.comRunApp->setFocus();
            c.comRunApp->setCurrentText(QStringLiteral("xterm"));
            c.txtControlFind->setFocus();
        }
        EXPECT_EQ(c.comRunApp->count(), 1);
        EXPECT_EQ(c.comRunApp->itemText(0), QStringLiteral("xterm"));
    });
}

TEST_F(LanControl, WithACharacterInstalledTryItSpeaksHereAndTheSpokenTextGoesOutAsTyped)
{
    QStringList spoken;
    frmCorvidelSystem::agentHooks() = {
        [] {
            return QStringList{QStringLiteral("Merlin"), QStringLiteral("Genie")};
        },
        [&](QWidget *, const QString &character, const QString &text, bool balloon) {
            spoken << character + QLatin1Char('/') + text + QLatin1Char('/') + QString::number(balloon);
        }};
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        EXPECT_FALSE(c.optControl[7]->isHidden());
        EXPECT_EQ(c.comAgent->currentText(), QStringLiteral("Merlin"));
        c.optControl[7]->click();
        EXPECT_TRUE(c.cmdAgentTest->isEnabled());
        c.chkBalloon->click();
        // No more than a person listens to.
        c.txtAgent->setText(QString(agent::MaxSpokenChars + 100, QLatin1Char('a')));
        EXPECT_EQ(c.txtAgent->text().size(), agent::MaxSpokenChars);
        c.txtAgent->setText(QStringLiteral("  hello there"));
        wire.clear();
        c.cmdAgentTest->click();
        EXPECT_EQ(spoken, QStringList{QStringLiteral("Merlin/  hello there/1")});
        select(c, {QStringLiteral("dora")});
        c.cmdSend->click();
    });
    frmCorvidelSystem::agentHooks() = {};
    const QList<QByteArray> got = sent(1);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1], QByteArray("ctu|dora|magent|Merlin|1|  hello there"));
}

TEST_F(LanControl, WithoutASigningKeyThePageSaysOnceThatStationsWillIgnoreIt)
{
    station->st.unsignedNoticeShown = false;
    for (int i = 0; i < 2; ++i)
        withConsole([&](frmCorvidelSystem &c) { unlock(c); });
    ASSERT_EQ(station->box.shown().size(), 1);
    EXPECT_TRUE(station->box.shown()[0].text.startsWith(QStringLiteral("This station has no signing key")));
}

// The console's station and a second one, "bob", both trusting the console's key.
class LanControlCarriedOut : public LanControl
{
public:
    LanControlCarriedOut()
    {
        EXPECT_FALSE(signing::createKeyFile(folder.m_dir.filePath(QStringLiteral("admin.key")), false, key));
        const QByteArray trusted = signing::publicLine(key, QStringLiteral("admin")).toUtf8() + "\n";
        writeAll(signing::trustedKeysPath(folder.ini()), trusted);
        writeAll(signing::trustedKeysPath(bobFolder.ini()), trusted);
        bobFolder.addProfile(QStringLiteral("bob"), QStringLiteral("c"));
        // Restarted so that it reads the trusted keys; each station has its own runtime folder.
        station.reset();
        qputenv("XDG_RUNTIME_DIR", folder.m_dir.filePath(QStringLiteral("run")).toLocal8Bit());
        station = std::make_unique<StartedStation>(folder, QStringLiteral("ann"));
        EXPECT_EQ(station->exitCode, 0);
        station->st.unsignedNoticeShown = true;
        station->st.signingKey = key;
        station->window.trayIcon()->setAvailability([] { return true; });
        station->window.ensureWindow();
        qputenv("XDG_RUNTIME_DIR", bobFolder.m_dir.filePath(QStringLiteral("run")).toLocal8Bit());
        bob = std::make_unique<StartedStation>(bobFolder, QStringLiteral("bob"));
        EXPECT_EQ(bob->exitCode, 0);
    }

    static QStringList systemMessages(const StartedStation &s)
    {
        QStringList out;
        for (const ScriptedMessageBox::Shown &b : s.box.shown()) {
            if (b.caption == QLatin1String("System Message"))
                out.append(b.text);
        }
        return out;
    }

    signing::KeyPair key;
    StationFolder bobFolder;
    std::unique_ptr<StartedStation> bob;
};

TEST_F(LanControlCarriedOut, TheAddressedStationShowsTheBoxAndTheSenderOnlyWhenIncluded)
{
    station->box.answerNext(Yes);
    station->box.answerNext(1); // what was sent
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        c.optControl[6]->click();
        select(c, {QStringLiteral("ann"), QStringLiteral("Bob")});
        c.txtMsgBox->setText(QStringLiteral("First"));
        EXPECT_FALSE(c.chkInclude->isChecked());
        c.cmdSend->click();
        ASSERT_TRUE(waitFor([&] { return !systemMessages(*bob).isEmpty(); }, 3000));
        QTest::qWait(200);
        EXPECT_EQ(systemMessages(*bob), QStringList{QStringLiteral("First")});
        EXPECT_TRUE(systemMessages(*station).isEmpty());
        EXPECT_FALSE(station->st.gbCtlIgnore);

        c.chkInclude->click();
        c.txtMsgBox->setText(QStringLiteral("Second"));
        c.cmdSend->click();
        ASSERT_TRUE(waitFor([&] { return !systemMessages(*station).isEmpty(); }, 3000));
        EXPECT_EQ(systemMessages(*station), QStringList{QStringLiteral("Second")});
        ASSERT_TRUE(waitFor([&] { return systemMessages(*bob).size() == 2; }, 3000));
    });
}

TEST_F(LanControlCarriedOut, TheSenderKnowsItsOwnCommandWhereverItsRowStands)
{
    // "abe" is listed before the sender "ann": the sender's command is not the first to arrive.
    writeAll(usrPath(), usrBytes() + usrAdded("004", "abe"));
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        unlock(c);
        c.optControl[6]->click();
        select(c, {QStringLiteral("abe"), QStringLiteral("ann"), QStringLiteral("Bob")});
        c.txtMsgBox->setText(QStringLiteral("Third"));
        EXPECT_FALSE(c.chkInclude->isChecked());
        station->box.clear();
        c.cmdSend->click();
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_EQ(station->box.shown()[0].text, QStringLiteral("Perform the function?\r\rSend Dialog Message "
                                                               "Box\r\rStations: 3 (abe, ann, Bob)"));
        EXPECT_EQ(station->box.shown()[1].text,
                  QStringLiteral("Control datagrams sent: 3, signed with this station's key."));
        ASSERT_TRUE(waitFor([&] { return !systemMessages(*bob).isEmpty(); }, 3000));
        QTest::qWait(200);
    });
    EXPECT_EQ(systemMessages(*bob), QStringList{QStringLiteral("Third")});
    EXPECT_TRUE(systemMessages(*station).isEmpty());
}

} // namespace
