/*
 * Asks systemd-logind, over the system D-Bus, to end this user's graphical session, restart or
 * halt, and starts detached programs from a command line. Every logind call is asynchronous:
 * callLogind sends it and returns at once, and when the reply arrives it logs a refusal or hands
 * the reply on. Log-off chains three calls: GetUser for this uid, that user's Display property,
 * then Terminate on the session found. The outcome only reaches the log, so the log-off, restart
 * and shutdown calls return nothing.
 */
#include "Session.h"

#include "ErrorReport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDBusArgument>
#include <QProcess>

#include <unistd.h>

namespace corvidel::modGeneral {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// Sends the call and logs how it ended; `then` gets the reply when it succeeded.
void callLogind(const QDBusMessage &call, const QString &what, std::function<void(const QDBusMessage &)> then = {})
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCWarning(lcCorvidel).noquote() << what << "not done: no system bus";
        return;
    }
    // The watcher has no parent and frees itself through deleteLater in its own finished handler.
    // `what` and `then` are captured by value because this function has returned long before the
    // reply arrives.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, what, then = std::move(then)] {
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         if (reply.type() == QDBusMessage::ErrorMessage) {
                             qCWarning(lcCorvidel).noquote()
                                 << what << "refused:" << reply.errorName() << reply.errorMessage();
                             return;
                         }
                         if (then)
                             then(reply);
                         else
                             qCInfo(lcCorvidel).noquote() << what << "asked of logind";
                     });
}

void managerCall(const QString &method, const QString &what)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, method);
    call << false; // not interactive: nobody is asked
    callLogind(call, what);
}

} // namespace

void WinLogOffForce()
{
    QDBusMessage getUser = QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("GetUser"));
    getUser << uint(::getuid());
    // Each step runs only inside the previous step's success callback, so a refusal at any step is
    // logged under "log-off" and stops the chain.
    callLogind(getUser, QStringLiteral("log-off"), [](const QDBusMessage &reply) {
        const QString userPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
        QDBusMessage get = QDBusMessage::createMethodCall(kLogind, userPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.login1.User") << QStringLiteral("Display");
        callLogind(get, QStringLiteral("log-off"), [](const QDBusMessage &reply) {
            // Display is (so): the session's id and object path.
            const QDBusArgument arg = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
            QString id;
            QDBusObjectPath session;
            arg.beginStructure();
            arg >> id >> session;
            arg.endStructure();
            // An empty id or the root path "/" is treated as having no graphical session, so
            // nothing is terminated.
            if (id.isEmpty() || session.path() == QLatin1String("/")) {
                qCWarning(lcCorvidel) << "log-off not done: this user has no graphical session";
                return;
            }
            callLogind(QDBusMessage::createMethodCall(kLogind, session.path(), QStringLiteral("org.freedesktop.login1.Session"),
                                                      QStringLiteral("Terminate")),
                       QStringLiteral("log-off of session ") + id);
        });
    });
}

void WinRebootForce()
{
    // The false argument added by managerCall means logind asks nobody, and without authorization
    // it refuses; callLogind logs that refusal.
    managerCall(QStringLiteral("Reboot"), QStringLiteral("restart"));
}

void WinShutDownForce()
{
    // This calls logind's Halt method, not PowerOff.
    managerCall(QStringLiteral("Halt"), QStringLiteral("shutdown"));
}

Fault ShellA(const QString &commandLine)
{
    // Shell-like quoting applies: a command line such as a "b c" gives the program a and the
    // single argument b c.
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return {errnum::FileNotFound, QStringLiteral("File not found")};
    const QString program = args.takeFirst();
    // Every failure to start is reported as FileNotFound, whatever the cause; the default Fault
    // returned below means success.
    if (!QProcess::startDetached(program, args))
        return {errnum::FileNotFound, QStringLiteral("File not found: %1").arg(program)};
    return {};
}

} // namespace corvidel::modGeneral
