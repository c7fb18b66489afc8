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

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/vec.h"

namespace kavex {

// A point in drawing units: x, y, z.
struct cadpt {
  double x = 0;
  double y = 0;
  double z = 0;
};

// A point as a vector for arithmetic, and back.
constexpr Vec3 ToVec(const cadpt& p) { return {p.x, p.y, p.z}; }
constexpr cadpt ToCadpt(const Vec3& v) { return {v.x, v.y, v.z}; }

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

// The views in the order of the output sets: right elevation, left
// elevation, plan.
inline constexpr std::array<Men, 3> kAllMen{MenRight, MenLeft, MenPlan};

// The place of view `men` in arrays indexed by view.
constexpr std::size_t Index(Men men) { return static_cast<std::size_t>(men); }

// One captured view: its segments placed in the world, and the point of
// the drawing it was placed from (its base point, in drawing coordinates).
// Whatever later belongs to one view is kept here.
struct View {
  LineSet Lines;
  cadpt Origin;
};

// The three views, indexed by Men.
using ThreeViews = std::array<View, 3>;

// Everything the projection works on, owned by the main window for the
// whole run. Inputs are the three captured views; outputs follow them index
// by index: right elevation first, then left elevation, then plan.
struct LineModel {
  ThreeViews Views;
  LineSet ProjectionLines;
  LineSet PerspectiveLines;

  std::int32_t CameraX = -25000;
  std::int32_t CameraY = -25000;
  std::int32_t CameraZ = 1600;

  View& ViewOf(Men men) { return Views[Index(men)]; }
  const View& ViewOf(Men men) const { return Views[Index(men)]; }

  // The input set that holds segments of view `men`, and each by its name.
  LineSet& InputSet(Men men) { return ViewOf(men).Lines; }
  const LineSet& InputSet(Men men) const { return ViewOf(men).Lines; }
  LineSet& RightLines() { return Views[MenRight].Lines; }
  LineSet& LeftLines() { return Views[MenLeft].Lines; }
  LineSet& PlanLines() { return Views[MenPlan].Lines; }
  const LineSet& RightLines() const { return Views[MenRight].Lines; }
  const LineSet& LeftLines() const { return Views[MenLeft].Lines; }
  const LineSet& PlanLines() const { return Views[MenPlan].Lines; }

  std::size_t InputCount() const {
    std::size_t n = 0;
    for (const View& v : Views) n += v.Lines.size();
    return n;
  }
};

// Calls f(men, view) for each view of the model in the order of kAllMen.
template <class Model, class F>
void ForEachView(Model& model, F&& f) {
  for (const Men men : kAllMen) f(men, model.ViewOf(men));
}

// Calls f(segment) for every input segment in the order of the output
// sets: the k-th call is for the k-th entry of ProjectionLines.
template <class Model, class F>
void ForEachInputLine(Model& model, F&& f) {
  for (auto& view : model.Views)
    for (auto& s : view.Lines) f(s);
}

}  // namespace kavex
