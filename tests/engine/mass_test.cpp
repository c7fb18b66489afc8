#include "engine/mass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mass_details.h"
#include "geometry/vec.h"
#include "tests/support/python_check.h"
#include "tests/support/temp_dir.h"
#include "tests/support/view_polygons.h"

namespace kavex {
namespace {

using test::AddPolygon;
using test::AddLine;
using test::Poly;

// A solid given by its three silhouettes.
struct SolidCase {
  const char* name;
  Poly plan, right, left;  // (x, y), (x, z), (y, z)
  double volume;           // of the hull in closed form; 0: left to the independent check
  std::size_t faces;
};

void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }

ThreeViews OutlinesOf(const SolidCase& c) {
  ThreeViews v;
  AddPolygon(v, MenPlan, c.plan);
  AddPolygon(v, MenRight, c.right);
  AddPolygon(v, MenLeft, c.left);
  return v;
}

ThreeViews ViewsOf(const SolidCase& c) {
  ThreeViews v = OutlinesOf(c);
  // Details inside the outlines make no difference to the mass.
  AddLine(v, MenRight, {1000, 1000}, {1500, 1800});
  AddLine(v, MenPlan, {1000, 1000}, {1200, 1000});
  return v;
}

const Poly kRect8x6{{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}};

std::vector<SolidCase> Solids() {
  return {
      {"box",
       kRect8x6,
       {{0, 0}, {8000, 0}, {8000, 3000}, {0, 3000}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}},
       8000.0 * 6000 * 3000,
       6},
      // Ridge along x at y = 3000, eaves at 3000, ridge at 4500.
      {"gable",
       kRect8x6,
       {{0, 0}, {8000, 0}, {8000, 4500}, {0, 4500}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 4500}, {0, 3000}},
       8000.0 * (6000 * 3000 + 6000 * 1500 / 2.0),
       7},
      // Four slopes at 45 degrees over 10000 x 6000, the ridge from x 3000 to 7000.
      {"hip",
       {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}},
       {{0, 0}, {10000, 0}, {10000, 3000}, {7000, 6000}, {3000, 6000}, {0, 3000}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 6000}, {0, 3000}},
       10000.0 * 6000 * 3000 + 7.2e10,
       9},
      // One slope from 4000 at the front (y = 0) to 2500 at the back.
      {"shed",
       kRect8x6,
       {{0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}},
       {{0, 0}, {6000, 0}, {6000, 2500}, {0, 4000}},
       8000.0 * 6000 * 3250,
       6},
      // Wing A 12000 x 6000 ridge along x, wing B 6000 x 8000 behind it ridge
      // along y; the hull fills the valley where the roofs meet.
      {"L with two gables",
       {{0, 0}, {12000, 0}, {12000, 6000}, {6000, 6000}, {6000, 14000}, {0, 14000}},
       {{0, 0}, {12000, 0}, {12000, 5000}, {0, 5000}},
       {{0, 0}, {14000, 0}, {14000, 5000}, {6000, 5000}, {6000, 3000}, {3000, 5000}, {0, 3000}},
       0,
       0},
      // The upper storey set back 2000 from the front, seen in the left elevation.
      {"setback",
       {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}},
       {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}},
       {{0, 0}, {6000, 0}, {6000, 6000}, {2000, 6000}, {2000, 3000}, {0, 3000}},
       10000.0 * (6000 * 3000 + 4000 * 3000),
       8},
      // A step in the plan and one in the right elevation at the same x.
      {"step at one x",
       {{0, 0}, {8000, 0}, {8000, 4000}, {4000, 4000}, {4000, 6000}, {0, 6000}},
       {{0, 0}, {8000, 0}, {8000, 3000}, {4000, 3000}, {4000, 6000}, {0, 6000}},
       {{0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}},
       4000.0 * 6000 * 6000 + 4000.0 * 4000 * 3000,
       9},
      // A corner cut at 45 degrees in the plan: walls across both axes.
      {"cut corner",
       {{0, 0}, {8000, 0}, {8000, 4000}, {6000, 6000}, {0, 6000}},
       {{0, 0}, {8000, 0}, {8000, 3000}, {0, 3000}},
       {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}},
       (48e6 - 2e6) * 3000,
       7},
      // Corners nudged by hundredths of a millimetre, a roof rising 0.0066
      // over 4000: a real face of the mass a micrometre across (its corners
      // further apart than the weld distance) must stay, or the mesh opens.
      {"nudged corners",
       {{8999.9627388902227, 5000.0372611097773},
        {7500, 7000},
        {3499.9106799238884, 6500.089320076112},
        {1500, 4000},
        {2499.9981220930226, 2000},
        {6500, 500},
        {7999.9860695593488, 3000.0139304406507}},
       {{0, 0}, {10000, 0}, {10000.006596232024, 4000.0065962320236}, {6000, 4000}, {0, 4000}},
       {{0, 0}, {8000, 0}, {8000, 3000}, {6500, 6000}, {1500, 6000}, {0, 3000}},
       0,
       0},
      // Two boxes that touch along one upright edge only.
      {"touching along an edge",
       {{0, 0},
        {4000, 0},
        {4000, 4000},
        {8000, 4000},
        {8000, 8000},
        {4000, 8000},
        {4000, 4000},
        {0, 4000}},
       {{0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}},
       {{0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}},
       2 * 4000.0 * 4000 * 4000,
       12},
  };
}

Vec3 V(const cadpt& p) { return Vec3{p.x, p.y, p.z}; }

// What is wrong with the mesh as a closed, outward mesh of planar faces
// whose coplanar neighbours are merged; empty when nothing.
std::string MeshProblems(const Mass& m) {
  std::ostringstream out;
  if (!IsClosed(m)) out << "not closed; ";
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::size_t>> facesOfEdge;
  for (std::size_t f = 0; f < m.faces.size(); ++f) {
    const MassFace& face = m.faces[f];
    const Vec3 n = V(face.normal);
    std::vector<const std::vector<std::uint32_t>*> rings{&face.outer};
    for (const auto& h : face.holes) rings.push_back(&h);
    for (std::size_t r = 0; r < rings.size(); ++r) {
      const auto& ring = *rings[r];
      Vec3 newell{};
      for (std::size_t k = 0; k < ring.size(); ++k) {
        const Vec3 a = V(m.vertices[ring[k]]), b = V(m.vertices[ring[(k + 1) % ring.size()]]);
        newell += Cross(a, b);
        if (std::fabs(Dot(n, a) - face.offset) > m.tolerance) out << "face " << f << " not flat; ";
        const auto key = std::minmax(ring[k], ring[(k + 1) % ring.size()]);
        facesOfEdge[{key.first, key.second}].push_back(f);
      }
      // Outer rings counter-clockwise seen from outside, holes clockwise.
      if ((Dot(newell, n) > 0) != (r == 0)) out << "face " << f << " ring " << r << " turned; ";
    }
  }
  for (const auto& [edge, faces] : facesOfEdge) {
    for (std::size_t a = 0; a < faces.size(); ++a) {
      for (std::size_t b = a + 1; b < faces.size(); ++b) {
        const MassFace& f = m.faces[faces[a]];
        const MassFace& g = m.faces[faces[b]];
        if (faces[a] != faces[b] && Dot(V(f.normal), V(g.normal)) > 1 - 1e-12 &&
            std::fabs(f.offset - g.offset) <= m.tolerance)
          out << "faces " << faces[a] << " and " << faces[b] << " coplanar neighbours; ";
      }
    }
  }
  if (!(MassVolume(m) > 0)) out << "not outward; ";
  return out.str();
}

// The mass's patches as triangles.
std::vector<std::array<cadpt, 3>> Triangles(const Mass& m) {
  std::vector<std::array<cadpt, 3>> out;
  for (const MassPatch& p : MassPatches(m)) {
    EXPECT_TRUE(p.count == 3 || p.count == 4);
    for (int k = 2; k < p.count; ++k)
      out.push_back({p.corners[0], p.corners[static_cast<std::size_t>(k) - 1],
                     p.corners[static_cast<std::size_t>(k)]});
  }
  return out;
}

// Whether p lies inside the triangles' solid: crossings of a ray in a
// direction no face of these solids is parallel to.
bool Inside(const std::vector<std::array<cadpt, 3>>& tris, const Vec3& p) {
  const Vec3 dir = Normalized(Vec3{0.5773, 0.4123, 0.7071});
  int crossings = 0;
  for (const auto& t : tris) {
    const Vec3 a = V(t[0]), e1 = V(t[1]) - a, e2 = V(t[2]) - a;
    const Vec3 h = Cross(dir, e2);
    const double det = Dot(e1, h);
    if (det == 0) continue;
    const Vec3 s = p - a;
    const double u = Dot(s, h) / det;
    if (u < 0 || u > 1) continue;
    const Vec3 q = Cross(s, e1);
    const double v = Dot(dir, q) / det;
    if (v < 0 || u + v > 1) continue;
    if (Dot(e2, q) / det > 0) ++crossings;
  }
  return crossings % 2 == 1;
}

class MassSolids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(MassSolids, ClosedOutwardAndExact) {
  const SolidCase& c = GetParam();
  const MassResult r = BuildMass(ViewsOf(c));
  ASSERT_TRUE(r.Ok()) << c.name << " failure " << static_cast<int>(r.failure);
  EXPECT_EQ(MeshProblems(r.mass), "") << c.name;
  if (c.volume > 0) {
    EXPECT_NEAR(MassVolume(r.mass), c.volume, c.volume * 1e-9) << c.name;
  }
  // Planes shared by faces of two views (a flat roof seen in both
  // elevations, a wall seen in the plan and in an elevation) give one face.
  if (c.faces > 0) {
    EXPECT_EQ(r.mass.faces.size(), c.faces) << c.name;
  }
  // The pieces of the faces (as a DXF file has them) enclose the same
  // volume.
  double six = 0;
  for (const auto& t : Triangles(r.mass)) six += Dot(V(t[0]), Cross(V(t[1]), V(t[2])));
  EXPECT_NEAR(six / 6, MassVolume(r.mass), MassVolume(r.mass) * 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Solids, MassSolids, ::testing::ValuesIn(Solids()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(MassSolids, AgreeWithAnIndependentHull) {
  if (const auto missing = test::PythonMissing({"shapely"})) GTEST_SKIP() << *missing;
  // Per solid: its silhouettes, our volume and random points of its box
  // with our verdict (inside the mesh or not); check_mass.py works out the
  // hull's volume with shapely, slab by slab, and tests the points against
  // the three silhouettes.
  test::TempDir dir("mass_");
  std::ostringstream text;
  text.precision(17);
  std::mt19937_64 rng(7);
  const auto poly = [&](const char* tag, const Poly& p) {
    text << tag;
    for (const auto& [a, b] : p) text << ' ' << a << ' ' << b;
    text << '\n';
  };
  for (const SolidCase& c : Solids()) {
    const MassResult r = BuildMass(ViewsOf(c));
    ASSERT_TRUE(r.Ok()) << c.name;
    const auto tris = Triangles(r.mass);
    text << "solid " << c.name << '\n';
    poly("plan", c.plan);
    poly("right", c.right);
    poly("left", c.left);
    text << "volume " << MassVolume(r.mass) << '\n';
    cadpt lo = r.mass.vertices.front(), hi = lo;
    for (const cadpt& p : r.mass.vertices) {
      lo = cadpt{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = cadpt{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    std::uniform_real_distribution<double> ux(lo.x - 500, hi.x + 500), uy(lo.y - 500, hi.y + 500),
        uz(lo.z - 500, hi.z + 500);
    for (int k = 0; k < 4000; ++k) {
      const Vec3 p{ux(rng), uy(rng), uz(rng)};
      text << "point " << p.x << ' ' << p.y << ' ' << p.z << ' ' << (Inside(tris, p) ? 1 : 0)
           << '\n';
    }
  }
  const auto file = dir.Write("solids.txt", text.str());
  const test::PythonRun run = test::RunPython(
      std::string(KAVEX_SOURCE_DIR) + "/tests/engine/check_mass.py", {file.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  std::cout << run.output;
}

// --- Views that make no mass ---

TEST(MassFailures, SayWhy) {
  const SolidCase box = Solids().front();
  {
    ThreeViews v = ViewsOf(box);
    v[Index(MenLeft)].Lines.clear();
    const MassResult r = BuildMass(v);
    EXPECT_EQ(r.failure, MassFailure::kViewMissing);
    EXPECT_EQ(r.view, MenLeft);
    EXPECT_TRUE(r.mass.faces.empty());
  }
  {
    // The plan drawn as an open line: it encloses nothing.
    ThreeViews v = ViewsOf(box);
    v[Index(MenPlan)].Lines.clear();
    AddLine(v, MenPlan, {0, 0}, {8000, 0});
    AddLine(v, MenPlan, {8000, 0}, {8000, 6000});
    const MassResult r = BuildMass(v);
    EXPECT_EQ(r.failure, MassFailure::kNoOutline);
    EXPECT_EQ(r.view, MenPlan);
  }
  {
    // The right elevation stands beside the plan: no x in common.
    ThreeViews v;
    AddPolygon(v, MenPlan, kRect8x6);
    AddPolygon(v, MenRight, {{9000, 0}, {12000, 0}, {12000, 3000}, {9000, 3000}});
    AddPolygon(v, MenLeft, {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}});
    EXPECT_EQ(BuildMass(v).failure, MassFailure::kNoOverlap);
  }
  {
    // Ranges that overlap on every axis, silhouettes that do not: the
    // elevations cover only the corner the L-shaped plan leaves out.
    ThreeViews v;
    AddPolygon(v, MenPlan,
               {{0, 0}, {8000, 0}, {8000, 4000}, {4000, 4000}, {4000, 8000}, {0, 8000}});
    AddPolygon(v, MenRight, {{5000, 0}, {8000, 0}, {8000, 3000}, {5000, 3000}});
    AddPolygon(v, MenLeft, {{5000, 0}, {8000, 0}, {8000, 3000}, {5000, 3000}});
    EXPECT_EQ(BuildMass(v).failure, MassFailure::kNoOverlap);
  }
}

// Corners a drawing leaves open by less than the join distance close the
// outline; a wider gap does not.
TEST(MassOutlines, GapsBelowTheJoinDistanceClose) {
  const auto gappy = [](double gap) {
    ThreeViews v = ViewsOf(Solids().front());
    v[Index(MenPlan)].Lines.clear();
    AddLine(v, MenPlan, {0, 0}, {8000 - gap, 0});
    AddLine(v, MenPlan, {8000, gap}, {8000, 6000});
    AddLine(v, MenPlan, {8000 - gap, 6000}, {0, 6000});
    AddLine(v, MenPlan, {0, 6000 - gap}, {0, 0});
    return BuildMass(v);
  };
  const MassResult closed = gappy(1);  // ends 1.4 apart: 1.8e-4 of 8000
  ASSERT_TRUE(closed.Ok()) << static_cast<int>(closed.failure);
  EXPECT_EQ(MeshProblems(closed.mass), "");
  EXPECT_NEAR(MassVolume(closed.mass), 8000.0 * 6000 * 3000, 8000.0 * 6000 * 3000 * 1e-3);
  EXPECT_EQ(gappy(2).failure, MassFailure::kNoOutline);  // 2.8 apart
}

// Where the two boxes touch only along an edge, that edge belongs to four
// faces, run twice each way.
TEST(MassMesh, EdgeOfTwoPartsBelongsToFourFaces) {
  const SolidCase c = Solids().back();
  const MassResult r = BuildMass(ViewsOf(c));
  ASSERT_TRUE(r.Ok());
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> runs;
  for (const MassFace& f : r.mass.faces) {
    for (std::size_t k = 0; k < f.outer.size(); ++k)
      ++runs[{f.outer[k], f.outer[(k + 1) % f.outer.size()]}];
  }
  int fourFold = 0;
  for (const auto& [edge, n] : runs) {
    if (n == 2) {
      EXPECT_EQ((runs[{edge.second, edge.first}]), 2);
      const cadpt a = r.mass.vertices[edge.first], b = r.mass.vertices[edge.second];
      EXPECT_EQ(a.x, 4000);
      EXPECT_EQ(a.y, 4000);
      EXPECT_EQ(b.x, 4000);
      EXPECT_EQ(b.y, 4000);
      ++fourFold;
    }
  }
  EXPECT_EQ(fourFold, 2);  // the edge, once each way
}

// The mass stands wherever the views are placed: far from the origin, at
// a tenth of the size, drawn in metres.
TEST(MassMesh, PlacementAndScaleDoNotMatter) {
  for (const double scale : {1e-3, 1.0, 7.3}) {
    for (const double shift : {0.0, 1e6}) {
      SolidCase c = Solids()[2];  // hip
      for (Poly* p : {&c.plan, &c.right, &c.left}) {
        for (auto& [a, b] : *p) a = a * scale + shift, b = b * scale + (p == &c.plan ? shift : 0);
      }
      const MassResult r = BuildMass(OutlinesOf(c));
      ASSERT_TRUE(r.Ok()) << scale << " " << shift;
      EXPECT_EQ(MeshProblems(r.mass), "") << scale << " " << shift;
      const double v = c.volume * scale * scale * scale;
      EXPECT_NEAR(MassVolume(r.mass), v, v * 1e-9) << scale << " " << shift;
    }
  }
}

// --- The details carried onto the faces ---

bool Near(const cadpt& a, const cadpt& b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

::testing::AssertionResult Holds(const LineSet& set, Men men, cadpt a, cadpt b) {
  for (const Tacline& l : set) {
    if (l.men == men &&
        ((Near(l.stpt, a) && Near(l.edpt, b)) || (Near(l.stpt, b) && Near(l.edpt, a))))
      return ::testing::AssertionSuccess();
  }
  std::ostringstream out;
  for (const Tacline& l : set) {
    if (l.men == men)
      out << "\n  (" << l.stpt.x << ", " << l.stpt.y << ", " << l.stpt.z << ") - (" << l.edpt.x
          << ", " << l.edpt.y << ", " << l.edpt.z << ")";
  }
  return ::testing::AssertionFailure()
         << "no piece (" << a.x << ", " << a.y << ", " << a.z << ") - (" << b.x << ", " << b.y
         << ", " << b.z << ") among" << out.str();
}

TEST(MassDetails, EachViewsLinesLandOnTheFacesItSees) {
  // The gable house; the left elevation's drawing seen from -x.
  ThreeViews v;
  const SolidCase gable = Solids()[1];
  AddPolygon(v, MenPlan, gable.plan);
  AddPolygon(v, MenRight, gable.right);
  AddPolygon(v, MenLeft, gable.left);
  // Right elevation: a window sill on the front wall, the eaves, a line
  // across the roof's front slope, a ground line beyond the house.
  AddLine(v, MenRight, {1000, 1000}, {2000, 1000});
  AddLine(v, MenRight, {0, 3000}, {8000, 3000});
  AddLine(v, MenRight, {2000, 4000}, {3000, 4000});
  AddLine(v, MenRight, {-1000, 0}, {9000, 0});
  // Left elevation: a window on the gable end (x = 0).
  AddLine(v, MenLeft, {2000, 1000}, {4000, 1000});
  // Plan: the ridge, and a line across both slopes.
  AddLine(v, MenPlan, {0, 3000}, {8000, 3000});
  AddLine(v, MenPlan, {4000, 0}, {4000, 6000});
  const MassResult r = BuildMass(v);
  ASSERT_TRUE(r.Ok());
  const LineSet d = CarryDetails(r.mass, v);

  EXPECT_TRUE(Holds(d, MenRight, {1000, 0, 1000}, {2000, 0, 1000}));
  EXPECT_TRUE(Holds(d, MenRight, {0, 0, 3000}, {8000, 0, 3000}));
  // The front slope rises 1500 over 3000: z 4000 lies 2000 behind the wall.
  EXPECT_TRUE(Holds(d, MenRight, {2000, 2000, 4000}, {3000, 2000, 4000}));
  // The ridge is the top of the right elevation's outline: on the ridge.
  EXPECT_TRUE(Holds(d, MenRight, {0, 3000, 4500}, {8000, 3000, 4500}));
  // The ground line: on the foot of the wall where the house stands, in the
  // view's plane beyond it.
  EXPECT_TRUE(Holds(d, MenRight, {-1000, 0, 0}, {0, 0, 0}));
  EXPECT_TRUE(Holds(d, MenRight, {0, 0, 0}, {8000, 0, 0}));
  EXPECT_TRUE(Holds(d, MenRight, {8000, 0, 0}, {9000, 0, 0}));
  EXPECT_TRUE(Holds(d, MenLeft, {0, 2000, 1000}, {0, 4000, 1000}));
  EXPECT_TRUE(Holds(d, MenPlan, {0, 3000, 4500}, {8000, 3000, 4500}));
  EXPECT_TRUE(Holds(d, MenPlan, {4000, 0, 3000}, {4000, 3000, 4500}));
  EXPECT_TRUE(Holds(d, MenPlan, {4000, 3000, 4500}, {4000, 6000, 3000}));
}

TEST(MassDetails, WhatNoFaceTakesStaysInTheViewsPlane) {
  // The plan reaches 2000 beyond the elevations: that part of its lines
  // lies over no face. The right elevation is drawn on the plane y = -500
  // (its distance); its lines over the wall land on the wall at y = 0.
  ThreeViews v;
  AddPolygon(v, MenPlan, {{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
  AddPolygon(v, MenRight, {{0, 0}, {8000, 0}, {8000, 3000}, {0, 3000}});
  AddPolygon(v, MenLeft, {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}});
  for (Tacline& l : v[Index(MenRight)].Lines) l.stpt.y = l.edpt.y = -500;
  AddLine(v, MenPlan, {6000, 1000}, {9000, 1000});
  const MassResult r = BuildMass(v);
  ASSERT_TRUE(r.Ok());
  const LineSet d = CarryDetails(r.mass, v);
  EXPECT_TRUE(Holds(d, MenPlan, {6000, 1000, 3000}, {8000, 1000, 3000}));
  EXPECT_TRUE(Holds(d, MenPlan, {8000, 1000, 0}, {9000, 1000, 0}));
  EXPECT_TRUE(Holds(d, MenRight, {0, 0, 3000}, {8000, 0, 3000}));
  // The plan's outline on x = 10000 lies over no face.
  EXPECT_TRUE(Holds(d, MenPlan, {10000, 0, 0}, {10000, 6000, 0}));
}

TEST(MassDetails, CacheWorksAgainOnlyAfterAChange) {
  ThreeViews v = ViewsOf(Solids().front());
  MassCache cache;
  const MassCache::Built* first = &cache.Get(v);
  ASSERT_TRUE(first->result.Ok());
  const std::size_t pieces = first->details.size();
  EXPECT_GE(pieces, 14u);
  const double volume = MassVolume(first->result.mass);
  EXPECT_EQ(&cache.Get(v), first);
  EXPECT_EQ(MassVolume(cache.Get(v).result.mass), volume);
  // The left elevation's top lowered to 2000.
  for (Tacline& l : v[Index(MenLeft)].Lines) {
    if (l.stpt.z == 3000) l.stpt.z = 2000;
    if (l.edpt.z == 3000) l.edpt.z = 2000;
  }
  EXPECT_NEAR(MassVolume(cache.Get(v).result.mass), volume * 2 / 3, volume * 1e-9);
  v[Index(MenLeft)].Lines.clear();
  EXPECT_EQ(cache.Get(v).result.failure, MassFailure::kViewMissing);
  EXPECT_TRUE(cache.Get(v).details.empty());
}

}  // namespace
}  // namespace kavex
