#include "ui/insert_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/utf8_path.h"
#include "engine/projection.h"

namespace kavex {
namespace {

constexpr double kFlatScale = 25000.0;

bool Shown(const std::array<bool, 3>& shown, std::int32_t men) {
  return men >= 0 && men <= 2 && shown[static_cast<std::size_t>(men)];
}

TAcadPoint Point(double x, double y, double z) { return TAcadPoint{x, y, z}; }

void WriteLine(DxfLineList& text, const TAcadPoint& p, const TAcadPoint& q) {
  WriteDxfLine(text, p, q, "0", "BYLAYER", 256);
}

}  // namespace

std::optional<InsertPicture> MakeInsertPicture(const LineModel& model, bool projection,
                                               const std::array<bool, 3>& shown) {
  InsertPicture pic;
  WriteDxfHeader(pic.text);
  WriteDxfLtypeTable(pic.text);
  WriteDxfEntitiesStart(pic.text);

  if (projection) {
    if (model.ProjectionLines.empty()) return std::nullopt;
    for (const Tacline& l : model.ProjectionLines) {
      if (!Shown(shown, l.men)) continue;
      WriteLine(pic.text, Point(l.stpt.x, l.stpt.y, 0), Point(l.edpt.x, l.edpt.y, 0));
    }
    pic.scale = 1.0;
  } else {
    // The model's height range, always including 0.
    double zmin = 0, zmax = 0;
    for (const LineSet* set : {&model.LeftLines, &model.RightLines, &model.PlanLines}) {
      for (const Tacline& l : *set) {
        zmin = std::min({zmin, l.stpt.z, l.edpt.z});
        zmax = std::max({zmax, l.stpt.z, l.edpt.z});
      }
    }
    if (model.PerspectiveLines.empty()) return std::nullopt;

    // The bounding box of the perspective, over the lines that have an image.
    // (No such line: a box at the origin, and nothing is drawn.)
    const auto [lo, hi] = FiniteBounds(model.PerspectiveLines).value_or(LineBounds{});
    const double w = hi.x - lo.x;
    const double h = hi.y - lo.y;
    const double cx = lo.x + w / 2;
    const double cy = lo.y + h / 2;
    const double cz = 0;
    for (const Tacline& l : model.PerspectiveLines) {
      if (!Shown(shown, l.men) || !IsFiniteLine(l)) continue;
      WriteLine(pic.text, Point(l.stpt.x - cx, l.stpt.y - cy, l.stpt.z - cz),
                Point(l.edpt.x - cx, l.edpt.y - cy, l.edpt.z - cz));
    }
    // A picture without height (or one too flat to divide by) gets the
    // scale of a flat model instead of an infinite one.
    pic.scale = kFlatScale;
    if (zmax - zmin > 0 && h > 0) {
      const double s = (zmax - zmin) / h;
      if (std::isfinite(s)) pic.scale = s;
    }
  }
  WriteDxfEnd(pic.text);
  return pic;
}

std::filesystem::path InsertFilePath(const std::filesystem::path& exePath, const LocalTime& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "_%02d%02d%02d_%02d%02d%02d", t.year % 100, t.month, t.day,
                t.hour, t.minute, t.second);
  std::filesystem::path p = exePath;
  p.replace_extension();
  return PathFromUtf8(PathToUtf8(p) + stamp + ".dxf");
}

std::string FormatScale(double scale, char decimalSeparator) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::fixed, 1);
  std::string s(buf, res.ptr);
  if (s == "-0.0") s = "0.0";
  for (char& c : s) {
    if (c == '.') c = decimalSeparator;
  }
  return s;
}

std::string InsertCommand(const std::filesystem::path& file, double scale, char decimalSeparator) {
  return std::string("\x03\x03-INSERT ") + PathToUtf8(file) + "\r" + "S " +
         FormatScale(scale, decimalSeparator) + " R 0\r";
}

}  // namespace kavex
