// What arriving datagrams ask of the station's window: the store it lists messages in, and the
// showing of what arrived (the alert, the schedule editor's status, the new user settings).
#pragma once

class QWidget;

namespace corvidel {

class MessageStore;
class SoundPlayer;

namespace receive {
struct NewMessage;
}

// The window shows; ArrivalHandler and RemoteControl decide and carry out, and reach the
// window only through this.
class ArrivalWindow
{
public:
    // The messages listed so far; null while the window is not built, which lists nothing.
    virtual MessageStore *builtMessageStore() = 0;
    // The store, the window built first where it was not.
    virtual MessageStore &messageStore() = 0;
    // A message just listed: the window made visible, popped up or flashing, the sound, the count.
    virtual void alertNewMessage(const receive::NewMessage &message) = 0;
    // The scheduler answered: an open schedule editor says so.
    virtual void showSchedulerActive() = 0;
    // The receipts of sent messages changed on the disk.
    virtual void showSentMessagesChanged() = 0;
    // The profile was read again: label, mode, defaults and repaint follow it.
    virtual void showUserSettings() = 0;
    virtual SoundPlayer &soundPlayer() = 0;
    // The window itself: what a remote command closes, and the owner of the character.
    virtual QWidget &widget() = 0;

protected:
    ~ArrivalWindow() = default;
};

} // namespace corvidel
