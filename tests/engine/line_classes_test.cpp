#include "engine/line_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/projection.h"

namespace kavex {
namespace {

const char* Name(LineClass c) {
  switch (c) {
    case LineClass::Ground: return "ground";
    case LineClass::Outline: return "outline";
    case LineClass::Crease: return "crease";
    case LineClass::Detail: return "detail";
  }
  return "?";
}

void AddPolygon(LineSet& set, Men men, std::vector<cadpt> corners) {
  for (std::size_t k = 0; k < corners.size(); ++k)
    set.push_back(Tacline{corners[k], corners[(k + 1) % corners.size()], men});
}

// A run of one class along a line, from parameter `from` to `to`.
struct Run {
  double from;
  double to;
  LineClass cls;
};

// The runs of `classed` that lie on `whole` (a picture line), ordered.
std::vector<Run> RunsAlong(const ClassedLines& classed, const Tacline& whole) {
  const double dx = whole.edpt.x - whole.stpt.x, dy = whole.edpt.y - whole.stpt.y;
  const double len2 = dx * dx + dy * dy;
  const double len = std::sqrt(len2);
  const auto param = [&](const cadpt& p) {
    return ((p.x - whole.stpt.x) * dx + (p.y - whole.stpt.y) * dy) / len2;
  };
  const auto off = [&](const cadpt& p) {
    return std::fabs((p.x - whole.stpt.x) * dy - (p.y - whole.stpt.y) * dx) / len;
  };
  std::vector<Run> runs;
  for (std::size_t k = 0; k < classed.lines.size(); ++k) {
    const Tacline& l = classed.lines[k];
    if (l.men != whole.men || off(l.stpt) > 1e-9 * len || off(l.edpt) > 1e-9 * len) continue;
    double a = param(l.stpt), b = param(l.edpt);
    if (a > b) std::swap(a, b);
    if (a < -1e-9 || b > 1 + 1e-9) continue;
    runs.push_back(Run{a, b, classed.classes[k]});
  }
  std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.from < y.from; });
  return runs;
}

std::string Text(const std::vector<Run>& runs) {
  std::string s;
  for (const Run& r : runs)
    s.append("[").append(std::to_string(r.from)).append(", ").append(std::to_string(r.to))
        .append("] ").append(Name(r.cls)).append("; ");
  return s;
}

struct Scene {
  LineModel model;
  bool projection = false;
  double pan = 45;
  double swing = 0;
  std::array<bool, 3> shown{true, true, true};

  std::vector<Wall> Walls() const {
    std::vector<Wall> walls;
    for (const Men men : kAllMen) {
      if (!shown[Index(men)]) continue;
      for (Wall& w : ViewWalls(model.InputSet(men), men)) walls.push_back(std::move(w));
    }
    return walls;
  }
  const LineSet& Picture() const {
    return projection ? model.ProjectionLines : model.PerspectiveLines;
  }
  // All lines (or only the visible ones) with their classes, the walls as
  // the building.
  ClassedLines Classify(bool hideLines = false) {
    RebuildOutputs(model, pan, swing);
    const std::vector<Wall> walls = Walls();
    LineSet visible;
    if (hideLines) RemoveHiddenLines(model, walls, projection, pan, swing, shown, visible);
    ClassedLines out;
    ClassifyLines(hideLines ? visible : Picture(), shown, BuildingOfWalls(walls),
                  CameraOfPicture(model, projection, pan, swing), out);
    EXPECT_EQ(out.lines.size(), out.classes.size());
    return out;
  }
  // The picture line of input `k` of view `men`.
  Tacline Line(Men men, std::size_t k) const {
    std::size_t index = k;
    if (men != MenRight) index += model.RightLines().size();
    if (men == MenPlan) index += model.LeftLines().size();
    return Picture()[index];
  }
};

// What a line of the picture is expected to be: its runs, each up to a
// parameter along the line.
struct Expected {
  const char* what;
  Men men;
  std::size_t index;
  std::vector<Run> runs;
};

void Check(const ClassedLines& classed, const Scene& s, const Expected& e,
           const std::string& where) {
  const std::vector<Run> got = RunsAlong(classed, s.Line(e.men, e.index));
  bool same = got.size() == e.runs.size();
  for (std::size_t k = 0; same && k < got.size(); ++k) {
    same = std::fabs(got[k].from - e.runs[k].from) < 1e-6 &&
           std::fabs(got[k].to - e.runs[k].to) < 1e-6 && got[k].cls == e.runs[k].cls;
  }
  EXPECT_TRUE(same) << where << ": " << e.what << "\n  got:      " << Text(got)
                    << "\n  expected: " << Text(e.runs);
}

Run Whole(LineClass c) { return Run{0, 1, c}; }

// A box 8000 x 6000 and 3000 high: the long side (right elevation, y = 0)
// with a window and a door on the ground line (its threshold is the ground
// line), the short side (left elevation, x = 0) with a window, and the
// floor plan (z = 0) with an inner wall. Each elevation's top line runs on
// past the wall as the eaves do, 500 beyond each end.
Scene BoxWithWindowAndDoor() {
  Scene s;
  LineSet& r = s.model.RightLines();
  r.push_back(Tacline{{0, 0, 0}, {8000, 0, 0}, MenRight});         // 0 ground line
  r.push_back(Tacline{{8000, 0, 0}, {8000, 0, 3000}, MenRight});   // 1 far corner
  r.push_back(Tacline{{8500, 0, 3000}, {-500, 0, 3000}, MenRight});  // 2 eaves
  r.push_back(Tacline{{0, 0, 3000}, {0, 0, 0}, MenRight});         // 3 near corner
  AddPolygon(r, MenRight, {{1000, 0, 1000}, {2000, 0, 1000}, {2000, 0, 2000}, {1000, 0, 2000}});  // 4-7
  r.push_back(Tacline{{5000, 0, 0}, {5000, 0, 2100}, MenRight});   // 8 door jamb
  r.push_back(Tacline{{5000, 0, 2100}, {6000, 0, 2100}, MenRight});  // 9 door head
  r.push_back(Tacline{{6000, 0, 2100}, {6000, 0, 0}, MenRight});   // 10 door jamb
  LineSet& l = s.model.LeftLines();
  l.push_back(Tacline{{0, 0, 0}, {0, 6000, 0}, MenLeft});       // 0 ground line
  l.push_back(Tacline{{0, 6000, 0}, {0, 6000, 3000}, MenLeft});  // 1 far corner
  l.push_back(Tacline{{0, 6000, 3000}, {0, 0, 3000}, MenLeft});  // 2 top
  l.push_back(Tacline{{0, 0, 3000}, {0, 0, 0}, MenLeft});        // 3 near corner
  AddPolygon(l, MenLeft, {{0, 2000, 1000}, {0, 4000, 1000}, {0, 4000, 2000}, {0, 2000, 2000}});  // 4-7
  AddPolygon(s.model.PlanLines(), MenPlan,
             {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});            // 0-3
  s.model.PlanLines().push_back(Tacline{{4000, 0, 0}, {4000, 6000, 0}, MenPlan});  // 4 inner wall
  return s;
}

// The classes of the box, known by hand: from the usual camera (in front of
// the corner, at eye height) both elevations face it, the floor lies behind
// them, and the building's silhouette is the two elevations' outlines.
std::vector<Expected> BoxByHand(const Scene& s) {
  // The eaves run from x = 8500 to -500: the wall's top is the part from
  // x = 8000 to 0, between the images of the corners' tops.
  const Tacline eaves = s.Line(MenRight, 2);
  const auto param = [&](const cadpt& p) {
    const double dx = eaves.edpt.x - eaves.stpt.x, dy = eaves.edpt.y - eaves.stpt.y;
    return ((p.x - eaves.stpt.x) * dx + (p.y - eaves.stpt.y) * dy) / (dx * dx + dy * dy);
  };
  const double eaveStart = param(s.Line(MenRight, 1).edpt);
  const double eaveEnd = param(s.Line(MenRight, 3).stpt);
  std::vector<Expected> e = {
      {"long side's ground line", MenRight, 0, {Whole(LineClass::Ground)}},
      {"long side's far corner", MenRight, 1, {Whole(LineClass::Outline)}},
      {"eaves: beyond the wall, on it, beyond it",
       MenRight,
       2,
       {{0, eaveStart, LineClass::Detail},
        {eaveStart, eaveEnd, LineClass::Outline},
        {eaveEnd, 1, LineClass::Detail}}},
      {"corner where the two walls meet (long side's)", MenRight, 3, {Whole(LineClass::Detail)}},
      {"door jamb", MenRight, 8, {Whole(LineClass::Detail)}},
      {"door head", MenRight, 9, {Whole(LineClass::Detail)}},
      {"door jamb", MenRight, 10, {Whole(LineClass::Detail)}},
      {"short side's ground line", MenLeft, 0, {Whole(LineClass::Ground)}},
      {"short side's far corner", MenLeft, 1, {Whole(LineClass::Outline)}},
      {"short side's top", MenLeft, 2, {Whole(LineClass::Outline)}},
      {"corner where the two walls meet (short side's)", MenLeft, 3, {Whole(LineClass::Detail)}},
      {"floor's front edge, on the ground line", MenPlan, 0, {Whole(LineClass::Ground)}},
      {"floor's right edge, behind the long side", MenPlan, 1, {Whole(LineClass::Detail)}},
      {"floor's back edge, behind both", MenPlan, 2, {Whole(LineClass::Detail)}},
      {"floor's left edge, on the ground line", MenPlan, 3, {Whole(LineClass::Ground)}},
      {"inner wall", MenPlan, 4, {Whole(LineClass::Detail)}},
  };
  for (std::size_t k = 4; k < 8; ++k) {
    e.push_back({"long side's window", MenRight, k, {Whole(LineClass::Detail)}});
    e.push_back({"short side's window", MenLeft, k, {Whole(LineClass::Detail)}});
  }
  return e;
}

struct BoxCamera {
  const char* name;
  bool projection;
  double pan;
  double swing;
  std::array<std::int32_t, 3> camera;
};

class BoxWithWindowAndDoorClasses : public ::testing::TestWithParam<BoxCamera> {};

TEST_P(BoxWithWindowAndDoorClasses, AreTheOnesKnownByHand) {
  const BoxCamera& c = GetParam();
  Scene s = BoxWithWindowAndDoor();
  s.projection = c.projection;
  s.pan = c.pan;
  s.swing = c.swing;
  s.model.CameraX = c.camera[0];
  s.model.CameraY = c.camera[1];
  s.model.CameraZ = c.camera[2];
  const ClassedLines all = s.Classify();
  for (const Expected& e : BoxByHand(s)) Check(all, s, e, std::string(c.name) + ", all lines");

  // Without the hidden lines the same lines keep their classes; the floor's
  // lines behind the walls are gone.
  const ClassedLines visible = s.Classify(true);
  for (const Expected& e : BoxByHand(s)) {
    const bool behind = e.men == MenPlan && (e.index == 1 || e.index == 2 || e.index == 4);
    if (behind)
      EXPECT_TRUE(RunsAlong(visible, s.Line(e.men, e.index)).empty()) << c.name << ": " << e.what;
    else
      Check(visible, s, e, std::string(c.name) + ", hidden lines removed");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, BoxWithWindowAndDoorClasses,
    ::testing::Values(BoxCamera{"Perspective", false, 45, 0, {-25000, -25000, 1600}},
                      BoxCamera{"PerspectiveLookingUp", false, 45, 10, {-12000, -12000, 300}},
                      BoxCamera{"PerspectiveFromTheSide", false, 30, 0, {-9000, -20000, 1600}},
                      BoxCamera{"Projection", true, 45, -15, {-25000, -25000, 1600}},
                      BoxCamera{"ProjectionFromTheSide", true, 60, -20, {-25000, -25000, 1600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineClasses, WallCornersRoundedWithinTheJoinToleranceStillMakeTheOutline) {
  // The long side drawn as a hand draws it: the lines meet within a few
  // hundredths of a unit, not exactly, and the wall's corners take the
  // first of each group of nearly equal ends.
  Scene s = BoxWithWindowAndDoor();
  LineSet& r = s.model.RightLines();
  r[0].edpt.x += 0.03;
  r[1].stpt.z -= 0.02;
  r[1].edpt.x -= 0.04;
  r[3].stpt.x += 0.01;
  const ClassedLines c = s.Classify();
  Check(c, s, {"ground line", MenRight, 0, {Whole(LineClass::Ground)}}, "rounded corners");
  Check(c, s, {"far corner", MenRight, 1, {Whole(LineClass::Outline)}}, "rounded corners");
  Check(c, s, {"near corner", MenRight, 3, {Whole(LineClass::Detail)}}, "rounded corners");
}

TEST(LineClasses, WithoutWallsEveryLineIsDetailAndHiddenViewsAreLeftOut) {
  Scene s = BoxWithWindowAndDoor();
  s.shown = {true, false, true};
  RebuildOutputs(s.model, s.pan, s.swing);
  ClassedLines c;
  ClassifyLines(s.model.PerspectiveLines, s.shown, Building{},
                CameraOfPicture(s.model, false, s.pan, s.swing), c);
  ASSERT_EQ(c.lines.size(), s.model.RightLines().size() + s.model.PlanLines().size());
  for (const LineClass k : c.classes) EXPECT_EQ(k, LineClass::Detail);

  // The long side alone: its own outline is the building's. The corner it
  // shares with the short side is now on the silhouette.
  s.shown = {true, false, false};
  const ClassedLines alone = s.Classify();
  Check(alone, s, {"near corner", MenRight, 3, {Whole(LineClass::Outline)}}, "long side alone");
  Check(alone, s, {"ground line", MenRight, 0, {Whole(LineClass::Ground)}}, "long side alone");
}

TEST(LineClasses, AViewWithoutAClosedOutlineIsNoBuilding) {
  Scene s;
  s.model.RightLines().push_back(Tacline{{0, 0, 0}, {8000, 0, 0}, MenRight});
  s.model.RightLines().push_back(Tacline{{0, 0, 0}, {0, 0, 3000}, MenRight});
  const ClassedLines c = s.Classify();
  ASSERT_EQ(c.classes.size(), 2u);
  EXPECT_EQ(c.classes[0], LineClass::Detail);
  EXPECT_EQ(c.classes[1], LineClass::Detail);
}

// --- The mass: creases between faces turned toward the camera ---

// A closed box 8000 x 6000 x 3000, its faces counter-clockwise seen from
// outside, with the tolerance given (0: none given).
Building BoxMass(double tolerance) {
  const double X = 8000, Y = 6000, Z = 3000;
  const auto face = [&](std::vector<Vec3> c) { return BuildingFace{std::move(c), tolerance}; };
  Building b;
  b.closedMass = true;
  b.faces = {
      face({{0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z}}),  // y = 0, normal -y
      face({{0, 0, 0}, {0, 0, Z}, {0, Y, Z}, {0, Y, 0}}),  // x = 0, normal -x
      face({{X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z}}),  // x = X, normal +x
      face({{0, Y, 0}, {0, Y, Z}, {X, Y, Z}, {X, Y, 0}}),  // y = Y, normal +y
      face({{0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}}),  // top, normal +z
      face({{0, 0, 0}, {0, Y, 0}, {X, Y, 0}, {X, 0, 0}}),  // bottom, normal -z
  };
  return b;
}

TEST(LineClasses, TheMassesEdgesBetweenTwoFacesTurnedToTheCameraAreCreases) {
  // The box's twelve edges as picture lines (views only tag them).
  const double X = 8000, Y = 6000, Z = 3000;
  struct Edge {
    const char* what;
    cadpt a, b;
    LineClass eyeHeight;  // camera at 1600, below the roof
    LineClass above;      // camera at 20000, above the roof
  };
  const Edge edges[] = {
      {"near corner", {0, 0, 0}, {0, 0, Z}, LineClass::Crease, LineClass::Crease},
      {"front ground", {0, 0, 0}, {X, 0, 0}, LineClass::Ground, LineClass::Ground},
      {"side ground", {0, 0, 0}, {0, Y, 0}, LineClass::Ground, LineClass::Ground},
      {"front top", {0, 0, Z}, {X, 0, Z}, LineClass::Outline, LineClass::Crease},
      {"side top", {0, 0, Z}, {0, Y, Z}, LineClass::Outline, LineClass::Crease},
      {"front far corner", {X, 0, 0}, {X, 0, Z}, LineClass::Outline, LineClass::Outline},
      {"side far corner", {0, Y, 0}, {0, Y, Z}, LineClass::Outline, LineClass::Outline},
      {"back top (x = X)", {X, 0, Z}, {X, Y, Z}, LineClass::Detail, LineClass::Outline},
      {"back top (y = Y)", {0, Y, Z}, {X, Y, Z}, LineClass::Detail, LineClass::Outline},
      {"back corner", {X, Y, 0}, {X, Y, Z}, LineClass::Detail, LineClass::Detail},
      {"back ground (x = X)", {X, 0, 0}, {X, Y, 0}, LineClass::Detail, LineClass::Detail},
      {"back ground (y = Y)", {0, Y, 0}, {X, Y, 0}, LineClass::Detail, LineClass::Detail},
  };
  for (const auto& [above, tolerance] : {std::pair{false, 0.01}, {true, 0.01}, {false, 0.0}, {true, 0.0}}) {
    LineModel m;
    for (const Edge& e : edges) m.RightLines().push_back(Tacline{e.a, e.b, MenRight});
    m.CameraZ = above ? 20000 : 1600;
    const double swing = above ? -25 : 0;
    RebuildOutputs(m, 45, swing);
    ClassedLines c;
    ClassifyLines(m.PerspectiveLines, {true, true, true}, BoxMass(tolerance),
                  CameraOfPicture(m, false, 45, swing), c);
    ASSERT_EQ(c.lines.size(), std::size(edges)) << "each edge of one class";
    for (std::size_t k = 0; k < std::size(edges); ++k) {
      EXPECT_EQ(Name(c.classes[k]), Name(above ? edges[k].above : edges[k].eyeHeight))
          << edges[k].what << (above ? ", from above" : ", from eye height") << ", tolerance "
          << tolerance;
    }
  }
}

}  // namespace
}  // namespace kavex
