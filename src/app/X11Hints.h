#pragma once

#include <QByteArray>

class QWidget;

namespace corvidel::x11 {

// Sets the initial state of a window about to be mapped: iconic, or normal; false off X11.
bool mapIconic(QWidget *window);
bool mapNormal(QWidget *window);
// The running window manager, as it names itself (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME);
// empty without one or off X11.
QByteArray windowManagerName();
// Whether the window manager lists this atom in _NET_SUPPORTED.
bool windowManagerSupports(const char *atom);
// The WM_STATE the window manager gave the window: 1 normal, 3 iconic; 0 without one (no window
// manager, or off X11).
int wmState(QWidget *window);
// ICCCM's urgency bit, which Qt does not set: window managers that ignore
// _NET_WM_STATE_DEMANDS_ATTENTION (mutter for a window in full view, sway for XWayland
// windows) show it as a window waiting. A no-op off X11.
void setUrgent(QWidget *window, bool urgent);

} // namespace corvidel::x11
