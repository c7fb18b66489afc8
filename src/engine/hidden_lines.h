// Hidden lines: each captured view stands in the world as an opaque wall,
// the outline of what its lines enclose, and every line of the picture that
// lies behind a wall is cut away.
//
// Two steps. The walls depend on the views alone: a view's segments, in its
// own plane, are joined where they meet, split where they cross, and the
// outer boundary of each connected piece of that drawing becomes a wall
// (OuterOutlines, ViewWalls; WallCache keeps them while the views stay as
// they are). The removal runs on every redraw: the walls are projected as
// the lines are, and each segment of the picture is cut where a wall in
// front of it begins and ends (RemoveHiddenLines).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/line_model.h"
#include "geometry/vec.h"

namespace kavex {

// A segment in a view's own plane.
struct PlaneSegment {
  Vec2 a;
  Vec2 b;
};

// Ends of segments closer than this fraction of the view's extent (the
// larger side of its bounding box in its plane) are one point: two lines
// that the drawing meant to meet count as joined, and a line that ends this
// close to another one meets it there. On a house 8 m across it is 0.08 mm:
// far below what a drawing means, far above the rounding of its numbers.
// The default of OuterOutlines, and what the walls use.
inline constexpr double kJoinFraction = 1e-5;

// A view whose segments would be tested against each other more often than
// this (lines piled thick in one place of the drawing, some hundreds of
// millions of tests, seconds of work) makes no wall: it stays transparent.
inline constexpr std::size_t kMaxMeetTests = 100'000'000;

// The outer boundaries of the regions a view's segments enclose.
struct Outline {
  std::vector<Vec2> corners;   // closed: the last corner joins the first
  std::int32_t component = 0;  // the connected piece it bounds
};
struct Outlines {
  std::vector<Outline> outlines;
  // Per input segment, the connected piece its first end belongs to; -1 for
  // a segment without length or with an end that is not finite.
  std::vector<std::int32_t> componentOf;
  double tolerance = 0;  // the join distance used: joinFraction of the extent
};

// One outline per connected piece of the drawing that encloses anything:
// the boundary of its unbounded face, corners in the order it runs. Inner
// outlines (windows, rooms) make no holes; lines that hang off an outline
// or lead nowhere are not part of it; an outline lying inside another
// outline of the same drawing is left out, since that one covers it. A
// piece of the drawing that encloses nothing has no outline. The corners
// may repeat where two enclosed regions touch at a point or are joined by a
// single line: the boundary then runs along that line both ways, which an
// even-odd inside test does not notice.
//
// `joinFraction` is the join distance as a fraction of the view's extent
// (see kJoinFraction): a larger one closes wider gaps of a drawing whose
// lines were meant to meet.
Outlines OuterOutlines(std::span<const PlaneSegment> segments,
                       double joinFraction = kJoinFraction);

// A wall: one outline of a view standing in the world in the view's plane.
struct Wall {
  std::vector<Vec3> corners;  // closed polygon in world coordinates
  Vec3 normal;                // unit normal: +y (right), +x (left), +z (plan)
  double offset = 0;          // normal . p for every point p of the wall
  double tolerance = 0;       // a point this close to the plane lies on it
  std::int32_t men = MenRight;
  // Holes (a face of the mass may have them), each closed like `corners`.
  std::vector<std::vector<Vec3>> holes;
  // A face of a closed solid with its normal pointing out of it: a point
  // of its outline in the picture counts as covered (a line behind the
  // face that runs along its edge is the edge's, drawn once).
  bool solidFace = false;
  // Seen from behind (the camera on the side of its plane the normal turns
  // away from) it hides nothing: sound for the faces of a closed solid the
  // camera stands outside of, whose lines lie on it or outside it, since
  // whatever such a face would hide a face turned toward the camera hides
  // first.
  bool frontOnly = false;
};

// The walls of a view whose segments (placed in the world) are `view`, all
// of view `men`: the right elevation lies in a plane y = const with its
// drawing's (x, y) as world (x, z), the left elevation in x = const with
// them as (y, z), the plan in z = const. Each connected piece of the drawing
// stands where its lines stand: in the plane of their third coordinate
// (the middle of its range). A piece whose lines are not flat within the
// join tolerance (a wire frame of three dimensions) makes no wall.
std::vector<Wall> ViewWalls(const LineSet& view, Men men);

// The walls of the shown views for the model's current views. A view's
// walls are worked out again only when its lines changed (their count or
// any coordinate): a redraw that only moves the camera finds them ready.
class WallCache {
 public:
  const std::vector<Wall>& Walls(const LineModel& model, const std::array<bool, 3>& shown);

 private:
  struct Entry {
    bool filled = false;
    std::uint64_t key = 0;
    std::size_t size = 0;
    std::vector<Wall> walls;
  };
  std::array<Entry, 3> views_;
  std::vector<Wall> shown_;
};

// The picture without its hidden lines, for an output set RebuildOutputs
// has just made with the same pan and swing (ProjectionLines when
// `projection`, else PerspectiveLines): every segment of a shown view with
// an image, cut where a wall in front of it begins or ends in the picture,
// the pieces behind a wall left out, in the order of the output set, each
// piece with its view. A segment that no wall hides is copied as it is.
// A wall does not hide a segment that lies in its plane; a wall whose plane
// holds the camera (seen edge-on) hides nothing.
//
// Exact in the plane of the picture: a cut is where the segment meets a
// wall's outline, or where it passes through the wall's plane, both worked
// out in doubles; only a piece or a gap shorter than 1e-7 of the walls'
// extent in the picture (far below a pixel of any preview or plot) is not
// made. In depth, a segment with both ends within the wall's tolerance of
// its plane lies on it; any other point is behind a wall when it lies more
// than 1e-9 of the scene's reach beyond the plane (above the rounding of
// the turn into view coordinates, some 1e-16 of it).
void RemoveHiddenLines(const LineModel& model, std::span<const Wall> walls, bool projection,
                       double panDegrees, double swingDegrees,
                       const std::array<bool, 3>& shown, LineSet& visible);

}  // namespace kavex
