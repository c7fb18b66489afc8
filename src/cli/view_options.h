// The three views as kavex-cli's commands take them: which DXF file holds
// which view and where the view is placed, read and placed as captures
// place them. Shared by `render` and `model`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_model.h"

namespace kavex {

// One view file of the command line.
struct ViewFile {
  Men men = MenRight;
  std::string file;
  cadpt base;
  double distance = 0;
};

// The view a name stands for: "right", "left" or "plan".
std::optional<Men> ViewName(std::string_view s);

// When args[i] is a view option (--right FILE, --right-base X,Y[,Z],
// --right-distance D, the same for --left, and for --plan with
// --plan-height H), takes it with its value into `views` (i then points at
// the value) and returns true; `problem` says what is wrong with it, if
// anything. Any other argument: false, nothing changed.
bool TakeViewOption(const std::vector<std::string>& args, std::size_t& i,
                    std::vector<ViewFile>& views, std::string& problem);

// Reads each file, draws it and places it into its view of `views` behind
// what the view holds already, as a capture does. Messages go to `err`,
// each led by "kavex-cli COMMAND: ". The exit status: 0 when all were read
// (undrawn objects are reported but do not stop it), 1 after a DXF read
// error, 2 for a file not read or a view of more than kMaxCaptureSegments
// segments.
int PlaceViewFiles(std::string_view command, const std::vector<ViewFile>& files, ThreeViews& views,
                   std::string& err);

// The view options as the commands' help texts explain them.
extern const char* const kViewOptionsHelp;

}  // namespace kavex
