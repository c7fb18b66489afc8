// UTF-8 inside, UTF-16 at every Win32 call: wchar_t holds UTF-16 on Windows.
#pragma once

#include <string>
#include <string_view>

#include "common/utf16.h"

namespace kavex {

inline std::wstring WideFromUtf8(std::string_view utf8) {
  const std::u16string w = Utf8ToUtf16(utf8);
  return std::wstring(w.begin(), w.end());
}

inline std::string Utf8FromWide(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace kavex
