#include "ui/form_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/ascii_text.h"

namespace kavex {

std::optional<std::int32_t> TextToInt(std::string_view text) {
  text = TrimText(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FormatWhole(double v) {
  if (!std::isfinite(v)) return "0";
  const double whole = std::round(v);  // halves away from zero
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", whole == 0 ? 0.0 : whole);
  return buf;
}

std::string FormatShortest(double v, char decimalSeparator) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

std::int32_t TruncInt32(double v) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(hi)) return hi;
  if (v <= static_cast<double>(lo)) return lo;
  return static_cast<std::int32_t>(v);
}

}  // namespace kavex
