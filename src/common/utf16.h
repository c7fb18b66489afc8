// UTF-8 <-> UTF-16 without any platform call. Ill-formed input becomes
// U+FFFD; never throws.
#pragma once

#include <string>
#include <string_view>

namespace kavex {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace kavex
