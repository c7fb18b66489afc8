#include "ui/view_placement.h"

#include "engine/projection.h"
#include "geometry/angles.h"

namespace kavex {
namespace {

cadpt Place(cadpt p, Men men, const cadpt& origin, double d) {
  p.x -= origin.x;
  p.y -= origin.y;
  p.z -= origin.z;
  if (men == MenPlan) {
    p.z += d;
    return p;
  }
  p.z -= d;
  p = RotateYZ(p, kHalfPi);
  if (men == MenLeft) p = RotateXY(p, -kHalfPi);
  return p;
}

}  // namespace

void PlaceView(LineSet& set, std::size_t keep, const std::vector<TAcadLineBlk>& lines,
               Men men, const cadpt& origin, double d) {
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
