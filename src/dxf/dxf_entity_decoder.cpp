#include "dxf/dxf_entity_decoder.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "dxf/dxf_fields.h"

namespace kavex {

namespace {

using namespace dxf_fields;

using L = TAcadLineBlk;
constexpr auto kLineFields = Table<L>(
    Str(8, &L::layer), Upper(6, &L::ltype), Point(10, &L::st), Point(11, &L::ed),
    Real(39, &L::atsumi), Int(62, &L::color), Int(67, &L::code67), Extrusion(&L::code210));

using C = TCircleBlk;
constexpr auto kCircleFields = Table<C>(
    Str(8, &C::layer), Upper(6, &C::ltype), Point(10, &C::center), Real(40, &C::hankei),
    Real(39, &C::atsumi), Int(62, &C::color), Int(67, &C::code67), Extrusion(&C::code210));

using A = TArcBlk;
constexpr auto kArcFields = Table<A>(
    Str(8, &A::layer), Upper(6, &A::ltype), Point(10, &A::center), Real(40, &A::hankei),
    Real(39, &A::atsumi), Real(50, &A::st), Real(51, &A::ed), Int(62, &A::color),
    Int(67, &A::code67), Extrusion(&A::code210));

// The header groups of both polyline forms. LWPOLYLINE vertices (10, 20,
// 30, 42) are read before the table is asked; a POLYLINE's own point (10,
// 20, 30) is not read at all.
using P = TLwpBlk;
constexpr auto kPolylineFields = Table<P>(
    Str(8, &P::layer), Upper(6, &P::ltype), Real(38, &P::Koudo), Real(39, &P::atsumi),
    Int(62, &P::color), Int(67, &P::code67), Int(70, &P::code70), Int(71, &P::code71),
    Int(72, &P::code72), Int(73, &P::code73), Int(74, &P::code74), Extrusion(&P::code210));

using X = TTextBlk;
constexpr auto kTextFields = Table<X>(
    Str(8, &X::layer), Append(1, &X::str), Append(3, &X::str), Point(10, &X::pt10),
    Point(11, &X::pt11), Real(40, &X::code40), Real(41, &X::code41), Real(50, &X::code50),
    Int(62, &X::color), Int(67, &X::code67), Int(70, &X::code70), Int(71, &X::code71),
    Int(72, &X::code72), Int(73, &X::code73), Int(74, &X::code73));

using I = TInsertBlk;
constexpr auto kInsertFields = Table<I>(
    Str(8, &I::layer), Str(2, &I::name), Upper(6, &I::ltype), Point(10, &I::base),
    Axis(41, &I::scale, &TAcadPoint::x), Axis(42, &I::scale, &TAcadPoint::y),
    Axis(43, &I::scale, &TAcadPoint::z), Real(50, &I::rotate), Int(62, &I::color),
    Int(66, &I::code66), Int(67, &I::code67));

// The corners (10..13, 20..23, 30..33) are read before the table is asked.
using F = TFaceBlk;
constexpr auto kFaceFields = Table<F>(
    Str(8, &F::layer), Upper(6, &F::ltype), Int(62, &F::color), Int(67, &F::code67),
    Int(70, &F::code70));

using E = TEllipseBlk;
constexpr auto kEllipseFields = Table<E>(
    Str(8, &E::layer), Upper(6, &E::ltype), Point(10, &E::center), Point(11, &E::endpoint),
    Real(40, &E::henpei), Real(41, &E::kaisi), Real(42, &E::owari), Int(62, &E::color),
    Extrusion(&E::code210));

using T = TPointEnt;
constexpr auto kPointFields = Table<T>(Str(8, &T::layer), Point(10, &T::pt));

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
      if (entities && v == "INSERT") return Kind::Insert;
      if (entities && v == "3DFACE") return Kind::Face;
      break;
    case 7:
      if (v == "ELLIPSE") return Kind::Ellipse;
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

// Texts are the one kind whose layer starts empty, not "0"; INSERT the one
// whose extrusion direction is not read and stays (0, 0, 0).
template <class R>
constexpr bool kLayerStartsEmpty = std::is_same_v<R, TTextBlk>;
template <class R>
constexpr bool kExtrusionUnread = std::is_same_v<R, TInsertBlk>;

// A start value of a string field of a new (zeroed) record.
inline void SetStart(std::string& field, std::string_view value) {
  field.append(value.data(), value.size());
}

// Appends a new record to `list` with the start values all kinds share,
// where the record has the field: the owning block's name `bname` (empty
// for the ENTITIES section), layer "0", line type "BYLAYER", colour 256
// (BYLAYER) and extrusion direction (0, 0, 1).
template <class R>
R& Begin(std::vector<R>& list, const DxfListSizer& sizer, std::string_view bname) {
  R& r = AppendRecord(list, sizer);
  if constexpr (requires { r.bname; }) {
    if (!bname.empty()) SetStart(r.bname, bname);
  }
  if constexpr (!kLayerStartsEmpty<R>) SetStart(r.layer, "0");
  if constexpr (requires { r.ltype; }) SetStart(r.ltype, "BYLAYER");
  if constexpr (requires { r.color; }) r.color = 256;
  if constexpr (requires { r.code210; } && !kExtrusionUnread<R>) r.code210 = TAcadPoint{0, 0, 1};
  return r;
}

// The group table of each record type.
constexpr const auto& FieldsOf(const TAcadLineBlk&) { return kLineFields; }
constexpr const auto& FieldsOf(const TCircleBlk&) { return kCircleFields; }
constexpr const auto& FieldsOf(const TArcBlk&) { return kArcFields; }
constexpr const auto& FieldsOf(const TLwpBlk&) { return kPolylineFields; }
constexpr const auto& FieldsOf(const TTextBlk&) { return kTextFields; }
constexpr const auto& FieldsOf(const TInsertBlk&) { return kInsertFields; }
constexpr const auto& FieldsOf(const TFaceBlk&) { return kFaceFields; }
constexpr const auto& FieldsOf(const TEllipseBlk&) { return kEllipseFields; }
constexpr const auto& FieldsOf(const TPointEnt&) { return kPointFields; }

template <Kind K>
using KindTag = std::integral_constant<Kind, K>;

// Calls f(KindTag<kind>, record) with the open record `record` as the type
// its `kind` names; with no record open, returns a value-initialised result
// without calling f. Inlined, so that Apply is one switch as if written out
// per kind.
template <class F>
[[gnu::always_inline]] inline auto VisitRecord(Kind kind, void* record, F&& f) {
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
    case Kind::Point: return f(KindTag<Kind::Point>(), *static_cast<TPointEnt*>(record));
    case Kind::None: break;
  }
  return Result();
}

}  // namespace

bool DxfEntityDecoder::DecodePair(std::int32_t code, std::string_view value,
                                  DxfDestination destination, std::string_view blockName) {
  if (open_ != Kind::None) {
    if (code != 0) return Apply(code, value);
    Complete(value);
  }
  if (vertexMode_) {
    if (code != 0) return ApplyVertex(code, value);
    if (value == "VERTEX") return true;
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
      r.code41 = 1;
      r.mtflag = value == "MTEXT";
      texts_ = &list;
      record_ = &r;
      break;
    }
    case Kind::Insert: {  // ENTITIES only
      TInsertBlk& r = Begin(m.EntInserts, sizer_, bname);
      r.scale = TAcadPoint{1, 1, 1};
      record_ = &r;
      break;
    }
    case Kind::Face: {  // ENTITIES only
      TFaceBlk& r = Begin(m.EntFaces, sizer_, bname);
      r.count = 3;
      record_ = &r;
      break;
    }
    case Kind::Ellipse:
      record_ = &Begin(block ? m.BlockEllipses : m.EntEllipses, sizer_, bname);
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
  if (code != 10 && code != 20 && code != 30 && code != 42) return true;
  long double v;
  if (!ParseDxfReal(value, v)) return false;
  if (code == 42) {
    double bulge;  // a 64-bit field
    if (!RoundToDouble(v, bulge)) return false;
    if (vertex_ != nullptr) vertex_->code42 = bulge;
  } else if (code == 10) {
    AppendVertex(v);
  } else if (vertex_ != nullptr) {
    (code == 20 ? vertex_->code10.y : vertex_->code10.z) = v;
  }
  return true;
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
    return ApplyField(FieldsOf(r), r, code, value, text_);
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
}

}  // namespace kavex
