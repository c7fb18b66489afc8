// The INI module: what counts as the key asked for, and what a write keeps.
#include "ui/ini_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "form_fixture.h"

namespace kavex::test {
namespace {

struct ReadCase {
  const char* text;
  std::optional<std::string> left;  // "Form"/"Left"
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text));
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsFormLeft) {
  EXPECT_EQ(IniFile::Parse(GetParam().text).Read("Form", "Left"), GetParam().left)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    NearMisses, IniRead,
    ::testing::Values(ReadCase{"[Form]\r\nLeft=10\r\n", "10"},
                      ReadCase{"[form]\nLEFT=10\n", "10"},             // case, LF
                      ReadCase{"[Form]\nLeft = 10 \n", "10"},          // blanks
                      ReadCase{"  [ Form ]  \n\tLeft=10", "10"},       // no final line end
                      ReadCase{"[Form]\r\n\r\nLeft=10\r\n", "10"},     // blank line
                      ReadCase{"[Form]\nLeft=\"10\"\n", "10"},         // quotes
                      ReadCase{"[Form]\nLeft= 'a b' \n", "a b"},
                      ReadCase{"[Form]\nLeft=\n", ""},                 // empty, but there
                      ReadCase{"[Form]\nLeft=1=2\n", "1=2"},
                      ReadCase{"\xEF\xBB\xBF[Form]\r\nLeft=10\r\n", "10"},  // BOM
                      ReadCase{"[Form]\nLeft=1\nLeft=2\n", "1"},       // the first
                      ReadCase{"[Form2]\nLeft=10\n", std::nullopt},
                      ReadCase{"[Form]\nLefty=10\n", std::nullopt},
                      ReadCase{"[Form]\nLeft 10\n", std::nullopt},      // no "="
                      ReadCase{"[Form]\n;Left=10\n", std::nullopt},     // comment
                      ReadCase{"Left=10\n[Form]\n", std::nullopt},      // before any section
                      ReadCase{"[Other]\nLeft=10\n[Form]\nTop=1\n", std::nullopt},
                      ReadCase{"[Form]\nTop=1\n[Form]\nLeft=2\n", std::nullopt},
                      ReadCase{"", std::nullopt}));

struct WriteCase {
  const char* before;
  const char* after;  // with "Form"/"Top" set to 5
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.before));
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, SetsFormTopAndKeepsTheRest) {
  IniFile ini = IniFile::Parse(GetParam().before);
  ini.Write("Form", "Top", "5");
  EXPECT_EQ(ini.Text(), GetParam().after);
  EXPECT_EQ(IniFile::Parse(ini.Text()).Read("FORM", "top"), "5");
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniWrite,
    ::testing::Values(
        WriteCase{"", "[Form]\r\nTop=5\r\n"},
        // in place, with the file's spelling of the key
        WriteCase{"[form]\nTOP = 1\n; note\nLeft=2\n", "[form]\r\nTOP=5\r\n; note\r\nLeft=2\r\n"},
        // a new key after the section's last line, before the blank line
        WriteCase{"[Form]\nLeft=1\n\n[Other]\nA=1\n",
                  "[Form]\r\nLeft=1\r\nTop=5\r\n\r\n[Other]\r\nA=1\r\n"},
        WriteCase{"[Other]\r\nTop=1", "[Other]\r\nTop=1\r\n\r\n[Form]\r\nTop=5\r\n"},
        WriteCase{"[Other]\nA=1\n\n", "[Other]\r\nA=1\r\n\r\n[Form]\r\nTop=5\r\n"},
        WriteCase{"\xEF\xBB\xBF[Form]\n", "\xEF\xBB\xBF[Form]\r\nTop=5\r\n"},
        // only the first of two sections of the name is used
        WriteCase{"[Form]\nLeft=1\n[Form]\nTop=1\n",
                  "[Form]\r\nLeft=1\r\nTop=5\r\n[Form]\r\nTop=1\r\n"}));

TEST(IniFile, ALineBreakEndsAValue) {
  IniFile ini;
  ini.Write("Form", "Left", "7\r\n[Evil]");
  EXPECT_EQ(ini.Text(), "[Form]\r\nLeft=7\r\n");
}

TEST(IniFile, SavesAndLoadsThroughANonAsciiPath) {
  const TempDir temp("kavex-ui-file ");
  const auto path = temp.File("設定.ini");
  EXPECT_FALSE(IniFile::Load(path).Read("Form", "Left"));  // no file: empty
  IniFile ini;
  ini.Write("Form", "Left", "値");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(ReadFile(path), "[Form]\r\nLeft=値\r\n");
  EXPECT_EQ(IniFile::Load(path).Read("form", "left"), "値");
  EXPECT_FALSE(ini.Save(path / "x.ini"));
}

}  // namespace
}  // namespace kavex::test
