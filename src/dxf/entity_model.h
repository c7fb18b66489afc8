// The in-memory model of a drawing read from a DXF file: one record type per
// kind of drawing object and one list per kind and origin (the ENTITIES
// section, block definitions, block headers, the layer and view tables).
// Plain data plus LayerColor, NewLayer and ForEachList; nothing here knows
// about files or windows.
//
// Some fields keep the romanised Japanese names the drawing's records have
// always had:
//   hankei  半径  radius (group 40)
//   atsumi  厚み  thickness (group 39)
//   henpei  扁平  flattening: an ellipse's minor / major axis ratio (group 40)
//   kaisi   開始  start parameter of an elliptical arc (group 41)
//   owari   終わり end parameter of an elliptical arc (group 42)
//   Koudo   高度  elevation of a polyline (group 38; a POLYLINE's 30)
// Fields named codeNN hold the value of DXF group NN.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "geometry/plane_geometry.h"

namespace kavex {

using SmallInt = std::int16_t;
using Integer = std::int32_t;
using TColor = std::int32_t;    // display colour value
using TPenStyle = std::uint8_t;  // display pen style; 0 is the solid pen

// A new record is zeroed: empty strings, zero numbers, false flags, points
// (0, 0, 0). The reader applies each kind's start values on top of that;
// they are written in the kind's field table, with the group codes that
// fill each field (entity_fields.h).

// One layer of the layer table.
struct TLayer {
  std::string Name;           // group 2
  SmallInt color = 0;         // group 62; negative = layer off
  SmallInt code70 = 0;        // layer flags
  std::string ltype;          // group 6, upper case
  bool visible = false;       // false only for the default layer of an empty table
  std::string Comment;        // not filled
};

// A layer as a new row of the layer table starts (Fields<TLayer>): colour
// 7, flags 0, "CONTINUOUS", visible.
TLayer NewLayer(std::string_view name);

// The header of one block definition.
struct TBlockBlk {
  std::string name;   // group 2
  std::string layer;  // group 8
  std::string ltype;  // group 6, upper case
  TAcadPoint base;    // groups 10, 20, 30
  SmallInt layindex = 0;
};

// A straight segment (LINE); also what the conversions to lines produce.
struct TAcadLineBlk {
  std::string bname;  // owning block name (block rows), else empty
  std::string layer;  // group 8
  std::string ltype;  // group 6, upper case
  SmallInt color = 0; // group 62
  TAcadPoint st;      // groups 10, 20, 30
  TAcadPoint ed;      // groups 11, 21, 31
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt code67 = 0;  // 0 model space, 1 paper space
  TAcadPoint code210;   // extrusion direction
  SmallInt layindex = 0;
  double atsumi = 0;    // thickness, group 39
  SmallInt convtype = 0;
};

// A circle.
struct TCircleBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;  // groups 10, 20, 30
  double hankei = 0;  // radius, group 40
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt code67 = 0;  // -1 once turned into segments
  TAcadPoint code210;
  SmallInt layindex = 0;
  double atsumi = 0;
};

// A circular arc, counter-clockwise from st to ed (degrees).
struct TArcBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;
  double hankei = 0;
  double st = 0;  // group 50
  double ed = 0;  // group 51
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt code67 = 0;  // -1 once turned into segments
  TAcadPoint code210;
  SmallInt layindex = 0;
  double atsumi = 0;
};

// A block reference (INSERT, or MINSERT: a grid of them), stored as read,
// not expanded. An INSERT is a grid of one column and one row.
struct TInsertBlk {
  std::string bname;  // owning block name (block rows), else empty
  std::string name;   // group 2, the block referred to
  std::string layer;
  std::string ltype;
  TAcadPoint base;    // groups 10, 20, 30, in the reference's own coordinate system
  TAcadPoint scale;   // groups 41, 42, 43
  SmallInt color = 0;
  double rotate = 0;  // group 50
  SmallInt code66 = 0;  // 1: attributes (ATTRIB ... SEQEND) follow
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt code67 = 0;
  TAcadPoint code210;  // extrusion direction, groups 210, 220, 230
  SmallInt layindex = 0;
  SmallInt code70 = 0;  // number of columns, group 70
  SmallInt code71 = 0;  // number of rows, group 71
  double code44 = 0;    // column spacing, group 44
  double code45 = 0;    // row spacing, group 45
};

// The header of a polyline (LWPOLYLINE or POLYLINE); its vertices are the
// TLwpEle rows with the same ihand.
struct TLwpBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  Integer ihand = 0;  // zero-based index in its own list
  SmallInt color = 0;
  SmallInt code67 = 0;
  // 1 closed, 2 curve-fit, 4 spline-fit; 8 3D polyline, 16 mesh, 32, 64
  // polyface
  SmallInt code70 = 0;
  SmallInt code71 = 0;
  SmallInt code72 = 0;
  SmallInt code73 = 0;
  SmallInt code74 = 0;
  SmallInt code75 = 0;  // curve or surface type: 5 quadratic, 6 cubic B-spline, 8 Bezier
  TAcadPoint code210;
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt layindex = 0;
  double atsumi = 0;  // group 39
  double Koudo = 0;   // elevation, group 38 (a POLYLINE also gives it as its 30)
};

// One polyline vertex.
struct TLwpEle {
  Integer ihand = 0;  // ihand of the owning polyline
  TAcadPoint code10;  // groups 10, 20, 30
  double code42 = 0;  // bulge of the segment starting here
  // A VERTEX's flags (8 a vertex spline fitting added, 16 a spline frame
  // control point, ...); an LWPOLYLINE's vertices have none: 0.
  SmallInt code70 = 0;
};

// TEXT, ATTRIB or MTEXT.
struct TTextBlk {
  std::string bname;
  std::string layer;
  SmallInt color = 0;
  TAcadPoint pt10;
  TAcadPoint pt11;
  double code40 = 0;  // height
  double code41 = 0;  // width factor / MTEXT rectangle width
  double code50 = 0;  // rotation, degrees
  SmallInt code72 = 0;
  SmallInt code73 = 0;
  SmallInt code70 = 0;
  SmallInt code71 = 0;
  std::string str;    // groups 3 and 1 joined in file order
  bool mtflag = false;
  TColor PenColor = 0;
  SmallInt code67 = 0;
  TAcadPoint code210;
  SmallInt layindex = 0;
};

// A 3D face with three or four corners.
struct TFaceBlk {
  std::string bname;  // not filled
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  std::array<TAcadPoint, 4> pt{};  // groups 10..13 / 20..23 / 30..33
  TColor PenColor = 0;
  TPenStyle PenStyle = 0;
  SmallInt code67 = 0;
  SmallInt code70 = 0;  // invisible-edge flags
  SmallInt count = 0;   // 3, or 4 once group 13 has been read
  SmallInt layindex = 0;
};

// An ellipse or elliptical arc.
struct TEllipseBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;    // groups 10, 20, 30
  TAcadPoint endpoint;  // major axis end relative to the centre, 11, 21, 31
  double henpei = 0;    // minor / major ratio, group 40
  double kaisi = 0;     // start parameter, group 41
  double owari = 0;     // end parameter, group 42
  TAcadPoint code210;
  SmallInt layindex = 0;
};

// A spline (SPLINE): its knots, weights and control points, or its fit
// points and end tangents, as the file gives them.
struct TSplineBlk {
  std::string bname;  // owning block name (block rows), else empty
  std::string layer;  // group 8
  std::string ltype;  // group 6, upper case
  SmallInt color = 0; // group 62
  SmallInt code70 = 0;  // flags: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
  SmallInt code71 = 0;  // degree
  std::vector<double> knots;        // group 40, in file order
  std::vector<double> weights;      // group 41, in file order; empty when all are 1
  std::vector<TAcadPoint> control;  // control points: groups 10, 20, 30
  std::vector<TAcadPoint> fit;      // fit points: groups 11, 21, 31
  TAcadPoint startTangent;          // groups 12, 22, 32; (0, 0, 0) when not given
  TAcadPoint endTangent;            // groups 13, 23, 33
  TAcadPoint code210;               // groups 210, 220, 230
  SmallInt code67 = 0;
  SmallInt layindex = 0;
};

// One named view of the VIEW table.
struct TViewTbl {
  std::string name;
  TAcadPoint center;  // x group 10, y group 20, z 0
  double height = 0;  // group 40
  double width = 0;   // group 41
  SmallInt code70 = 0;
};

// A point.
struct TPointEnt {
  std::string layer;
  TAcadPoint pt;
};

// Every list of one read drawing. A read empties and refills all of them.
struct DxfModel {
  std::vector<TAcadLineBlk> EntLines;
  std::vector<TCircleBlk> EntCircles;
  std::vector<TArcBlk> EntArcs;
  std::vector<TLwpBlk> EntPolylines;
  std::vector<TLwpEle> EntPolyVertices;
  std::vector<TTextBlk> EntTexts;
  std::vector<TInsertBlk> EntInserts;
  std::vector<TFaceBlk> EntFaces;
  std::vector<TEllipseBlk> EntEllipses;
  std::vector<TSplineBlk> EntSplines;
  std::vector<TPointEnt> EntPoints;  // of ENTITIES and of block definitions

  std::vector<TBlockBlk> BlockHeaders;
  std::vector<TAcadLineBlk> BlockLines;
  std::vector<TCircleBlk> BlockCircles;
  std::vector<TArcBlk> BlockArcs;
  std::vector<TLwpBlk> BlockPolylines;
  std::vector<TLwpEle> BlockPolyVertices;
  std::vector<TTextBlk> BlockTexts;
  std::vector<TInsertBlk> BlockInserts;  // references nested in block definitions
  std::vector<TEllipseBlk> BlockEllipses;
  std::vector<TSplineBlk> BlockSplines;

  std::vector<TLayer> LayerTable;
  std::vector<TViewTbl> ViewTable;

  // Empties every list, destroying its records. The lists keep their
  // room, so that reading a drawing again does not allocate it again.
  void Clear();

  // The colour of the layer named `name` (exact, case-sensitive match; the
  // first matching row wins). An unknown name is appended as a new layer of
  // colour 7, "CONTINUOUS", visible, and 7 is returned.
  Integer LayerColor(std::string_view name);
};

// Calls f(name, list) for every list of `model`, a DxfModel or a const
// one, with the list's name as a member: the table lists, the block headers,
// the ENTITIES lists, then the block definition lists.
template <class Model, class F>
  requires std::same_as<std::remove_const_t<Model>, DxfModel>
void ForEachList(Model& model, F&& f) {
  f("LayerTable", model.LayerTable);
  f("ViewTable", model.ViewTable);
  f("BlockHeaders", model.BlockHeaders);
  f("EntLines", model.EntLines);
  f("EntCircles", model.EntCircles);
  f("EntArcs", model.EntArcs);
  f("EntPolylines", model.EntPolylines);
  f("EntPolyVertices", model.EntPolyVertices);
  f("EntTexts", model.EntTexts);
  f("EntInserts", model.EntInserts);
  f("EntFaces", model.EntFaces);
  f("EntEllipses", model.EntEllipses);
  f("EntSplines", model.EntSplines);
  f("EntPoints", model.EntPoints);
  f("BlockLines", model.BlockLines);
  f("BlockCircles", model.BlockCircles);
  f("BlockArcs", model.BlockArcs);
  f("BlockPolylines", model.BlockPolylines);
  f("BlockPolyVertices", model.BlockPolyVertices);
  f("BlockTexts", model.BlockTexts);
  f("BlockInserts", model.BlockInserts);
  f("BlockEllipses", model.BlockEllipses);
  f("BlockSplines", model.BlockSplines);
}

}  // namespace kavex
