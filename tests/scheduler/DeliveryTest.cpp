#include "TestSupport.h"
#include "directory/SchDelivered.h"
#include "directory/SchFile.h"
#include "platform/Identity.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Receiver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Scheduled messages from the real corvidel-scheduler to a real station, both as their own
// processes in the test's network namespace; the test listens on the shared port as a third
// party. The service's clock is shifted with --time-offset; the station's is the real one.
// The binary runs with TZ=Europe/Berlin, which its children inherit.
using namespace corvidel;
using corvidel::test::waitFor;
using corvidel::test::writeAll;

namespace {

constexpr quint16 kPort = 5891;
constexpr int kLead = 5; // real seconds from a service's start to its due minute

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A program of the test: its standard error gathered as it comes.
struct Running
{
    std::unique_ptr<QProcess> proc = std::make_unique<QProcess>();
    QString log;

    void start(const QString &exe, const QStringList &args, const QProcessEnvironment &env)
    {
        proc->setProcessEnvironment(env);
        QObject::connect(proc.get(), &QProcess::readyReadStandardError,
                         [this] { log += QString::fromLocal8Bit(proc->readAllStandardError()); });
        proc->start(exe, args);
        EXPECT_TRUE(proc->waitForStarted(10000));
    }
    void stop()
    {
        if (proc->state() == QProcess::NotRunning)
            return;
        proc->terminate();
        EXPECT_TRUE(proc->waitForFinished(20000));
        log += QString::fromLocal8Bit(proc->readAllStandardError());
    }
    int count(const QString &text) const { return int(log.count(text)); }
};

class Delivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/Messages"));
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        writeAll(ini, "[DataPath]\r\nPath=" + data.toLocal8Bit() + "\r\n");
        setSchedulerPc(host);
        ASSERT_TRUE(wire.bind(kPort));
        QObject::connect(&wire, &Endpoint::datagramReceived, [this](const QByteArray &b) {
            if (!b.isEmpty())
                heard << datagram::decode(b);
        });
    }

    void TearDown() override
    {
        for (auto &s : schedulers)
            s.second.stop();
        station.stop();
    }

    void setSchedulerPc(const QString &name)
    {
        writeAll(data + QStringLiteral("/CorvidelSys.ini"),
                 "[WinSock]\r\nPort=5891\r\n[Messages]\r\nShowRecent=true\r\n[Scheduler]\r\nPcName=" +
                     name.toLocal8Bit() + "\r\n");
    }

    void message(const QString &file) { writeAll(data + QStringLiteral("/Messages/") + file, "{\\rtf1 x}"); }

    void add(const QString &kind, const QString &time, const QString &file, const QString &date = {})
    {
        SchEntry e{kind, date, time, QStringLiteral("Usr"), QStringLiteral("admin"), file, {}};
        QList<int> recNos;
        ASSERT_FALSE(SchRecAdd(schFilePath(data), schRecordsForEntry(e, {{1, user}}), recNos));
    }

    // The station, offscreen, as the user the records address.
    void startStation()
    {
        const QString runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        station.start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel"), {QStringLiteral("--config"), ini}, env);
        // Its endpoint is bound once it has read its settings; a probe it ignores shows that.
        bool bound = false;
        for (int i = 0; i < 100 && !bound; ++i) {
            wire.send(QStringLiteral("usr|someone-else"));
            bound = waitFor([&] { return station.log.contains(QStringLiteral("too few fields")); }, 200);
        }
        ASSERT_TRUE(bound) << station.log.toStdString();
    }

    // A scheduler whose clock reads `now`; on host `name` (a UTS namespace of its own) unless it
    // is this computer's own name. Each host keeps its own ledger.
    Running &startScheduler(const QDateTime &now, const QString &name = {})
    {
        const QString hostName = name.isEmpty() ? host : name;
        Running &r = schedulers[hostName];
        r.stop();
        r = Running{};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STATE_DIRECTORY"), dir.filePath(QStringLiteral("state-") + hostName));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidel.scheduler.debug=true"));
        const QStringList args{QStringLiteral("--config"), ini, QStringLiteral("--time-offset"),
                               QString::number(QDateTime::currentDateTime().secsTo(now))};
        const QString exe = QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-scheduler");
        if (name.isEmpty())
            r.start(exe, args, env);
        else
            r.start(QStringLiteral("unshare"),
                    QStringList{QStringLiteral("--uts"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("hostname \"$0\" && exec \"$@\""), name, exe} +
                        args,
                    env);
        return r;
    }

    // Asks the scheduler on `name` to read the schedule, as the editor does when it closes, and
    // waits for its answer; what it sent before has arrived by then.
    bool query(const QString &name)
    {
        const QString q = QStringLiteral("sch|") + name;
        const int before = int(heard.count(q));
        for (int i = 0; i < 100; ++i) {
            wire.sendToSchedulerPort(q);
            if (waitFor([&] { return heard.count(q) > before; }, 200))
                return true;
        }
        return false;
    }

    std::string logs() const
    {
        QString out = QStringLiteral("station:\n") + station.log;
        for (const auto &s : schedulers)
            out += QStringLiteral("\nscheduler on %1:\n").arg(s.first) + s.second.log;
        return out.toStdString();
    }

    QTemporaryDir dir;
    QString data, ini;
    const QString host = modGeneral::GetComputer(Identity::fromSystem());
    const QString user = modGeneral::GetUser(Identity::fromSystem());
    Endpoint wire;
    QStringList heard;
    Running station;
    std::map<QString, Running> schedulers;
};

TEST_F(Delivery, ARepeatingScheduleOfAFileWithCapitalsIsShownEachTimeAndAnEchoOnce)
{
    message(QStringLiteral("FireDrill.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("12:00"), QStringLiteral("FireDrill.rtf"));
    startStation();
    const QString sent = QStringLiteral("usr|") + user + QStringLiteral("|admin|FireDrill.rtf");

    startScheduler(local(2026, 12, 14, 12, 0).addSecs(-kLead));
    ASSERT_TRUE(waitFor([&] { return heard.count(sent) == 1; }, 30000)) << logs();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    ASSERT_TRUE(waitFor([&] {
        return station.log.contains(QStringLiteral("message file firedrill.rtf shown"));
    })) << logs();
    EXPECT_TRUE(station.log.contains(QStringLiteral("found as FireDrill.rtf"))) << logs();
    EXPECT_EQ(station.count(QStringLiteral("new message firedrill.rtf")), 1) << logs();

    // The same datagram again at once, as a second interface or a relay hears it: listed once.
    wire.send(sent);
    ASSERT_TRUE(waitFor([&] { return station.log.contains(QStringLiteral("duplicate of firedrill.rtf")); }))
        << logs();

    // The next day's delivery, later than any echo: a new arrival, announced and shown.
    const qint64 wait = 1000 * (receive::DuplicateWindowSecs + 2) - sinceFirst.elapsed();
    startScheduler(local(2026, 12, 15, 12, 0).addMSecs(-qMax<qint64>(wait, kLead * 1000)));
    ASSERT_TRUE(waitFor([&] { return heard.count(sent) == 3; }, 60000)) << logs();
    ASSERT_TRUE(waitFor([&] { return station.count(QStringLiteral("new message firedrill.rtf")) == 2; }))
        << logs();
    EXPECT_TRUE(waitFor([&] {
        return station.count(QStringLiteral("message file firedrill.rtf shown")) == 2;
    })) << logs();
    EXPECT_FALSE(station.log.contains(QStringLiteral("firedrill.rtf not shown"))) << logs();
}

TEST_F(Delivery, AOnceRecordAddedDuringItsOwnMinuteIsDeliveredInIt)
{
    startStation();
    // Told by the editor's query, or noticed by the service itself (a local folder).
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told);
        const QString file = told ? QStringLiteral("told.rtf") : QStringLiteral("noticed.rtf");
        message(file);
        const QDateTime minute = local(2026, 12, told ? 14 : 15, 12, 0);
        startScheduler(minute.addSecs(20));
        ASSERT_TRUE(query(host)) << logs();
        add(QStringLiteral("Once"), QStringLiteral("12:00"), file,
            minute.date().toString(QStringLiteral("MM/dd/yyyy")));
        if (told) {
            ASSERT_TRUE(query(host));
        }
        const QString sent = QStringLiteral("usr|") + user + QStringLiteral("|admin|") + file;
        ASSERT_TRUE(waitFor([&] { return heard.count(sent) == 1; }, 20000)) << logs();
        EXPECT_TRUE(waitFor([&] { return station.count(QStringLiteral("new message ") + file) == 1; }))
            << logs();
    }
}

TEST_F(Delivery, AMovedSchedulerDoesNotDeliverAgainWhatTheFirstDelivered)
{
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--uts"), QStringLiteral("true")}) !=
        0) {
        GTEST_SKIP() << "cannot make a UTS namespace here";
    }
    message(QStringLiteral("a.rtf"));
    add(QStringLiteral("Daily"), QStringLiteral("12:00"), QStringLiteral("a.rtf"));
    const QString sent = QStringLiteral("usr|") + user + QStringLiteral("|admin|a.rtf");
    const QString first = QStringLiteral("sched-one"), second = QStringLiteral("sched-two");
    setSchedulerPc(first);
    // Both run; only the named one delivers. The second has looked at the schedule before the
    // minute, so its own ledger knows nothing of the delivery.
    startScheduler(local(2026, 12, 14, 11, 50), second);
    ASSERT_TRUE(query(second)) << logs();
    schedulers[second].stop();
    startScheduler(local(2026, 12, 14, 12, 0).addSecs(-kLead), first);
    ASSERT_TRUE(waitFor([&] { return heard.count(sent) == 1; }, 30000)) << logs();
    EXPECT_TRUE(QFile::exists(delivered::deliveredFilePath(data)));

    // [Scheduler] PcName moves within the catch-up time; the second host starts again.
    setSchedulerPc(second);
    startScheduler(local(2026, 12, 14, 12, 3), second);
    ASSERT_TRUE(query(second)) << logs();
    ASSERT_TRUE(query(first));
    EXPECT_EQ(heard.count(sent), 1) << logs();
    EXPECT_TRUE(schedulers[second].log.contains(QStringLiteral("Already delivered record 001"))) << logs();

    // The next day the second host delivers, and the first, named again, does not repeat it.
    startScheduler(local(2026, 12, 15, 12, 0).addSecs(-kLead), second);
    ASSERT_TRUE(waitFor([&] { return heard.count(sent) == 2; }, 30000)) << logs();
    schedulers[second].stop();
    setSchedulerPc(first);
    startScheduler(local(2026, 12, 15, 12, 4), first);
    ASSERT_TRUE(query(first)) << logs();
    EXPECT_EQ(heard.count(sent), 2) << logs();
}

} // namespace
