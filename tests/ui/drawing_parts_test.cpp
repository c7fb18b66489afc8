// The parts the exported pictures are drawn with: the coverage of
// antialiased lines and fills, glyph outlines and their layout, and the
// weights kept in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "ui/glyph_outlines.h"
#include "ui/line_raster.h"
#include "ui/line_weights.h"

namespace kavex {
namespace {

// --- Coverage ---

struct CoverCase {
  const char* what;
  std::function<void(CoverageMask&)> draw;
  std::vector<std::pair<std::pair<int, int>, double>> pixels;  // (x, y) and its coverage
};

TEST(CoverageMask, CoversWhatTheShapeCoversOfEachPixel) {
  const std::vector<CoverCase> cases = {
      {"a line 3 wide on a pixel row's edge: rows 8 and 11 half",
       [](CoverageMask& m) { m.Line({10, 10}, {50, 10}, 3); },
       {{{30, 8}, 0.5}, {{30, 9}, 1}, {{30, 10}, 1}, {{30, 11}, 0.5}, {{30, 12}, 0}, {{30, 7}, 0}}},
      {"a line 0.4 wide through pixel centres: 0.4 of each",
       [](CoverageMask& m) { m.Line({10.5, 2}, {10.5, 40}, 0.4); },
       {{{10, 20}, 0.4}, {{9, 20}, 0}, {{11, 20}, 0}}},
      {"round ends: half the width beyond the end, no more",
       [](CoverageMask& m) { m.Line({10.5, 10.5}, {30.5, 10.5}, 4); },
       {{{9, 10}, 1}, {{8, 10}, 0.5}, {{7, 10}, 0}, {{31, 10}, 1}, {{32, 10}, 0.5}, {{33, 10}, 0}}},
      {"a square filled: whole pixels inside, none outside",
       [](CoverageMask& m) { m.Fill({{{10, 10}, {20, 10}, {20, 20}, {10, 20}}}); },
       {{{10, 10}, 1}, {{19, 19}, 1}, {{15, 15}, 1}, {{9, 15}, 0}, {{20, 15}, 0}, {{15, 20}, 0}}},
      {"a square on half pixels: its edges half covered",
       [](CoverageMask& m) { m.Fill({{{10.5, 10.5}, {20.5, 10.5}, {20.5, 20.5}, {10.5, 20.5}}}); },
       {{{10, 15}, 0.5}, {{20, 15}, 0.5}, {{15, 10}, 0.5}, {{10, 10}, 0.25}, {{15, 15}, 1}}},
      {"a hole turning the other way is left open (non-zero rule)",
       [](CoverageMask& m) {
         m.Fill({{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{10, 10}, {10, 20}, {20, 20}, {20, 10}}});
       },
       {{{5, 5}, 1}, {{15, 15}, 0}, {{25, 25}, 1}}},
      {"a second contour the same way round is filled (non-zero rule)",
       [](CoverageMask& m) {
         m.Fill({{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}});
       },
       {{{15, 15}, 1}}},
      {"shapes beyond the mask are cut off, not wrapped",
       [](CoverageMask& m) {
         m.Line({-100, 5}, {1000, 5}, 2);
         m.Fill({{{-10, 30}, {100, 30}, {100, 100}, {-10, 100}}});
       },
       {{{0, 5}, 1}, {{39, 5}, 1}, {{0, 30}, 1}, {{39, 39}, 1}, {{0, 29}, 0}}},
      {"lines without finite ends draw nothing",
       [](CoverageMask& m) { m.Line({std::nan(""), 5}, {10, 5}, 2); },
       {{{5, 5}, 0}}},
  };
  for (const CoverCase& c : cases) {
    CoverageMask m(40, 40);
    c.draw(m);
    for (const auto& [at, coverage] : c.pixels)
      EXPECT_NEAR(m.At(at.first, at.second), coverage, 0.02) << c.what << " at " << at.first << "," << at.second;
  }
}

TEST(CoverageMask, MixesTheInkIntoTheBackground) {
  CoverageMask m(4, 1);
  m.Line({0, 0.5}, {4, 0.5}, 0.5);
  const std::vector<std::uint8_t> rgb = m.RgbBytes(colors::White, colors::Black);
  ASSERT_EQ(rgb.size(), 12u);
  EXPECT_NEAR(rgb[3 * 1], 128, 1);
  const std::vector<std::uint8_t> aqua = m.RgbBytes(colors::Black, colors::Aqua);
  EXPECT_EQ(aqua[3 * 1 + 0], 0);
  EXPECT_NEAR(aqua[3 * 1 + 1], 128, 1);
}

// --- Glyphs ---

TEST(GlyphOutlines, CurvesBecomeChordsWithinTheTolerance) {
  Path p;
  p.MoveTo({0, 0});
  p.QuadTo({50, 100}, {100, 0});
  p.CubicTo({100, -60}, {0, -60}, {0, 0});
  p.Close();
  for (const double tol : {1.0, 0.1, 0.01}) {
    const auto contours = FlattenPath(p, tol);
    ASSERT_EQ(contours.size(), 1u);
    // The quadratic's top, at t = 1/2, is (50, 50); a chord passes that
    // close to it.
    double best = 1e9;
    for (std::size_t k = 0; k + 1 < contours[0].size(); ++k) {
      const Vec2 a = contours[0][k], d = contours[0][k + 1] - a;
      const double t = std::clamp(Dot(Vec2{50, 50} - a, d) / Dot(d, d), 0.0, 1.0);
      best = std::min(best, Length(a + t * d - Vec2{50, 50}));
    }
    EXPECT_LE(best, tol + 1e-9) << tol;
    // Every chord's middle lies within the tolerance of the curve: the
    // quadratic is y = x (100 - x) / 50 between x = 0 and 100.
    for (std::size_t k = 0; k + 1 < contours[0].size(); ++k) {
      const Vec2 a = contours[0][k], b = contours[0][k + 1];
      if (a.y < 0 || b.y < 0) continue;
      const Vec2 m = (a + b) / 2.0;
      EXPECT_LE(std::fabs(m.y - m.x * (100 - m.x) / 50), 2 * tol) << tol;
    }
  }
}

// A font of two glyphs: "a" a unit square, "b" a triangle.
class TwoGlyphs : public GlyphSource {
 public:
  std::optional<Glyph> GlyphOf(char32_t c) const override {
    Glyph g;
    g.advance = 0.6;
    if (c == U'a') {
      g.outline.MoveTo({0, 0}), g.outline.LineTo({0.5, 0}), g.outline.LineTo({0.5, 0.5}),
          g.outline.LineTo({0, 0.5}), g.outline.Close();
      return g;
    }
    if (c == U'図') {
      g.advance = 1;
      g.outline.MoveTo({0, 0}), g.outline.LineTo({1, 0}), g.outline.LineTo({0.5, 0.8}),
          g.outline.Close();
      return g;
    }
    return std::nullopt;
  }
  double Ascent() const override { return 0.9; }
  double Descent() const override { return 0.1; }
};

TEST(GlyphOutlines, TextIsLaidOutGlyphByGlyphAndMissingGlyphsCounted) {
  const TwoGlyphs font;
  const TextLine line = LayOutText(font, "a図?a", 10);
  EXPECT_DOUBLE_EQ(line.width, 6 + 10 + 5 + 6);
  EXPECT_EQ(line.missing, 1u);
  EXPECT_DOUBLE_EQ(line.ascent, 9);
  EXPECT_DOUBLE_EQ(line.descent, 1);
  // The last "a" starts after the others: at 6 + 10 + 5.
  ASSERT_EQ(line.outline.points.size(), 4u + 3u + 4u);
  EXPECT_DOUBLE_EQ(line.outline.points[7].x, 21);
  EXPECT_DOUBLE_EQ(line.outline.points[9].y, 5);
}

TEST(GlyphOutlines, AFontIsFoundOnlyWhereThereIsOneWithJapaneseGlyphs) {
  const test::TempDir dir("kavex フォント ");
  const auto notFont = dir.Write("not a font.ttf", std::string(4096, 'x'));
  EXPECT_FALSE(OpenFontFile(notFont));
  EXPECT_FALSE(OpenFontFile(dir.File("missing.ttf")));
  const std::vector<std::filesystem::path> none = {dir.File("missing.ttf"), notFont, dir.path()};
  EXPECT_FALSE(FindJapaneseFont(none));
  const auto candidates = JapaneseFontCandidates(PathFromUtf8("C:/Windows/Fonts"));
  EXPECT_EQ(candidates.back(), PathFromUtf8("C:/Windows/Fonts/msgothic.ttc"));

  const auto font = FindJapaneseFont(JapaneseFontCandidates());
  if (!font) GTEST_SKIP() << "no Japanese font installed (fonts-ipafont-gothic)";
  // A full-width character is a square em, a Latin one narrower; the
  // ideographic space has an advance and no outline.
  const auto zu = font->GlyphOf(U'図');
  const auto a = font->GlyphOf(U'a');
  const auto space = font->GlyphOf(U'　');
  ASSERT_TRUE(zu && a && space);
  EXPECT_NEAR(zu->advance, 1, 1e-9);
  EXPECT_LT(a->advance, 0.7);
  EXPECT_TRUE(space->outline.Empty());
  EXPECT_NEAR(space->advance, 1, 1e-9);
  EXPECT_GT(font->Ascent(), 0.7);
  EXPECT_FALSE(font->GlyphOf(0xE000)) << "a private-use character the font lacks";
}

// --- Weights in the settings file ---

TEST(LineWeights, AreKeptInTheSettingsFileAndFallBackOneByOne) {
  IniFile ini;
  EXPECT_EQ(ReadLineWeights(ini, '.'), LineWeights{});
  LineWeights w;
  w.mm = {1.0, 0.35, 0.18, 0.09};
  WriteLineWeights(ini, w, ',');
  EXPECT_NE(ini.Text().find("[LineWeights]\r\nGround=1\r\nOutline=0,35\r\n"), std::string::npos) << ini.Text();
  EXPECT_EQ(ReadLineWeights(ini, ','), w);
  IniFile dot;
  WriteLineWeights(dot, w, '.');
  EXPECT_EQ(ReadLineWeights(dot, ','), w) << "a file of a '.' locale read in a ',' one";

  const IniFile odd = IniFile::Parse(
      "[LineWeights]\nGround=thick\nOutline=0\nCrease=9\nDetail= 0.2 \n");
  const LineWeights d;
  const LineWeights r = ReadLineWeights(odd, '.');
  EXPECT_EQ(r.Of(LineClass::Ground), d.Of(LineClass::Ground));
  EXPECT_EQ(r.Of(LineClass::Outline), d.Of(LineClass::Outline));
  EXPECT_EQ(r.Of(LineClass::Crease), d.Of(LineClass::Crease));
  EXPECT_EQ(r.Of(LineClass::Detail), 0.2);
}

TEST(LineWeights, TheNearestLineweightACadApplicationOffers) {
  const std::pair<double, int> cases[] = {{0.7, 70}, {0.5, 50}, {0.25, 25}, {0.13, 13}, {0.14, 15},
                                          {0.51, 50}, {0.0, 0}, {3.0, 211}, {0.56, 53}};
  for (const auto& [mm, lw] : cases) EXPECT_EQ(NearestCadLineweight(mm), lw) << mm;
}

}  // namespace
}  // namespace kavex
