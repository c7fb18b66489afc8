#include "dxf/dxf_pair_reader.h"

#include <algorithm>
#include <cstring>

namespace kavex {

DxfPairReader::DxfPairReader(std::string_view bytes)
    : pos_(bytes.data()), end_(bytes.data() + bytes.size()), base_(bytes.data()) {}

DxfPairReader::DxfPairReader(std::istream& in, std::size_t blockSize)
    : in_(&in),
      buffer_(new char[std::max<std::size_t>(blockSize, 1)]),
      capacity_(std::max<std::size_t>(blockSize, 1)),
      eof_(false) {
  pos_ = end_ = base_ = buffer_.get();
}

bool DxfPairReader::Refill(const char*& keep) {
  if (eof_ || failed_) return false;
  const std::size_t kept = static_cast<std::size_t>(end_ - keep);
  offset_ += static_cast<std::uint64_t>(keep - base_);
  char* base = buffer_.get();
  if (kept > capacity_ / 2) {
    // The unread part fills half the buffer: a long line. Grow.
    const std::size_t grown = capacity_ * 2;
    std::unique_ptr<char[]> bigger(new char[grown]);
    std::memcpy(bigger.get(), keep, kept);
    buffer_ = std::move(bigger);
    capacity_ = grown;
    base = buffer_.get();
  } else if (kept != 0 && keep != base) {
    std::memmove(base, keep, kept);
  }
  keep = base_ = base;
  end_ = base + kept;
  in_->read(base + kept, static_cast<std::streamsize>(capacity_ - kept));
  const std::streamsize got = in_->gcount();
  if (in_->bad()) {
    failed_ = true;
    return false;
  }
  if (in_->eof()) eof_ = true;
  end_ += got;
  return got > 0;
}

bool DxfPairReader::NextSlow() {
  const char* code = pos_;
  // Make both lines complete in the buffer, or reach the end of the input.
  for (;;) {
    const char* lf = Find(code);
    if (lf != nullptr && Find(lf + 1) != nullptr) break;
    if (!Refill(code)) break;
  }
  pos_ = code;
  if (failed_) return false;
  if (code >= end_) {
    pos_ = end_;
    return false;  // nothing left: no pair
  }
  const char* lf = Find(code);
  if (lf == nullptr) {
    // The input ends inside the code line: its value line is empty.
    code_ = std::string_view(code, static_cast<std::size_t>(end_ - code));
    value_ = std::string_view(end_, 0);
    pos_ = end_;
    return true;
  }
  code_ = Line(code, lf);
  const char* value = lf + 1;
  const char* lf2 = Find(value);
  if (lf2 == nullptr) {
    value_ = std::string_view(value, static_cast<std::size_t>(end_ - value));
    pos_ = end_;
  } else {
    value_ = Line(value, lf2);
    pos_ = lf2 + 1;
  }
  return true;
}

}  // namespace kavex
