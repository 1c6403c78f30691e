#pragma once

#include "Fault.h"

#include <QString>

// Ending the workstation's session at an administrator's command, and starting a program.
//
// Log-off, restart and shutdown go to systemd-logind on the system bus, not interactively:
// log-off terminates this user's graphical session (the station is autostarted outside the
// session's scope, so the session is found through the user, not through this process),
// restart is Reboot, shutdown is Halt (the power stays on, as the command means). The calls
// run asynchronously so that the station keeps receiving; a refusal (no polkit rule) is only
// logged, never shown to the user.
namespace corvidel::modGeneral {

void WinLogOffForce();
void WinRebootForce();
void WinShutDownForce();

// Starts the command line's program detached, its arguments split as a shell would split them
// but without a shell. A program that cannot be started is a fault.
Fault ShellA(const QString &commandLine);

} // namespace corvidel::modGeneral
