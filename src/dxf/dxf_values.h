// The conversions of DXF value lines: integers, reals and strings. They do
// not depend on the process locale: "." is the decimal point everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavex {

// A group code or integer value: leading blanks (spaces or tabs), an
// optional sign, then decimal digits up to the end of the line. Anything
// else (an empty line, a trailing blank, letters, a value outside the 32-bit
// range) is not an integer.
inline bool ParseDxfInteger(std::string_view text, std::int32_t& out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;
  std::uint64_t value = 0;
  do {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) return false;
    value = value * 10 + digit;
    if (value > 2147483648ULL) return false;
    ++p;
  } while (p != end);
  if (!negative && value > 2147483647ULL) return false;
  out = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                 : static_cast<std::int32_t>(value);
  return true;
}

// An integer kept in a 16-bit field: its low 16 bits.
inline std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// A real: blanks allowed before and after, an optional sign, digits with at
// most one "." (at least one digit in all), an optional exponent: E or e,
// an optional sign and at least one digit. No other spelling (no comma, no
// "inf" or "nan", no hexadecimal) is a real, nor is a number beyond the
// range of the extended type. Numbers too small for it become zero.
// Exact to the last bit of the extended type in nearly every case: at most
// 19 significant digits are used, then one scaling by an exact power of ten.
bool ParseDxfReal(std::string_view text, long double& out);

// `value` rounded to a 64-bit real; false when it is beyond that range.
bool RoundToDouble(long double value, double& out);

// ParseDxfReal rounded to a 64-bit real; a number beyond the range of a
// double is not a real here.
bool ParseDxfDouble(std::string_view text, double& out);

// Decodes string values into the UTF-8 used inside the program: as UTF-8
// when the file's version says its strings are UTF-8, else in an ANSI code
// page (0: the system's).
class DxfTextDecoder {
 public:
  bool utf8 = false;
  unsigned codePage = 0;

  void Assign(std::string& out, std::string_view bytes) const;
  void Append(std::string& out, std::string_view bytes) const;
  // Assign, then the letters a to z made upper case; nothing else changes.
  void AssignUpper(std::string& out, std::string_view bytes) const;

 private:
  // The decoded form of non-ASCII bytes. The same names (layers above all)
  // come again and again, so short ones are kept, each in the slot its
  // bytes hash to.
  // BM_ReadDxf: 499 → 460 MiB/s without it (50 MiB file, CP932 layer names, this machine)
  const std::string& Decode(std::string_view bytes) const;

  struct Decoded {
    std::string bytes;
    std::string text;
    bool utf8 = false;
    unsigned codePage = 0;
  };
  static constexpr std::size_t kKept = 64;          // a power of two
  static constexpr std::size_t kLongestKept = 256;  // bytes
  mutable Decoded kept_[kKept];
  mutable std::string scratch_;  // the decoded form of a string too long to keep
};

}  // namespace kavex
