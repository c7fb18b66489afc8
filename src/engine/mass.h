// The building's mass: the solid the three views enclose together (their
// visual hull), as a closed mesh of planar faces.
//
// Each view's silhouette is the region inside its outer outlines
// (OuterOutlines: inner outlines make no holes; ends closer than
// kMassJoinFraction of the view's extent close an outline). The mass is
//   H = {X : (x, y) in the plan's, (x, z) in the right elevation's,
//            (y, z) in the left elevation's silhouette},
// the views standing as they are placed in the world: the plan seen along
// z, the right elevation along y, the left elevation along x. It is exact
// for gable, shed and hip roofs on rectangular plans and for setbacks seen
// in the elevations; it fills what no outline shows (a valley between two
// roofs, a courtyard).
//
// How: each silhouette edge, drawn out along its view's direction, is a
// strip of a plane; the part of it inside the other two views' silhouettes
// (their pullbacks onto that plane, clipped with polygon Booleans) is a
// face of the mass. Where an edge runs parallel to a shared axis the
// pullback is the other silhouette cut along a line, taken from the side
// of the strip the solid lies on. Faces of one plane and one outward side
// (a flat roof seen in both elevations, a wall seen in the plan and in an
// elevation) are united into one; the corners of all faces are welded and
// each edge is split where another face's corner lies on it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/line_model.h"

namespace kavex {

// Ends of a view's lines closer than this fraction of the view's extent
// close its outline for the mass: 2 mm on a 10 m house. Drawings leave
// such gaps (up to 2.2 mm in the surveyed buildings we test with).
inline constexpr double kMassJoinFraction = 2e-4;

// Corners of the mass closer than this fraction of its size (the longest
// side of its bounding box) are one: 1 micrometre on a 10 m house, a
// hundredth of the finest feature a drawing means (0.1 mm), a hundred
// thousand times the rounding of the polygon Booleans below it.
inline constexpr double kMassWeldFraction = 1e-7;

// How each view (indexed by Men) stands in the world: the world axes
// (0 x, 1 y, 2 z) of its drawing's two axes, the axis it is seen along, and
// on which side of the building along that axis the viewer stands: the
// right elevation (x, z) is seen from -y, the left elevation (y, z) from
// -x, the plan (x, y) from +z.
struct ViewFrame {
  std::array<int, 2> axes;
  int depth;
  int viewer;
};
inline constexpr std::array<ViewFrame, 3> kViewFrames{
    {{{0, 2}, 1, -1}, {{1, 2}, 0, -1}, {{0, 1}, 2, 1}}};

// Why the views make no mass.
enum class MassFailure : std::uint8_t {
  kNone = 0,
  kViewMissing,  // a view holds no lines (MassResult::view says which)
  kNoOutline,    // a view's lines enclose nothing (MassResult::view)
  kNoOverlap,    // the views' silhouettes have no solid in common
  kOpen,         // the faces found do not close (the mesh is kept to look at)
};

// A face: a planar polygon with holes, its corners indices into
// Mass::vertices. Seen from outside, the outer ring runs counter-clockwise
// and the holes clockwise. No two faces of the mass share a plane and an
// outward side where they touch along an edge: such faces are one.
struct MassFace {
  std::vector<std::uint32_t> outer;
  std::vector<std::vector<std::uint32_t>> holes;
  cadpt normal;       // unit, outward
  double offset = 0;  // normal . p for the points p of the face's plane
};

// The mesh: closed at `tolerance` (every edge of a ring is run the other
// way by another ring as often as this way; where two parts of the mass
// touch only along an edge, that edge belongs to four faces, twice each
// way), oriented outward. A corner of one face that lies on an edge of
// another is a corner of both.
struct Mass {
  std::vector<cadpt> vertices;
  std::vector<MassFace> faces;
  double tolerance = 0;  // the weld distance, kMassWeldFraction of `size`
  double size = 0;       // the longest side of the bounding box
};

struct MassResult {
  Mass mass;
  MassFailure failure = MassFailure::kNone;
  Men view = MenRight;  // the view a failure is about, when it is about one
  bool Ok() const { return failure == MassFailure::kNone; }
};

// The mass of the three views, placed in the world as captures place them.
MassResult BuildMass(const ThreeViews& views);

// The same in two steps, so that a view's outlines (nearly all the work
// when a view holds many lines) are worked out again only when it changes:
// the outer outlines of a view's lines in its drawing's two axes
// (kViewFrames) at kMassJoinFraction, and the mass of the three views'
// outlines (indexed by Men; a view of no lines has no entry in
// componentOf).
Outlines MassOutlines(const LineSet& lines, Men men);
MassResult BuildMass(const std::array<Outlines, 3>& outlines);

// The volume the mesh encloses (the divergence theorem over its faces).
double MassVolume(const Mass& mass);

// Whether every edge of the mesh is run as often one way as the other.
bool IsClosed(const Mass& mass);

// A face of the mass as the hidden-line removal takes an occluder: a
// planar polygon with holes in world coordinates (the outer ring first,
// counter-clockwise seen from outside, then the holes), its plane
// (normal . p = offset, the normal outward) and the distance within which
// a point lies on it (the mass's weld distance).
struct MassOccluder {
  std::vector<std::vector<cadpt>> rings;
  cadpt normal;
  double offset = 0;
  double tolerance = 0;
};
std::vector<MassOccluder> MassOccluders(const Mass& mass);

// A piece of a face: a triangle or a convex quadrilateral, its corners
// counter-clockwise seen from outside.
struct MassPatch {
  std::array<cadpt, 4> corners;
  int count = 3;
};

// The faces in pieces: a face of four corners that turns the same way at
// each of them and is flat within 1e-6 of the size for any three of them
// whole, every other face cut into triangles. No piece is narrower than
// the weld distance: a corner that lies within it of the line through its
// neighbours (where a corner of another face was put into an edge) takes
// part in no triangle.
std::vector<MassPatch> MassPatches(const Mass& mass);

}  // namespace kavex
