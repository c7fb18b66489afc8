// kavex-cli render: three captured views to the inserted picture, the way
// the main window does it, without a CAD application.
#pragma once

#include <string>
#include <vector>

namespace kavex {

// Runs `render` with the arguments after the subcommand. Writes the scale
// line to `out` and messages to `err` (control characters and bytes that
// are not UTF-8 as \xNN); returns the exit code: 0 when the files were
// written, 1 after a DXF read error, 2 for bad input or a file that cannot
// be written. The PNG is written first: when it cannot be, no DXF file is
// written; when the DXF file cannot be, the PNG is removed again.
int RunRender(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace kavex
