// Text bytes from outside the program turned into the UTF-8 used inside.
#pragma once

#include <string>
#include <string_view>

#include "common/utf8_text.h"

namespace kavex {

// The bytes decoded in the ANSI code page `codePage` (0: the system's ANSI
// code page; 932 on systems without one), as UTF-8. Bytes that do not
// decode become U+FFFD; never throws for any input.
std::string AnsiToUtf8(std::string_view bytes, unsigned codePage);

}  // namespace kavex
