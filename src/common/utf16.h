// UTF-8 <-> UTF-16 without any platform call. Ill-formed input becomes
// U+FFFD (UTF-8 by the rule of common/utf8_text.h); never throws.
#pragma once

#include <string>
#include <string_view>

namespace kavex {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The same for wchar_t text, UTF-16 where wchar_t has 16 bits (Windows: the
// text of every Win32 call), UTF-32 where it has 32.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace kavex
