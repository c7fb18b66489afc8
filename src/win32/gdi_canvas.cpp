#include "win32/gdi_canvas.h"

#include <string>

#include "win32/wide_text.h"

namespace kavex {
namespace {

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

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

void GdiCanvas::SelectPen() {
  HPEN pen = CreatePen(PS_SOLID, 1, penColor_);
  HGDIOBJ old = SelectObject(dc_, pen);
  if (pen_) {
    DeleteObject(pen_);
  } else {
    oldPen_ = old;
  }
  pen_ = pen;
}

void GdiCanvas::SelectBrush() {
  HBRUSH brush = CreateSolidBrush(brushColor_);
  HGDIOBJ old = SelectObject(dc_, brush);
  if (brush_) {
    DeleteObject(brush_);
  } else {
    oldBrush_ = old;
  }
  brush_ = brush;
}

void GdiCanvas::SetPenColor(Rgb color) {
  if (Ref(color) == penColor_) return;
  penColor_ = Ref(color);
  SelectPen();
}

void GdiCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void GdiCanvas::LineTo(int x, int y) { ::LineTo(dc_, x, y); }

void GdiCanvas::SetBrushColor(Rgb color) {
  if (Ref(color) == brushColor_) return;
  brushColor_ = Ref(color);
  SelectBrush();
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  const RECT r{left, top, right, bottom};
  ::FillRect(dc_, &r, brush_);
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom) {
  ::Ellipse(dc_, left, top, right, bottom);
}

void GdiCanvas::SetFont(Rgb color, int points) {
  fontColor_ = Ref(color);
  if (points == fontPoints_ && font_) return;
  fontPoints_ = points;
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
  HGDIOBJ old = SelectObject(dc_, font);
  if (font_) {
    DeleteObject(font_);
  } else {
    oldFont_ = old;
  }
  font_ = font;
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  SetTextColor(dc_, fontColor_);
  SetBkColor(dc_, brushColor_);
  SetBkMode(dc_, OPAQUE);
  ::TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void GdiCanvas::PaintTo(HDC target, int x, int y) const {
  BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace kavex
