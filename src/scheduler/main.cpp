/*
 * Parses the scheduler's command line, builds a Station whose clock can be shifted by
 * --time-offset, and then either prints the coming deliveries with --list or runs a
 * SchedulerService until a signal ends it. SIGTERM, SIGINT and SIGHUP are blocked first and later
 * read from a signalfd that the event loop watches. A hang-up makes the service read everything
 * again, and the other two signals stop it and quit. Bad option values show the help and exit with
 * status 2, and a nonzero status from start becomes the exit status.
 */
#include "LedgerFile.h"
#include "SchedulerService.h"
#include "platform/MessageBox.h"
#include "platform/Translations.h"
#include "platform/modGeneral.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Blocked before Qt starts any thread, so that only the signal descriptor sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    // Blocking is required for signalfd: a signal that is not blocked would take its default
    // action, which ends the process, instead of waiting on the descriptor. Threads created later
    // inherit this mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidel-scheduler"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(CORVIDEL_VERSION_MAJOR)
                                                .arg(CORVIDEL_VERSION_MINOR)
                                                .arg(CORVIDEL_VERSION_PATCH));
    corvidel::installTranslations(app,
                                  corvidel::modGeneral::GetAppPath(QCoreApplication::applicationDirPath()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Scheduler",
        "Corvidel scheduler service: answers the scheduler query and delivers scheduled messages."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption config{QStringLiteral("config"),
                                    QCoreApplication::translate("Scheduler", "Use this local Corvidel.ini."),
                                    QCoreApplication::translate("Scheduler", "file")};
    const QCommandLineOption list{
        QStringLiteral("list"),
        QCoreApplication::translate(
            "Scheduler", "Print the deliveries due in the next HOURS (24 unless given) and exit.")};
    const QCommandLineOption catchUp{
        QStringLiteral("catch-up"),
        QCoreApplication::translate(
            "Scheduler", "After a restart, still deliver what fell due up to this many minutes ago (10)."),
        QCoreApplication::translate("Scheduler", "minutes"), QStringLiteral("10")};
    const QCommandLineOption timeOffset{
        QStringLiteral("time-offset"),
        QCoreApplication::translate(
            "Scheduler", "For tests: run the service's clock this many seconds ahead (negative: behind)."),
        QCoreApplication::translate("Scheduler", "seconds"), QStringLiteral("0")};
    parser.addOptions({config, list, catchUp, timeOffset});
    parser.addPositionalArgument(
        QCoreApplication::translate("Scheduler", "hours"),
        QCoreApplication::translate("Scheduler", "With --list: how many hours ahead."),
        QCoreApplication::translate("Scheduler", "[HOURS]"));
    parser.process(app);

    bool ok = false;
    // The default "0" always parses, so only a value given that is not a whole number reaches
    // showHelp.
    const qint64 offset = parser.value(timeOffset).toLongLong(&ok);
    if (!ok)
        parser.showHelp(2);
    const qint64 grace = parser.value(catchUp).toLongLong(&ok);
    // Minutes here, seconds in SchedulerOptions: the default 10 becomes 10 * 60 = 600 at the
    // construction below, which matches graceSecs' own default.
    if (!ok || grace < 0)
        parser.showHelp(2);

    corvidel::ConsoleMessageBox box;
    corvidel::Station station(box, corvidel::Identity::fromSystem(),
                              [offset] { return QDateTime::currentDateTime().addSecs(offset); });
    const corvidel::StartUpOptions startUp{parser.value(config), QCoreApplication::applicationDirPath()};

    if (parser.isSet(list)) {
        int hours = 24;
        if (!parser.positionalArguments().isEmpty()) {
            // Only the first positional argument is read. It must be a whole number of at least 1,
            // or the help is shown with status 2.
            hours = parser.positionalArguments().constFirst().toInt(&ok);
            if (!ok || hours < 1)
                parser.showHelp(2);
        }
        return corvidel::SchedulerService::list(station, startUp, hours);
    }

    corvidel::SchedulerService service(station, {startUp, grace * 60, corvidel::ledger::stateFolder()});
    // The same signal set that was blocked above. Nonblocking, so the read loop below ends when
    // the descriptor is drained instead of stalling the event loop.
    const int sigFd = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sigFd < 0) {
        std::perror("corvidel-scheduler: signalfd");
        return 1;
    }
    QSocketNotifier sigNotifier(sigFd, QSocketNotifier::Read);
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info{};
        // More than one signal may be waiting when the notifier fires, so reads continue until a
        // full siginfo record is no longer returned.
        while (::read(sigFd, &info, sizeof info) == sizeof info) {
            if (info.ssi_signo == SIGHUP) {
                qCInfo(lcScheduler) << "SIGHUP: reading everything again";
                service.reload();
            } else {
                qCInfo(lcScheduler) << "Ending on signal" << info.ssi_signo;
                // stop runs before quit so the ledger records how far it looked before the event
                // loop ends.
                service.stop();
                QCoreApplication::quit();
            }
        }
    });
    // Signals that arrive while start runs stay pending on the descriptor and are handled once
    // exec runs.
    if (const int code = service.start())
        return code;
    return QCoreApplication::exec();
}
