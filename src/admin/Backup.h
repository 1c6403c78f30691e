#pragma once

#include "platform/Fault.h"

#include <QString>
#include <QStringList>

namespace corvidel {

struct Station;

// What one backup did: its generation, and a line for every shared file that could not be
// copied (the file and why). `fault` is an error before the copies (counter, folder), after
// which nothing was copied.
struct BackupReport
{
    QString generation;
    QStringList notCopied;
    Fault fault;
};

// Copies the four shared files into the data folder's Backup folder, each under its name with
// the next generation as suffix. The counter [Main] Backup is written before the copies, so
// the copy of the settings file holds the new number. Each copy is written under a temporary
// name and renamed into place: a copy is complete or absent.
BackupReport BackupFiles(Station &st);

} // namespace corvidel
