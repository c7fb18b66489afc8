#include "geometry/point_text.h"

#include "common/number_text.h"

namespace kavex {

bool ParseAcadPoint(std::string_view text, TAcadPoint& point, char decimalSeparator) {
  point = TAcadPoint{};
  if (!text.empty() && text.front() == '"') {
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
  }
  const std::size_t c1 = text.find(',');
  if (c1 == std::string_view::npos || c1 == 0) return false;
  const auto x = TextToFloat(text.substr(0, c1), decimalSeparator);
  if (!x) return false;
  point.x = *x;
  std::string_view rest = text.substr(c1 + 1);

  const std::size_t c2 = rest.find(',');
  if (c2 != std::string_view::npos && c2 > 0) {
    const auto y = TextToFloat(rest.substr(0, c2), decimalSeparator);
    if (!y) return false;
    point.y = *y;
    const auto z = TextToFloat(rest.substr(c2 + 1), decimalSeparator);
    if (!z) return false;
    point.z = *z;
    return true;
  }
  const auto y = TextToFloat(rest, decimalSeparator);
  if (!y) return false;
  point.y = *y;
  return true;
}

}  // namespace kavex
