// What kavex-cli prints when a DXF file does not read.
#pragma once

#include <string>
#include <string_view>

#include "dxf/dxf_reader.h"

namespace kavex {

// Appends to `err` what the read of `file` by `command` ("dump", "render")
// came to: the read-error box's caption and text for a read error, and for
// a file that was not read at all, why. The exit status the outcome calls
// for: 0 for a complete read, 1 for a read error, 2 for a file not read
// (missing, a folder, or not readable).
int ReportRead(std::string_view command, const std::string& file, const DxfReadResult& read,
               std::string& err);

}  // namespace kavex
