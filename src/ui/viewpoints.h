// Viewpoints kept by name: the camera, pan, swing, projection and the
// picture's options under a name the user typed, to compare views of the
// building and come back to them; up to kMaxViewpoints, kept between runs
// in a small text file beside the views file.
//
// The file (UTF-8, CR LF):
//   KAVEX viewpoints 1
//   # name, X, Y, Z, pan, swing, projection, hide lines, mass, weights
//   南東から	-25000	-25000	1600	45	0	0	1	0	1
// one viewpoint a line, its fields separated by tabs; reals with '.', as
// they read back exactly. A line this program cannot read (damaged, a
// name given twice, one too many, a camera whose x or y is not below 0,
// where no drag places it) is kept as it is and written back after
// the viewpoints, so that nothing of the file is lost unnoticed; a file
// that is no viewpoints file or is of a later version is read as nothing
// and never written over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/line_model.h"

namespace kavex {

struct Viewpoint {
  std::string name;  // as kept: see ViewpointName
  std::int32_t cameraX = -25000;
  std::int32_t cameraY = -25000;
  std::int32_t cameraZ = 1600;
  double pan = 45;    // degrees
  double swing = 0;   // degrees
  bool projection = false;
  bool hideLines = false;
  bool mass = false;
  bool weights = false;
  friend bool operator==(const Viewpoint&, const Viewpoint&) = default;
};

inline constexpr std::size_t kMaxViewpoints = 100;
// Characters (code points) of a name.
inline constexpr std::size_t kMaxViewpointName = 64;

// A name as it is kept and compared: the typed text without the blanks
// (ASCII blanks and the ideographic space U+3000) at either end.
std::string ViewpointName(std::string_view typed);

enum class ViewpointEdit {
  Done,
  EmptyName,     // nothing but blanks
  BadName,       // a control character (tab, line break), or not UTF-8
  NameTooLong,   // more than kMaxViewpointName characters
  NameTaken,     // another viewpoint has the name
  Full,          // kMaxViewpoints already
  NoSuchViewpoint,
};

// Whether `typed` may name a viewpoint (not looking at the names taken).
ViewpointEdit CheckViewpointName(std::string_view typed);

class Viewpoints {
 public:
  const std::vector<Viewpoint>& List() const { return items_; }
  std::size_t Size() const { return items_.size(); }
  const Viewpoint& operator[](std::size_t i) const { return items_[i]; }

  // The viewpoint of the name as typed (blanks at the ends aside).
  std::optional<std::size_t> Find(std::string_view typed) const;

  // Appends `v` under its name as kept.
  ViewpointEdit Add(Viewpoint v);
  // Keeps the camera and options of `v` under the name of viewpoint `i`.
  ViewpointEdit Update(std::size_t i, const Viewpoint& v);
  ViewpointEdit Rename(std::size_t i, std::string_view typed);
  ViewpointEdit Remove(std::size_t i);

  // Lines of the file that could not be read, as they were.
  const std::vector<std::string>& Unread() const { return unread_; }

 private:
  friend class ViewpointsFileReader;
  std::vector<Viewpoint> items_;
  std::vector<std::string> unread_;
};

// --- The camera of a viewpoint and the views of the day ---

// The camera of the viewpoint into the model.
void ApplyCamera(const Viewpoint& v, LineModel& model);

enum class ViewpointFit {
  Fits,
  NoViews,        // no view is captured, or none shown
  CameraInside,   // a perspective from inside the building, the mass off
  NothingInFront, // a perspective with no line of the shown views in front
};

// Whether the viewpoint still shows the views of `model` as they are now:
// a viewpoint kept for other views may not. `walls` are the shown views'
// walls (WallCache); the camera stands inside the building when, with the
// mass off, it lies inside a plan wall's outline (or, without plan walls,
// inside the walls' box) between their lowest and highest point.
ViewpointFit CheckViewpoint(const Viewpoint& v, const LineModel& model,
                            const std::array<bool, 3>& shown, std::span<const Wall> walls);

// --- The file ---

inline constexpr int kViewpointsFileVersion = 1;

enum class ViewpointsFileStatus {
  Read,        // read whole
  Damaged,     // read, but some lines could not be: kept as they were
  NoFile,
  Unreadable,  // no viewpoints file: nothing read, never to be written over
  Newer,       // of a later version: nothing read, never to be written over
  Locked,      // could not be opened or read: never to be written over
};

struct ViewpointsFileRead {
  ViewpointsFileStatus status = ViewpointsFileStatus::NoFile;
  std::vector<std::size_t> unreadLines;  // line numbers (from 1) of the lines kept unread
};

// Reads the file into `list`, which is emptied first.
ViewpointsFileRead ReadViewpointsFile(const std::filesystem::path& path, Viewpoints& list);

// The file's bytes.
std::string ViewpointsFileBytes(const Viewpoints& list);

// Writes the file: into a new file beside it first, which then takes the
// place of the old one. False when it could not be written; the old file
// is then as it was.
bool SaveViewpointsFile(const std::filesystem::path& path, const Viewpoints& list);

// Whether a file read with this status may be written over at the close.
bool MayWriteViewpointsFile(ViewpointsFileStatus status);

// The viewpoints file of the executable `exePath`: its name with
// ".viewpoints.txt".
std::filesystem::path ViewpointsFilePath(const std::filesystem::path& exePath);

}  // namespace kavex
