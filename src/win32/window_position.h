// Where the main window stands, as the settings keep it between runs.
#pragma once

#include <windows.h>

namespace kavex {

// The top-left corner of a window to keep for its next start, in screen
// coordinates. `frame` is the window's rectangle (GetWindowRect); while
// the window is minimised that is its parking place (-32000, -32000), not
// a place to open at, so the restored rectangle is used instead:
// `placement.rcNormalPosition`, which for a window without
// WS_EX_TOOLWINDOW is in workspace coordinates, that is, relative to the
// work area of the window's monitor (`monitor`, from GetMonitorInfo). A
// maximised window is kept where it is restored to as well.
POINT KeptWindowPosition(const RECT& frame, const WINDOWPLACEMENT& placement,
                         const MONITORINFO& monitor);

// Whether a window of width x height at (left, top) shows, at least in
// part, on one of the monitors. Positions as far out as an int reaches.
bool OnAnyMonitor(int left, int top, int width, int height);

}  // namespace kavex
