// Small pieces of text handling shared by the settings file, the number
// fields and the CAD link: blanks around a text and ASCII letter case.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavex {

// The text without the bytes up to U+0020 before and after it: spaces,
// tabs, line ends and other control characters.
constexpr std::string_view TrimText(std::string_view s) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Equal texts when ASCII letters compare without regard to case; every
// other byte must match exactly.
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace kavex
