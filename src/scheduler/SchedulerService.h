#pragma once

#include "directory/Due.h"
#include "protocol/Endpoint.h"
#include "settings/StartUp.h"
#include "settings/Station.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;

Q_DECLARE_LOGGING_CATEGORY(lcScheduler)

namespace corvidel {

struct SchedulerOptions
{
    StartUpOptions startUp;
    qint64 graceSecs = 600; // what fell due while the service was down is still delivered
    QString stateFolder;    // where the ledger lives
};

// The scheduler service of one workstation. It sleeps until the next due minute (a realtime
// timer that also fires when the clock is set) or the next datagram on the port above the
// shared one; nothing polls. At each due check it re-reads [Scheduler] PcName and delivers
// only while that names this computer, so moving the setting never makes two services
// deliver. The schedule file is read again on a "sch" query, on a local change, and when its
// size or time stamp differ at a due check (a share reports no changes); each reading is a due
// check too, so a record for the running minute goes out in it. What it delivers is claimed
// in the data folder beside the schedule file and written to its own ledger before it is
// sent, so neither a restart nor a move to another host delivers it again.
class SchedulerService : public QObject
{
    Q_OBJECT

public:
    SchedulerService(Station &st, SchedulerOptions options, QObject *parent = nullptr);
    ~SchedulerService() override;

    // Settings, socket, ledger and the first due check; the exit status on failure, else 0.
    int start();
    // SIGHUP: settings, key and schedule read again.
    void reload();
    // SIGTERM: the ledger remembers how far it looked.
    void stop();

    // Reads settings and schedule only, for --list.
    static int list(Station &st, const StartUpOptions &options, int hours);

private:
    int loadSettings();
    void loadKey();
    void readSchedule(const QString &why);
    bool scheduleChanged() const;
    void watchSchedule();
    void dueCheck();
    // Keeps in `c` only what the data folder's record of deliveries lets this host claim;
    // whether the record holds them (else this host's ledger is all there is).
    bool claimShared(due::Check &c, const QDateTime &now);
    void deliver(const due::Occurrence &o);
    void arm();
    void onTimer();
    void onDatagram(const QByteArray &bytes);
    bool isSchedulerPc();

    Station &m_st;
    SchedulerOptions m_options;
    Endpoint m_endpoint;
    QString m_schPath;
    QString m_ledgerPath;
    QList<SchRecEntry> m_records;
    struct FileStamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp m_stamp;
    due::Ledger m_ledger;
    int m_timerFd = -1;
    QSocketNotifier *m_timerNotifier = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    int m_lastOwnership = -1; // whether the last check found this computer named, -1 before any
};

} // namespace corvidel
