// Owners of GDI objects and device contexts: each gives back what it holds
// when it goes out of scope, so that no handle is deleted or released by
// hand. None can be copied; the owners of made objects and memory device
// contexts can be moved.
#pragma once

#include <windows.h>

#include <utility>

namespace kavex {

// A pen, brush, font or bitmap this program made (null: none), deleted at
// the end. It must not be selected into a device context by then.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle object) noexcept : object_(object) {}
  GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      if (object_) DeleteObject(object_);
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~GdiObject() {
    if (object_) DeleteObject(object_);
  }

  Handle Get() const noexcept { return object_; }

 private:
  Handle object_ = nullptr;
};

using ScopedPen = GdiObject<HPEN>;
using ScopedBrush = GdiObject<HBRUSH>;
using ScopedFont = GdiObject<HFONT>;
using ScopedBitmap = GdiObject<HBITMAP>;

// A memory device context compatible with `like` (null: the screen).
class MemoryDc {
 public:
  MemoryDc() = default;
  explicit MemoryDc(HDC like) noexcept : dc_(CreateCompatibleDC(like)) {}
  MemoryDc(MemoryDc&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
  MemoryDc& operator=(MemoryDc&& other) noexcept {
    if (this != &other) {
      if (dc_) DeleteDC(dc_);
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }

  HDC Get() const noexcept { return dc_; }

 private:
  HDC dc_ = nullptr;
};

// The device context of a window's client area (null: the screen), for as
// long as the owner lives.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC Get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The painting of a window in answer to WM_PAINT: BeginPaint, and
// EndPaint at the end.
class PaintDc {
 public:
  explicit PaintDc(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }

  HDC Get() const noexcept { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Objects selected into a device context. The first selection keeps the
// object it replaced, and that object is selected again at the end; a
// later selection replaces the one before without changing that.
class SelectedObject {
 public:
  SelectedObject() = default;
  SelectedObject(HDC dc, HGDIOBJ object) noexcept { Select(dc, object); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (dc_) SelectObject(dc_, original_);
  }

  // Puts back what the device context held before the first selection, as
  // going out of scope does; the object may then select into another
  // context.
  void Restore() noexcept {
    if (dc_) SelectObject(dc_, original_);
    dc_ = nullptr;
    original_ = nullptr;
  }

  // Selects `object` into `dc`, which must be the same device context
  // every time.
  void Select(HDC dc, HGDIOBJ object) noexcept {
    HGDIOBJ replaced = SelectObject(dc, object);
    if (!dc_) {
      dc_ = dc;
      original_ = replaced;
    }
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ original_ = nullptr;
};

}  // namespace kavex
