#include "win32/gdi_canvas.h"

#include <string>

#include "common/utf16.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

// Selects `made` into `dc` in place of `current`: the one before is deleted
// or, for the first one selected, what it replaced is kept in `original`
// to be put back at the end.
template <class Handle>
void SelectNew(HDC dc, Handle made, Handle& current, HGDIOBJ& original) {
  HGDIOBJ old = SelectObject(dc, made);
  if (current) {
    DeleteObject(current);
  } else {
    original = old;
  }
  current = made;
}

}  // namespace

GdiCanvas::GdiCanvas(int width, int height) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  oldBitmap_ = SelectObject(dc_, bitmap_);
  SelectPen();
  SelectBrush();
  SetFont(Rgb{0, 0, 0}, 8);
  // A new bitmap is white, as an image's canvas starts.
  ::PatBlt(dc_, 0, 0, width, height, WHITENESS);
}

GdiCanvas::~GdiCanvas() {
  SelectObject(dc_, oldPen_);
  SelectObject(dc_, oldBrush_);
  SelectObject(dc_, oldFont_);
  SelectObject(dc_, oldBitmap_);
  DeleteObject(pen_);
  DeleteObject(brush_);
  DeleteObject(font_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void GdiCanvas::SelectPen() { SelectNew(dc_, CreatePen(PS_SOLID, 1, penColor_), pen_, oldPen_); }

void GdiCanvas::SelectBrush() {
  SelectNew(dc_, CreateSolidBrush(brushColor_), brush_, oldBrush_);
}

void GdiCanvas::SetPenColor(Rgb color) {
  if (Ref(color) == penColor_) return;
  penColor_ = Ref(color);
  SelectPen();
}

void GdiCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void GdiCanvas::LineTo(int x, int y) {
  ::LineTo(dc_, x, y);
  ++draws_;
}

void GdiCanvas::SetBrushColor(Rgb color) {
  if (Ref(color) == brushColor_) return;
  brushColor_ = Ref(color);
  SelectBrush();
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  const RECT r{left, top, right, bottom};
  ::FillRect(dc_, &r, brush_);
  ++draws_;
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom) {
  ::Ellipse(dc_, left, top, right, bottom);
  ++draws_;
}

void GdiCanvas::SetFont(Rgb color, int points) {
  fontColor_ = Ref(color);
  if (points == fontPoints_ && font_) return;
  fontPoints_ = points;
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  SelectNew(dc_, CreateTahomaFont(height), font_, oldFont_);
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  SetTextColor(dc_, fontColor_);
  SetBkColor(dc_, brushColor_);
  SetBkMode(dc_, OPAQUE);
  ::TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
  ++draws_;
}

void GdiCanvas::PaintTo(HDC target, int x, int y) const {
  BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace kavex
