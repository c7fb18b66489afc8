// kavex-cli model: the building's mass from the three views, as a DXF file
// of 3DFACEs that a CAD application shows in 3-D.
#pragma once

#include <string>
#include <vector>

namespace kavex {

// Runs `model` with the arguments after the subcommand. Writes a summary
// line to `out` ("faces 9 volume 252000000000") and messages to `err`;
// returns the exit code: 0 when the file was written, 1 after a DXF read
// error, 2 for bad input, views that make no mass (with the reason) or a
// file that cannot be written. Nothing is written unless all of it is.
int RunModel(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace kavex
