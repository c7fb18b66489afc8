// The captured views kept between runs: a DXF file beside the executable
// that holds the three line sets as LINE entities in world coordinates, one
// layer per view, so that any CAD application opens it as a 3-D wireframe.
//
// The file starts with two kinds of comments (group 999), which CAD
// applications read past:
//   999 "KAVEX views 1"                 the format and its version, first;
//   999 "base RIGHT_ELEVATION x y z"    each view's base point in the
//                                       drawing it was captured from.
// Then an R12 drawing: HEADER, TABLES (LTYPE, LAYER) and ENTITIES. Reals
// have 17 significant digits, so that every coordinate reads back as the
// very double that was written. A later version that keeps the lines as
// they are here raises the number; a file of a higher number than this
// program knows is read as nothing and never written over.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cadlink/clock.h"
#include "dxf/dxf_reader.h"
#include "engine/line_model.h"

namespace kavex {

// The version this program writes and reads.
inline constexpr int kViewsFileVersion = 1;

// Each view lies on a layer of its own: ViewInfo::layer (ui/view_info.h).

// What the file holds: each view's lines and base point.
using SavedViews = ThreeViews;

enum class ViewsFileStatus {
  Read,        // read whole
  NoFile,      // no file there
  Unreadable,  // not a views file, or one damaged: nothing read
  Locked,      // there, but it could not be opened or read
  Newer,       // written by a later version: nothing read
};

// Reads the file at `path` into `views`, which is emptied first and stays
// empty unless the file is read whole. LINE entities on other layers, in
// paper space or in blocks are left out. `progress`, when given, hears how
// far the read of the lines has come.
ViewsFileStatus ReadViewsFile(const std::filesystem::path& path, SavedViews& views,
                              DxfReadProgress progress = {});

// The file's bytes for the sets and base points. Segments with a coordinate
// that is not finite are left out: neither the preview nor the insert can
// show them.
std::string ViewsFileBytes(const ThreeViews& views);

// Writes the file at `path`: into a new file beside it first, which then
// takes the place of the old one, so that a write cut short leaves the old
// file as it was. None when written; otherwise the system's reason.
std::error_code SaveViewsFile(const std::filesystem::path& path, const ThreeViews& views);

// What stands at `path` now, from its leading comments alone, to decide
// whether a write may replace it: NoFile; Read for a views file of this
// version or an earlier one; Newer; Unreadable for a file that is no views
// file (damaged, or another program's); Locked when it cannot be opened.
ViewsFileStatus ViewsFileOnDisk(const std::filesystem::path& path);

// The name a damaged views file is kept aside under, in its folder: its
// name with ".damaged-YYYYMMDD-HHMMSS" before ".dxf", and "-2", "-3", …
// after the time when that name is taken.
std::filesystem::path AsidePath(const std::filesystem::path& path, const LocalTime& when);

// The views file of the executable `exePath`: its name with ".views.dxf".
std::filesystem::path ViewsFilePath(const std::filesystem::path& exePath);

}  // namespace kavex
