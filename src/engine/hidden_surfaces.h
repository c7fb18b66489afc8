// The building as a solid in the picture: the mass's edges and the views'
// lines carried onto its faces, every line cut where a face of the mass
// lies in front of it.
//
// The removal is RemoveHiddenLines (hidden_lines.h) with the mass's faces
// as its walls: faces with holes, a line on a face never hidden by that
// face, exact in the picture plane. Two things are the mass's own: a line
// behind a face that runs along the face's outline in the picture counts
// as covered (it is drawn there as the face's edge), and a face seen from
// behind hides nothing while the camera stands outside the mass (every
// line lies on the mass or outside it, so a face turned toward the camera
// covers first whatever such a face would).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/line_model.h"
#include "engine/mass.h"
#include "engine/mass_details.h"

namespace kavex {

// The edges of the mass, each drawn once: every side of a face's rings
// that is not shared only by faces of one plane and one outward side,
// pieces of one straight edge (split where another face's corner lies on
// it) joined into one segment. Each segment is tagged `men`.
LineSet MassEdges(const Mass& mass, std::int32_t men);

// The pieces of `lines` that do not run along an edge of `edges`: a line
// whose ends both lie within `tolerance` of an edge's line loses the part
// it shares with that edge (the views' outlines, carried onto the mass,
// fall on its edges, which are drawn already). Each line's pieces keep its
// direction and its view, in its order.
LineSet OffTheEdges(const LineSet& lines, const LineSet& edges, double tolerance);

// The faces of the mass as walls (outer ring and holes, the outward
// normal, the weld distance as the tolerance), each a solid face; seen
// from behind they hide nothing when `frontOnly`.
std::vector<Wall> MassWalls(const Mass& mass, bool frontOnly);

// Whether point p lies inside the mass, further than its weld distance
// from every face.
bool InsideMass(const Mass& mass, const cadpt& p);

// The views of the solid picture: each shown view's carried lines (the
// pieces CarryDetails tagged with that view, off the mass's edges) in its own set, and the
// mass's edges (`edges`, MassEdges) with the plan's when any view is
// shown. The mass stands for all three views: with every view shown off
// the picture is empty, as without the mass.
void SolidViews(const LineSet& edges, const LineSet& details, const std::array<bool, 3>& shown,
                ThreeViews& out);

// The solid picture of a model's views, from redraw to redraw: the mass
// and its lines kept while the views stay as they are (MassCache), the
// scene of the picture kept while, besides, the shown views stay.
class SolidPicture {
 public:
  // The mass of the model's views, for the camera, pan and swing in
  // degrees: the scene's output sets made as RebuildOutputs makes them,
  // then its lines without what the mass's faces hide. False, and nothing
  // made, when the views make no mass (Built().result says why).
  bool Make(const LineModel& model, bool projection, double panDegrees, double swingDegrees,
            const std::array<bool, 3>& shown);

  const MassCache::Built& Built(const ThreeViews& views) { return cache_.Get(views); }
  // The scene of the last picture made: SolidViews of the mass and the
  // model's camera, with its output sets; all its views count as shown.
  const LineModel& Scene() const { return scene_; }
  // Its lines without the hidden ones, in the order of its output set.
  const LineSet& Visible() const { return visible_; }

 private:
  MassCache cache_;
  LineModel scene_;
  LineSet visible_;
  std::uint64_t generation_ = 0;
  std::array<bool, 3> shown_{};
  std::vector<Wall> walls_;
};

}  // namespace kavex
