// The message store on real widgets and real message files; arrivals come as real UDP
// datagrams in the private network namespace of tests/isolated.

#include "app/MessageStore.h"
#include "TestSupport.h"
#include "app/SentMessagesWindow.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"
#include "protocol/ReceivedList.h"
#include "protocol/Receiver.h"
#include "protocol/SentMessages.h"
#include "richtext/Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include <sys/stat.h>

using namespace corvidel;
using corvidel::test::waitFor;

namespace {

// The text the editor holds when a listed message's file cannot be loaded; it begins with a line
// break, and tests compare the editor's plain text to it exactly.
const QString kExpired = QStringLiteral("\nThis message has expired or is unreachable...");

// Pads n to at least two digits after a fixed prefix: fileNo(7) gives "20240325000007.rtf" and
// fileNo(12) gives "20240325000012.rtf". Tests list these names and write the files under them.
QString fileNo(int n)
{
    return QStringLiteral("202403250000%1.rtf").arg(n, 2, 10, QLatin1Char('0'));
}

// The store's controls on one real window, and the station they belong to.
struct StoreForm
{
    // The station is given the scripted message box, its identity and a function that always
    // returns 25 March 2024 14:05:09, so the captions that carry 2:05 PM come out the same on
    // every run.
    StoreForm()
        : st(box, Identity{QStringLiteral("pc07"), QStringLiteral("host07")},
             [] { return QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9)); })
    {
        st.gsUserName = QStringLiteral("pc07");
        // The Messages folder lives inside the temporary directory, so every form starts with an
        // empty folder of its own.
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        st.gsTimeFormat = QStringLiteral("12hr");
        // With "false", an arrival does not take the editor away from the message already shown;
        // the first test depends on this.
        st.gsShowRecent = QStringLiteral("false");
        st.gsUsrWavFile = QStringLiteral("None");
        st.gsNotifyMode = QStringLiteral("p");
        // writeMessage saves straight into this folder, so it must exist before any test writes a
        // file.
        QDir().mkpath(st.gsMsgPath);

        // The layout parents every control to window, which then owns and deletes them; c only
        // keeps raw pointers, filled in as the list below is built.
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c.lvMsg = new QTreeWidget, c.fraIncMsg = new QGroupBox, c.rtfMsgIn = new QTextEdit,
              c.lblMsgCnt = new QLabel, c.cmdMsgBwd = new QPushButton(QStringLiteral("&Previous")),
              c.cmdMsgFwd = new QPushButton(QStringLiteral("&Next")),
              c.cmdMsgDelete = new QPushButton(QStringLiteral("&Delete")), c.fraOutMsg = new QGroupBox})
            layout->addWidget(w);
        // Tests read column 1 for the file name and column 2 for the unverified mark, so the tree
        // needs at least that many columns.
        c.lvMsg->setColumnCount(5);
        c.rtfMsgIn->setReadOnly(true);
        window.resize(600, 500);
        // The store is made last because it takes st and c, which must already be filled. It is
        // also declared last, so it is destroyed first, before window deletes the widgets it
        // points to.
        store = std::make_unique<MessageStore>(st, c);
    }

    void writeMessage(const QString &file, const QString &text)
    {
        // The text goes in as plain text and is saved in RTF form, as a received message file
        // would be.
        QTextDocument doc;
        doc.setPlainText(text);
        // An ASSERT in a helper returns only from the helper, so a failed save marks the test
        // failed but the caller goes on.
        ASSERT_TRUE(richtext::saveRtfFile(doc, QDir(st.gsMsgPath).filePath(file)));
    }

    // Lists n messages whose files exist, message k saying "message k", and shows the first.
    void listMessages(int n)
    {
        // Every entry has the same stamp and the sender "admin", so only the file and its text
        // tell the entries apart.
        for (int k = 1; k <= n; ++k) {
            writeMessage(fileNo(k), QStringLiteral("message %1").arg(k));
            store->addEntry({QStringLiteral("20240325140509"), fileNo(k), QStringLiteral("admin"),
                             QStringLiteral("pc07"), QString()});
        }
        // n presses of Previous are enough to reach entry 1 from the last one listed. A press on
        // entry 1 stays there, so any extra press does no harm, and with n = 1 the single press
        // still loads the message.
        store->cmdMsgBwd_Click();
        for (int k = 1; k < n; ++k)
            store->cmdMsgBwd_Click();
    }

    QString shown() const { return c.rtfMsgIn->toPlainText(); }
    // The label text, then whether Previous, Next and Delete are enabled, in that order; tests
    // compare the whole tuple.
    std::tuple<QString, bool, bool, bool> counter() const
    {
        return {c.lblMsgCnt->text(), c.cmdMsgBwd->isEnabled(), c.cmdMsgFwd->isEnabled(),
                c.cmdMsgDelete->isEnabled()};
    }

    // Declared first so it is destroyed last, after the store and the widgets are gone.
    QTemporaryDir dir;
    // Records what the store would have announced; the restart test expects it to stay empty.
    ScriptedMessageBox box;
    // Holds the settings and the message index and count the store reads and updates, such as
    // giMsgIdx and giMsgCnt.
    Station st;
    QWidget window;
    MessageStoreControls c;
    std::unique_ptr<MessageStore> store;
};

using Counter = std::tuple<QString, bool, bool, bool>;

} // namespace

// Only the store's part of an arrival is checked, using real UDP datagrams.
TEST(MessageStore, WithShowRecentFalseTheOlderMessageStaysShownWhileTheCountGrows)
{
    StoreForm form;
    form.writeMessage(fileNo(1), QStringLiteral("first message"));
    form.writeMessage(fileNo(2), QStringLiteral("second message"));

    // Both endpoints bind the same port. The handler below runs twice for each send, so the waits
    // count 2 after one send and 4 after three.
    Endpoint station, sender;
    ASSERT_TRUE(station.bind(47301));
    ASSERT_TRUE(sender.bind(47301));
    int handled = 0;
    // Does what the window does with a datagram, as far as the store is concerned: decide against
    // the current index, then list and count only a NewMessage.
    QObject::connect(&station, &Endpoint::datagramReceived, &station, [&](const QByteArray &bytes) {
        // What the window does with an arrival, as far as the store goes.
        const receive::Decision d =
            receive::decide(form.st, ParsedDatagram::fromBytes(bytes), form.store->index());
        if (const auto *m = std::get_if<receive::NewMessage>(&d)) {
            form.store->listNewMessage(*m);
            form.store->ShowMsgCount();
        }
        ++handled;
    });
    ASSERT_TRUE(sender.setUp());
    // The caption below expects "admin", so the mixed-case names are still taken as this station
    // and the sender is shown in lower case.
    ASSERT_TRUE(sender.send(QStringLiteral("usr|PC07|Admin|") + fileNo(1)));
    ASSERT_TRUE(waitFor([&] { return handled == 2; }));
    EXPECT_EQ(form.shown(), QStringLiteral("first message"));
    // 2:05 PM is the station's fixed time 14:05:09. The time in the file name is 00:00:01, which
    // would read 12:00 AM.
    EXPECT_EQ(form.c.fraIncMsg->title(), QStringLiteral("Incoming Message from admin, 3/25/2024 @ 2:05 PM"));
    // The label has a leading space. With one entry both arrows are off and Delete is on.
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 1 of 1"), false, false, true}));

    // The same file is sent twice. The count becomes only 2 and the list has two rows, so a
    // repeated arrival is listed once.
    ASSERT_TRUE(sender.send(QStringLiteral("usr|pc07|admin|") + fileNo(2)));
    ASSERT_TRUE(sender.send(QStringLiteral("usr|pc07|admin|") + fileNo(2)));
    ASSERT_TRUE(waitFor([&] { return handled == 4; }));
    EXPECT_EQ(form.shown(), QStringLiteral("first message"));
    // ShowRecent is "false", so the first message stays on screen; only Next lights up to point at
    // the new entry.
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 1 of 2"), false, true, true}));
    ASSERT_EQ(form.c.lvMsg->topLevelItemCount(), 2);
    EXPECT_EQ(form.c.lvMsg->topLevelItem(1)->text(1), fileNo(2));

    // A real click on the now-enabled Next moves to the second entry and loads its file.
    form.c.cmdMsgFwd->click();
    EXPECT_EQ(form.shown(), QStringLiteral("second message"));
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 2 of 2"), true, false, true}));
}

// captionFor is checked across locales and clock formats, and then through a real group box.
TEST(MessageStore, CaptionNamesSenderDateAndTimeInTheStationsFormat)
{
    // The session's locale writes the date and the time; the site's format picks the clock.
    struct Row
    {
        const char *locale;
        const char *stamp;
        const char *format;
        const char *caption;
    };
    // An empty format gives the same 24-hour clock as "24hr". Midnight in 12hr reads 12:00 AM and
    // 12:59 reads 12:59 PM, and de_DE keeps its own date order even with a 12-hour clock.
    const Row rows[] = {
        {"C", "20240325140509", "12hr", "Incoming Message from a&b, 3/25/2024 @ 2:05 PM"},
        {"C", "20240102000000", "12hr", "Incoming Message from a&b, 1/2/2024 @ 12:00 AM"},
        {"C", "20241231125900", "12hr", "Incoming Message from a&b, 12/31/2024 @ 12:59 PM"},
        {"C", "20240102090500", "24hr", "Incoming Message from a&b, 1/2/2024 @ 09:05"},
        {"C", "20240102230500", "", "Incoming Message from a&b, 1/2/2024 @ 23:05"},
        {"en_US", "20240325140509", "12hr", "Incoming Message from a&b, 3/25/2024 @ 2:05 PM"},
        {"de_DE", "20240325140509", "24hr", "Incoming Message from a&b, 25.03.2024 @ 14:05"},
        {"de_DE", "20240325140509", "12hr", "Incoming Message from a&b, 25.03.2024 @ 2:05 PM"},
        {"en_GB", "20240102090500", "24hr", "Incoming Message from a&b, 02/01/2024 @ 09:05"},
        // A stamp that is no time is shown as it stands.
        {"de_DE", "2024x325140509", "24hr", "Incoming Message from a&b, 2024x325 @ 1405"},
    };
    // Each row sets the session locale in its own scope, so it lasts only for that row's check.
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.stamp);
        test::SessionLocale locale{QLocale(QString::fromLatin1(row.locale))};
        const MessageEntry entry{QString::fromLatin1(row.stamp), fileNo(1), QStringLiteral("a&b"), {}, {}};
        // captionFor is static and works on the entry alone. For the bad stamp "2024x325140509",
        // the first eight characters stand as the date and the next four as the time, giving
        // "2024x325 @ 1405".
        EXPECT_EQ(MessageStore::captionFor(entry, QString::fromLatin1(row.format)),
                  QString::fromLatin1(row.caption));
    }
    // A sender's "&" is shown, not taken as a shortcut.
    StoreForm form;
    form.writeMessage(fileNo(1), QStringLiteral("x"));
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(1), QStringLiteral("a&b"), {}, {}});
    // Loading the listed file is what writes the caption into the group box.
    form.store->LoadMsgFile();
    EXPECT_EQ(form.c.fraIncMsg->title(), QStringLiteral("Incoming Message from a&&b, 3/25/2024 @ 2:05 PM"));
}

// The ends are reached with real clicks, and then the handlers are called directly on the disabled
// buttons.
TEST(MessageStore, PreviousAndNextStopAtTheEnds)
{
    StoreForm form;
    form.listMessages(3);
    EXPECT_EQ(form.shown(), QStringLiteral("message 1"));
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 1 of 3"), false, true, true}));

    // The handlers run even when the disabled button could not be clicked.
    form.store->cmdMsgBwd_Click();
    EXPECT_EQ(form.shown(), QStringLiteral("message 1"));
    // giMsgIdx counts from 1 and stays 1 at the front.
    EXPECT_EQ(form.st.giMsgIdx, 1);

    form.c.cmdMsgFwd->click();
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 2 of 3"), true, true, true}));
    form.c.cmdMsgFwd->click();
    EXPECT_EQ(form.shown(), QStringLiteral("message 3"));
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 3 of 3"), true, false, true}));
    form.store->cmdMsgFwd_Click();
    EXPECT_EQ(form.shown(), QStringLiteral("message 3"));
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 3 of 3"), true, false, true}));
    // The list selection follows the index; row 2 counted from 0 is the third entry.
    EXPECT_TRUE(form.c.lvMsg->topLevelItem(2)->isSelected());
}

// Each row builds a fresh form, so no row depends on the one before.
TEST(MessageStore, DeleteGoesWhereTheButtonsBeforeTheRemovalPointed)
{
    struct Row
    {
        int count;
        int shownBefore;
        const char *shownAfter;
        const char *label;
    };
    // Next after a removal counts from the removed position, so it passes over the entry
    // that moved up into it.
    const Row rows[] = {
        {2, 2, "message 1", " Message 1 of 1"}, // one left: shown
        {2, 1, "message 2", " Message 1 of 1"},
        {3, 3, "message 2", " Message 2 of 2"}, // only Previous was enabled
        {3, 2, "message 3", " Message 2 of 2"}, // both: Next
        {3, 1, "message 3", " Message 2 of 2"}, // only Next
        {4, 2, "message 4", " Message 3 of 3"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " entries, deleting " << row.shownBefore);
        StoreForm form;
        form.listMessages(row.count);
        // shownBefore - 1 clicks of Next from entry 1 bring the entry to delete onto the screen.
        for (int k = 1; k < row.shownBefore; ++k)
            form.c.cmdMsgFwd->click();
        // The spy is made before the click so it catches an emptied signal from this delete.
        QSignalSpy emptied(form.store.get(), &MessageStore::indexEmptied);
        form.c.cmdMsgDelete->click();
        EXPECT_EQ(form.shown(), QString::fromLatin1(row.shownAfter));
        EXPECT_EQ(form.c.lblMsgCnt->text(), QString::fromLatin1(row.label));
        EXPECT_EQ(form.store->index().count(), row.count - 1);
        EXPECT_EQ(form.c.lvMsg->topLevelItemCount(), row.count - 1);
        // indexEmptied is only for the last entry going; with entries left it must not fire.
        EXPECT_EQ(emptied.count(), 0);
    }
}

// The last entry goes, and the store resets both frames and tells the window through its signals.
TEST(MessageStore, DeletingTheOnlyEntryEmptiesTheStoreAndTellsTheWindow)
{
    StoreForm form;
    form.listMessages(1);
    // A non-default outgoing title proves the delete puts it back to "Outgoing Message".
    form.c.fraOutMsg->setTitle(QStringLiteral("Outgoing Message to somebody"));
    QSignalSpy emptied(form.store.get(), &MessageStore::indexEmptied);
    QSignalSpy flashOff(form.store.get(), &MessageStore::stopFlashing);
    form.c.cmdMsgDelete->click();

    EXPECT_EQ(form.shown(), QString());
    EXPECT_EQ(form.c.fraIncMsg->title(), QStringLiteral("Incoming Message"));
    EXPECT_EQ(form.c.fraOutMsg->title(), QStringLiteral("Outgoing Message"));
    // With nothing listed the label is empty and every button is off.
    EXPECT_EQ(form.counter(), (Counter{QString(), false, false, false}));
    EXPECT_EQ(form.st.giMsgCnt, 0);
    EXPECT_EQ(form.c.lvMsg->topLevelItemCount(), 0);
    EXPECT_EQ(emptied.count(), 1);
    // The window is also told to stop flashing once the store is empty.
    EXPECT_EQ(flashOff.count(), 1);
}

TEST(MessageStore, AFileThatNeverLoadsShowsTheExpiredTextAfterFourAttempts)
{
    StoreForm form;
    // Purged while listed; and a name that would leave the Messages folder.
    test::writeAll(form.dir.filePath(QStringLiteral("outside.rtf")), "{\\rtf1 outside}");
    for (const QString &file : {fileNo(9), QStringLiteral("../outside.rtf")}) {
        SCOPED_TRACE(file.toStdString());
        form.store->addEntry({QStringLiteral("20240325140509"), file, QStringLiteral("admin"), {}, {}});
        QSignalSpy finished(form.store.get(), &MessageStore::loadFinished);
        form.store->LoadMsgFile();
        // A failed first read does not finish the load; isLoading stays true while further
        // attempts are pending.
        EXPECT_TRUE(form.store->isLoading());
        ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
        EXPECT_EQ(finished.count(), 1);
        // loadFinished carries false when the attempts ran out without a file.
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        EXPECT_FALSE(form.store->isLoading());
        EXPECT_EQ(form.shown(), kExpired);
        // Each addEntry appends and selects the new last entry, so the label reads "1 of 1" for
        // the first name and "2 of 2" for the second.
        EXPECT_EQ(form.c.lblMsgCnt->text(), QStringLiteral(" Message %1 of %1").arg(form.st.giMsgIdx));
    }
}

TEST(MessageStore, OnlyRegularFilesInsideTheMessagesFolderAreOpened)
{
    // Opening a FIFO for reading blocks until a writer appears, /dev/tty can wait for input, and
    // /dev/zero never ends; the watchdog guards the test against such a hang.
    test::Watchdog watchdog(60);
    StoreForm form;
    const QString messages = form.st.gsMsgPath;
    const QString outside = form.dir.filePath(QStringLiteral("outside.rtf"));
    test::writeAll(outside, "{\\rtf1 outside words}");
    form.writeMessage(fileNo(1), QStringLiteral("inside words"));
    // mkfifo returns 0 on success; mode 0600 gives the owner read and write only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(messages + QLatin1Char('/') + fileNo(2)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), messages + QLatin1Char('/') + fileNo(3)));
    ASSERT_TRUE(QFile::link(outside, messages + QLatin1Char('/') + fileNo(4)));
    // A relative link is resolved from the Messages folder, so "../outside.rtf" reaches the same
    // file as the absolute link.
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside.rtf"), messages + QLatin1Char('/') + fileNo(5)));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/tty"), messages + QLatin1Char('/') + fileNo(6)));
    // A link that stays inside the folder is still a message file.
    ASSERT_TRUE(QFile::link(fileNo(1), messages + QLatin1Char('/') + fileNo(7)));

    const struct
    {
        int file;
        const char *what;
        bool shown;
    } rows[] = {
        {4, "absolute link out of the folder", false},
        {5, "relative link out of the folder", false},
        {2, "FIFO", false},
        {3, "link to /dev/zero", false},
        {6, "link to /dev/tty", false},
        {7, "link inside the folder", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The editor is reset first, so the text compared afterwards can only come from this load.
        form.c.rtfMsgIn->setPlainText(QStringLiteral("before"));
        form.store->addEntry(
            {QStringLiteral("20240325140509"), fileNo(row.file), QStringLiteral("admin"), {}, {}});
        QSignalSpy finished(form.store.get(), &MessageStore::loadFinished);
        form.store->LoadMsgFile();
        ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
        // loadFinished's flag matches whether the file was shown: true only for the link that
        // stays inside.
        EXPECT_EQ(finished.at(0).at(0).toBool(), row.shown);
        EXPECT_EQ(form.shown(), row.shown ? QStringLiteral("inside words") : kExpired);
    }
}

// Display in the session's locale is checked, and the file must be left byte for byte as it was.
TEST(SentMessagesWindow, ShowsWhenInTheSessionsLocaleAndKeepsTheFilesOwnForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sent-messages"));
    const QDateTime sent(QDate(2024, 3, 5), QTime(15, 7, 9));
    const QDateTime read(QDate(2024, 3, 6), QTime(8, 0, 1));
    // recordSent and update return a value that tests false on success, so ASSERT_FALSE checks
    // that they worked.
    ASSERT_FALSE(
        SentMessages::recordSent(path, QStringLiteral("20240305150709.rtf"), sent, {QStringLiteral("ann")}));
    ASSERT_FALSE(SentMessages::update(path, [&](SentMessages &m) {
        return m.noteReceipt(QStringLiteral("20240305150709.rtf"), QStringLiteral("ann"), read, true);
    }));
    // The bytes are kept so the end of the test can prove that showing the window changed nothing
    // on disk.
    const QByteArray file = test::readAll(path);
    struct Row
    {
        const char *locale;
        const char *sent;
        const char *read;
    } rows[] = {
        {"de_DE", "05.03.2024 15:07:09", "Read 06.03.2024 08:00:01"},
        {"en_US", "3/5/2024 3:07:09 PM", "Read 3/6/2024 8:00:01 AM"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.locale);
        test::SessionLocale locale{QLocale(QString::fromLatin1(r.locale))};
        // A new window per locale; column 1 holds the sent time and column 3 the read state and
        // time.
        SentMessagesWindow window(path);
        ASSERT_EQ(window.lvSent->topLevelItemCount(), 1);
        EXPECT_EQ(window.lvSent->topLevelItem(0)->text(1), QString::fromLatin1(r.sent));
        EXPECT_EQ(window.lvSent->topLevelItem(0)->text(3), QString::fromLatin1(r.read));
    }
    EXPECT_EQ(test::readAll(path), file);
    // The file stores the time in ISO form whatever the locale, so only the display follows the
    // session.
    EXPECT_TRUE(file.contains(sent.toString(Qt::ISODate).toLatin1())) << file.toStdString();
}

// A message file written after the first failed attempt is still shown, because later attempts
// look again.
TEST(MessageStore, AFileThatAppearsBetweenAttemptsIsShown)
{
    StoreForm form;
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(1), QStringLiteral("admin"), {}, {}});
    QSignalSpy finished(form.store.get(), &MessageStore::loadFinished);
    form.store->LoadMsgFile();
    // The file is missing at this point, so the load must still be pending before the file is
    // written.
    ASSERT_TRUE(form.store->isLoading());
    form.writeMessage(fileNo(1), QStringLiteral("late <link>"));
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(form.shown(), QStringLiteral("late <link>"));
}

// Only the latest load may put text in the editor; an earlier load's pending attempts are dropped
// without a signal.
TEST(MessageStore, ANewerLoadAbandonsTheAttemptsOfAnOlderOne)
{
    StoreForm form;
    form.writeMessage(fileNo(2), QStringLiteral("message 2"));
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(1), QStringLiteral("old"), {}, {}});
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(2), QStringLiteral("new"), {}, {}});
    QSignalSpy finished(form.store.get(), &MessageStore::loadFinished);

    form.store->cmdMsgBwd_Click(); // entry 1, whose file is missing: attempts pending
    ASSERT_TRUE(form.store->isLoading());
    // Entry 2's file exists, so it loads at once, and entry 1's pending attempts end with no
    // loadFinished of their own; the count is 1, not 2.
    form.store->cmdMsgFwd_Click(); // entry 2 loads at once
    EXPECT_FALSE(form.store->isLoading());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());

    // Back to entry 1, then on to a missing entry 3 before its attempts end. Entry 1's file
    // appearing now must not land in the editor: only entry 3's attempts still run.
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(3), QStringLiteral("third"), {}, {}});
    // Previous starts attempts for entry 1 again, then two Nexts pass through entry 2 (loaded,
    // finished signal two) to entry 3, whose file is missing.
    form.store->cmdMsgBwd_Click();
    ASSERT_TRUE(form.store->isLoading());
    form.store->cmdMsgFwd_Click();
    form.store->cmdMsgFwd_Click();
    ASSERT_EQ(form.st.giMsgIdx, 3);
    // Writing entry 1's file now would only show up if entry 1's dropped attempts were still
    // running.
    form.writeMessage(fileNo(1), QStringLiteral("message 1"));
    ASSERT_TRUE(waitFor([&] { return finished.count() > 2 && !form.store->isLoading(); }));
    // One signal from the first entry 2 load, one from the second, one for entry 3 running out;
    // entry 1's abandoned loads add none.
    ASSERT_EQ(finished.count(), 3); // entry 2 loaded on the way, then entry 3 ran out
    EXPECT_FALSE(finished.at(2).at(0).toBool());
    EXPECT_EQ(form.c.fraIncMsg->title(), QStringLiteral("Incoming Message from third, 3/25/2024 @ 2:05 PM"));
    EXPECT_EQ(form.shown(), kExpired);
}

TEST(MessageStore, PurgeRemovesEveryListedCopyAndKeepsTheCountConsistent)
{
    StoreForm form;
    const QString a = fileNo(1);
    const QString b = fileNo(2);
    form.writeMessage(a, QStringLiteral("a"));
    form.writeMessage(b, QStringLiteral("b"));
    // Each file is listed twice, as a, b, a, b, so purge must find every copy, not just the first.
    for (const QString &file : {a, b, a, b})
        form.store->addEntry({QStringLiteral("20240325140509"), file, QStringLiteral("admin"), {}, {}});
    form.store->LoadMsgFile(); // the last one listed is selected
    form.store->ShowMsgCount();
    ASSERT_EQ(form.st.giMsgIdx, 4);

    // A name that is not listed removes nothing and returns 0.
    EXPECT_EQ(form.store->purge(QStringLiteral("20240325000099.rtf")), 0);
    // Purge matches names exactly, so an upper-cased name removes nothing here, unlike the
    // case-blind lookup of files on disk.
    EXPECT_EQ(form.store->purge(a.toUpper()), 0);
    EXPECT_EQ(form.c.lblMsgCnt->text(), QStringLiteral(" Message 4 of 4"));

    // Both copies of a go, leaving b, b; the return value is the number of entries removed.
    EXPECT_EQ(form.store->purge(a), 2);
    EXPECT_EQ(form.store->index().count(), 2);
    EXPECT_EQ(form.c.lvMsg->topLevelItemCount(), 2);
    EXPECT_EQ(form.c.lvMsg->topLevelItem(0)->text(1), b);
    // The entry on display keeps its place in the count.
    EXPECT_EQ(form.counter(), (Counter{QStringLiteral(" Message 2 of 2"), true, false, true}));
    EXPECT_EQ(form.shown(), QStringLiteral("b"));

    // Removing the last two entries leaves nothing, so the label clears and the buttons go off.
    EXPECT_EQ(form.store->purge(b), 2);
    EXPECT_EQ(form.counter(), (Counter{QString(), false, false, false}));
}

TEST(MessageStore, MarkLinksUnderlinesAndColoursExactlyTheSpans)
{
    StoreForm form;
    // Marked spans: the URL inside the first pair, and "b<c", which runs from a "<" to the first
    // ">" after it. " x>" is left plain, as is the unclosed "<open"; the brackets themselves are
    // never marked.
    const QString text = QStringLiteral("See <http://example.com/a> and <b<c> x> end <open");
    form.writeMessage(fileNo(1), text);
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(1), QStringLiteral("admin"), {}, {}});
    form.store->LoadMsgFile();
    ASSERT_EQ(form.shown(), text);

    std::set<qsizetype> marked;
    const QString first = QStringLiteral("http://example.com/a");
    const qsizetype at = text.indexOf(first);
    for (qsizetype i = at; i < at + first.size(); ++i)
        marked.insert(i);
    const qsizetype inner = text.indexOf(QStringLiteral("b<c"));
    for (qsizetype i = inner; i < inner + 3; ++i)
        marked.insert(i);

    QTextDocument *doc = form.c.rtfMsgIn->document();
    for (qsizetype i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "character " << i << " '" << text.at(i).toLatin1() << "'");
        QTextCursor cursor(doc);
        // A cursor's charFormat is the format of the character just before its position, so
        // position i + 1 reads character i.
        cursor.setPosition(int(i) + 1);
        const QTextCharFormat f = cursor.charFormat();
        const bool expected = marked.count(i) > 0;
        EXPECT_EQ(f.fontUnderline(), expected);
        // Marked characters are both underlined and coloured RGB(0, 0, 0xC0); every other
        // character has neither.
        EXPECT_EQ(f.foreground().color() == QColor(0, 0, 0xC0), expected);
    }
}

TEST(MessageStore, DoubleClickInsideALinkOpensIt)
{
    StoreForm form;
    // The window must be shown and exposed for cursorRect to give real viewport coordinates for
    // the mouse.
    form.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    const QString text = QStringLiteral("Go to <https://intra.example/x?a=1> now");
    form.writeMessage(fileNo(1), text);
    form.store->addEntry({QStringLiteral("20240325140509"), fileNo(1), QStringLiteral("admin"), {}, {}});
    form.store->LoadMsgFile();
    QSignalSpy opened(form.store.get(), &MessageStore::openLink);

    // Maps a text position to the centre of the cursor rectangle there, in viewport coordinates.
    const auto pointAt = [&](qsizetype position) {
        QTextCursor cursor(form.c.rtfMsgIn->document());
        cursor.setPosition(int(position));
        return form.c.rtfMsgIn->cursorRect(cursor).center();
    };
    // Two characters into "intra" lies inside the bracketed link.
    QTest::mouseDClick(form.c.rtfMsgIn->viewport(), Qt::LeftButton, {}, pointAt(text.indexOf(u"intra") + 2));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("https://intra.example/x?a=1"));
    // The double click also selects the link text, without its angle brackets.
    EXPECT_EQ(form.c.rtfMsgIn->textCursor().selectedText(), QStringLiteral("https://intra.example/x?a=1"));

    // Before the first "<" there is no link.
    QTest::mouseDClick(form.c.rtfMsgIn->viewport(), Qt::LeftButton, {}, pointAt(1));
    EXPECT_EQ(opened.count(), 1);
}

// Shows how a listed name finds a file whose name differs only in case.
TEST(MessageStore, ALowerCasedNameFindsTheFileAsACaseBlindShareWould)
{
    const struct
    {
        QStringList files; // written in this order, one second apart in modification time
        QString listed;
        QString shown; // the text of the file shown, or the expired text
    } cases[] = {
        {{QStringLiteral("FireDrill.rtf")}, QStringLiteral("firedrill.rtf"), QStringLiteral("FireDrill.rtf")},
        // The exact name wins over a newer file that differs only in case.
        {{QStringLiteral("FIREDRILL.rtf"), QStringLiteral("firedrill.rtf")},
         QStringLiteral("firedrill.rtf"),
         QStringLiteral("firedrill.rtf")},
        {{QStringLiteral("firedrill.rtf"), QStringLiteral("FIREDRILL.rtf")},
         QStringLiteral("firedrill.rtf"),
         QStringLiteral("firedrill.rtf")},
        // Several that match regardless of case: the last saved.
        {{QStringLiteral("FireDrill.rtf"), QStringLiteral("FIREDRILL.RTF")},
         QStringLiteral("firedrill.rtf"),
         QStringLiteral("FIREDRILL.RTF")},
        {{QStringLiteral("FIREDRILL.RTF"), QStringLiteral("FireDrill.rtf")},
         QStringLiteral("firedrill.rtf"),
         QStringLiteral("FireDrill.rtf")},
        {{QStringLiteral("FireDrill2.rtf")}, QStringLiteral("firedrill.rtf"), kExpired},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        StoreForm form;
        // Times start 100 seconds in the past and step one second per file, so the last file
        // written is always the newest.
        QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
        for (const QString &f : c.files) {
            // Each file's text is its own name, so the text shown says which file was chosen.
            form.writeMessage(f, f);
            QFile file(QDir(form.st.gsMsgPath).filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // QFile::setFileTime needs an open file, hence the ReadWrite open first.
            ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
            stamp = stamp.addSecs(1);
        }
        form.store->addEntry({QStringLiteral("20240325140509"), c.listed, QStringLiteral("admin"), {}, {}});
        QSignalSpy finished(form.store.get(), &MessageStore::loadFinished);
        form.store->LoadMsgFile();
        // The longer wait covers the case where every attempt must fail before loadFinished comes.
        ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }, 5000));
        EXPECT_EQ(form.shown(), c.shown);
    }
}

namespace {

receive::NewMessage arrival(int n, bool unverified = false)
{
    receive::NewMessage m;
    // The stamp ends in n as two digits: arrival(3) gives stamp "20240325140503" and file
    // fileNo(3).
    m.entry = {QStringLiteral("202403251405%1").arg(n, 2, 10, QLatin1Char('0')), fileNo(n),
               QStringLiteral("admin"), QStringLiteral("pc07"), QString()};
    m.unverified = unverified;
    // showNow asks for the arrival to be put on screen; the bounded-list test turns it off.
    m.showNow = true;
    return m;
}

// The store as a restarted station makes it: the same folder, new controls' contents.
void restart(StoreForm &f)
{
    // The old store goes first, while the widgets it points to still exist; the widgets are then
    // emptied as a fresh start would have them.
    f.store.reset();
    f.c.lvMsg->clear();
    f.c.rtfMsgIn->clear();
    f.store = std::make_unique<MessageStore>(f.st, f.c);
    // restoreKept rebuilds the list from the kept state for this Messages folder.
    f.store->restoreKept();
}

} // namespace

// What was received is listed again after a restart, without the files deleted or purged
// meanwhile, with its unverified mark, the newest shown and the count right.
TEST(MessageStore, ReceivedMessagesAreListedAgainAfterARestart)
{
    // The kept list is at a default path outside the temporary folder, so it is removed to start
    // from nothing.
    QFile::remove(received::defaultPath());
    StoreForm f;
    for (int k = 1; k <= 5; ++k) {
        f.writeMessage(fileNo(k), QStringLiteral("message %1").arg(k));
        // Message 3 is the only one marked unverified.
        f.store->listNewMessage(arrival(k, k == 3));
    }
    f.store->purge(fileNo(2));                               // a "pur" while running
    // Arrivals show at once, so message 5 is on screen and Previous goes to message 4.
    f.store->cmdMsgBwd_Click();                              // on message 4
    f.store->cmdMsgDelete_Click();                           // deleted by the user
    QFile::remove(QDir(f.st.gsMsgPath).filePath(fileNo(5))); // purged while the station was off

    restart(f);
    QStringList files;
    for (const MessageEntry &e : f.store->index().entries())
        files << e.file;
    EXPECT_EQ(files, (QStringList{fileNo(1), fileNo(3)}));
    ASSERT_EQ(f.c.lvMsg->topLevelItemCount(), 2);
    EXPECT_FALSE(f.c.lvMsg->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());
    EXPECT_TRUE(f.c.lvMsg->topLevelItem(1)->data(2, MessageStore::UnverifiedRole).toBool());
    // The newest kept entry is message 3; its load may take a moment, hence the wait.
    EXPECT_TRUE(waitFor([&] { return f.shown() == QStringLiteral("message 3"); })) << f.shown().toStdString();
    EXPECT_EQ(f.counter(), std::make_tuple(QStringLiteral(" Message 2 of 2"), true, false, true));
    // Restoring brings no announcement through the message box.
    EXPECT_TRUE(f.box.shown().isEmpty()) << "nothing announced";

    // Nothing kept: an empty list, the buttons off.
    f.store->cmdMsgDelete_Click();
    f.store->cmdMsgDelete_Click();
    restart(f);
    EXPECT_TRUE(f.store->index().isEmpty());
    EXPECT_EQ(f.counter(), std::make_tuple(QString(), false, false, false));
}

// The list is bounded; other data folders' lists stay; a state file that is a link, too big
// or not ours lists nothing and is replaced.
TEST(MessageStore, TheKeptListIsBoundedAndTakesOnlyItsOwnFile)
{
    // Both forms below share this one state file although their Messages folders differ.
    const QString path = received::defaultPath();
    QFile::remove(path);
    StoreForm other;
    other.writeMessage(fileNo(1), QStringLiteral("elsewhere"));
    // This entry belongs to the other form's folder and must survive the many writes for f's
    // folder.
    other.store->listNewMessage(arrival(1));

    StoreForm f;
    for (int k = 0; k < received::MaxKept + 20; ++k) {
        // k as four digits: k = 5 gives "20240326000005.rtf". Every file is written so each listed
        // name has a real file.
        const QString file = QStringLiteral("2024032600%1.rtf").arg(k, 4, 10, QLatin1Char('0'));
        corvidel::test::writeAll(QDir(f.st.gsMsgPath).filePath(file), "{\\rtf1 x}");
        receive::NewMessage m = arrival(1);
        m.entry.file = file;
        m.showNow = false;
        f.store->listNewMessage(m);
    }
    const QList<received::Kept> kept = received::load(path, f.st.gsMsgPath);
    // The kept list is cut to MaxKept, and its last entry is the last one listed.
    ASSERT_EQ(kept.size(), received::MaxKept);
    EXPECT_EQ(kept.last().entry.file, QStringLiteral("20240326000219.rtf"));
    EXPECT_EQ(received::load(path, other.st.gsMsgPath).size(), 1);
    // Neither group nor others may read the state file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    const QByteArray good = corvidel::test::readAll(path);
    // A copy of valid state outside the Messages folder serves as the target of the planted link.
    const QString elsewhere = QDir(f.dir.path()).filePath(QStringLiteral("elsewhere"));
    corvidel::test::writeAll(elsewhere, good);
    const struct
    {
        const char *name;
        std::function<void()> plant;
    } rows[] = {
        {"link",
         [&] {
             QFile::remove(path);
             QFile::link(elsewhere, path);
         }},
        {"too big", [&] { corvidel::test::writeAll(path, good + QByteArray(received::MaxFileBytes, 'x')); }},
        {"not ours", [&] { corvidel::test::writeAll(path, good.mid(good.indexOf('\n') + 1)); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        r.plant();
        EXPECT_TRUE(received::load(path, f.st.gsMsgPath).isEmpty());
        // A purge makes the store write its list again, replacing whatever was planted.
        f.store->purge(QStringLiteral("20240326000219.rtf"));
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        const QList<received::Kept> after = received::load(path, f.st.gsMsgPath);
        // The rewritten file holds MaxKept entries again, so it does not come from the refused
        // file.
        EXPECT_EQ(after.size(), received::MaxKept);
        EXPECT_NE(after.last().entry.file, QStringLiteral("20240326000219.rtf")) << "purged";
        // The purged name is listed again so each row starts with the same newest entry.
        f.store->listNewMessage([&] {
            receive::NewMessage m = arrival(1);
            m.entry.file = QStringLiteral("20240326000219.rtf");
            m.showNow = false;
            return m;
        }());
    }
    // Writing replaced the link itself instead of writing through it to its target.
    EXPECT_EQ(corvidel::test::readAll(elsewhere), good) << "the link's target is untouched";
}
