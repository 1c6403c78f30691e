#pragma once

#include "platform/Fault.h"

#include <QString>
#include <QStringList>

namespace corvidel {

struct Station;

// What one backup did: its generation, the files copied, the sources that do not exist, a
// line for every file that could not be copied (the file and why), and `fault`, an error that
// kept the backup from starting or the counter from moving on. Only a complete backup moves
// the counter on; an incomplete one leaves it, so the next backup writes that generation again.
struct BackupReport
{
    QString generation;
    QStringList copied;
    QStringList missing;
    QStringList notCopied;
    Fault fault;
    bool complete() const { return !fault && notCopied.isEmpty(); }
};

// Copies the four shared files into the data folder's Backup folder, each under its name with
// the next generation as suffix, and then writes that generation to [Main] Backup. The copy of
// the settings file already holds the new number. Each copy is written under a temporary name
// and renamed into place: a copy is complete or absent. One backup at a time per data folder:
// a console holds a lock on the profile file from reading the counter to writing it.
BackupReport BackupFiles(Station &st);

} // namespace corvidel
