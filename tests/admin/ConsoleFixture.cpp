/*
 * Builds the administrator console's test setting: a data folder holding a settings file, a
 * profile file and a group file written by hand; a listener on the control port that collects
 * every nonempty datagram; and a station started as ann on that folder. openConsole opens the
 * console through its password prompt. It registers a handler for the next modal window before
 * pressing Ctrl+Alt+S. It then polls until the console is the active modal widget and runs the
 * test's work on it. initialUsr and initialGrp keep the bytes first written, so tests can compare
 * the files after each action.
 */
#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "app/StationTray.h"
#include "dialogs/frmCorvidelPassword.h"
#include "settings/modCorvidel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace corvidel::test {

ConsoleFixture::ConsoleFixture()
{
    // The port here must equal kConsolePort so that the listener hears what the station sends; the
    // UsrDefault keys are the new-profile defaults the console's editor shows.
    writeAll(folder.data() + QStringLiteral("/CorvidelSys.ini"),
             "[WinSock]\r\nPort=47391\r\n[UsrDefault]\r\nMode=client\r\nNotify=popup\r\nSndList=true\r\n"
             "SmallFrmSiz=false\r\n");
    // Record 001 spells out every field; 002 and 003 come from usrAdded, the helper the tests also
    // use to build the bytes they expect.
    initialUsr = usrRecord({.Id = "001",
                            .Mode = "a",
                            .Notify = "p",
                            .Groups1 = "xxoooooooooooooo",
                            .SndList = "y",
                            .FrmSiz = "n",
                            .Login = "ann",
                            .Desc = "Ann Admin",
                            .SndType = "u",
                            .WavFile = "Corvidel.wav",
                            .FontSize = "10",
                            .FontColor = "255",
                            .Bold = "f",
                            .Italic = "t",
                            .Groups2 = "oooooooooooooooo"}) +
                 usrAdded("002", "Bob", "xoxooooooooooooo") + usrAdded("003", "dora");
    writeAll(usrPath(), initialUsr);
    // Group 7's number is stored as "7 ": any rewrite of that record would make it "07".
    for (int n = 1; n <= 32; ++n) {
        // Each number from 1 to 32 gets a record, but only 1, 2, 3 and 7 get a name, so the
        // console offers exactly four groups. Numbers are padded to two digits, e.g. 5 gives "05".
        QByteArray name;
        QByteArray number = QByteArray::number(n).rightJustified(2, '0');
        if (n == 1)
            name = "All Users";
        else if (n == 2)
            name = "Staff";
        else if (n == 3)
            name = "Sales";
        else if (n == 7) {
            name = "Ops";
            number = "7 ";
        }
        initialGrp += grpRecord(number, name);
    }
    writeAll(grpPath(), initialGrp);

    // Bound before the station is started, so the listener is ready for anything the station sends
    // from then on.
    listener.bind(kConsolePort);
    // Zero-length datagrams are dropped here, which is why takeHeard never returns one.
    QObject::connect(&listener, &Endpoint::datagramReceived, [this](const QByteArray &b) {
        if (!b.isEmpty())
            heard.append(b);
    });
    station = std::make_unique<StartedStation>(folder, QStringLiteral("ann"));
    // EXPECT rather than ASSERT: a failed start marks the test failed, but construction goes on.
    EXPECT_EQ(station->exitCode, 0);
    // The once-only word about a missing signing key has a test of its own.
    station->st.unsignedNoticeShown = true;
    // The tray reports itself available whatever the machine offers.
    station->window.trayIcon()->setAvailability([] { return true; });
    station->window.ensureWindow();
}

QString ConsoleFixture::usrPath() const
{
    return folder.data() + QStringLiteral("/CorvidelUsr.dat");
}

QString ConsoleFixture::grpPath() const
{
    return folder.data() + QStringLiteral("/CorvidelGrp.dat");
}

QByteArray ConsoleFixture::usrBytes() const
{
    return readAll(usrPath());
}

QByteArray ConsoleFixture::grpBytes() const
{
    return readAll(grpPath());
}

void ConsoleFixture::storePassword(const QString &password)
{
    Station &st = station->st;
    modCorvidel::SetTypedPassword(st, password);
    // IniPassword returns false on success here; on failure ASSERT_FALSE returns from this method
    // before the station's copies are cleared.
    ASSERT_FALSE(modCorvidel::IniPassword(st, QStringLiteral("set")));
    // The prompt must read it from the file, not find it in the station.
    st.gsSysPassword.clear();
    st.sysPasswordOnFile.clear();
}

bool ConsoleFixture::withConsole(const std::function<void(frmCorvidelSystem &)> &work,
                                 const QString &password)
{
    return openConsole(*station, work, password);
}

bool openConsole(StartedStation &station, const std::function<void(frmCorvidelSystem &)> &work,
                 const QString &password)
{
    // The prompt's modal loop runs inside the key click at the end, so the handler must be
    // registered before the click.
    bool opened = false;
    onModal([&](QWidget *w) {
        auto *prompt = qobject_cast<frmCorvidelPassword *>(w);
        if (!prompt) {
            ADD_FAILURE() << "the password prompt did not come up";
            w->close();
            return;
        }
        // Owned by the prompt, so that it ends with the prompt when no console came up.
        auto *poll = new QTimer(prompt);
        poll->setInterval(10);
        // The slot runs on every tick; it acts only once the console exists, is visible and is the
        // active modal widget, that is, once the console's own modal loop has started.
        QObject::connect(poll, &QTimer::timeout, prompt, [&, poll] {
            auto *console = station.window.findChild<frmCorvidelSystem *>();
            if (!console || !console->isVisible() || QApplication::activeModalWidget() != console)
                return;
            // Stopped before the work runs, since the work may spin nested event loops in which
            // the timer would fire again.
            poll->stop();
            opened = true;
            // Made active so that focus checks and key clicks in the work find the console as the
            // active window.
            QApplication::setActiveWindow(console);
            EXPECT_TRUE(QTest::qWaitForWindowActive(console));
            work(*console);
            // Ended without its question about edits a test left waiting.
            if (console->isVisible())
                console->done(QDialog::Rejected);
        });
        poll->start();
        prompt->txtPassword->setText(password);
        // Enter submits the typed password; an empty QString types nothing, which tests the empty
        // entry.
        QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
        // A stored hash is checked on a pool thread.
        waitFor([&] { return !prompt->isChecking(); }, 30000);
        // A prompt still open means the password was refused; Cancel closes it so that the key
        // click can return, and opened stays false.
        if (prompt->isVisible())
            prompt->cmdCancel->click();
    });
    // opened is read only after this click returns, when the prompt, and any console that came up,
    // have been handled.
    QTest::keyClick(station.window.rtfMsgOut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    return opened;
}

QList<QByteArray> ConsoleFixture::takeHeard()
{
    QList<QByteArray> out;
    // Waits up to a second for a first datagram, then hands over all of them and leaves the list
    // empty; when none arrives, the result is empty.
    waitFor([this] { return !heard.isEmpty(); }, 1000);
    out.swap(heard);
    return out;
}

void ConsoleFixture::display(frmCorvidelSystem &console, const QString &login)
{
    // Exactly one row must match the login exactly; otherwise the helper stops here with the login
    // in the message.
    const QList<QTreeWidgetItem *> rows = console.lvUsr->findItems(login, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << login.toStdString();
    // Only the chosen row is selected; lvUsr_Click then loads it into the editor, since setting
    // the selection alone does not display it.
    console.lvUsr->clearSelection();
    rows.first()->setSelected(true);
    console.lvUsr_Click();
}

} // namespace corvidel::test
