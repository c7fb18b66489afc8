// Whole files read and written in one go, and files written a piece at a
// time.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

// Writes `bytes` to `path`, replacing the file. False when the file could
// not be created or not written completely.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at `path`; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// A file written a piece at a time, for text too large to build whole in
// memory first.
class FileWriter {
 public:
  // Creates the file at `path`, replacing it.
  explicit FileWriter(const std::filesystem::path& path);
  // Appends `bytes`. False once the file could not be created or anything
  // could not be written.
  bool Write(std::string_view bytes);
  // Closes the file. True when it was created and written completely.
  bool Close();

 private:
  std::ofstream out_;
};

}  // namespace kavex
