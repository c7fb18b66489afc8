// Numbers and strings of DXF value lines.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <random>
#include <string>

#include "common/ansi_text.h"
#include "dxf/dxf_values.h"

namespace kavex {
namespace {

TEST(DxfValues, Integers) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},           {"  0", true, 0},        {" 10", true, 10},
      {"\t62", true, 62},       {"-5", true, -5},        {"+7", true, 7},
      {"  -32768", true, -32768}, {"0000000000000000000042", true, 42},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999999", false, 0},
      {"", false, 0},           {" ", false, 0},         {"-", false, 0},
      {"10 ", false, 0},        {"1O", false, 0},        {"1.0", false, 0},
      {"0x10", false, 0},       {"$10", false, 0},       {"1e3", false, 0},
      {"- 1", false, 0},        {"1\r", false, 0},       {"\xEF\xBC\x91", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t v = -99;
    EXPECT_EQ(ParseDxfInteger(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  EXPECT_EQ(Low16(65539), 3);
  EXPECT_EQ(Low16(-1), -1);
  EXPECT_EQ(Low16(32768), -32768);
  EXPECT_EQ(Low16(-2147483647 - 1), 0);
}

TEST(DxfValues, Reals) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {"0", true, 0.0L},
      {"0.0", true, 0.0L},
      {"1.5", true, 1.5L},
      {"-2.25", true, -2.25L},
      {"+3", true, 3.0L},
      {"  4.5  ", true, 4.5L},
      {".5", true, 0.5L},
      {"5.", true, 5.0L},
      {"1e3", true, 1000.0L},
      {"1E+03", true, 1000.0L},
      {"2.5e-3", true, 0.0025L},
      {"0.1", true, 0.1L},
      {"123.456", true, 123.456L},
      {"-9000.0000000000000000", true, -9000.0L},
      {"1234.5678901234567", true, 1234.5678901234567L},
      {"0.000000000000000000000000001", true, 1e-27L},
      {"100000000000000000000000000000", true, 1e29L},
      {"1e4000", true, 1e4000L},
      {"1e-6000", true, 0.0L},
      {"1e5000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1,5", false, 0},
      {"1.5.2", false, 0},
      {"1 5", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x1p3", false, 0},
      {"1.5d0", false, 0},
      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long double v = -99;
    EXPECT_EQ(ParseDxfReal(c.text, v), c.ok);
    if (!c.ok) continue;
    if (std::fabs(c.value) < 1e25L) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_NEAR(static_cast<double>(v / c.value), 1.0, 1e-17);
    }
  }
  long double negativeZero = 1;
  ASSERT_TRUE(ParseDxfReal("-0.0", negativeZero));
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(DxfValues, RealsOfUpTo19DigitsAreCorrectlyRounded) {
  // One rounding of an exact mantissa by an exact power of ten: the nearest
  // extended value, as the C library reads it in the "C" locale.
  const char* texts[] = {"0.12345678",          "1.2345678901234567",   "-123.4567890123456789",
                         "40102.275988572648",  "0.0000000012345678901", "99999999.99999999",
                         "12345678901234567.5", "3.14159265358979323",  "-0.00012207031250000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    long double v = 0;
    ASSERT_TRUE(ParseDxfReal(text, v));
    EXPECT_EQ(v, std::strtold(text, nullptr));
  }
  // Beyond 19 digits the rest only scales: within a unit of the 19th digit.
  long double v = 0;
  ASSERT_TRUE(ParseDxfReal("40102.2759885726482025", v));
  EXPECT_NEAR(static_cast<double>(v - 40102.2759885726482025L), 0.0, 1e-14);
  EXPECT_EQ(static_cast<double>(v), 40102.2759885726482025);
}

// Every layout of digits around the point, in the groups of eight the
// parser takes at once and the single digits around them: the value is the
// C library's reading of the first 19 significant digits (later ones are
// dropped behind the point and only scale before it).
TEST(DxfValues, RealsMatchTheCLibraryOnEveryDigitLayout) {
  std::mt19937_64 random(20261216);
  for (int intDigits = 0; intDigits <= 24; ++intDigits) {
    // Up to 7 zeros after the point: the scaling stays one exact power of ten.
    for (const int leadingZeros : {0, 1, 7}) {
      for (int fracDigits = 0; fracDigits <= 26; ++fracDigits) {
        if (intDigits + fracDigits == 0) continue;
        std::string digits;
        for (int i = 0; i < intDigits + fracDigits; ++i) {
          digits += static_cast<char>('0' + random() % 10);
        }
        if (intDigits > 0 && digits[0] == '0') digits[0] = '7';
        const std::string zeros = intDigits == 0 ? std::string(leadingZeros, '0') : std::string();
        const std::string text = (intDigits == 0 ? "0" : digits.substr(0, intDigits)) + "." +
                                 zeros + digits.substr(intDigits);
        // The same number with only its first 19 significant digits kept.
        std::string kept;
        int significant = 0;
        bool seen = false;
        for (const char c : text) {
          if (c == '.') {
            kept += c;
            continue;
          }
          seen = seen || c != '0';
          const bool beforePoint = kept.find('.') == std::string::npos;
          if (!seen || significant < 19) {
            kept += c;
            if (seen) ++significant;
          } else if (beforePoint) {
            kept += '0';
          }
        }
        SCOPED_TRACE(text);
        long double v = -1;
        ASSERT_TRUE(ParseDxfReal(text, v));
        EXPECT_EQ(v, std::strtold(kept.c_str(), nullptr)) << kept;
        ASSERT_TRUE(ParseDxfReal("-" + text, v));
        EXPECT_EQ(v, -std::strtold(kept.c_str(), nullptr)) << kept;
      }
    }
  }
}

TEST(DxfValues, DoublesRoundToTheNearestAndStayInRange) {
  const char* texts[] = {"0.1", "2.675", "1e23", "8.98846567431158e307", "4.9e-324", "123456789012345678"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    double v = 0;
    ASSERT_TRUE(ParseDxfDouble(text, v));
    EXPECT_EQ(v, std::strtod(text, nullptr));
  }
  double v = 0;
  EXPECT_FALSE(ParseDxfDouble("1e309", v));
  EXPECT_FALSE(ParseDxfDouble("-1.8e308", v));
  EXPECT_TRUE(ParseDxfDouble("1.7976931348623157e308", v));
  EXPECT_EQ(v, DBL_MAX);
}

TEST(DxfValues, RealsIgnoreTheLocale) {
  // A locale with a decimal comma, where one is installed.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "German_Germany.1252") != nullptr;
  long double v = 0;
  EXPECT_TRUE(ParseDxfReal("1.5", v));
  EXPECT_EQ(v, 1.5L);
  EXPECT_FALSE(ParseDxfReal("1,5", v));
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
}

TEST(DxfValues, Utf8Sanitizing) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", "plain"},
      {"壁∅", "壁∅"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},     // outside the BMP
      {"a\x80z", "a" + r + "z"},                     // stray continuation byte
      {"\xC0\xAF", r + r},                           // overlong
      {"\xED\xA0\x80", r + r + r},                   // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},           // beyond U+10FFFF
      {"\xE5\xA3", r},                               // cut short at the end
      {"\xE5\xA3x", r + "x"},                        // cut short before ASCII
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeUtf8(c.in), c.out) << c.in;
}

TEST(DxfValues, AnsiCodePages) {
  EXPECT_EQ(AnsiToUtf8("ASCII only", 932), "ASCII only");
  EXPECT_EQ(AnsiToUtf8("\x95\xC7\x81\x40\x93\xFA\x96\x7B", 932), "壁　日本");
  EXPECT_EQ(AnsiToUtf8("\x95\xC7", 0), "壁");  // the system's page: Shift-JIS here
  EXPECT_EQ(AnsiToUtf8("trac\xE9", 1252), "tracé");
  EXPECT_EQ(AnsiToUtf8("\x80", 1252), "€");
  EXPECT_EQ(AnsiToUtf8("\xD6\xD0\xCE\xC4", 936), "中文");
  // Bytes that do not decode give something, never a failure.
  for (const char* bad : {"\x81", "a\xFF\xFF", "\x81\x20", "\xA0\xFD\xFE"}) {
    const std::string out = AnsiToUtf8(bad, 932);
    EXPECT_FALSE(out.empty()) << bad;
    EXPECT_EQ(SanitizeUtf8(out), out) << bad;
  }
}

TEST(DxfValues, TextDecoderFollowsItsFlag) {
  DxfTextDecoder text;
  std::string out = "old";
  text.Assign(out, "\x95\xC7");
  EXPECT_EQ(out, "壁");
  text.utf8 = true;
  text.Assign(out, "\x95\xC7");  // no longer the cached Shift-JIS reading
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
  text.Append(out, "!");
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD!");
  text.AssignUpper(out, "dash\xC3\xA9z_1");
  EXPECT_EQ(out, "DASH\xC3\xA9Z_1");  // only a to z change
}

}  // namespace
}  // namespace kavex
