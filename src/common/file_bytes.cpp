#include "common/file_bytes.h"

#include <cerrno>
#include <fstream>
#include <iterator>

namespace kavex {

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

FileWriter::FileWriter(const std::filesystem::path& path) {
  errno = 0;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) Failed();
}

void FileWriter::Failed() {
  if (error_) return;
  const int code = errno;
  error_ = code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

bool FileWriter::Write(std::string_view bytes) {
  if (!out_) return false;
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) Failed();
  return static_cast<bool>(out_);
}

bool FileWriter::Close() {
  if (!out_.is_open()) return false;
  errno = 0;
  out_.close();
  if (!out_) Failed();
  return static_cast<bool>(out_);
}

std::filesystem::path ReplacementPath(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".new";
  return temp;
}

std::error_code TakeReplacement(const std::filesystem::path& temp,
                                const std::filesystem::path& path, bool written,
                                std::error_code writeError) {
  std::error_code error = writeError;
  if (written) std::filesystem::rename(temp, path, error);
  if (!written || error) {
    // Only a file this write made: a folder in its way stays.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(temp, ignored)) std::filesystem::remove(temp, ignored);
    if (!error) error = std::make_error_code(std::errc::io_error);
  }
  return error;
}

std::error_code ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  return ReplaceFileInPieces(path, [&](std::string& piece, const auto&) {
    piece.assign(bytes);
    return true;
  });
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace kavex
