// Numbers typed by the user, read with the user's decimal separator.
#pragma once

#include <optional>
#include <string>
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

// A number as a Japanese keyboard types it, turned into the ASCII text the
// readers above take:
// - the full-width digits, plus, minus (and U+2212), point, comma, E/e and
//   the ideographic space become their ASCII forms;
// - where the decimal separator is not a comma, commas that group the
//   digits before the decimal separator in threes ("1,500", "-12,345.5")
//   are dropped. Grouping counts only when every comma is followed by
//   exactly three digits and the first group has one to three: "1,5",
//   "15,00" and ",500" are left as they are, so they stay unreadable.
// Any other text comes back unchanged apart from the full-width forms.
std::string NormalizeTypedNumber(std::string_view utf8, char decimalSeparator);

// TextToFloat of the typed text after NormalizeTypedNumber.
std::optional<double> TypedTextToFloat(std::string_view utf8, char decimalSeparator);
double TypedTextToFloatDef(std::string_view utf8, char decimalSeparator, double fallback);

}  // namespace kavex
