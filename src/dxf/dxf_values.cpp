#include "dxf/dxf_values.h"

#include <cfloat>
#include <bit>
#include <cmath>
#include <cstring>

#include "common/ansi_text.h"

namespace kavex {

namespace {

// 10^0 .. 10^27: every one of them is exact in the 64-bit mantissa of the
// extended type (5^27 < 2^64).
constexpr int kExactPowers = 28;

struct PowerTable {
  long double value[kExactPowers];
  constexpr PowerTable() : value() {
    long double p = 1;
    for (int i = 0; i < kExactPowers; ++i) {
      value[i] = p;
      p *= 10;
    }
  }
};

constexpr PowerTable kPow10;

// mantissa * 10^exponent for exponents beyond the exact table: steps of
// 10^27, a rounding each, far below the precision of a double.
bool ScaleSlow(std::uint64_t mantissa, std::int64_t exponent, long double& out) {
  // A mantissa below 10^19 times 10^4951 is beyond the extended range;
  // times 10^-4972 it is below its smallest denormal.
  if (exponent > 4951) return false;
  if (exponent < -4972) {
    out = 0;
    return true;
  }
  long double v = static_cast<long double>(mantissa);
  while (exponent >= kExactPowers) {
    v *= kPow10.value[kExactPowers - 1];
    exponent -= kExactPowers - 1;
  }
  while (exponent <= -kExactPowers) {
    v /= kPow10.value[kExactPowers - 1];
    exponent += kExactPowers - 1;
  }
  if (exponent >= 0) v *= kPow10.value[exponent];
  else v /= kPow10.value[-exponent];
  if (std::isinf(v)) return false;
  out = v;
  return true;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline unsigned DigitOf(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// The value of eight decimal digits at `p`, eight bytes at a time; false
// when one of them is no digit. Coordinates often carry 16 decimals.
// BM_ReadDxf: 499 → 479 MiB/s without it (50 MiB file, this machine)
inline bool EightDigits(const char* p, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      const unsigned d = DigitOf(p[i]);
      if (d > 9) return false;
      v = v * 10 + d;
    }
    value = v;
    return true;
  } else {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    // Every byte 0x30..0x39: high nibble 3, and adding 6 keeps it 3.
    if (((v & 0xF0F0F0F0F0F0F0F0ULL) | (((v + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) !=
        0x3333333333333333ULL) {
      return false;
    }
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);  // pairs of digits
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    value = v;
    return true;
  }
}

// The first `k` (1..7) of the eight digits whose value is `eight`.
inline std::uint64_t LeadingDigits(std::uint64_t eight, int k) {
  switch (k) {
    case 1: return eight / 10000000;
    case 2: return eight / 1000000;
    case 3: return eight / 100000;
    case 4: return eight / 10000;
    case 5: return eight / 1000;
    case 6: return eight / 100;
    default: return eight / 10;
  }
}

constexpr std::uint64_t kPow10Int[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

}  // namespace

bool ParseDxfReal(std::string_view text, long double& out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }

  // The first 19 significant digits go into the mantissa; later ones only
  // move the decimal point (before the ".") or are dropped (after it).
  std::uint64_t mantissa = 0;
  int significant = 0;        // digits in the mantissa, at most 19
  std::int64_t exponent = 0;  // power of ten the mantissa is scaled by
  bool anyDigit = false;
  std::uint64_t eight;

  while (p != end && *p == '0') {
    anyDigit = true;
    ++p;
  }
  while (significant <= 11 && end - p >= 8 && EightDigits(p, eight)) {
    mantissa = mantissa * 100000000 + eight;
    significant += 8;
    p += 8;
  }
  for (; p != end; ++p) {
    const unsigned d = DigitOf(*p);
    if (d > 9) break;
    if (significant < 19) {
      mantissa = mantissa * 10 + d;
      ++significant;
    } else {
      ++exponent;
    }
  }
  if (significant != 0) anyDigit = true;

  if (p != end && *p == '.') {
    ++p;
    if (mantissa == 0) {
      // Zeros right after the point only scale what follows.
      while (p != end && *p == '0') {
        anyDigit = true;
        --exponent;
        ++p;
      }
    }
    while (significant <= 11 && end - p >= 8 && EightDigits(p, eight)) {
      anyDigit = true;
      mantissa = mantissa * 100000000 + eight;
      significant += 8;
      exponent -= 8;
      p += 8;
    }
    if (significant < 19 && end - p >= 8 && EightDigits(p, eight)) {
      // Room for fewer than eight more: take what fits, drop the rest.
      const int k = 19 - significant;
      anyDigit = true;
      mantissa = mantissa * kPow10Int[k] + LeadingDigits(eight, k);
      significant = 19;
      exponent -= k;
      p += 8;
    }
    for (; p != end; ++p) {
      const unsigned d = DigitOf(*p);
      if (d > 9) break;
      anyDigit = true;
      if (significant < 19) {
        if (mantissa != 0 || d != 0) {
          mantissa = mantissa * 10 + d;
          ++significant;
        }
        --exponent;
      }
    }
  }
  if (!anyDigit) return false;

  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool expNegative = false;
    if (p != end && (*p == '-' || *p == '+')) {
      expNegative = *p == '-';
      ++p;
    }
    if (p == end || DigitOf(*p) > 9) return false;
    std::int64_t e = 0;
    for (; p != end; ++p) {
      const unsigned d = DigitOf(*p);
      if (d > 9) break;
      if (e < 1000000) e = e * 10 + d;  // far beyond any range; keeps it bounded
    }
    exponent += expNegative ? -e : e;
  }
  while (p != end && IsBlank(*p)) ++p;
  if (p != end) return false;

  long double v;
  if (mantissa == 0) {
    v = 0;
  } else if (exponent >= 0 && exponent < kExactPowers) {
    v = static_cast<long double>(mantissa) * kPow10.value[exponent];
  } else if (exponent < 0 && exponent > -kExactPowers) {
    v = static_cast<long double>(mantissa) / kPow10.value[-exponent];
  } else if (!ScaleSlow(mantissa, exponent, v)) {
    return false;
  }
  out = negative ? -v : v;
  return true;
}

bool RoundToDouble(long double value, double& out) {
  if (std::fabs(value) > static_cast<long double>(DBL_MAX)) return false;
  out = static_cast<double>(value);
  return true;
}

bool ParseDxfDouble(std::string_view text, double& out) {
  long double v;
  return ParseDxfReal(text, v) && RoundToDouble(v, out);
}

const std::string& DxfTextDecoder::Decode(std::string_view bytes) const {
  if (bytes.size() > kLongestKept) {
    scratch_ = utf8 ? SanitizeUtf8(bytes) : AnsiToUtf8(bytes, codePage);
    return scratch_;
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : bytes) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  Decoded& d = kept_[hash & (kKept - 1)];
  if (d.utf8 == utf8 && d.codePage == codePage && !d.bytes.empty() && d.bytes == bytes) {
    return d.text;
  }
  d.text = utf8 ? SanitizeUtf8(bytes) : AnsiToUtf8(bytes, codePage);
  d.bytes.assign(bytes.data(), bytes.size());
  d.utf8 = utf8;
  d.codePage = codePage;
  return d.text;
}

void DxfTextDecoder::Assign(std::string& out, std::string_view bytes) const {
  if (IsAscii(bytes)) out.assign(bytes.data(), bytes.size());
  else out = Decode(bytes);
}

void DxfTextDecoder::Append(std::string& out, std::string_view bytes) const {
  if (IsAscii(bytes)) out.append(bytes.data(), bytes.size());
  else out += Decode(bytes);
}

void DxfTextDecoder::AssignUpper(std::string& out, std::string_view bytes) const {
  Assign(out, bytes);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace kavex
