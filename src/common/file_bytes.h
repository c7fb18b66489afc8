// Whole files read and written in one go, and files written a piece at a
// time.
#pragma once

#include <filesystem>
#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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
  // Why the file could not be created or written, as the system said it;
  // none while all went well.
  std::error_code Error() const { return error_; }

 private:
  // Keeps the system's reason for the first failure.
  void Failed();

  std::ofstream out_;
  std::error_code error_;
};

// The size of the pieces a large file is built and written in.
inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

// Writes the file at `path` from text built a piece at a time:
// `build(piece, flush)` appends to `piece` and calls `flush(piece)` whenever
// it has grown past kFilePieceBytes, which writes and empties it; what is
// left is written at the end. True when `build` and every write succeeded
// and the file was closed whole.
//
// WritePieces does it into an open `file` and closes it.
template <typename Build>
bool WritePieces(FileWriter& file, Build&& build) {
  std::string piece;
  piece.reserve(kFilePieceBytes + 4096);
  const auto flush = [&](std::string& bytes) {
    const bool ok = file.Write(bytes);
    bytes.clear();
    return ok;
  };
  return build(piece, flush) && file.Write(piece) && file.Close();
}

template <typename Build>
bool WriteFileInPieces(const std::filesystem::path& path, Build&& build) {
  FileWriter file(path);
  return WritePieces(file, build);
}

// The new file a replacing write goes through: "<path>.new".
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// Takes `temp`, written whole, as the file at `path` (an old one replaced)
// when `written`; otherwise, or when that fails, removes `temp`. Why it
// failed: `writeError` when not written, the rename's error when that
// failed; none when the file at `path` is the new one.
std::error_code TakeReplacement(const std::filesystem::path& temp,
                                const std::filesystem::path& path, bool written,
                                std::error_code writeError);

// Writes the file at `path` through a new file beside it
// (ReplacementPath), which then takes the old one's place: a write cut
// short, or refused, leaves the old file as it was. None when written;
// otherwise the system's reason. ReplaceFileInPieces builds the text as
// WriteFileInPieces does.
std::error_code ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

template <typename Build>
std::error_code ReplaceFileInPieces(const std::filesystem::path& path, Build&& build) {
  const std::filesystem::path temp = ReplacementPath(path);
  FileWriter file(temp);
  const bool written = WritePieces(file, build);
  std::error_code error = file.Error();
  if (!written && !error) error = std::make_error_code(std::errc::io_error);
  return TakeReplacement(temp, path, written, error);
}

}  // namespace kavex
