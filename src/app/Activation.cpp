#include "Activation.h"

#include "platform/ErrorReport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace corvidel {

namespace {

constexpr int kAnswerWaitMs = 2000;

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
    if (!bus.registerObject(QLatin1String(ApplicationPath), object, QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QLatin1String(ApplicationService))) {
        qCWarning(lcCorvidel).noquote() << "Could not take the name" << ApplicationService
                                        << "on the session bus:" << bus.lastError().message();
        bus.unregisterObject(QLatin1String(ApplicationPath));
        delete object;
        return false;
    }
    return true;
}

bool activateRunningStation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(ApplicationService), QLatin1String(ApplicationPath),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("Activate"));
    call << QVariantMap();
    // Never starts a station through the bus: only a running one answers.
    call.setAutoStartService(false);
    const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerWaitMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace corvidel
