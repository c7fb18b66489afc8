#include "dxf/dxf_writer.h"

#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_values.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <random>

namespace kavex {
namespace {

// The frame every file has, line by line, before the entities.
constexpr const char* kFrameStart[] = {
    "  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$CELTYPE",
    "  6", "BYLAYER", "  9", "$CECOLOR", " 62", "256", "  0", "ENDSEC", "  0", "SECTION",
    "  2", "TABLES",
    "  0", "TABLE", "  2", "LTYPE", " 70", "     2", "  0", "LTYPE", "  2", "CONTINUOUS",
    " 70", "     0", "  3", "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0",
    "  0", "ENDTAB",
    "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
constexpr const char* kFrameEnd[] = {"  0", "ENDSEC", "  0", "EOF"};

std::string Lines(std::initializer_list<std::initializer_list<const char*>> parts) {
  std::string out;
  for (auto part : parts)
    for (const char* line : part) (out += line) += "\r\n";
  return out;
}

std::string Frame(std::initializer_list<const char*> entities) {
  std::string out;
  for (const char* l : kFrameStart) (out += l) += "\r\n";
  for (const char* l : entities) (out += l) += "\r\n";
  for (const char* l : kFrameEnd) (out += l) += "\r\n";
  return out;
}

DxfLineList Build(const std::vector<std::pair<TAcadPoint, TAcadPoint>>& lines) {
  DxfLineList list{"left over from an earlier file"};
  WriteDxfHeader(list);
  WriteDxfLtypeTable(list);
  WriteDxfEntitiesStart(list);
  for (const auto& [p, q] : lines) WriteDxfLine(list, p, q, "0", "BYLAYER", 256);
  WriteDxfEnd(list);
  return list;
}

std::size_t CountLines(const std::string& bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; (i = bytes.find("\r\n", i)) != std::string::npos; i += 2) ++n;
  return n;
}

TEST(DxfWriter, EmptyFrameIs54Lines) {
  const std::string bytes = JoinLineList(Build({}));
  EXPECT_EQ(bytes, Frame({}));
  EXPECT_EQ(CountLines(bytes), 54u);
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);  // no bare LF
}

TEST(DxfWriter, OneLineFileByteForByte) {
  const std::string bytes = JoinLineList(Build({{TAcadPoint{0, 0, 0}, TAcadPoint{10, 2.5L, 0}}}));
  EXPECT_EQ(bytes, Frame({"  0", "LINE", "  8", "0", "  6", "BYLAYER", " 62", "256", " 48", "1.0",
                          " 10", "0", " 20", "0", " 30", "0", " 11", "10", " 21", "2.5", " 31",
                          "0"}));
  EXPECT_EQ(CountLines(bytes), 76u);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "EOF\r\n");
}

TEST(DxfWriter, LayerLinetypeAndColourAsGiven) {
  DxfLineList list;
  WriteDxfLine(list, TAcadPoint{-0.25L, 1, 2}, TAcadPoint{3, 4, 5}, "壁", "DASHED", 7);
  EXPECT_EQ(JoinLineList(list),
            Lines({{"  0", "LINE", "  8", "壁", "  6", "DASHED", " 62", "7", " 48", "1.0", " 10",
                    "-0.25", " 20", "1", " 30", "2", " 11", "3", " 21", "4", " 31", "5"}}));
}

TEST(FormatDxfReal, GeneralFormatWith15Digits) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {1.0L / 3, "0.333333333333333"},
      {-0.25L, "-0.25"},
      {123.5L, "123.5"},
      {0.00001L, "1E-5"},
      {0.0001L, "0.0001"},
      {0.001234L, "0.001234"},
      {1e15L, "1E15"},
      {999999999999999.0L, "999999999999999"},
      {1.5e20L, "1.5E20"},
      {-1.5e20L, "-1.5E20"},
      {1.25e-7L, "1.25E-7"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {10.0L, "10"},
      {2.5L, "2.5"},
      {100.0L, "100"},
      {2.0L / 3, "0.666666666666667"},
      {0.9999999999999999L, "1"},
      {12345.678901234567L, "12345.6789012346"},
      {-3000.0L, "-3000"},
      {static_cast<long double>(0.1), "0.1"},
      {707.10678118654752L, "707.106781186548"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDxfReal(c.value), c.text) << c.text;
}

// --- The writers that build the bytes directly ---

std::string Chars(double value) {
  char buf[kDxfRealChars];
  return std::string(buf, FormatDxfReal(buf, value));
}

TEST(FormatDxfRealChars, SameTextAsTheStringForAwkwardValues) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double dmax = std::numeric_limits<double>::max();
  const double values[] = {
      0.0, -0.0, 1e-4, -1e-4, 1e-5, 0.001, 0.00099999999999999995, 1e15, 1e16, 1e15 - 1,
      1e15 + 1, 999999999999999.4, 0.1 + 0.2, -123.456, 1.0 / 3, -2.0 / 3, 1e300, -1e300, dmax,
      -dmax, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(), 1e-310, std::nan(""), -std::nan(""), inf, -inf,
      // 15 nines then a 9, 4 or 5 at the 16th digit: rounding carries into
      // a new leading digit, or not.
      0.999999999999999949, 0.99999999999999994, 0.9999999999999995, 9.999999999999995e14,
      9.99999999999999e-4, 99999999999999.95, 1e-13, 9.9999999999999e-14, 1e-14, 1.2345e-20,
      // Exact ties at the 16th digit (all of these are exact doubles):
      // round half to even.
      100000000000000.5, 100000000000001.5, 999999999999999.5, 123456789012.0625,
      123456789012.4375, 0.5, 1.5, 2.5, 9007199254740993.0, 9007199254740992.0,
      // Plain against E notation at both ends of the range.
      0.000123456789012345678, 0.00123456789012345678, 123456789012345.678, 1234567890123456.78,
      -707.10678118654752, 25000.0, 1e21, 1.5e-7, 3.0e-3};
  for (const double v : values) {
    EXPECT_EQ(Chars(v), FormatDxfReal(static_cast<long double>(v))) << std::hexfloat << v;
  }
  // Ties go to the even digit, as the string has always written them.
  EXPECT_EQ(Chars(100000000000000.5), "100000000000000");
  EXPECT_EQ(Chars(100000000000001.5), "100000000000002");
  EXPECT_EQ(Chars(123456789012.0625), "123456789012.062");
  EXPECT_EQ(Chars(0.999999999999999949), "1");
}

TEST(FormatDxfRealChars, SameTextAsTheStringForRandomValues) {
  std::mt19937_64 rng(20161008);
  int mismatches = 0;  // the first few are shown
  auto same = [&](double v) {
    const std::string want = FormatDxfReal(static_cast<long double>(v));
    if (Chars(v) != want && ++mismatches <= 5) {
      ADD_FAILURE() << std::hexfloat << v << ": " << Chars(v) << ", not " << want;
    }
  };
  // Any bit pattern (every exponent, subnormals, NaNs and infinities), and
  // drawing-sized numbers with all their digits.
  std::uniform_real_distribution<double> drawing(-50000, 50000);
  std::uniform_int_distribution<int> decade(-16, 17);
  for (int i = 0; i < 40000; ++i) {
    same(std::bit_cast<double>(rng()));
    same(drawing(rng) * std::pow(10.0, decade(rng)));
  }
  // Exact halves at the 16th digit: A / 2^j with A odd is the 16-digit
  // A * 5^j ending in 5, shifted j places; and the doubles beside them.
  for (int j = 0; j <= 22; ++j) {
    const double p5 = std::pow(5.0, j);
    const auto lo = static_cast<std::uint64_t>(std::ceil(1e15 / p5));
    const auto hi = std::min(static_cast<std::uint64_t>(1e16 / p5), std::uint64_t{1} << 53);
    for (int i = 0; i < 1000; ++i) {
      const double tie = std::ldexp(static_cast<double>((lo + rng() % (hi - lo)) | 1), -j);
      same(tie);
      same(-tie);
      same(std::nextafter(tie, 0.0));
      same(std::nextafter(tie, 1e300));
    }
  }
}

// Two points are written alike when every coordinate has the same 15-digit
// text: a LINE between them has no length.
TEST(DxfWriter, PointsWrittenAlikeAreThoseOfTheSameText) {
  const double nan = std::nan("");
  const struct {
    double a, b;
    bool alike;
  } cases[] = {
      {1, 1, true},
      {0.0, -0.0, true},                                  // -0 is written as 0
      {1, std::nextafter(1.0, 2.0), true},                // the 16th digit
      {1234.5678901234567, 1234.5678901234569, true},
      {999.9999999999999, 1000, true},                    // both "1000"
      {1, 1 + 1e-13, false},                              // the 14th digit
      {0, 1e-300, false},
      {12000, 12000.000000001, false},
      {nan, nan, true},
      {1, nan, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.a << " " << c.b);
    EXPECT_EQ(DxfPointsWrittenAlike(Vec3{c.a, 5, 6}, Vec3{c.b, 5, 6}), c.alike);
    EXPECT_EQ(DxfPointsWrittenAlike(Vec3{7, 8, c.a}, Vec3{7, 8, c.b}), c.alike);
    EXPECT_EQ(Chars(c.a) == Chars(c.b), c.alike);  // the texts themselves
  }
  EXPECT_FALSE(DxfPointsWrittenAlike(Vec3{1, 2, 3}, Vec3{1, 2, 4}));
}

TEST(DxfWriter, AppendedBytesAreTheJoinedList) {
  const struct {
    Vec3 p, q;
    const char* layer;
    const char* linetype;
    int color;
  } lines[] = {
      {{0, 0, 0}, {10, 2.5, 0}, "0", "BYLAYER", 256},
      {{-0.25, 1e-5, -0.0}, {1e16, 1.0 / 3, 12345.678901234567}, "壁", "DASHED", 7},
      {{std::nan(""), -std::numeric_limits<double>::infinity(), 1}, {0.1 + 0.2, -123.456, 5},
       "", "", -1},
      {{1, 2, 3}, {4, 5, 6}, "a much longer layer name than fits in a short string", "CONTINUOUS",
       0},
  };
  DxfLineList list;
  WriteDxfHeader(list);
  WriteDxfLtypeTable(list);
  WriteDxfEntitiesStart(list);
  std::string bytes = "kept: ";
  AppendDxfHeader(bytes);
  AppendDxfLtypeTable(bytes);
  AppendDxfEntitiesStart(bytes);
  for (const auto& l : lines) {
    WriteDxfLine(list, TAcadPoint{l.p.x, l.p.y, l.p.z}, TAcadPoint{l.q.x, l.q.y, l.q.z}, l.layer,
                 l.linetype, l.color);
    AppendDxfLine(bytes, l.p, l.q, l.layer, l.linetype, l.color);
  }
  WriteDxfEnd(list);
  AppendDxfEnd(bytes);
  EXPECT_EQ(bytes, "kept: " + JoinLineList(list));
}

TEST(DxfWriter, SavesTheListAsItsBytes) {
  const test::TempDir temp("kavex writer ");
  const auto path = temp.File("テスト.dxf");
  const DxfLineList list = Build({{TAcadPoint{1, 2, 3}, TAcadPoint{4, 5, 6}}});
  ASSERT_TRUE(SaveLineList(list, path));
  EXPECT_EQ(test::ReadFile(path), JoinLineList(list));

  EXPECT_FALSE(SaveLineList(list, temp.File("no such folder") / "x.dxf"));
}

// --- Exact reals, for files that keep a program's own coordinates ---

std::string Exact(double value) {
  char buf[kDxfRealChars];
  return std::string(buf, FormatDxfRealExact(buf, value));
}

// The text the reader reads back, as the double it rounds to.
double ReadBack(const std::string& text) {
  double v = std::nan("");
  EXPECT_TRUE(ParseDxfDouble(text, v)) << text;
  return v;
}

TEST(FormatDxfRealExact, SeventeenDigitsThatReadBackAsTheSameDouble) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"}, {-0.0, "-0"}, {25000, "25000"}, {-1.5, "-1.5"},
      {0.1, "0.10000000000000001"}, {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.33333333333333331"}, {1e-4, "0.0001"}, {1e-5, "1.0000000000000001E-05"},
      {1e16, "10000000000000000"}, {1e17, "1E+17"}, {9007199254740993.0, "9007199254740992"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.9406564584124654E-324"},
      {std::numeric_limits<double>::infinity(), "INF"}, {std::nan(""), "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Exact(c.value), c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(ReadBack(c.text), c.value) << c.text;
    }
  }
}

// Any finite bit pattern, and drawing-sized numbers with all their digits,
// come back from the reader as themselves; ParseDxfReal's extended
// arithmetic must not round them to a neighbour.
TEST(FormatDxfRealExact, RandomDoublesReadBackExactly) {
  std::mt19937_64 rng(20161008);
  std::uniform_real_distribution<double> drawing(-50000, 50000);
  std::uniform_int_distribution<int> decade(-16, 17);
  int mismatches = 0;
  const auto same = [&](double v) {
    if (!std::isfinite(v)) return;
    const std::string text = Exact(v);
    double back = 0;
    if ((!ParseDxfDouble(text, back) || back != v) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hexfloat << v << " written " << text << " reads " << back;
    }
  };
  for (int i = 0; i < 100000; ++i) {
    same(std::bit_cast<double>(rng()));
    same(drawing(rng) * std::pow(10.0, decade(rng)));
    const double d = drawing(rng);
    same(std::nextafter(d, 1e300));
  }
}

// A file that starts with a comment and has a layer table: our reader takes
// the layers and the lines, with their exact coordinates.
TEST(DxfWriter, CommentsLayersAndExactLinesReadBack) {
  std::string bytes;
  AppendDxfComment(bytes, "first line\r\nnot written");
  AppendDxfHeader(bytes);
  AppendDxfLtypeTable(bytes);
  AppendDxfLayerTable(bytes, {{"RED", 1}, {"BLUE", 5}});
  AppendDxfEntitiesStart(bytes);
  AppendDxfLineExact(bytes, {0.1, -1e-7, 12345.678901234567}, {1.0 / 3, 2e20, -0.0}, "RED",
                     "BYLAYER", 256);
  AppendDxfEnd(bytes);
  EXPECT_TRUE(bytes.starts_with("999\r\nfirst line\r\n  0\r\nSECTION\r\n")) << bytes;
  EXPECT_NE(bytes.find("  0\r\nLAYER\r\n  2\r\nBLUE\r\n 70\r\n     0\r\n 62\r\n     5\r\n"
                       "  6\r\nCONTINUOUS\r\n"),
            std::string::npos)
      << bytes;

  DxfModel model;
  ASSERT_EQ(ReadDxfBuffer(model, bytes).status, DxfReadStatus::Complete);
  ASSERT_EQ(model.LayerTable.size(), 3u);
  EXPECT_EQ(model.LayerTable[0].Name, "0");
  EXPECT_EQ(model.LayerTable[1].Name, "RED");
  EXPECT_EQ(model.LayerTable[1].color, 1);
  EXPECT_EQ(model.LayerTable[2].color, 5);
  ASSERT_EQ(model.EntLines.size(), 1u);
  const TAcadLineBlk& l = model.EntLines[0];
  EXPECT_EQ(l.layer, "RED");
  EXPECT_EQ(static_cast<double>(l.st.x), 0.1);
  EXPECT_EQ(static_cast<double>(l.st.y), -1e-7);
  EXPECT_EQ(static_cast<double>(l.st.z), 12345.678901234567);
  EXPECT_EQ(static_cast<double>(l.ed.x), 1.0 / 3);
  EXPECT_EQ(static_cast<double>(l.ed.y), 2e20);
  EXPECT_TRUE(std::signbit(static_cast<double>(l.ed.z)) && l.ed.z == 0);
}

}  // namespace
}  // namespace kavex
