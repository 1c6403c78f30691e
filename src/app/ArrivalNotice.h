#pragma once

#include <QObject>
#include <QString>

namespace corvidel {

// The desktop notification that carries an arrival where the window cannot be trusted to be
// seen: no tray, or a Wayland session, where no program may put itself above the user's work.
// It stays until acted on; its "Open" action hands over the notification server's
// xdg-activation token, with which the window may take the keyboard.
class ArrivalNotice : public QObject
{
    Q_OBJECT

public:
    explicit ArrivalNotice(QObject *parent = nullptr);

    // Replaces the notification shown before, if any. Texts are plain; `critical` asks the
    // server to keep it on the screen (pop-up users).
    void show(const QString &summary, const QString &body, bool critical);
    // Withdraws it: the user came to the window another way.
    void close();
    uint id() const { return m_id; }

    // The first lines of a message, as a notification body holds them.
    static QString firstLines(const QString &text);

Q_SIGNALS:
    // "Open" was chosen; `token` is empty when the server sent none.
    void openRequested(const QString &token);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onActivationToken(uint id, const QString &token);
    void onClosed(uint id, uint reason);

private:
    bool m_connected = false;
    uint m_id = 0;
    QString m_token;
};

} // namespace corvidel
