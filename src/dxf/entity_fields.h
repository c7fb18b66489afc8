// The fields of every record type of the entity model, one row per field:
// its name, the group codes that fill it and how their values convert, and
// the value it starts with. One table per record type, read by
// - the reader, which builds its group code -> field lookup from it
//   (dxf_fields.h) and gives each new record its start values;
// - every listing of records by field (kavex-cli dump), in table order.
// A field no group code fills is a row too, without a code: those the
// decoder gives as a record starts (bname, ihand, mtflag), those it fills
// itself (a face's corners, a spline's lists) and those nothing fills,
// which stay zero (PenColor, PenStyle, layindex, convtype). A row
// written like
//   Row("color", &TAcadLineBlk::color).Int(62).Start(256)
// reads: the field "color" is filled from group 62 as an integer and starts
// at 256 (BYLAYER).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "dxf/entity_model.h"

namespace kavex {

// How the value of a group converts into its field.
enum class FieldConv : std::uint8_t {
  None,    // no group fills the field here
  Text,    // decoded string
  Upper,   // decoded string, upper-cased
  Append,  // decoded string appended to the field
  Int16,   // integer, low 16 bits
  Real,    // real rounded to a double
  Coord,   // real at extended precision into one axis of a point
};

// What a start value is given as: text for a string field, else a value
// of the field's own type.
template <class M>
struct FieldStart {
  using type = M;
};
template <>
struct FieldStart<std::string> {
  using type = std::string_view;
};
// A list starts empty: it has no start value to give.
struct NoStartValue {};
template <class T>
struct FieldStart<std::vector<T>> {
  using type = NoStartValue;
};

// One field of the record type R, of type M.
template <class R, class M>
struct FieldRow {
  using Record = R;
  using Member = M;

  std::string_view name;
  M R::*member = nullptr;
  FieldConv conv = FieldConv::None;
  // The groups that fill the field, -1 for none. A point's fill its x, y
  // and z in turn; any other field's each fill the whole field.
  std::array<std::int16_t, 3> codes{-1, -1, -1};
  typename FieldStart<M>::type start{};
  bool hasStart = false;  // false: the field starts zeroed

  constexpr FieldRow Text(int code) const requires std::same_as<M, std::string> {
    return Read(FieldConv::Text, code);
  }
  constexpr FieldRow Upper(int code) const requires std::same_as<M, std::string> {
    return Read(FieldConv::Upper, code);
  }
  // Every value of `code` or `also` appended, in file order.
  constexpr FieldRow Append(int code, int also = -1) const requires std::same_as<M, std::string> {
    return Read(FieldConv::Append, code, also);
  }
  // `also`, when given, fills the same field.
  constexpr FieldRow Int(int code, int also = -1) const requires std::same_as<M, SmallInt> {
    return Read(FieldConv::Int16, code, also);
  }
  constexpr FieldRow Real(int code, int also = -1) const requires std::same_as<M, double> {
    return Read(FieldConv::Real, code, also);
  }
  // Groups `code`, `code` + 10 and `code` + 20 into x, y and z.
  constexpr FieldRow Point(int code) const requires std::same_as<M, TAcadPoint> {
    return Read(FieldConv::Coord, code, code + 10, code + 20);
  }
  // Groups `x`, `y` and `z` into those axes; -1: that axis is not read.
  constexpr FieldRow Axes(int x, int y, int z) const requires std::same_as<M, TAcadPoint> {
    return Read(FieldConv::Coord, x, y, z);
  }
  constexpr FieldRow Start(typename FieldStart<M>::type value) const {
    FieldRow r = *this;
    r.start = value;
    r.hasStart = true;
    return r;
  }

 private:
  constexpr FieldRow Read(FieldConv how, int a, int b = -1, int c = -1) const {
    FieldRow r = *this;
    r.conv = how;
    r.codes = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
               static_cast<std::int16_t>(c)};
    return r;
  }
};

template <class R, class M>
constexpr FieldRow<R, M> Row(std::string_view name, M R::*member) {
  FieldRow<R, M> r;
  r.name = name;
  r.member = member;
  return r;
}

// Fields<R>::rows: the table of the record type R, a tuple of FieldRow.
template <class R>
struct Fields;

// The start values shared by most drawing objects.
inline constexpr std::string_view kLayerZero = "0";
inline constexpr std::string_view kByLayerLtype = "BYLAYER";
inline constexpr SmallInt kByLayerColor = 256;
inline constexpr TAcadPoint kUpExtrusion{0, 0, 1};

// The rows most drawing objects begin with: the owning block's name (given
// as the record starts), layer "0", line type BYLAYER, colour BYLAYER.
template <class R>
constexpr auto ObjectHeadRows() {
  return std::tuple(
      Row("bname", &R::bname),  // the owning block's name, given as the record starts
      Row("layer", &R::layer).Text(8).Start(kLayerZero),
      Row("ltype", &R::ltype).Upper(6).Start(kByLayerLtype),
      Row("color", &R::color).Int(62).Start(kByLayerColor));
}

// The rows lines, circles and arcs end with: the display fields nothing
// fills, paper space, the extrusion direction (0, 0, 1) and the thickness.
template <class R>
constexpr auto CurveTailRows() {
  return std::tuple(
      Row("PenColor", &R::PenColor),
      Row("PenStyle", &R::PenStyle),
      Row("code67", &R::code67).Int(67),
      Row("code210", &R::code210).Point(210).Start(kUpExtrusion),
      Row("layindex", &R::layindex),
      Row("atsumi", &R::atsumi).Real(39));
}

template <>
struct Fields<TLayer> {
  using R = TLayer;
  // A new row of the layer table: colour 7, flags 0, "CONTINUOUS", visible.
  static constexpr auto rows = std::tuple(
      Row("Name", &R::Name).Text(2),
      Row("color", &R::color).Int(62).Start(7),
      Row("code70", &R::code70).Int(70).Start(0),
      Row("ltype", &R::ltype).Upper(6).Start("CONTINUOUS"),
      Row("visible", &R::visible).Start(true),  // false only for the default layer of an empty table
      Row("Comment", &R::Comment));             // not filled
};

template <>
struct Fields<TViewTbl> {
  using R = TViewTbl;
  static constexpr auto rows = std::tuple(
      Row("name", &R::name).Text(2),
      Row("center", &R::center).Axes(10, 20, -1),  // a view centre is 2D: z stays 0
      Row("height", &R::height).Real(40),
      Row("width", &R::width).Real(41),
      Row("code70", &R::code70).Int(70));
};

// A block header starts all zeroed: its layer and line type stay empty
// when the file gives none.
template <>
struct Fields<TBlockBlk> {
  using R = TBlockBlk;
  static constexpr auto rows = std::tuple(
      Row("name", &R::name).Text(2),
      Row("layer", &R::layer).Text(8),
      Row("ltype", &R::ltype).Upper(6),
      Row("base", &R::base).Point(10),
      Row("layindex", &R::layindex));
};

template <>
struct Fields<TAcadLineBlk> {
  using R = TAcadLineBlk;
  static constexpr auto rows = std::tuple_cat(
      ObjectHeadRows<R>(),
      std::tuple(Row("st", &R::st).Point(10), Row("ed", &R::ed).Point(11)),
      CurveTailRows<R>(),
      std::tuple(Row("convtype", &R::convtype)));
};

template <>
struct Fields<TCircleBlk> {
  using R = TCircleBlk;
  static constexpr auto rows = std::tuple_cat(
      ObjectHeadRows<R>(),
      std::tuple(Row("center", &R::center).Point(10), Row("hankei", &R::hankei).Real(40)),
      CurveTailRows<R>());
};

template <>
struct Fields<TArcBlk> {
  using R = TArcBlk;
  static constexpr auto rows = std::tuple_cat(
      ObjectHeadRows<R>(),
      std::tuple(Row("center", &R::center).Point(10), Row("hankei", &R::hankei).Real(40),
                 Row("st", &R::st).Real(50), Row("ed", &R::ed).Real(51)),
      CurveTailRows<R>());
};

// INSERT and MINSERT alike; an INSERT is a grid of one column and one row.
template <>
struct Fields<TInsertBlk> {
  using R = TInsertBlk;
  static constexpr auto rows = std::tuple(
      Row("bname", &R::bname),  // the owning block's name, given as the record starts
      Row("name", &R::name).Text(2),
      Row("layer", &R::layer).Text(8).Start(kLayerZero),
      Row("ltype", &R::ltype).Upper(6).Start(kByLayerLtype),
      Row("base", &R::base).Point(10),
      Row("scale", &R::scale).Axes(41, 42, 43).Start(TAcadPoint{1, 1, 1}),
      Row("color", &R::color).Int(62).Start(kByLayerColor),
      Row("rotate", &R::rotate).Real(50),
      Row("code66", &R::code66).Int(66),
      Row("PenColor", &R::PenColor),
      Row("PenStyle", &R::PenStyle),
      Row("code67", &R::code67).Int(67),
      Row("code210", &R::code210).Point(210).Start(kUpExtrusion),
      Row("layindex", &R::layindex),
      Row("code70", &R::code70).Int(70).Start(1),  // columns
      Row("code71", &R::code71).Int(71).Start(1),  // rows
      Row("code44", &R::code44).Real(44),          // column spacing
      Row("code45", &R::code45).Real(45));         // row spacing
};

// LWPOLYLINE and POLYLINE alike.
template <>
struct Fields<TLwpBlk> {
  using R = TLwpBlk;
  // Neither form's own point (10, 20, 30) is kept as a point: for an
  // LWPOLYLINE those groups are its vertices, taken by the decoder before
  // this table is asked; a POLYLINE's is its elevation as (0, 0, z), and
  // its 30 fills Koudo as an LWPOLYLINE's 38 does.
  static constexpr auto rows = std::tuple(
      Row("bname", &R::bname),  // the owning block's name, given as the record starts
      Row("layer", &R::layer).Text(8).Start(kLayerZero),
      Row("ltype", &R::ltype).Upper(6).Start(kByLayerLtype),
      Row("ihand", &R::ihand),  // its index in its list, given as the record starts
      Row("color", &R::color).Int(62).Start(kByLayerColor),
      Row("code67", &R::code67).Int(67),
      Row("code70", &R::code70).Int(70),
      Row("code71", &R::code71).Int(71),
      Row("code72", &R::code72).Int(72),
      Row("code73", &R::code73).Int(73),
      Row("code74", &R::code74).Int(74),
      Row("code75", &R::code75).Int(75),
      Row("code210", &R::code210).Point(210).Start(kUpExtrusion),
      Row("PenColor", &R::PenColor),
      Row("PenStyle", &R::PenStyle),
      Row("layindex", &R::layindex),
      Row("atsumi", &R::atsumi).Real(39),
      Row("Koudo", &R::Koudo).Real(38, 30));
};

// A polyline vertex: groups 10, 20, 30 and 42 of an LWPOLYLINE or of a
// VERTEX, and a VERTEX's 70, read by the decoder's vertex code, not through
// a table (group 10 starts the next vertex of an LWPOLYLINE; each VERTEX
// object is one vertex).
template <>
struct Fields<TLwpEle> {
  using R = TLwpEle;
  static constexpr auto rows = std::tuple(
      Row("ihand", &R::ihand),  // the owning polyline's
      Row("code10", &R::code10),
      Row("code42", &R::code42),
      Row("code70", &R::code70));
};

// TEXT, ATTRIB and MTEXT alike.
template <>
struct Fields<TTextBlk> {
  using R = TTextBlk;
  static constexpr auto rows = std::tuple(
      Row("bname", &R::bname),  // the owning block's name, given as the record starts
      Row("layer", &R::layer).Text(8),  // starts empty, not "0": the one kind that does
      Row("color", &R::color).Int(62).Start(kByLayerColor),
      Row("pt10", &R::pt10).Point(10),
      Row("pt11", &R::pt11).Point(11),
      Row("code40", &R::code40).Real(40),
      Row("code41", &R::code41).Real(41).Start(1),
      Row("code50", &R::code50).Real(50),
      Row("code72", &R::code72).Int(72),
      // ATTRIB writes its vertical alignment in 74, TEXT in 73.
      Row("code73", &R::code73).Int(73, 74),
      Row("code70", &R::code70).Int(70),
      Row("code71", &R::code71).Int(71),
      Row("str", &R::str).Append(1, 3),  // MTEXT's pieces (3) and its end (1), in file order
      Row("mtflag", &R::mtflag),  // an MTEXT: given as the record starts
      Row("PenColor", &R::PenColor),
      Row("code67", &R::code67).Int(67),
      // Not read: a text keeps the start direction whatever its groups
      // 210, 220, 230 say.
      Row("code210", &R::code210).Start(kUpExtrusion),
      Row("layindex", &R::layindex));
};

template <>
struct Fields<TFaceBlk> {
  using R = TFaceBlk;
  static constexpr auto rows = std::tuple(
      Row("bname", &R::bname),  // not filled: faces are read from ENTITIES only
      Row("layer", &R::layer).Text(8).Start(kLayerZero),
      Row("ltype", &R::ltype).Upper(6).Start(kByLayerLtype),
      Row("color", &R::color).Int(62).Start(kByLayerColor),
      // The corners, groups 10..13 / 20..23 / 30..33: read by the decoder
      // before this table is asked, as group 13 also sets count.
      Row("pt", &R::pt),
      Row("PenColor", &R::PenColor),
      Row("PenStyle", &R::PenStyle),
      Row("code67", &R::code67).Int(67),
      Row("code70", &R::code70).Int(70),
      Row("count", &R::count).Start(3),  // 4 once group 13 has been read
      Row("layindex", &R::layindex));
};

template <>
struct Fields<TEllipseBlk> {
  using R = TEllipseBlk;
  static constexpr auto rows = std::tuple_cat(
      ObjectHeadRows<R>(),
      std::tuple(Row("center", &R::center).Point(10), Row("endpoint", &R::endpoint).Point(11),
                 Row("henpei", &R::henpei).Real(40), Row("kaisi", &R::kaisi).Real(41),
                 Row("owari", &R::owari).Real(42),
                 Row("code210", &R::code210).Point(210).Start(kUpExtrusion),
                 Row("layindex", &R::layindex)));
};

// The lists (groups 10/20/30 and 11/21/31 start and fill a control or a
// fit point, 40 and 41 append a knot or a weight) are filled by the
// decoder, not through this table. The tolerances (42, 43, 44) and the
// counts (72, 73, 74) are not kept: the lists give the counts.
template <>
struct Fields<TSplineBlk> {
  using R = TSplineBlk;
  static constexpr auto rows = std::tuple_cat(
      ObjectHeadRows<R>(),
      std::tuple(Row("code70", &R::code70).Int(70),
                 Row("code71", &R::code71).Int(71),
                 Row("knots", &R::knots),
                 Row("weights", &R::weights),
                 Row("control", &R::control),
                 Row("fit", &R::fit),
                 Row("startTangent", &R::startTangent).Point(12),
                 Row("endTangent", &R::endTangent).Point(13),
                 Row("code210", &R::code210).Point(210).Start(kUpExtrusion),
                 Row("code67", &R::code67).Int(67),
                 Row("layindex", &R::layindex)));
};

template <>
struct Fields<TPointEnt> {
  using R = TPointEnt;
  static constexpr auto rows = std::tuple(
      Row("layer", &R::layer).Text(8).Start(kLayerZero),
      Row("pt", &R::pt).Point(10));
};

// Calls f(name, field) for every field of `record`, in table order.
template <class R, class F>
void ForEachField(R& record, F&& f) {
  using Plain = std::remove_const_t<R>;
  std::apply([&](const auto&... row) { (f(row.name, record.*(row.member)), ...); },
             Fields<Plain>::rows);
}

namespace field_detail {

template <class R, std::size_t I>
void SetStart(R& record) {
  constexpr const auto& row = std::get<I>(Fields<R>::rows);
  if constexpr (!row.hasStart) {
    return;
  } else if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(row)>::Member,
                                      std::string>) {
    // Empty in a new record: appended rather than assigned, which lets
    // GCC 12 see no overlap where none can be (-Wrestrict).
    (record.*(row.member)).append(row.start.data(), row.start.size());
  } else {
    record.*(row.member) = row.start;
  }
}

// The number of data members of the aggregate R: the most initialisers
// R{...} takes.
struct AnyValue {
  template <class U>
  constexpr operator U() const;
};
template <class R, class... A>
constexpr std::size_t MemberCount() {
  if constexpr (requires { R{A{}..., AnyValue{}}; }) {
    return MemberCount<R, A..., AnyValue>();
  } else {
    return sizeof...(A);
  }
}

}  // namespace field_detail

// Gives the fields of `record`, a new (zeroed) record, their start values.
template <class R>
void SetStartValues(R& record) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (field_detail::SetStart<R, I>(record), ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(Fields<R>::rows)>>());
}

// Every member of a record type has its row.
template <class R>
constexpr bool kEveryMemberHasARow =
    field_detail::MemberCount<R>() == std::tuple_size_v<decltype(Fields<R>::rows)>;

static_assert(kEveryMemberHasARow<TLayer>);
static_assert(kEveryMemberHasARow<TViewTbl>);
static_assert(kEveryMemberHasARow<TBlockBlk>);
static_assert(kEveryMemberHasARow<TAcadLineBlk>);
static_assert(kEveryMemberHasARow<TCircleBlk>);
static_assert(kEveryMemberHasARow<TArcBlk>);
static_assert(kEveryMemberHasARow<TInsertBlk>);
static_assert(kEveryMemberHasARow<TLwpBlk>);
static_assert(kEveryMemberHasARow<TLwpEle>);
static_assert(kEveryMemberHasARow<TTextBlk>);
static_assert(kEveryMemberHasARow<TFaceBlk>);
static_assert(kEveryMemberHasARow<TEllipseBlk>);
static_assert(kEveryMemberHasARow<TSplineBlk>);
static_assert(kEveryMemberHasARow<TPointEnt>);

}  // namespace kavex
