// Decoding of the kept kinds of objects: start values, group tables, the
// moments BYLAYER colours are resolved, polylines of both forms, texts.
#include <gtest/gtest.h>

#include <array>
#include <vector>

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
  EXPECT_EQ(i.code210.x, 9.0L);  // 220 and 230 not given: they keep (0, 0, 1)'s
  EXPECT_EQ(i.code210.y, 0.0L);
  EXPECT_EQ(i.code210.z, 1.0L);
  // A bare INSERT: unit scale, a grid of one column and one row.
  const TInsertBlk& bare = m.EntInserts[1];
  EXPECT_EQ(bare.bname, "");
  EXPECT_EQ(bare.scale.y, 1.0L);
  EXPECT_EQ(bare.code70, 1);
  EXPECT_EQ(bare.code71, 1);
  EXPECT_EQ(bare.code44, 0.0);
  EXPECT_EQ(bare.code45, 0.0);
  EXPECT_EQ(bare.code210.z, 1.0L);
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
// field: read by all but texts, which keep their start (0, 0, 1).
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
      {"0/INSERT", -1, [](const DxfModel& m) { return m.EntInserts.at(0).code210.z; }},
      {"0/MINSERT", -1, [](const DxfModel& m) { return m.EntInserts.at(0).code210.z; }},
      {"0/SPLINE", -1, [](const DxfModel& m) { return m.EntSplines.at(0).code210.z; }},
  };
  for (const auto& c : cases) {
    const DxfModel m = Read(Entities(c.object + extrusion));
    EXPECT_EQ(c.read(m), c.z) << c.object;
  }
}

TEST(DxfDecoder, OtherKindsAreSkippedWholly) {
  // The XLINE's groups (8, 10, 62...) change nothing; a LINE on a layer
  // named POINT is no point; lower-case or padded names start nothing.
  DxfModel m = Read(Entities(
      "0/LINE|10/1|0/XLINE|8/S|10/9|20/9|62/1|40/0|0/LINE|8/POINT|10/2|"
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
  // POINTs of blocks go with the others; an INSERT has a list of its own
  // there; a 3DFACE is not kept.
  ASSERT_EQ(m.EntPoints.size(), 1u);
  EXPECT_EQ(m.EntPoints[0].layer, "BP");
  ASSERT_EQ(m.BlockInserts.size(), 1u);
  EXPECT_EQ(m.BlockInserts[0].bname, "Frame");
  EXPECT_EQ(m.BlockInserts[0].name, "Empty");
  EXPECT_TRUE(m.EntInserts.empty());
  EXPECT_TRUE(m.EntFaces.empty());
  // The ENTITIES lists only have the entities' own.
  EXPECT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].bname, "");
  EXPECT_TRUE(m.EntPolylines.empty());
}

// A block definition holding a LINE and a nested INSERT with an attribute;
// in ENTITIES a MINSERT grid seen from below (extrusion (0, 0, -1)) and a
// plain INSERT.
TEST(DxfDecoder, NestedInsertsAndMinsertGrids) {
  const std::string text = LayerTable("Doors/5") + Pairs(
      "0/SECTION|2/BLOCKS|"
      "0/BLOCK|2/Knob|10/0|20/0|30/0|0/CIRCLE|40/1|0/ENDBLK|"
      "0/BLOCK|2/Door|10/0|20/0|30/0|"
      "0/LINE|10/0|20/0|11/0|21/2|"
      "0/INSERT|8/Doors|2/Knob|66/1|10/0.5|20/1|30/0|41/0.1|42/0.2|43/0.3|50/30|"
      "210/0|220/1|230/0|0/ATTRIB|1/brass|0/SEQEND|"
      "0/ENDBLK|0/ENDSEC") + Entities(
      "0/MINSERT|8/Doors|2/Door|10/100|20/200|30/0|70/4|71/3|44/1200.5|45/-900|50/90|"
      "210/0|220/0|230/-1|0/INSERT|2/Door|10/5|20/6|0/LINE|10/7");
  DxfModel m = Read(text);
  ASSERT_EQ(m.BlockLines.size(), 1u);
  EXPECT_EQ(m.BlockLines[0].bname, "Door");
  ASSERT_EQ(m.BlockCircles.size(), 1u);
  EXPECT_EQ(m.BlockCircles[0].bname, "Knob");

  ASSERT_EQ(m.BlockInserts.size(), 1u);
  const TInsertBlk& nested = m.BlockInserts[0];
  EXPECT_EQ(nested.bname, "Door");
  EXPECT_EQ(nested.name, "Knob");
  EXPECT_EQ(nested.layer, "Doors");
  EXPECT_EQ(nested.color, 5);
  EXPECT_EQ(nested.code66, 1);
  EXPECT_EQ(nested.base.x, 0.5L);
  EXPECT_EQ(nested.base.y, 1.0L);
  EXPECT_EQ(nested.scale.x, 0.1L);
  EXPECT_EQ(nested.scale.y, 0.2L);
  EXPECT_EQ(nested.scale.z, 0.3L);
  EXPECT_EQ(nested.rotate, 30.0);
  EXPECT_EQ(nested.code210.x, 0.0L);
  EXPECT_EQ(nested.code210.y, 1.0L);
  EXPECT_EQ(nested.code210.z, 0.0L);
  EXPECT_EQ(nested.code70, 1);
  EXPECT_EQ(nested.code71, 1);
  // Its attribute is a text of the block; SEQEND ends the attributes.
  ASSERT_EQ(m.BlockTexts.size(), 1u);
  EXPECT_EQ(m.BlockTexts[0].str, "brass");
  EXPECT_EQ(m.BlockTexts[0].bname, "Door");
  EXPECT_TRUE(m.EntTexts.empty());

  ASSERT_EQ(m.EntInserts.size(), 2u);
  const TInsertBlk& grid = m.EntInserts[0];
  EXPECT_EQ(grid.bname, "");
  EXPECT_EQ(grid.name, "Door");
  EXPECT_EQ(grid.color, 5);
  EXPECT_EQ(grid.base.x, 100.0L);
  EXPECT_EQ(grid.base.y, 200.0L);
  EXPECT_EQ(grid.rotate, 90.0);
  EXPECT_EQ(grid.code70, 4);
  EXPECT_EQ(grid.code71, 3);
  EXPECT_EQ(grid.code44, 1200.5);
  EXPECT_EQ(grid.code45, -900.0);
  EXPECT_EQ(grid.code210.x, 0.0L);
  EXPECT_EQ(grid.code210.z, -1.0L);
  const TInsertBlk& single = m.EntInserts[1];
  EXPECT_EQ(single.base.y, 6.0L);
  EXPECT_EQ(single.code70, 1);
  EXPECT_EQ(single.code71, 1);
  EXPECT_EQ(single.code44, 0.0);
  EXPECT_EQ(single.code210.z, 1.0L);
  ASSERT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].st.x, 7.0L);
}

std::vector<std::array<long double, 3>> Xyz(const std::vector<TAcadPoint>& points) {
  std::vector<std::array<long double, 3>> out;
  for (const TAcadPoint& p : points) out.push_back({p.x, p.y, p.z});
  return out;
}

TEST(DxfDecoder, Splines) {
  const std::string text = LayerTable("Curves/4") + Pairs(
      "0/SECTION|2/BLOCKS|0/BLOCK|2/Vase|10/0|20/0|30/0|"
      "0/SPLINE|8/Curves|71/2|10/1|20/1|30/0|10/2|20/0|30/0|0/ENDBLK|0/ENDSEC") + Entities(
      // A rational cubic by its control points, with the counts and
      // tolerances a writer adds, the weights after each point.
      "0/SPLINE|8/Curves|6/dashed|210/0|220/0|230/1|70/12|71/3|72/8|73/4|74/0|"
      "42/1e-10|43/1e-10|40/0|40/0|40/0|40/0|40/1|40/1|40/1|40/1|"
      "10/0|20/0|30/0|41/1|10/1|20/2|30/3|41/0.5|10/4|20/5|30/6|41/0.5|10/7|20/8|30/9|41/1|"
      // By its fit points and end tangents; flags 8 planar.
      "0/SPLINE|62/1|67/1|70/8|71/3|74/3|44/1e-10|12/1|22/0|32/0|13/0|23/-1|33/0|"
      "11/0|21/0|31/0|11/5|21/5|31/0|11/10|21/0|31/2|"
      // y and z before any x: no point to fill.
      "0/SPLINE|20/4|30/5|21/6|31/7|210/0|220/0|230/-1");
  DxfModel m = Read(text);
  ASSERT_EQ(m.EntSplines.size(), 3u);
  const TSplineBlk& byControl = m.EntSplines[0];
  EXPECT_EQ(byControl.bname, "");
  EXPECT_EQ(byControl.layer, "Curves");
  EXPECT_EQ(byControl.ltype, "DASHED");
  EXPECT_EQ(byControl.color, 4);
  EXPECT_EQ(byControl.code70, 12);
  EXPECT_EQ(byControl.code71, 3);
  EXPECT_EQ(byControl.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(byControl.weights, (std::vector<double>{1, 0.5, 0.5, 1}));
  using P = std::array<long double, 3>;
  EXPECT_EQ(Xyz(byControl.control), (std::vector<P>{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  EXPECT_TRUE(byControl.fit.empty());
  EXPECT_EQ(Xyz({byControl.startTangent, byControl.endTangent}),
            (std::vector<P>{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(Xyz({byControl.code210}), (std::vector<P>{{0, 0, 1}}));

  const TSplineBlk& byFit = m.EntSplines[1];
  EXPECT_EQ(byFit.layer, "0");
  EXPECT_EQ(byFit.ltype, "BYLAYER");
  EXPECT_EQ(byFit.color, 1);
  EXPECT_EQ(byFit.code67, 1);
  EXPECT_EQ(byFit.code70, 8);
  EXPECT_TRUE(byFit.knots.empty());
  EXPECT_TRUE(byFit.weights.empty());
  EXPECT_TRUE(byFit.control.empty());
  EXPECT_EQ(Xyz(byFit.fit), (std::vector<P>{{0, 0, 0}, {5, 5, 0}, {10, 0, 2}}));
  EXPECT_EQ(Xyz({byFit.startTangent, byFit.endTangent}), (std::vector<P>{{1, 0, 0}, {0, -1, 0}}));
  EXPECT_EQ(Xyz({byFit.code210}), (std::vector<P>{{0, 0, 1}}));

  const TSplineBlk& bare = m.EntSplines[2];
  EXPECT_TRUE(bare.control.empty());
  EXPECT_TRUE(bare.fit.empty());
  EXPECT_EQ(bare.color, 7);
  EXPECT_EQ(Xyz({bare.code210}), (std::vector<P>{{0, 0, -1}}));

  ASSERT_EQ(m.BlockSplines.size(), 1u);
  const TSplineBlk& inBlock = m.BlockSplines[0];
  EXPECT_EQ(inBlock.bname, "Vase");
  EXPECT_EQ(inBlock.color, 4);
  EXPECT_EQ(inBlock.code71, 2);
  EXPECT_EQ(Xyz(inBlock.control), (std::vector<P>{{1, 1, 0}, {2, 0, 0}}));
}

// A spline-fit POLYLINE as its writer leaves it: the frame's control points
// (vertex flag 16), the vertices the fitting added (8), the curve type in
// 75 and the elevation as the header's 30.
TEST(DxfDecoder, PolylineElevationCurveTypeAndVertexFlags) {
  DxfModel m = Read(Entities(
      "0/POLYLINE|66/1|10/0|20/0|30/12.5|70/4|75/6|"
      "0/VERTEX|10/0|20/0|30/12.5|70/16|"
      // Its flags before its point: still its own, not the vertex before's.
      "0/VERTEX|70/8|10/1|20/1.5|30/12.5|"
      "0/VERTEX|10/4|20/4|30/12.5|70/16|0/VERTEX|10/3|20/2.5|30/12.5|70/8|"
      "0/VERTEX|10/9|0/SEQEND|"
      "0/POLYLINE|38/3|0/SEQEND|"
      // An LWPOLYLINE's 70, before or after its vertices, is its own flags;
      // its 30 is a vertex's z, not its elevation.
      "0/LWPOLYLINE|38/2|10/0|20/0|30/5|10/1|20/1|70/129"));
  ASSERT_EQ(m.EntPolylines.size(), 3u);
  const TLwpBlk& fitted = m.EntPolylines[0];
  EXPECT_EQ(fitted.code70, 4);
  EXPECT_EQ(fitted.code75, 6);
  EXPECT_EQ(fitted.Koudo, 12.5);
  EXPECT_EQ(m.EntPolylines[1].Koudo, 3.0);
  EXPECT_EQ(m.EntPolylines[1].code75, 0);
  const TLwpBlk& lw = m.EntPolylines[2];
  EXPECT_EQ(lw.code70, 129);
  EXPECT_EQ(lw.Koudo, 2.0);

  ASSERT_EQ(m.EntPolyVertices.size(), 7u);
  const struct {
    Integer ihand;
    long double x, y, z;
    SmallInt flags;
  } want[] = {
      {0, 0, 0, 12.5L, 16}, {0, 1, 1.5L, 12.5L, 8}, {0, 4, 4, 12.5L, 16},
      {0, 3, 2.5L, 12.5L, 8}, {0, 9, 0, 0, 0}, {2, 0, 0, 5, 0}, {2, 1, 1, 0, 0},
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const TLwpEle& v = m.EntPolyVertices[i];
    EXPECT_EQ(v.ihand, want[i].ihand);
    EXPECT_EQ(v.code10.x, want[i].x);
    EXPECT_EQ(v.code10.y, want[i].y);
    EXPECT_EQ(v.code10.z, want[i].z);
    EXPECT_EQ(v.code70, want[i].flags);
  }
}

// Every group the new fields read must hold a number: else a read error at
// that pair, the object kept as far as it was filled. Tolerances and counts
// of a spline are not read and may hold anything.
TEST(DxfDecoder, NumbersOfSplinesGridsAndPolylines) {
  const struct {
    const char* object;  // pairs before the bad one
    const char* bad;     // "code/value", or nullptr: a complete read
  } cases[] = {
      {"0/SPLINE|40/0", "40/x"},
      {"0/SPLINE|40/0", "40/1e400"},
      {"0/SPLINE|40/0", "41/1,5"},
      {"0/SPLINE|40/0", "10/"},
      {"0/SPLINE|40/0|10/1", "20/y"},
      {"0/SPLINE|40/0", "31/z"},
      {"0/SPLINE|40/0", "12/t"},
      {"0/SPLINE|40/0", "71/3.5"},
      {"0/SPLINE|40/0|42/tol|43/tol|44/tol|72/n|73/n|74/n", nullptr},
      {"0/MINSERT|2/B", "70/four"},
      {"0/MINSERT|2/B", "45/1,5"},
      {"0/INSERT|2/B", "230/-"},
      {"0/POLYLINE", "30/high"},
      {"0/POLYLINE", "75/cubic"},
      {"0/POLYLINE|0/VERTEX|10/1", "70/fit"},
  };
  for (const auto& c : cases) {
    const std::string object = c.object;
    SCOPED_TRACE(object + "|" + (c.bad ? c.bad : ""));
    DxfModel m;
    const DxfReadResult r =
        ReadDxfBuffer(m, Entities(c.bad ? object + "|" + c.bad : object));
    if (c.bad == nullptr) {
      EXPECT_EQ(r.status, DxfReadStatus::Complete);
      ASSERT_EQ(m.EntSplines.size(), 1u);
      EXPECT_EQ(m.EntSplines[0].knots, std::vector<double>{0});
      continue;
    }
    const std::string bad = c.bad;
    EXPECT_EQ(r.status, DxfReadStatus::ReadError);
    EXPECT_EQ(r.error.codeText, bad.substr(0, bad.find('/')));
    EXPECT_EQ(r.error.valueText, bad.substr(bad.find('/') + 1));
    if (object.starts_with("0/SPLINE")) {
      ASSERT_EQ(m.EntSplines.size(), 1u);
      EXPECT_EQ(m.EntSplines[0].knots, std::vector<double>{0});
    }
  }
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
