#include "win32/gdi_canvas.h"

#include <string>
#include <utility>

#include "common/utf16.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

// Selects `made` into `dc` through `selection`; it then replaces `current`,
// which is deleted, no longer selected.
template <class Handle>
void SelectNew(HDC dc, GdiObject<Handle> made, GdiObject<Handle>& current,
               SelectedObject& selection) {
  selection.Select(dc, made.Get());
  current = std::move(made);
}

int ScreenPixelsPerInch() { return GetDeviceCaps(WindowDc(nullptr).Get(), LOGPIXELSY); }

}  // namespace

GdiCanvas::GdiCanvas(int width, int height) : width_(width), height_(height) {
  {
    const WindowDc screen(nullptr);
    dc_ = MemoryDc(screen.Get());
    bitmap_ = ScopedBitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  }
  bitmapSelection_.Select(dc_.Get(), bitmap_.Get());
  SelectPen();
  SelectBrush();
  SetFont(Rgb{0, 0, 0}, 8);
  // A new bitmap is white, as an image's canvas starts.
  ::PatBlt(dc_.Get(), 0, 0, width, height, WHITENESS);
}

void GdiCanvas::SelectPen() {
  SelectNew(dc_.Get(), ScopedPen(CreatePen(PS_SOLID, 1, penColor_)), pen_, penSelection_);
}

void GdiCanvas::SelectBrush() {
  SelectNew(dc_.Get(), ScopedBrush(CreateSolidBrush(brushColor_)), brush_, brushSelection_);
}

void GdiCanvas::SetPenColor(Rgb color) {
  if (Ref(color) == penColor_) return;
  penColor_ = Ref(color);
  SelectPen();
}

void GdiCanvas::MoveTo(int x, int y) { MoveToEx(dc_.Get(), x, y, nullptr); }

void GdiCanvas::LineTo(int x, int y) {
  ::LineTo(dc_.Get(), x, y);
  ++draws_;
}

void GdiCanvas::SetBrushColor(Rgb color) {
  if (Ref(color) == brushColor_) return;
  brushColor_ = Ref(color);
  SelectBrush();
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  const RECT r{left, top, right, bottom};
  ::FillRect(dc_.Get(), &r, brush_.Get());
  ++draws_;
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom) {
  ::Ellipse(dc_.Get(), left, top, right, bottom);
  ++draws_;
}

void GdiCanvas::SetFont(Rgb color, int points) {
  fontColor_ = Ref(color);
  if (points == fontPoints_ && font_.Get()) return;
  fontPoints_ = points;
  const int height = -MulDiv(points, ScreenPixelsPerInch(), 72);
  SelectNew(dc_.Get(), CreateTahomaFont(height), font_, fontSelection_);
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  SetTextColor(dc_.Get(), fontColor_);
  SetBkColor(dc_.Get(), brushColor_);
  SetBkMode(dc_.Get(), OPAQUE);
  ::TextOutW(dc_.Get(), x, y, wide.c_str(), static_cast<int>(wide.size()));
  ++draws_;
}

void GdiCanvas::PaintTo(HDC target, int x, int y) const {
  BitBlt(target, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

void GdiCanvas::PaintTo(HDC target, int x, int y, int width, int height) const {
  if (width == width_ && height == height_) {
    PaintTo(target, x, y);
    return;
  }
  const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, x, y, width, height, dc_.Get(), 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(target, oldMode);
}

}  // namespace kavex
