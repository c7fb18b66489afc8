#include "cli/message_text.h"

#include "common/utf8_text.h"

namespace kavex {

std::string MessageText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(text, i);
    const std::string_view bytes = text.substr(start, i - start);
    // U+FFFD stands both for itself and for ill-formed bytes: only its own
    // three bytes are the character.
    const bool illFormed = c == kReplacementCharacter && bytes != "\xEF\xBF\xBD";
    const bool control = (c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F);
    if (!illFormed && !control) {
      out += bytes;
      continue;
    }
    for (const char b : bytes) {
      const auto u = static_cast<unsigned char>(b);
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace kavex
