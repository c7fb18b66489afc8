// The three-view line model: points, tagged segments, the five line sets
// and the camera. Plain data; the operations live with their users.
//
// Names of the model:
//   men     面  the view a segment comes from (Men: right elevation, left
//               elevation, plan)
//   Tacline     one 3-D segment with its view
//   cadpt       a point in drawing units
//   Toushi  透視  the redraw that builds both projections (main window)
//   Toei    投影  the parallel projection; its check box's settings key
#pragma once

#include <cstdint>
#include <vector>

namespace kavex {

// A point in drawing units: x, y, z.
struct cadpt {
  double x = 0;
  double y = 0;
  double z = 0;
};

// View tags carried in Tacline::men.
enum Men : std::int32_t {
  MenRight = 0,  // right elevation
  MenLeft = 1,   // left elevation
  MenPlan = 2,   // plan
};

// One straight 3-D segment and the view it came from.
struct Tacline {
  cadpt stpt;
  cadpt edpt;
  std::int32_t men = MenRight;
};

using LineSet = std::vector<Tacline>;

// Everything the projection works on, owned by the main window for the
// whole run. Inputs are the three captured views; outputs follow them index
// by index: right elevation first, then left elevation, then plan.
struct LineModel {
  LineSet RightLines;
  LineSet LeftLines;
  LineSet PlanLines;
  LineSet ProjectionLines;
  LineSet PerspectiveLines;

  std::int32_t CameraX = -25000;
  std::int32_t CameraY = -25000;
  std::int32_t CameraZ = 1600;

  // The input set that holds segments of view `men` (0, 1 or 2).
  LineSet& InputSet(Men men);
  const LineSet& InputSet(Men men) const;

  std::size_t InputCount() const {
    return RightLines.size() + LeftLines.size() + PlanLines.size();
  }
};

}  // namespace kavex
