// Whole files read and written in one go, and files written a piece at a
// time.
#pragma once

#include <filesystem>
#include <cstddef>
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

// The size of the pieces a large file is built and written in.
inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

// Writes the file at `path` from text built a piece at a time:
// `build(piece, flush)` appends to `piece` and calls `flush(piece)` whenever
// it has grown past kFilePieceBytes, which writes and empties it; what is
// left is written at the end. True when `build` and every write succeeded
// and the file was closed whole.
template <typename Build>
bool WriteFileInPieces(const std::filesystem::path& path, Build&& build) {
  FileWriter file(path);
  std::string piece;
  piece.reserve(kFilePieceBytes + 4096);
  const auto flush = [&](std::string& bytes) {
    const bool ok = file.Write(bytes);
    bytes.clear();
    return ok;
  };
  return build(piece, flush) && file.Write(piece) && file.Close();
}

}  // namespace kavex
