// Group-code tables: which group code of a DXF object fills which field of
// its record, and how its value converts. A table is built at compile time
// from rules such as Str(8, &TAcadLineBlk::layer) or Point(10, &TAcadLineBlk::st);
// ApplyField applies one pair through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "dxf/dxf_values.h"
#include "dxf/entity_model.h"

namespace kavex::dxf_fields {

// Group codes at or above this are read by no table.
constexpr std::int32_t kCodeLimit = 240;

enum class Conv : std::uint8_t {
  Text,    // decoded string
  Upper,   // decoded string, upper-cased
  Append,  // decoded string appended to the field
  Int16,   // integer, low 16 bits
  Real,    // real rounded to a double
  Coord,   // real at extended precision into one axis of a point
};

// One group code and the field it fills.
template <class T>
struct FieldRule {
  std::int16_t code = 0;
  Conv conv = Conv::Text;
  std::string T::*text = nullptr;
  SmallInt T::*int16 = nullptr;
  double T::*real = nullptr;
  TAcadPoint T::*point = nullptr;
  long double TAcadPoint::*axis = nullptr;
};

template <class T>
constexpr FieldRule<T> Str(int code, std::string T::*field) {
  FieldRule<T> r;
  r.code = static_cast<std::int16_t>(code);
  r.conv = Conv::Text;
  r.text = field;
  return r;
}
template <class T>
constexpr FieldRule<T> Upper(int code, std::string T::*field) {
  FieldRule<T> r = Str(code, field);
  r.conv = Conv::Upper;
  return r;
}
template <class T>
constexpr FieldRule<T> Append(int code, std::string T::*field) {
  FieldRule<T> r = Str(code, field);
  r.conv = Conv::Append;
  return r;
}
template <class T>
constexpr FieldRule<T> Int(int code, SmallInt T::*field) {
  FieldRule<T> r;
  r.code = static_cast<std::int16_t>(code);
  r.conv = Conv::Int16;
  r.int16 = field;
  return r;
}
template <class T>
constexpr FieldRule<T> Real(int code, double T::*field) {
  FieldRule<T> r;
  r.code = static_cast<std::int16_t>(code);
  r.conv = Conv::Real;
  r.real = field;
  return r;
}
template <class T>
constexpr FieldRule<T> Axis(int code, TAcadPoint T::*point, long double TAcadPoint::*axis) {
  FieldRule<T> r;
  r.code = static_cast<std::int16_t>(code);
  r.conv = Conv::Coord;
  r.point = point;
  r.axis = axis;
  return r;
}
// Groups `code`, `code` + 10 and `code` + 20 into x, y and z of a point.
template <class T>
constexpr std::array<FieldRule<T>, 3> Point(int code, TAcadPoint T::*point) {
  return {Axis(code, point, &TAcadPoint::x), Axis(code + 10, point, &TAcadPoint::y),
          Axis(code + 20, point, &TAcadPoint::z)};
}
// The extrusion direction, groups 210, 220, 230.
template <class T>
constexpr std::array<FieldRule<T>, 3> Extrusion(TAcadPoint T::*point) {
  return {Axis(210, point, &TAcadPoint::x), Axis(220, point, &TAcadPoint::y),
          Axis(230, point, &TAcadPoint::z)};
}

// The group code -> field table of one kind of object.
template <class T, std::size_t N>
struct FieldTable {
  std::array<std::uint8_t, kCodeLimit> slot{};  // rule index + 1; 0: not read
  std::array<FieldRule<T>, N> rules{};

  const FieldRule<T>* Find(std::int32_t code) const {
    if (code < 0 || code >= kCodeLimit) return nullptr;
    const std::uint8_t s = slot[static_cast<std::size_t>(code)];
    return s == 0 ? nullptr : &rules[s - 1u];
  }
};

template <class T>
constexpr void Collect(FieldRule<T>* out, std::size_t& n, const FieldRule<T>& r) {
  out[n++] = r;
}
template <class T, std::size_t M>
constexpr void Collect(FieldRule<T>* out, std::size_t& n, const std::array<FieldRule<T>, M>& rs) {
  for (const auto& r : rs) out[n++] = r;
}
// How many rules a part of a table holds: one, or a point's three.
template <class Part>
struct RuleCount : std::integral_constant<std::size_t, 1> {};
template <class R, std::size_t M>
struct RuleCount<std::array<R, M>> : std::integral_constant<std::size_t, M> {};

template <class T, std::size_t N, class... Parts>
constexpr FieldTable<T, N> MakeTable(const Parts&... parts) {
  FieldTable<T, N> table;
  std::size_t n = 0;
  (Collect<T>(table.rules.data(), n, parts), ...);
  for (std::size_t i = 0; i < N; ++i) {
    table.slot[static_cast<std::size_t>(table.rules[i].code)] = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}

template <class T, class... Parts>
constexpr auto Table(const Parts&... parts) {
  return MakeTable<T, (std::size_t{0} + ... + RuleCount<Parts>::value)>(parts...);
}

// Fills the field `code` names in `table` from `value`. True for a group
// the table does not read; false when a value that must be an integer or a
// real is not one (a read error), leaving the field as it was. Always
// inlined: most pairs of a file go through it.
template <class R, std::size_t N>
[[gnu::always_inline]] inline bool ApplyField(const FieldTable<R, N>& table, R& record,
                                              std::int32_t code, std::string_view value,
                                              const DxfTextDecoder& text) {
  const FieldRule<R>* rule = table.Find(code);
  if (rule == nullptr) return true;  // a group this kind does not keep
  switch (rule->conv) {
    case Conv::Text:
      text.Assign(record.*(rule->text), value);
      return true;
    case Conv::Upper:
      text.AssignUpper(record.*(rule->text), value);
      return true;
    case Conv::Append:
      text.Append(record.*(rule->text), value);
      return true;
    case Conv::Int16: {
      std::int32_t v;
      if (!ParseDxfInteger(value, v)) return false;
      record.*(rule->int16) = Low16(v);
      return true;
    }
    case Conv::Real: {
      double v;
      if (!ParseDxfDouble(value, v)) return false;
      record.*(rule->real) = v;
      return true;
    }
    case Conv::Coord: {
      long double v;
      if (!ParseDxfReal(value, v)) return false;
      (record.*(rule->point)).*(rule->axis) = v;
      return true;
    }
  }
  return true;
}

}  // namespace kavex::dxf_fields
