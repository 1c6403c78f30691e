#include "Activation.h"

#include "platform/ErrorReport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace corvidel {

namespace {

constexpr int kAnswerWaitMs = 2000;
// RequestName's flag and answers, as the bus daemon numbers them.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

} // namespace

ApplicationObject::ApplicationObject(std::function<void()> onActivate, QObject *parent)
    : QObject(parent), m_onActivate(std::move(onActivate))
{}

void ApplicationObject::Activate(const QVariantMap &)
{
    if (m_onActivate)
        m_onActivate();
}

void ApplicationObject::Open(const QStringList &, const QVariantMap &platformData)
{
    // The station opens no files: it comes up as on Activate.
    Activate(platformData);
}

void ApplicationObject::ActivateAction(const QString &, const QVariantList &, const QVariantMap &)
{
    // It offers no actions.
}

bool publishApplication(QObject *parent, std::function<void()> onActivate)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto *object = new ApplicationObject(std::move(onActivate), parent);
    if (!bus.registerObject(QLatin1String(ApplicationPath), object, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcCorvidel).noquote() << "Could not offer" << ApplicationPath << "on the session bus";
        delete object;
        return false;
    }
    // The name is asked for without waiting on the bus: start-up goes on meanwhile, and a
    // refusal is logged and the object withdrawn when the answer comes.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << QLatin1String(ApplicationService) << kDoNotQueue;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), object);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, object, [object](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (!reply.isError() && (reply.value() == kPrimaryOwner || reply.value() == kAlreadyOwner))
                return;
            qCWarning(lcCorvidel).noquote()
                << "Could not take the name" << ApplicationService << "on the session bus:"
                << (reply.isError() ? reply.error().message() : QStringLiteral("it is taken"));
            QDBusConnection::sessionBus().unregisterObject(QLatin1String(ApplicationPath));
            object->deleteLater();
        });
    return true;
}

bool activateRunningStation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(ApplicationService), QLatin1String(ApplicationPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    call << QVariantMap();
    // Never starts a station through the bus: only a running one answers.
    call.setAutoStartService(false);
    const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerWaitMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace corvidel
