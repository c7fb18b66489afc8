#include "ui/value_ranges.h"

#include <cmath>

#include "common/ascii_text.h"
#include "common/number_text.h"

namespace kavex {
namespace {

// The typed text as the message quotes it: at most 24 characters (a pasted
// page of digits would fill the screen), the rest as "…".
std::string Quoted(std::string_view typed) {
  typed = TrimText(typed);
  constexpr std::size_t kShown = 24;
  std::size_t bytes = 0, chars = 0;
  while (bytes < typed.size() && chars < kShown) {
    const auto lead = static_cast<unsigned char>(typed[bytes]);
    bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ++chars;
  }
  if (bytes >= typed.size()) return "「" + std::string(typed) + "」";
  return "「" + std::string(typed.substr(0, bytes)) + "…」";
}

// The first sentence of a refusal: nothing typed, no number, or out of range.
std::string Why(std::string_view typed, bool isNumber) {
  // Blanks of either width count as nothing typed.
  if (TrimText(NormalizeTypedNumber(typed, '.')).empty()) return "数値が入力されていません。";
  return Quoted(typed) + (isNumber ? "は範囲外です。" : "は数値ではありません。");
}

std::string Whole(double v) {
  return std::to_string(static_cast<long long>(v));
}

template <class T>
Checked<T> Refused(std::string text) {
  return Checked<T>{std::nullopt, std::move(text)};
}

}  // namespace

Checked<double> CheckDistance(std::string_view typed, char decimalSeparator,
                              std::string_view what) {
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  if (v && std::fabs(*v) <= kPlaceLimit) return {*v == 0 ? 0.0 : *v, {}};
  return Refused<double>(Why(typed, v.has_value()) + "\n" + std::string(what) + "は " +
                         Whole(-kPlaceLimit) + " から " + Whole(kPlaceLimit) +
                         " までの数値で入力してください。");
}

Checked<std::int32_t> CheckCameraCoordinate(std::string_view typed, char decimalSeparator,
                                            char axis, bool anySide) {
  const bool plane = axis == 'X' || axis == 'Y';
  const double max = plane && !anySide ? kCameraXYMax : kPlaceLimit;
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  const double whole = v ? std::round(*v) : 0;  // halves away from zero
  if (v && whole >= -kPlaceLimit && whole <= max) {
    return {static_cast<std::int32_t>(whole), {}};
  }
  const std::string range = std::string("\nカメラの") +
                            (plane ? std::string(" ") + axis + " 座標" : std::string("高さ")) +
                            "は " + Whole(-kPlaceLimit) + " から " + Whole(max) +
                            " までの数値で入力してください。";
  // Where a drag could never put it: the reason, not just the range.
  if (v && plane && whole > max && whole <= kPlaceLimit) {
    return Refused<std::int32_t>(
        Quoted(typed) +
        "には置けません。カメラは原点の左下 (X と Y がともに 0 未満) にしか置けません。" + range);
  }
  return Refused<std::int32_t>(Why(typed, v.has_value()) + range);
}

double ReducedPan(double degrees) {
  if (degrees >= 0 && degrees < 360) return degrees == 0 ? 0.0 : degrees;
  if (!std::isfinite(degrees)) return 0;
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360;
  r = std::round(r * 1e9) / 1e9;
  if (r >= 360 || r == 0) return 0;
  return r;
}

Checked<double> CheckPan(std::string_view typed, char decimalSeparator) {
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  if (v) return {ReducedPan(*v), {}};
  return Refused<double>(Why(typed, false) +
                         "\nパンは角度 (度) を数値で入力してください (360 度で一周します)。");
}

Checked<double> CheckSwing(std::string_view typed, char decimalSeparator, bool projection) {
  const int limit = SwingLimit(projection);
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  if (v && std::fabs(*v) <= limit) return {*v == 0 ? 0.0 : *v, {}};
  return Refused<double>(Why(typed, v.has_value()) + "\n" + (projection ? "投影図" : "透視図") +
                         "のスイングは " + std::to_string(-limit) + " から " +
                         std::to_string(limit) + " までの数値で入力してください。");
}

Checked<int> CheckScale(std::string_view typed, char decimalSeparator) {
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  if (v && *v >= kScaleMin && *v <= kScaleMax && *v == std::trunc(*v)) {
    return {static_cast<int>(*v), {}};
  }
  const std::string range = "\n尺度は " + std::to_string(kScaleMin) + " から " +
                            std::to_string(kScaleMax) + " までの整数で入力してください。";
  if (v && *v >= kScaleMin && *v <= kScaleMax) {
    return Refused<int>(Quoted(typed) + "は整数ではありません。" + range);
  }
  return Refused<int>(Why(typed, v.has_value()) + range);
}

Checked<int> CheckPngWidth(std::string_view typed, char decimalSeparator) {
  const auto v = TypedTextToFloat(typed, decimalSeparator);
  if (v && *v >= kPngWidthMin && *v <= kPngWidthMax && *v == std::trunc(*v)) {
    return {static_cast<int>(*v), {}};
  }
  const std::string range = "\n画像の幅は " + std::to_string(kPngWidthMin) + " から " +
                            std::to_string(kPngWidthMax) + " ピクセルまでの整数で入力してください。";
  if (v && *v >= kPngWidthMin && *v <= kPngWidthMax) {
    return Refused<int>(Quoted(typed) + "は整数ではありません。" + range);
  }
  return Refused<int>(Why(typed, v.has_value()) + range);
}

std::optional<double> SettingsReal(std::string_view text, char decimalSeparator, double min,
                                   double max) {
  auto v = TextToFloat(text, decimalSeparator);
  if (!v) v = TextToFloat(text, '.');
  if (!v || *v < min || *v > max) return std::nullopt;
  return *v == 0 ? 0.0 : *v;
}

}  // namespace kavex
