#include "engine/hidden_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/projection.h"

namespace kavex {
namespace {

// --- Outlines of a drawing in its plane ---

std::vector<PlaneSegment> Polygon(std::vector<Vec2> corners) {
  std::vector<PlaneSegment> s;
  for (std::size_t k = 0; k < corners.size(); ++k)
    s.push_back(PlaneSegment{corners[k], corners[(k + 1) % corners.size()]});
  return s;
}

std::vector<PlaneSegment> Rect(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void Append(std::vector<PlaneSegment>& to, const std::vector<PlaneSegment>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

double Area(const std::vector<Vec2>& p) {
  double a = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Vec2& u = p[k];
    const Vec2& v = p[(k + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return std::fabs(a) / 2;
}

std::vector<double> Areas(const Outlines& o) {
  std::vector<double> a;
  for (const Outline& x : o.outlines) a.push_back(Area(x.corners));
  std::sort(a.begin(), a.end());
  return a;
}

struct OutlineCase {
  const char* name;
  std::vector<PlaneSegment> segments;
  std::vector<double> areas;  // of the outlines found, ascending
  double joinFraction = kJoinFraction;
};

class OuterOutlineCases : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OuterOutlineCases, EncloseWhatTheDrawingEncloses) {
  const OutlineCase& c = GetParam();
  const Outlines o = OuterOutlines(c.segments, c.joinFraction);
  const std::vector<double> areas = Areas(o);
  ASSERT_EQ(areas.size(), c.areas.size()) << c.name;
  for (std::size_t k = 0; k < areas.size(); ++k) EXPECT_NEAR(areas[k], c.areas[k], 1e-3) << c.name;
}

std::vector<OutlineCase> OutlineCasesTable() {
  std::vector<OutlineCase> cases;
  {
    // A façade with a window, a door on the ground line and a lamp hanging
    // off the wall: the window makes no hole, the door no notch, the lamp
    // no spike.
    auto s = Rect(0, 0, 8000, 3000);
    Append(s, Rect(1000, 1000, 2000, 2000));
    Append(s, Polygon({{3500, 0}, {3500, 2100}, {4500, 2100}, {4500, 0}}));
    s.pop_back();  // the door's threshold is the ground line
    s.push_back(PlaneSegment{{8000, 2500}, {8600, 2500}});
    s.push_back(PlaneSegment{{8600, 2500}, {8600, 2000}});
    cases.push_back({"facade", s, {8000.0 * 3000}});
  }
  {
    // Ends that miss each other by 1e-6 of the extent are joined; by 1e-3
    // they are not, and nothing is enclosed.
    const double e = 8000 * 1e-6;
    cases.push_back({"near miss joined",
                     {{{0, 0}, {8000, 0}}, {{8000 + e, e}, {8000, 3000}}, {{8000, 3000}, {0, 3000}},
                      {{0, 3000 - e}, {0, 0}}},
                     {8000.0 * 3000}});
    const double g = 8000 * 1e-3;
    cases.push_back({"gap open",
                     {{{0, 0}, {8000, 0}}, {{8000 + g, g}, {8000, 3000}}, {{8000, 3000}, {0, 3000}},
                      {{0, 3000 - g}, {0, 0}}},
                     {}});
    // Ends 1e-4 of the extent apart are apart by default, and joined where
    // the caller asks for a join of 2e-4.
    const double h = 8000 * 1e-4;
    const std::vector<PlaneSegment> gapped{{{0, 0}, {8000, 0}},
                                           {{8000 + h, h}, {8000, 3000}},
                                           {{8000, 3000}, {0, 3000}},
                                           {{0, 3000 - h}, {0, 0}}};
    cases.push_back({"small gap open by default", gapped, {}});
    cases.push_back({"small gap joined when asked", gapped, {8000.0 * 3000}, 2e-4});
  }
  // Four lines crossing as a # enclose its middle only; the arms hang off.
  cases.push_back({"hash",
                   {{{0, 10}, {30, 10}}, {{0, 20}, {30, 20}}, {{10, 0}, {10, 30}}, {{20, 0}, {20, 30}}},
                   {100}});
  // A line ending on another's middle (a T) closes a region with it.
  cases.push_back({"tee",
                   {{{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, {{5, 10}, {0, 10}}, {{0, 10}, {0, 0}}},
                   {50}});
  {
    // Two rooms touching at a corner are one piece; a third apart is its
    // own; a box inside the first room adds nothing.
    auto s = Rect(0, 0, 10, 10);
    Append(s, Rect(10, 10, 20, 30));
    Append(s, Rect(100, 0, 110, 5));
    Append(s, Rect(2, 2, 4, 4));
    cases.push_back({"rooms", s, {50, 100 + 200}});
  }
  // Lines that enclose nothing: a zigzag and a tree.
  cases.push_back({"open",
                   {{{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}, {{20, 0}, {30, 10}}, {{15, 5}, {15, -20}},
                    {{15, -20}, {10, -25}}, {{15, -20}, {20, -25}}},
                   {}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Drawings, OuterOutlineCases, ::testing::ValuesIn(OutlineCasesTable()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// --- Walls standing in the world ---

void AddPolygon(LineSet& set, Men men, std::vector<cadpt> corners, bool closed = true) {
  for (std::size_t k = 0; k + (closed ? 0 : 1) < corners.size(); ++k)
    set.push_back(Tacline{corners[k], corners[(k + 1) % corners.size()], men});
}

TEST(ViewWalls, StandInTheViewsPlaneWhereItsLinesStand) {
  LineSet plan;
  AddPolygon(plan, MenPlan, {{0, 0, 250}, {10, 0, 250}, {10, 10, 250}, {0, 10, 250}});
  // A second piece not flat: a wire frame, no wall.
  AddPolygon(plan, MenPlan, {{100, 0, 0}, {110, 0, 50}, {110, 10, 0}, {100, 10, 0}});
  const std::vector<Wall> walls = ViewWalls(plan, MenPlan);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].offset, 250);
  EXPECT_EQ(walls[0].normal.z, 1);
  for (const Vec3& p : walls[0].corners) EXPECT_EQ(p.z, 250);

  LineSet left;  // in the plane x = -40, drawing (y, z)
  AddPolygon(left, MenLeft, {{-40, 0, 0}, {-40, 6000, 0}, {-40, 6000, 3000}, {-40, 0, 3000}});
  const std::vector<Wall> side = ViewWalls(left, MenLeft);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].offset, -40);
  EXPECT_EQ(side[0].normal.x, 1);
  for (const Vec3& p : side[0].corners) EXPECT_EQ(p.x, -40);
}

TEST(WallCache, FollowsTheViewsAndTheShownChecks) {
  LineModel m;
  AddPolygon(m.PlanLines(), MenPlan, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  AddPolygon(m.RightLines(), MenRight, {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}});
  WallCache cache;
  EXPECT_EQ(cache.Walls(m, {true, true, true}).size(), 2u);
  EXPECT_EQ(cache.Walls(m, {true, true, false}).size(), 1u);
  m.PlanLines()[1].edpt.y = 20;  // a corner moved
  m.PlanLines()[2].stpt.y = 20;
  EXPECT_EQ(cache.Walls(m, {false, false, true})[0].corners.size(), 4u);
  m.PlanLines().pop_back();
  EXPECT_TRUE(cache.Walls(m, {false, false, true}).empty());
}

// --- Hidden lines of small scenes known by hand ---

// The pieces of `visible` along the picture segment `whole` (within 1e-9),
// as parameters along it, in order.
std::vector<std::pair<double, double>> PiecesAlong(const LineSet& visible, const Tacline& whole) {
  const double dx = whole.edpt.x - whole.stpt.x, dy = whole.edpt.y - whole.stpt.y;
  const double len2 = dx * dx + dy * dy;
  const auto param = [&](const cadpt& p) {
    return ((p.x - whole.stpt.x) * dx + (p.y - whole.stpt.y) * dy) / len2;
  };
  const auto off = [&](const cadpt& p) {
    return std::fabs((p.x - whole.stpt.x) * dy - (p.y - whole.stpt.y) * dx) / std::sqrt(len2);
  };
  std::vector<std::pair<double, double>> pieces;
  for (const Tacline& l : visible) {
    if (l.men != whole.men || off(l.stpt) > 1e-9 || off(l.edpt) > 1e-9) continue;
    double a = param(l.stpt), b = param(l.edpt);
    if (a > b) std::swap(a, b);
    if (a < -1e-9 || b > 1 + 1e-9) continue;
    pieces.emplace_back(a, b);
  }
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

struct Scene {
  LineModel model;
  bool projection = false;
  double pan = 45;
  double swing = 0;

  LineSet Visible(std::array<bool, 3> shown = {true, true, true}) {
    RebuildOutputs(model, pan, swing);
    LineSet visible;
    std::vector<Wall> walls;
    for (const Men men : {MenRight, MenLeft, MenPlan}) {
      if (!shown[static_cast<std::size_t>(men)]) continue;
      for (Wall& w : ViewWalls(model.InputSet(men), men)) walls.push_back(std::move(w));
    }
    RemoveHiddenLines(model, walls, projection, pan, swing, shown, visible);
    return visible;
  }
  // The picture segment of input `k` of view `men`.
  Tacline Picture(Men men, std::size_t k) const {
    std::size_t index = k;
    if (men != MenRight) index += model.RightLines().size();
    if (men == MenPlan) index += model.LeftLines().size();
    return (projection ? model.ProjectionLines : model.PerspectiveLines)[index];
  }
};

// A box: the front elevation (y = 0) and the side elevation (x = 0), each
// 3000 high, a window in the front; the floor plan 8000 x 6000 at z = 0
// with an inner wall and a room line.
Scene Box() {
  Scene s;
  LineModel& m = s.model;
  AddPolygon(m.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  AddPolygon(m.RightLines(), MenRight, {{1000, 0, 1000}, {2000, 0, 1000}, {2000, 0, 2000}, {1000, 0, 2000}});
  AddPolygon(m.LeftLines(), MenLeft, {{0, 0, 0}, {0, 6000, 0}, {0, 6000, 3000}, {0, 0, 3000}});
  AddPolygon(m.PlanLines(), MenPlan, {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});
  m.PlanLines().push_back(Tacline{{4000, 0, 0}, {4000, 6000, 0}, MenPlan});   // inner wall
  m.PlanLines().push_back(Tacline{{4000, 3000, 0}, {8000, 3000, 0}, MenPlan});  // room line
  return s;
}

void ExpectWhole(const LineSet& visible, const Tacline& whole, const char* what) {
  const auto pieces = PiecesAlong(visible, whole);
  ASSERT_EQ(pieces.size(), 1u) << what;
  EXPECT_NEAR(pieces[0].first, 0, 1e-9) << what;
  EXPECT_NEAR(pieces[0].second, 1, 1e-9) << what;
}

void ExpectGone(const LineSet& visible, const Tacline& whole, const char* what) {
  EXPECT_TRUE(PiecesAlong(visible, whole).empty()) << what;
}

class BoxFromTheUsualCamera : public ::testing::TestWithParam<bool> {};

TEST_P(BoxFromTheUsualCamera, HidesThePlansInnerLinesAndKeepsItsFrontEdge) {
  Scene s = Box();
  s.projection = GetParam();
  s.swing = s.projection ? -15 : 0;
  const LineSet visible = s.Visible();
  // Both elevations face the camera: every line of theirs is seen.
  for (std::size_t k = 0; k < s.model.RightLines().size(); ++k)
    ExpectWhole(visible, s.Picture(MenRight, k), "front elevation");
  for (std::size_t k = 0; k < s.model.LeftLines().size(); ++k)
    ExpectWhole(visible, s.Picture(MenLeft, k), "side elevation");
  // The floor's front and left edges lie on the walls; the rest is behind.
  ExpectWhole(visible, s.Picture(MenPlan, 0), "plan front edge (y = 0)");
  ExpectWhole(visible, s.Picture(MenPlan, 3), "plan left edge (x = 0)");
  ExpectGone(visible, s.Picture(MenPlan, 1), "plan right edge");
  ExpectGone(visible, s.Picture(MenPlan, 2), "plan back edge");
  ExpectGone(visible, s.Picture(MenPlan, 4), "inner wall");
  ExpectGone(visible, s.Picture(MenPlan, 5), "room line");
  EXPECT_EQ(visible.size(), s.model.RightLines().size() + s.model.LeftLines().size() + 2);
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndProjection, BoxFromTheUsualCamera, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Projection" : "Perspective"; });

TEST(HiddenLines, AGableBehindTheFacadeIsCutWhereTheFacadesOutlineCrossesIt) {
  // A front façade 8000 wide and 4000 high (a parapet) at y = 0; the side
  // elevation at x = 8000, walls 3000, its gable rising to 4500 at y = 3000.
  // Seen from (4000, -20000, 1600) straight along +y.
  Scene s;
  s.pan = 90;
  s.model.CameraX = 4000;
  s.model.CameraY = -20000;
  s.model.CameraZ = 1600;
  AddPolygon(s.model.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 4000}, {0, 0, 4000}});
  AddPolygon(s.model.LeftLines(), MenLeft,
             {{8000, 0, 3000}, {8000, 3000, 4500}, {8000, 6000, 3000}, {8000, 6000, 0}, {8000, 0, 0}});
  const LineSet visible = s.Visible();

  // The gable line (8000, 3000 t, 3000 + 1500 t) is at picture height
  // (1400 + 1500 t) / (20000 + 3000 t); the façade's top edge at
  // 2400 / 20000. It comes out from behind the façade at t = 1000 / 1140.
  const double t = 1000.0 / 1140;
  const double y = 3000 * t, z = 3000 + 1500 * t;
  const Tacline gable = s.Picture(MenLeft, 0);
  const auto pieces = PiecesAlong(visible, gable);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].second, 1, 1e-12);
  // Where the piece starts, in the picture: straight at the façade's edge.
  const double px = gable.stpt.x + pieces[0].first * (gable.edpt.x - gable.stpt.x);
  const double py = gable.stpt.y + pieces[0].first * (gable.edpt.y - gable.stpt.y);
  EXPECT_NEAR(px, 4000 / (20000 + y), 1e-12);
  EXPECT_NEAR(py, (z - 1600) / (20000 + y), 1e-12);
  EXPECT_NEAR(py, 2400.0 / 20000, 1e-12);

  // The other gable line, from the ridge down, goes behind the façade's
  // top edge (picture height 0.12) and stays there.
  const auto back = PiecesAlong(visible, s.Picture(MenLeft, 1));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0].first, 0, 1e-12);
  const Tacline other = s.Picture(MenLeft, 1);
  EXPECT_NEAR(other.stpt.y + back[0].second * (other.edpt.y - other.stpt.y), 0.12, 1e-12);
  // The side's ground line and back corner are behind the façade; its
  // front corner lies on the façade's plane and stays.
  ExpectGone(visible, s.Picture(MenLeft, 2), "back corner");
  ExpectGone(visible, s.Picture(MenLeft, 3), "ground line");
  ExpectWhole(visible, s.Picture(MenLeft, 4), "front corner");
  for (std::size_t k = 0; k < 4; ++k) ExpectWhole(visible, s.Picture(MenRight, k), "façade");
}

// The box with a flat roof: the plan at z = 3000, its ridge line along the
// middle; the front elevation at y = 0 and the side elevation at x = 8000.
Scene RoofBox(int cameraZ) {
  Scene s;
  s.pan = 90;
  s.model.CameraX = 4000;
  s.model.CameraY = -20000;
  s.model.CameraZ = cameraZ;
  AddPolygon(s.model.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  AddPolygon(s.model.LeftLines(), MenLeft,
             {{8000, 0, 0}, {8000, 6000, 0}, {8000, 6000, 3000}, {8000, 0, 3000}});
  AddPolygon(s.model.PlanLines(), MenPlan,
             {{0, 0, 3000}, {8000, 0, 3000}, {8000, 6000, 3000}, {0, 6000, 3000}});
  s.model.PlanLines().push_back(Tacline{{0, 3000, 3000}, {8000, 3000, 3000}, MenPlan});
  return s;
}

TEST(HiddenLines, ACameraAboveTheRoofSeesTheRoofPlan) {
  Scene above = RoofBox(20000);
  above.swing = -30;
  const LineSet visible = above.Visible();
  for (std::size_t k = 0; k < above.model.PlanLines().size(); ++k)
    ExpectWhole(visible, above.Picture(MenPlan, k), "roof plan");
  // The side's eaves lie on the roof's plane: seen. Its ground line is
  // behind the façade up to y = 3529.4 and under the roof from there.
  ExpectWhole(visible, above.Picture(MenLeft, 2), "side eaves");
  ExpectGone(visible, above.Picture(MenLeft, 0), "side ground line");

  // From below the eaves the roof is behind the façade, all but its front
  // edge.
  Scene below = RoofBox(1600);
  const LineSet fromBelow = below.Visible();
  ExpectWhole(fromBelow, below.Picture(MenPlan, 0), "roof front edge");
  for (const std::size_t k : {1u, 2u, 4u}) ExpectGone(fromBelow, below.Picture(MenPlan, k), "roof");
}

TEST(HiddenLines, AViewWithoutAClosedOutlineHidesNothing) {
  Scene s = Box();
  // The front elevation as loose strokes: a zigzag and a tree.
  s.model.RightLines().clear();
  AddPolygon(s.model.RightLines(), MenRight,
             {{0, 0, 0}, {2000, 0, 3000}, {4000, 0, 0}, {6000, 0, 3000}, {8000, 0, 0}}, false);
  s.model.RightLines().push_back(Tacline{{4000, 0, 0}, {4000, 0, -500}, MenRight});
  s.model.LeftLines().clear();
  const LineSet visible = s.Visible();
  RebuildOutputs(s.model, s.pan, s.swing);
  ASSERT_EQ(visible.size(), s.model.PerspectiveLines.size());
  for (std::size_t k = 0; k < visible.size(); ++k) {
    EXPECT_EQ(visible[k].stpt.x, s.model.PerspectiveLines[k].stpt.x);
    EXPECT_EQ(visible[k].edpt.y, s.model.PerspectiveLines[k].edpt.y);
  }
}

TEST(HiddenLines, AViewNotShownIsNoWallAndDrawsNothing) {
  Scene s = Box();
  const LineSet visible = s.Visible({false, true, true});
  // Without the front, the floor is seen through where the front was: only
  // the side wall hides it (the part with y above x).
  for (const Tacline& l : visible) EXPECT_NE(l.men, MenRight);
  ExpectWhole(visible, s.Picture(MenPlan, 1), "plan right edge (x = 8000)");
  const auto back = PiecesAlong(visible, s.Picture(MenPlan, 2));
  ASSERT_EQ(back.size(), 1u);  // (x, 6000) from x = 8000 back to x = 6000
  EXPECT_NEAR(back[0].first, 0, 1e-12);
  const Tacline b = s.Picture(MenPlan, 2);
  const double x = b.stpt.x + back[0].second * (b.edpt.x - b.stpt.x);
  const cadpt expected = PerspectivePoint(cadpt{6000, 6000, 0}, CameraPoint(s.model),
                                          45 * kDegToRad, 0);
  EXPECT_NEAR(x, expected.x, 1e-12);
}

}  // namespace
}  // namespace kavex
