// Group-code tables: which group code of a DXF object fills which field of
// its record, and how its value converts. Each record type's table is built
// at compile time from its field rows (entity_fields.h) into a slot per
// group code; ApplyField applies one pair through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "dxf/dxf_values.h"
#include "dxf/entity_fields.h"
#include "dxf/entity_model.h"

namespace kavex::dxf_fields {

// Group codes at or above this are read by no table.
constexpr std::int32_t kCodeLimit = 240;

using Conv = FieldConv;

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

// The number of group codes the rows of T read.
template <class T>
constexpr std::size_t CodeCount() {
  return std::apply(
      [](const auto&... row) {
        std::size_t n = 0;
        for (const auto* r : {&row.codes...}) {
          for (const std::int16_t code : *r) n += code >= 0 ? 1 : 0;
        }
        return n;
      },
      Fields<T>::rows);
}

// Appends the rules of one row: one per group code it reads.
template <class T, class M>
constexpr void AddRules(FieldRule<T>* out, std::size_t& n, const FieldRow<T, M>& row) {
  for (std::size_t k = 0; k < row.codes.size(); ++k) {
    if (row.codes[k] < 0) continue;
    FieldRule<T> r;
    r.code = row.codes[k];
    r.conv = row.conv;
    if constexpr (std::is_same_v<M, std::string>) {
      r.text = row.member;
    } else if constexpr (std::is_same_v<M, SmallInt>) {
      r.int16 = row.member;
    } else if constexpr (std::is_same_v<M, double>) {
      r.real = row.member;
    } else if constexpr (std::is_same_v<M, TAcadPoint>) {
      r.point = row.member;
      r.axis = k == 0 ? &TAcadPoint::x : k == 1 ? &TAcadPoint::y : &TAcadPoint::z;
    }
    out[n++] = r;
  }
}

// A group code that two rows claim, or one beyond kCodeLimit: not a
// constant expression, so the table does not compile.
inline void BadGroupCode() {}

template <class T>
constexpr auto MakeTable() {
  constexpr std::size_t kRules = CodeCount<T>();
  FieldTable<T, kRules> table;
  std::size_t n = 0;
  std::apply([&](const auto&... row) { (AddRules<T>(table.rules.data(), n, row), ...); },
             Fields<T>::rows);
  for (std::size_t i = 0; i < kRules; ++i) {
    const std::int16_t code = table.rules[i].code;
    if (code >= kCodeLimit || table.slot[static_cast<std::size_t>(code)] != 0) BadGroupCode();
    table.slot[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}

// The group table of the record type T.
template <class T>
inline constexpr auto kReadTable = MakeTable<T>();

// Fills the field `code` names in `table` from `value`. True for a group
// the table does not read; false when a value that must be an integer or a
// real is not one (a read error), leaving the field as it was.
template <class R, std::size_t N>
inline bool ApplyField(const FieldTable<R, N>& table, R& record, std::int32_t code,
                       std::string_view value, const DxfTextDecoder& text) {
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
    case Conv::None:  // a row without a group code makes no rule
      break;
  }
  return true;
}

}  // namespace kavex::dxf_fields
