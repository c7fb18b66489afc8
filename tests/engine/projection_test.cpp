#include "engine/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kavex {
namespace {

constexpr double kSix = 5e-7;  // agreement to six decimals

Tacline Seg(cadpt a, cadpt b, Men men) { return Tacline{a, b, men}; }

void ExpectPoint(const cadpt& p, double x, double y, double z, double tol = kSix) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

TEST(Rotations, TurnCounterClockwiseAndMayReplaceTheirInput) {
  cadpt p{1, 0, 5};
  p = RotateXY(p, std::acos(-1.0) / 2);
  ExpectPoint(p, 0, 1, 5, 1e-15);
  p = RotateYZ(p, std::acos(-1.0) / 2);
  ExpectPoint(p, 0, -5, 1, 1e-15);
  EXPECT_NEAR(RotateYZ(cadpt{2, 0, 3}, std::acos(-1.0) / 2).y, -3, 1e-15);
}

// The worked example: pan 45, swing 0, camera (-25000, -25000, 1600).
struct WorkedCase {
  cadpt p;
  double swing;
  cadpt projection;
  cadpt perspective;
};

class WorkedExample : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedExample, MatchesToSixDecimals) {
  const WorkedCase& c = GetParam();
  const cadpt camera{-25000, -25000, 1600};
  const double pan = 45 * kDegToRad;
  const double swing = c.swing * kDegToRad;
  const cadpt proj = ProjectionPoint(c.p, pan, swing);
  const cadpt pers = PerspectivePoint(c.p, camera, pan, swing);
  ExpectPoint(proj, c.projection.x, c.projection.y, c.projection.z);
  ExpectPoint(pers, c.perspective.x, c.perspective.y, c.perspective.z);

  // The same through the whole rebuild, as one segment of the plan.
  LineModel m;
  m.PlanLines().push_back(Seg(c.p, c.p, MenPlan));
  RebuildOutputs(m, "45", c.swing == 0 ? "0" : "-15", '.');
  ASSERT_EQ(m.ProjectionLines.size(), 1u);
  ExpectPoint(m.ProjectionLines[0].stpt, c.projection.x, c.projection.y, c.projection.z);
  ExpectPoint(m.PerspectiveLines[0].edpt, c.perspective.x, c.perspective.y, c.perspective.z);
}

INSTANTIATE_TEST_SUITE_P(
    Pan45, WorkedExample,
    ::testing::Values(
        WorkedCase{{0, 0, 0}, 0, {0, 0, 0}, {0, -0.045255, 0}},
        WorkedCase{{0, 0, 3000}, 0, {0, 3000, 0}, {0, 0.039598, 0}},
        WorkedCase{{1000, 0, 0}, 0, {707.106781, 0, 707.106781}, {0.019608, -0.044367, 0}},
        WorkedCase{{0, 0, 0}, -15, {0, 0, 0}, {0, 0.220026, 0}}));

TEST(Projection, AxisCasesAndSwingBehaviour) {
  const double pan90 = 90 * kDegToRad;
  ExpectPoint(ProjectionPoint({1000, 0, 0}, pan90, 0), 1000, 0, 0, 1e-9);
  ExpectPoint(ProjectionPoint({0, 1000, 0}, pan90, 0), 0, 0, 1000, 1e-9);

  // Swing 0: y = dz / depth, so points at the camera's height lie on y = 0
  // and a vertical edge stays vertical.
  const cadpt cam{-25000, -25000, 1600};
  const double pan = 45 * kDegToRad;
  EXPECT_NEAR(PerspectivePoint({500, -300, 1600}, cam, pan, 0).y, 0, 1e-15);
  const cadpt low = PerspectivePoint({700, 200, 0}, cam, pan, 0);
  const cadpt high = PerspectivePoint({700, 200, 5000}, cam, pan, 0);
  EXPECT_NEAR(low.x, high.x, 1e-15);

  // Looking up, vertical edges converge upward: the top of two edges lies
  // closer together than their feet; looking down, the reverse.
  const double up = 30 * kDegToRad;
  const double down = -30 * kDegToRad;
  auto width = [&](double swing, double z) {
    return std::fabs(PerspectivePoint({2000, -2000, z}, cam, pan, swing).x -
                     PerspectivePoint({-2000, 2000, z}, cam, pan, swing).x);
  };
  EXPECT_LT(width(up, 8000), width(up, 0));
  EXPECT_GT(width(down, 8000), width(down, 0));
  // The parallel projection keeps them parallel.
  const cadpt a0 = ProjectionPoint({2000, -2000, 0}, pan, up);
  const cadpt a1 = ProjectionPoint({2000, -2000, 8000}, pan, up);
  EXPECT_NEAR(a0.x, a1.x, 1e-9);
}

TEST(Projection, ZeroDepthHasNoImageButKeepsItsPlace) {
  // The camera's own position has depth 0 whatever the view.
  const cadpt cam{-25000, -25000, 1600};
  const cadpt p = PerspectivePoint(cam, cam, 0.3, -0.2);
  EXPECT_TRUE(std::isnan(p.x));
  EXPECT_TRUE(std::isnan(p.y));
  EXPECT_EQ(p.z, 0);

  LineModel m;
  m.RightLines() = {Seg({0, 0, 0}, {1, 1, 1}, MenRight),
                  Seg({0, -25000, 0}, {1000, -25000, 500}, MenRight),
                  Seg({5, 5, 5}, {6, 6, 6}, MenRight)};
  // Pan 90 looks along +y: a point level with the camera in y has depth 0,
  // and so has the whole of the second segment.
  RebuildOutputs(m, 90.0, 0.0);
  ASSERT_EQ(m.PerspectiveLines.size(), 3u);
  EXPECT_TRUE(IsFiniteLine(m.PerspectiveLines[0]));
  EXPECT_FALSE(IsFiniteLine(m.PerspectiveLines[1]));
  EXPECT_TRUE(IsFiniteLine(m.PerspectiveLines[2]));
  EXPECT_TRUE(IsFiniteLine(m.ProjectionLines[1]));

  // Behind the camera: divided by a negative depth, mirrored, not dropped.
  const cadpt behind = PerspectivePoint({-30000, -25000, 2600}, cam, 0, 0);
  EXPECT_NEAR(behind.y, -0.2, 1e-15);
}

// Clipping at the near plane, seen from the origin along +y (pan 90, swing
// 0: picture x is world x, depth is world y, picture height is world z, and
// every step is exact), with the plane at depth 1.
struct ClipCase {
  const char* name;
  Tacline in;
  bool image;     // whether any part is drawn
  cadpt st, ed;   // the image when there is one
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class NearPlane : public ::testing::TestWithParam<ClipCase> {};

TEST_P(NearPlane, DrawsOnlyThePartInFront) {
  const ClipCase& c = GetParam();
  const Tacline out = PerspectiveSegment(c.in, {0, 0, 0}, 90, 0, 1.0);
  EXPECT_EQ(out.men, c.in.men);
  if (!c.image) {
    EXPECT_TRUE(std::isnan(out.stpt.x) && std::isnan(out.stpt.y));
    EXPECT_TRUE(std::isnan(out.edpt.x) && std::isnan(out.edpt.y));
    return;
  }
  ASSERT_TRUE(IsFiniteLine(out));
  ExpectPoint(out.stpt, c.st.x, c.st.y, 0, 1e-15);
  ExpectPoint(out.edpt, c.ed.x, c.ed.y, 0, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearPlane,
    ::testing::Values(
        // Wholly in front: both ends divided by their depths.
        ClipCase{"in_front", Seg({-2, 4, 2}, {6, 2, -4}, MenLeft), true, {-0.5, 0.5}, {3, -2}},
        // Wholly behind, across the camera's own plane and behind it.
        ClipCase{"behind", Seg({1, -3, 0}, {2, 0.5, 1}, MenPlan), false, {}, {}},
        ClipCase{"behind_camera", Seg({1, -3, 0}, {2, -0.5, 1}, MenRight), false, {}, {}},
        // Crossing: the end behind moves to (2, 1, 2) on the plane; the start
        // stays the start.
        ClipCase{"crossing", Seg({2, -1, 4}, {2, 3, 0}, MenRight), true, {2, 2}, {2.0 / 3, 0}},
        ClipCase{"crossing_reversed", Seg({2, 3, 0}, {2, -1, 4}, MenRight), true, {2.0 / 3, 0},
                 {2, 2}},
        // On the plane counts as in front.
        ClipCase{"on_the_plane", Seg({-1, 1, 0}, {1, 1, 2}, MenRight), true, {-1, 0}, {1, 2}},
        ClipCase{"touching_from_in_front", Seg({3, 1, 3}, {3, 3, 0}, MenRight), true, {3, 3},
                 {1, 0}},
        // Touching from behind: only the touching end is in front.
        ClipCase{"touching_from_behind", Seg({3, 1, 3}, {0, -5, 0}, MenRight), true, {3, 3},
                 {3, 3}},
        // Through the camera: a line through the eye is seen as a point.
        ClipCase{"from_the_camera", Seg({0, 0, 0}, {2, 4, 1}, MenRight), true, {0.5, 0.25},
                 {0.5, 0.25}},
        ClipCase{"through_the_camera", Seg({-2, -4, -1}, {2, 4, 1}, MenRight), true,
                 {0.5, 0.25}, {0.5, 0.25}}));

// The perspective set holds PerspectiveSegment of each input at the rule's
// plane, entry by entry, whether the camera stands inside the scene (where
// segments are cut) or clear of it.
TEST(NearPlane, RebuildOutputsClipsEachSegmentAtTheRulesPlane) {
  LineModel m;
  m.RightLines() = {Seg({0, 0, 0}, {8000, 0, 0}, MenRight),
                  Seg({0, 0, 3000}, {8000, 0, 3000}, MenRight)};
  m.LeftLines() = {Seg({0, 0, 0}, {0, 6000, 0}, MenLeft)};
  m.PlanLines() = {Seg({0, 6000, 0}, {8000, 6000, 0}, MenPlan),
                 Seg({8000, 0, 0}, {8000, 6000, 0}, MenPlan)};
  struct Counts {
    int gone = 0, cut = 0;
  };
  auto rebuild = [&](std::int32_t x, std::int32_t y, std::int32_t z, double pan) {
    m.CameraX = x;
    m.CameraY = y;
    m.CameraZ = z;
    RebuildOutputs(m, pan, -10.0);
    const double nearDepth = NearPlaneDepth(m);
    std::size_t k = 0;
    Counts counts;
    for (const LineSet* set : {&m.RightLines(), &m.LeftLines(), &m.PlanLines()}) {
      for (const Tacline& s : *set) {
        const Tacline want = PerspectiveSegment(s, CameraPoint(m), pan, -10, nearDepth);
        const Tacline& got = m.PerspectiveLines[k++];
        EXPECT_EQ(got.men, s.men);
        if (!IsFiniteLine(want)) {
          EXPECT_FALSE(IsFiniteLine(got));
          ++counts.gone;
          continue;
        }
        EXPECT_EQ(got.stpt.x, want.stpt.x);
        EXPECT_EQ(got.stpt.y, want.stpt.y);
        EXPECT_EQ(got.edpt.x, want.edpt.x);
        EXPECT_EQ(got.edpt.y, want.edpt.y);
        // Cut: one end is not where the point itself would fall.
        const cadpt a = PerspectivePoint(s.stpt, CameraPoint(m), pan * kDegToRad, -10 * kDegToRad);
        const cadpt b = PerspectivePoint(s.edpt, CameraPoint(m), pan * kDegToRad, -10 * kDegToRad);
        if (std::fabs(a.x - got.stpt.x) > 1e-9 || std::fabs(b.x - got.edpt.x) > 1e-9) ++counts.cut;
      }
    }
    return counts;
  };
  // From the middle of the box looking toward x = 0 (pan 200): the edge at
  // x = 8000 lies wholly behind, the edge at x = 0 wholly in front, and the
  // three others run past the camera.
  const Counts inside = rebuild(4000, 3000, 1600, 200);
  EXPECT_EQ(inside.gone, 1);
  EXPECT_EQ(inside.cut, 3);
  const Counts clear = rebuild(-25000, -25000, 1600, 45);
  EXPECT_EQ(clear.gone, 0);
  EXPECT_EQ(clear.cut, 0);
}

// The ends of a segment wholly in front are PerspectivePoint's, so views
// that never came near the camera are drawn as they always were.
TEST(NearPlane, AWholeSegmentInFrontComesOutAsItsPoints) {
  LineModel m;
  m.PlanLines() = {Seg({1000, 0, 0}, {0, 6000, 4500}, MenPlan)};
  RebuildOutputs(m, 90.0, 0.0);  // pan 90 turns the same in radians and in degrees
  const cadpt cam = CameraPoint(m);
  const cadpt a = PerspectivePoint(m.PlanLines()[0].stpt, cam, 90 * kDegToRad, 0);
  const cadpt b = PerspectivePoint(m.PlanLines()[0].edpt, cam, 90 * kDegToRad, 0);
  const Tacline& out = m.PerspectiveLines[0];
  EXPECT_NEAR(out.stpt.x, a.x, 1e-15);
  EXPECT_NEAR(out.stpt.y, a.y, 1e-15);
  EXPECT_NEAR(out.edpt.x, b.x, 1e-15);
  EXPECT_NEAR(out.edpt.y, b.y, 1e-15);
}

// The reach is the largest coordinate difference from the camera to an
// endpoint of any view, hidden or not; the plane a twentieth of it.
TEST(NearPlane, DepthIsAFractionOfTheScenesReachFromTheCamera) {
  LineModel m;
  m.CameraX = 100;
  m.CameraY = -200;
  m.CameraZ = 0;
  EXPECT_EQ(SceneReach(m), 0);
  EXPECT_GT(NearPlaneDepth(m), 0);  // an empty scene still has a plane

  m.RightLines() = {Seg({100, -200, 0}, {100, -200, 0}, MenRight)};  // at the camera
  EXPECT_EQ(SceneReach(m), 0);
  EXPECT_GT(NearPlaneDepth(m), 0);
  m.LeftLines() = {Seg({0, 0, 0}, {400, 100, -50}, MenLeft)};
  m.PlanLines() = {Seg({90, -200, 1200}, {100, -200, 0}, MenPlan)};
  EXPECT_EQ(SceneReach(m), 1200);
  EXPECT_DOUBLE_EQ(NearPlaneDepth(m), 1200 * kNearPlaneFraction);
  m.LeftLines()[0].stpt.x = -3000;
  EXPECT_EQ(SceneReach(m), 3100);
  // Coordinates that are not finite do not count.
  m.RightLines()[0].edpt.y = std::nan("");
  m.RightLines()[0].stpt.z = HUGE_VAL;
  EXPECT_EQ(SceneReach(m), 3100);

  // The same scene further off: the plane moves with the reach.
  m.CameraX = -1'000'000;
  EXPECT_EQ(SceneReach(m), 1'000'400);
}

// A camera standing at a corner of the scene: the segments that meet there
// are rays from the eye and show as points, the one behind has no image,
// and nothing divides by a depth of (almost) zero.
TEST(NearPlane, CameraAtAVertex) {
  LineModel m;
  m.CameraX = m.CameraY = m.CameraZ = 0;
  m.RightLines() = {Seg({0, 0, 0}, {8000, 0, 0}, MenRight),      // a ray ahead
                  Seg({0, 0, 0}, {0, 0, 3000}, MenRight),      // straight up: depth 0
                  Seg({8000, 0, 0}, {8000, 0, 3000}, MenRight)};  // an edge in front
  m.LeftLines() = {Seg({0, 0, 0}, {-5000, 0, 0}, MenLeft)};     // behind
  m.PlanLines() = {Seg({0, 6000, 0}, {0, 0, 0}, MenPlan)};      // a ray ahead, reversed
  RebuildOutputs(m, 45.0, 0.0);
  ASSERT_EQ(m.PerspectiveLines.size(), 5u);
  const LineSet& p = m.PerspectiveLines;
  ASSERT_TRUE(IsFiniteLine(p[0]));
  ExpectPoint(p[0].stpt, 1, 0, 0, 1e-12);  // the direction (1, 0, 0) at pan 45
  ExpectPoint(p[0].edpt, 1, 0, 0, 1e-12);
  EXPECT_FALSE(IsFiniteLine(p[1]));
  ASSERT_TRUE(IsFiniteLine(p[2]));
  const double depth = 8000 * std::cos(45 * kDegToRad);
  ExpectPoint(p[2].edpt, 1, 3000 / depth, 0, 1e-12);
  EXPECT_FALSE(IsFiniteLine(p[3]));
  ASSERT_TRUE(IsFiniteLine(p[4]));
  ExpectPoint(p[4].stpt, -1, 0, 0, 1e-12);
  EXPECT_EQ(p[3].men, MenLeft);
  EXPECT_EQ(p[4].men, MenPlan);
}

// At pan 45 a point on the camera's plane comes out some 1e-13 in front of
// or behind it, not at 0: the plane lies far beyond that rounding, so such
// a point is cut like any other behind it, and a segment lying in the
// camera's plane has no image.
TEST(NearPlane, RoundingAtTheCamerasPlaneDecidesNothing) {
  LineModel m;
  m.CameraX = -1000;
  m.CameraY = -1000;
  m.CameraZ = 1600;
  m.PlanLines() = {Seg({-2000, 0, 0}, {6000, 0, 0}, MenPlan),      // from the camera's plane
                 Seg({-2000, 0, 0}, {0, -2000, 0}, MenPlan),     // in the camera's plane
                 Seg({-2000, 0, 0}, {-2000, 6000, 0}, MenPlan)};  // from it, the other way
  RebuildOutputs(m, 45.0, 0.0);
  const LineSet& p = m.PerspectiveLines;
  const double nearDepth = NearPlaneDepth(m);
  EXPECT_DOUBLE_EQ(nearDepth, 7000 * kNearPlaneFraction);
  ASSERT_TRUE(IsFiniteLine(p[0]));
  ASSERT_TRUE(IsFiniteLine(p[2]));
  EXPECT_FALSE(IsFiniteLine(p[1]));
  // The cut end lies on the near plane: its height is -1600 / nearDepth.
  EXPECT_NEAR(p[0].stpt.y, -1600 / nearDepth, 1e-9);
  EXPECT_NEAR(p[2].stpt.y, -1600 / nearDepth, 1e-9);
}

// Whatever the camera, no image lies further from the centre than the
// plane allows: sqrt(3) times the reach over the plane's depth.
TEST(NearPlane, EveryImageStaysWithinTheBoundTheRuleSets) {
  LineModel m;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(-5000, 5000);
  for (int i = 0; i < 3000; ++i) {
    m.InputSet(static_cast<Men>(i % 3))
        .push_back(Seg({coord(rng), coord(rng), coord(rng)}, {coord(rng), coord(rng), coord(rng)},
                       static_cast<Men>(i % 3)));
  }
  const double bound = std::sqrt(3.0) / kNearPlaneFraction * (1 + 1e-12);
  const struct {
    std::int32_t x, y, z;
    double pan, swing;
  } views[] = {{0, 0, 0, 45, 0}, {1000, -300, 200, 200, -30}, {-4999, 4999, 0, 315, 60},
               {-25000, -25000, 1600, 45, 0}};
  for (const auto& v : views) {
    m.CameraX = v.x;
    m.CameraY = v.y;
    m.CameraZ = v.z;
    RebuildOutputs(m, v.pan, v.swing);
    std::size_t drawn = 0;
    for (const Tacline& l : m.PerspectiveLines) {
      if (!IsFiniteLine(l)) continue;
      ++drawn;
      for (const cadpt& q : {l.stpt, l.edpt}) {
        ASSERT_LE(std::fabs(q.x), bound) << v.x << "," << v.y << "," << v.z;
        ASSERT_LE(std::fabs(q.y), bound) << v.x << "," << v.y << "," << v.z;
      }
    }
    // The bound holds for a real picture, not an empty one.
    EXPECT_GT(drawn, m.InputCount() / 4) << v.x << "," << v.y << "," << v.z;
  }
}

// The box of the preview fit and of the insert: both ends of each finite
// segment, the first segment's start included; segments with a NaN or an
// infinite coordinate count for nothing, wherever they stand in the set.
TEST(FiniteBounds, HoldsBothEndsOfTheFiniteSegmentsOnly) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const LineSet lines{Seg({nan, 0, 0}, {-1e9, 1e9, 0}, MenRight),
                      Seg({3, -2, 7}, {1, 5, -4}, MenLeft),
                      Seg({0, 0, 0}, {inf, 0, 0}, MenPlan),
                      Seg({2, 4, 1}, {2, 4, 1}, MenPlan)};
  const auto box = FiniteBounds(lines);
  ASSERT_TRUE(box.has_value());
  ExpectPoint(box->lo, 1, -2, -4, 0);
  ExpectPoint(box->hi, 3, 5, 7, 0);

  const auto point = FiniteBounds({Seg({2, 4, 1}, {2, 4, 1}, MenRight)});
  ASSERT_TRUE(point.has_value());
  ExpectPoint(point->lo, 2, 4, 1, 0);
  ExpectPoint(point->hi, 2, 4, 1, 0);

  EXPECT_FALSE(FiniteBounds({}).has_value());
  EXPECT_FALSE(FiniteBounds({lines[0], lines[2]}).has_value());
}

// Index rule: right elevation, then left, then plan, each in its own order,
// men copied; lengths always the sum of the inputs.
TEST(RebuildOutputs, FollowsTheInputsIndexByIndex) {
  LineModel m;
  m.LeftLines() = {Seg({1, 0, 0}, {1, 1, 0}, MenLeft), Seg({2, 0, 0}, {2, 2, 0}, MenLeft),
                 Seg({3, 0, 0}, {3, 3, 0}, MenLeft)};
  m.PlanLines() = {Seg({4, 0, 0}, {4, 4, 0}, MenPlan), Seg({5, 5, 5}, {5, 5, 5}, MenPlan)};
  RebuildOutputs(m, 45.0, 0.0);
  ASSERT_EQ(m.ProjectionLines.size(), 5u);
  ASSERT_EQ(m.PerspectiveLines.size(), 5u);
  const std::int32_t men[] = {1, 1, 1, 2, 2};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(m.ProjectionLines[k].men, men[k]);
    EXPECT_EQ(m.PerspectiveLines[k].men, men[k]);
  }
  const cadpt expected = ProjectionPoint({3, 3, 0}, 45 * kDegToRad, 0);
  ExpectPoint(m.ProjectionLines[2].edpt, expected.x, expected.y, expected.z, 1e-12);
  // A degenerate segment keeps its place.
  EXPECT_EQ(m.ProjectionLines[4].stpt.x, m.ProjectionLines[4].edpt.x);

  // Appending 4 segments to a right elevation of 10 puts the left elevation
  // at entry 14.
  for (int i = 0; i < 14; ++i) m.RightLines().push_back(Seg({0, 0, double(i)}, {1, 0, 0}, MenRight));
  RebuildOutputs(m, 45.0, 0.0);
  ASSERT_EQ(m.PerspectiveLines.size(), 19u);
  EXPECT_EQ(m.PerspectiveLines[13].men, MenRight);
  EXPECT_EQ(m.PerspectiveLines[14].men, MenLeft);

  // Emptying every view leaves both outputs empty.
  m.RightLines().clear();
  m.LeftLines().clear();
  m.PlanLines().clear();
  RebuildOutputs(m, 45.0, 0.0);
  EXPECT_TRUE(m.ProjectionLines.empty());
  EXPECT_TRUE(m.PerspectiveLines.empty());
}

TEST(RebuildOutputs, ReadsAnglesFromTextInTheUsersFormat) {
  LineModel m;
  m.RightLines() = {Seg({0, 1000, 0}, {1000, 0, 0}, MenRight)};

  // Letters as pan give pan 0: the view looks along +x.
  RebuildOutputs(m, "abc", "0", '.');
  ExpectPoint(m.ProjectionLines[0].stpt, -1000, 0, 0, 1e-9);
  const LineSet letters = m.PerspectiveLines;
  RebuildOutputs(m, 0.0, 0.0);
  EXPECT_EQ(m.PerspectiveLines[0].stpt.x, letters[0].stpt.x);

  // A comma is the separator only where the user's settings say so.
  RebuildOutputs(m, "22,5", "0", ',');
  const double x22 = m.ProjectionLines[0].stpt.x;
  EXPECT_NEAR(x22, ProjectionPoint({0, 1000, 0}, 22.5 * kDegToRad, 0).x, 1e-9);
  RebuildOutputs(m, "22,5", "0", '.');
  EXPECT_NEAR(m.ProjectionLines[0].stpt.x, -1000, 1e-9);
  // Full-width forms, as a Japanese keyboard types them.
  RebuildOutputs(m, "２２．５", "０", '.');
  EXPECT_NEAR(m.ProjectionLines[0].stpt.x, x22, 1e-9);
}

TEST(RebuildOutputs, CameraMovesOnlyThePerspective) {
  LineModel m;
  m.PlanLines() = {Seg({100, 200, 0}, {300, -400, 50}, MenPlan)};
  RebuildOutputs(m, 45.0, 10.0);
  const LineSet proj = m.ProjectionLines;
  const LineSet pers = m.PerspectiveLines;
  m.CameraX = -18000;
  m.CameraZ = 1200;
  RebuildOutputs(m, 45.0, 10.0);
  EXPECT_EQ(m.ProjectionLines[0].edpt.y, proj[0].edpt.y);
  EXPECT_NE(m.PerspectiveLines[0].edpt.x, pers[0].edpt.x);
}

}  // namespace
}  // namespace kavex
