// Decoding of the kept kinds of objects: start values, group tables, the
// moments BYLAYER colours are resolved, polylines of both forms, texts.
#include <gtest/gtest.h>

#include "dxf/dxf_reader.h"
#include "dxf_fixture.h"

namespace kavex {
namespace {

using test::Entities;
using test::LayerTable;
using test::Pairs;

DxfModel Read(const std::string& text) {
  DxfModel model;
  const DxfReadResult result = ReadDxfBuffer(model, text);
  EXPECT_EQ(result.status, DxfReadStatus::Complete) << result.errText;
  return model;
}

TEST(DxfDecoder, LineFieldsAndStartValues) {
  DxfModel m = Read(Entities(
      "0/LINE|8/Wall|6/dashed|10/1.5|20/-2|30/3e2|11/4|21/5|31/6|39/0.25|62/3|67/1|"
      "210/0|220/0|230/-1|0/LINE"));
  ASSERT_EQ(m.EntLines.size(), 2u);
  const TAcadLineBlk& a = m.EntLines[0];
  EXPECT_EQ(a.bname, "");
  EXPECT_EQ(a.layer, "Wall");
  EXPECT_EQ(a.ltype, "DASHED");
  EXPECT_EQ(a.color, 3);
  EXPECT_EQ(a.st.x, 1.5L);
  EXPECT_EQ(a.st.y, -2.0L);
  EXPECT_EQ(a.st.z, 300.0L);
  EXPECT_EQ(a.ed.x, 4.0L);
  EXPECT_EQ(a.ed.y, 5.0L);
  EXPECT_EQ(a.ed.z, 6.0L);
  EXPECT_EQ(a.atsumi, 0.25);
  EXPECT_EQ(a.code67, 1);
  EXPECT_EQ(a.code210.z, -1.0L);
  EXPECT_EQ(a.convtype, 0);
  EXPECT_EQ(a.PenColor, 0);
  // A bare LINE: start values, its BYLAYER colour resolved on layer "0".
  const TAcadLineBlk& b = m.EntLines[1];
  EXPECT_EQ(b.layer, "0");
  EXPECT_EQ(b.ltype, "BYLAYER");
  EXPECT_EQ(b.color, 7);
  EXPECT_EQ(b.code210.x, 0.0L);
  EXPECT_EQ(b.code210.z, 1.0L);
}

TEST(DxfDecoder, ByLayerColours) {
  DxfModel m = Read(LayerTable("Wall/3|Off/-5") +
                    Entities("0/LINE|8/Wall|0/LINE|8/Wall|62/0|0/LINE|8/Off|0/LINE|8/wall|"
                             "0/CIRCLE|8/Missing|0/ARC|8/Wall|62/256"));
  ASSERT_EQ(m.EntLines.size(), 4u);
  EXPECT_EQ(m.EntLines[0].color, 3);   // BYLAYER
  EXPECT_EQ(m.EntLines[1].color, 0);   // BYBLOCK stays
  EXPECT_EQ(m.EntLines[2].color, -5);  // a layer switched off gives its negative colour
  EXPECT_EQ(m.EntLines[3].color, 7);   // names match case-sensitively: "wall" is new
  EXPECT_EQ(m.EntCircles[0].color, 7);
  EXPECT_EQ(m.EntArcs[0].color, 3);
  ASSERT_EQ(m.LayerTable.size(), 4u);
  EXPECT_EQ(m.LayerTable[2].Name, "wall");
  EXPECT_EQ(m.LayerTable[3].Name, "Missing");
  EXPECT_EQ(m.LayerTable[3].color, 7);
  EXPECT_EQ(m.LayerTable[3].ltype, "CONTINUOUS");
  EXPECT_TRUE(m.LayerTable[3].visible);
}

TEST(DxfDecoder, CircleAndArc) {
  DxfModel m = Read(Entities(
      "0/CIRCLE|8/A|6/center|10/1|20/2|30/3|40/4.5|39/1|62/2|67/1|210/0|220/1|230/0|"
      "0/ARC|10/-1|20/-2|30/0|40/2|50/30|51/-90.5|62/4"));
  ASSERT_EQ(m.EntCircles.size(), 1u);
  const TCircleBlk& c = m.EntCircles[0];
  EXPECT_EQ(c.ltype, "CENTER");
  EXPECT_EQ(c.center.z, 3.0L);
  EXPECT_EQ(c.hankei, 4.5);
  EXPECT_EQ(c.atsumi, 1.0);
  EXPECT_EQ(c.code67, 1);
  EXPECT_EQ(c.code210.y, 1.0L);
  ASSERT_EQ(m.EntArcs.size(), 1u);
  const TArcBlk& a = m.EntArcs[0];
  EXPECT_EQ(a.layer, "0");
  EXPECT_EQ(a.ltype, "BYLAYER");
  EXPECT_EQ(a.center.x, -1.0L);
  EXPECT_EQ(a.hankei, 2.0);
  EXPECT_EQ(a.st, 30.0);
  EXPECT_EQ(a.ed, -90.5);
  EXPECT_EQ(a.color, 4);
  EXPECT_EQ(a.code210.z, 1.0L);
}

TEST(DxfDecoder, LwPolylineVerticesInline) {
  DxfModel m = Read(LayerTable("P/6") + Entities(
      "0/LWPOLYLINE|8/P|90/2|70/1|38/2.5|39/0.5|43/0.1|10/0|20/0|42/1|10/10|20/0|"
      "0/LWPOLYLINE|62/256|10/7|20/8|30/9|0/LWPOLYLINE|8/P"));
  ASSERT_EQ(m.EntPolylines.size(), 3u);
  const TLwpBlk& p = m.EntPolylines[0];
  EXPECT_EQ(p.ihand, 0);
  EXPECT_EQ(p.code70, 1);
  EXPECT_EQ(p.Koudo, 2.5);
  EXPECT_EQ(p.atsumi, 0.5);
  EXPECT_EQ(p.color, 6);  // resolved at its first vertex
  EXPECT_EQ(p.code210.z, 1.0L);
  EXPECT_EQ(m.EntPolylines[1].ihand, 1);
  EXPECT_EQ(m.EntPolylines[1].color, 7);
  // Without vertices an LWPOLYLINE keeps BYLAYER, and still has its ihand.
  EXPECT_EQ(m.EntPolylines[2].color, 256);
  EXPECT_EQ(m.EntPolylines[2].ihand, 2);
  ASSERT_EQ(m.EntPolyVertices.size(), 3u);
  EXPECT_EQ(m.EntPolyVertices[0].ihand, 0);
  EXPECT_EQ(m.EntPolyVertices[0].code42, 1.0);
  EXPECT_EQ(m.EntPolyVertices[0].code10.z, 0.0L);
  EXPECT_EQ(m.EntPolyVertices[1].ihand, 0);
  EXPECT_EQ(m.EntPolyVertices[1].code10.x, 10.0L);
  EXPECT_EQ(m.EntPolyVertices[1].code42, 0.0);
  EXPECT_EQ(m.EntPolyVertices[2].ihand, 1);
  EXPECT_EQ(m.EntPolyVertices[2].code10.y, 8.0L);
  EXPECT_EQ(m.EntPolyVertices[2].code10.z, 9.0L);
}

TEST(DxfDecoder, LwPolylineGroupsBeforeItsFirstVertexTouchNoOtherVertex) {
  DxfModel m = Read(Entities("0/LWPOLYLINE|10/1|20/2|0/LWPOLYLINE|20/99|42/5|10/3|20/4"));
  ASSERT_EQ(m.EntPolyVertices.size(), 2u);
  EXPECT_EQ(m.EntPolyVertices[0].code10.y, 2.0L);
  EXPECT_EQ(m.EntPolyVertices[0].code42, 0.0);
  EXPECT_EQ(m.EntPolyVertices[1].code10.y, 4.0L);
}

TEST(DxfDecoder, PolylineWithVertexObjects) {
  DxfModel m = Read(LayerTable("Q/2") + Entities(
      "0/POLYLINE|8/Q|66/1|10/0|20/0|30/5|70/9|71/3|72/4|73/5|74/6|"
      "0/VERTEX|8/Q|10/1|20/2|30/3|70/32|0/VERTEX|10/4|20/5|30/6|42/0.5|"
      "0/VERTEX|10/7|20/8|30/9|0/SEQEND|8/Q|"
      "0/POLYLINE|8/Q|0/SEQEND|0/LINE"));
  ASSERT_EQ(m.EntPolylines.size(), 2u);
  const TLwpBlk& p = m.EntPolylines[0];
  EXPECT_EQ(p.code70, 9);
  EXPECT_EQ(p.code71, 3);
  EXPECT_EQ(p.code72, 4);
  EXPECT_EQ(p.code73, 5);
  EXPECT_EQ(p.code74, 6);
  EXPECT_EQ(p.color, 2);
  ASSERT_EQ(m.EntPolyVertices.size(), 3u);  // the header's own point is no vertex
  EXPECT_EQ(m.EntPolyVertices[0].code10.z, 3.0L);
  EXPECT_EQ(m.EntPolyVertices[1].code42, 0.5);
  EXPECT_EQ(m.EntPolyVertices[2].code10.x, 7.0L);
  for (const TLwpEle& v : m.EntPolyVertices) EXPECT_EQ(v.ihand, 0);
  // A POLYLINE directly followed by SEQEND: a header without vertices.
  EXPECT_EQ(m.EntPolylines[1].ihand, 1);
  EXPECT_EQ(m.EntPolylines[1].color, 2);
  EXPECT_EQ(m.EntLines.size(), 1u);
}

TEST(DxfDecoder, PolylineWithoutSeqendEndsAtTheNextObject) {
  DxfModel m = Read(Entities(
      "0/POLYLINE|0/VERTEX|10/1|20/1|0/VERTEX|10/2|20/2|0/LINE|10/5|11/6|"
      "0/POLYLINE|0/LINE"));
  ASSERT_EQ(m.EntPolylines.size(), 2u);
  ASSERT_EQ(m.EntPolyVertices.size(), 2u);
  ASSERT_EQ(m.EntLines.size(), 2u);
  EXPECT_EQ(m.EntLines[0].st.x, 5.0L);
  EXPECT_EQ(m.EntLines[0].ed.x, 6.0L);
  EXPECT_EQ(m.EntPolylines[1].color, 7);
}

TEST(DxfDecoder, Texts) {
  DxfModel m = Read(LayerTable("T/4") + Entities(
      "0/TEXT|8/T|1/first|10/1|20/2|30/3|11/4|21/5|31/6|40/2.5|41/0.8|50/45|72/1|73/2|"
      "70/0|71/2|67/1|6/ignored|0/TEXT|8/T|1/|0/TEXT|1/second|"
      "0/MTEXT|8/T|3/chunk one,|3/ chunk two,|1/ last|41/100|71/5|"
      "0/ATTRIB|8/T|1/attr|74/2|62/1"));
  ASSERT_EQ(m.EntTexts.size(), 4u);
  const TTextBlk& t = m.EntTexts[0];
  EXPECT_EQ(t.str, "first");
  EXPECT_EQ(t.pt10.z, 3.0L);
  EXPECT_EQ(t.pt11.y, 5.0L);
  EXPECT_EQ(t.code40, 2.5);
  EXPECT_EQ(t.code41, 0.8);
  EXPECT_EQ(t.code50, 45.0);
  EXPECT_EQ(t.code72, 1);
  EXPECT_EQ(t.code73, 2);
  EXPECT_EQ(t.code71, 2);
  EXPECT_EQ(t.code67, 1);
  EXPECT_EQ(t.color, 4);
  EXPECT_FALSE(t.mtflag);
  EXPECT_EQ(t.code210.z, 1.0L);
  // The empty text was dropped; the next one took its row, from zero: no
  // layer unless given, width factor 1.
  const TTextBlk& second = m.EntTexts[1];
  EXPECT_EQ(second.str, "second");
  EXPECT_EQ(second.layer, "");
  EXPECT_EQ(second.code41, 1.0);
  EXPECT_EQ(second.code40, 0.0);
  EXPECT_EQ(second.color, 7);
  const TTextBlk& mtext = m.EntTexts[2];
  EXPECT_TRUE(mtext.mtflag);
  EXPECT_EQ(mtext.str, "chunk one, chunk two, last");
  EXPECT_EQ(mtext.code41, 100.0);
  EXPECT_EQ(mtext.code71, 5);
  const TTextBlk& attrib = m.EntTexts[3];
  EXPECT_EQ(attrib.code73, 2);  // group 74, as ATTRIB writes it
  EXPECT_EQ(attrib.color, 1);
  // The text without a layer resolved BYLAYER on the layer with no name.
  ASSERT_EQ(m.LayerTable.size(), 2u);
  EXPECT_EQ(m.LayerTable[1].Name, "");
}

TEST(DxfDecoder, InsertFaceEllipsePoint) {
  DxfModel m = Read(Entities(
      "0/INSERT|8/I|2/Door|6/hidden|10/1|20/2|30/3|41/2|42/3|43/4|50/90|62/256|66/1|67/0|"
      "210/9|0/ATTRIB|1/tag value|0/SEQEND|0/INSERT|"
      "0/3DFACE|10/1|20/1|30/1|11/2|21/2|31/2|12/3|22/3|32/3|70/5|"
      "0/3DFACE|10/0|11/1|12/2|13/3|23/4|33/5|62/2|"
      "0/ELLIPSE|8/E|10/1|20/1|30/0|11/5|21/0|31/0|40/0.5|41/0|42/6.28|62/3|"
      "0/POINT|8/Pt|10/1|20/2|30/3|62/5"));
  ASSERT_EQ(m.EntInserts.size(), 2u);
  const TInsertBlk& i = m.EntInserts[0];
  EXPECT_EQ(i.name, "Door");
  EXPECT_EQ(i.ltype, "HIDDEN");
  EXPECT_EQ(i.base.z, 3.0L);
  EXPECT_EQ(i.scale.x, 2.0L);
  EXPECT_EQ(i.scale.y, 3.0L);
  EXPECT_EQ(i.scale.z, 4.0L);
  EXPECT_EQ(i.rotate, 90.0);
  EXPECT_EQ(i.code66, 1);
  EXPECT_EQ(i.color, 7);
  EXPECT_EQ(i.code210.x, 0.0L);  // not read for inserts
  EXPECT_EQ(m.EntInserts[1].scale.y, 1.0L);
  ASSERT_EQ(m.EntTexts.size(), 1u);
  EXPECT_EQ(m.EntTexts[0].str, "tag value");

  ASSERT_EQ(m.EntFaces.size(), 2u);
  EXPECT_EQ(m.EntFaces[0].count, 3);
  EXPECT_EQ(m.EntFaces[0].pt[2].z, 3.0L);
  EXPECT_EQ(m.EntFaces[0].code70, 5);
  EXPECT_EQ(m.EntFaces[1].count, 4);
  EXPECT_EQ(m.EntFaces[1].pt[3].x, 3.0L);
  EXPECT_EQ(m.EntFaces[1].pt[3].y, 4.0L);
  EXPECT_EQ(m.EntFaces[1].pt[3].z, 5.0L);
  EXPECT_EQ(m.EntFaces[1].color, 2);

  ASSERT_EQ(m.EntEllipses.size(), 1u);
  const TEllipseBlk& e = m.EntEllipses[0];
  EXPECT_EQ(e.endpoint.x, 5.0L);
  EXPECT_EQ(e.henpei, 0.5);
  EXPECT_EQ(e.owari, 6.28);
  EXPECT_EQ(e.color, 3);
  EXPECT_EQ(e.code210.z, 1.0L);

  ASSERT_EQ(m.EntPoints.size(), 1u);
  EXPECT_EQ(m.EntPoints[0].layer, "Pt");
  EXPECT_EQ(m.EntPoints[0].pt.y, 2.0L);
}

// Groups 210, 220, 230 given as (0, 0, -1) to every kind that has the
// field: read by most; a text keeps its start (0, 0, 1) and an insert its
// (0, 0, 0).
TEST(DxfDecoder, ExtrusionDirectionPerKind) {
  const std::string extrusion = "|210/0|220/0|230/-1";
  const struct {
    const char* object;
    long double z;
    long double (*read)(const DxfModel&);
  } cases[] = {
      {"0/LINE", -1, [](const DxfModel& m) { return m.EntLines.at(0).code210.z; }},
      {"0/CIRCLE", -1, [](const DxfModel& m) { return m.EntCircles.at(0).code210.z; }},
      {"0/ARC", -1, [](const DxfModel& m) { return m.EntArcs.at(0).code210.z; }},
      {"0/LWPOLYLINE", -1, [](const DxfModel& m) { return m.EntPolylines.at(0).code210.z; }},
      {"0/POLYLINE", -1, [](const DxfModel& m) { return m.EntPolylines.at(0).code210.z; }},
      {"0/ELLIPSE", -1, [](const DxfModel& m) { return m.EntEllipses.at(0).code210.z; }},
      {"0/TEXT|1/t", 1, [](const DxfModel& m) { return m.EntTexts.at(0).code210.z; }},
      {"0/MTEXT|1/t", 1, [](const DxfModel& m) { return m.EntTexts.at(0).code210.z; }},
      {"0/INSERT", 0, [](const DxfModel& m) { return m.EntInserts.at(0).code210.z; }},
  };
  for (const auto& c : cases) {
    const DxfModel m = Read(Entities(c.object + extrusion));
    EXPECT_EQ(c.read(m), c.z) << c.object;
  }
}

TEST(DxfDecoder, OtherKindsAreSkippedWholly) {
  // The SPLINE's groups (8, 10, 62...) change nothing; a LINE on a layer
  // named POINT is no point; lower-case or padded names start nothing.
  DxfModel m = Read(Entities(
      "0/LINE|10/1|0/SPLINE|8/S|10/9|20/9|62/1|40/0|0/LINE|8/POINT|10/2|"
      "0/line|0/LINE |0/DIMENSION|2/*D1|10/0|0/HATCH|10/0"));
  ASSERT_EQ(m.EntLines.size(), 2u);
  EXPECT_EQ(m.EntLines[0].st.x, 1.0L);
  EXPECT_EQ(m.EntLines[0].st.y, 0.0L);
  EXPECT_EQ(m.EntLines[0].layer, "0");
  EXPECT_EQ(m.EntLines[1].st.x, 2.0L);
  EXPECT_TRUE(m.EntPoints.empty());
}

TEST(DxfDecoder, BlockDefinitions) {
  const std::string text = Pairs(
      "0/SECTION|2/BLOCKS|"
      "0/BLOCK|8/0|2/Empty|70/0|10/1|20/2|30/3|3/Empty|0/ENDBLK|8/0|"
      "0/BLOCK|8/L|2/Frame|6/dashdot|10/5|20/6|30/0|"
      "0/LINE|10/1|0/CIRCLE|0/ARC|0/LWPOLYLINE|10/0|20/0|0/POLYLINE|0/VERTEX|10/1|0/SEQEND|"
      "0/TEXT|1/t|0/ELLIPSE|0/POINT|8/BP|0/INSERT|2/Empty|0/3DFACE|10/0|0/ATTDEF|1/x|"
      "0/ENDBLK|0/ENDSEC") + Entities("0/LINE");
  DxfModel m = Read(text);
  ASSERT_EQ(m.BlockHeaders.size(), 2u);
  EXPECT_EQ(m.BlockHeaders[0].name, "Empty");
  EXPECT_EQ(m.BlockHeaders[0].base.z, 3.0L);
  EXPECT_EQ(m.BlockHeaders[1].name, "Frame");
  EXPECT_EQ(m.BlockHeaders[1].layer, "L");
  EXPECT_EQ(m.BlockHeaders[1].ltype, "DASHDOT");
  EXPECT_EQ(m.BlockHeaders[1].base.x, 5.0L);
  // Everything of the second block, nothing of the empty one.
  ASSERT_EQ(m.BlockLines.size(), 1u);
  EXPECT_EQ(m.BlockLines[0].bname, "Frame");
  EXPECT_EQ(m.BlockLines[0].color, 7);
  ASSERT_EQ(m.BlockCircles.size(), 1u);
  EXPECT_EQ(m.BlockCircles[0].bname, "Frame");
  ASSERT_EQ(m.BlockArcs.size(), 1u);
  EXPECT_EQ(m.BlockArcs[0].bname, "Frame");
  ASSERT_EQ(m.BlockPolylines.size(), 2u);
  EXPECT_EQ(m.BlockPolylines[0].bname, "Frame");
  EXPECT_EQ(m.BlockPolylines[1].ihand, 1);
  ASSERT_EQ(m.BlockPolyVertices.size(), 2u);
  EXPECT_EQ(m.BlockPolyVertices[1].ihand, 1);
  ASSERT_EQ(m.BlockTexts.size(), 1u);
  EXPECT_EQ(m.BlockTexts[0].bname, "Frame");
  ASSERT_EQ(m.BlockEllipses.size(), 1u);
  EXPECT_EQ(m.BlockEllipses[0].bname, "Frame");
  // POINTs of blocks go with the others; INSERT and 3DFACE are not kept.
  ASSERT_EQ(m.EntPoints.size(), 1u);
  EXPECT_EQ(m.EntPoints[0].layer, "BP");
  EXPECT_TRUE(m.EntInserts.empty());
  EXPECT_TRUE(m.EntFaces.empty());
  // The ENTITIES lists only have the entities' own.
  EXPECT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].bname, "");
  EXPECT_TRUE(m.EntPolylines.empty());
}

TEST(DxfDecoder, LastObjectOfASectionIsCompleted) {
  DxfModel m = Read(LayerTable("W/3") + Pairs("0/SECTION|2/ENTITIES|0/LINE|8/W|0/ENDSEC"));
  ASSERT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].color, 3);
}

TEST(DxfDecoder, ManyRecordsKeepTheirOrderAndKeys) {
  // Enough to make the lists grow several times.
  std::string body;
  for (int i = 0; i < 5000; ++i) {
    body += "0/LWPOLYLINE|10/" + std::to_string(i) + "|20/0|10/" + std::to_string(i) + "|20/1|";
    body += "0/LINE|10/" + std::to_string(i) + "|";
  }
  body.pop_back();
  DxfModel m = Read(Entities(body));
  ASSERT_EQ(m.EntLines.size(), 5000u);
  ASSERT_EQ(m.EntPolylines.size(), 5000u);
  ASSERT_EQ(m.EntPolyVertices.size(), 10000u);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(m.EntLines[i].st.x, static_cast<long double>(i));
    ASSERT_EQ(m.EntPolylines[i].ihand, i);
    ASSERT_EQ(m.EntPolyVertices[2 * i].ihand, i);
    ASSERT_EQ(m.EntPolyVertices[2 * i + 1].ihand, i);
    ASSERT_EQ(m.EntPolyVertices[2 * i + 1].code10.x, static_cast<long double>(i));
  }
}

}  // namespace
}  // namespace kavex
