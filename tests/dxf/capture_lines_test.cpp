// What a capture draws of a view: block references with their blocks,
// objects in their own planes, ellipses, splines and fitted polylines, and
// the plain drawing exactly as the conversions to lines make it.
#include "dxf/capture_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_to_lines.h"
#include "dxf_fixture.h"

namespace kavex {
namespace {

using test::Entities;
using test::Pairs;

// Every segment handed over, with the block its object lies in.
struct Collected final : SegmentSink {
  std::vector<Segment> segments;
  std::vector<std::string> bnames;
  void Take(const SegmentSource& source, std::span<const Segment> s) override {
    for (const Segment& seg : s) {
      segments.push_back(seg);
      bnames.emplace_back(source.bname);
    }
  }
};

DxfModel Read(const std::string& text) {
  DxfModel model;
  const DxfReadResult result = ReadDxfBuffer(model, text);
  EXPECT_EQ(result.status, DxfReadStatus::Complete) << result.errText;
  return model;
}

// A BLOCKS section of "name/base x/base y" headers, each followed by its
// objects' pairs, then an ENTITIES section of `entities`.
struct BlockDef {
  std::string name;
  std::string base;  // "x|20/y" pairs after 10/
  std::string pairs;
};
std::string Drawing(const std::vector<BlockDef>& blocks, const std::string& entities) {
  std::string text = Pairs("0/SECTION|2/BLOCKS");
  for (const BlockDef& b : blocks) {
    text += Pairs("0/BLOCK|8/0|2/" + b.name + "|70/0|10/" + b.base + "|30/0|3/" + b.name);
    if (!b.pairs.empty()) text += Pairs(b.pairs);
    text += Pairs("0/ENDBLK|8/0");
  }
  text += Pairs("0/ENDSEC");
  return text + Entities(entities);
}

CaptureDrawReport Draw(const DxfModel& m, Collected& out, std::size_t max = kMaxCaptureSegments) {
  return DrawCaptureSegments(m, out, max);
}

void ExpectPoint(const TAcadPoint& p, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(static_cast<double>(p.x), x, tol);
  EXPECT_NEAR(static_cast<double>(p.y), y, tol);
  EXPECT_NEAR(static_cast<double>(p.z), z, tol);
}

long double Dist(const TAcadPoint& a, const TAcadPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The block W: one line from (1, 1) to (3, 1), its base point (1, 1).
const BlockDef kW{"W", "1|20/1", "0/LINE|8/0|10/1|20/1|30/0|11/3|21/1|31/0"};

TEST(CaptureLines, BlockReferencesPlaceTheirBlocksLines) {
  struct Case {
    const char* what;
    std::string insert;  // the INSERT's pairs after 0/INSERT|2/W
    double x0, y0, z0, x1, y1, z1;
  };
  const Case cases[] = {
      {"as drawn", "|10/10|20/20|30/0", 10, 20, 0, 12, 20, 0},
      {"scaled", "|10/10|20/20|30/0|41/2|42/3|43/4", 10, 20, 0, 14, 20, 0},
      {"rotated", "|10/10|20/20|30/0|50/90", 10, 20, 0, 10, 22, 0},
      {"scaled and rotated", "|10/10|20/20|30/0|41/2|50/90", 10, 20, 0, 10, 24, 0},
      {"mirrored by a negative x scale", "|10/10|20/20|30/0|41/-1", 10, 20, 0, 8, 20, 0},
      {"raised", "|10/10|20/20|30/5", 10, 20, 5, 12, 20, 5},
      // Extrusion (0, 0, -1): the reference's own x axis is the world's -x.
      {"in a mirrored plane", "|10/10|20/20|30/0|210/0|220/0|230/-1", -10, 20, 0, -12, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DxfModel m = Read(Drawing({kW}, "0/INSERT|8/0|2/W" + c.insert));
    Collected got;
    const CaptureDrawReport r = Draw(m, got);
    ASSERT_EQ(got.segments.size(), 1u);
    EXPECT_EQ(r.segments, 1u);
    ExpectPoint(got.segments[0].st, c.x0, c.y0, c.z0);
    ExpectPoint(got.segments[0].ed, c.x1, c.y1, c.z1);
    EXPECT_EQ(got.bnames[0], "W");
  }
}

TEST(CaptureLines, NestedBlocksComposeTheirPlacements) {
  // OUTER holds W at (5, 0) and a circle; OUTER is placed at (100, 0)
  // turned half round and mirrored in y.
  const DxfModel m = Read(Drawing(
      {kW, {"OUTER", "0|20/0", "0/INSERT|8/0|2/w|10/5|20/0|30/0|0/CIRCLE|8/0|10/0|20/0|30/0|40/1"}},
      "0/INSERT|8/0|2/OUTER|10/100|20/0|30/0|42/-1|50/180"));
  Collected got;
  Draw(m, got);
  // The circle's 36 chords come first, then the nested reference's line.
  ASSERT_EQ(got.segments.size(), 36u + 1u);
  for (std::size_t i = 0; i < 36; ++i) {
    EXPECT_NEAR(static_cast<double>(Dist(got.segments[i].st, TAcadPoint{100, 0, 0})), 1, 1e-9);
  }
  // W's line lies from (5, 0) to (7, 0) in OUTER, (95, 0) to (93, 0) when placed.
  ExpectPoint(got.segments.back().st, 95, 0, 0);
  ExpectPoint(got.segments.back().ed, 93, 0, 0);
  EXPECT_EQ(got.bnames.back(), "W");  // names match without case
}

TEST(CaptureLines, GridReferenceDrawsEveryCopy) {
  // 3 columns 10 apart, 2 rows 5 apart, turned a quarter: a column steps
  // along +y, a row along -x; spacing is not scaled.
  const DxfModel m =
      Read(Drawing({kW}, "0/MINSERT|8/0|2/W|10/0|20/0|30/0|41/2|50/90|70/3|71/2|44/10|45/5"));
  Collected got;
  Draw(m, got);
  ASSERT_EQ(got.segments.size(), 6u);
  std::size_t k = 0;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col, ++k) {
      SCOPED_TRACE(k);
      ExpectPoint(got.segments[k].st, -5.0 * row, 10.0 * col, 0);
      ExpectPoint(got.segments[k].ed, -5.0 * row, 10.0 * col + 4, 0);
    }
  }
}

TEST(CaptureLines, BrokenReferencesAreCountedNotFollowed) {
  const DxfModel m = Read(Drawing(
      {{"LOOP", "0|20/0", "0/LINE|8/0|10/0|20/0|30/0|11/1|21/0|31/0|0/INSERT|8/0|2/LOOP|10/1|20/0|30/0"},
       {"A", "0|20/0", "0/INSERT|8/0|2/B|10/0|20/0|30/0"},
       {"B", "0|20/0", "0/LINE|8/0|10/0|20/0|30/0|11/0|21/1|31/0|0/INSERT|8/0|2/A|10/0|20/0|30/0"}},
      "0/INSERT|8/0|2/LOOP|10/0|20/0|30/0|0/INSERT|8/0|2/A|10/0|20/0|30/0|"
      "0/INSERT|8/0|2/NOWHERE|10/0|20/0|30/0"));
  Collected got;
  const CaptureDrawReport r = Draw(m, got);
  // LOOP's line once; A draws B's line once, B's reference back to A is cut.
  EXPECT_EQ(got.segments.size(), 2u);
  EXPECT_EQ(r.circularBlocks, 2u);
  EXPECT_EQ(r.missingBlocks, 1u);
  EXPECT_FALSE(r.tooMany);
}

TEST(CaptureLines, StopsAtTheMostSegments) {
  const DxfModel m =
      Read(Drawing({kW}, "0/MINSERT|8/0|2/W|10/0|20/0|30/0|70/1000|71/1000|44/1|45/1"));
  Collected got;
  const CaptureDrawReport r = Draw(m, got, 2500);
  EXPECT_TRUE(r.tooMany);
  EXPECT_EQ(r.segments, 2500u);
  EXPECT_EQ(got.segments.size(), 2500u);
}

TEST(CaptureLines, ObjectsInAMirroredPlaneLandWhereTheCadDrawsThem) {
  // Extrusion (0, 0, -1), as the CAD's MIRROR leaves circles, arcs and
  // polylines: object x is world -x, object z world -z.
  const std::string down = "|210/0|220/0|230/-1";
  {
    const DxfModel m = Read(Entities("0/CIRCLE|8/0|10/10|20/5|30/0|40/2" + down));
    Collected got;
    Draw(m, got);
    ASSERT_EQ(got.segments.size(), 36u);
    for (const Segment& s : got.segments) {
      EXPECT_NEAR(static_cast<double>(Dist(s.st, TAcadPoint{-10, 5, 0})), 2, 1e-9);
    }
  }
  {
    // A quarter from 0 to 90 degrees, seen from below: from (-12, 5) to (-10, 7).
    const DxfModel m = Read(Entities("0/ARC|8/0|10/10|20/5|30/0|40/2|50/0|51/90" + down));
    Collected got;
    Draw(m, got);
    ASSERT_FALSE(got.segments.empty());
    ExpectPoint(got.segments.front().st, -12, 5, 0);
    ExpectPoint(got.segments.back().ed, -10, 7, 0);
  }
  {
    // Elevation 3 in its own plane is world z -3; a half-circle bulge.
    const DxfModel m = Read(Entities("0/LWPOLYLINE|8/0|90/3|70/0|38/3|10/1|20/0|10/2|20/0|42/1|"
                                     "10/4|20/0" + down));
    Collected got;
    Draw(m, got);
    ASSERT_GE(got.segments.size(), 2u);
    ExpectPoint(got.segments.front().st, -1, 0, -3);
    ExpectPoint(got.segments.front().ed, -2, 0, -3);
    ExpectPoint(got.segments.back().ed, -4, 0, -3);
    for (std::size_t i = 1; i < got.segments.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(Dist(got.segments[i].st, TAcadPoint{-3, 0, -3})), 1, 1e-9);
    }
  }
  {
    // A tilted plane: (0, 1, 0) makes object x world x... by the
    // arbitrary-axis rule X = Wz x N = (-1, 0, 0), Y = N x X = (0, 0, 1).
    const DxfModel m =
        Read(Entities("0/LINE|8/0|10/0|20/0|30/0|11/1|21/0|31/0|"
                      "0/POLYLINE|8/0|66/1|70/0|10/0|20/0|30/7|210/0|220/1|230/0|"
                      "0/VERTEX|8/0|10/1|20/2|30/0|0/VERTEX|8/0|10/3|20/2|30/0|0/SEQEND"));
    Collected got;
    Draw(m, got);  // the LINE is the caller's
    ASSERT_EQ(got.segments.size(), 1u);
    ExpectPoint(got.segments[0].st, -1, 7, 2);
    ExpectPoint(got.segments[0].ed, -3, 7, 2);
  }
}

// Points on the ellipse x²/a² + y²/b² = 1 about (cx, cy).
void ExpectOnEllipse(const std::vector<Segment>& segments, double cx, double cy, double a, double b) {
  for (const Segment& s : segments) {
    const double u = static_cast<double>(s.st.x) - cx, v = static_cast<double>(s.st.y) - cy;
    EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1, 1e-9);
  }
}

TEST(CaptureLines, EllipsesAndSplinesAreDrawn) {
  {
    // Full ellipse, major axis 4 along x, ratio 0.5, in a block placed at (10, 0).
    const DxfModel m = Read(Drawing(
        {{"E", "0|20/0", "0/ELLIPSE|8/0|10/0|20/0|30/0|11/4|21/0|31/0|40/0.5|41/0|42/6.283185307179586"}},
        "0/INSERT|8/0|2/E|10/10|20/0|30/0"));
    Collected got;
    Draw(m, got);
    EXPECT_GE(got.segments.size(), 36u);  // 10° steps, more where it turns fast
    ExpectOnEllipse(got.segments, 10, 0, 4, 2);
    ExpectPoint(got.segments.front().st, 14, 0, 0);
    ExpectPoint(got.segments.back().ed, 14, 0, 0);
  }
  {
    // An elliptical arch from parameter 0 to pi, mirrored (extrusion -z):
    // it runs from (4, 0) over the bottom to (-4, 0).
    const DxfModel m = Read(Entities(
        "0/ELLIPSE|8/0|10/0|20/0|30/0|11/4|21/0|31/0|210/0|220/0|230/-1|40/0.5|41/0|42/3.141592653589793"));
    Collected got;
    Draw(m, got);
    ASSERT_GE(got.segments.size(), 18u);
    ExpectOnEllipse(got.segments, 0, 0, 4, 2);
    bool bottom = false;
    for (const Segment& s : got.segments) bottom = bottom || Dist(s.st, TAcadPoint{0, -2, 0}) < 1e-9;
    EXPECT_TRUE(bottom);
    ExpectPoint(got.segments.back().ed, -4, 0, 0);
  }
  {
    // A cubic spline by control points: it starts and ends at its end
    // control points; a spline by fit points goes through each of them.
    const DxfModel m = Read(Entities(
        "0/SPLINE|8/0|70/8|71/3|72/8|73/4|40/0|40/0|40/0|40/0|40/1|40/1|40/1|40/1|"
        "10/0|20/0|30/0|10/1|20/2|30/0|10/3|20/2|30/0|10/4|20/0|30/0|"
        "0/SPLINE|8/0|70/8|71/3|74/3|11/0|21/0|31/0|11/5|21/5|31/0|11/10|21/0|31/0"));
    Collected got;
    const CaptureDrawReport r = Draw(m, got);
    EXPECT_EQ(r.undrawnCurves, 0u);
    ASSERT_GE(got.segments.size(), 4u);
    ExpectPoint(got.segments.front().st, 0, 0, 0);
    bool throughMiddle = false;
    bool reachedEnd = false;
    for (const Segment& s : got.segments) {
      if (Dist(s.ed, TAcadPoint{5, 5, 0}) < 1e-9) throughMiddle = true;
      if (Dist(s.ed, TAcadPoint{4, 0, 0}) < 1e-9) reachedEnd = true;
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(throughMiddle);
    ExpectPoint(got.segments.back().ed, 10, 0, 0);
  }
  {
    // A spline with no points at all makes no curve and is counted.
    const DxfModel m = Read(Entities("0/SPLINE|8/0|70/8|71/3"));
    Collected got;
    EXPECT_EQ(Draw(m, got).undrawnCurves, 1u);
    EXPECT_TRUE(got.segments.empty());
  }
}

TEST(CaptureLines, SplineFitPolylineGoesThroughItsFittedVertices) {
  // Frame (0,0) (5,10) (10,0) (flag 16) and the fitted vertices (flag 8).
  const DxfModel m = Read(Entities(
      "0/POLYLINE|8/0|66/1|70/4|75/6|10/0|20/0|30/0|"
      "0/VERTEX|8/0|10/0|20/0|30/0|70/16|0/VERTEX|8/0|10/5|20/10|30/0|70/16|"
      "0/VERTEX|8/0|10/10|20/0|30/0|70/16|"
      "0/VERTEX|8/0|10/0|20/0|30/0|70/8|0/VERTEX|8/0|10/2.5|20/3.5|30/0|70/8|"
      "0/VERTEX|8/0|10/5|20/4|30/0|70/8|0/VERTEX|8/0|10/7.5|20/3.5|30/0|70/8|"
      "0/VERTEX|8/0|10/10|20/0|30/0|70/8|0/SEQEND"));
  Collected got;
  Draw(m, got);
  ASSERT_EQ(got.segments.size(), 4u);
  ExpectPoint(got.segments[1].ed, 5, 4, 0);
  for (const Segment& s : got.segments) EXPECT_LT(s.st.y, 5);  // never up to the frame's (5, 10)
}

TEST(CaptureLines, FrameOnlySplineFitPolylineIsDrawnAsItsBSpline) {
  const DxfModel m = Read(Entities(
      "0/POLYLINE|8/0|66/1|70/4|75/5|10/0|20/0|30/0|"
      "0/VERTEX|8/0|10/0|20/0|30/0|70/16|0/VERTEX|8/0|10/5|20/10|30/0|70/16|"
      "0/VERTEX|8/0|10/10|20/0|30/0|70/16|0/SEQEND"));
  Collected got;
  Draw(m, got);
  ASSERT_GE(got.segments.size(), 4u);
  ExpectPoint(got.segments.front().st, 0, 0, 0);
  ExpectPoint(got.segments.back().ed, 10, 0, 0);
  // The quadratic through the frame peaks at half its height.
  long double top = 0;
  for (const Segment& s : got.segments) top = std::max(top, s.ed.y);
  EXPECT_NEAR(static_cast<double>(top), 5, 1e-9);
}

// A drawing of plain objects (extrusion +z, no elevation) is drawn as the
// three conversions to lines make it: the same segments in the same order,
// bit for bit but for the inner points of arcs, which are turned one from
// the next rather than each computed at its angle rounded to a double
// (which alone moves a point by up to 10^-16 of the radius), and the arcs of
// bulges, whose end angles are measured exactly rather than with AngleOf's
// snap of near-axis directions (ArcOfBulge, AxisSnap); and but for the
// chords of no length the conversions end a circle with (from its point
// at 360 degrees to the one at 0) and an arc of a whole number of 10-degree
// steps, which a capture does not draw. (Meshes and arcs of more than a
// turn the capture draws as CAD programs do: see below.)
TEST(CaptureLines, PlainDrawingMatchesTheConversionsToLines) {
  const std::string text = Entities(
      "0/LINE|8/0|10/0|20/0|30/0|11/1|21/1|31/0|"
      "0/LWPOLYLINE|8/0|90/4|70/1|10/0|20/0|42/0.5|10/10|20/0|10/10|20/10|42/-0.3|10/0|20/10|"
      "0/CIRCLE|8/0|10/3.3|20/-7.1|30/2|40/12.5|"
      "0/ARC|8/0|10/1|20/2|30/0|40/3|50/350|51/10|"
      "0/ARC|8/0|10/1|20/2|30/0|40/3|50/12.5|51/95|"
      "0/LWPOLYLINE|8/0|90/2|70/0|10/5|20/5|42/0.8|10/6|20/6");
  DxfModel expected = Read(text);
  ExplodeLwPolylines(expected);
  CirclesToLines(expected, true, 10);
  ArcsToLines(expected, true, 10);
  std::erase_if(expected.EntLines, [](const TAcadLineBlk& l) {
    return Dist(l.st, l.ed) < 1e-12;  // a circle's or a 20-degree arc's last chord
  });
  DxfModel drawn = Read(text);
  ConvertCaptureToLines(drawn);
  ASSERT_EQ(drawn.EntLines.size(), expected.EntLines.size());
  for (std::size_t i = 0; i < drawn.EntLines.size(); ++i) {
    SCOPED_TRACE(i);
    const TAcadLineBlk& a = drawn.EntLines[i];
    const TAcadLineBlk& b = expected.EntLines[i];
    for (const auto& [p, q] : {std::pair{a.st, b.st}, std::pair{a.ed, b.ed}}) {
      EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(q.x), 1e-13);
      EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(q.y), 1e-13);
      EXPECT_EQ(p.z, q.z);
    }
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.color, b.color);
  }
}

// A 3-D polygon mesh draws its whole wireframe: the lines along M (flag 1
// closes them) and those along N (flag 32 closes them). The conversion to
// lines keeps to M.
TEST(CaptureLines, PolygonMeshDrawsItsLinesAlongMAndN) {
  // M = 3 rows of N = 2 vertices, vertex (m, n) at index m * N + n.
  const std::string vertices =
      "0/VERTEX|8/0|70/64|10/0|20/0|30/0|0/VERTEX|8/0|70/64|10/1|20/0|30/0|"
      "0/VERTEX|8/0|70/64|10/0|20/1|30/1|0/VERTEX|8/0|70/64|10/1|20/1|30/1|"
      "0/VERTEX|8/0|70/64|10/0|20/2|30/2|0/VERTEX|8/0|70/64|10/1|20/2|30/2|0/SEQEND";
  const auto mesh = [&](int flags) {
    return Read(Entities("0/POLYLINE|8/0|66/1|70/" + std::to_string(flags) +
                         "|71/3|72/2|10/0|20/0|30/0|" + vertices));
  };
  const TAcadPoint v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 1}, {0, 2, 2}, {1, 2, 2}};
  {
    Collected got;
    Draw(mesh(16), got);
    const std::pair<int, int> expected[] = {{0, 2}, {2, 4}, {1, 3}, {3, 5},  // along M
                                            {0, 1}, {2, 3}, {4, 5}};         // along N
    ASSERT_EQ(got.segments.size(), std::size(expected));
    for (std::size_t i = 0; i < got.segments.size(); ++i) {
      SCOPED_TRACE(i);
      const TAcadPoint& a = v[expected[i].first];
      const TAcadPoint& b = v[expected[i].second];
      ExpectPoint(got.segments[i].st, static_cast<double>(a.x), static_cast<double>(a.y),
                  static_cast<double>(a.z));
      ExpectPoint(got.segments[i].ed, static_cast<double>(b.x), static_cast<double>(b.y),
                  static_cast<double>(b.z));
    }
  }
  const struct {
    int flags;
    std::size_t segments;
  } closed[] = {{16 | 1, 7 + 2}, {16 | 32, 7 + 3}, {16 | 1 | 32, 7 + 5}};
  for (const auto& c : closed) {
    Collected got;
    Draw(mesh(c.flags), got);
    EXPECT_EQ(got.segments.size(), c.segments) << c.flags;
  }
  DxfModel converted = mesh(16);
  ExplodeLwPolylines(converted);
  EXPECT_EQ(converted.EntLines.size(), 4u);
}

// An arc runs counter-clockwise through (end - start) mod 360 degrees, in
// (0, 360], as CAD programs draw it, whatever angles the file writes; no
// arc or circle ends in a chord of no length.
TEST(CaptureLines, ArcsSweepTheirAnglesModuloAFullTurn) {
  const struct {
    const char* what;
    std::string object;  // radius 2 about (10, 5)
    double from, to;     // degrees
    std::size_t chords;
  } cases[] = {
      {"ordinary", "ARC|8/0|10/10|20/5|30/0|40/2|50/30|51/100", 30, 100, 7},
      {"across 0", "ARC|8/0|10/10|20/5|30/0|40/2|50/350|51/10", 350, 370, 2},
      {"whole steps", "ARC|8/0|10/10|20/5|30/0|40/2|50/0|51/90", 0, 90, 9},
      {"beyond a turn", "ARC|8/0|10/10|20/5|30/0|40/2|50/0|51/725", 0, 5, 1},
      {"a turn on", "ARC|8/0|10/10|20/5|30/0|40/2|50/10|51/370", 10, 370, 36},
      {"equal angles", "ARC|8/0|10/10|20/5|30/0|40/2|50/45|51/45", 45, 405, 36},
      {"from below -360", "ARC|8/0|10/10|20/5|30/0|40/2|50/-400|51/10", -400, -350, 5},
      {"circle", "CIRCLE|8/0|10/10|20/5|30/0|40/2", 0, 360, 36},
  };
  constexpr double kRad = 3.14159265358979323846 / 180;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Collected got;
    Draw(Read(Entities("0/" + c.object)), got);
    ASSERT_EQ(got.segments.size(), c.chords);
    ExpectPoint(got.segments.front().st, 10 + 2 * std::cos(c.from * kRad),
                5 + 2 * std::sin(c.from * kRad), 0);
    ExpectPoint(got.segments.back().ed, 10 + 2 * std::cos(c.to * kRad),
                5 + 2 * std::sin(c.to * kRad), 0);
    for (std::size_t i = 0; i < got.segments.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(Dist(got.segments[i - 1].ed, got.segments[i].st), 0) << i;
      }
      EXPECT_GT(Dist(got.segments[i].st, got.segments[i].ed), 0.08) << i;  // 2 sin(2.5 degrees)
    }
  }
}

TEST(CaptureLines, BulgesEndInNoChordOfNoLength) {
  // A quarter circle (bulge tan 22.5 degrees) makes nine chords of 10 degrees.
  const DxfModel m = Read(
      Entities("0/LWPOLYLINE|8/0|90/2|70/0|10/2|20/0|42/0.41421356237309503|10/0|20/2"));
  Collected got;
  Draw(m, got);
  ASSERT_EQ(got.segments.size(), 9u);
  ExpectPoint(got.segments.front().st, 2, 0, 0);
  ExpectPoint(got.segments.back().ed, 0, 2, 0);
  for (const Segment& s : got.segments) EXPECT_NEAR(static_cast<double>(Dist(s.st, s.ed)), 0.3486, 1e-4);
}

}  // namespace
}  // namespace kavex
