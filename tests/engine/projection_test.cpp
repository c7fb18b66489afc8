#include "engine/projection.h"

#include <gtest/gtest.h>

#include <cmath>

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
  m.PlanLines.push_back(Seg(c.p, c.p, MenPlan));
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
  m.RightLines = {Seg({0, 0, 0}, {1, 1, 1}, MenRight), Seg({0, -25000, 0}, {0, 0, 0}, MenRight),
                  Seg({5, 5, 5}, {6, 6, 6}, MenRight)};
  // Pan 90 looks along +y: a point level with the camera in y has depth 0.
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
  m.LeftLines = {Seg({1, 0, 0}, {1, 1, 0}, MenLeft), Seg({2, 0, 0}, {2, 2, 0}, MenLeft),
                 Seg({3, 0, 0}, {3, 3, 0}, MenLeft)};
  m.PlanLines = {Seg({4, 0, 0}, {4, 4, 0}, MenPlan), Seg({5, 5, 5}, {5, 5, 5}, MenPlan)};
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
  for (int i = 0; i < 14; ++i) m.RightLines.push_back(Seg({0, 0, double(i)}, {1, 0, 0}, MenRight));
  RebuildOutputs(m, 45.0, 0.0);
  ASSERT_EQ(m.PerspectiveLines.size(), 19u);
  EXPECT_EQ(m.PerspectiveLines[13].men, MenRight);
  EXPECT_EQ(m.PerspectiveLines[14].men, MenLeft);

  // Emptying every view leaves both outputs empty.
  m.RightLines.clear();
  m.LeftLines.clear();
  m.PlanLines.clear();
  RebuildOutputs(m, 45.0, 0.0);
  EXPECT_TRUE(m.ProjectionLines.empty());
  EXPECT_TRUE(m.PerspectiveLines.empty());
}

TEST(RebuildOutputs, ReadsAnglesFromTextInTheUsersFormat) {
  LineModel m;
  m.RightLines = {Seg({0, 1000, 0}, {1000, 0, 0}, MenRight)};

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
}

TEST(RebuildOutputs, CameraMovesOnlyThePerspective) {
  LineModel m;
  m.PlanLines = {Seg({100, 200, 0}, {300, -400, 50}, MenPlan)};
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
