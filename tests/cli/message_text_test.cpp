// What kavex-cli's messages show of bytes a terminal cannot print.
#include "cli/message_text.h"

#include <gtest/gtest.h>

namespace kavex {
namespace {

TEST(MessageText, ControlsAndBytesThatAreNotUtf8AsHex) {
  const struct {
    std::string_view text;
    const char* shown;
  } cases[] = {
      {"read error in C:\\図面\\家.dxf\n", "read error in C:\\図面\\家.dxf\n"},
      {"tab\there, CR\r, DEL\x7f", "tab\\x09here, CR\\x0D, DEL\\x7F"},
      {std::string_view("\x1a\0\x01", 3), "\\x1A\\x00\\x01"},
      {"\xff\xfe\x80", "\\xFF\\xFE\\x80"},
      {"\xE5\xA3x", "\\xE5\\xA3x"},                        // a sequence cut short
      {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, surrogate
      {"\xC2\x85 \xC2\xA0", "\\xC2\\x85 \xC2\xA0"},          // C1 NEL; no-break space stays
      {"\xEF\xBF\xBD and \xE2\x80\xA6", "\xEF\xBF\xBD and \xE2\x80\xA6"},  // U+FFFD, ellipsis
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageText(c.text), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace kavex
