#include "ui/viewpoints.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "common/utf8_text.h"
#include "engine/projection.h"

namespace kavex {
namespace {

constexpr std::string_view kMarker = "KAVEX viewpoints ";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kFields = 10;

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

void AppendReal(std::string& out, double v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v);
  out.append(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
}

template <class T>
std::optional<T> ReadNumber(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  return v;
}

std::optional<bool> ReadFlag(std::string_view s) {
  if (s == "0") return false;
  if (s == "1") return true;
  return std::nullopt;
}

std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t at = line.find(sep);
    fields.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return fields;
    line.remove_prefix(at + 1);
  }
}

// A viewpoint of the file, or nothing for a line that is none.
std::optional<Viewpoint> ParseLine(std::string_view line) {
  const auto f = Split(line, '\t');
  if (f.size() != kFields) return std::nullopt;
  Viewpoint v;
  v.name = std::string(f[0]);
  if (CheckViewpointName(v.name) != ViewpointEdit::Done || ViewpointName(v.name) != v.name)
    return std::nullopt;
  const auto x = ReadNumber<std::int32_t>(f[1]), y = ReadNumber<std::int32_t>(f[2]),
             z = ReadNumber<std::int32_t>(f[3]);
  const auto pan = ReadNumber<double>(f[4]), swing = ReadNumber<double>(f[5]);
  const auto projection = ReadFlag(f[6]), hide = ReadFlag(f[7]), mass = ReadFlag(f[8]),
             weights = ReadFlag(f[9]);
  if (!x || !y || !z || !pan || !swing || !projection || !hide || !mass || !weights) return std::nullopt;
  if (*x >= 0 || *y >= 0) return std::nullopt;
  v.cameraX = *x, v.cameraY = *y, v.cameraZ = *z;
  v.pan = *pan, v.swing = *swing;
  v.projection = *projection, v.hideLines = *hide, v.mass = *mass, v.weights = *weights;
  return v;
}

// Even-odd: whether (x, y) lies inside the polygon's outline seen from above.
bool InsideFromAbove(const std::vector<Vec3>& poly, double x, double y) {
  bool in = false;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) {
    const Vec3& a = poly[k];
    const Vec3& b = poly[(k + 1) % n];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
  }
  return in;
}

}  // namespace

std::string ViewpointName(std::string_view typed) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    while (!typed.empty() && static_cast<unsigned char>(typed.front()) <= 0x20) typed.remove_prefix(1), trimmed = true;
    while (!typed.empty() && static_cast<unsigned char>(typed.back()) <= 0x20) typed.remove_suffix(1), trimmed = true;
    if (typed.starts_with(kIdeographicSpace)) typed.remove_prefix(kIdeographicSpace.size()), trimmed = true;
    if (typed.ends_with(kIdeographicSpace)) typed.remove_suffix(kIdeographicSpace.size()), trimmed = true;
  }
  return std::string(typed);
}

ViewpointEdit CheckViewpointName(std::string_view typed) {
  const std::string name = ViewpointName(typed);
  if (name.empty()) return ViewpointEdit::EmptyName;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return ViewpointEdit::BadName;
  }
  if (SanitizeUtf8(name) != name) return ViewpointEdit::BadName;
  if (CodePoints(name) > kMaxViewpointName) return ViewpointEdit::NameTooLong;
  return ViewpointEdit::Done;
}

std::optional<std::size_t> Viewpoints::Find(std::string_view typed) const {
  const std::string name = ViewpointName(typed);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].name == name) return i;
  return std::nullopt;
}

ViewpointEdit Viewpoints::Add(Viewpoint v) {
  if (const ViewpointEdit e = CheckViewpointName(v.name); e != ViewpointEdit::Done) return e;
  v.name = ViewpointName(v.name);
  if (Find(v.name)) return ViewpointEdit::NameTaken;
  if (items_.size() >= kMaxViewpoints) return ViewpointEdit::Full;
  items_.push_back(std::move(v));
  return ViewpointEdit::Done;
}

ViewpointEdit Viewpoints::Update(std::size_t i, const Viewpoint& v) {
  if (i >= items_.size()) return ViewpointEdit::NoSuchViewpoint;
  std::string name = std::move(items_[i].name);
  items_[i] = v;
  items_[i].name = std::move(name);
  return ViewpointEdit::Done;
}

ViewpointEdit Viewpoints::Rename(std::size_t i, std::string_view typed) {
  if (i >= items_.size()) return ViewpointEdit::NoSuchViewpoint;
  if (const ViewpointEdit e = CheckViewpointName(typed); e != ViewpointEdit::Done) return e;
  const std::string name = ViewpointName(typed);
  const auto other = Find(name);
  if (other && *other != i) return ViewpointEdit::NameTaken;
  items_[i].name = name;
  return ViewpointEdit::Done;
}

ViewpointEdit Viewpoints::Remove(std::size_t i) {
  if (i >= items_.size()) return ViewpointEdit::NoSuchViewpoint;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  return ViewpointEdit::Done;
}

void ApplyCamera(const Viewpoint& v, LineModel& model) {
  model.CameraX = v.cameraX;
  model.CameraY = v.cameraY;
  model.CameraZ = v.cameraZ;
}

ViewpointFit CheckViewpoint(const Viewpoint& v, const LineModel& model,
                            const std::array<bool, 3>& shown, std::span<const Wall> walls) {
  bool any = false;
  for (const Men men : kAllMen) any = any || (shown[Index(men)] && !model.InputSet(men).empty());
  if (!any) return ViewpointFit::NoViews;
  if (v.projection) return ViewpointFit::Fits;  // the camera's place does not matter

  const cadpt camera{static_cast<double>(v.cameraX), static_cast<double>(v.cameraY),
                     static_cast<double>(v.cameraZ)};
  if (!v.mass && !walls.empty()) {
    cadpt lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    bool overPlan = false, anyPlan = false;
    for (const Wall& w : walls) {
      for (const Vec3& p : w.corners) {
        lo = cadpt{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = cadpt{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      if (w.men == MenPlan) {
        anyPlan = true;
        overPlan = overPlan || InsideFromAbove(w.corners, camera.x, camera.y);
      }
    }
    const bool inHeight = camera.z >= lo.z && camera.z <= hi.z;
    const bool inBox = camera.x >= lo.x && camera.x <= hi.x && camera.y >= lo.y && camera.y <= hi.y;
    if (inHeight && (anyPlan ? overPlan : inBox)) return ViewpointFit::CameraInside;
  }

  // The near plane of that camera, as RebuildOutputs would place it.
  double reach = 0;
  ForEachInputLine(model, [&](const Tacline& s) {
    for (const cadpt& p : {s.stpt, s.edpt}) {
      for (const double d : {p.x - camera.x, p.y - camera.y, p.z - camera.z}) {
        if (std::isfinite(d)) reach = std::max(reach, std::fabs(d));
      }
    }
  });
  const double nearDepth = reach * kNearPlaneFraction;
  if (!(nearDepth > 0)) return ViewpointFit::NothingInFront;
  for (const Men men : kAllMen) {
    if (!shown[Index(men)]) continue;
    for (const Tacline& s : model.InputSet(men)) {
      if (IsFiniteLine(PerspectiveSegment(s, camera, v.pan, v.swing, nearDepth))) return ViewpointFit::Fits;
    }
  }
  return ViewpointFit::NothingInFront;
}

// Reads the lines of a file into a list: one class, so that it may fill
// the list's private parts.
class ViewpointsFileReader {
 public:
  static ViewpointsFileRead Read(std::string_view text, Viewpoints& list) {
    ViewpointsFileRead r;
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::string_view& l : lines)
      if (l.ends_with('\r')) l.remove_suffix(1);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    if (first == lines.size() || !lines[first].starts_with(kMarker)) {
      r.status = ViewpointsFileStatus::Unreadable;
      return r;
    }
    const auto version = ReadNumber<int>(lines[first].substr(kMarker.size()));
    if (!version || *version < 1) {
      r.status = ViewpointsFileStatus::Unreadable;
      return r;
    }
    if (*version > kViewpointsFileVersion) {
      r.status = ViewpointsFileStatus::Newer;
      return r;
    }
    for (std::size_t k = first + 1; k < lines.size(); ++k) {
      const std::string_view line = lines[k];
      if (line.empty() || line.starts_with('#')) continue;
      const std::optional<Viewpoint> v = ParseLine(line);
      if (!v || list.Add(*v) != ViewpointEdit::Done) {
        list.unread_.emplace_back(line);
        r.unreadLines.push_back(k + 1);
      }
    }
    r.status = r.unreadLines.empty() ? ViewpointsFileStatus::Read : ViewpointsFileStatus::Damaged;
    return r;
  }
};

ViewpointsFileRead ReadViewpointsFile(const std::filesystem::path& path, Viewpoints& list) {
  list = Viewpoints{};
  ViewpointsFileRead r;
  namespace fs = std::filesystem;
  if (path.empty()) return r;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return r;
  if (ec || !fs::is_regular_file(status)) {
    r.status = ViewpointsFileStatus::Locked;
    return r;
  }
  const std::optional<std::string> text = ReadFileBytes(path);
  if (!text) {
    r.status = ViewpointsFileStatus::Locked;
    return r;
  }
  Viewpoints read;
  r = ViewpointsFileReader::Read(*text, read);
  if (r.status == ViewpointsFileStatus::Read || r.status == ViewpointsFileStatus::Damaged)
    list = std::move(read);
  return r;
}

std::string ViewpointsFileBytes(const Viewpoints& list) {
  std::string out(kMarker);
  out += std::to_string(kViewpointsFileVersion) + "\r\n";
  out += "# name, X, Y, Z, pan, swing, projection, hide lines, mass, weights\r\n";
  for (const Viewpoint& v : list.List()) {
    out += v.name;
    for (const std::int32_t c : {v.cameraX, v.cameraY, v.cameraZ}) out += '\t' + std::to_string(c);
    for (const double a : {v.pan, v.swing}) {
      out += '\t';
      AppendReal(out, a);
    }
    for (const bool b : {v.projection, v.hideLines, v.mass, v.weights}) out += b ? "\t1" : "\t0";
    out += "\r\n";
  }
  if (!list.Unread().empty()) {
    out += "# lines this version could not read, kept as they were\r\n";
    for (const std::string& l : list.Unread()) out += l + "\r\n";
  }
  return out;
}

bool SaveViewpointsFile(const std::filesystem::path& path, const Viewpoints& list) {
  std::filesystem::path temp = path;
  temp += ".new";
  const bool written = WriteFileBytes(temp, ViewpointsFileBytes(list));
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool MayWriteViewpointsFile(ViewpointsFileStatus status) {
  return status == ViewpointsFileStatus::Read || status == ViewpointsFileStatus::Damaged ||
         status == ViewpointsFileStatus::NoFile;
}

std::filesystem::path ViewpointsFilePath(const std::filesystem::path& exePath) {
  std::filesystem::path p = exePath;
  p.replace_extension();
  return PathFromUtf8(PathToUtf8(p) + ".viewpoints.txt");
}

}  // namespace kavex
