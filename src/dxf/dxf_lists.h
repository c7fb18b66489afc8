// How the reader fills the lists of the entity model: sized ahead from the
// part of the input read so far, backed by large memory pages where the
// system offers them, and cut to size when the fill is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "dxf/dxf_pair_reader.h"

namespace kavex {

// A hint for an array about to be filled: back it with large memory pages
// where the system offers that on request (Linux transparent huge pages),
// so that filling it takes a few page faults instead of one per 4 KiB.
// Elsewhere, and for arrays under a few MiB, it does nothing.
void AdviseLargePages(const void* data, std::size_t bytes);

// Sizes a full list ahead. It grows by what the rest of the input will
// probably add to it, extrapolated from how many records it got from the
// input read so far: at least a quarter of its size and 1000 records, at
// most 64 times its size. So records are rarely moved, and room reserved
// beyond the last record is never touched.
class DxfListSizer {
 public:
  DxfListSizer() = default;
  // `pairs` reads an input of `total` bytes.
  DxfListSizer(std::uint64_t total, const DxfPairReader* pairs) : total_(total), pairs_(pairs) {}

  std::size_t NextCapacity(std::size_t size) const;

 private:
  std::uint64_t total_ = 0;
  const DxfPairReader* pairs_ = nullptr;
};

// Moves the records of `list` into new room for `capacity` records.
template <class T>
void RelocateList(std::vector<T>& list, std::size_t capacity) {
  std::vector<T> room;
  room.reserve(capacity);
  AdviseLargePages(room.data(), room.capacity() * sizeof(T));
  for (T& record : list) room.push_back(std::move(record));
  list.swap(room);
}

// Appends a zeroed record, enlarging the list as `sizer` says when it is
// full.
template <class T>
T& AppendRecord(std::vector<T>& list, const DxfListSizer& sizer) {
  if (list.size() == list.capacity()) RelocateList(list, sizer.NextCapacity(list.size()));
  return list.emplace_back();
}

// Cuts a list to its records when the room beyond them is worth a copy:
// more than an eighth of the list. Room that was only reserved, never
// filled, takes no memory pages; cutting it means copying every record.
template <class T>
void TrimList(std::vector<T>& list) {
  if (list.capacity() - list.size() <= list.size() / 8) return;
  if (list.empty()) std::vector<T>().swap(list);
  else RelocateList(list, list.size());
}

}  // namespace kavex
