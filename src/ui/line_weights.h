// The weights the line classes are drawn at, kept in the settings file,
// and the layers and colours the insert gives each class.
#pragma once

#include <array>
#include <string_view>

#include "engine/line_classes.h"
#include "ui/ini_file.h"
#include "ui/value_ranges.h"

namespace kavex {

// Pen widths in millimetres on paper, by LineClass: the ground line
// thickest, the outline thick, creases medium, details thin. The defaults
// are widths every CAD application and plotter offers.
struct LineWeights {
  std::array<double, kLineClassCount> mm{0.7, 0.5, 0.25, 0.13};

  double Of(LineClass c) const { return mm[Index(c)]; }
  friend bool operator==(const LineWeights&, const LineWeights&) = default;
};

// Where the settings file keeps them: section "LineWeights", one key per
// class; and the preview menu's check "線の太さ" as [CheckBox] LineWeights.
inline constexpr std::string_view kLineWeightsSection = "LineWeights";
inline constexpr std::array<std::string_view, kLineClassCount> kLineWeightKeys{
    "Ground", "Outline", "Crease", "Detail"};
inline constexpr std::string_view kLineWeightsCheckKey = "LineWeights";

// The weights of the settings file, reals written with the user's
// decimal separator or with '.'; the default for a missing key or one out
// of its range (kMinLineWeight .. kMaxLineWeight, ui/value_ranges.h).
LineWeights ReadLineWeights(const IniFile& ini, char decimalSeparator);
void WriteLineWeights(IniFile& ini, const LineWeights& weights, char decimalSeparator);

// The layer of each class in the insert, and its colour number (ACI).
// Users give the layers their plot styles and weights by these names.
inline constexpr std::array<std::string_view, kLineClassCount> kLineClassLayers{
    "KAVEX_GROUND", "KAVEX_OUTLINE", "KAVEX_CREASE", "KAVEX_DETAIL"};
inline constexpr std::array<int, kLineClassCount> kLineClassLayerColors{6, 4, 3, 7};

// The standard lineweight of CAD applications nearest to `mm` (group code
// 370, in hundredths of a millimetre: 0.13 mm is 13); ties go to the
// thicker.
int NearestCadLineweight(double mm);

}  // namespace kavex
