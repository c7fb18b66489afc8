// A small writer of JSON text: records on one line each, reals that read
// back to the same double.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/plane_geometry.h"

namespace kavex {

// Appends JSON for one record: {"key": value, ...}.
class JsonRecord {
 public:
  explicit JsonRecord(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonRecord() { out_ += '}'; }
  JsonRecord(const JsonRecord&) = delete;
  JsonRecord& operator=(const JsonRecord&) = delete;

  void Field(std::string_view key, std::string_view value);
  void Field(std::string_view key, const char* value) { Field(key, std::string_view(value)); }
  void Field(std::string_view key, std::int64_t value);
  void Field(std::string_view key, int value) { Field(key, static_cast<std::int64_t>(value)); }
  void Field(std::string_view key, std::int16_t value) { Field(key, static_cast<std::int64_t>(value)); }
  void Field(std::string_view key, std::uint8_t value) { Field(key, static_cast<std::int64_t>(value)); }
  void Field(std::string_view key, bool value);
  // Not a bool: an array or pointer would otherwise turn into one.
  void Field(std::string_view key, const void* value) = delete;
  void Field(std::string_view key, double value);
  void Field(std::string_view key, const TAcadPoint& p);
  void Field(std::string_view key, std::span<const TAcadPoint> points);  // [[x, y, z], ...]
  void Field(std::string_view key, std::span<const double> values);

 private:
  void Key(std::string_view key);
  std::string& out_;
  bool first_ = true;
};

// A JSON string literal of UTF-8 text (ill-formed bytes as U+FFFD).
void AppendJsonString(std::string& out, std::string_view text);
// A real with 17 significant digits; null for NaN and infinities.
void AppendJsonReal(std::string& out, double value);
// A point as [x, y, z], each a real rounded to a double.
void AppendJsonPoint(std::string& out, const TAcadPoint& p);

}  // namespace kavex
