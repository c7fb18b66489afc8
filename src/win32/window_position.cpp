#include "win32/window_position.h"

#include <algorithm>
#include <cstdint>

namespace kavex {

POINT KeptWindowPosition(const RECT& frame, const WINDOWPLACEMENT& placement,
                         const MONITORINFO& monitor) {
  if (placement.showCmd != SW_SHOWMINIMIZED && placement.showCmd != SW_SHOWMAXIMIZED) {
    return POINT{frame.left, frame.top};
  }
  // Workspace to screen coordinates: the work area's offset on its monitor
  // (a task bar at the left or top edge moves it).
  return POINT{placement.rcNormalPosition.left + (monitor.rcWork.left - monitor.rcMonitor.left),
               placement.rcNormalPosition.top + (monitor.rcWork.top - monitor.rcMonitor.top)};
}

bool OnAnyMonitor(int left, int top, int width, int height) {
  const auto edge = [](std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const RECT r{left, top, edge(std::int64_t{left} + width), edge(std::int64_t{top} + height)};
  return MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

}  // namespace kavex
