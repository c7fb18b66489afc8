#include "dxf/dxf_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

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
// the value (written by `format`) and CR LF.
char* Coordinate(char* out, const char (&code)[6], double value,
                 char* (*format)(char*, double) = FormatDxfReal) {
  out = Copy(out, code);
  out = format(out, value);
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

// The 15 significant digits of `value` (d.dddddddddddddd × 10^exp10) as
// to_chars writes them with precision 14: correctly rounded from the exact
// binary value, exact halves to the even digit.
void ScientificDigits(double value, char* digits, int& exp10) {
  char sci[kDxfRealChars];  // [-]d.dddddddddddddde±x
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const char* s = sci + (sci[0] == '-' ? 1 : 0);
  digits[0] = s[0];
  std::memcpy(digits + 1, s + 2, 14);
  const char* exp = s + 17;  // the exponent's sign
  exp10 = 0;
  for (const char* c = exp + 1; c < res.ptr; ++c) exp10 = exp10 * 10 + (*c - '0');
  if (*exp == '-') exp10 = -exp10;
}

__extension__ typedef unsigned __int128 Uint128;

// 5^0 .. 5^27, all below 2^63.
constexpr auto kPow5 = [] {
  std::array<std::uint64_t, 28> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

constexpr std::uint64_t kE14 = 100'000'000'000'000ull;
constexpr std::uint64_t kE15 = 10 * kE14;

constexpr auto kTwoDigits = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The `count` decimal digits of v, with leading zeros.
void WriteDigits(char* out, std::uint32_t v, int count) {
  for (int i = count; i >= 2; i -= 2) {
    std::memcpy(out + i - 2, &kTwoDigits[2 * (v % 100)], 2);
    v /= 100;
  }
  if (count % 2 == 1) out[0] = static_cast<char>('0' + v);
}

// The same digits for a positive `value` from about 1e-13 to 1e15 (what
// drawings hold) by exact integer arithmetic, in about half the time of
// to_chars with a precision; false for any other value.
//
// value = m × 2^e2 exactly. With k chosen so that value × 10^k has 15 or 16
// digits before the point, value × 10^k = m × 5^k / 2^-(e2 + k): a 128-bit
// product shifted right, whose floor t and remainder give the rounding
// exactly. (Over this range the shift is always to the right.)
bool ExactDigits(double value, char* digits, int& exp10) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>(bits >> 52 & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormal, INF, NAN
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const int e2 = biased - 1075;
  // 2^(52 + e2) <= value < 2^(53 + e2): the decimal exponent is `low` or
  // low + 1 (78913 / 2^18 is log10(2) to well within what this needs; a
  // wrong guess would only show as t out of range below).
  const int low = (52 + e2) * 78913 >> 18;
  const int k = 14 - low;
  if (k < 0 || k > 27) return false;
  const Uint128 n = Uint128{m} * kPow5[static_cast<std::size_t>(k)];
  const int shift = -(e2 + k);
  if (shift <= 0 || shift >= 120) return false;
  const Uint128 t = n >> shift;
  const Uint128 rest = n - (t << shift);  // t's fraction is rest / 2^shift
  const Uint128 half = Uint128{1} << (shift - 1);
  if (t < kE14 || t >= 10 * Uint128{kE15}) return false;

  std::uint64_t q = 0;
  bool up = false;
  bool tie = false;
  exp10 = 14 - k;
  if (t >= kE15) {
    // 16 digits: the 16th and the fraction decide.
    q = static_cast<std::uint64_t>(t / 10);
    const auto d = static_cast<int>(t % 10);
    up = d > 5 || (d == 5 && rest != 0);
    tie = d == 5 && rest == 0;
    ++exp10;
  } else {
    q = static_cast<std::uint64_t>(t);
    up = rest > half;
    tie = rest == half;
  }
  if (up || (tie && q % 2 == 1)) {
    if (++q == kE15) {
      q = kE14;
      ++exp10;
    }
  }
  // Two halves, two digits at a time: the divisions of one half do not
  // wait for the other's.
  WriteDigits(digits, static_cast<std::uint32_t>(q / 100'000'000), 7);
  WriteDigits(digits + 7, static_cast<std::uint32_t>(q % 100'000'000), 8);
  return true;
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

  const bool negative = std::signbit(value);
  char digits[15];
  int exp10 = 0;
  if (!ExactDigits(std::fabs(value), digits, exp10)) ScientificDigits(value, digits, exp10);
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

namespace {

void AppendLine(std::string& bytes, const Vec3& p, const Vec3& q, std::string_view layer,
                std::string_view linetype, int color, char* (*format)(char*, double)) {
  bytes += "  0\r\nLINE\r\n  8\r\n";
  bytes += layer;
  bytes += "\r\n  6\r\n";
  bytes += linetype;
  bytes += "\r\n 62\r\n";
  // The colour and the six coordinates: built on the stack, appended once.
  char buf[16 + 16 + 6 * (5 + kDxfRealChars + 2)];
  char* o = std::to_chars(buf, buf + 16, color).ptr;
  o = Copy(o, "\r\n 48\r\n1.0\r\n");
  o = Coordinate(o, " 10\r\n", p.x, format);
  o = Coordinate(o, " 20\r\n", p.y, format);
  o = Coordinate(o, " 30\r\n", p.z, format);
  o = Coordinate(o, " 11\r\n", q.x, format);
  o = Coordinate(o, " 21\r\n", q.y, format);
  o = Coordinate(o, " 31\r\n", q.z, format);
  bytes.append(buf, o);
}

}  // namespace

void AppendDxfLine(std::string& bytes, const Vec3& p, const Vec3& q,
                   std::string_view layer, std::string_view linetype, int color) {
  AppendLine(bytes, p, q, layer, linetype, color, FormatDxfReal);
}

bool DxfRealsWrittenAlike(double a, double b) {
  char x[kDxfRealChars];
  char y[kDxfRealChars];
  const char* xEnd = FormatDxfReal(x, a);
  const char* yEnd = FormatDxfReal(y, b);
  return std::string_view(x, static_cast<std::size_t>(xEnd - x)) ==
         std::string_view(y, static_cast<std::size_t>(yEnd - y));
}

void AppendDxfLineExact(std::string& bytes, const Vec3& p, const Vec3& q,
                        std::string_view layer, std::string_view linetype, int color) {
  AppendLine(bytes, p, q, layer, linetype, color, FormatDxfRealExact);
}

// 17 significant digits tell every double from its neighbours, and are
// close enough to it that the reader's extended arithmetic rounds them
// back to it.
char* FormatDxfRealExact(char* out, double value) {
  if (std::isnan(value) || std::isinf(value)) return FormatDxfReal(out, value);
  const auto res = std::to_chars(out, out + kDxfRealChars, value, std::chars_format::general, 17);
  for (char* c = out; c != res.ptr; ++c) {
    if (*c == 'e') *c = 'E';
  }
  return res.ptr;
}

void AppendDxfComment(std::string& bytes, std::string_view text) {
  bytes += "999\r\n";
  bytes += text.substr(0, text.find_first_of("\r\n"));
  bytes += "\r\n";
}

void AppendDxfLayerTable(std::string& bytes, const std::vector<DxfLayer>& layers) {
  DxfLineList list;
  Pair(list, 0, "TABLE");
  Pair(list, 2, "LAYER");
  Pair(list, 70, Int6(static_cast<int>(layers.size()) + 1));
  const auto layer = [&](std::string_view name, int color) {
    Pair(list, 0, "LAYER");
    Pair(list, 2, name);
    Pair(list, 70, Int6(0));
    Pair(list, 62, Int6(color));
    Pair(list, 6, "CONTINUOUS");
  };
  layer("0", 7);
  for (const DxfLayer& l : layers) layer(l.name, l.color);
  Pair(list, 0, "ENDTAB");
  bytes += JoinLineList(list);
}

}  // namespace kavex
