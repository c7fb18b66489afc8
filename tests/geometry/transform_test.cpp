#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kavex {
namespace {

TAcadPoint P(long double x, long double y, long double z) { return TAcadPoint{x, y, z}; }

void ExpectPoint(const TAcadPoint& p, const TAcadPoint& want, double tol = 1e-12) {
  EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(want.x), tol);
  EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(want.y), tol);
  EXPECT_NEAR(static_cast<double>(p.z), static_cast<double>(want.z), tol);
}

TEST(ObjectToWorld, PlainAndUnusableDirectionsLeavePointsAlone) {
  const long double inf = std::numeric_limits<long double>::infinity();
  for (const TAcadPoint& n : {P(0, 0, 1), P(0, 0, 0), P(inf, 0, 1), P(0, NAN, 1)}) {
    const Affine3 a = ObjectToWorld(n);
    EXPECT_TRUE(a.identity);
    // Bit for bit, even for values that arithmetic would change.
    const TAcadPoint p = Apply(a, P(0.1L, -inf, 1e300L));
    EXPECT_EQ(p.x, 0.1L);
    EXPECT_EQ(p.y, -inf);
    EXPECT_EQ(p.z, 1e300L);
  }
}

TEST(ObjectToWorld, ArbitraryAxisRule) {
  struct Case {
    const char* what;
    TAcadPoint normal;
    TAcadPoint x, y;  // the object's X and Y axes in the world
  };
  const Case cases[] = {
      {"mirrored: (0, 0, -1)", P(0, 0, -1), P(-1, 0, 0), P(0, 1, 0)},
      {"not a unit vector", P(0, 0, -7), P(-1, 0, 0), P(0, 1, 0)},
      {"front: (0, -1, 0)", P(0, -1, 0), P(1, 0, 0), P(0, 0, 1)},
      {"side: (1, 0, 0)", P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
      // Within 1/64 of the Z axis the X axis comes from world Y x N.
      {"nearly up", P(0.01L, 0, 1), P(1 / std::sqrt(1.0001L), 0, -0.01L / std::sqrt(1.0001L)),
       P(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Affine3 a = ObjectToWorld(c.normal);
    ExpectPoint(Apply(a, P(1, 0, 0)), c.x);
    ExpectPoint(Apply(a, P(0, 1, 0)), c.y);
    const long double len = std::sqrt(c.normal.x * c.normal.x + c.normal.y * c.normal.y +
                                      c.normal.z * c.normal.z);
    ExpectPoint(Apply(a, P(0, 0, 1)), P(c.normal.x / len, c.normal.y / len, c.normal.z / len));
  }
}

TEST(BlockPlacement, OrderOfBaseScaleRotationOffsetAndInsertion) {
  // Base (1, 1, 1), scale (2, -3, 4), a quarter turn, offset (10, 0),
  // inserted at (100, 200, 300): p -> R(S(p - base) + offset) + insertion.
  const Affine3 a = BlockPlacement(P(1, 1, 1), P(100, 200, 300), P(2, -3, 4), 90, 10, 0, P(0, 0, 1));
  ExpectPoint(Apply(a, P(1, 1, 1)), P(100, 210, 300));
  ExpectPoint(Apply(a, P(2, 1, 1)), P(100, 212, 300));
  ExpectPoint(Apply(a, P(1, 2, 1)), P(103, 210, 300));
  ExpectPoint(Apply(a, P(1, 1, 2)), P(100, 210, 304));
  // In a mirrored plane the whole result is seen from below.
  const Affine3 m = BlockPlacement(P(0, 0, 0), P(5, 0, 0), P(1, 1, 1), 0, 0, 0, P(0, 0, -1));
  ExpectPoint(Apply(m, P(1, 2, 3)), P(-6, 2, -3));
}

TEST(Compose, AppliesInnerFirst) {
  const Affine3 turn = BlockPlacement(P(0, 0, 0), P(0, 0, 0), P(1, 1, 1), 90, 0, 0, P(0, 0, 1));
  const Affine3 move = BlockPlacement(P(0, 0, 0), P(10, 0, 0), P(1, 1, 1), 0, 0, 0, P(0, 0, 1));
  ExpectPoint(Apply(Compose(turn, move), P(1, 0, 0)), P(0, 11, 0));
  ExpectPoint(Apply(Compose(move, turn), P(1, 0, 0)), P(10, 1, 0));
  EXPECT_TRUE(Compose(Affine3{}, Affine3{}).identity);
}

// A user coordinate system's directions as the CAD application shows them,
// rounded to four decimals: made unit length and at right angles, then
// points of the system land where the system puts them in the world.
TEST(UserToWorld, AxesAsShownMapPointsToTheWorld) {
  const struct {
    const char* what;
    TAcadPoint origin, xdir, ydir;
    TAcadPoint point, world;  // a point of the system and where it lands
    double tol;               // 0: bit for bit
  } cases[] = {
      {"the world's own", P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(0.1L, -3e300L, 7), P(0.1L, -3e300L, 7), 0},
      {"moved", P(-1000.5L, 250, 300), P(1, 0, 0), P(0, 1, 0), P(2500.5L, 2250, -300), P(1500, 2500, 0), 0},
      {"a quarter turn", P(1000, 2000, 0), P(0, 1, 0), P(-1, 0, 0), P(500, -500, 3), P(1500, 2500, 3), 0},
      {"the front", P(0, 0, 0), P(1, 0, 0), P(0, 0, 1), P(10, 20, 30), P(10, -30, 20), 0},
      // cos 30 and sin 30 shown as 0.8660 and 0.5000: the direction is off
      // by some 1e-5, a point 1000 along X by some 0.01.
      {"30 degrees as shown", P(1000, 2000, 0), P(0.8660L, 0.5L, 0), P(-0.5L, 0.8660L, 0),
       P(1000, 0, 0), P(1000 + 500 * std::sqrt(3.0L), 2500, 0), 0.02},
      {"axes not at right angles", P(0, 0, 0), P(2, 0, 0), P(0.01L, 3, 0), P(5, 7, 1), P(5, 7, 1), 1e-12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto toWorld = UserToWorld(c.origin, c.xdir, c.ydir);
    ASSERT_TRUE(toWorld);
    const TAcadPoint p = Apply(*toWorld, c.point);
    if (c.tol == 0) {
      EXPECT_EQ(p.x, c.world.x);
      EXPECT_EQ(p.y, c.world.y);
      EXPECT_EQ(p.z, c.world.z);
    } else {
      ExpectPoint(p, c.world, c.tol);
    }
  }
}

TEST(UserToWorld, DirectionsThatGiveNoAxes) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    const char* what;
    TAcadPoint origin, xdir, ydir;
  } cases[] = {
      {"the same direction twice", P(0, 0, 0), P(1, 0, 0), P(1, 0, 0)},
      {"opposite directions", P(0, 0, 0), P(0, 1, 0), P(0, -2, 0)},
      {"nearly parallel", P(0, 0, 0), P(1, 0, 0), P(1, 0.001L, 0)},
      {"no X direction", P(0, 0, 0), P(0, 0, 0), P(0, 1, 0)},
      {"no Y direction", P(0, 0, 0), P(1, 0, 0), P(0, 0, 0)},
      {"an origin not finite", P(inf, 0, 0), P(1, 0, 0), P(0, 1, 0)},
      {"a direction not finite", P(0, 0, 0), P(NAN, 0, 0), P(0, 1, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(UserToWorld(c.origin, c.xdir, c.ydir)) << c.what;
  }
}

}  // namespace
}  // namespace kavex
