#include "common/number_text.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/ascii_text.h"

namespace kavex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ASCII character of a full-width (U+FF01..U+FF5E) or other typed
// form at `text[i]`, with its length in bytes; 0 when there is none.
char TypedAscii(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  length = 3;
  const unsigned b0 = byte(i), b1 = byte(i + 1), b2 = byte(i + 2);
  if (b0 == 0xEF && (b1 == 0xBC || b1 == 0xBD) && b2 >= 0x80 && b2 <= 0xBF) {
    // U+FF01..U+FF5E map onto '!'..'~'.
    const unsigned code = 0xFF00 + ((b1 - 0xBC) << 6) + (b2 - 0x80);
    if (code >= 0xFF01 && code <= 0xFF5E) {
      const char c = static_cast<char>(code - 0xFF01 + '!');
      if (IsDigit(c) || c == '+' || c == '-' || c == '.' || c == ',' || c == 'E' || c == 'e')
        return c;
    }
  }
  if (b0 == 0xE2 && b1 == 0x88 && b2 == 0x92) return '-';  // U+2212 minus sign
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return ' ';  // U+3000 ideographic space
  length = 0;
  return 0;
}

// Drops the commas of digits grouped in threes in the integer part, when
// all of them are where grouping puts them.
void DropDigitGrouping(std::string& s, char decimalSeparator) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= 0x20) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t start = i;
  std::size_t group = 0;  // digits since the last comma
  bool first = true, commas = false;
  for (; i < s.size() && s[i] != decimalSeparator; ++i) {
    if (IsDigit(s[i])) {
      ++group;
    } else if (s[i] == ',') {
      if (first ? (group < 1 || group > 3) : group != 3) return;
      first = false;
      commas = true;
      group = 0;
    } else {
      break;
    }
  }
  if (!commas || group != 3) return;
  s.erase(std::remove(s.begin() + static_cast<std::ptrdiff_t>(start),
                      s.begin() + static_cast<std::ptrdiff_t>(i), ','),
          s.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

std::optional<double> TextToFloat(std::string_view text, char decimalSeparator) {
  text = TrimText(text);

  // Validate the grammar and build the same number with '.' for from_chars.
  std::string normal;
  normal.reserve(text.size());
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++mantissaDigits;
  if (i < text.size() && text[i] == decimalSeparator) {
    normal += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    std::size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                   std::chars_format::general);
  if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double TextToFloatDef(std::string_view text, char decimalSeparator, double fallback) {
  return TextToFloat(text, decimalSeparator).value_or(fallback);
}

std::string NormalizeTypedNumber(std::string_view utf8, char decimalSeparator) {
  std::string s;
  s.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    const char c = TypedAscii(utf8, i, length);
    if (length > 0) {
      s += c;
      i += length;
    } else {
      s += utf8[i++];
    }
  }
  if (decimalSeparator != ',') DropDigitGrouping(s, decimalSeparator);
  return s;
}

std::optional<double> TypedTextToFloat(std::string_view utf8, char decimalSeparator) {
  return TextToFloat(NormalizeTypedNumber(utf8, decimalSeparator), decimalSeparator);
}

double TypedTextToFloatDef(std::string_view utf8, char decimalSeparator, double fallback) {
  return TypedTextToFloat(utf8, decimalSeparator).value_or(fallback);
}

}  // namespace kavex
