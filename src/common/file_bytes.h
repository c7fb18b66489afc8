// Whole files written in one go.
#pragma once

#include <filesystem>
#include <string_view>

namespace kavex {

// Writes `bytes` to `path`, replacing the file. False when the file could
// not be created or not written completely.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavex
