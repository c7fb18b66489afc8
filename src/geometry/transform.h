// Affine maps of drawing space: where an object's own coordinates land in
// the drawing. An object drawn in a plane other than the drawing's XY plane
// (a circle, arc or 2-D polyline with an extrusion direction, a block
// reference) stores its points in its own coordinate system; a block's
// objects are placed by each reference to it.
#pragma once

#include <optional>

#include "geometry/plane_geometry.h"

namespace kavex {

// p -> m * p + t. `identity` marks the map that leaves every point as it
// is, bit for bit: applying it does no arithmetic at all, so that objects
// in the drawing's own plane keep exactly the coordinates they were read
// with.
struct Affine3 {
  long double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  long double t[3] = {0, 0, 0};
  bool identity = true;
};

TAcadPoint Apply(const Affine3& a, const TAcadPoint& p);

// The map that applies `inner` first, then `outer`.
Affine3 Compose(const Affine3& outer, const Affine3& inner);

// The object coordinate system of an object whose extrusion direction is
// `normal`, by the arbitrary-axis rule of DXF: its Z axis is the unit
// normal; its X axis is Wy x N when N lies within 1/64 of the world Z axis
// (|Nx| < 1/64 and |Ny| < 1/64), else Wz x N; its Y axis N x X. The map
// takes object coordinates to world coordinates. Exactly (0, 0, 1), a zero
// direction and one that is not finite give the identity: DXF writers leave
// (0, 0, 1) out, and a broken direction is better ignored than drawn as
// nothing.
Affine3 ObjectToWorld(const TAcadPoint& normal);

// True when `normal` is exactly (0, 0, 1) or unusable (see ObjectToWorld).
bool IsPlainExtrusion(const TAcadPoint& normal);

// How a block reference places the objects of its block: minus the block's
// base point, scaled (negative factors mirror), rotated by `rotationDeg`
// about the reference's Z axis, moved by `offset` (the column and row
// offset of a grid reference, in the reference's rotated but unscaled axes)
// and to the insertion point, all in the reference's own coordinate system,
// which `normal` gives.
Affine3 BlockPlacement(const TAcadPoint& blockBase, const TAcadPoint& insertion,
                       const TAcadPoint& scale, double rotationDeg, double offsetX,
                       double offsetY, const TAcadPoint& normal);

// The map from a user coordinate system to world coordinates, from the
// system's origin and the directions of its X and Y axes in world
// coordinates as the CAD application reports them, rounded to its few
// decimals: X is made unit length, Y loses its part along X and is made unit
// length, Z is X cross Y. The world's own system (origin 0, X (1, 0, 0),
// Y (0, 1, 0) exactly) is the identity, and a system whose directions are
// whole (a quarter turn) maps points without rounding. Nothing when a value
// is not finite or the directions are of no length or parallel.
std::optional<Affine3> UserToWorld(const TAcadPoint& origin, const TAcadPoint& xdir,
                                   const TAcadPoint& ydir);

}  // namespace kavex
