// UTF-8 as bytes: one decoder and one rule for ill-formed input, which
// every conversion of the program follows.
//
// The rule: a well-formed sequence is one code point; anything else is
// replaced by one U+FFFD for the longest prefix of a well-formed sequence
// it starts with (a sequence cut short, say "\xE5\xA3" before "x", is one
// U+FFFD), or for one byte when no sequence starts there (a stray
// continuation byte, a lead byte that never starts one, the first byte of
// an overlong form, of a surrogate or of a code point above U+10FFFF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavex {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at bytes[i] (i < bytes.size()), advancing i
// past it, or U+FFFD advancing past the ill-formed bytes it stands for.
char32_t DecodeUtf8(std::string_view bytes, std::size_t& i);

// The bytes as UTF-8, each ill-formed part replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// True when every byte is below 0x80, so that the bytes read the same in
// UTF-8 and in every ANSI code page.
bool IsAscii(std::string_view bytes);

}  // namespace kavex
