// The views' lines on the mass: each view's drawing carried along the
// direction it is seen in onto the first face of the mass it meets, so that
// windows sit on their walls, the ridge on the roof and a roof's lines on
// its slopes. With the mass itself, kept while the views stay as they are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/line_model.h"
#include "engine/mass.h"

namespace kavex {

// Every segment of the three views, view by view (kAllMen) and segment by
// segment, cut where it passes from one face of the mass to another as its
// view sees them, each piece with its view: a piece that lies over a face
// the view sees (the right elevation is seen from -y, the left elevation
// from -x, the plan from above) is carried along the view's direction onto
// the first such face, the one nearest the viewer; a piece that lies over
// no face, or only over faces the view sees edge-on, stays where it is, in
// the view's plane. A piece within the view's join distance (kMassJoinFraction
// of its extent) of a face's outline counts as lying over it: an outline
// drawn a little beside the silhouette still lands on its face.
LineSet CarryDetails(const Mass& mass, const ThreeViews& views);

// The mass of a model's views and their carried lines, worked out again
// only when a view's lines changed (their count or any coordinate); then
// only that view's outlines are found again.
class MassCache {
 public:
  struct Built {
    MassResult result;
    LineSet details;  // CarryDetails of the mass; empty without one
    // For the solid picture (hidden_surfaces.h): the mass's edges, tagged
    // as the plan's, and its faces as walls that hide nothing from behind.
    LineSet edges;
    std::vector<Wall> walls;
    // The details but what runs along the edges (OffTheEdges at the views'
    // join distance, kMassJoinFraction of the mass's size): the views'
    // outlines carried onto the mass fall on its edges, drawn already.
    LineSet drawnDetails;
    // Counts the builds: a change tells that the above were made again.
    std::uint64_t generation = 0;
  };
  const Built& Get(const ThreeViews& views);

 private:
  struct ViewKey {
    bool filled = false;
    std::uint64_t hash = 0;
    std::size_t size = 0;
  };
  std::array<ViewKey, 3> keys_;
  std::array<Outlines, 3> outlines_;
  bool built_filled_ = false;
  Built built_;
};

}  // namespace kavex
