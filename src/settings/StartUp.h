#pragma once

#include "Station.h"
#include "platform/Fault.h"

#include <QString>
#include <QStringList>

namespace corvidel {

// The settings part of a station's start-up: from the program folder to the scheduler PC.
// The main window runs it during its load and shows the outcome.
struct StartUpOptions
{
    QString configFile;    // --config: the one local Corvidel.ini to use
    QString executableDir; // the folder of the running program
};

enum class StartUpStop {
    None,              // carry on
    MissingLocalIni,   // no Corvidel.ini: message, exit
    DataFolderMissing, // [DataPath] Path names no folder: exit without a message
    DataPathUndefined, // [DataPath] Path empty: message, exit
    PortInvalid,       // [WinSock] Port not a port number, or the Messages folder cannot be made
};

struct StartUpOutcome
{
    StartUpStop stop = StartUpStop::None;
    Fault fault;          // what went wrong behind a PortInvalid stop, if anything
    QStringList searched; // the places looked at for Corvidel.ini
};

// The places a local Corvidel.ini is looked for when --config names none, in order.
QStringList localIniCandidates(const QString &appPath);

// Fills the station's paths, port, identity and scheduler PC, creating the Messages folder.
StartUpOutcome loadStationSettings(Station &st, const StartUpOptions &options);

// The exact message that ends the program for a stop, empty when it ends silently; in English,
// as the journal keeps it.
QString startUpMessage(StartUpStop stop);
// The same in the session's language, for the station's window.
QString translatedStartUpMessage(StartUpStop stop);

// The same in the session's language, for the station's window.
QString translatedStartUpMessage(StartUpStop stop);

// The process exit status for a stop (0 for None).
int startUpExitCode(StartUpStop stop);

// The station's port as a number, or 0 when gsPort holds no usable port.
quint16 portNumber(const QString &gsPort);

} // namespace corvidel
