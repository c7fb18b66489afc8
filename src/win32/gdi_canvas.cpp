#include "win32/gdi_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/utf16.h"
#include "ui/dpi_scale.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

Rgb FromRef(COLORREF c) {
  return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
}

// Selects `made` into `dc` through `selection`; it then replaces `current`,
// which is deleted, no longer selected.
template <class Handle>
void SelectNew(HDC dc, GdiObject<Handle> made, GdiObject<Handle>& current,
               SelectedObject& selection) {
  selection.Select(dc, made.Get());
  current = std::move(made);
}

}  // namespace

GdiCanvas::GdiCanvas(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi > 0 ? dpi : kDesignDpi) {
  MakeBitmap();
}

int GdiCanvas::Px(int length) const { return ScaleToDpi(length, dpi_); }

// A white bitmap of the picture's size at the present scale, with the pen,
// brush and font of the present state.
void GdiCanvas::MakeBitmap() {
  pixelWidth_ = Px(width_);
  pixelHeight_ = Px(height_);
  // The selections go first: they put back what the old context came with.
  fontSelection_.Restore();
  brushSelection_.Restore();
  penSelection_.Restore();
  bitmapSelection_.Restore();
  font_ = ScopedFont();
  {
    const WindowDc screen(nullptr);
    dc_ = MemoryDc(screen.Get());
    bitmap_ = ScopedBitmap(CreateCompatibleBitmap(screen.Get(), pixelWidth_, pixelHeight_));
  }
  bitmapSelection_.Select(dc_.Get(), bitmap_.Get());
  SelectPen();
  SelectBrush();
  SelectFont();
  ::PatBlt(dc_.Get(), 0, 0, pixelWidth_, pixelHeight_, WHITENESS);
  MoveToEx(dc_.Get(), Px(at_.x) + penShift_, Px(at_.y) + penShift_, nullptr);
}

bool GdiCanvas::Keep(const Call& call) {
  if (overflowed_) return false;
  if (calls_.size() >= kMaxKeptCalls) {
    // Too many to keep: the picture's owner draws it again instead.
    overflowed_ = true;
    std::vector<Call>().swap(calls_);
    std::vector<std::string>().swap(texts_);
    return false;
  }
  calls_.push_back(call);
  return true;
}

bool GdiCanvas::SetDpi(int dpi) {
  if (dpi <= 0 || dpi == dpi_) return true;
  dpi_ = dpi;
  if (overflowed_) {
    // A white picture of the new size, the pen, brush and font as they
    // were; what it showed is for its owner to draw again.
    MakeBitmap();
    ++draws_;
    return false;
  }
  const std::vector<Call> calls = std::move(calls_);
  const std::vector<std::string> texts = std::move(texts_);
  calls_.clear();
  texts_.clear();
  // From a new canvas's state (black pen, white brush, black 8-point font)
  // through every call kept: the same picture, and the same state after it.
  penColor_ = RGB(0, 0, 0);
  penMilli_ = 1000;
  brushColor_ = RGB(255, 255, 255);
  fontColor_ = RGB(0, 0, 0);
  fontPoints_ = 8;
  at_ = POINT{0, 0};
  MakeBitmap();
  const unsigned long long draws = draws_;
  for (const Call& call : calls) {
    switch (call.kind) {
      case Call::Pen: SetPenColor(FromRef(static_cast<COLORREF>(call.a))); break;
      case Call::Width: SetPenWidth(call.a / 1000.0); break;
      case Call::Brush: SetBrushColor(FromRef(static_cast<COLORREF>(call.a))); break;
      case Call::Move: MoveTo(call.a, call.b); break;
      case Call::Line: LineTo(call.a, call.b); break;
      case Call::Fill: FillRect(call.a, call.b, call.c, call.d); break;
      case Call::Oval: Ellipse(call.a, call.b, call.c, call.d); break;
      case Call::Font: SetFont(FromRef(static_cast<COLORREF>(call.a)), call.b); break;
      case Call::Text:
        TextOut(call.a, call.b, texts[static_cast<std::size_t>(call.c)]);
        break;
    }
  }
  // Drawn anew, it is a new picture to show.
  draws_ = draws + 1;
  return true;
}

void GdiCanvas::SelectPen() {
  // One screen pixel wide up to 175 %, then as many as the scale has
  // whole times 100 %.
  const int one = dpi_ >= 2 * kDesignDpi ? dpi_ / kDesignDpi : 1;
  // A wide pen is centred on its path: moved by half its width, a line
  // covers the screen pixels of its designed pixels.
  penShift_ = one / 2;
  // A pen set wider: its width at the screen's scale, whole pixels.
  const int width =
      penMilli_ == 1000 ? one : std::max(1, MulDiv(penMilli_, dpi_, kDesignDpi * 1000));
  SelectNew(dc_.Get(), ScopedPen(CreatePen(PS_SOLID, width, penColor_)), pen_, penSelection_);
}

void GdiCanvas::SelectBrush() {
  SelectNew(dc_.Get(), ScopedBrush(CreateSolidBrush(brushColor_)), brush_, brushSelection_);
}

// Points are points: at the present scale's pixels per inch.
void GdiCanvas::SelectFont() {
  SelectNew(dc_.Get(), CreateTahomaFont(-MulDiv(fontPoints_, dpi_, 72)), font_, fontSelection_);
}

void GdiCanvas::SetPenColor(Rgb color) {
  if (Ref(color) == penColor_) return;
  penColor_ = Ref(color);
  Keep(Call{Call::Pen, static_cast<int>(penColor_)});
  SelectPen();
}

void GdiCanvas::SetPenWidth(double pixels) {
  const int milli = std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 0.0, 64.0) * 1000 + 0.5) : 1000;
  if (milli == penMilli_) return;
  penMilli_ = milli;
  Keep(Call{Call::Width, milli});
  SelectPen();
}

void GdiCanvas::MoveTo(int x, int y) {
  at_ = POINT{x, y};
  Keep(Call{Call::Move, x, y});
  MoveToEx(dc_.Get(), Px(x) + penShift_, Px(y) + penShift_, nullptr);
}

void GdiCanvas::LineTo(int x, int y) {
  at_ = POINT{x, y};
  Keep(Call{Call::Line, x, y});
  ::LineTo(dc_.Get(), Px(x) + penShift_, Px(y) + penShift_);
  ++draws_;
}

void GdiCanvas::SetBrushColor(Rgb color) {
  if (Ref(color) == brushColor_) return;
  brushColor_ = Ref(color);
  Keep(Call{Call::Brush, static_cast<int>(brushColor_)});
  SelectBrush();
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  if (left <= 0 && top <= 0 && right >= width_ && bottom >= height_) {
    // Everything drawn before is covered: the list starts again from the
    // present state.
    calls_.clear();
    texts_.clear();
    overflowed_ = false;
    Keep(Call{Call::Pen, static_cast<int>(penColor_)});
    Keep(Call{Call::Width, penMilli_});
    Keep(Call{Call::Brush, static_cast<int>(brushColor_)});
    Keep(Call{Call::Font, static_cast<int>(fontColor_), fontPoints_});
    Keep(Call{Call::Move, at_.x, at_.y});
  }
  Keep(Call{Call::Fill, left, top, right, bottom});
  const RECT r{Px(left), Px(top), Px(right), Px(bottom)};
  ::FillRect(dc_.Get(), &r, brush_.Get());
  ++draws_;
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom) {
  Keep(Call{Call::Oval, left, top, right, bottom});
  ::Ellipse(dc_.Get(), Px(left), Px(top), Px(right), Px(bottom));
  ++draws_;
}

void GdiCanvas::SetFont(Rgb color, int points) {
  fontColor_ = Ref(color);
  Keep(Call{Call::Font, static_cast<int>(fontColor_), points});
  if (points == fontPoints_ && font_.Get()) return;
  fontPoints_ = points;
  SelectFont();
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
  if (Keep(Call{Call::Text, x, y, static_cast<int>(texts_.size())})) texts_.emplace_back(text);
  const std::wstring wide = WideFromUtf8(text);
  SetTextColor(dc_.Get(), fontColor_);
  SetBkColor(dc_.Get(), brushColor_);
  SetBkMode(dc_.Get(), OPAQUE);
  ::TextOutW(dc_.Get(), Px(x), Px(y), wide.c_str(), static_cast<int>(wide.size()));
  ++draws_;
}

void GdiCanvas::PaintTo(HDC target, int x, int y) const {
  BitBlt(target, x, y, pixelWidth_, pixelHeight_, dc_.Get(), 0, 0, SRCCOPY);
}

void GdiCanvas::PaintTo(HDC target, int x, int y, int width, int height) const {
  if (width == pixelWidth_ && height == pixelHeight_) {
    PaintTo(target, x, y);
    return;
  }
  const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, x, y, width, height, dc_.Get(), 0, 0, pixelWidth_, pixelHeight_, SRCCOPY);
  SetStretchBltMode(target, oldMode);
}

}  // namespace kavex
