// The main window's controls kept in memory: the window logic without a
// window, for the command-line tool and the tests. Setters fire no events,
// as MainControls allows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ui/main_controls.h"

namespace kavex {

class MemoryControls : public MainControls {
 public:
  struct UpDown {
    int min = 0;
    int max = 0;
    int position = 0;
  };

  // The controls as the window is designed: Edit1 "200", Edit4 "45",
  // Edit5 "0"; CheckBox1 to CheckBox3 checked, CheckBox4 unchecked; UpDown1
  // 0 .. 90 at 45, UpDown2 -90 .. 90 at 0; the timer off; a window of
  // 556 x 456 at (0, 0) on a 1920 x 1080 screen, the only monitor; '.' as
  // decimal separator.
  // The three canvases stay owned by the caller.
  MemoryControls(Canvas& image1, Canvas& image2, Canvas& image3);

  std::string EditText(EditId edit) const override { return edits_[edit]; }
  void SetEditText(EditId edit, std::string_view text) override;
  void FocusEdit(EditId edit) override { focused = edit; }
  bool Checked(CheckId box) const override { return checks_[box]; }
  void SetChecked(CheckId box, bool checked) override { checks_[box] = checked; }
  void SetUpDownRange(UpDownId updown, int min, int max) override;
  int UpDownPosition(UpDownId updown) const override { return updowns_[updown].position; }
  void SetUpDownPosition(UpDownId updown, int position) override;
  bool TimerEnabled() const override { return timerEnabled; }
  void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
  Canvas& ImageCanvas(ImageId image) override { return *images_[image]; }
  void BringToFront() override { ++bringToFrontCount; }
  void KeepOnTop(bool on) override {
    onTop = on;
    onTopTimes += on;
  }
  void SetWaitCursor(bool on) override { waitCursor = on; }
  void ShowDrawnImages() override { ++shownDuringWork; }
  PixelSize ScreenSize() const override { return screenSize; }
  PixelSize WindowSize() const override { return windowSize; }
  PixelPoint WindowPosition() const override { return windowPosition; }
  void SetWindowPosition(PixelPoint position) override { windowPosition = position; }
  bool OnAnyMonitor(PixelPoint position, PixelSize size) const override;
  char DecimalSeparator() const override { return decimalSeparator; }

  // Direct access, as a user or a test would change the controls.
  std::string& Edit(EditId edit) { return edits_[edit]; }
  bool& Check(CheckId box) { return checks_[box]; }
  UpDown& UpDownState(UpDownId updown) { return updowns_[updown]; }

  bool timerEnabled = false;
  std::optional<EditId> focused;
  int bringToFrontCount = 0;
  bool onTop = false;
  int onTopTimes = 0;  // KeepOnTop(true) calls
  bool waitCursor = false;
  int shownDuringWork = 0;  // ShowDrawnImages calls
  PixelSize screenSize{1920, 1080};
  PixelSize windowSize{556, 456};
  PixelPoint windowPosition{0, 0};
  // Monitors beside the primary screen (which lies at (0, 0) with the size
  // screenSize): each its top-left corner and size.
  struct Monitor {
    PixelPoint position;
    PixelSize size;
  };
  std::vector<Monitor> otherMonitors;
  char decimalSeparator = '.';

 private:
  PerControl<EditId, std::string> edits_{{"200", "45", "0"}};
  PerControl<CheckId, bool> checks_{{true, true, true, false}};
  PerControl<UpDownId, UpDown> updowns_{{UpDown{0, 90, 45}, UpDown{-90, 90, 0}}};
  PerControl<ImageId, Canvas*> images_;
};

}  // namespace kavex
