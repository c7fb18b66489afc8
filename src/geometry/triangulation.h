// Triangles that cover a polygon with holes, by clipping ears.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/vec.h"

namespace kavex {

using Triangle = std::array<std::uint32_t, 3>;

// The polygon whose outer ring `outer` runs counter-clockwise and whose
// holes run clockwise, each ring a list of indices into `points`, cut into
// triangles of the same corners, each counter-clockwise. Rings must not
// cross one another; they may touch at corners, and corners may lie on the
// line through their neighbours, or within `flat` of it: such a corner
// takes part in no triangle, and no triangle is narrower than `flat` (or
// without area). The triangles cover the polygon: their areas add up to
// its area (less what the corners left out cut off, at most `flat` times
// their neighbours' distance). A ring with fewer than three corners is
// left out.
std::vector<Triangle> Triangulate(std::span<const Vec2> points,
                                  std::span<const std::uint32_t> outer,
                                  std::span<const std::vector<std::uint32_t>> holes,
                                  double flat = 0);

}  // namespace kavex
