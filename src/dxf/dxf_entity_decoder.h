// The object decoder behind the DXF reader: turns the pairs of block
// definitions and of the ENTITIES section into records of the entity model.
// It keeps LINE, CIRCLE, ARC, LWPOLYLINE, POLYLINE (with its VERTEX objects
// and SEQEND), TEXT, ATTRIB, MTEXT, INSERT, MINSERT, 3DFACE, ELLIPSE, SPLINE
// and POINT, and skips every other kind of object.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dxf/dxf_lists.h"
#include "dxf/dxf_values.h"
#include "dxf/entity_model.h"

namespace kavex {

enum class DxfDestination : std::uint8_t {
  BlockDefinition,  // the objects of a block definition (BLOCKS section)
  Entities,         // the ENTITIES section
};

class DxfEntityDecoder {
 public:
  // Appends to the lists of `model`, enlarging them as `sizer` says;
  // decodes strings with `text`, which the reader updates once it knows the
  // file's version.
  DxfEntityDecoder(DxfModel& model, const DxfTextDecoder& text, const DxfListSizer& sizer)
      : model_(model), text_(text), sizer_(sizer) {}

  // One pair. Any group 0 completes the object that is open (resolving its
  // BYLAYER colour, dropping an empty text) and may start the next one.
  // `blockName` names the block definition the pair belongs to. False when
  // a value that must be an integer or a real is not one: a read error; the
  // object being read stays as far as it was filled.
  bool DecodePair(std::int32_t code, std::string_view value, DxfDestination destination,
                  std::string_view blockName);

  enum class Kind : std::uint8_t {
    None, Line, Circle, Arc, LwPolyline, Polyline, Text, Insert, Face, Ellipse, Spline, Point,
  };

 private:
  bool Apply(std::int32_t code, std::string_view value);
  void Complete(std::string_view value);
  void Start(Kind kind, std::string_view value, DxfDestination destination,
             std::string_view blockName);
  bool ApplyVertex(std::int32_t code, std::string_view value);
  void AppendVertex(long double x);
  void ResolveByLayer(SmallInt& color, const std::string& layer);

  DxfModel& model_;
  const DxfTextDecoder& text_;
  DxfListSizer sizer_;

  Kind open_ = Kind::None;
  void* record_ = nullptr;  // the open record, of the type its kind names

  bool vertexMode_ = false;
  Integer polylineIhand_ = 0;                 // ihand of the current polyline
  std::vector<TLwpEle>* vertices_ = nullptr;  // where its vertices go
  TLwpEle* vertex_ = nullptr;                 // the current vertex, if any
  std::vector<TTextBlk>* texts_ = nullptr;    // the list of the open text
  bool embedded_ = false;  // the open object's embedded object is being read
};

}  // namespace kavex
