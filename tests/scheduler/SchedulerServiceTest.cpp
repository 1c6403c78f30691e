/*
 * Runs the scheduler binary as a child process against a temporary data folder and plays a station
 * on its port, then checks which datagrams it sends and what it logs. Each start passes a
 * --time-offset measured from the wall clock, so the child's clock begins a few real seconds
 * before a due minute. Restarting with another offset tests what the service keeps in its state
 * folder and in the data folder. The fixture writes the settings files, adds records through the
 * directory functions, collects decoded datagrams and stderr, and stops the child in TearDown,
 * where it requires a clean exit with code 0.
 */
#include "TestSupport.h"
#include "directory/SchDelivered.h"
#include "directory/SchFile.h"
#include "platform/Identity.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The service as its own process, its clock shifted with --time-offset so that a due minute
// comes within seconds. The test plays a station on the shared port. The binary runs with
// TZ=Europe/Berlin, which its children inherit.
using namespace corvidel;
using corvidel::test::waitFor;
using corvidel::test::writeAll;

namespace {

// Must match the Port that setSchedulerPc writes into CorvidelSys.ini, or station and service
// would not meet.
constexpr quint16 kPort = 5891;
// Real seconds between a run's start and the due minute.
constexpr int kLead = 5;

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

class Service : public ::testing::Test
{
protected:
    // The folders and settings are written before the service exists. A failed bind ends the test,
    // since nothing could be received. Empty datagrams are dropped before decoding.
    void SetUp() override
    {
        data = dir.filePath(QStringLiteral("data"));
        state = dir.filePath(QStringLiteral("state"));
        QDir().mkpath(data + QStringLiteral("/Messages"));
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        writeAll(ini, "[DataPath]\r\nPath=" + data.toLocal8Bit() + "\r\n");
        // By default this computer is the scheduler PC. OnlyTheNamedComputerDelivers rewrites the
        // file with another name.
        setSchedulerPc(host);
        ASSERT_TRUE(station.bind(kPort));
        // received holds decoded datagram text in arrival order. count, the filters and the
        // equality checks all read it.
        QObject::connect(&station, &Endpoint::datagramReceived, [this](const QByteArray &b) {
            if (!b.isEmpty())
                received << datagram::decode(b);
        });
    }

    void TearDown() override { stop(); }

    // The whole file is rewritten each time, so the port and the PC name are always written
    // together.
    void setSchedulerPc(const QString &name)
    {
        writeAll(data + QStringLiteral("/CorvidelSys.ini"),
                 "[WinSock]\r\nPort=5891\r\n[Scheduler]\r\nPcName=" + name.toLocal8Bit() + "\r\n");
    }

    void message(const QString &file) { writeAll(data + QStringLiteral("/Messages/") + file, "{\\rtf1 x}"); }

    // One entry may become several records. A Day entry on two weekdays yields record numbers 1
    // and 2. The directory functions return false on success, which is what the EXPECT_FALSE and
    // ASSERT_FALSE calls require.
    QList<int> add(const QString &kind, const QString &time, const QString &file, const QString &date = {},
                   std::array<bool, 7> days = {}, const QString &type = QStringLiteral("Usr"), int number = 1,
                   const QString &to = QStringLiteral("alice"))
    {
        SchEntry e{kind, date, time, type, QStringLiteral("admin"), file, days};
        QList<int> recNos;
        EXPECT_FALSE(SchRecAdd(schFilePath(data), schRecordsForEntry(e, {{number, to}}), recNos));
        return recNos;
    }

    // Starts the service with its clock at `now` (local time).
    void start(const QDateTime &now, const QStringList &extra = {})
    {
        // Stopping first makes start a restart. Clearing the log means logged() sees only this
        // run's lines.
        stop();
        log.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the service's state into the temporary folder, which WhatFellDueWhileItWasDown
        // removes between cases.
        env.insert(QStringLiteral("STATE_DIRECTORY"), state);
        // Enables the debug category whose "due check at" lines the tests wait for.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidel.scheduler.debug=true"));
        proc = std::make_unique<QProcess>();
        proc->setProcessEnvironment(env);
        QObject::connect(proc.get(), &QProcess::readyReadStandardError,
                         [this] { log += QString::fromLocal8Bit(proc->readAllStandardError()); });
        // The offset is the number of seconds from the real clock to the wanted instant. If the
        // real time is 10:00:00 and now is 11:59:55, the offset is 7195. Any delay in starting the
        // process eats into kLead.
        const qint64 offset = QDateTime::currentDateTime().secsTo(now);
        proc->start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-scheduler"),
                    QStringList{QStringLiteral("--config"), ini, QStringLiteral("--time-offset"),
                                QString::number(offset)} +
                        extra);
        ASSERT_TRUE(proc->waitForStarted(10000));
    }

    // Terminates and then reads the remaining stderr before checking the exit, so a failure
    // message shows the whole log.
    void stop()
    {
        if (!proc)
            return;
        proc->terminate();
        EXPECT_TRUE(proc->waitForFinished(20000));
        log += QString::fromLocal8Bit(proc->readAllStandardError());
        EXPECT_EQ(proc->exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(proc->exitCode(), 0) << log.toStdString();
        proc.reset();
    }

    // Counts exact matches only, so a datagram with any extra field is not counted.
    int count(const QString &text) const { return int(received.count(text)); }

    // Queries the service until it answers. Datagrams it sent before the answer have arrived
    // by then, since both come over the same socket in order.
    bool answered()
    {
        // The service answers a query naming its computer by sending the query text back. An
        // answer shows up as one more copy in received.
        const QString query = QStringLiteral("sch|") + host;
        const int before = count(query);
        // Up to 100 tries of 200 ms each, about 20 seconds, which covers the time the process
        // needs to bind.
        for (int i = 0; i < 100; ++i) {
            station.sendToSchedulerPort(query);
            if (waitFor([&] { return count(query) > before; }, 200))
                return true;
        }
        return false;
    }

    // log grows only through the readyReadStandardError handler, so this polls with events
    // running.
    bool logged(const QString &text, int ms = 30000)
    {
        return waitFor([&] { return log.contains(text); }, ms);
    }

    QTemporaryDir dir;
    QString data, state, ini;
    // The name the service must take for its own, both for answering queries and for delivering.
    const QString host = modGeneral::GetComputer(Identity::fromSystem());
    Endpoint station;
    QStringList received;
    QString log;
    std::unique_ptr<QProcess> proc;
};

TEST_F(Service, AnswersTheQueryOnlyWhenItNamesItsComputer)
{
    // Clock at 09:00, where nothing is due.
    start(local(2026, 12, 14, 9, 0));
    // Another name first: had it been answered, that answer would come before the own one.
    station.sendToSchedulerPort(QStringLiteral("sch|not-") + host);
    ASSERT_TRUE(answered()) << log.toStdString();
    // Exactly one datagram arrived, the answer to the correct name, so the wrong name got no
    // reply.
    EXPECT_EQ(received, QStringList{QStringLiteral("sch|") + host});
}

TEST_F(Service, AOnceScheduleIsDeliveredOnceAndNotAgainAfterARestart)
{
    message(QStringLiteral("20261214101500.rtf"));
    add(QStringLiteral("Once"), QStringLiteral("12:00 PM"), QStringLiteral("20261214101500.rtf"),
        QStringLiteral("12/14/2026"));
    const QString expected = QStringLiteral("usr|alice|admin|20261214101500.rtf");
    // Starts kLead real seconds before noon on the record's date.
    start(local(2026, 12, 14, 12, 0).addSecs(-kLead));
    ASSERT_TRUE(waitFor([&] { return count(expected) == 1; }, 30000)) << log.toStdString();
    // The delivery's log line may come after its datagram.
    EXPECT_TRUE(logged(QStringLiteral("Delivered record 001"))) << log.toStdString();

    // Restarting within the same minute must not deliver again. Only what the previous run
    // recorded can prevent it.
    start(local(2026, 12, 14, 12, 0, 30));
    ASSERT_TRUE(answered()) << log.toStdString();
    EXPECT_EQ(count(expected), 1) << log.toStdString();

    // The clock set back before the minute: it comes again, the delivery does not.
    start(local(2026, 12, 14, 12, 0).addSecs(-kLead));
    // Waiting for the noon due check shows the minute was really examined before the count is
    // taken.
    ASSERT_TRUE(logged(QStringLiteral("due check at 2026-12-14T12:00"))) << log.toStdString();
    ASSERT_TRUE(answered());
    EXPECT_EQ(count(expected), 1) << log.toStdString();
}

TEST_F(Service, ADayScheduleComesOnEachOfItsWeekdays)
{
    message(QStringLiteral("a.rtf"));
    std::array<bool, 7> days{};
    days[1] = days[3] = true; // Monday and Wednesday
    // Two weekdays give two records, numbered 1 and 2.
    ASSERT_EQ(add(QStringLiteral("Day"), QStringLiteral("12:00"), QStringLiteral("a.rtf"), {}, days),
              (QList<int>{1, 2}));
    const QString expected = QStringLiteral("usr|alice|admin|a.rtf");
    for (int day : {14, 16}) { // Monday 14 and Wednesday 16 December 2026
        SCOPED_TRACE(day);
        start(local(2026, 12, day, 12, 0).addSecs(-kLead));
        // Monday is record 001 and Wednesday record 002. received is not cleared between runs, so
        // the expected count grows from 1 to 2.
        ASSERT_TRUE(logged(QStringLiteral("Delivered record 00%1").arg(day == 14 ? 1 : 2)))
            << log.toStdString();
        ASSERT_TRUE(answered());
        EXPECT_EQ(count(expected), day == 14 ? 1 : 2) << log.toStdString();
    }
}

TEST_F(Service, AGroupScheduleCarriesTheGroupsFlag)
{
    message(QStringLiteral("g.rtf"));
    // A Daily group entry for group number 3 named Fire wardens.
    add(QStringLiteral("Daily"), QStringLiteral("08:15 AM"), QStringLiteral("g.rtf"), {}, {},
        QStringLiteral("Grp"), 3, QStringLiteral("Fire wardens"));
    start(local(2026, 12, 14, 8, 15).addSecs(-kLead));
    // The expected datagram carries a 32-character field, "oox" followed by 29 'o', between the
    // keyword and the sender.
    const QString expected =
        QStringLiteral("grp|oox") + QString(29, QLatin1Char('o')) + QStringLiteral("|admin|g.rtf");
    EXPECT_TRUE(waitFor([&] { return count(expected) == 1; }, 30000)) << log.toStdString();
}

TEST_F(Service, ARecordEditedWhileItRunsIsDeliveredAsEdited)
{
    message(QStringLiteral("old.rtf"));
    message(QStringLiteral("new.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("01:00 PM"), QStringLiteral("old.rtf"));
    // The record is due at 13:00, and the service starts ten real seconds before noon, well away
    // from it.
    start(local(2026, 12, 14, 12, 0).addSecs(-2 * kLead));
    // The service must be running before the edit, so it has to notice the change to the file
    // while it runs.
    ASSERT_TRUE(answered()) << log.toStdString();
    SchRec rec;
    ASSERT_FALSE(SchRecDsp(schFilePath(data), 1, rec));
    rec.Time = QStringLiteral("12:00 PM");
    rec.MsgFile = QStringLiteral("new.rtf");
    // Moves the record to noon with another message file. Only the edited form may arrive.
    ASSERT_FALSE(SchRecUpd(schFilePath(data), 1, rec));
    ASSERT_TRUE(answered());
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("usr|alice|admin|new.rtf")) == 1; }, 30000))
        << log.toStdString();
}

TEST_F(Service, AMissingMessageFileIsSkippedAndLogged)
{
    add(QStringLiteral("Daily"), QStringLiteral("12:00 PM"), QStringLiteral("gone.rtf"));
    start(local(2026, 12, 14, 12, 0).addSecs(-kLead));
    // The missing file is logged and no user datagram is sent at all.
    ASSERT_TRUE(logged(QStringLiteral("the message file gone.rtf is missing"))) << log.toStdString();
    ASSERT_TRUE(answered());
    EXPECT_EQ(received.filter(QStringLiteral("usr|")), QStringList{});
}

TEST_F(Service, OnlyTheNamedComputerDelivers)
{
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("12:00 PM"), QStringLiteral("a.rtf"));
    // Names another computer before the start, so this service must only log that it is not
    // delivering.
    setSchedulerPc(QStringLiteral("elsewhere"));
    start(local(2026, 12, 14, 12, 0).addSecs(-kLead));
    ASSERT_TRUE(logged(QStringLiteral("due check at 2026-12-14T12:00"))) << log.toStdString();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(received.filter(QStringLiteral("usr|")).isEmpty()) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("not delivering")));
}

TEST_F(Service, WhatFellDueWhileItWasDownIsDeliveredWithinTheGraceElseLogged)
{
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("12:00 PM"), QStringLiteral("a.rtf"));
    const struct
    {
        // Each case restarts this many minutes past noon. Five minutes late must still deliver and
        // fifteen must not, which places the service's grace between them.
        int restartMinute;
        bool delivered;
    } cases[] = {{5, true}, {15, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.restartMinute);
        stop();
        // Removes both the state folder and the delivered file, so each case starts with nothing
        // recorded as sent.
        QDir(state).removeRecursively();
        // What was delivered is also kept in the data folder.
        QFile::remove(delivered::deliveredFilePath(data));
        received.clear();
        // A run at 11:50 leaves a last check before noon. The restart then finds the noon
        // occurrence fell due while the service was down.
        start(local(2026, 12, 14, 11, 50));
        ASSERT_TRUE(answered()) << log.toStdString();
        start(local(2026, 12, 14, 12, c.restartMinute));
        ASSERT_TRUE(answered()) << log.toStdString();
        EXPECT_EQ(count(QStringLiteral("usr|alice|admin|a.rtf")), c.delivered ? 1 : 0) << log.toStdString();
        if (c.delivered) {
            EXPECT_FALSE(log.contains(QStringLiteral("Skipped record 001"))) << log.toStdString();
        } else {
            EXPECT_TRUE(logged(QStringLiteral("Skipped record 001"))) << log.toStdString();
        }
        // And not once more.
        start(local(2026, 12, 14, 12, c.restartMinute, 30));
        ASSERT_TRUE(answered());
        EXPECT_EQ(count(QStringLiteral("usr|alice|admin|a.rtf")), c.delivered ? 1 : 0);
    }
}

TEST_F(Service, ATimeTheClocksSkipIsDeliveredAtTheFirstMinuteAfterIt)
{
    ASSERT_EQ(qgetenv("TZ"), "Europe/Berlin");
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("02:30 AM"), QStringLiteral("a.rtf"));
    // 28 March 2027: 02:00 winter time is followed by 03:00 summer time.
    start(local(2027, 3, 28, 1, 59, 60 - kLead));
    // The delivery's log line may come after its datagram.
    ASSERT_TRUE(waitFor(
        [&] {
            // Both the datagram and a log line naming 03:00 CEST are required. They may arrive in
            // either order.
            return count(QStringLiteral("usr|alice|admin|a.rtf")) == 1 &&
                   log.contains(QStringLiteral("due 2027-03-28 03:00 CEST"));
        },
        30000))
        << log.toStdString();
}

TEST_F(Service, ATimeThatComesTwiceIsDeliveredOnce)
{
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("02:30 AM"), QStringLiteral("a.rtf"));
    // 31 October 2027: 02:30 comes at 00:30 and again at 01:30 UTC.
    const QDateTime first(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC);
    const QString expected = QStringLiteral("usr|alice|admin|a.rtf");
    // Two runs, each starting kLead seconds before one of the two instants that read 02:30 local.
    for (const QDateTime &at : {first, first.addSecs(3600)}) {
        // Converts the UTC instant to Berlin time for start, which measures the offset in local
        // time.
        start(at.addSecs(-kLead).toLocalTime());
        // Past the minute, whichever of the two instants the service takes for it.
        waitFor([] { return false; }, (kLead + 3) * 1000);
        ASSERT_TRUE(answered()) << log.toStdString();
    }
    // Across both runs the message was delivered once.
    EXPECT_EQ(count(expected), 1) << log.toStdString();
}

TEST_F(Service, ListsWhatIsDueInTheNextHours)
{
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("12:00 PM"), QStringLiteral("a.rtf"));
    add(QStringLiteral("Once"), QStringLiteral("09:00 AM"), QStringLiteral("a.rtf"),
        QStringLiteral("12/15/2026"));
    QProcess p;
    const qint64 offset = QDateTime::currentDateTime().secsTo(local(2026, 12, 14, 11, 0));
    // --list 48 prints what is due in the 48 hours from 11:00 on 14 December and exits, so no
    // terminate is needed.
    p.start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-scheduler"),
            {QStringLiteral("--config"), ini, QStringLiteral("--time-offset"), QString::number(offset),
             QStringLiteral("--list"), QStringLiteral("48")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Two noons of the Daily record and the Once at 09:00 on the 15th. They are listed by time,
    // not by record.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2026-12-14 12:00")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-12-15 09:00")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2026-12-15 12:00")));
}

} // namespace
