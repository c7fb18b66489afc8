// The main window's position as the settings keep it: where the window
// stands, or, minimised, where it stands again once restored.
#include "win32/window_position.h"

#include <gtest/gtest.h>

namespace kavex {
namespace {

TEST(KeptWindowPosition, TheRestoredPlaceOfAMinimisedWindow) {
  const RECT primary{0, 0, 1920, 1080};
  const struct {
    const char* name;
    RECT frame;
    UINT showCmd;
    RECT normal;  // workspace coordinates
    RECT monitor, work;
    POINT kept;
  } cases[] = {
      {"shown", {100, 200, 656, 656}, SW_SHOWNORMAL, {100, 200, 656, 656}, primary,
       {0, 0, 1920, 1040}, {100, 200}},
      // the placement is not looked at for a window that is shown
      {"shown, task bar at the left", {100, 200, 656, 656}, SW_SHOWNORMAL, {40, 200, 596, 656},
       primary, {60, 0, 1920, 1080}, {100, 200}},
      {"minimised", {-32000, -32000, -31840, -31969}, SW_SHOWMINIMIZED, {100, 200, 656, 656},
       primary, {0, 0, 1920, 1040}, {100, 200}},
      {"minimised, task bar at the left", {-32000, -32000, -31840, -31969}, SW_SHOWMINIMIZED,
       {40, 200, 596, 656}, primary, {60, 0, 1920, 1080}, {100, 200}},
      {"minimised, task bar at the top", {-32000, -32000, -31840, -31969}, SW_SHOWMINIMIZED,
       {100, 160, 656, 616}, primary, {0, 40, 1920, 1080}, {100, 200}},
      {"minimised on a monitor left of the primary one", {-32000, -32000, -31840, -31969},
       SW_SHOWMINIMIZED, {-1000, 300, -444, 756}, {-1280, 0, 0, 1024}, {-1280, 0, 0, 984},
       {-1000, 300}},
      {"maximised", {0, 0, 1920, 1040}, SW_SHOWMAXIMIZED, {100, 200, 656, 656}, primary,
       {0, 0, 1920, 1040}, {100, 200}},
  };
  for (const auto& c : cases) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = c.showCmd;
    placement.rcNormalPosition = c.normal;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    monitor.rcMonitor = c.monitor;
    monitor.rcWork = c.work;
    const POINT kept = KeptWindowPosition(c.frame, placement, monitor);
    EXPECT_EQ(kept.x, c.kept.x) << c.name;
    EXPECT_EQ(kept.y, c.kept.y) << c.name;
  }
}

TEST(OnAnyMonitor, APlaceOffEveryMonitorIsNone) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_TRUE(OnAnyMonitor(100, 100, 556, 456));
  EXPECT_TRUE(OnAnyMonitor(-500, -400, 556, 456));  // partly
  EXPECT_TRUE(OnAnyMonitor(w - 10, h - 10, 556, 456));
  EXPECT_FALSE(OnAnyMonitor(-32000, -32000, 556, 456));
  EXPECT_FALSE(OnAnyMonitor(w, 0, 556, 456));
  EXPECT_FALSE(OnAnyMonitor(0, -456, 556, 456));
  EXPECT_FALSE(OnAnyMonitor(2147483647, 2147483647, 556, 456));
  EXPECT_FALSE(OnAnyMonitor(-2147483647 - 1, 0, 556, 456));
}

}  // namespace
}  // namespace kavex
