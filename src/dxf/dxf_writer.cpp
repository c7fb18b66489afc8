#include "dxf/dxf_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>


namespace kavex {
namespace {

// A group code right-aligned in three characters, then its value.
void Pair(DxfLineList& list, int code, std::string_view value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", code);
  std::string item(buf);
  item += "\r\n";
  item += value;
  list.push_back(std::move(item));
}

// The integer values of the linetype table: right-aligned in six characters.
std::string Int6(int v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%6d", v);
  return buf;
}

}  // namespace

std::string FormatDxfReal(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  // 15 significant digits, correctly rounded from the extended value:
  // d.dddddddddddddde±x.
  char sci[64];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const std::string_view text(sci, res.ptr - sci);
  const bool negative = text.front() == '-';
  std::string digits;
  std::size_t i = negative ? 1 : 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  int exp10 = 0;
  std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exp10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // As 0.d1d2... x 10^e, e is one more than the scientific exponent.
  const int e = exp10 + 1;
  std::string out;
  if (negative) out += '-';
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-e), '0');
      out += digits;
    } else if (static_cast<std::size_t>(e) >= digits.size()) {
      out += digits;
      out.append(static_cast<std::size_t>(e) - digits.size(), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(e));
      out += '.';
      out.append(digits, static_cast<std::size_t>(e));
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(e - 1);
  }
  return out;
}

void WriteDxfHeader(DxfLineList& list) {
  list.clear();
  Pair(list, 0, "SECTION");
  Pair(list, 2, "HEADER");
  Pair(list, 9, "$ACADVER");
  Pair(list, 1, "AC1009");
  Pair(list, 9, "$CELTYPE");
  Pair(list, 6, "BYLAYER");
  Pair(list, 9, "$CECOLOR");
  Pair(list, 62, "256");
  Pair(list, 0, "ENDSEC");
  Pair(list, 0, "SECTION");
  Pair(list, 2, "TABLES");
}

void WriteDxfLtypeTable(DxfLineList& list) {
  Pair(list, 0, "TABLE");
  Pair(list, 2, "LTYPE");
  Pair(list, 70, Int6(2));
  Pair(list, 0, "LTYPE");
  Pair(list, 2, "CONTINUOUS");
  Pair(list, 70, Int6(0));
  Pair(list, 3, "Solid line");
  Pair(list, 72, Int6(65));
  Pair(list, 73, Int6(0));
  Pair(list, 40, "0.0");
  Pair(list, 0, "ENDTAB");
}

void WriteDxfEntitiesStart(DxfLineList& list) {
  Pair(list, 0, "ENDSEC");
  Pair(list, 0, "SECTION");
  Pair(list, 2, "ENTITIES");
}

void WriteDxfLine(DxfLineList& list, const TAcadPoint& p, const TAcadPoint& q,
                  std::string_view layer, std::string_view linetype, int color) {
  Pair(list, 0, "LINE");
  Pair(list, 8, layer);
  Pair(list, 6, linetype);
  Pair(list, 62, std::to_string(color));
  Pair(list, 48, "1.0");
  Pair(list, 10, FormatDxfReal(p.x));
  Pair(list, 20, FormatDxfReal(p.y));
  Pair(list, 30, FormatDxfReal(p.z));
  Pair(list, 11, FormatDxfReal(q.x));
  Pair(list, 21, FormatDxfReal(q.y));
  Pair(list, 31, FormatDxfReal(q.z));
}

void WriteDxfEnd(DxfLineList& list) {
  Pair(list, 0, "ENDSEC");
  Pair(list, 0, "EOF");
}

}  // namespace kavex
