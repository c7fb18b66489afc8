#include "dxf/dxf_entity_decoder.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "dxf/dxf_fields.h"

namespace kavex {

namespace {

using namespace dxf_fields;

using Kind = DxfEntityDecoder::Kind;

// The kind a group 0 value starts in `destination`; None for everything not
// kept there.
Kind KindOf(std::string_view v, DxfDestination destination) {
  const bool entities = destination == DxfDestination::Entities;
  switch (v.size()) {
    case 3:
      if (v == "ARC") return Kind::Arc;
      break;
    case 4:
      if (v == "LINE") return Kind::Line;
      if (v == "TEXT") return Kind::Text;
      break;
    case 5:
      if (v == "MTEXT") return Kind::Text;
      if (v == "POINT") return Kind::Point;
      break;
    case 6:
      if (v == "CIRCLE") return Kind::Circle;
      if (v == "ATTRIB") return Kind::Text;
      if (v == "INSERT") return Kind::Insert;
      if (v == "SPLINE") return Kind::Spline;
      if (entities && v == "3DFACE") return Kind::Face;
      break;
    case 7:
      if (v == "ELLIPSE") return Kind::Ellipse;
      if (v == "MINSERT") return Kind::Insert;  // the same record, with its grid
      break;
    case 8:
      if (v == "POLYLINE") return Kind::Polyline;
      break;
    case 10:
      if (v == "LWPOLYLINE") return Kind::LwPolyline;
      break;
    default:
      break;
  }
  return Kind::None;
}

// Appends a new record to `list` with its start values (entity_fields.h)
// and, where the record has the field, the owning block's name `bname`
// (empty for the ENTITIES section).
template <class R>
R& Begin(std::vector<R>& list, const DxfListSizer& sizer, std::string_view bname) {
  R& r = AppendRecord(list, sizer);
  SetStartValues(r);
  if constexpr (requires { r.bname; }) {
    if (!bname.empty()) r.bname.append(bname.data(), bname.size());
  }
  return r;
}

// A spline's point list: group 10 or 11 (x) starts a point, 20 or 21 (y)
// and 30 or 31 (z) fill the last one; before any point they are dropped.
bool ApplySplinePoint(std::vector<TAcadPoint>& points, std::int32_t code,
                      std::string_view value) {
  long double v;
  if (!ParseDxfReal(value, v)) return false;
  const std::int32_t axis = code / 10;
  if (axis == 1) {
    points.push_back(TAcadPoint{v, 0, 0});
  } else if (!points.empty()) {
    (axis == 2 ? points.back().y : points.back().z) = v;
  }
  return true;
}

bool AppendReal(std::vector<double>& list, std::string_view value) {
  double v;
  if (!ParseDxfDouble(value, v)) return false;
  list.push_back(v);
  return true;
}

template <Kind K>
using KindTag = std::integral_constant<Kind, K>;

// Calls f(KindTag<kind>, record) with the open record `record` as the type
// its `kind` names; with no record open, returns a value-initialised result
// without calling f.
template <class F>
auto VisitRecord(Kind kind, void* record, F&& f) {
  using Result = decltype(f(KindTag<Kind::Line>(), std::declval<TAcadLineBlk&>()));
  switch (kind) {
    case Kind::Line: return f(KindTag<Kind::Line>(), *static_cast<TAcadLineBlk*>(record));
    case Kind::Circle: return f(KindTag<Kind::Circle>(), *static_cast<TCircleBlk*>(record));
    case Kind::Arc: return f(KindTag<Kind::Arc>(), *static_cast<TArcBlk*>(record));
    case Kind::LwPolyline: return f(KindTag<Kind::LwPolyline>(), *static_cast<TLwpBlk*>(record));
    case Kind::Polyline: return f(KindTag<Kind::Polyline>(), *static_cast<TLwpBlk*>(record));
    case Kind::Text: return f(KindTag<Kind::Text>(), *static_cast<TTextBlk*>(record));
    case Kind::Insert: return f(KindTag<Kind::Insert>(), *static_cast<TInsertBlk*>(record));
    case Kind::Face: return f(KindTag<Kind::Face>(), *static_cast<TFaceBlk*>(record));
    case Kind::Ellipse: return f(KindTag<Kind::Ellipse>(), *static_cast<TEllipseBlk*>(record));
    case Kind::Spline: return f(KindTag<Kind::Spline>(), *static_cast<TSplineBlk*>(record));
    case Kind::Point: return f(KindTag<Kind::Point>(), *static_cast<TPointEnt*>(record));
    case Kind::None: break;
  }
  return Result();
}

}  // namespace

bool DxfEntityDecoder::DecodePair(std::int32_t code, std::string_view value,
                                  DxfDestination destination, std::string_view blockName) {
  if (open_ != Kind::None) {
    if (code != 0) {
      // From group 101 on, an MTEXT's groups are its embedded object's
      // (its columns), not its own. (A multi-line ATTRIB keeps its text
      // in its embedded MTEXT: there they are read as before.)
      if (code == 101 && open_ == Kind::Text && static_cast<TTextBlk*>(record_)->mtflag) {
        embedded_ = true;
      }
      return embedded_ || Apply(code, value);
    }
    Complete(value);
  }
  if (vertexMode_) {
    if (code != 0) return ApplyVertex(code, value);
    if (value == "VERTEX") {
      // One vertex per VERTEX object, so that its groups are its own in
      // whatever order they come.
      AppendVertex(0);
      return true;
    }
    // SEQEND ends the vertices; so does any other object, for a polyline
    // whose SEQEND is missing.
    vertexMode_ = false;
    vertex_ = nullptr;
  }
  if (code == 0) {
    const Kind kind = KindOf(value, destination);
    if (kind != Kind::None) Start(kind, value, destination, blockName);
  }
  return true;
}

void DxfEntityDecoder::ResolveByLayer(SmallInt& color, const std::string& layer) {
  if (color == 256) color = Low16(model_.LayerColor(layer));
}

void DxfEntityDecoder::Start(Kind kind, std::string_view value, DxfDestination destination,
                             std::string_view blockName) {
  const bool block = destination == DxfDestination::BlockDefinition;
  const std::string_view bname = block ? blockName : std::string_view();
  DxfModel& m = model_;
  switch (kind) {
    case Kind::Line:
      record_ = &Begin(block ? m.BlockLines : m.EntLines, sizer_, bname);
      break;
    case Kind::Circle:
      record_ = &Begin(block ? m.BlockCircles : m.EntCircles, sizer_, bname);
      break;
    case Kind::Arc:
      record_ = &Begin(block ? m.BlockArcs : m.EntArcs, sizer_, bname);
      break;
    case Kind::LwPolyline:
    case Kind::Polyline: {
      std::vector<TLwpBlk>& list = block ? m.BlockPolylines : m.EntPolylines;
      TLwpBlk& r = Begin(list, sizer_, bname);
      r.ihand = static_cast<Integer>(list.size() - 1);
      polylineIhand_ = r.ihand;
      vertices_ = block ? &m.BlockPolyVertices : &m.EntPolyVertices;
      vertex_ = nullptr;
      record_ = &r;
      break;
    }
    case Kind::Text: {
      std::vector<TTextBlk>& list = block ? m.BlockTexts : m.EntTexts;
      TTextBlk& r = Begin(list, sizer_, bname);
      r.mtflag = value == "MTEXT";
      texts_ = &list;
      record_ = &r;
      break;
    }
    case Kind::Insert:
      record_ = &Begin(block ? m.BlockInserts : m.EntInserts, sizer_, bname);
      break;
    case Kind::Face:  // ENTITIES only
      record_ = &Begin(m.EntFaces, sizer_, bname);
      break;
    case Kind::Ellipse:
      record_ = &Begin(block ? m.BlockEllipses : m.EntEllipses, sizer_, bname);
      break;
    case Kind::Spline:
      record_ = &Begin(block ? m.BlockSplines : m.EntSplines, sizer_, bname);
      break;
    case Kind::Point:  // one list for both
      record_ = &Begin(m.EntPoints, sizer_, bname);
      break;
    case Kind::None:
      return;
  }
  open_ = kind;
}

void DxfEntityDecoder::AppendVertex(long double x) {
  TLwpEle& v = AppendRecord(*vertices_, sizer_);
  v.ihand = polylineIhand_;
  v.code10.x = x;
  vertex_ = &v;
}

bool DxfEntityDecoder::ApplyVertex(std::int32_t code, std::string_view value) {
  switch (code) {
    case 10:
    case 20:
    case 30: {
      long double v;
      if (!ParseDxfReal(value, v)) return false;
      if (vertex_ != nullptr) {
        TAcadPoint& p = vertex_->code10;
        (code == 10 ? p.x : code == 20 ? p.y : p.z) = v;
      }
      return true;
    }
    case 42: {
      double bulge;  // a 64-bit field
      if (!ParseDxfDouble(value, bulge)) return false;
      if (vertex_ != nullptr) vertex_->code42 = bulge;
      return true;
    }
    case 70: {  // a VERTEX's only: an LWPOLYLINE's 70 is its own flags
      std::int32_t flags;
      if (!ParseDxfInteger(value, flags)) return false;
      if (vertex_ != nullptr) vertex_->code70 = Low16(flags);
      return true;
    }
    default:
      return true;
  }
}

bool DxfEntityDecoder::Apply(std::int32_t code, std::string_view value) {
  return VisitRecord(open_, record_, [&](auto kind, auto& r) {
    if constexpr (kind == Kind::LwPolyline) {
      // The vertices come inline; the first one resolves the polyline's
      // BYLAYER colour.
      if (code == 10) {
        long double x;
        if (!ParseDxfReal(value, x)) return false;
        ResolveByLayer(r.color, r.layer);
        AppendVertex(x);
        return true;
      }
      if (code == 20 || code == 30 || code == 42) return ApplyVertex(code, value);
    } else if constexpr (kind == Kind::Spline) {
      switch (code) {
        case 10: case 20: case 30: return ApplySplinePoint(r.control, code, value);
        case 11: case 21: case 31: return ApplySplinePoint(r.fit, code, value);
        case 40: return AppendReal(r.knots, value);
        case 41: return AppendReal(r.weights, value);
        default: break;
      }
    } else if constexpr (kind == Kind::Face) {
      if (code >= 10 && code <= 33 && code % 10 <= 3) {
        long double v;
        if (!ParseDxfReal(value, v)) return false;
        TAcadPoint& corner = r.pt[static_cast<std::size_t>(code % 10)];
        const int axis = code / 10;
        (axis == 1 ? corner.x : axis == 2 ? corner.y : corner.z) = v;
        if (code == 13) r.count = 4;
        return true;
      }
    }
    using Record = std::remove_reference_t<decltype(r)>;
    return ApplyField(kReadTable<Record>, r, code, value, text_);
  });
}

void DxfEntityDecoder::Complete(std::string_view value) {
  VisitRecord(open_, record_, [&](auto kind, auto& r) {
    if constexpr (kind == Kind::LwPolyline || kind == Kind::Point) {
      // LWPOLYLINE: resolved at its first vertex, if any; POINT: no colour.
    } else if constexpr (kind == Kind::Polyline) {
      ResolveByLayer(r.color, r.layer);
      if (value == "VERTEX") vertexMode_ = true;
    } else if constexpr (kind == Kind::Text) {
      if (r.str.empty()) texts_->pop_back();
      else ResolveByLayer(r.color, r.layer);
    } else {
      ResolveByLayer(r.color, r.layer);
    }
  });
  open_ = Kind::None;
  record_ = nullptr;
  embedded_ = false;
}

}  // namespace kavex
