// The picture the preview shows, as the DXF file handed to the CAD
// application, and the insert command that places it.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cadlink/clock.h"
#include "engine/line_classes.h"
#include "engine/line_model.h"

namespace kavex {

// The shown picture, ready to be written as a DXF file: what goes into it,
// worked out from the model, but not yet its text. It points into the line
// set it was made from, which must outlive it unchanged: the file is written
// straight from the model's lines, so that a picture of millions of lines
// never has its whole text in memory.
struct InsertPicture {
  const LineSet* lines = nullptr;  // ProjectionLines, PerspectiveLines or the visible lines
  // A class for each of `lines` (線の太さ): each line on its class's layer
  // (kLineClassLayers, ui/line_weights.h), coloured by it; without, all on
  // layer "0".
  const std::vector<LineClass>* classes = nullptr;
  bool projection = false;
  std::array<bool, 3> shown{};
  double centreX = 0;  // subtracted from every perspective point
  double centreY = 0;
  std::size_t lineCount = 0;  // the LINE entities the file holds
  double scale = 1.0;         // the insert scale, always finite
};

// The shown picture as a DXF file of LINE entities: the projection (z = 0,
// scale 1.0) or the perspective (centred on the origin, scaled so that its
// height becomes the model's height range, 25000.0 when either is zero).
// `shown[men]` tells whether a view's lines are written; all lines count for
// the bounding box and the height range. Perspective lines without a finite
// image are left out of both. A line whose ends the file would write alike
// (a chord of no length, a line seen end-on) is not written: the file holds
// no LINE of no length. Nothing when the output set is empty.
// With `visible` (the output set with its hidden lines removed, as the
// preview shows it), its lines are written instead; the centre and the
// scale are still those of the whole output set, so that the picture lands
// where and as large as it would with all its lines. With `classed` (that
// picture, all lines or the visible ones, classified), its lines are
// written instead, each on the layer of its class, and the file's layer
// table holds the four layers with their colours.
std::optional<InsertPicture> MakeInsertPicture(const LineModel& model, bool projection,
                                               const std::array<bool, 3>& shown,
                                               const LineSet* visible = nullptr,
                                               const ClassedLines* classed = nullptr);
// A picture of a temporary model would point into freed lines.
std::optional<InsertPicture> MakeInsertPicture(LineModel&& model, bool projection,
                                               const std::array<bool, 3>& shown,
                                               const LineSet* visible = nullptr,
                                               const ClassedLines* classed = nullptr) = delete;

// The picture's file as bytes.
std::string InsertPictureBytes(const InsertPicture& picture);

// Writes the picture's file at `path`, replacing it, a block at a time as
// the text is built. False when the file could not be created or not
// written completely.
bool SaveInsertPicture(const InsertPicture& picture, const std::filesystem::path& path);

// The insert file of the executable `exePath` (in the work folder when
// ExeNameIn put it there): its path without the extension,
// "_YYMMDD_HHMMSS", "_" and `count` when `count` is 2 or more, and ".dxf".
std::filesystem::path InsertFilePath(const std::filesystem::path& exePath, const LocalTime& t,
                                     int count = 1);

// The first InsertFilePath of time `t` (count 1, 2, ...) that names no file
// yet: the file's name is the block's name in the drawing, so that an
// insert in the same second as the one before gets a block of its own
// instead of the CAD application's question whether to redefine it.
std::filesystem::path NewInsertFilePath(const std::filesystem::path& exePath, const LocalTime& t);

// The insert scale as the CAD application's prompt takes it: a plain
// decimal number, never with an exponent, with the user's decimal
// separator. Rounded to six significant figures, or to one decimal when it
// has more than five digits before the point; zeros at the end dropped down
// to the first decimal: "1.0", "25000.0", "3.99996", "0.0123456",
// "1234567.8", "0.0000001". (Infinities and NaN come out as "inf", "nan".)
std::string FormatScale(double scale, char decimalSeparator);

// Whether the CAD application takes `scale` as the insert's scale: finite
// and above zero.
bool IsInsertScale(double scale);

// The command text: two cancels, "-INSERT ", the path, CR, "S ", the scale,
// " R 0", CR. The scale has a point for its decimal mark whatever the
// user's settings, as the CAD application reads numbers (a comma would end
// the answer). For a scale that IsInsertScale accepts; nothing else may be
// sent.
std::string InsertCommand(const std::filesystem::path& file, double scale);

}  // namespace kavex
