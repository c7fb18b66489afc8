// The classes of the picture's lines, for drawing them at different
// weights as architects draw a perspective: the ground line thickest, the
// building's outline thick, the creases of its mass medium and every other
// line thin.
//
// "The building" is what its faces cover in the picture: the shown views'
// walls (hidden_lines.h), or, with the mass on, the mass's faces. A piece
// of a picture line is
//   outline  when it lies on the boundary of the union of the faces'
//            images: covered on one side of it and not on the other;
//   ground   when, besides, it runs along an image of a horizontal edge of
//            a face at the building's lowest level (its ground line);
//   crease   when it is no outline but runs along an image of an edge that
//            two faces of a closed mass share, both turned toward the
//            camera and not in one plane;
//   detail   otherwise.
// The union is never built: each picture line is cut where edges of the
// faces' images meet it, and for each piece the faces are asked, from its
// middle, whether they cover it to its left and to its right. An edge that
// runs along the piece (both ends within the face's tolerance of its line)
// is taken to lie on it exactly: it separates the two sides, so that a
// piece along a wall's edge is found on the boundary however the wall's
// corners were rounded, and a piece along the edge where two walls' images
// meet (covered on both sides) is not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/line_model.h"

namespace kavex {

enum class LineClass : std::uint8_t {
  Ground = 0,
  Outline = 1,
  Crease = 2,
  Detail = 3,
};
inline constexpr std::size_t kLineClassCount = 4;
inline constexpr std::array<LineClass, kLineClassCount> kAllLineClasses{
    LineClass::Ground, LineClass::Outline, LineClass::Crease, LineClass::Detail};

// The place of class `c` in arrays indexed by class.
constexpr std::size_t Index(LineClass c) { return static_cast<std::size_t>(c); }

// A plane polygon of the building in the world: a wall, or a face of the
// mass.
struct BuildingFace {
  std::vector<Vec3> corners;  // closed: the last corner joins the first
  // Points of the face this close (world units) are one; an edge this close
  // to level is level, and this close to the lowest level lies on it.
  double tolerance = 0;
};

// The building as the classes see it.
struct Building {
  std::vector<BuildingFace> faces;
  // The faces close a mass, each with its corners counter-clockwise seen
  // from outside, neighbours sharing their corners: edges between two faces
  // turned toward the camera are creases. Walls close nothing.
  bool closedMass = false;
};

// The walls as the building (no creases).
Building BuildingOfWalls(std::span<const Wall> walls);

// How the picture being classified was made, as RebuildOutputs made its
// output set: the projection, or the perspective from `camera` with the
// near plane at `nearDepth`.
struct PictureCamera {
  bool projection = false;
  double panDegrees = 0;
  double swingDegrees = 0;
  Vec3 camera;
  double nearDepth = 0;
};

// The camera of the model's pictures for pan and swing in degrees.
PictureCamera CameraOfPicture(const LineModel& model, bool projection, double panDegrees,
                              double swingDegrees);

// A picture with a class for each of its lines.
struct ClassedLines {
  LineSet lines;                   // picture coordinates, as given
  std::vector<LineClass> classes;  // one per line
};

// Classifies the picture `picture` (ProjectionLines or PerspectiveLines of
// the camera, or those lines with their hidden lines removed): each line of
// a shown view with finite ends is cut into pieces of one class each, in
// order; neighbouring pieces of one class stay one line, and a line of one
// class is copied as it is. Lines of views not shown and lines without a
// finite image are left out. Without faces every line is detail.
void ClassifyLines(std::span<const Tacline> picture, const std::array<bool, 3>& shown,
                   const Building& building, const PictureCamera& camera, ClassedLines& out);

}  // namespace kavex
