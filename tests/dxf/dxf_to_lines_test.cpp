#include "dxf/dxf_to_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kavex {
namespace {

TAcadPoint P(long double x, long double y, long double z = 0) { return TAcadPoint{x, y, z}; }

void ExpectNear(const TAcadPoint& a, const TAcadPoint& b, double tol = 1e-9) {
  EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), tol);
  EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), tol);
  EXPECT_NEAR(static_cast<double>(a.z), static_cast<double>(b.z), tol);
}

// Every chain is connected: each segment starts where the previous ended.
void ExpectChain(const std::vector<TAcadLineBlk>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].st.x, lines[i - 1].ed.x) << i;
    EXPECT_EQ(lines[i].st.y, lines[i - 1].ed.y) << i;
  }
}

TCircleBlk Circle(TAcadPoint c, double r, TAcadPoint extrusion = P(0, 0, 1)) {
  TCircleBlk circle;
  circle.layer = "壁";
  circle.ltype = "DASHED";
  circle.color = 3;
  circle.center = c;
  circle.hankei = r;
  circle.code210 = extrusion;
  return circle;
}

TArcBlk Arc(double st, double ed) {
  TArcBlk arc;
  arc.layer = "A";
  arc.color = 5;
  arc.center = P(10, 20, 3);
  arc.hankei = 100;
  arc.st = st;
  arc.ed = ed;
  arc.code210 = P(0, 0, 1);
  return arc;
}

TEST(CirclesToLines, TenDegreesGive37LinesClosingExactly) {
  DxfModel m;
  m.EntLines.resize(2);  // lines already there stay in front
  m.EntCircles = {Circle(P(5, 7, 2), 10)};
  CirclesToLines(m, true, 10);
  ASSERT_EQ(m.EntLines.size(), 2u + 37u);
  const std::vector<TAcadLineBlk> chain(m.EntLines.begin() + 2, m.EntLines.end());
  ExpectChain(chain);
  EXPECT_EQ(chain.front().st.x, 15);
  EXPECT_EQ(chain.front().st.y, 7);
  EXPECT_EQ(chain.back().ed.x, chain.front().st.x);  // the exact same point
  EXPECT_EQ(chain.back().ed.y, chain.front().st.y);
  ExpectNear(chain[0].ed, P(5 + 10 * std::cos(10 * std::numbers::pi / 180), 7 + 10 * std::sin(10 * std::numbers::pi / 180), 2));
  EXPECT_LT(std::hypot(double(chain[36].ed.x - chain[36].st.x), double(chain[36].ed.y - chain[36].st.y)), 1e-12);
  for (const auto& l : chain) {
    EXPECT_EQ(l.layer, "壁");
    EXPECT_EQ(l.ltype, "DASHED");
    EXPECT_EQ(l.color, 3);
    EXPECT_EQ(l.bname, "");
    EXPECT_EQ(l.code67, 0);
    EXPECT_EQ(l.code210.z, 1);
  }
  EXPECT_EQ(m.EntCircles[0].code67, -1);
}

TEST(CirclesToLines, AllFalseConvertsOnlyTiltedCircles) {
  DxfModel m;
  m.EntCircles = {Circle(P(0, 0), 1), Circle(P(0, 0), 1, P(0, 0, -1)),
                  Circle(P(0, 0), 1, P(0.000009L, 0, 1))};
  CirclesToLines(m, false, 10);
  EXPECT_EQ(m.EntLines.size(), 37u);
  EXPECT_EQ(m.EntCircles[0].code67, 0);
  EXPECT_EQ(m.EntCircles[1].code67, -1);
  EXPECT_EQ(m.EntCircles[2].code67, 0);
  EXPECT_EQ(m.EntLines[0].code210.z, -1);  // points stay in the circle's own system
  EXPECT_EQ(m.EntLines[0].st.x, 1);
}

TEST(ArcsToLines, ChordCountsAtTenDegrees) {
  const struct {
    double st, ed;
    std::size_t lines;
    double lastFrom;  // angle where the last chord starts
  } cases[] = {
      {0, 90, 10, 90},   // the last chord has zero length
      {0, 95, 10, 90},
      {350, 10, 2, 360},
      {10, 20, 1, 10},
      {0, 360, 37, 360},
  };
  for (const auto& c : cases) {
    DxfModel m;
    m.EntArcs = {Arc(c.st, c.ed)};
    ArcsToLines(m, true, 10);
    ASSERT_EQ(m.EntLines.size(), c.lines) << c.st << ".." << c.ed;
    ExpectChain(m.EntLines);
    const double r = std::numbers::pi / 180;
    ExpectNear(m.EntLines.front().st,
               P(10 + 100 * std::cos(c.st * r), 20 + 100 * std::sin(c.st * r), 3), 1e-9);
    ExpectNear(m.EntLines.back().st,
               P(10 + 100 * std::cos(c.lastFrom * r), 20 + 100 * std::sin(c.lastFrom * r), 3), 1e-9);
    ExpectNear(m.EntLines.back().ed,
               P(10 + 100 * std::cos(c.ed * r), 20 + 100 * std::sin(c.ed * r), 3), 1e-9);
    EXPECT_EQ(m.EntArcs[0].code67, -1);
  }
}

TEST(ArcsToLines, AnglesFromAHostileFileStayBounded) {
  DxfModel m;
  m.EntArcs = {Arc(0, 1e300), Arc(-1e300, 1e300), Arc(0, 720), Arc(NAN, 90)};
  ArcsToLines(m, true, 10);
  // At most one full turn of chords per arc, plus the closing chord.
  EXPECT_LE(m.EntLines.size(), 4u * 37u);
  DxfModel zeroStep;
  zeroStep.EntArcs = {Arc(0, 90)};
  zeroStep.EntCircles = {Circle(P(0, 0), 1)};
  ArcsToLines(zeroStep, true, 0);
  CirclesToLines(zeroStep, true, 0);
  EXPECT_EQ(zeroStep.EntLines.size(), 2u);  // one chord each, start to end
}

// A polyline of the ENTITIES section with its vertices.
void AddPolyline(DxfModel& m, int flags, std::initializer_list<std::pair<TAcadPoint, double>> vs,
                 int mCount = 0, int nCount = 0) {
  TLwpBlk pl;
  pl.ihand = static_cast<Integer>(m.EntPolylines.size());
  pl.bname = "BLK";
  pl.layer = "L";
  pl.color = 4;
  pl.code67 = 1;
  pl.code70 = static_cast<SmallInt>(flags);
  pl.code71 = static_cast<SmallInt>(mCount);
  pl.code72 = static_cast<SmallInt>(nCount);
  pl.code210 = P(0, 0, 1);
  for (const auto& [p, bulge] : vs) m.EntPolyVertices.push_back(TLwpEle{pl.ihand, p, bulge});
  m.EntPolylines.push_back(pl);
}

TEST(ExplodeLwPolylines, OpenAndClosedPolylines) {
  DxfModel m;
  AddPolyline(m, 1, {{P(0, 0), 0}, {P(10, 0), 0}, {P(10, 10), 0}, {P(0, 10), 0}});
  AddPolyline(m, 0, {{P(50, 50), 0}});   // open, one vertex: nothing
  AddPolyline(m, 1, {{P(70, 70), 0}});   // closed, one vertex: a zero-length line
  AddPolyline(m, 1, {{P(80, 80), 0.5}}); // ... or a zero-radius arc
  AddPolyline(m, 1, {});                 // no vertex at all: nothing
  ExplodeLwPolylines(m);
  ASSERT_EQ(m.EntLines.size(), 5u);
  ExpectChain(std::vector<TAcadLineBlk>(m.EntLines.begin(), m.EntLines.begin() + 4));
  ExpectNear(m.EntLines[3].st, P(0, 10));
  ExpectNear(m.EntLines[3].ed, P(0, 0));
  EXPECT_EQ(m.EntLines[0].bname, "BLK");
  EXPECT_EQ(m.EntLines[0].code67, 1);
  EXPECT_EQ(m.EntLines[0].color, 4);
  ExpectNear(m.EntLines[4].st, P(70, 70));
  ExpectNear(m.EntLines[4].ed, P(70, 70));
  ASSERT_EQ(m.EntArcs.size(), 1u);
  EXPECT_EQ(m.EntArcs[0].hankei, 0);
  EXPECT_EQ(m.EntArcs[0].center.x, 80);
}

TEST(ExplodeLwPolylines, BulgedClosingSegmentBecomesArcThenChords) {
  DxfModel m;
  // A slot: straight bottom, a half circle up the right end, straight top,
  // and the closing segment on the left bulged into a half circle.
  AddPolyline(m, 1, {{P(0, 0), 0}, {P(10, 0), 1}, {P(10, 2), 0}, {P(0, 2), 1}});
  ExplodeLwPolylines(m);
  ASSERT_EQ(m.EntLines.size(), 2u);
  ASSERT_EQ(m.EntArcs.size(), 2u);
  EXPECT_NEAR(m.EntArcs[1].hankei, 1, 1e-12);
  ExpectNear(m.EntArcs[1].center, P(0, 1));
  EXPECT_NEAR(m.EntArcs[1].st, 90, 1e-9);  // counter-clockwise from the top ...
  EXPECT_NEAR(m.EntArcs[1].ed, 270, 1e-9);  // ... round the left to the bottom
  EXPECT_EQ(m.EntArcs[1].bname, "BLK");

  ArcsToLines(m, true, 10);
  // Two half circles of 18 chords plus a zero-length end chord each.
  EXPECT_EQ(m.EntLines.size(), 2u + 19u + 19u);
  ExpectNear(m.EntLines.back().ed, P(0, 0), 1e-9);
}

TEST(ExplodeLwPolylines, MeshesAlongMOnlyAndPolyfacesGiveNothing) {
  DxfModel m;
  AddPolyline(m, 16,
              {{P(0, 0), 0}, {P(1, 0), 0}, {P(0, 1), 0}, {P(1, 1), 0}, {P(0, 2), 0}, {P(1, 2), 0}},
              3, 2);
  AddPolyline(m, 64, {{P(5, 5), 0}, {P(6, 6), 0}, {P(7, 7), 0}}, 3, 1);
  ExplodeLwPolylines(m);
  ASSERT_EQ(m.EntLines.size(), 4u);
  const TAcadPoint expected[][2] = {
      {P(0, 0), P(0, 1)}, {P(0, 1), P(0, 2)}, {P(1, 0), P(1, 1)}, {P(1, 1), P(1, 2)}};
  for (int i = 0; i < 4; ++i) {
    ExpectNear(m.EntLines[i].st, expected[i][0]);
    ExpectNear(m.EntLines[i].ed, expected[i][1]);
  }

  // Closed in M: each column returns to its first vertex; vertex indexes
  // beyond the vertices present are skipped.
  DxfModel closed;
  AddPolyline(closed, 16 | 1, {{P(0, 0), 0}, {P(1, 0), 0}, {P(0, 1), 0}}, 3, 2);
  ExplodeLwPolylines(closed);
  ASSERT_EQ(closed.EntLines.size(), 3u);
  ExpectNear(closed.EntLines[1].ed, P(0, 0));
  ExpectNear(closed.EntLines[2].st, P(1, 0));
  ExpectNear(closed.EntLines[2].ed, P(1, 0));
}

TEST(ExplodeLwPolylines, VerticesAreFoundInOneForwardPass) {
  DxfModel m;
  AddPolyline(m, 0, {{P(0, 0), 0}, {P(1, 0), 0}});
  AddPolyline(m, 0, {{P(2, 0), 0}, {P(3, 0), 0}, {P(4, 0), 0}});
  // A stray vertex of an unknown polyline in front of the second run is
  // passed over.
  m.EntPolyVertices.insert(m.EntPolyVertices.begin() + 2, TLwpEle{99, P(9, 9), 0});
  ExplodeLwPolylines(m);
  ASSERT_EQ(m.EntLines.size(), 3u);
  ExpectNear(m.EntLines[1].st, P(2, 0));
  ExpectNear(m.EntLines[2].ed, P(4, 0));

  DxfModel none;
  ExplodeLwPolylines(none);  // nothing to do, nothing touched
  EXPECT_TRUE(none.EntLines.empty());
  EXPECT_EQ(none.EntLines.capacity(), 0u);
}

// Polylines without vertices (an empty LWPOLYLINE, a POLYLINE without
// VERTEX) among others: each polyline still gets exactly its own vertices,
// and one whose vertices are missing takes none of the next one's.
TEST(ExplodeLwPolylines, PolylinesWithoutVerticesTakeNothing) {
  struct Shape {
    int flags;
    int vertices;
    int mCount = 0, nCount = 0;
  };
  const struct {
    const char* name;
    std::vector<Shape> shapes;
    std::vector<int> linesPerShape;
  } cases[] = {
      {"empty ones between", {{0, 0}, {0, 2}, {1, 0}, {0, 0}, {1, 3}, {0, 0}}, {0, 1, 0, 0, 3, 0}},
      {"empty ones first", {{0, 0}, {1, 0}, {0, 0}, {0, 4}}, {0, 0, 0, 3}},
      {"empty ones last", {{1, 2}, {0, 0}, {1, 0}}, {2, 0, 0}},
      {"mesh short of vertices", {{16, 3, 3, 2}, {0, 3}}, {1, 2}},
      {"all empty", {{0, 0}, {1, 0}, {16, 0, 2, 2}}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DxfModel m;
    for (std::size_t s = 0; s < c.shapes.size(); ++s) {
      const Shape& shape = c.shapes[s];
      AddPolyline(m, shape.flags, {}, shape.mCount, shape.nCount);
      m.EntPolylines.back().color = static_cast<SmallInt>(s);
      // Vertex k of shape s lies at x = 100 s + k.
      for (int k = 0; k < shape.vertices; ++k) {
        m.EntPolyVertices.push_back(
            TLwpEle{m.EntPolylines.back().ihand, P(100.0L * s + k, k % 2), 0});
      }
    }
    ExplodeLwPolylines(m);
    std::vector<int> got(c.shapes.size());
    for (const TAcadLineBlk& line : m.EntLines) {
      ASSERT_GE(line.color, 0);
      ASSERT_LT(static_cast<std::size_t>(line.color), got.size());
      ++got[static_cast<std::size_t>(line.color)];
      // Both ends are vertices of the polyline the line came from.
      EXPECT_EQ(static_cast<int>(line.st.x / 100), line.color);
      EXPECT_EQ(static_cast<int>(line.ed.x / 100), line.color);
    }
    EXPECT_EQ(got, c.linesPerShape);
  }
}

TEST(SamePoint, StrictTolerance) {
  EXPECT_TRUE(SamePoint(P(0, 0, 1), P(0.000009L, -0.000009L, 1.000009L), 0.00001));
  EXPECT_FALSE(SamePoint(P(0, 0, 1), P(static_cast<long double>(0.00001), 0, 1), 0.00001));
  EXPECT_FALSE(SamePoint(P(0, 0, 1), P(0, 0, -1), 0.00001));
}

}  // namespace
}  // namespace kavex
