#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavex {
namespace {

struct TextCase {
  const char* text;
  char separator;
  bool converts;
  double value;
};

class TextToFloatTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToFloatTest, ReadsAsTheUserTypedIt) {
  const TextCase& c = GetParam();
  const auto v = TextToFloat(c.text, c.separator);
  ASSERT_EQ(v.has_value(), c.converts) << '"' << c.text << "\" with '" << c.separator << "'";
  if (c.converts) {
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
}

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
  EXPECT_EQ(TextToFloatDef("0", '.', 200), 0);
}

}  // namespace
}  // namespace kavex
