// kavex-cli render: three captured views to the inserted picture, the way
// the main window does it, without a CAD application.
#pragma once

#include <string>
#include <vector>

namespace kavex {

// Runs `render` with the arguments after the subcommand. Writes the scale
// line to `out` and messages to `err`; returns the exit code: 0 when the
// file was written, 1 after a DXF read error, 2 for bad input.
int RunRender(const std::vector<std::string>& args, std::string& out, std::string& err);

extern const char* const kRenderHelp;

}  // namespace kavex
