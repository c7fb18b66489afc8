// The preview of the projected drawing and the drawing primitives of the
// camera placement diagrams.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/projection.h"
#include "ui/form_numbers.h"
#include "ui/main_form.h"

namespace kavex {
namespace {

// The band of the preview's note: a dark blue that white text and the
// preview's own colours stand out from.
constexpr Rgb kNoteBackground{0, 0, 128};
// A line of text on the band, and the room around the text.
constexpr int kBandLineHeight = 16;
constexpr int kBandMargin = 4;

// While the camera is dragged, hidden lines are removed only from scenes of
// up to this many segments: the removal of a larger one, beside the rest of
// the redraw, would no longer keep pace with the mouse (bench/toushi_bench).
// A larger scene shows all its lines during the drag, and the removal
// follows when the mouse button is released.
constexpr std::size_t kHideLinesWhileDragging = 60'000;

// A width on paper (mm) in the picture's designed pixels: 96 to the inch.
double PenPixels(double mm) { return mm * 96 / 25.4; }

// A pixel sum computed in 64 bits, kept inside the pixel range.
int Px(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -kPixelLimit, kPixelLimit));
}

}  // namespace

void TForm3::Toushi() noexcept {
  Guarded("図の描画", [&] { DrawProjections(); });
}

void TForm3::DrawProjections() {
  {
    const double pan = PanDegrees();
    const double swing = SwingDegrees();
    RebuildOutputs(Model, pan, swing);
    visibleCurrent_ = false;
    const bool dragging = diagrams_.Dragging();
    if (MakeSolid(pan, swing, dragging && Model.InputCount() > kHideLinesWhileDragging)) {
      // The solid picture stands in for the views' own.
    } else if (hideLines_ && !(dragging && Model.InputCount() > kHideLinesWhileDragging)) {
      const ShownViews shown = Shown();
      const bool projection = Controls().Checked(CheckId::CheckBox4);
      RemoveHiddenLines(Model, walls_.Walls(Model, shown), projection, pan, swing, shown,
                        visible_);
      visibleCurrent_ = true;
    }
    classedCurrent_ = false;
    if (weights_ && !(dragging && Model.InputCount() > kHideLinesWhileDragging)) {
      // The lines the preview shows: the solid picture's, those left by
      // 隠線を消す, or all of them.
      const ShownViews shown = PictureShown();
      const bool projection = Controls().Checked(CheckId::CheckBox4);
      const LineSet* visible = VisibleLines();
      const LineSet& picture = visible != nullptr ? *visible
                               : projection      ? Model.ProjectionLines
                                                 : Model.PerspectiveLines;
      ClassifyLines(picture, shown, BuildingOfWalls(walls_.Walls(Model, shown)),
                    CameraOfPicture(Model, projection, pan, swing), classed_);
      classedCurrent_ = true;
    }
    DrawPreview();
  }
}

void TForm3::HideLinesClick() noexcept {
  Guarded("隠線を消すの切り替え", [&] {
    hideLines_ = !hideLines_;
    DrawProjections();
    KeepSettings();
  });
}

void TForm3::LineWeightsClick() noexcept {
  Guarded("線の太さの切り替え", [&] {
    weights_ = !weights_;
    DrawProjections();
    KeepSettings();
  });
}

void TForm3::DragEnded() {
  if ((hideLines_ && !visibleCurrent_) || (solidOn_ && !solidCurrent_ && solidFailure_.empty()) ||
      (weights_ && !classedCurrent_))
    DrawProjections();
}

void TForm3::ShowPreviewNote(std::string note) {
  note_ = std::move(note);
  DrawPreview();
  Controls().ShowDrawnImages();
}

void TForm3::DrawPreview() {
  ImageClear(ImageId::Image1);
  previewDrawn_ = 0;
  if (Model.InputCount() > 0) {
    const LineModel& picture = PictureModel();
    const ClassedLines* classed = PictureClasses();
    const LineSet* drawn = classed != nullptr ? &classed->lines : VisibleLines();
    const std::vector<LineClass>* classes = classed != nullptr ? &classed->classes : nullptr;
    if (Controls().Checked(CheckId::CheckBox4))
      ImageDisp(picture.ProjectionLines, colors::Gray, drawn, classes);
    else
      ImageDisp(picture.PerspectiveLines, colors::Aqua, drawn, classes);
  }
  // The note on a band across the top of the preview; without one, a
  // preview that shows no line says why (or what to do first) on a band
  // across its middle.
  if (!note_.empty()) {
    DrawPreviewBand(note_, 0);
    return;
  }
  // 立体 on but no mass: why, across the foot.
  if (!solidFailure_.empty())
    DrawPreviewBand(solidFailure_,
                    ImageCanvas(ImageId::Image1).Height() - kBandLineHeight - 2 * kBandMargin);
  const std::string empty = EmptyPictureLine();
  if (empty.empty()) return;
  int lines = 1;
  for (const char ch : empty) lines += ch == '\n' ? 1 : 0;
  DrawPreviewBand(empty, (ImageCanvas(ImageId::Image1).Height() - lines * kBandLineHeight) / 2);
}

int TForm3::DrawPreviewBand(std::string_view text, int top) {
  Canvas& canvas = ImageCanvas(ImageId::Image1);
  int lines = 1;
  for (const char ch : text) lines += ch == '\n' ? 1 : 0;
  const int bottom = top + lines * kBandLineHeight + 2 * kBandMargin;
  canvas.SetBrushColor(kNoteBackground);
  canvas.FillRect(0, top, canvas.Width(), bottom);
  canvas.SetFont(colors::White, 9);
  std::string_view rest = text;
  for (int y = top + kBandMargin; !rest.empty(); y += kBandLineHeight) {
    const std::size_t end = rest.find('\n');
    canvas.TextOut(kBandMargin, y, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return bottom;
}

// Nothing drawn: no views yet (the first start: which button, then what in
// the CAD application), no view shown, or every line out of the picture.
std::string TForm3::EmptyPictureLine() {
  if (previewDrawn_ > 0) return {};
  if (Model.InputCount() == 0) {
    if (!lastViewsRead_) return {};
    return "まず [左立面] [平面／３Ｄ] [右立面] のボタンを押し、\n"
           "CAD で図形を選択して基点を指示してください。";
  }
  const ShownViews shown = Shown();
  bool anyShown = false;
  for (const Men men : kAllMen) {
    anyShown = anyShown || (shown[Index(men)] && !Model.InputSet(men).empty());
  }
  if (!anyShown) return "線のある面の「表示」がすべてオフです";
  const bool projection = Controls().Checked(CheckId::CheckBox4);
  const LineSet& lines = projection ? Model.ProjectionLines : Model.PerspectiveLines;
  bool anyFinite = false;
  for (const Tacline& l : lines) {
    if (l.men >= 0 && l.men <= 2 && shown[l.men] && IsFiniteLine(l)) {
      anyFinite = true;
      break;
    }
  }
  if (!anyFinite && !projection) return "図がすべてカメラの後ろにあります (カメラ・パンを確認)";
  return "図が一点に重なり、表示できません";
}

// The fit: the bounding box of every drawable endpoint, hidden views
// included, centred in the image, its larger side over H / 1.2 pixels.
// Segments with an endpoint that is not finite (a perspective point in the
// camera's plane) are left out of the fit and of the drawing. When every
// endpoint is the same point there is no scale and nothing is drawn.
// Without its hidden lines the picture keeps that fit: switching them off
// and on leaves every line where it was.
void TForm3::ImageDisp(const LineSet& lines, Rgb co, const LineSet* drawn,
                       const std::vector<LineClass>* classes) {
  if (lines.empty()) return;
  Canvas& canvas = ImageCanvas(ImageId::Image1);
  const int W = canvas.Width();
  const int H = canvas.Height();
  if (W <= 0 || H <= 0) return;

  const auto box = FiniteBounds(lines);
  if (!box) return;
  const double minx = box->lo.x, maxx = box->hi.x;
  const double miny = box->lo.y, maxy = box->hi.y;

  const double dx = maxx - minx;
  const double dy = maxy - miny;
  double cx, cy, k;
  if (std::isfinite(dx) && std::isfinite(dy)) {
    const double size = std::max(dx, dy);
    cx = minx + dx / 2;
    cy = miny + dy / 2;
    k = size / H * 1.2;
  } else {
    // Extents beyond the range of a double: the same fit from half extents.
    const double hx = maxx / 2 - minx / 2;
    const double hy = maxy / 2 - miny / 2;
    cx = minx / 2 + maxx / 2;
    cy = miny / 2 + maxy / 2;
    k = std::max(hx, hy) / H * 2.4;
  }
  if (!(k > 0) || !std::isfinite(k)) return;

  const ShownViews shown = PictureShown();
  const int halfW = W / 2;
  const int halfH = H / 2;
  canvas.SetPenColor(co);
  const LineSet& shownLines = drawn != nullptr ? *drawn : lines;
  const auto draw = [&](std::optional<LineClass> only) {
    for (std::size_t i = 0; i < shownLines.size(); ++i) {
      const Tacline& l = shownLines[i];
      if (l.men < 0 || l.men > 2 || !shown[l.men] || !IsFiniteLine(l)) continue;
      if (only && (*classes)[i] != *only) continue;
      ++previewDrawn_;
      canvas.MoveTo(TruncPixel((l.stpt.x - cx) / k) + halfW,
                    H - (TruncPixel((l.stpt.y - cy) / k) + halfH));
      canvas.LineTo(TruncPixel((l.edpt.x - cx) / k) + halfW,
                    H - (TruncPixel((l.edpt.y - cy) / k) + halfH));
    }
  };
  if (classes == nullptr || classes->size() != shownLines.size()) {
    draw(std::nullopt);
    return;
  }
  // The thin classes first, so that the outline lies over the details that
  // meet it; each at its width on paper, seen on the screen.
  for (auto c = kAllLineClasses.rbegin(); c != kAllLineClasses.rend(); ++c) {
    canvas.SetPenWidth(PenPixels(lineWeights_.Of(*c)));
    draw(*c);
  }
  canvas.SetPenWidth(1);
}

// Every segment, all views alike, at the diagram scale with the world
// origin three quarters to the right and a quarter (top view) or three
// quarters (side view) down.
void TForm3::DrawDiagram(ImageId img, const LineSet& lines, Rgb co, bool sideView) {
  if (lines.empty()) return;
  const double s = sideView ? diagrams_.Scale3 : diagrams_.Scale2;
  if (!(s > 0) || !std::isfinite(s)) return;
  Canvas& canvas = ImageCanvas(img);
  const int W = canvas.Width();
  const int H = canvas.Height();
  const int originX = TruncPixel(W * 0.75);
  const int originY = TruncPixel(H * (sideView ? 0.25 : 0.75));
  canvas.SetPenColor(co);
  for (const Tacline& l : lines) {
    if (!IsFiniteLine(l)) continue;
    const double y0 = sideView ? l.stpt.z : l.stpt.y;
    const double y1 = sideView ? l.edpt.z : l.edpt.y;
    canvas.MoveTo(TruncPixel(l.stpt.x / s) + originX, H - (TruncPixel(y0 / s) + originY));
    canvas.LineTo(TruncPixel(l.edpt.x / s) + originX, H - (TruncPixel(y1 / s) + originY));
  }
}

void TForm3::ImageDisp2(const LineSet& lines, Rgb co) {
  DrawDiagram(ImageId::Image2, lines, co, false);
}

void TForm3::ImageDisp3(const LineSet& lines, Rgb co) {
  DrawDiagram(ImageId::Image3, lines, co, true);
}

void TForm3::ImageClear(ImageId img) {
  Canvas& canvas = ImageCanvas(img);
  canvas.SetBrushColor(colors::Black);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}

void TForm3::ImageCross(ImageId img, int X, int Y, Rgb co) {
  Canvas& canvas = ImageCanvas(img);
  canvas.SetPenColor(co);
  canvas.MoveTo(0, Y);
  canvas.LineTo(canvas.Width(), Y);
  canvas.MoveTo(X, 0);
  canvas.LineTo(X, canvas.Height());
}

// A circle of radius R filled with the brush, crossed by two strokes of
// W div 2 and H div 2 from the centre, turned by D degrees.
void TForm3::ImageCircle(ImageId img, int X, int Y, int R, int W, int H, double D, Rgb co) {
  Canvas& canvas = ImageCanvas(img);
  canvas.SetPenColor(co);
  canvas.Ellipse(Px(std::int64_t{X} - R), Px(std::int64_t{Y} - R), Px(std::int64_t{X} + R),
                 Px(std::int64_t{Y} + R));
  for (const double degrees : {D, D + 90}) {
    const double a = degrees * kDegToRad;
    const int u = TruncPixel(std::sin(a) * (W / 2));
    const int v = TruncPixel(std::cos(a) * (H / 2));
    canvas.MoveTo(Px(std::int64_t{X} - u), Px(std::int64_t{Y} - v));
    canvas.LineTo(Px(std::int64_t{X} + u), Px(std::int64_t{Y} + v));
  }
}

// An arrow of length R from (X, Y), clockwise from up by D degrees, with a
// head of two barbs of R div 3 turned 22.5 degrees off the shaft.
void TForm3::ImageArrow(ImageId img, int X, int Y, int R, double D, Rgb co) {
  Canvas& canvas = ImageCanvas(img);
  const double a = D * kDegToRad;
  const int r = R / 3;
  auto toward = [](int x, int y, double angle, int length) {
    return PixelPoint{Px(std::int64_t{x} + TruncPixel(std::sin(angle) * length)),
                      Px(std::int64_t{y} - TruncPixel(std::cos(angle) * length))};
  };
  const PixelPoint tip = toward(X, Y, a, R);
  const PixelPoint barb1 = toward(tip.x, tip.y, (D + 202.5) * kDegToRad, r);
  const PixelPoint barb2 = toward(tip.x, tip.y, (D - 202.5) * kDegToRad, r);
  canvas.SetPenColor(co);
  canvas.MoveTo(X, Y);
  for (const PixelPoint& p : {tip, barb1, tip, barb2, barb1}) canvas.LineTo(p.x, p.y);
}

void TForm3::ImageText(ImageId img, int X, int Y, std::string_view s, Rgb co) {
  Canvas& canvas = ImageCanvas(img);
  canvas.SetFont(co, 10);
  canvas.TextOut(X, Y, s);
}

}  // namespace kavex
