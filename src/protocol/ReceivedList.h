#pragma once

#include "MessageIndex.h"
#include "platform/Fault.h"

#include <QList>
#include <QString>

// The station's own list of the messages it received, kept across restarts and logins so that
// the window lists them again. One file for the user, holding the list of each data folder the
// user's station has used; the message files themselves stay in the share.
namespace corvidel::received {

struct Kept
{
    MessageEntry entry;
    bool unverified = false;

    friend bool operator==(const Kept &, const Kept &) = default;
};

// Entries kept for one data folder (the newest); and for the other folders together.
constexpr int MaxKept = 200;
constexpr int MaxKeptOtherFolders = 1000;
constexpr qint64 MaxFileBytes = 2 * 1024 * 1024;

// $XDG_STATE_HOME/corvidel (else ~/.local/state/corvidel)/received-messages.
QString defaultPath();

// The entries of `messagesFolder` whose files are still there as plain files, oldest first. A
// missing, unreadable or foreign file gives none.
QList<Kept> load(const QString &path, const QString &messagesFolder);

// Replaces the entries of `messagesFolder` with the newest MaxKept of `kept`; the lists of other
// folders stay. Written whole under a new name and moved into place, readable by the user only.
Fault save(const QString &path, const QString &messagesFolder, const QList<Kept> &kept);

} // namespace corvidel::received
