// A canvas that draws nothing and writes down every call, one short text per
// call, so that a test can compare a drawing call by call:
//   "pen #00FFFF", "width 2.5", "move 25 175", "line 60 140", "brush #000000",
//   "fill 0 0 200 200", "ellipse 20 170 30 180", "font #FFFFFF 10",
//   "text 15 10 X = -25000"
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace kavex {

std::string ColorText(Rgb color);  // "#RRGGBB"

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}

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

  std::vector<std::string> calls;

 private:
  int width_;
  int height_;
};

}  // namespace kavex
