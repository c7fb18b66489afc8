// Messages of kavex-cli as a terminal can show them.
#pragma once

#include <string>
#include <string_view>

namespace kavex {

// `text` with every byte that would not show as itself written as \xNN
// (two upper-case hex digits): control characters (C0 but the line feed
// that ends a message line, DEL, and C1 as their two UTF-8 bytes) and
// bytes that are not well-formed UTF-8. Printable UTF-8, U+FFFD included,
// and the backslashes of Windows paths stay as they are.
std::string MessageText(std::string_view text);

}  // namespace kavex
