#include "ui/view_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dxf/dxf_reader.h"
#include "engine/projection.h"
#include "geometry/angles.h"
#include "tests/dxf/dxf_fixture.h"
#include "ui/insert_picture.h"
#include "ui/read_messages.h"

namespace kavex {
namespace {

using test::Entities;
using test::Pairs;

DxfModel Read(const std::string& text) {
  DxfModel m;
  EXPECT_EQ(ReadDxfBuffer(m, text).status, DxfReadStatus::Complete);
  return m;
}

// A point of view `men` as the capture places it.
cadpt Placed(const cadpt& p, Men men, const cadpt& origin, double d) {
  LineSet set;
  PlaceDrawnView(set, 0, LineSet{Tacline{p, p, men}}, origin, d);
  return set.at(0).stpt;
}

TEST(PlaceDrawnView, PlacesExactlyWhereTheQuarterTurnsDo) {
  // Drawing point (u, v, w) = p - origin = (300, 200, 7) at distance 5000.
  const cadpt origin{10000, 20000, 3};
  const cadpt p{10300, 20200, 10};
  const double d = 5000;
  const struct {
    Men men;
    cadpt expected;
  } cases[] = {
      {MenRight, {300, 4993, 200}},  // (u, d - w, v)
      {MenLeft, {4993, -300, 200}},  // (d - w, -u, v)
      {MenPlan, {300, 200, 5007}},   // (u, v, w + d)
  };
  for (const auto& c : cases) {
    const cadpt q = Placed(p, c.men, origin, d);
    EXPECT_EQ(q.x, c.expected.x) << c.men;
    EXPECT_EQ(q.y, c.expected.y) << c.men;
    EXPECT_EQ(q.z, c.expected.z) << c.men;
    if (c.men == MenPlan) continue;
    // The same point as the elevation stood upright by quarter turns,
    // within their rounding.
    cadpt turned = RotateYZ(cadpt{300, 200, 7 - d}, kHalfPi);
    if (c.men == MenLeft) turned = RotateXY(turned, -kHalfPi);
    EXPECT_NEAR(q.x, turned.x, 1e-9) << c.men;
    EXPECT_NEAR(q.y, turned.y, 1e-9) << c.men;
    EXPECT_NEAR(q.z, turned.z, 1e-9) << c.men;
  }
}

TEST(PlaceDrawnView, AFlatElevationStaysFlatAndInsertsAtTheFlatScale) {
  // A ground line: every point at drawing height 0, placed 5000 away.
  const DxfModel dxf = Read(Entities("0/LINE|8/0|10/0|20/0|30/0|11/10000|21/0|31/0"));
  LineModel model;
  LineSet drawn;
  DrawView(dxf, MenRight, drawn);
  PlaceDrawnView(model.RightLines(), 0, std::move(drawn), cadpt{0, 0, 0}, 5000);
  ASSERT_EQ(model.RightLines().size(), 1u);
  for (const cadpt& p : {model.RightLines()[0].stpt, model.RightLines()[0].edpt}) {
    EXPECT_EQ(p.y, 5000);
    EXPECT_EQ(p.z, 0);  // no residue of a turn by cos(pi/2)
  }
  RebuildOutputs(model, 45, 0);
  const auto picture = MakeInsertPicture(model, false, {true, true, true});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->scale, 25000.0);
}

TEST(DrawView, LeavesOutAndCountsSegmentsBeyondTheDoubleRange) {
  // A LINE at 1e400 (a long double, no double) and a block reference that
  // scales a LINE at 1e300 by 1e300: both are left out; the plain line
  // stays.
  const DxfModel dxf = Read(
      Pairs("0/SECTION|2/BLOCKS|0/BLOCK|8/0|2/B|70/0|10/0|20/0|30/0|"
            "0/LINE|8/0|10/1e300|20/0|30/0|11/0|21/0|31/0|0/ENDBLK|8/0|0/ENDSEC") +
      Entities("0/LINE|8/0|10/1e400|20/0|30/0|11/5|21/5|31/0|"
               "0/LINE|8/0|10/1|20/2|30/0|11/3|21/4|31/0|"
               "0/INSERT|8/0|2/B|10/0|20/0|30/0|41/1e300|42/1|43/1"));
  LineSet drawn;
  const CaptureDrawReport report = DrawView(dxf, MenPlan, drawn);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].stpt.x, 1);
  EXPECT_EQ(report.nonFinite, 2u);
  EXPECT_NE(UndrawnText(report).find("(2 個)"), std::string::npos) << UndrawnText(report);
}

}  // namespace
}  // namespace kavex
