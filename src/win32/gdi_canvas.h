// A Canvas on a GDI memory bitmap: what an image control of the main window
// shows. The bitmap keeps what was drawn until it is cleared.
#pragma once

#include <windows.h>

#include "ui/canvas.h"
#include "win32/scoped_gdi.h"

namespace kavex {

class GdiCanvas : public Canvas {
 public:
  GdiCanvas(int width, int height);
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPenColor(Rgb color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetBrushColor(Rgb color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(Rgb color, int points) override;
  void TextOut(int x, int y, std::string_view text) override;

  // The bitmap stretched over `width` x `height` pixels at (x, y) of
  // `target`, each of its pixels repeated whole (no blending), so that its
  // one-pixel lines stay crisp at a scaled screen.
  void PaintTo(HDC target, int x, int y, int width, int height) const;
  // Copies the bitmap to `target` at (x, y).
  void PaintTo(HDC target, int x, int y) const;

  // How many drawing calls (lines, fills, ellipses, texts) changed the
  // bitmap so far: equal counts mean an unchanged picture.
  unsigned long long DrawCount() const { return draws_; }

 private:
  void SelectPen();
  void SelectBrush();

  int width_;
  int height_;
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
  COLORREF brushColor_ = RGB(255, 255, 255);
  COLORREF fontColor_ = RGB(0, 0, 0);
  int fontPoints_ = 0;
  unsigned long long draws_ = 0;
};

}  // namespace kavex
