// The picture the preview shows, as the DXF file handed to the CAD
// application, and the insert command that places it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "cadlink/clock.h"
#include "dxf/dxf_writer.h"
#include "engine/line_model.h"

namespace kavex {

struct InsertPicture {
  DxfLineList text;    // the whole DXF file
  double scale = 1.0;  // the insert scale, always finite
};

// The shown picture as a DXF file of LINE entities: the projection (z = 0,
// scale 1.0) or the perspective (centred on the origin, scaled so that its
// height becomes the model's height range, 25000.0 when either is zero).
// `shown[men]` tells whether a view's lines are written; all lines count for
// the bounding box and the height range. Perspective lines without a finite
// image are left out of both. Nothing when the output set is empty.
std::optional<InsertPicture> MakeInsertPicture(const LineModel& model, bool projection,
                                               const std::array<bool, 3>& shown);

// The insert file beside the executable: its path without the extension,
// "_YYMMDD_HHMMSS" and ".dxf".
std::filesystem::path InsertFilePath(const std::filesystem::path& exePath, const LocalTime& t);

// A number with one decimal and the user's decimal separator ("%.1f").
std::string FormatScale(double scale, char decimalSeparator);

// The command text: two cancels, "-INSERT ", the path, CR, "S ", the scale,
// " R 0", CR.
std::string InsertCommand(const std::filesystem::path& file, double scale, char decimalSeparator);

}  // namespace kavex
