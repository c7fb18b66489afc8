// AnsiToUtf8 on Windows: the code page conversion of the system itself.
#include <windows.h>

#include <climits>
#include <string>

#include "common/utf16.h"
#include "common/ansi_text.h"

namespace kavex {

std::string AnsiToUtf8(std::string_view bytes, unsigned codePage) {
  if (IsAscii(bytes)) return std::string(bytes);
  if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4)) return std::string();
  const UINT cp = codePage == 0 ? CP_ACP : codePage;
  const int inLen = static_cast<int>(bytes.size());
  // Without MB_ERR_INVALID_CHARS, bytes that do not decode become the code
  // page's default character instead of failing the call.
  const int wideLen = MultiByteToWideChar(cp, 0, bytes.data(), inLen, nullptr, 0);
  if (wideLen <= 0) {
    // A code page the system does not know: ASCII survives, the rest is
    // replaced.
    std::string out;
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
      else out += "\xEF\xBF\xBD";
    }
    return out;
  }
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(cp, 0, bytes.data(), inLen, wide.data(), wideLen);
  return Utf8FromWide(wide);
}

}  // namespace kavex
