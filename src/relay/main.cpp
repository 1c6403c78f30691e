/*
 * Runs the relay as a console program: it parses the command line, builds a Station and
 * RelayOptions, and either runs the one-shot --check or starts the relay and the event loop.
 * SIGTERM and SIGINT are blocked at the very start and later read from a signalfd inside the event
 * loop, so ending goes through QCoreApplication::quit instead of an asynchronous handler.
 */
#include "Relay.h"
#include "platform/MessageBox.h"
#include "platform/Translations.h"
#include "platform/modGeneral.h"
#include "settings/Station.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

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
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A broker that closes the connection must not end the program through a write.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidel-relay"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(CORVIDEL_VERSION_MAJOR)
                                                .arg(CORVIDEL_VERSION_MINOR)
                                                .arg(CORVIDEL_VERSION_PATCH));
    corvidel::installTranslations(app,
                                  corvidel::modGeneral::GetAppPath(QCoreApplication::applicationDirPath()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Relay",
        "Corvidel relay: carries the datagrams of this subnet to other subnets and offices through an "
        "MQTT broker, and theirs to this one."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption config{QStringLiteral("config"),
                                    QCoreApplication::translate("Relay", "Use this local Corvidel.ini."),
                                    QCoreApplication::translate("Relay", "file")};
    const QCommandLineOption secrets{
        QStringLiteral("secrets"),
        QCoreApplication::translate("Relay", "Read the broker's login and certificates from this file."),
        QCoreApplication::translate("Relay", "file")};
    const QCommandLineOption allowPlain{
        QStringLiteral("allow-plaintext"),
        QCoreApplication::translate("Relay",
                                    "Allow a plain-text connection to a broker outside this machine.")};
    const QCommandLineOption check{
        QStringLiteral("check"),
        QCoreApplication::translate("Relay",
                                    "Connect, subscribe, publish a probe, say what works and exit.")};
    const QCommandLineOption retry{QStringLiteral("retry-ms"),
                                   QCoreApplication::translate("Relay",
                                                               "For tests: the first delay before "
                                                               "connecting again, in milliseconds (1000)."),
                                   QCoreApplication::translate("Relay", "ms"), QStringLiteral("1000")};
    parser.addOptions({config, secrets, allowPlain, check, retry});
    parser.process(app);
    bool ok = false;
    // --retry-ms must be a whole number of at least 10; anything else, such as "abc" or "5",
    // prints the help and exits with status 2.
    const int retryMs = parser.value(retry).toInt(&ok);
    if (!ok || retryMs < 10)
        parser.showHelp(2);

    corvidel::ConsoleMessageBox box;
    corvidel::Station station(box);
    corvidel::relay::RelayOptions options;
    options.startUp = {parser.value(config), QCoreApplication::applicationDirPath()};
    options.secretsFile = parser.value(secrets);
    options.allowPlainText = parser.isSet(allowPlain);
    options.retryFirstMs = retryMs;
    // The largest delay never drops below the first: --retry-ms 200 gives 200 and 60000,
    // --retry-ms 90000 gives 90000 for both.
    options.retryMaxMs = std::max(retryMs, 60000);
    corvidel::relay::Relay relay(station, options);

    // --check returns before the signal descriptor exists, so its exit status is that of check
    // alone.
    if (parser.isSet(check)) {
        QTextStream out(stdout);
        return relay.check(out);
    }

    // The descriptor takes the set blocked at the start, so SIGTERM and SIGINT wait here as
    // readable records instead of ending the process.
    const int sigFd = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sigFd < 0) {
        std::perror("corvidel-relay: signalfd");
        return 1;
    }
    QSocketNotifier sigNotifier(sigFd, QSocketNotifier::Read);
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info{};
        // The descriptor is non-blocking, so the loop drains every pending signal and stops when
        // read returns less than a whole record; each signal asks the event loop to quit.
        while (::read(sigFd, &info, sizeof info) == sizeof info) {
            qCInfo(lcRelay) << "Ending on signal" << info.ssi_signo;
            QCoreApplication::quit();
        }
    });
    // A nonzero status from start ends the program before the event loop runs.
    if (const int code = relay.start())
        return code;
    return QCoreApplication::exec();
}
