#include "common/utf8_text.h"

namespace kavex {

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) & 0x80) return false;
  }
  return true;
}

namespace {

// The sequence starting at p[0] of the n > 0 bytes: its length, and whether
// it is well-formed; for an ill-formed one, the length is that of the bytes
// one U+FFFD replaces.
struct Utf8Sequence {
  std::size_t length;
  bool wellFormed;
};

Utf8Sequence ScanUtf8(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return {1, true};
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;       // no overlong forms
    else if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    else if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};  // no sequence starts here
  }
  std::size_t good = 1;
  for (std::size_t k = 1; k < len && k < n; ++k) {
    const unsigned char c = p[k];
    const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) break;
    good = k + 1;
  }
  return {good, good == len};
}

}  // namespace

char32_t DecodeUtf8(std::string_view bytes, std::size_t& i) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i;
  const Utf8Sequence seq = ScanUtf8(p, bytes.size() - i);
  i += seq.length;
  if (!seq.wellFormed) return kReplacementCharacter;
  switch (seq.length) {
    case 1: return p[0];
    case 2: return static_cast<char32_t>(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
      return static_cast<char32_t>(p[0] & 0x0F) << 12 | static_cast<char32_t>(p[1] & 0x3F) << 6 |
             (p[2] & 0x3F);
    default:
      return static_cast<char32_t>(p[0] & 0x07) << 18 | static_cast<char32_t>(p[1] & 0x3F) << 12 |
             static_cast<char32_t>(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
  }
}

std::string SanitizeUtf8(std::string_view bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i]));
      ++i;
      continue;
    }
    const Utf8Sequence seq = ScanUtf8(p + i, n - i);
    if (seq.wellFormed) out.append(reinterpret_cast<const char*>(p + i), seq.length);
    else out += kReplacement;
    i += seq.length;
  }
  return out;
}

}  // namespace kavex
