// Whole files read and written in one go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

// Writes `bytes` to `path`, replacing the file. False when the file could
// not be created or not written completely.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at `path`; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace kavex
