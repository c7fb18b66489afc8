// Text bytes from outside the program turned into the UTF-8 used inside.
#pragma once

#include <string>
#include <string_view>

namespace kavex {

// The bytes decoded in the ANSI code page `codePage` (0: the system's ANSI
// code page; 932 on systems without one), as UTF-8. Bytes that do not
// decode become U+FFFD; never throws for any input.
std::string AnsiToUtf8(std::string_view bytes, unsigned codePage);

// The bytes as UTF-8, each ill-formed sequence (stray continuation bytes,
// overlong forms, surrogates, code points above U+10FFFF, a sequence cut
// short) replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// True when every byte is below 0x80, so that the bytes read the same in
// UTF-8 and in every ANSI code page.
bool IsAscii(std::string_view bytes);

}  // namespace kavex
