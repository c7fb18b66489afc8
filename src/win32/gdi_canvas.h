// A Canvas on a GDI memory bitmap: what an image control of the main window
// shows. The bitmap keeps what was drawn until it is cleared.
//
// The window logic draws in the picture's designed pixels (96 DPI); on a
// scaled screen the canvas draws the same calls at the screen's scale into
// a bitmap that is as many screen pixels as the picture shows, so lines
// stay one sharp screen pixel wide (two at 200 %) and texts are set in a
// font of that size instead of being stretched.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "win32/scoped_gdi.h"

namespace kavex {

class GdiCanvas : public Canvas {
 public:
  // A picture of `width` x `height` designed pixels, drawn at `dpi`.
  GdiCanvas(int width, int height, int dpi = 96);
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPenColor(Rgb color) override;
  void SetPenWidth(double pixels) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetBrushColor(Rgb color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(Rgb color, int points) override;
  void TextOut(int x, int y, std::string_view text) override;

  // The bitmap's size in screen pixels.
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  int Dpi() const { return dpi_; }

  // The screen's scale changed (the window moved to another monitor): the
  // bitmap takes the new size and what the picture holds is drawn again at
  // it from the calls kept since the picture was last cleared. False when
  // there were too many to keep (more than kMaxKeptCalls): the bitmap is
  // then white, for the picture's owner to draw again.
  bool SetDpi(int dpi);

  // How many drawing calls a canvas keeps to draw its picture again at
  // another scale (some 20 MB); a picture of more lines is drawn again by
  // the window logic instead.
  static constexpr std::size_t kMaxKeptCalls = 1'000'000;

  // The bitmap stretched over `width` x `height` pixels at (x, y) of
  // `target`, each of its pixels repeated whole (no blending), so that its
  // one-pixel lines stay crisp at a scaled screen.
  void PaintTo(HDC target, int x, int y, int width, int height) const;
  // Copies the bitmap to `target` at (x, y), at its size in screen pixels.
  void PaintTo(HDC target, int x, int y) const;

  // How many drawing calls (lines, fills, ellipses, texts) changed the
  // bitmap so far: equal counts mean an unchanged picture.
  unsigned long long DrawCount() const { return draws_; }

 private:
  // One drawing call as the logic made it, in designed pixels, kept to draw
  // the picture again at another scale. A fill of the whole picture starts
  // the list anew: what lay under it can never show again.
  struct Call {
    enum Kind : unsigned char { Pen, Width, Brush, Move, Line, Fill, Oval, Font, Text } kind;
    // Coordinates; a colour (COLORREF); a pen's width in thousandths of a
    // pixel; the font's colour and points; a text's place and its index in
    // texts_.
    int a = 0, b = 0, c = 0, d = 0;
  };

  void MakeBitmap();
  // Keeps `call` for another scale; false when it was not kept.
  bool Keep(const Call& call);
  void SelectPen();
  void SelectBrush();
  void SelectFont();
  int Px(int length) const;

  int width_;
  int height_;
  int dpi_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  int penShift_ = 0;  // screen pixels added to the ends of a line
  std::vector<Call> calls_;
  std::vector<std::string> texts_;
  bool overflowed_ = false;  // calls went unkept since the last clearing
  POINT at_{0, 0};  // the pen's position, in designed pixels
  // Destroyed from the bottom up: the selections put back what the memory
  // device context came with before the objects and the context go.
  MemoryDc dc_;
  ScopedBitmap bitmap_;
  ScopedPen pen_;
  ScopedBrush brush_;
  ScopedFont font_;
  SelectedObject bitmapSelection_;
  SelectedObject penSelection_;
  SelectedObject brushSelection_;
  SelectedObject fontSelection_;
  COLORREF penColor_ = RGB(0, 0, 0);
  int penMilli_ = 1000;  // the pen's width in thousandths of a designed pixel
  COLORREF brushColor_ = RGB(255, 255, 255);
  COLORREF fontColor_ = RGB(0, 0, 0);
  int fontPoints_ = 8;
  unsigned long long draws_ = 0;
};

}  // namespace kavex
