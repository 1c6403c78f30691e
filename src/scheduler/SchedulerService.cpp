/*
 * Runs the delivery scheduler. start loads the settings and signing key, listens on the port after
 * the station's, loads the ledger and arms a real-clock timerfd. Each due check runs on the timer,
 * a schedule change, a scheduler query datagram or reload. It rereads the schedule when its stamp
 * changed and asks due::check which occurrences to send or skip. It records them in the shared
 * delivered file and the ledger, sends one datagram for each, and rearms. Only the host named as
 * scheduler PC delivers; the others only move checkedUpTo forward. list prints the coming
 * occurrences without starting the service.
 */
#include "SchedulerService.h"

#include "LedgerFile.h"
#include "directory/SchDelivered.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/MessageFileName.h"
#include "protocol/Outgoing.h"
#include "settings/modCorvidel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcScheduler, "corvidel.scheduler", QtInfoMsg)

namespace corvidel {

namespace {

// Sleeps longer than this are cut, so that a changed time zone is noticed within the hour.
constexpr qint64 kLongestSleepMs = 3600 * 1000;

// Log text for one occurrence: the record's fields and its due time with the zone abbreviation.
QString describe(const due::Occurrence &o)
{
    const SchRec &r = o.entry.rec;
    return QStringLiteral("record %1 (%2 %3 to %4 %5, due %6)")
        .arg(r.Number, r.Schedule, r.Time, r.Type, r.SendTo,
             o.at.toString(QStringLiteral("yyyy-MM-dd HH:mm t")));
}

} // namespace

SchedulerService::SchedulerService(Station &st, SchedulerOptions options, QObject *parent)
    : QObject(parent), m_st(st), m_options(std::move(options))
{
    // From the moment start binds the endpoint, datagrams reach onDatagram.
    connect(&m_endpoint, &Endpoint::datagramReceived, this, &SchedulerService::onDatagram);
}

SchedulerService::~SchedulerService()
{
    // The descriptor stays -1 until start makes the timer, so it is closed only if made.
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

int SchedulerService::loadSettings()
{
    // A stop reason is logged and turned into a process exit code; the schedule path is set only
    // when the settings load.
    const StartUpOutcome out = loadStationSettings(m_st, m_options.startUp);
    if (out.stop != StartUpStop::None) {
        QString text = startUpMessage(out.stop);
        // An empty message stands for a missing data folder.
        if (text.isEmpty())
            text = QStringLiteral("The data folder %1 does not exist.").arg(m_st.gsDataPath);
        qCCritical(lcScheduler).noquote() << text;
        if (out.stop == StartUpStop::MissingLocalIni)
            qCCritical(lcScheduler).noquote() << "Looked for:" << out.searched.join(QStringLiteral(", "));
        if (out.fault)
            qCCritical(lcScheduler).noquote() << out.fault.description;
        return startUpExitCode(out.stop);
    }
    // Recomputed after every settings load, because it follows gsDataPath.
    m_schPath = schFilePath(m_st.gsDataPath);
    return 0;
}

void SchedulerService::loadKey()
{
    // Cleared first, so a missing or unreadable key file means unsigned deliveries, never
    // deliveries signed with a key loaded earlier.
    m_st.signingKey.reset();
    const QString path = signing::defaultKeyPath();
    if (!QFileInfo::exists(path))
        return;
    signing::KeyPair key;
    if (const Fault f = signing::loadKeyFile(path, key)) {
        qCWarning(lcScheduler).noquote() << "Deliveries go out unsigned:" << f.description;
        return;
    }
    m_st.signingKey = key;
}

int SchedulerService::start()
{
    // Order matters: the settings give the port and broadcast addresses, the key must be loaded
    // before any delivery, and the ledger before the first due check.
    if (const int code = loadSettings())
        return code;
    loadKey();
    m_endpoint.setBroadcastAddresses(m_st.broadcastAddresses);
    const quint16 port = portNumber(m_st.gsPort);
    // The service listens on the station port plus one, so port 5000 gives 5001. Port 65535 has no
    // next port and fails with exit code 6.
    if (port == 65535 || !m_endpoint.bind(quint16(port + 1))) {
        qCCritical(lcScheduler).noquote() << "Cannot listen on UDP port" << port + 1;
        return 6;
    }
    m_ledgerPath = ledger::ledgerPath(m_options.stateFolder);
    // load has already emptied the ledger, so without a checked time the first check starts from
    // now.
    if (const Fault f = ledger::load(m_ledgerPath, m_ledger))
        qCWarning(lcScheduler).noquote() << "Cannot read the ledger, starting afresh:" << f.description;

    // The real clock allows an absolute wall-clock due time to be set; non-blocking keeps
    // onTimer's read from stalling.
    m_timerFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd < 0) {
        qCCritical(lcScheduler).noquote() << "Cannot make a timer:" << Fault::fromErrno(errno).description;
        return 1;
    }
    // Fires when the timer expires or the clock is set, and calls onTimer.
    m_timerNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
    connect(m_timerNotifier, &QSocketNotifier::activated, this, &SchedulerService::onTimer);

    m_watcher = new QFileSystemWatcher(this);
    // A record may have been added for the minute that runs: each reading is also a due check.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        readSchedule(QStringLiteral("the file changed"));
        dueCheck();
    });
    // The folder watch catches a schedule file that did not exist before. The stamp comparison
    // keeps changes to other files in the folder from causing a reread.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (scheduleChanged()) {
            readSchedule(QStringLiteral("the file appeared"));
            dueCheck();
        }
    });
    // Runs after the watcher exists, because readSchedule also sets the watches.
    readSchedule(QStringLiteral("start"));
    qCInfo(lcScheduler).noquote() << QStringLiteral(
                                         "Listening on UDP port %1 as %2; the schedule is %3; the ledger %4")
                                         .arg(port + 1)
                                         .arg(m_st.gsComputerName, m_schPath, m_ledgerPath);
    // The first check also arms the timer.
    dueCheck();
    return 0;
}

void SchedulerService::reload()
{
    // The old port is kept so that the endpoint is rebound only when the setting changed. A failed
    // rebind here is logged, not fatal as in start.
    const quint16 oldPort = portNumber(m_st.gsPort);
    // If the settings fail to load, it returns without reloading the key or rereading the
    // schedule.
    if (loadSettings() != 0)
        return;
    loadKey();
    m_endpoint.setBroadcastAddresses(m_st.broadcastAddresses);
    const quint16 port = portNumber(m_st.gsPort);
    if (port != oldPort && (port == 65535 || !m_endpoint.bind(quint16(port + 1))))
        qCCritical(lcScheduler).noquote() << "Cannot listen on UDP port" << port + 1;
    readSchedule(QStringLiteral("reload"));
    dueCheck();
}

void SchedulerService::stop()
{
    // Records now as checked, so the next start looks only at what falls due after the stop.
    m_ledger.checkedUpTo = m_st.now();
    if (const Fault f = ledger::save(m_ledgerPath, m_ledger))
        qCWarning(lcScheduler).noquote() << "Cannot write the ledger:" << f.description;
}

namespace {

// When the path does not exist it returns a zeroed stat and sets exists to false.
struct stat statOf(const QString &path, bool &exists)
{
    struct stat sb
    {
    };
    exists = ::stat(QFile::encodeName(path).constData(), &sb) == 0;
    return sb;
}

} // namespace

// Compares existence, size, modification time in nanoseconds and inode with the stamp of the last
// read. An mtime of 10 s and 5 ns gives 10000000005. A file replaced by rename differs by inode
// even when its size and time match.
bool SchedulerService::scheduleChanged() const
{
    bool exists = false;
    const struct stat sb = statOf(m_schPath, exists);
    FileStamp now;
    if (exists)
        now = {true, qint64(sb.st_size), qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec,
               quint64(sb.st_ino)};
    return !(now == m_stamp);
}

void SchedulerService::readSchedule(const QString &why)
{
    bool exists = false;
    const struct stat sb = statOf(m_schPath, exists);
    // The stamp is taken before the read, so a write during the read differs at the next
    // comparison and causes a reread.
    m_stamp = {};
    if (exists)
        m_stamp = {true, qint64(sb.st_size), qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec,
                   quint64(sb.st_ino)};
    QList<SchRecEntry> records;
    // On a read failure the earlier records stay in use, and the new stamp stops the same broken
    // file from being reread until it changes again.
    if (const Fault f = SchRecLst(m_schPath, records)) {
        qCWarning(lcScheduler).noquote()
            << "Cannot read the schedule, keeping the last one read:" << f.description;
    } else {
        m_records = records;
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("Read %1 active schedules (%2)").arg(records.size()).arg(why);
    }
    watchSchedule();
}

void SchedulerService::watchSchedule()
{
    if (!m_watcher)
        return;
    // The file watch is removed and added again on each read, and only when the file exists, so a
    // replaced file is watched again under its path.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (m_stamp.exists)
        m_watcher->addPath(m_schPath);
    // The data folder is added only once; later calls leave that watch alone.
    if (m_watcher->directories().isEmpty() && QFileInfo(m_st.gsDataPath).isDir())
        m_watcher->addPath(m_st.gsDataPath);
}

bool SchedulerService::isSchedulerPc()
{
    // The setting is read again at each check, so the role can move without a restart. On a fault
    // the value already in gsSchedulerPc is used.
    if (const Fault f = modCorvidel::IniSchedulerPc(m_st, QStringLiteral("get")))
        qCWarning(lcScheduler).noquote() << "Cannot read [Scheduler] PcName:" << f.description;
    const QString named = m_st.gsSchedulerPc.trimmed();
    // An empty name means no host delivers. The names must match exactly, case included.
    const bool ours = !named.isEmpty() && named == m_st.gsComputerName;
    // Logs only when ownership flips, so each check does not repeat the line.
    if (int(ours) != m_lastOwnership) {
        if (ours)
            qCInfo(lcScheduler).noquote() << "This computer is the scheduler PC: delivering";
        else
            qCInfo(lcScheduler).noquote()
                << QStringLiteral("[Scheduler] PcName is \"%1\", this computer is \"%2\": not delivering")
                       .arg(named, m_st.gsComputerName);
        m_lastOwnership = int(ours);
    }
    return ours;
}

void SchedulerService::dueCheck()
{
    const QDateTime now = m_st.now();
    qCDebug(lcScheduler).noquote() << "due check at" << now.toString(Qt::ISODate);
    // Catches a change the watcher did not report.
    if (scheduleChanged())
        readSchedule(QStringLiteral("its size or time stamp changed"));
    // With no checked time (first run or unreadable ledger) the window starts at now, so nothing
    // earlier is delivered. With a ledger time of 09:00 and now 09:05, the window is 09:00–09:05.
    QDateTime since = m_ledger.checkedUpTo.isValid() ? m_ledger.checkedUpTo : now;
    if (now < since)
        since = now; // the clock was set back: the ledger keeps what is done from coming again
    if (isSchedulerPc()) {
        // graceSecs lets due::check decide which overdue occurrences still go out and which are
        // missed.
        due::Check c = due::check(m_records, m_ledger, since, now, m_options.graceSecs);
        // True when the delivered file in the data folder took the claim.
        const bool recorded = claimShared(c, now);
        for (const due::Occurrence &o : c.missed) {
            m_ledger.done.insert(o.key, o.day);
            qCWarning(lcScheduler).noquote()
                << "Skipped" << describe(o)
                << QStringLiteral(": it fell due more than %1 minutes before the "
                                  "service ran again")
                       .arg(m_options.graceSecs / 60);
        }
        // Remembered before it is sent: a crash in between loses a delivery, never repeats one.
        // Once the data folder holds it, this host's ledger is only a cache, written after.
        for (const due::Occurrence &o : c.deliver)
            m_ledger.done.insert(o.key, o.day);
        m_ledger.checkedUpTo = now;
        // Pruning by today's date keeps old keys from piling up in the ledger.
        m_ledger.prune(now.date());
        const auto save = [this] {
            if (const Fault f = ledger::save(m_ledgerPath, m_ledger))
                qCWarning(lcScheduler).noquote() << "Cannot write the ledger:" << f.description;
        };
        // Without the shared record, the ledger is saved before sending, so a crash loses a
        // delivery rather than repeating it. With the shared record, the ledger is saved after
        // sending.
        if (!recorded)
            save();
        for (const due::Occurrence &o : c.deliver)
            deliver(o);
        if (recorded)
            save();
    } else {
        // A host that does not deliver still advances checkedUpTo. When it takes the role later,
        // it starts from now instead of sending what fell due under another host.
        m_ledger.checkedUpTo = now;
        if (const Fault f = ledger::save(m_ledgerPath, m_ledger))
            qCWarning(lcScheduler).noquote() << "Cannot write the ledger:" << f.description;
    }
    // Every check ends by rearming for the next occurrence.
    arm();
}

bool SchedulerService::claimShared(due::Check &c, const QDateTime &now)
{
    // Nothing due or missed means no write to the shared file.
    if (c.deliver.isEmpty() && c.missed.isEmpty())
        return false;
    QList<due::Occurrence> already;
    if (const Fault f = delivered::claim(m_st.gsDataPath, c, m_st.gsComputerName, now, already)) {
        // Without the shared record this host's own ledger is all there is to go by.
        qCWarning(lcScheduler).noquote()
            << "Cannot record the deliveries in" << delivered::deliveredFilePath(m_st.gsDataPath)
            << ", going by this host's ledger alone:" << f.description;
        return false;
    }
    // Occurrences the data folder already lists go into this host's ledger as done.
    for (const due::Occurrence &o : already) {
        m_ledger.done.insert(o.key, o.day);
        qCInfo(lcScheduler).noquote() << "Already delivered" << describe(o) << ": the data folder says so";
    }
    return true;
}

void SchedulerService::deliver(const due::Occurrence &o)
{
    const SchRec &r = o.entry.rec;
    const QString file = r.MsgFile;
    // Found as a case-blind share finds it; the datagram names the record's file as it stands.
    if (!msgfile::isDeliverable(file)) {
        qCWarning(lcScheduler).noquote() << "Skipped" << describe(o) << ": no datagram can name the message file"
                                         << file;
        return;
    }
    const QString onDisk = msgfile::findCaseBlind(m_st.gsMsgPath, file);
    // Also skipped when the matching name is not a regular file, such as a directory.
    if (onDisk.isEmpty() || !QFileInfo(QDir(m_st.gsMsgPath).filePath(onDisk)).isFile()) {
        qCWarning(lcScheduler).noquote() << "Skipped" << describe(o) << ": the message file" << file
                                         << "is missing from" << m_st.gsMsgPath;
        return;
    }
    datagram::Built built;
    if (r.Type == QLatin1String("Usr")) {
        built = datagram::usr(r.SendTo, r.SentBy, file);
    } else if (r.Type == QLatin1String("Grp")) {
        bool ok = false;
        const int group = r.RecipientNo.toInt(&ok);
        // Valid groups run from 1 to GroupFlagCount. A non-number or out-of-range value becomes a
        // fault, and the occurrence, already marked done, is skipped.
        if (!ok || group < 1 || group > datagram::GroupFlagCount) {
            built.fault = {errnum::SubscriptOutOfRange,
                           QStringLiteral("no group number %1").arg(r.RecipientNo)};
        } else {
            // One flag per group, 'x' for the chosen one and 'o' for the rest. With a count of 5,
            // group 3 gives "ooxoo".
            QString flags(datagram::GroupFlagCount, QLatin1Char('o'));
            flags[group - 1] = QLatin1Char('x');
            built = datagram::grp(flags, r.SentBy, file);
        }
    } else {
        built.fault = {errnum::TypeMismatch, QStringLiteral("unknown recipient kind \"%1\"").arg(r.Type)};
    }
    if (!built) {
        qCWarning(lcScheduler).noquote() << "Skipped" << describe(o) << ":" << built.fault.description;
        return;
    }
    const quint16 port = portNumber(m_st.gsPort);
    // Sent to the station port, not the one the service listens on. A failed send is only logged;
    // the occurrence stays done.
    if (m_endpoint.sendToPort(signForSending(m_st, built.text), port))
        qCInfo(lcScheduler).noquote() << "Delivered" << describe(o) << ":" << built.text;
    else
        qCWarning(lcScheduler).noquote() << "Could not send" << describe(o);
}

void SchedulerService::arm()
{
    if (m_timerFd < 0)
        return;
    const QDateTime now = m_st.now();
    // Invalid when nothing is scheduled, which gives the longest sleep.
    const QDateTime next = due::next(m_records, now);
    qint64 waitMs = next.isValid() ? now.msecsTo(next) : kLongestSleepMs;
    // An occurrence already past gives 0 and fires at once; longer waits are cut to an hour.
    waitMs = std::clamp<qint64>(waitMs, 0, kLongestSleepMs);
    // The timer runs on the real clock; the service's own clock may be shifted for tests.
    const qint64 offsetMs = now.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    // If the service clock runs 60000 ms ahead, the offset is 60000 and the expiry is moved back
    // onto the real clock.
    const qint64 at = now.toMSecsSinceEpoch() + waitMs - offsetMs;
    itimerspec due{};
    due.it_value.tv_sec = at / 1000;
    // at % 1000 runs from 0 to 999, so tv_nsec stays below one second and is never zero.
    due.it_value.tv_nsec = (at % 1000) * 1000000 + 1; // never zero, which would disarm it
    // TFD_TIMER_CANCEL_ON_SET makes the read fail with ECANCELED when the clock is set, which
    // wakes onTimer at once.
    if (::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr) != 0)
        qCCritical(lcScheduler).noquote() << "Cannot set the timer:" << Fault::fromErrno(errno).description;
}

void SchedulerService::onTimer()
{
    quint64 expirations = 0;
    // ECANCELED: the clock was set; the check looks at what the new time makes due.
    if (::read(m_timerFd, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
        return;
    dueCheck();
}

void SchedulerService::onDatagram(const QByteArray &bytes)
{
    const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);
    // A datagram that is not a well-formed Sch, or that names another scheduler PC, is dropped
    // without an answer.
    if (d.command() != Command::Sch || d.checkFields())
        return;
    if (d.schedulerPc() != m_st.gsComputerName)
        return;
    // Reads and checks before answering, so a record just added is seen at once.
    readSchedule(QStringLiteral("the scheduler query"));
    dueCheck();
    // The answer goes to the station port, not the service's own.
    const datagram::Built answer = datagram::sch(m_st.gsComputerName);
    if (answer)
        m_endpoint.sendToPort(answer.text, portNumber(m_st.gsPort));
}

// Loads settings into st and prints one line for each occurrence in the coming hours. It never
// touches the ledger, timer or endpoint.
int SchedulerService::list(Station &st, const StartUpOptions &options, int hours)
{
    const StartUpOutcome out = loadStationSettings(st, options);
    if (out.stop != StartUpStop::None) {
        const QString text = startUpMessage(out.stop);
        std::fprintf(stderr, "%s\n",
                     qPrintable(text.isEmpty() ? QStringLiteral("The data folder does not exist.") : text));
        return startUpExitCode(out.stop);
    }
    QList<SchRecEntry> records;
    if (const Fault f = SchRecLst(schFilePath(st.gsDataPath), records)) {
        std::fprintf(stderr, "%s\n", qPrintable(f.description));
        return 1;
    }
    const QDateTime now = st.now();
    // With hours 24 the window runs from now to 86400 s later; the qint64 cast keeps a large hour
    // count from overflowing int.
    for (const due::Occurrence &o : due::between(records, now, now.addSecs(qint64(hours) * 3600))) {
        const SchRec &r = o.entry.rec;
        std::printf("%s  %-5s  record %s  %s %s (%s)  from %s  %s\n",
                    qPrintable(o.at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                    qPrintable(o.at.toString(QStringLiteral("t"))), qPrintable(r.Number), qPrintable(r.Type),
                    qPrintable(r.SendTo), qPrintable(r.RecipientNo), qPrintable(r.SentBy),
                    qPrintable(r.MsgFile));
    }
    return 0;
}

} // namespace corvidel
