#include "common/file_bytes.h"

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

FileWriter::FileWriter(const std::filesystem::path& path)
    : out_(path, std::ios::binary | std::ios::trunc) {}

bool FileWriter::Write(std::string_view bytes) {
  if (out_) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

bool FileWriter::Close() {
  if (!out_.is_open()) return false;
  out_.close();
  return static_cast<bool>(out_);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace kavex
