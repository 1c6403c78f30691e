#include "StationTray.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace corvidel {

StationTray::StationTray(QObject *parent)
    : QObject(parent), m_available([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                            QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            if (m_shown)
                create();
            checkTray();
        });
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(this);
}

StationTray::~StationTray()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    remove();
}

bool StationTray::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // xcb_generic_event_t begins with its response type; 33 is XCB_CLIENT_MESSAGE.
    constexpr quint8 clientMessage = 33;
    if (eventType == "xcb_generic_event_t" &&
        (static_cast<const quint8 *>(message)[0] & 0x7f) == clientMessage && !m_checkQueued) {
        m_checkQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_checkQueued = false;
            checkTray();
        });
    }
    return false;
}

void StationTray::checkTray()
{
    const bool now = isAvailable();
    const bool appeared = now && !m_hadTray;
    m_hadTray = now;
    if (appeared) {
        if (m_shown)
            create();
        Q_EMIT trayAppeared();
    }
}

void StationTray::setMenuMaker(std::function<QMenu *()> make)
{
    m_makeMenu = std::move(make);
    if (m_menu || !isEmbedded())
        makeMenu();
}

void StationTray::makeMenu()
{
    if (!m_makeMenu)
        return;
    m_menu = m_makeMenu();
    if (m_tray)
        m_tray->setContextMenu(m_menu);
}

bool StationTray::isEmbedded() const
{
    if (!m_tray || !m_tray->isVisible())
        return false;
    // Qt's XEmbed icon is a top-level widget of this private class; a Qt that made it otherwise
    // only costs the menu being made ahead.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return w->inherits("QSystemTrayIconSys"); });
}

void StationTray::create()
{
    delete m_tray;
    m_tray = new QSystemTrayIcon(m_icon, this);
    m_tray->setToolTip(m_tip);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only the left button counts; the right button only opens the menu.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT leftClicked();
        // The first right click on an XEmbed icon: Qt found no menu to show, so it is made and
        // shown here, at the pointer as Qt would; later clicks find it.
        if (reason == QSystemTrayIcon::Context && !m_menu && m_makeMenu) {
            makeMenu();
            if (m_menu)
                m_menu->popup(QCursor::pos());
        }
    });
    m_tray->show();
    if (m_menu)
        m_tray->setContextMenu(m_menu);
    else if (m_makeMenu && !isEmbedded())
        makeMenu();
}

void StationTray::show(const QIcon &icon, const QString &tip)
{
    remove();
    m_icon = icon;
    m_tip = tip;
    m_shown = true;
    m_blinkedOff = false;
    m_hadTray = isAvailable();
    create();
}

void StationTray::remove()
{
    if (m_tray)
        m_tray->hide();
    delete m_tray;
    m_tray = nullptr;
    m_shown = false;
}

void StationTray::blink()
{
    if (!m_tray)
        return;
    m_blinkedOff = !m_blinkedOff;
    if (m_blinkedOff) {
        QPixmap blank(32, 32);
        blank.fill(Qt::transparent);
        m_tray->setIcon(QIcon(blank));
    } else {
        m_tray->setIcon(m_icon);
    }
}

void StationTray::stopBlinking()
{
    if (m_blinkedOff && m_tray)
        m_tray->setIcon(m_icon);
    m_blinkedOff = false;
}

} // namespace corvidel
