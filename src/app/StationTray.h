#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;

namespace corvidel {

// The station's tray icon. Qt picks a StatusNotifier host only if one exists when the icon is
// made, so the icon is made again whenever such a host appears. Whether there is a tray at
// all is asked of `available`, which tests replace.
class StationTray : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit StationTray(QObject *parent = nullptr);
    ~StationTray() override;

    void setAvailability(std::function<bool()> available) { m_available = std::move(available); }
    bool isAvailable() const { return m_available(); }

    // Removes the icon, then shows it with this picture and tip.
    void show(const QIcon &icon, const QString &tip);
    void remove();
    bool isShown() const { return m_shown; }
    QString toolTip() const { return m_tip; }
    QIcon icon() const { return m_icon; }
    QSystemTrayIcon *systemTrayIcon() const { return m_tray; }

    // Blinking while a message waits: every call swaps the picture and its blank.
    void blink();
    void stopBlinking();
    bool isBlinkedOff() const { return m_blinkedOff; }

    // The right button's menu, made by `make` (not owned; kept when the icon is made again).
    // An XEmbed tray, where Qt shows the menu itself, has it made on the first right click:
    // a station nobody right-clicks builds none. Any other has it made at once (a
    // StatusNotifier host reads it ahead), and so does a menu made before.
    void setMenuMaker(std::function<QMenu *()> make);

    // An X11 tray announces itself to the screen with a client message: each one has the
    // tray looked at again, after Qt has taken note of it.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void leftClicked();
    // A tray host came up while there was none.
    void trayAppeared();

private:
    void create();
    void checkTray();
    // Whether Qt shows the icon as an XEmbed widget of its own, which asks for no menu ahead.
    bool isEmbedded() const;
    void makeMenu();

    std::function<bool()> m_available;
    QSystemTrayIcon *m_tray = nullptr;
    QDBusServiceWatcher *m_watcher = nullptr;
    QIcon m_icon;
    QString m_tip;
    bool m_shown = false;
    bool m_blinkedOff = false;
    bool m_hadTray = false;
    bool m_checkQueued = false;
    QPointer<QMenu> m_menu;
    std::function<QMenu *()> m_makeMenu;
};

} // namespace corvidel
