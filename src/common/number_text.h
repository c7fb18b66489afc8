// Numbers typed by the user, read with the user's decimal separator.
#pragma once

#include <optional>
#include <string_view>

namespace kavex {

// Reads a real number written the way a user of the given decimal separator
// types it: blanks (bytes up to U+0020) before and after, an optional
// sign, digits with at most one decimal separator, an optional exponent (E
// or e, optional sign, digits). Anything else, or a number out of the range of a double, gives
// nothing. Never depends on the process locale.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);

// TextToFloat, or `fallback` when the text does not convert.
double TextToFloatDef(std::string_view text, char decimalSeparator, double fallback);

}  // namespace kavex
