// Views drawn for tests as polygons in each view's own (u, v), placed in
// the world as captures place them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/line_model.h"

namespace kavex::test {

using Poly = std::vector<std::pair<double, double>>;

// A view's point placed as captures place it: the right elevation's (x, z)
// on the plane y = 0, the left elevation's (y, z) on x = 0 (its drawing's x
// is -y: given here as world y), the plan's (x, y) on z = 0.
inline cadpt Place(Men men, std::pair<double, double> q) {
  if (men == MenRight) return cadpt{q.first, 0, q.second};
  if (men == MenLeft) return cadpt{0, q.first, q.second};
  return cadpt{q.first, q.second, 0};
}

// The closed polygon `poly` as segments of the view `men`.
inline void AddPolygon(ThreeViews& v, Men men, const Poly& poly) {
  for (std::size_t k = 0; k < poly.size(); ++k)
    v[Index(men)].Lines.push_back(
        Tacline{Place(men, poly[k]), Place(men, poly[(k + 1) % poly.size()]), men});
}

// One segment of the view `men`.
inline void AddLine(ThreeViews& v, Men men, std::pair<double, double> a,
                    std::pair<double, double> b) {
  v[Index(men)].Lines.push_back(Tacline{Place(men, a), Place(men, b), men});
}

}  // namespace kavex::test
