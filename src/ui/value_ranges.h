// Every number the user types or the settings file holds, checked where it
// is read: the ranges the picture can use, each with its reason, in one
// place, and the sentence that refuses a value the user typed.
//
// A typed value is read as the window reads every number (full-width forms,
// digits grouped in threes, the user's decimal separator: TypedTextToFloat);
// text that is not a number, a number beyond the range of a double, and a
// number outside its range are refused with a message that gives the range.
// A value of the settings file outside its range is not taken: the default
// stands (ReadSettingsValue below).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

// --- The ranges ---

// The distance of an elevation's plane from the origin, the plan's height
// and each coordinate of the camera: within +-1e9 drawing units, because
//  - 1e9 is 1000 km in millimetres (a million km in metres): beyond any
//    drawing, so no real view or camera is refused;
//  - the camera's coordinates are 32-bit integers: a round limit below 2^31
//    keeps the difference of a camera coordinate and a plane's (at most
//    2e9) within 32 bits as well;
//  - far beyond it the picture breaks down: a plane at 1e300 overflowed the
//    perspective into a black preview and an insert of zero-length lines.
inline constexpr double kPlaceLimit = 1e9;
// The camera stands to the lower left of the origin, where a drag in the
// top view can place it: X and Y at most -1 (and at least -kPlaceLimit).
// With 立体 on (the building's mass, whose faces hide what lies behind
// them from any side) it may stand anywhere within +-kPlaceLimit.
inline constexpr std::int32_t kCameraXYMax = -1;

// The scale of the camera diagrams: whole drawing units per pixel, from 1
// to 999999, the largest of six digits: the diagrams (200 pixels) then
// span some 2e8 units, 200 km in millimetres, more than any site; the
// scale's edit shows six digits whole beside the others in the window's
// one row at any screen scale. A camera off both diagrams even so (beyond
// 1.5e8 from the origin) is said to be off them (TForm3's diagrams).
inline constexpr int kScaleMin = 1;
inline constexpr int kScaleMax = 999'999;

// The pan: any finite number of degrees, taken modulo 360 into [0, 360):
// a turn more or less is the same view.
// The swing: within its up-down's range, -30..30 while the perspective is
// shown (beyond it the camera looks past the scene: at 89 degrees nothing
// of a house stayed in front of it and the preview went black), -90..90 in
// the projection.
inline constexpr int kPerspectiveSwingLimit = 30;
inline constexpr int kProjectionSwingLimit = 90;
inline int SwingLimit(bool projection) {
  return projection ? kProjectionSwingLimit : kPerspectiveSwingLimit;
}

// A line class's weight on paper (線の太さ, [LineWeights] of the settings
// file), in millimetres: from 0.05, the thinnest lineweight CAD
// applications offer, to 5, beyond the 2.11 mm of their thickest: a line
// of 5 mm already covers a tenth of an A4 page's height at the scale a
// perspective is drawn at. Outside it the default weight stands.
inline constexpr double kMinLineWeight = 0.05;
inline constexpr double kMaxLineWeight = 5.0;

// The width of a picture saved as PNG (画像として保存…), in pixels: from 16,
// below which no line of the picture can be told from another, to 12000,
// an A4 page at 1000 pixels to the inch (some 430 MB of pixels while it is
// drawn), beyond what any printer or screen shows. The same limits as
// kavex-cli's --png-width.
inline constexpr int kPngWidthMin = 16;
inline constexpr int kPngWidthMax = 12000;
// What the dialog offers first: an A4 page at 300 pixels to the inch.
inline constexpr int kPngWidthDefault = 3508;

// --- Typed values ---

// A typed value: the number, or the message that refuses the text.
template <class T>
struct Checked {
  std::optional<T> value;
  std::string refusal;  // empty when taken
  explicit operator bool() const { return value.has_value(); }
};

// The distance (or height) of a view's plane. `what` names it in the
// message ("距離", "高さ").
Checked<double> CheckDistance(std::string_view typed, char decimalSeparator,
                              std::string_view what);

// One coordinate of the camera, rounded to the nearest whole drawing unit
// (halves away from zero). `axis` is 'X', 'Y' or 'Z'; X and Y must lie to
// the lower left of the origin unless `anySide` (立体 on).
Checked<std::int32_t> CheckCameraCoordinate(std::string_view typed, char decimalSeparator,
                                            char axis, bool anySide = false);

// The pan in [0, 360), and the swing within SwingLimit(projection).
Checked<double> CheckPan(std::string_view typed, char decimalSeparator);
Checked<double> CheckSwing(std::string_view typed, char decimalSeparator, bool projection);

// The scale: a whole number from kScaleMin to kScaleMax.
Checked<int> CheckScale(std::string_view typed, char decimalSeparator);

// The PNG's width: a whole number from kPngWidthMin to kPngWidthMax.
Checked<int> CheckPngWidth(std::string_view typed, char decimalSeparator);

// The pan modulo 360 into [0, 360), rounded to 1e-9 degree when a turn was
// taken off, so that 1000.1 shows as 280.1 and not as the double's tail.
double ReducedPan(double degrees);

// --- The settings file ---

// A value of the settings file as it was stored ('.' or the user's decimal
// separator); nothing when the text is not a number or the number lies
// outside [min, max], so that the default stands.
std::optional<double> SettingsReal(std::string_view text, char decimalSeparator, double min,
                                   double max);

}  // namespace kavex
