#include "ui/recording_canvas.h"

#include <cstdio>

namespace kavex {
namespace {

std::string Ints(const char* name, std::initializer_list<int> values) {
  std::string s = name;
  for (int v : values) (s += ' ') += std::to_string(v);
  return s;
}

}  // namespace

std::string ColorText(Rgb color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", color.r, color.g, color.b);
  return buf;
}

void RecordingCanvas::SetPenColor(Rgb color) { calls.push_back("pen " + ColorText(color)); }
void RecordingCanvas::SetPenWidth(double pixels) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "width %g", pixels);
  calls.push_back(buf);
}
void RecordingCanvas::MoveTo(int x, int y) { calls.push_back(Ints("move", {x, y})); }
void RecordingCanvas::LineTo(int x, int y) { calls.push_back(Ints("line", {x, y})); }
void RecordingCanvas::SetBrushColor(Rgb color) { calls.push_back("brush " + ColorText(color)); }

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  calls.push_back(Ints("fill", {left, top, right, bottom}));
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
  calls.push_back(Ints("ellipse", {left, top, right, bottom}));
}

void RecordingCanvas::SetFont(Rgb color, int points) {
  calls.push_back("font " + ColorText(color) + ' ' + std::to_string(points));
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  std::string s = Ints("text", {x, y});
  s += ' ';
  s += text;
  calls.push_back(std::move(s));
}

}  // namespace kavex
