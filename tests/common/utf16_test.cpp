// UTF-8 <-> UTF-16 (and wchar_t) conversion: well-formed text goes back and
// forth unchanged, ill-formed input becomes U+FFFD.
#include "common/utf16.h"
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kavex {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf16, WellFormedTextRoundTrips) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
    std::size_t codePoints;
  };
  const Case cases[] = {
      {"", u"", 0},
      {"LINE 10", u"LINE 10", 7},
      {"\xC3\xA9", u"\u00E9", 1},                        // two bytes
      {"\xE5\xA3\x81\xE9\x9D\xA2", u"\u58C1\u9762", 2},  // 壁面
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", 1},          // beyond the BMP: a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", 1},          // the last code point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    // wchar_t text: UTF-16 on Windows, UTF-32 elsewhere.
    const std::wstring wide = WideFromUtf8(c.utf8);
    EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? c.utf16.size() : c.codePoints);
    EXPECT_EQ(Utf8FromWide(wide), c.utf8);
  }
}

TEST(Utf16, IllFormedInputBecomesReplacementCharacters) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string back;  // after UTF-8 -> UTF-16 -> UTF-8
  };
  const Case cases[] = {
      {"stray continuation byte", "a\x80z", "a" + kFffd + "z"},
      {"invalid lead byte", "\xFF", kFffd},
      {"sequence cut short", "\xE5\xA3", kFffd},
      {"sequence cut short before ASCII", "\xF0\x9F\x98!", kFffd + "!"},
      {"overlong encoding", "\xC0\xAF", kFffd + kFffd},
      {"encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.utf8)), c.back);
    EXPECT_EQ(Utf8FromWide(WideFromUtf8(c.utf8)), c.back);
    EXPECT_EQ(SanitizeUtf8(c.utf8), c.back);  // one rule for every conversion
  }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a" + kFffd + "z");
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), kFffd);
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00\xD83D"), kFffd + kFffd);  // pair in the wrong order
  EXPECT_EQ(Utf8FromWide(std::wstring{L'a', static_cast<wchar_t>(0xD800)}), "a" + kFffd);
}

}  // namespace
}  // namespace kavex
