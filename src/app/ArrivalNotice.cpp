/*
 * Shows one desktop notification at a time through the freedesktop notification service on the
 * session D-Bus. show() sends Notify with the id of the notification shown before, so the server
 * replaces that one instead of adding another, and it stores the id the server answers with. The
 * three server signals are connected on the first show() and matched against that id. An
 * activation token that comes before an action is kept and handed out with openRequested. close(),
 * an action, or a closing by the server sets the id back to 0, which means none is shown.
 */
#include "ArrivalNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace corvidel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

ArrivalNotice::ArrivalNotice(QObject *parent) : QObject(parent) {}

QString ArrivalNotice::firstLines(const QString &text)
{
    // At most four non-blank lines, each trimmed, and at most 300 characters. For example, "a\n\n
    // b  \nc" gives "a\nb\nc", and a 400-character body keeps 299 characters plus the character
    // 0x2026, 300 in all.
    constexpr int maxLines = 4;
    constexpr int maxChars = 300;
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        lines << t;
        if (lines.size() == maxLines)
            break;
    }
    QString body = lines.join(QLatin1Char('\n'));
    if (body.size() > maxChars)
        body = body.left(maxChars - 1) + QChar(0x2026);
    return body;
}

void ArrivalNotice::show(const QString &summary, const QString &body, bool critical)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, nothing is shown and nothing is reported.
    if (!bus.isConnected())
        return;
    if (!m_connected) {
        // Signals of every client's notifications come here: each is matched on the id.
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                    SLOT(onActivationToken(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint, uint)));
        m_connected = true;
    }
    QVariantMap hints;
    // The specification's urgency is a byte, so it is sent as a uchar: 2 asks for critical, 1 for
    // normal.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(critical ? 2 : 1)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("corvidel"));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Servers may read the body as markup: what came from the network is escaped. A timeout of
    // 0 keeps the notification until the user acts on it.
    call << QStringLiteral("Corvidel") << m_id << QStringLiteral("mail-message-new") << summary.toHtmlEscaped()
         << body.toHtmlEscaped()
         << QStringList{QStringLiteral("default"), tr("Open"), QStringLiteral("open"), tr("Open"),
                        QStringLiteral("dismiss"), tr("Dismiss")}
         << hints << int(0);
    // Sent asynchronously: show() returns at once, and m_id changes only when a valid reply
    // arrives. An error reply leaves m_id as it was.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isValid())
            m_id = reply.value();
        w->deleteLater();
    });
}

void ArrivalNotice::close()
{
    if (!m_id)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << m_id;
    // The id is forgotten at once, so any signals the server still sends for it are ignored.
    bus.asyncCall(call);
    m_id = 0;
}

void ArrivalNotice::onActivationToken(uint id, const QString &token)
{
    // Sent just before ActionInvoked.
    if (id == m_id)
        m_token = token;
}

void ArrivalNotice::onActionInvoked(uint id, const QString &action)
{
    if (!m_id || id != m_id)
        return;
    // The token is taken, not copied: a later action on a notification that sent no token gets an
    // empty one.
    const QString token = std::exchange(m_token, QString());
    if (action == QLatin1String("open") || action == QLatin1String("default"))
        Q_EMIT openRequested(token);
    // The server closes it after an action; it is not ours to close again.
    m_id = 0;
}

void ArrivalNotice::onClosed(uint id, uint)
{
    if (id == m_id) {
        m_id = 0;
        m_token.clear();
    }
}

} // namespace corvidel
