/*
 * Table-driven checks of turning typed text into a double, for a caller-chosen decimal separator.
 * Each row gives a text, a separator and the expected outcome, and a parameterized body runs the
 * conversion on it. The strict conversion and the one for typed text have separate tables, because
 * they disagree on input such as grouped digits. Plain tests cover the fallback variant and the
 * normalizing step by itself.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavex {
namespace {

struct TextCase {
  const char* text;
  char separator;
  bool converts;
  // Compared only when converts is true; the 0 in rejected rows is a filler, not an expected
  // result.
  double value;
};

class TextToFloatTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToFloatTest, ReadsAsTheUserTypedIt) {
  const TextCase& c = GetParam();
  const auto v = TextToFloat(c.text, c.separator);
  // Must be an ASSERT: it ends the test on a mismatch, so the dereference below never touches an
  // empty optional.
  ASSERT_EQ(v.has_value(), c.converts) << '"' << c.text << "\" with '" << c.separator << "'";
  if (c.converts) {
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
}

// Apart from surrounding spaces the whole text has to be a number, so "45°" and "4 5" give no
// value. "1e400" exceeds the range of double and must be rejected rather than become infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloatTest,
    ::testing::Values(
        TextCase{"45", '.', true, 45}, TextCase{"-15", '.', true, -15},
        TextCase{"+7", '.', true, 7}, TextCase{"12.5", '.', true, 12.5},
        TextCase{"12,5", ',', true, 12.5}, TextCase{"12,5", '.', false, 0},
        TextCase{"12.5", ',', false, 0}, TextCase{"  30  ", '.', true, 30},
        TextCase{".5", '.', true, 0.5}, TextCase{"5.", '.', true, 5},
        TextCase{"1E3", '.', true, 1000}, TextCase{"2,5e-1", ',', true, 0.25},
        TextCase{"1e", '.', false, 0}, TextCase{"", '.', false, 0},
        TextCase{"   ", '.', false, 0}, TextCase{"abc", '.', false, 0},
        TextCase{"4 5", '.', false, 0}, TextCase{"45°", '.', false, 0},
        TextCase{"-", '.', false, 0}, TextCase{".", '.', false, 0},
        TextCase{"1.2.3", '.', false, 0}, TextCase{"1,000.5", '.', false, 0},
        TextCase{"0x10", '.', false, 0}, TextCase{"inf", '.', false, 0},
        TextCase{"nan", '.', false, 0}, TextCase{"1e400", '.', false, 0},
        TextCase{"0.1", '.', true, 0.1}));

TEST(TextToFloatDef, GivesTheFallbackOnlyForTextThatDoesNotConvert) {
  EXPECT_EQ(TextToFloatDef("letters", '.', 0), 0);
  EXPECT_EQ(TextToFloatDef("letters", '.', 200), 200);
  // A parsed zero is a real result: "0" must give 0, not the fallback 200.
  EXPECT_EQ(TextToFloatDef("0", '.', 200), 0);
}

// Numbers typed on a Japanese keyboard: full-width forms and digits grouped
// in threes read as their plain forms; grouping anywhere else does not.
class TypedTextToFloatTest : public ::testing::TestWithParam<TextCase> {};

// The separate fixture keeps the tables apart, since gtest runs every row of a fixture through all
// its TEST_P bodies, and "1,000.5" with a point is rejected by the strict conversion.
TEST_P(TypedTextToFloatTest, ReadsFullWidthAndGroupedDigits) {
  const TextCase& c = GetParam();
  const auto v = TypedTextToFloat(c.text, c.separator);
  ASSERT_EQ(v.has_value(), c.converts) << '"' << c.text << "\" with '" << c.separator << "'";
  if (c.converts) {
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
}

// The separator decides what a comma means: "1,500" is 1500 with a point but 1.5 with a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTextToFloatTest,
    ::testing::Values(
        // full width
        TextCase{"４５", '.', true, 45}, TextCase{"－１５", '.', true, -15},
        TextCase{"＋７", '.', true, 7}, TextCase{"−３", '.', true, -3},
        TextCase{"１５００．５", '.', true, 1500.5}, TextCase{"１２，５", ',', true, 12.5},
        TextCase{"１Ｅ３", '.', true, 1000}, TextCase{"\u3000３０\u3000", '.', true, 30},
        TextCase{"4５", '.', true, 45},
        // grouping where the decimal separator is a point
        TextCase{"1,500", '.', true, 1500}, TextCase{"1,500.5", '.', true, 1500.5},
        TextCase{"１，５００", '.', true, 1500}, TextCase{"-12,345,678", '.', true, -12345678},
        TextCase{"+1,000e1", '.', true, 10000}, TextCase{" 1,500 ", '.', true, 1500},
        // commas that do not group in threes
        TextCase{"1,5", '.', false, 0}, TextCase{"15,00", '.', false, 0},
        TextCase{",500", '.', false, 0}, TextCase{"1,500,0", '.', false, 0},
        TextCase{"1,5000", '.', false, 0}, TextCase{"1,,500", '.', false, 0},
        TextCase{"1,500,", '.', false, 0}, TextCase{"1.500,5", '.', false, 0},
        // no grouping where the comma is the decimal separator
        TextCase{"1,500", ',', true, 1.5}, TextCase{"1.500,5", ',', false, 0},
        // still not numbers
        TextCase{"４５°", '.', false, 0}, TextCase{"四十五", '.', false, 0},
        TextCase{"", '.', false, 0}, TextCase{"１ ５", '.', false, 0}));

TEST(NormalizeTypedNumber, LeavesPlainTextAlone) {
  // "1,5" keeps its comma because one digit is no group of three; dropping it would turn the text
  // into 15.
  for (const char* text : {"45", "-15", "12.5", "1e3", "abc", "", "1,5", "  7 "})
    EXPECT_EQ(NormalizeTypedNumber(text, '.'), text);
  EXPECT_EQ(NormalizeTypedNumber("1,500", ','), "1,500");
  // Sign, digits, comma and point first count as their ASCII forms, then the grouping comma goes.
  EXPECT_EQ(NormalizeTypedNumber("－１，５００．２５", '.'), "-1500.25");
}

}  // namespace
}  // namespace kavex
