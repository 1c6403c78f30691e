#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace corvidel {

// The running station on the session bus as org.corvidel.Corvidel, with the freedesktop
// Application interface: starting the program again (from the menu, say) brings up the running
// station's window instead of a second copy.
inline constexpr char ApplicationService[] = "org.corvidel.Corvidel";
inline constexpr char ApplicationPath[] = "/org/corvidel/Corvidel";

class ApplicationObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationObject(std::function<void()> onActivate, QObject *parent);

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    Q_SCRIPTABLE void ActivateAction(const QString &name, const QVariantList &parameter,
                                     const QVariantMap &platformData);

private:
    std::function<void()> m_onActivate;
};

// Puts the station on the session bus; false (nothing changes) without a session bus. The name
// is asked for without waiting: when it turns out to be taken, that is logged and the object
// withdrawn.
bool publishApplication(QObject *parent, std::function<void()> onActivate);
// Asks the running station to come up; true when it answered within two seconds.
bool activateRunningStation();

} // namespace corvidel
