#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/utf8_text.h"

namespace kavex {

void AppendJsonString(std::string& out, std::string_view text) {
  // Ill-formed bytes are replaced: the output is always valid UTF-8.
  const std::string clean = SanitizeUtf8(text);
  out += '"';
  for (const char ch : clean) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) value = 0;  // no "-0"
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
  out.append(buf, res.ptr);
}

void AppendJsonPoint(std::string& out, const TAcadPoint& p) {
  out += '[';
  AppendJsonReal(out, static_cast<double>(p.x));
  out += ", ";
  AppendJsonReal(out, static_cast<double>(p.y));
  out += ", ";
  AppendJsonReal(out, static_cast<double>(p.z));
  out += ']';
}

void JsonRecord::Key(std::string_view key) {
  if (!first_) out_ += ", ";
  first_ = false;
  AppendJsonString(out_, key);
  out_ += ": ";
}

void JsonRecord::Field(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(out_, value);
}

void JsonRecord::Field(std::string_view key, std::int64_t value) {
  Key(key);
  out_ += std::to_string(value);
}

void JsonRecord::Field(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
}

void JsonRecord::Field(std::string_view key, double value) {
  Key(key);
  AppendJsonReal(out_, value);
}

void JsonRecord::Field(std::string_view key, const TAcadPoint& p) {
  Key(key);
  AppendJsonPoint(out_, p);
}

void JsonRecord::Field(std::string_view key, std::span<const TAcadPoint> points) {
  Key(key);
  out_ += '[';
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i != 0) out_ += ", ";
    AppendJsonPoint(out_, points[i]);
  }
  out_ += ']';
}

void JsonRecord::Field(std::string_view key, std::span<const double> values) {
  Key(key);
  out_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out_ += ", ";
    AppendJsonReal(out_, values[i]);
  }
  out_ += ']';
}

}  // namespace kavex
