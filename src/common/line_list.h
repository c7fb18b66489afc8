// Text files built line by line (the DXF files written for the CAD
// application, the settings file), saved with CR LF line ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavex {

// The text of a file being built. Each item is one or more lines joined by
// CR LF; saving writes every item followed by CR LF.
using LineList = std::vector<std::string>;

// The list as file bytes: every item followed by CR LF.
std::string JoinLineList(const LineList& list);

// Saves the list to `path`, replacing the file. False when the file could
// not be written completely.
bool SaveLineList(const LineList& list, const std::filesystem::path& path);

}  // namespace kavex
