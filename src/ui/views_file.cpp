#include "ui/views_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "common/ascii_text.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_values.h"
#include "dxf/dxf_writer.h"
#include "engine/projection.h"
#include "ui/view_info.h"

namespace kavex {
namespace {

constexpr std::string_view kMarker = "KAVEX views ";
constexpr std::string_view kBase = "base ";

// The comments a file starts with (the values of its leading 999 pairs);
// nothing when the file cannot be opened or read.
std::optional<std::vector<std::string>> LeadingComments(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> comments;
  std::string code, value;
  const auto line = [&](std::string& s) {
    if (!std::getline(in, s)) return false;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return true;
  };
  while (line(code) && TrimText(code) == "999" && line(value)) comments.push_back(value);
  if (in.bad()) return std::nullopt;
  return comments;
}

// Whether the file ends with its 0/EOF pair (blank lines and the like
// after it allowed): one cut short would otherwise read as a smaller set of
// views. Nothing when the file cannot be read.
std::optional<bool> EndsWithEof(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string end(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(end.data(), tail)) return std::nullopt;
  while (!end.empty() && (static_cast<unsigned char>(end.back()) <= ' ' || end.back() == '\x1a')) {
    end.pop_back();
  }
  if (!end.ends_with("\nEOF")) return false;
  std::string_view code(end.data(), end.size() - 4);  // the code line before "EOF"
  code.remove_prefix(code.rfind('\n') == std::string_view::npos ? 0 : code.rfind('\n') + 1);
  return TrimText(code) == "0";
}

// The version a marker comment names; nothing for any other text.
std::optional<int> MarkerVersion(std::string_view comment) {
  if (!comment.starts_with(kMarker)) return std::nullopt;
  comment.remove_prefix(kMarker.size());
  int version = 0;
  const auto [end, ec] = std::from_chars(comment.data(), comment.data() + comment.size(), version);
  if (ec != std::errc() || end != comment.data() + comment.size() || version < 1) {
    return std::nullopt;
  }
  return version;
}

// Reads "base LAYER x y z" into the base point of the layer's view; false
// for any other text.
bool ReadBase(std::string_view comment, ThreeViews& views, std::array<bool, 3>& seen) {
  if (!comment.starts_with(kBase)) return false;
  comment.remove_prefix(kBase.size());
  std::vector<std::string_view> words;
  while (!comment.empty()) {
    const std::size_t blank = comment.find(' ');
    words.push_back(comment.substr(0, blank));
    comment.remove_prefix(blank == std::string_view::npos ? comment.size() : blank + 1);
  }
  if (words.size() != 4) return false;
  for (const Men men : kAllMen) {
    if (words[0] != InfoOf(men).layer) continue;
    cadpt& p = views[Index(men)].Origin;
    if (seen[Index(men)] || !ParseDxfDouble(words[1], p.x) || !ParseDxfDouble(words[2], p.y) ||
        !ParseDxfDouble(words[3], p.z)) {
      return false;
    }
    seen[Index(men)] = true;
    return true;
  }
  return false;
}

std::string BaseComment(Men men, const cadpt& p) {
  std::string text(kBase);
  text += InfoOf(men).layer;
  for (const double v : {p.x, p.y, p.z}) {
    char buf[kDxfRealChars];
    text += ' ';
    text.append(buf, FormatDxfRealExact(buf, v));
  }
  return text;
}

// Builds the file's text into `bytes`, handing it to `flush` whenever it
// has grown past a piece (kFilePieceBytes); `flush` empties it (or keeps
// it all). The rest is left in `bytes`. Stops early when `flush` returns
// false.
template <typename Flush>
bool BuildFile(const ThreeViews& views, std::string& bytes, Flush flush) {
  AppendDxfComment(bytes, std::string(kMarker) + std::to_string(kViewsFileVersion));
  for (const Men men : kAllMen) AppendDxfComment(bytes, BaseComment(men, views[Index(men)].Origin));
  AppendDxfHeader(bytes);
  AppendDxfLtypeTable(bytes);
  std::vector<DxfLayer> layers;
  for (const Men men : kAllMen) layers.push_back({InfoOf(men).layer, InfoOf(men).layerColor});
  AppendDxfLayerTable(bytes, layers);
  AppendDxfEntitiesStart(bytes);
  for (const Men men : kAllMen) {
    const std::string_view layer = InfoOf(men).layer;
    for (const Tacline& l : views[Index(men)].Lines) {
      if (!IsFiniteLine(l)) continue;
      AppendDxfLineExact(bytes, ToVec(l.stpt), ToVec(l.edpt), layer, "BYLAYER", 256);
      if (bytes.size() >= kFilePieceBytes && !flush(bytes)) return false;
    }
  }
  AppendDxfEnd(bytes);
  return true;
}

cadpt Point(const TAcadPoint& p) {
  return cadpt{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

}  // namespace

ViewsFileStatus ReadViewsFile(const std::filesystem::path& path, SavedViews& views,
                              DxfReadProgress progress) {
  views = SavedViews{};
  namespace fs = std::filesystem;
  if (path.empty()) return ViewsFileStatus::NoFile;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return ViewsFileStatus::NoFile;
  // A folder, a device or a file the system will not tell about: not
  // something to read, nor to write over.
  if (ec || !fs::is_regular_file(status)) return ViewsFileStatus::Locked;

  const auto comments = LeadingComments(path);
  if (!comments) return ViewsFileStatus::Locked;
  if (comments->empty()) return ViewsFileStatus::Unreadable;
  const std::optional<int> version = MarkerVersion(comments->front());
  if (!version) return ViewsFileStatus::Unreadable;
  if (*version > kViewsFileVersion) return ViewsFileStatus::Newer;

  SavedViews read;
  std::array<bool, 3> seen{};
  for (std::size_t i = 1; i < comments->size(); ++i) {
    if (!ReadBase((*comments)[i], read, seen)) return ViewsFileStatus::Unreadable;
  }
  if (!(seen[0] && seen[1] && seen[2])) return ViewsFileStatus::Unreadable;
  const std::optional<bool> whole = EndsWithEof(path);
  if (!whole) return ViewsFileStatus::Locked;
  if (!*whole) return ViewsFileStatus::Unreadable;

  DxfModel dxf;
  DxfReadOptions options;
  options.progress = std::move(progress);
  const DxfReadResult result = ReadDxfFile(dxf, path, options);
  if (result.status == DxfReadStatus::Busy) return ViewsFileStatus::Locked;
  if (result.status != DxfReadStatus::Complete) return ViewsFileStatus::Unreadable;
  for (const TAcadLineBlk& l : dxf.EntLines) {
    if (l.code67 != 0) continue;
    for (const Men men : kAllMen) {
      if (l.layer != InfoOf(men).layer) continue;
      read[Index(men)].Lines.push_back(Tacline{Point(l.st), Point(l.ed), men});
      break;
    }
  }
  views = std::move(read);
  return ViewsFileStatus::Read;
}

std::string ViewsFileBytes(const ThreeViews& views) {
  std::string bytes;
  BuildFile(views, bytes, [](std::string&) { return true; });
  return bytes;
}

std::error_code SaveViewsFile(const std::filesystem::path& path, const ThreeViews& views) {
  return ReplaceFileInPieces(path, [&](std::string& piece, const auto& flush) {
    return BuildFile(views, piece, flush);
  });
}

ViewsFileStatus ViewsFileOnDisk(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return ViewsFileStatus::NoFile;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return ViewsFileStatus::NoFile;
  if (ec || !fs::is_regular_file(status)) return ViewsFileStatus::Locked;
  const auto comments = LeadingComments(path);
  if (!comments) return ViewsFileStatus::Locked;
  const std::optional<int> version =
      comments->empty() ? std::nullopt : MarkerVersion(comments->front());
  if (!version) return ViewsFileStatus::Unreadable;
  return *version > kViewsFileVersion ? ViewsFileStatus::Newer : ViewsFileStatus::Read;
}

std::filesystem::path AsidePath(const std::filesystem::path& path, const LocalTime& when) {
  std::string name = PathToUtf8(path.filename());
  if (name.size() >= 4 &&
      SameIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".dxf")) {
    name.resize(name.size() - 4);
  }
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", when.year, when.month,
                when.day, when.hour, when.minute, when.second);
  name += stamp;
  std::filesystem::path aside = path.parent_path() / PathFromUtf8(name + ".dxf");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = path.parent_path() / PathFromUtf8(name + "-" + std::to_string(n) + ".dxf");
  }
  return aside;
}

std::filesystem::path ViewsFilePath(const std::filesystem::path& exePath) {
  std::filesystem::path p = exePath;
  p.replace_extension();
  return PathFromUtf8(PathToUtf8(p) + ".views.dxf");
}

}  // namespace kavex
