// The two camera placement diagrams: the top view (Image2) where a drag
// places the camera in the horizontal plane and turns it toward the world
// origin, and the side view (Image3) where a drag sets its height; a double
// click on either asks for the camera's place in numbers.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/number_text.h"

#include "engine/projection.h"
#include "ui/form_numbers.h"
#include "ui/main_form.h"
#include "ui/value_ranges.h"

namespace kavex {
namespace {

std::string Label(const char* name, std::int32_t value) {
  return std::string(name) + " = " + std::to_string(value);
}

// A pointer on or beyond the border of a w x h image.
bool OffImage(int X, int Y, int w, int h) { return X <= 0 || X >= w || Y <= 0 || Y >= h; }

// How far inside a diagram's border the camera's marker must stand to be
// seen.
constexpr int kMarkerMargin = 5;

// The smallest scale at which `v` units from a reference pixel lie inside
// the diagram, when there are `room` pixels toward that side; 0 when any
// scale will do.
double ScaleToShow(double v, int room) {
  if (v == 0) return 0;
  if (room <= kMarkerMargin) return INFINITY;
  return std::fabs(v) / (room - kMarkerMargin);
}

}  // namespace

// The camera cannot be seen in a diagram at this scale: the diagram says so
// at its foot, with the scale that would show it in both diagrams where
// there is one.
void TForm3::TellCameraOutside(ImageId img, bool sideView) {
  const CameraDiagrams& d = diagrams_;
  const Canvas& top = ImageCanvas(ImageId::Image2);
  const Canvas& side = ImageCanvas(ImageId::Image3);
  // The pixels from each reference point to the border the camera lies
  // toward: x to the left or right, y down or up, z down or up.
  const int roomX = Model.CameraX < 0 ? d.Base2X : top.Width() - d.Base2X;
  const int roomY = Model.CameraY < 0 ? top.Height() - d.Base2Y : d.Base2Y;
  const int roomZ = Model.CameraZ < 0 ? side.Height() - d.Base3Y : d.Base3Y;
  const double needed = std::max({ScaleToShow(Model.CameraX, roomX),
                                  ScaleToShow(Model.CameraY, roomY),
                                  ScaleToShow(Model.CameraZ, roomZ)});
  const int bottom = sideView ? side.Height() : top.Height();
  ImageText(img, 15, bottom - 40, "カメラは図の外です", colors::White);
  const double scale = std::ceil(needed);
  ImageText(img, 15, bottom - 25,
            scale <= kScaleMax ? "尺度 " + std::to_string(static_cast<long long>(scale)) +
                                     " 以上で見えます"
                               : std::string("尺度の上限でも入りません"),
            colors::White);
}

namespace {

// Whether (X, Y) lies far enough inside a w x h diagram to be seen.
bool Inside(int X, int Y, const Canvas& image) {
  return X >= kMarkerMargin && X <= image.Width() - kMarkerMargin && Y >= kMarkerMargin &&
         Y <= image.Height() - kMarkerMargin;
}

}  // namespace

void TForm3::DrawViews(ImageId img) {
  const bool side = img == ImageId::Image3;
  // The diagrams have always drawn the left elevation first; all views are
  // one colour, so the order shows only to a recording canvas.
  for (const Men men : {MenLeft, MenRight, MenPlan})
    DrawDiagram(img, Model.InputSet(men), colors::Yellow, side);
}

std::int32_t TForm3::WorldX(int X) const {
  return TruncInt32((static_cast<double>(X) - diagrams_.Base2X) * diagrams_.Scale2);
}

std::int32_t TForm3::WorldY(int Y) const {
  return TruncInt32((static_cast<double>(diagrams_.Base2Y) - Y) * diagrams_.Scale2);
}

std::int32_t TForm3::WorldZ(int Y) const {
  return TruncInt32((static_cast<double>(diagrams_.Base3Y) - Y) * diagrams_.Scale3);
}

void TForm3::DrawTopView(std::int32_t x, std::int32_t y) {
  CameraDiagrams& d = diagrams_;
  const double pan = PanDegrees();
  ImageClear(ImageId::Image2);
  ImageCross(ImageId::Image2, d.Base2X, d.Base2Y, colors::Green);
  ImageCross(ImageId::Image2, d.Marker2X, d.Marker2Y, colors::Blue);
  // The labels after the crosses: their opaque cells cover the crosses'
  // lines, which would otherwise run through the numbers near the corner.
  ImageText(ImageId::Image2, 15, 10, Label("X", x), colors::White);
  ImageText(ImageId::Image2, 15, 25, Label("Y", y), colors::White);
  DrawViews(ImageId::Image2);
  ImageCircle(ImageId::Image2, d.Marker2X, d.Marker2Y, 5, 20, 20, pan, colors::Aqua);
  ImageArrow(ImageId::Image2, d.Marker2X, d.Marker2Y, 50, 90 - pan, colors::Aqua);
  if (d.Placed && !Inside(d.Marker2X, d.Marker2Y, ImageCanvas(ImageId::Image2))) {
    TellCameraOutside(ImageId::Image2, false);
  }
}

void TForm3::DrawSideView(std::int32_t z) {
  CameraDiagrams& d = diagrams_;
  const double swing = SwingDegrees();
  ImageClear(ImageId::Image3);
  ImageCross(ImageId::Image3, d.Marker2X, d.Marker3Y, colors::Blue);
  ImageCross(ImageId::Image3, d.Base3X, d.Base3Y, colors::Green);
  ImageText(ImageId::Image3, 15, 10, Label("Z", z), colors::White);
  DrawViews(ImageId::Image3);
  ImageCircle(ImageId::Image3, d.Marker2X, d.Marker3Y, 5, 20, 20, swing, colors::Aqua);
  ImageArrow(ImageId::Image3, d.Marker2X, d.Marker3Y, 50, 90 - swing, colors::Aqua);
  if (d.Placed && !Inside(d.Marker2X, d.Marker3Y, ImageCanvas(ImageId::Image3))) {
    TellCameraOutside(ImageId::Image3, true);
  }
}

void TForm3::ImageBase23Disp() noexcept {
  Guarded("カメラの図の描画", [&] { DrawDiagrams(); });
}

void TForm3::DrawDiagrams() {
  DrawTopView(Model.CameraX, Model.CameraY);
  DrawSideView(Model.CameraZ);
}

void TForm3::Image2MouseDown(int, int) noexcept {
  diagrams_.Drag2Flag = true;
  Guarded("カメラの移動", [&] { KeepCameraAtPress(); });
}
void TForm3::Image2MouseUp(int, int) noexcept {
  diagrams_.Drag2Flag = false;
  Guarded("カメラの移動", [&] {
    DragEnded();
    KeepSettings();
  });
}
void TForm3::Image3MouseDown(int, int) noexcept {
  diagrams_.Drag3Flag = true;
  Guarded("カメラの移動", [&] { KeepCameraAtPress(); });
}
void TForm3::Image3MouseUp(int, int) noexcept {
  diagrams_.Drag3Flag = false;
  Guarded("カメラの移動", [&] {
    DragEnded();
    KeepSettings();
  });
}

void TForm3::Image2Click() noexcept {
  Guarded("パンの選択", [&] { Controls().FocusEdit(EditId::Edit4); });
}

void TForm3::Image3Click() noexcept {
  Guarded("スイングの選択", [&] { Controls().FocusEdit(EditId::Edit5); });
}

// The camera can only stand where both its x and y are negative: to the
// lower left of the world origin. The pan then turns toward the origin.
// The marker follows the pointer pixel by pixel, so a drag moves the camera
// in whole steps of the scale from where the marker stood.
void TForm3::Image2MouseMove(int X, int Y) noexcept {
  Guarded("カメラの移動", [&] {
    CameraDiagrams& d = diagrams_;
    const Canvas& image = ImageCanvas(ImageId::Image2);
    if (OffImage(X, Y, image.Width(), image.Height()) && d.Drag2Flag) {
      d.Drag2Flag = false;
      DragEnded();
    }
    if (!d.Drag2Flag) return;
    const std::int32_t x = WorldX(X);
    const std::int32_t y = WorldY(Y);
    const double maxXY = solidOn_ ? kPlaceLimit : kCameraXYMax;
    if (x > maxXY || y > maxXY || x < -kPlaceLimit || y < -kPlaceLimit) return;
    // The height stays: the side-view marker follows the camera, so the
    // camera's own z is what that marker stands for.
    Model.CameraX = x;
    Model.CameraY = y;
    d.Marker2X = X;
    d.Marker2Y = Y;
    if (solidOn_) {
      // From any side: toward the origin's pixel (rows run down).
      SetPan(std::round(std::atan2(static_cast<double>(d.Marker2Y) - d.Base2Y,
                                   static_cast<double>(d.Base2X) - d.Marker2X) *
                        kRadToDeg));
    } else {
      // x < 0 above means that Marker2X differs from Base2X.
      const double slope = (static_cast<double>(d.Base2Y) - d.Marker2Y) /
                           (static_cast<double>(d.Marker2X) - d.Base2X);
      SetPan(std::round(std::atan(slope) * kRadToDeg));
    }
    DrawDiagrams();
    DrawProjections();
  });
}

void TForm3::Image3MouseMove(int X, int Y) noexcept {
  Guarded("カメラの移動", [&] {
    const Canvas& image = ImageCanvas(ImageId::Image3);
    if (OffImage(X, Y, image.Width(), image.Height()) && diagrams_.Drag3Flag) {
      diagrams_.Drag3Flag = false;
      DragEnded();
    }
    if (!diagrams_.Drag3Flag) return;
    const std::int32_t z = WorldZ(Y);
    if (z < -kPlaceLimit || z > kPlaceLimit) return;
    Model.CameraZ = z;
    diagrams_.Marker3Y = Y;
    DrawDiagrams();
    DrawProjections();
  });
}

// The top view again with the new pan; its labels show the coordinates the
// marker stands for at the current scale.
void TForm3::UpDown1Click() noexcept {
  Guarded("パンの変更", [&] {
    panInUse_ = PanDegrees();
    DrawTopView(WorldX(diagrams_.Marker2X), WorldY(diagrams_.Marker2Y));
    DrawProjections();
    KeepSettings();
  });
}

// The side view again with the new swing; its label too shows the marker.
void TForm3::UpDown2Click() noexcept {
  Guarded("スイングの変更", [&] {
    swingInUse_ = SwingDegrees();
    DrawSideView(WorldZ(diagrams_.Marker3Y));
    DrawProjections();
    KeepSettings();
  });
}

void TForm3::KeepCameraAtPress() {
  CameraDiagrams& d = diagrams_;
  d.CameraBeforePress = CameraDiagrams::CameraAtPress{
      Model.CameraX, Model.CameraY, Model.CameraZ, d.Marker2X, d.Marker2Y, d.Marker3Y,
      Controls().EditText(EditId::Edit4)};
}

void TForm3::CameraBackToPress() {
  CameraDiagrams& d = diagrams_;
  if (!d.CameraBeforePress) return;
  const CameraDiagrams::CameraAtPress was = *d.CameraBeforePress;
  d.CameraBeforePress.reset();
  if (was.x == Model.CameraX && was.y == Model.CameraY && was.z == Model.CameraZ &&
      was.marker2X == d.Marker2X && was.marker2Y == d.Marker2Y && was.marker3Y == d.Marker3Y &&
      was.pan == Controls().EditText(EditId::Edit4)) {
    return;
  }
  Model.CameraX = was.x;
  Model.CameraY = was.y;
  Model.CameraZ = was.z;
  d.Marker2X = was.marker2X;
  d.Marker2Y = was.marker2Y;
  d.Marker3Y = was.marker3Y;
  Controls().SetEditText(EditId::Edit4, was.pan);
  panInUse_ = PanDegrees();
  DrawDiagrams();
  DrawProjections();
}

// Typed as the other numbers of the window are (full-width digits, digits
// grouped in threes, decimals); a number with decimals is rounded to the
// nearest whole drawing unit, halves away from zero, as the camera's
// fields hold whole units. A refused answer is asked again, preset, so
// that a slip of the finger is mended where it was made.
std::optional<std::int32_t> TForm3::AskCameraCoordinate(const char* caption, const char* label,
                                                        std::int32_t current, char axis) {
  std::string preset = std::to_string(current);
  for (;;) {
    const auto answer = Env.Ask->AskInput(caption, label, preset);
    if (!answer) return std::nullopt;
    const auto checked =
        CheckCameraCoordinate(*answer, Controls().DecimalSeparator(), axis, solidOn_);
    if (checked) return checked.value;
    Tell(checked.refusal);
    preset = *answer;
  }
}

// The camera where the user types it, as exactly as the fields hold it,
// not moved to a whole step of the scale as a drag moves it. A drag reaches
// only the lower left of the origin (x and y below 0): nothing else is
// taken. Each coordinate is asked until it is taken (a good X stays while Y
// is asked again); a cancelled question changes nothing.
void TForm3::Image2DblClick() noexcept {
  Guarded("カメラの位置の入力", [&] {
    diagrams_.Drag2Flag = false;
    CameraBackToPress();
    if (Env.Ask == nullptr) return;
    // With 立体 on, on any side of the origin.
    const auto x = AskCameraCoordinate(
        "カメラの位置", solidOn_ ? "カメラの X 座標を入力:" : "カメラの X 座標(マイナス)を入力:",
        Model.CameraX, 'X');
    if (!x) return;
    const auto y = AskCameraCoordinate(
        "カメラの位置", solidOn_ ? "カメラの Y 座標を入力:" : "カメラの Y 座標(マイナス)を入力:",
        Model.CameraY, 'Y');
    if (!y) return;
    Model.CameraX = *x;
    Model.CameraY = *y;
    PlaceTopMarker();
    // Toward the origin, from the camera itself: its marker may stand on
    // the origin's column or row when the camera is closer than a pixel.
    if (solidOn_) {
      SetPan(std::round(std::atan2(-static_cast<double>(*y), -static_cast<double>(*x)) * kRadToDeg));
    } else {
      SetPan(std::round(std::atan(static_cast<double>(*y) / *x) * kRadToDeg));
    }
    DrawDiagrams();
    DrawProjections();
    KeepSettings();
  });
}

void TForm3::Image3DblClick() noexcept {
  Guarded("カメラの高さの入力", [&] {
    diagrams_.Drag3Flag = false;
    CameraBackToPress();
    if (Env.Ask == nullptr) return;
    const auto z = AskCameraCoordinate("カメラの高さ", "カメラの高さ(Z 座標)を入力:",
                                       Model.CameraZ, 'Z');
    if (!z) return;
    Model.CameraZ = *z;
    PlaceSideMarker();
    DrawDiagrams();
    DrawProjections();
    KeepSettings();
  });
}

}  // namespace kavex
