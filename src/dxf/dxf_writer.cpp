#include "dxf/dxf_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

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

// The list a list writer builds, as bytes.
void AppendList(std::string& bytes, void (*write)(DxfLineList&)) {
  DxfLineList list;
  write(list);
  bytes += JoinLineList(list);
}

template <std::size_t N>
char* Copy(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + (N - 1);
}

// One coordinate pair: the group code line (five bytes: "%3d" and CR LF),
// the value and CR LF.
char* Coordinate(char* out, const char (&code)[6], double value) {
  out = Copy(out, code);
  out = FormatDxfReal(out, value);
  *out++ = '\r';
  *out++ = '\n';
  return out;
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

char* FormatDxfReal(char* out, double value) {
  if (std::isnan(value)) return Copy(out, "NAN");
  if (std::isinf(value)) return value < 0 ? Copy(out, "-INF") : Copy(out, "INF");
  if (value == 0) return Copy(out, "0");

  // The same 15 correctly rounded digits as above: [-]d.dddddddddddddde±x.
  char sci[kDxfRealChars];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const bool negative = sci[0] == '-';
  const char* s = sci + (negative ? 1 : 0);
  char digits[15];
  digits[0] = s[0];
  std::memcpy(digits + 1, s + 2, 14);
  const char* exp = s + 17;  // the exponent's sign
  int exp10 = 0;
  for (const char* c = exp + 1; c < res.ptr; ++c) exp10 = exp10 * 10 + (*c - '0');
  if (*exp == '-') exp10 = -exp10;
  int n = 15;
  while (n > 1 && digits[n - 1] == '0') --n;

  const int e = exp10 + 1;
  char* o = out;
  if (negative) *o++ = '-';
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      o = Copy(o, "0.");
      for (int k = 0; k < -e; ++k) *o++ = '0';
      std::memcpy(o, digits, static_cast<std::size_t>(n));
      o += n;
    } else if (e >= n) {
      std::memcpy(o, digits, static_cast<std::size_t>(n));
      o += n;
      for (int k = n; k < e; ++k) *o++ = '0';
    } else {
      std::memcpy(o, digits, static_cast<std::size_t>(e));
      o += e;
      *o++ = '.';
      std::memcpy(o, digits + e, static_cast<std::size_t>(n - e));
      o += n - e;
    }
  } else {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, static_cast<std::size_t>(n - 1));
      o += n - 1;
    }
    *o++ = 'E';
    o = std::to_chars(o, out + kDxfRealChars, e - 1).ptr;
  }
  return o;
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

void AppendDxfHeader(std::string& bytes) { AppendList(bytes, WriteDxfHeader); }
void AppendDxfLtypeTable(std::string& bytes) { AppendList(bytes, WriteDxfLtypeTable); }
void AppendDxfEntitiesStart(std::string& bytes) { AppendList(bytes, WriteDxfEntitiesStart); }
void AppendDxfEnd(std::string& bytes) { AppendList(bytes, WriteDxfEnd); }

void AppendDxfLine(std::string& bytes, const DxfPoint& p, const DxfPoint& q,
                   std::string_view layer, std::string_view linetype, int color) {
  bytes += "  0\r\nLINE\r\n  8\r\n";
  bytes += layer;
  bytes += "\r\n  6\r\n";
  bytes += linetype;
  bytes += "\r\n 62\r\n";
  // The colour and the six coordinates: built on the stack, appended once.
  char buf[16 + 16 + 6 * (5 + kDxfRealChars + 2)];
  char* o = std::to_chars(buf, buf + 16, color).ptr;
  o = Copy(o, "\r\n 48\r\n1.0\r\n");
  o = Coordinate(o, " 10\r\n", p.x);
  o = Coordinate(o, " 20\r\n", p.y);
  o = Coordinate(o, " 30\r\n", p.z);
  o = Coordinate(o, " 11\r\n", q.x);
  o = Coordinate(o, " 21\r\n", q.y);
  o = Coordinate(o, " 31\r\n", q.z);
  bytes.append(buf, o);
}

}  // namespace kavex
