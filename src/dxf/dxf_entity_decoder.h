// The object decoder behind the DXF reader: turns the pairs of block
// definitions and of the ENTITIES section into records of the entity model.
// It keeps LINE, CIRCLE, ARC, LWPOLYLINE, POLYLINE (with its VERTEX objects
// and SEQEND), TEXT, ATTRIB, MTEXT, INSERT, 3DFACE, ELLIPSE and POINT, and
// skips every other kind of object.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_values.h"
#include "dxf/entity_model.h"

namespace kavex {

// Sizes the lists ahead while they are filled. A full list is enlarged by
// what the rest of the input will probably add to it, extrapolated from how
// many records it got from the input read so far (at least a quarter of its
// size and 1000 records, at most four times its size): so records are
// rarely moved, and the room reserved beyond the last record is never
// touched.
class DxfListSizer {
 public:
  DxfListSizer() = default;
  // `pairs` reads an input of `total` bytes.
  DxfListSizer(std::uint64_t total, const DxfPairReader* pairs) : total_(total), pairs_(pairs) {}

  std::size_t NextCapacity(std::size_t size) const;

 private:
  std::uint64_t total_ = 0;
  const DxfPairReader* pairs_ = nullptr;
};

// Appends a zeroed record, enlarging the list as `sizer` says when it is
// full.
template <class T>
T& AppendRecord(std::vector<T>& list, const DxfListSizer& sizer) {
  if (list.size() == list.capacity()) list.reserve(sizer.NextCapacity(list.size()));
  return list.emplace_back();
}

enum class DxfDestination : std::uint8_t {
  BlockDefinition,  // the objects of a block definition (BLOCKS section)
  Entities,         // the ENTITIES section
};

class DxfEntityDecoder {
 public:
  // Appends to the lists of `model`; decodes strings with `text`, which the
  // reader updates once it knows the file's version.
  DxfEntityDecoder(DxfModel& model, const DxfTextDecoder& text, const DxfListSizer& sizer = {})
      : model_(model), text_(text), sizer_(sizer) {}

  // One pair. Any group 0 completes the object that is open (resolving its
  // BYLAYER colour, dropping an empty text) and may start the next one.
  // `blockName` names the block definition the pair belongs to. False when
  // a value that must be an integer or a real is not one: a read error; the
  // object being read stays as far as it was filled.
  bool DecodePair(std::int32_t code, std::string_view value, DxfDestination destination,
                  std::string_view blockName);

  enum class Kind : std::uint8_t {
    None, Line, Circle, Arc, LwPolyline, Polyline, Text, Insert, Face, Ellipse, Point,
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
};

}  // namespace kavex
