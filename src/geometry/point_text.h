// Points as text: "x,y" or "x,y,z", as the CAD application shows them and
// as people type them.
#pragma once

#include <string_view>

#include "geometry/plane_geometry.h"

namespace kavex {

// Two or three numbers separated by commas (optionally enclosed in a pair of
// delimiters when the text starts with a double quote) into `point`, z = 0
// for two; numbers in the user's format. False when the text is no such
// point: the coordinates read before the failing one keep their values, the
// others are 0.
bool ParseAcadPoint(std::string_view text, TAcadPoint& point, char decimalSeparator);

}  // namespace kavex
