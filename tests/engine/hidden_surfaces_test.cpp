#include "engine/hidden_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/projection.h"
#include "tests/support/view_polygons.h"

namespace kavex {
namespace {

using test::AddPolygon;
using test::Poly;

struct Solid {
  const char* name;
  Poly plan, right, left;
};

const Poly kRect8x6{{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}};

// Convex solids: a line of the picture is seen exactly when it lies on a
// face turned toward the camera.
std::vector<Solid> ConvexSolids() {
  return {
      {"box", kRect8x6, {{0, 0}, {8000, 0}, {8000, 3000}, {0, 3000}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}}},
      {"gable", kRect8x6, {{0, 0}, {8000, 0}, {8000, 4500}, {0, 4500}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 4500}, {0, 3000}}},
      {"hip",
       {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}},
       {{0, 0}, {10000, 0}, {10000, 3000}, {7000, 6000}, {3000, 6000}, {0, 3000}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 6000}, {0, 3000}}},
      {"shed", kRect8x6, {{0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}},
       {{0, 0}, {6000, 0}, {6000, 2500}, {0, 4000}}},
  };
}

ThreeViews ViewsOf(const Solid& s) {
  ThreeViews v;
  AddPolygon(v, MenPlan, s.plan);
  AddPolygon(v, MenRight, s.right);
  AddPolygon(v, MenLeft, s.left);
  return v;
}

struct Camera {
  const char* name;
  bool projection;
  cadpt at;  // perspective only
  double pan;
  double swing;
};

// The pan that looks from `at` toward (x, y).
double PanToward(const cadpt& at, double x, double y) {
  return std::atan2(y - at.y, x - at.x) * 180 / 3.14159265358979323846;
}

std::vector<Camera> Cameras() {
  const cadpt usual{-25000, -25000, 1600};
  const cadpt behindRight{33000, 31000, 9000};
  const cadpt frontHigh{4000, -30000, 14000};
  return {
      {"usual", false, usual, PanToward(usual, 4000, 3000), 0},
      {"behind right, above", false, behindRight, PanToward(behindRight, 4000, 3000), -12},
      {"front, high", false, frontHigh, PanToward(frontHigh, 4000, 3000), -20},
      {"projection from the back left", true, {}, 315, -35},
      {"projection from above", true, {}, 30, -89},
  };
}

// The picture of world segments for a camera, made as the redraw makes it.
LineSet PictureOf(const LineSet& world, const Camera& c) {
  LineModel m;
  m.PlanLines() = world;
  for (Tacline& l : m.PlanLines()) l.men = MenPlan;
  m.CameraX = static_cast<std::int32_t>(c.at.x);
  m.CameraY = static_cast<std::int32_t>(c.at.y);
  m.CameraZ = static_cast<std::int32_t>(c.at.z);
  RebuildOutputs(m, c.pan, c.swing);
  return c.projection ? m.ProjectionLines : m.PerspectiveLines;
}

// How much of picture segment `whole` the visible pieces along it cover,
// as a fraction of its length.
double Covered(const LineSet& visible, const Tacline& whole) {
  const double dx = whole.edpt.x - whole.stpt.x, dy = whole.edpt.y - whole.stpt.y;
  const double len2 = dx * dx + dy * dy;
  const double tol = 1e-7 * std::sqrt(len2);
  const auto param = [&](const cadpt& p) {
    return ((p.x - whole.stpt.x) * dx + (p.y - whole.stpt.y) * dy) / len2;
  };
  const auto off = [&](const cadpt& p) {
    return std::fabs((p.x - whole.stpt.x) * dy - (p.y - whole.stpt.y) * dx) / std::sqrt(len2);
  };
  std::vector<std::pair<double, double>> pieces;
  for (const Tacline& l : visible) {
    if (off(l.stpt) > tol || off(l.edpt) > tol) continue;
    double a = param(l.stpt), b = param(l.edpt);
    if (a > b) std::swap(a, b);
    a = std::max(a, 0.0), b = std::min(b, 1.0);
    if (b > a) pieces.emplace_back(a, b);
  }
  std::sort(pieces.begin(), pieces.end());
  double covered = 0, reach = 0;
  for (const auto& [a, b] : pieces) {
    if (b > reach) covered += b - std::max(a, reach), reach = b;
  }
  return covered;
}

// Whether world direction `n` points toward the camera.
bool TurnedToward(const Camera& c, const cadpt& point, const cadpt& n) {
  if (!c.projection) {
    return (c.at.x - point.x) * n.x + (c.at.y - point.y) * n.y + (c.at.z - point.z) * n.z > 0;
  }
  // The depth of n in the projection.
  const LineSet p = PictureOf({Tacline{{0, 0, 0}, n, MenPlan}}, c);
  return p[0].edpt.z - p[0].stpt.z < 0;
}

struct SolidAndCamera {
  Solid solid;
  Camera camera;
};

void PrintTo(const SolidAndCamera& c, std::ostream* os) {
  *os << c.solid.name << " / " << c.camera.name;
}

class ConvexFromAround : public ::testing::TestWithParam<SolidAndCamera> {};

TEST_P(ConvexFromAround, SeesTheEdgesOfTheFacesTurnedToItWholeAndNoOther) {
  const Solid& solid = GetParam().solid;
  const Camera& c = GetParam().camera;
  LineModel model;
  model.Views = ViewsOf(solid);
  model.CameraX = static_cast<std::int32_t>(c.at.x);
  model.CameraY = static_cast<std::int32_t>(c.at.y);
  model.CameraZ = static_cast<std::int32_t>(c.at.z);
  SolidPicture picture;
  ASSERT_TRUE(picture.Make(model, c.projection, c.pan, c.swing, {true, true, true}));
  const Mass& mass = picture.Built(model.Views).result.mass;
  const LineSet edges = MassEdges(mass, MenPlan);
  const LineSet images = PictureOf(edges, c);
  std::size_t seen = 0;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    ASSERT_TRUE(IsFiniteLine(images[k]));
    // The faces whose plane holds the edge are its two faces.
    bool toward = false;
    int faces = 0;
    for (const MassFace& f : mass.faces) {
      const auto on = [&](const cadpt& p) {
        return std::fabs(f.normal.x * p.x + f.normal.y * p.y + f.normal.z * p.z - f.offset) <=
               mass.tolerance;
      };
      if (!on(edges[k].stpt) || !on(edges[k].edpt)) continue;
      ++faces;
      toward = toward || TurnedToward(c, edges[k].stpt, f.normal);
    }
    EXPECT_EQ(faces, 2);
    const double covered = Covered(picture.Visible(), images[k]);
    if (toward) {
      ++seen;
      EXPECT_NEAR(covered, 1, 1e-9) << "edge " << k << " seen whole";
    } else {
      EXPECT_NEAR(covered, 0, 1e-9) << "edge " << k << " hidden";
    }
  }
  // The silhouette and the faces toward the camera: at least the edges of
  // one face, never all.
  EXPECT_GE(seen, 3u);
  EXPECT_LT(seen, edges.size());
}

std::vector<SolidAndCamera> ConvexCases() {
  std::vector<SolidAndCamera> cases;
  for (const Solid& s : ConvexSolids())
    for (const Camera& c : Cameras()) cases.push_back({s, c});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SolidsAndCameras, ConvexFromAround, ::testing::ValuesIn(ConvexCases()),
                         [](const auto& info) {
                           std::string n = std::string(info.param.solid.name) + "_" +
                                           info.param.camera.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(HiddenSurfaces, TheBoxFromTheUsualCameraShowsSevenEdges) {
  LineModel model;
  model.Views = ViewsOf(ConvexSolids()[0]);
  SolidPicture picture;
  ASSERT_TRUE(picture.Make(model, false, 45, 0, {true, true, true}));
  const LineSet edges = MassEdges(picture.Built(model.Views).result.mass, MenPlan);
  ASSERT_EQ(edges.size(), 12u);
  const Camera usual{"usual", false, {-25000, -25000, 1600}, 45, 0};
  const LineSet images = PictureOf(edges, usual);
  // The camera stands below the top (z 1600 of 3000): seen are the four
  // edges of the front (y = 0) and of the left end (x = 0), the corner
  // between them once.
  const auto seen = [](const Tacline& l) {
    return (l.stpt.y == 0 && l.edpt.y == 0) || (l.stpt.x == 0 && l.edpt.x == 0);
  };
  std::size_t count = 0;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const bool s = seen(edges[k]);
    count += s ? 1 : 0;
    EXPECT_NEAR(Covered(picture.Visible(), images[k]), s ? 1 : 0, 1e-9) << k;
  }
  EXPECT_EQ(count, 7u);
  // The box's own outlines are carried onto its faces as well: nothing
  // else is drawn.
  for (const Tacline& l : picture.Visible()) {
    bool along = false;
    for (std::size_t k = 0; k < edges.size() && !along; ++k)
      along = seen(edges[k]) && Covered({l}, images[k]) > 0;
    EXPECT_TRUE(along);
  }
}

// The upper storey set back 2000 from the front and a window on its wall,
// seen from a low camera in front: the lower block's top edge hides the
// window's lower part; the window's sides are cut exactly where that edge
// crosses them in the picture.
TEST(HiddenSurfaces, ASetbackHidesTheWindowsLowerPartExactly) {
  ThreeViews v;
  AddPolygon(v, MenPlan, {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
  AddPolygon(v, MenRight, {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
  AddPolygon(v, MenLeft, {{0, 0}, {6000, 0}, {6000, 6000}, {2000, 6000}, {2000, 3000}, {0, 3000}});
  AddPolygon(v, MenRight, {{4000, 3100}, {6000, 3100}, {6000, 3600}, {4000, 3600}});
  LineModel model;
  model.Views = v;
  model.CameraX = 5000;
  model.CameraY = -20000;
  model.CameraZ = 0;
  const Camera c{"low front", false, {5000, -20000, 0}, 90, 0};
  SolidPicture picture;
  ASSERT_TRUE(picture.Make(model, false, c.pan, c.swing, {true, true, true}));
  // The ray over the eave (y = 0, z = 3000) meets the wall at y = 2000 at
  // z = 3000 * 22000 / 20000 = 3300.
  const LineSet sides = PictureOf({Tacline{{4000, 2000, 3100}, {4000, 2000, 3600}, MenRight},
                                   Tacline{{6000, 2000, 3100}, {6000, 2000, 3600}, MenRight}},
                                  c);
  const LineSet seenPart = PictureOf({Tacline{{4000, 2000, 3300}, {4000, 2000, 3600}, MenRight}},
                                     c);
  const double seenFraction = std::fabs(seenPart[0].edpt.y - seenPart[0].stpt.y) /
                              std::fabs(sides[0].edpt.y - sides[0].stpt.y);
  for (const Tacline& side : sides)
    EXPECT_NEAR(Covered(picture.Visible(), side), seenFraction, 1e-9);
  const LineSet sills = PictureOf({Tacline{{4000, 2000, 3100}, {6000, 2000, 3100}, MenRight},
                                   Tacline{{4000, 2000, 3600}, {6000, 2000, 3600}, MenRight}},
                                  c);
  EXPECT_NEAR(Covered(picture.Visible(), sills[0]), 0, 1e-9);
  EXPECT_NEAR(Covered(picture.Visible(), sills[1]), 1, 1e-9);
}

// A mesh made by hand: a box 4 x 2 x 1 whose top is two triangles of one
// plane and whose front bottom edge has a corner of the front face in its
// middle (as where another face's corner was put into it).
Mass HandMadeBox() {
  Mass m;
  m.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 1},
                {4, 0, 1}, {4, 2, 1}, {0, 2, 1}, {2, 0, 0}};
  const auto face = [&](std::vector<std::uint32_t> ring, cadpt n, double offset) {
    m.faces.push_back(MassFace{std::move(ring), {}, n, offset});
  };
  face({0, 3, 2, 1, 8}, {0, 0, -1}, 0);
  face({4, 5, 6}, {0, 0, 1}, 1);
  face({4, 6, 7}, {0, 0, 1}, 1);
  face({0, 8, 1, 5, 4}, {0, -1, 0}, 0);
  face({2, 3, 7, 6}, {0, 1, 0}, 2);
  face({1, 2, 6, 5}, {1, 0, 0}, 4);
  face({0, 4, 7, 3}, {-1, 0, 0}, 0);
  m.size = 4;
  m.tolerance = 4e-7;
  return m;
}

TEST(MassEdges, EachEdgeOnceAndNoneBetweenFacesOfOnePlane) {
  const Mass m = HandMadeBox();
  ASSERT_TRUE(IsClosed(m));
  const LineSet edges = MassEdges(m, MenLeft);
  EXPECT_EQ(edges.size(), 12u);
  std::set<std::pair<std::vector<double>, std::vector<double>>> seen;
  for (const Tacline& l : edges) {
    EXPECT_EQ(l.men, MenLeft);
    std::vector<double> a{l.stpt.x, l.stpt.y, l.stpt.z}, b{l.edpt.x, l.edpt.y, l.edpt.z};
    if (b < a) std::swap(a, b);
    EXPECT_TRUE(seen.insert({a, b}).second);
    // No diagonal of the top; the front bottom edge whole.
    EXPECT_FALSE(a == (std::vector<double>{0, 0, 1}) && b == (std::vector<double>{4, 2, 1}));
    EXPECT_FALSE(b == (std::vector<double>{2, 0, 0}) || a == (std::vector<double>{2, 0, 0}));
  }
  EXPECT_TRUE(seen.count({{0, 0, 0}, {4, 0, 0}}));
}

// Lines along an edge of the mass are drawn with it: what they share with
// an edge goes, the rest stays, in the line's direction and view.
TEST(OffTheEdges, LeavesWhatNoEdgeDraws) {
  const LineSet edges{Tacline{{0, 0, 0}, {8000, 0, 0}, MenPlan},
                      Tacline{{8000, 0, 0}, {8000, 0, 3000}, MenPlan}};
  struct Case {
    const char* name;
    Tacline line;
    LineSet kept;
  };
  const std::vector<Case> cases{
      {"along an edge", {{8000, 0, 0}, {0, 0, 0}, MenRight}, {}},
      {"within the tolerance of it", {{1000, 0.5, 0.5}, {3000, 0.5, 0}, MenRight}, {}},
      {"beyond both ends",
       {{-1000, 0, 0}, {9000, 0, 0}, MenRight},
       {{{-1000, 0, 0}, {0, 0, 0}, MenRight}, {{8000, 0, 0}, {9000, 0, 0}, MenRight}}},
      {"beyond one end", {{0, 0, 2000}, {0, 0, 4000}, MenLeft}, {{{0, 0, 2000}, {0, 0, 4000}, MenLeft}}},
      {"on from the corner up", {{8000, 0, 2000}, {8000, 0, 4000}, MenLeft},
       {{{8000, 0, 3000}, {8000, 0, 4000}, MenLeft}}},
      {"parallel, further than the tolerance",
       {{0, 0, 5}, {8000, 0, 5}, MenRight},
       {{{0, 0, 5}, {8000, 0, 5}, MenRight}}},
      {"across an edge", {{4000, -10, 0}, {4000, 10, 0}, MenPlan}, {{{4000, -10, 0}, {4000, 10, 0}, MenPlan}}},
  };
  for (const Case& c : cases) {
    const LineSet kept = OffTheEdges({c.line}, edges, 1.0);
    ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_NEAR(kept[k].stpt.x, c.kept[k].stpt.x, 1e-9) << c.name;
      EXPECT_NEAR(kept[k].stpt.z, c.kept[k].stpt.z, 1e-9) << c.name;
      EXPECT_NEAR(kept[k].edpt.x, c.kept[k].edpt.x, 1e-9) << c.name;
      EXPECT_NEAR(kept[k].edpt.z, c.kept[k].edpt.z, 1e-9) << c.name;
      EXPECT_EQ(kept[k].men, c.kept[k].men) << c.name;
    }
  }
}

TEST(InsideMass, TellsInsideFromOutsideAndOnAFace) {
  const Mass m = HandMadeBox();
  struct Case {
    cadpt p;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{{1, 1, 0.5}, true},
                                         {{3.9, 0.1, 0.9}, true},
                                         {{5, 1, 0.5}, false},
                                         {{-1, -1, 2}, false},
                                         {{2, 1, 1}, false},  // on the top
                                         {{2, 1, 1.5}, false},
                                         {{5, 0, 0.5}, false},  // in the front's plane
                                         {{2, 1, 0}, false}}) {
    EXPECT_EQ(InsideMass(m, c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
  }
}

// A setback: the lower block's roof (z = 3000, y up to 2000) has the upper
// storey's inside in its plane.
TEST(InsideMass, APointInAFacesPlaneBesideItIsInsideWhereTheMassIs) {
  ThreeViews v;
  AddPolygon(v, MenPlan, {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
  AddPolygon(v, MenRight, {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
  AddPolygon(v, MenLeft, {{0, 0}, {6000, 0}, {6000, 6000}, {2000, 6000}, {2000, 3000}, {0, 3000}});
  const MassResult r = BuildMass(v);
  ASSERT_TRUE(r.Ok());
  EXPECT_TRUE(InsideMass(r.mass, {5000, 4000, 3000}));
  EXPECT_FALSE(InsideMass(r.mass, {5000, 1000, 3000}));  // on the lower roof
  EXPECT_FALSE(InsideMass(r.mass, {5000, -1000, 3000}));
  EXPECT_TRUE(InsideMass(r.mass, {5000, 1000, 2000}));
}

TEST(HiddenSurfaces, ViewsThatMakeNoMassMakeNoPicture) {
  LineModel model;
  AddPolygon(model.Views, MenPlan, kRect8x6);
  AddPolygon(model.Views, MenRight, {{0, 0}, {8000, 0}, {8000, 3000}, {0, 3000}});
  SolidPicture picture;
  EXPECT_FALSE(picture.Make(model, false, 45, 0, {true, true, true}));
  EXPECT_EQ(picture.Built(model.Views).result.failure, MassFailure::kViewMissing);
  EXPECT_TRUE(picture.Visible().empty());
}

TEST(HiddenSurfaces, AViewShownOffTakesItsLinesAwayButNotTheMass) {
  ThreeViews v = ViewsOf(ConvexSolids()[1]);
  AddPolygon(v, MenRight, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}});
  LineModel model;
  model.Views = v;
  SolidPicture picture;
  ASSERT_TRUE(picture.Make(model, false, 45, 0, {false, true, true}));
  EXPECT_TRUE(picture.Scene().RightLines().empty());
  EXPECT_FALSE(picture.Scene().PlanLines().empty());
  ASSERT_TRUE(picture.Make(model, false, 45, 0, {false, false, false}));
  EXPECT_EQ(picture.Scene().InputCount(), 0u);
  ASSERT_TRUE(picture.Make(model, false, 45, 0, {true, true, true}));
  EXPECT_FALSE(picture.Scene().RightLines().empty());
}

}  // namespace
}  // namespace kavex
