#include "ui/view_placement.h"

#include <numbers>

#include "engine/projection.h"

namespace kavex {
namespace {

cadpt Place(cadpt p, std::int32_t men, const cadpt& origin, double d) {
  constexpr double quarter = std::numbers::pi / 2;
  p.x -= origin.x;
  p.y -= origin.y;
  p.z -= origin.z;
  if (men == MenPlan) {
    p.z += d;
    return p;
  }
  p.z -= d;
  p = RotateYZ(p, quarter);
  if (men == MenLeft) p = RotateXY(p, -quarter);
  return p;
}

}  // namespace

void PlaceView(LineSet& set, std::size_t keep, const std::vector<TAcadLineBlk>& lines,
               std::int32_t men, const cadpt& origin, double d) {
  // The set may have been emptied while the capture ran: never keep more
  // than it holds, so that no blank segments appear in front.
  if (keep > set.size()) keep = set.size();
  set.resize(keep + lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Tacline& t = set[keep + i];
    t.stpt = Place(ToCadpt(lines[i].st), men, origin, d);
    t.edpt = Place(ToCadpt(lines[i].ed), men, origin, d);
    t.men = men;
  }
}

}  // namespace kavex
