// Paths from and to the UTF-8 text used everywhere inside the program.
// (A std::filesystem::path made from a plain char string would be read in
// the ANSI code page on Windows.)
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavex {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace kavex
