#include "ui/insert_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "dxf/dxf_writer.h"
#include "engine/projection.h"
#include "ui/line_weights.h"

namespace kavex {
namespace {

constexpr double kFlatScale = 25000.0;

bool Shown(const std::array<bool, 3>& shown, std::int32_t men) {
  return men >= 0 && men <= 2 && shown[static_cast<std::size_t>(men)];
}

// The ends of a line of the picture's set as the file has them.
std::pair<Vec3, Vec3> WrittenEnds(const InsertPicture& pic, const Tacline& l) {
  if (pic.projection) return {Vec3{l.stpt.x, l.stpt.y, 0}, Vec3{l.edpt.x, l.edpt.y, 0}};
  return {Vec3{l.stpt.x - pic.centreX, l.stpt.y - pic.centreY, l.stpt.z},
          Vec3{l.edpt.x - pic.centreX, l.edpt.y - pic.centreY, l.edpt.z}};
}

// Whether a line of the picture's set goes into the file: shown, with an
// image, and of some length as written (ends `p`, `q`: its WrittenEnds).
bool Written(const InsertPicture& pic, const Tacline& l, const Vec3& p, const Vec3& q) {
  return Shown(pic.shown, l.men) && (pic.projection || IsFiniteLine(l)) &&
         !DxfPointsWrittenAlike(p, q);
}

// Builds the file's text into `bytes`, handing it to `flush` whenever it has
// grown past a piece (kFilePieceBytes); `flush` empties it (or keeps it
// all). The rest is left in `bytes`. Stops early when `flush` returns false.
template <typename Flush>
bool BuildFile(const InsertPicture& pic, std::string& bytes, Flush flush) {
  AppendDxfHeader(bytes);
  AppendDxfLtypeTable(bytes);
  const LineSet none;  // a picture made by hand, of no set
  const LineSet& lines = pic.lines != nullptr ? *pic.lines : none;
  const bool classed = pic.classes != nullptr && pic.classes->size() == lines.size();
  if (classed) {
    std::vector<DxfLayer> layers;
    for (const LineClass c : kAllLineClasses)
      layers.push_back(DxfLayer{kLineClassLayers[Index(c)], kLineClassLayerColors[Index(c)]});
    AppendDxfLayerTable(bytes, layers);
  }
  AppendDxfEntitiesStart(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Tacline& l = lines[i];
    const auto [p, q] = WrittenEnds(pic, l);
    if (!Written(pic, l, p, q)) continue;
    AppendDxfLine(bytes, p, q, classed ? kLineClassLayers[Index((*pic.classes)[i])] : "0",
                  "BYLAYER", 256);
    if (bytes.size() >= kFilePieceBytes && !flush(bytes)) return false;
  }
  AppendDxfEnd(bytes);
  return true;
}

}  // namespace

std::optional<InsertPicture> MakeInsertPicture(const LineModel& model, bool projection,
                                               const std::array<bool, 3>& shown,
                                               const LineSet* visible,
                                               const ClassedLines* classed) {
  InsertPicture pic;
  pic.projection = projection;
  pic.shown = shown;
  if (projection) {
    if (model.ProjectionLines.empty()) return std::nullopt;
    pic.lines = &model.ProjectionLines;
    pic.scale = 1.0;
  } else {
    // The model's height range, always including 0.
    double zmin = 0, zmax = 0;
    ForEachInputLine(model, [&](const Tacline& l) {
      zmin = std::min({zmin, l.stpt.z, l.edpt.z});
      zmax = std::max({zmax, l.stpt.z, l.edpt.z});
    });
    if (model.PerspectiveLines.empty()) return std::nullopt;
    pic.lines = &model.PerspectiveLines;

    // The bounding box of the perspective, over the lines that have an image.
    // (No such line: a box at the origin, and nothing is drawn.)
    const auto [lo, hi] = FiniteBounds(model.PerspectiveLines).value_or(LineBounds{});
    const double w = hi.x - lo.x;
    const double h = hi.y - lo.y;
    pic.centreX = lo.x + w / 2;
    pic.centreY = lo.y + h / 2;
    // A picture without height (or one too flat to divide by) gets the
    // scale of a flat model instead of an infinite one.
    pic.scale = kFlatScale;
    if (zmax - zmin > 0 && h > 0) {
      const double s = (zmax - zmin) / h;
      if (std::isfinite(s)) pic.scale = s;
    }
  }
  if (visible != nullptr) pic.lines = visible;
  if (classed != nullptr) {
    pic.lines = &classed->lines;
    pic.classes = &classed->classes;
  }
  for (const Tacline& l : *pic.lines) {
    const auto [p, q] = WrittenEnds(pic, l);
    if (Written(pic, l, p, q)) ++pic.lineCount;
  }
  return pic;
}

std::string InsertPictureBytes(const InsertPicture& picture) {
  std::string bytes;
  BuildFile(picture, bytes, [](std::string&) { return true; });
  return bytes;
}

bool SaveInsertPicture(const InsertPicture& picture, const std::filesystem::path& path) {
  return WriteFileInPieces(path, [&](std::string& piece, const auto& flush) {
    return BuildFile(picture, piece, flush);
  });
}

std::filesystem::path InsertFilePath(const std::filesystem::path& exePath, const LocalTime& t,
                                     int count) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "_%02d%02d%02d_%02d%02d%02d", t.year % 100, t.month, t.day,
                t.hour, t.minute, t.second);
  std::string name = stamp;
  if (count >= 2) {
    name += '_';
    name += std::to_string(count);
  }
  std::filesystem::path p = exePath;
  p.replace_extension();
  return PathFromUtf8(PathToUtf8(p) + name + ".dxf");
}

std::filesystem::path NewInsertFilePath(const std::filesystem::path& exePath, const LocalTime& t) {
  for (int count = 1;; ++count) {
    std::filesystem::path p = InsertFilePath(exePath, t, count);
    std::error_code error;
    // A name whose state cannot be told is taken: writing the file then
    // says what is wrong with it.
    if (!std::filesystem::exists(p, error) || error) return p;
  }
}

std::string FormatScale(double scale, char decimalSeparator) {
  // 330 characters hold the smallest subnormal's decimals; 320 the largest
  // double's digits.
  char buf[400];
  std::string s;
  if (!std::isfinite(scale)) {
    s = std::isnan(scale) ? "nan" : scale < 0 ? "-inf" : "inf";
  } else {
    // The decimal exponent of the number once rounded to six significant
    // figures (999999.7 rounds to 1.00000e+06), from its scientific text.
    const auto sci = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::scientific, 5);
    const char* e = std::find(buf, sci.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), sci.ptr, exponent);
    const int decimals = std::max(1, 5 - exponent);
    const auto res = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::fixed, decimals);
    s.assign(buf, res.ptr);
    while (s.size() >= 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    if (s == "-0.0") s = "0.0";
  }
  for (char& c : s) {
    if (c == '.') c = decimalSeparator;
  }
  return s;
}

bool IsInsertScale(double scale) { return std::isfinite(scale) && scale > 0; }

std::string InsertCommand(const std::filesystem::path& file, double scale) {
  return std::string("\x03\x03-INSERT ") + PathToUtf8(file) + "\r" + "S " + FormatScale(scale, '.') +
         " R 0\r";
}

}  // namespace kavex
