// Settings files in the Windows INI format: "[Section]" lines, then
// "Key=Value" lines. Section and key names compare without regard to the
// case of ASCII letters; blanks around names and values are ignored and a
// value in matching quotes loses them. Only the first section of a name
// counts. Writing a key changes its line or adds one and keeps every other
// line of the file as it was. Text is UTF-8 (a UTF-8 byte-order mark is
// kept); lines may end in CR LF or LF when read and end in CR LF when
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavex {

class IniFile {
 public:
  IniFile() = default;

  // A missing or unreadable file gives an empty one.
  static IniFile Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view text);

  // False when the file cannot be written.
  bool Save(const std::filesystem::path& path) const;
  std::string Text() const;

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

  // Sets the key's value: in place when the key exists in the section,
  // else as a new line after the section's last line (blank lines at its
  // end stay behind it), else in a new section at the end of the file. A
  // line break in the value ends it.
  void Write(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::vector<std::string> lines_;
  bool byteOrderMark_ = false;
};

}  // namespace kavex
