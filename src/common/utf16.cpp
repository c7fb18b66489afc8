#include "common/utf16.h"

#include "common/utf8_text.h"

namespace kavex {
namespace {

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 (or UTF-32) units of any type as UTF-8.
template <class Unit>
std::string UnitsToUtf8(std::basic_string_view<Unit> units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto c = static_cast<char32_t>(units[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() &&
        static_cast<char32_t>(units[i + 1]) >= 0xDC00 &&
        static_cast<char32_t>(units[i + 1]) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
      ++i;
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      c = kReplacementCharacter;
    }
    PutUtf8(out, c);
  }
  return out;
}

// UTF-8 as UTF-16 units, or as UTF-32 units when Unit has 32 bits.
template <class Unit>
std::basic_string<Unit> Utf8ToUnits(std::string_view utf8) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, i);
    if (c >= 0x10000 && sizeof(Unit) == 2) {
      out += static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<Unit>(c);
    }
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) { return Utf8ToUnits<char16_t>(utf8); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return UnitsToUtf8(utf16); }

std::wstring WideFromUtf8(std::string_view utf8) { return Utf8ToUnits<wchar_t>(utf8); }

std::string Utf8FromWide(std::wstring_view wide) { return UnitsToUtf8(wide); }

}  // namespace kavex
