// The controls of the main window as its logic sees them. The Windows
// program implements this over its real controls; tests and the
// command-line tool use MemoryControls.
//
// The setters change a control and need not fire its event: where the
// window would run a handler after a change (the text of Edit1, the check
// of CheckBox4), the logic calls that handler itself. Those handlers only
// read the controls, so a platform that fires the event anyway changes
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/canvas.h"

namespace kavex {

// The controls by their documented names. The logic reads and sets the
// edits, check boxes, up-downs and images; of the push buttons it only
// hears the clicks (Button1Click...), and ButtonId names them where a
// table speaks of them (ui/view_info.h).
enum class EditId { Edit1, Edit4, Edit5 };  // scale, pan, swing
// "表示" of the right elevation, the left elevation, the plan; "投影図".
enum class CheckId { CheckBox1, CheckBox2, CheckBox3, CheckBox4 };
enum class UpDownId { UpDown1, UpDown2 };   // bound to Edit4, Edit5
enum class ImageId { Image1, Image2, Image3 };  // preview, top view, side view
// Capture of the right elevation, "CAD へ挿入", capture of the left
// elevation and of the plan; the "消" of the right elevation, the left
// elevation and the plan.
enum class ButtonId { Button1, Button2, Button3, Button5, SpeedButton1, SpeedButton2, SpeedButton3 };

// How many controls each of those names.
template <class Id>
inline constexpr std::size_t kControlCount = 0;
template <>
inline constexpr std::size_t kControlCount<EditId> = 3;
template <>
inline constexpr std::size_t kControlCount<CheckId> = 4;
template <>
inline constexpr std::size_t kControlCount<UpDownId> = 2;
template <>
inline constexpr std::size_t kControlCount<ImageId> = 3;
template <>
inline constexpr std::size_t kControlCount<ButtonId> = 7;

// One T per control of a kind, indexed by the control's name: `edits[EditId::Edit4]`.
template <class Id, class T>
class PerControl {
 public:
  T& operator[](Id id) { return items[static_cast<std::size_t>(id)]; }
  const T& operator[](Id id) const { return items[static_cast<std::size_t>(id)]; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }

  std::array<T, kControlCount<Id>> items{};
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The pictures of the main window: the preview (Image1) and the two camera
// diagrams (Image2 seen from above, Image3 from the side). The window, the
// command-line tool and the tests all draw them at these sizes.
inline constexpr PixelSize kPreviewSize{324, 305};
inline constexpr PixelSize kCameraViewSize{200, 200};
constexpr PixelSize ImageSize(ImageId image) {
  return image == ImageId::Image1 ? kPreviewSize : kCameraViewSize;
}

class MainControls {
 public:
  virtual ~MainControls() = default;

  // Edits, UTF-8.
  virtual std::string EditText(EditId edit) const = 0;
  virtual void SetEditText(EditId edit, std::string_view text) = 0;
  // Keyboard focus into the edit, with nothing selected.
  virtual void FocusEdit(EditId edit) = 0;

  virtual bool Checked(CheckId box) const = 0;
  virtual void SetChecked(CheckId box, bool checked) = 0;

  // The position as the control reports it. Setting the position does not
  // have to write the bound edit: the logic writes that text itself.
  virtual void SetUpDownRange(UpDownId updown, int min, int max) = 0;
  virtual int UpDownPosition(UpDownId updown) const = 0;
  virtual void SetUpDownPosition(UpDownId updown, int position) = 0;

  // Timer1, the 500 ms tick of the capture.
  virtual bool TimerEnabled() const = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;

  // The bitmap of an image control; the image shows what is drawn on it.
  virtual Canvas& ImageCanvas(ImageId image) = 0;

  // Puts the main window in front of the CAD application.
  virtual void BringToFront() = 0;
  // On: the main window, and the message box it shows next, above every
  // other window, the foreground left where it is, its taskbar button
  // flashing (for a CAD application that does not answer). Off: among the
  // others again.
  virtual void KeepOnTop(bool on) = 0;

  // Long work in a handler: the wait cursor over the window while `on`,
  // and what was drawn on the images shown on the screen right away,
  // before the handler returns.
  virtual void SetWaitCursor(bool on) = 0;
  virtual void ShowDrawnImages() = 0;

  // The primary screen, the outer size of the main window and its top-left
  // corner in screen pixels. The position is where the window stands when
  // it is not minimised: while it is, where it will stand again.
  virtual PixelSize ScreenSize() const = 0;
  virtual PixelSize WindowSize() const = 0;
  virtual PixelPoint WindowPosition() const = 0;
  virtual void SetWindowPosition(PixelPoint position) = 0;
  // Whether a window of `size` at `position` would show, at least in part,
  // on one of the monitors.
  virtual bool OnAnyMonitor(PixelPoint position, PixelSize size) const = 0;

  // The user's decimal separator for real numbers in edits and settings.
  virtual char DecimalSeparator() const = 0;
};

// The wait cursor for the lifetime of a piece of long work.
class ScopedWaitCursor {
 public:
  explicit ScopedWaitCursor(MainControls& controls) : controls_(controls) {
    controls_.SetWaitCursor(true);
  }
  ~ScopedWaitCursor() { controls_.SetWaitCursor(false); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  MainControls& controls_;
};

}  // namespace kavex
