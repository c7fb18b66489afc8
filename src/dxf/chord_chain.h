// The chord chains circles and arcs are drawn with: the points, in the
// object's own coordinate system, that consecutive chords join.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/plane_geometry.h"

namespace kavex {

// A circle from its point at 0 degrees round through the points at
// stepDeg, 2 stepDeg, ... (as many as Round(360 / stepDeg - 0.5), halves to
// even) and back to the point at 0 degrees, which closes it exactly.
// Appends the points to `out`.
void AppendCircleChain(const TAcadPoint& centre, double radius, double stepDeg,
                       std::vector<TAcadPoint>& out);

// How the inner points of an arc's chain are found.
enum class ChainAngles {
  // Each at its angle in degrees, rounded to a double in radians, by its
  // cosine and sine: the exact chain the conversions to lines make.
  EachComputed,
  // Each the one before turned by the step, in extended precision, the
  // ends by a cosine and sine in double precision: the same points within
  // 10^-16 of the radius (what rounding an angle to a double alone moves
  // them), at a fraction of the cost.
  Rotated,
};

// An arc counter-clockwise from its point at stDeg through the points at
// stDeg + stepDeg, stDeg + 2 stepDeg, ... short of edDeg to its point at
// edDeg. An end angle below the start angle means the arc passes 0 degrees;
// more than a full turn between them is drawn as one. Appends the points to
// `out`.
void AppendArcChain(const TAcadPoint& centre, double radius, double stDeg, double edDeg,
                    double stepDeg, std::vector<TAcadPoint>& out,
                    ChainAngles angles = ChainAngles::EachComputed);

// The end angle at which CAD programs end an arc from stDeg to edDeg: the
// arc runs counter-clockwise through (edDeg - stDeg) mod 360 degrees, taken
// in (0, 360] (equal angles make a full turn). That is edDeg itself
// wherever AppendArcChain already draws such a sweep (angles written the
// usual way); otherwise stDeg plus the sweep. AppendArcChain(stDeg,
// CadArcEnd(stDeg, edDeg), ...) draws the arc as they do.
double CadArcEnd(double stDeg, double edDeg);

// The number of points AppendCircleChain and AppendArcChain append, found
// without drawing.
std::size_t CircleChainPoints(double stepDeg);
std::size_t ArcChainPoints(double stDeg, double edDeg, double stepDeg);

}  // namespace kavex
