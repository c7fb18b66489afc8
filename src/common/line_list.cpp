#include "common/line_list.h"

#include "common/file_bytes.h"

namespace kavex {

std::string JoinLineList(const LineList& list) {
  std::size_t size = 0;
  for (const auto& item : list) size += item.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& item : list) {
    bytes += item;
    bytes += "\r\n";
  }
  return bytes;
}

bool SaveLineList(const LineList& list, const std::filesystem::path& path) {
  return WriteFileBytes(path, JoinLineList(list));
}

}  // namespace kavex
