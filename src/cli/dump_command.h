// kavex-cli dump: a DXF file read as a capture reads it, printed as JSON.
#pragma once

#include <string>
#include <vector>

#include "dxf/entity_model.h"

namespace kavex {

// Runs `dump` with the arguments after the subcommand. Writes the JSON to
// `out` and messages to `err` (control characters and bytes that are not
// UTF-8 as \xNN); returns the exit code: 0 after a complete read, 1 after a
// read error or of an empty file, 2 for a usage error or a file that is
// missing, a folder or cannot be read.
int RunDump(const std::vector<std::string>& args, std::string& out, std::string& err);

// The JSON object of a read: version, errText and every list by name.
std::string DumpJson(const DxfModel& model, const std::string& version, const std::string& errText);

extern const char* const kDumpHelp;

}  // namespace kavex
