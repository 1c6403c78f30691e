#pragma once

namespace corvidel {

// Whether the desktop blends see-through windows: always under Wayland; on X11 only while a
// compositing manager owns the screen's _NET_WM_CM_S<n> selection. Without one, a translucent
// window's clear parts are drawn black, so such windows cut themselves to shape instead.
bool compositingActive();

} // namespace corvidel
