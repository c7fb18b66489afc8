#include "ui/ini_file.h"

#include <optional>
#include <string>

#include "common/ascii_text.h"
#include "common/file_bytes.h"
#include "common/line_list.h"

namespace kavex {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The name of a "[Section]" line (up to "]" or the line's end).
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = TrimText(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find(']');
  return TrimText(line.substr(0, close));
}

// The key of a "Key=Value" line outside any section header.
std::optional<std::string_view> KeyOf(std::string_view line) {
  line = TrimText(line);
  if (!line.empty() && line.front() == '[') return std::nullopt;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return TrimText(line.substr(0, eq));
}

std::string ValueOf(std::string_view line) {
  std::string_view v = TrimText(line.substr(line.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

bool IsBlank(std::string_view line) { return TrimText(line).empty(); }

std::string Joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
  const std::optional<std::string> text = ReadFileBytes(path);
  return text ? Parse(*text) : IniFile();
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  if (text.substr(0, kBom.size()) == kBom) {
    ini.byteOrderMark_ = true;
    text.remove_prefix(kBom.size());
  }
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ini.lines_.emplace_back(line);
  }
  return ini;
}

std::string IniFile::Text() const {
  std::string lines = JoinLineList(lines_);
  return byteOrderMark_ ? std::string(kBom) + lines : lines;
}

bool IniFile::Save(const std::filesystem::path& path) const {
  return WriteFileBytes(path, Text());
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  bool seen = false;
  bool inside = false;
  for (const std::string& line : lines_) {
    if (const auto name = SectionOf(line)) {
      if (inside) break;  // only the first section of the name counts
      inside = !seen && SameIgnoringAsciiCase(*name, section);
      seen = seen || inside;
    } else if (inside) {
      const auto k = KeyOf(line);
      if (k && SameIgnoringAsciiCase(*k, key)) return ValueOf(line);
    }
  }
  return std::nullopt;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  std::size_t i = 0;
  while (i < lines_.size()) {
    const auto name = SectionOf(lines_[i]);
    if (name && SameIgnoringAsciiCase(*name, section)) break;
    ++i;
  }
  if (i == lines_.size()) {
    if (!lines_.empty() && !IsBlank(lines_.back())) lines_.emplace_back();
    lines_.push_back(Joined("[", section, "]"));
    lines_.push_back(Joined(key, "=", value));
    return;
  }
  std::size_t insertAt = i + 1;  // after the section's last non-blank line
  for (std::size_t j = i + 1; j < lines_.size() && !SectionOf(lines_[j]); ++j) {
    const auto k = KeyOf(lines_[j]);
    if (k && SameIgnoringAsciiCase(*k, key)) {
      lines_[j] = Joined(*k, "=", value);
      return;
    }
    if (!IsBlank(lines_[j])) insertAt = j + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                Joined(key, "=", value));
}

}  // namespace kavex
