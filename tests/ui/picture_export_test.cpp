// The exported files of one picture, read back by readers that are not
// ours: the PDF by poppler's pdftoppm, the SVG by librsvg's rsvg-convert,
// each drawn at the size of our PNG and compared with it where all three
// must agree: where the ink lies, the picture's aspect, and how wide each
// class's lines are. Skipped, with a message, where the readers are
// missing (sh scripts/install-deps.sh installs them).
#include "ui/picture_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "common/utf8_path.h"
#include "tests/support/temp_dir.h"
#include "ui/glyph_outlines.h"

namespace kavex {
namespace {

bool Have(const char* tool) {
#ifdef _WIN32
  (void)tool;
  return false;
#else
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

std::string Quoted(const std::filesystem::path& p) { return "'" + PathToUtf8(p) + "'"; }

// A picture read back: how dark each pixel is against the background,
// 0 .. 1 (the largest difference of its channels).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb background;

  double Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::max({std::abs(p[0] - background.r), std::abs(p[1] - background.g),
                     std::abs(p[2] - background.b)}) /
           255.0;
  }
  // The box of the pixels inked more than half, within x0..x1, y0..y1.
  struct Box {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  };
  Box InkBox(int fromY = 0, int toY = INT32_MAX) const {
    Box b;
    for (int y = std::max(fromY, 0); y < std::min(toY, height); ++y)
      for (int x = 0; x < width; ++x)
        if (Ink(x, y) > 0.5) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    return b;
  }
  double InkSum(int fromY = 0, int toY = INT32_MAX) const {
    double s = 0;
    for (int y = std::max(fromY, 0); y < std::min(toY, height); ++y)
      for (int x = 0; x < width; ++x) s += Ink(x, y);
    return s;
  }
  // The ink across a line: summed along a short cut through (x, y), across
  // rows (a horizontal line) or columns (a vertical one). A line w pixels
  // wide gives w.
  double Across(int x, int y, bool horizontalLine, int reach = 12) const {
    double s = 0;
    for (int d = -reach; d <= reach; ++d) s += horizontalLine ? Ink(x, y + d) : Ink(x + d, y);
    return s;
  }
};

std::optional<Image> ReadPng(const std::filesystem::path& path, Rgb background) {
  const std::string bytes = test::ReadFile(path);
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (data == nullptr) return std::nullopt;
  Image img{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 3), background};
  stbi_image_free(data);
  return img;
}

// A building in picture units, 100 wide and 60 high, a line or two of
// each class: the ground line, the outline, a crease in the middle, a sill
// and a diagonal brace as details.
struct TestPicture {
  LineSet lines;
  std::vector<LineClass> classes;

  TestPicture() {
    const auto add = [&](double x0, double y0, double x1, double y1, LineClass c) {
      lines.push_back(Tacline{{x0, y0, 0}, {x1, y1, 0}, MenRight});
      classes.push_back(c);
    };
    add(0, 0, 100, 0, LineClass::Ground);
    add(0, 0, 0, 60, LineClass::Outline);
    add(0, 60, 100, 60, LineClass::Outline);
    add(100, 60, 100, 0, LineClass::Outline);
    add(50, 0, 50, 60, LineClass::Crease);
    add(10, 30, 40, 30, LineClass::Detail);
    add(60, 10, 90, 50, LineClass::Detail);
  }
  ExportPicture Picture() const { return ExportPicture{lines, classes}; }
};

// A4 drawn 2970 pixels wide: ten pixels to the millimetre.
constexpr int kWidth = 2970;

class ExportReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("pdftoppm") || !Have("rsvg-convert"))
      GTEST_SKIP() << "pdftoppm (poppler-utils) or rsvg-convert (librsvg2-bin) is missing: "
                      "sh scripts/install-deps.sh installs them";
  }

  // The picture written as PNG, SVG and PDF, and each read back at the
  // PNG's size: ours, librsvg's and poppler's.
  std::vector<Image> ThreeWays(const ExportPicture& picture, const ExportStyle& style,
                               const GlyphSource* font) {
    const auto png = dir.File("picture.png"), svg = dir.File("picture.svg"), pdf = dir.File("picture.pdf");
    EXPECT_EQ(SavePng(png, picture, style, font, kWidth), ExportStatus::Written);
    EXPECT_EQ(SaveSvg(svg, picture, style, font), ExportStatus::Written);
    EXPECT_EQ(SavePdf(pdf, picture, style, font), ExportStatus::Written);
    const auto layout = LayOutPage(picture, style, font);
    const int height = layout ? PageHeightPixels(*layout, kWidth) : 0;
    EXPECT_EQ(std::system(("rsvg-convert -w " + std::to_string(kWidth) + " -h " + std::to_string(height) +
                           " -o " + Quoted(dir.File("svg.png")) + " " + Quoted(svg))
                              .c_str()),
              0);
    EXPECT_EQ(std::system(("pdftoppm -png -singlefile -scale-to-x " + std::to_string(kWidth) +
                           " -scale-to-y " + std::to_string(height) + " " + Quoted(pdf) + " " +
                           Quoted(dir.File("pdf")))
                              .c_str()),
              0);
    std::vector<Image> images;
    for (const char* name : {"picture.png", "svg.png", "pdf.png"}) {
      auto img = ReadPng(dir.File(name), style.background);
      EXPECT_TRUE(img) << name;
      if (!img) return {};
      EXPECT_EQ(img->width, kWidth) << name;
      EXPECT_EQ(img->height, height) << name;
      images.push_back(std::move(*img));
    }
    return images;
  }

  const test::TempDir dir{"kavex export "};
};

constexpr const char* kReader[] = {"our PNG", "the SVG by librsvg", "the PDF by poppler"};

TEST_F(ExportReaders, DrawTheSamePictureAtTheSamePlaceWithEachClassAtItsWeight) {
  const TestPicture t;
  ExportStyle style;
  const auto images = ThreeWays(t.Picture(), style, nullptr);
  ASSERT_EQ(images.size(), 3u);
  const auto layout = LayOutPage(t.Picture(), style, nullptr);
  ASSERT_TRUE(layout);
  // The picture fills the page's width inside the 15 mm margins, less the
  // thickest line: 266.3 mm for 100 units.
  EXPECT_NEAR(layout->scale, 266.3 / 100, 1e-9);
  const double k = kWidth / 297.0;
  const auto px = [&](double x, double y) { return layout->ToPage(Vec2{x, y}) * k; };

  const Image::Box ours = images[0].InkBox();
  // The ink reaches from the outline's outer edge to the other's, and from
  // the top's to the ground line's: half a line beyond the ends.
  // The ground line's round ends reach furthest to the sides.
  EXPECT_NEAR(ours.x0, px(0, 0).x - 3.5, 1.5);
  EXPECT_NEAR(ours.x1, px(100, 0).x + 3.5, 1.5);
  EXPECT_NEAR(ours.y0, px(0, 60).y - 2.5, 1.5);
  EXPECT_NEAR(ours.y1, px(0, 0).y + 3.5, 1.5);
  for (std::size_t i = 1; i < 3; ++i) {
    const Image::Box b = images[i].InkBox();
    EXPECT_NEAR(b.x0, ours.x0, 2) << kReader[i];
    EXPECT_NEAR(b.x1, ours.x1, 2) << kReader[i];
    EXPECT_NEAR(b.y0, ours.y0, 2) << kReader[i];
    EXPECT_NEAR(b.y1, ours.y1, 2) << kReader[i];
    const double aspect = double(b.x1 - b.x0) / (b.y1 - b.y0);
    EXPECT_NEAR(aspect, double(ours.x1 - ours.x0) / (ours.y1 - ours.y0), 0.01) << kReader[i];
    EXPECT_NEAR(images[i].InkSum(), images[0].InkSum(), 0.05 * images[0].InkSum()) << kReader[i];
  }
  // Each class at its weight, ten pixels to the millimetre: ground 7,
  // outline 5, crease 2.5, detail 1.3.
  struct Cut {
    const char* what;
    Vec2 at;
    bool horizontal;
    double width;
  };
  const Cut cuts[] = {
      {"ground line", px(25, 0), true, 7},
      {"outline (top)", px(25, 60), true, 5},
      {"outline (side)", px(100, 45), false, 5},
      {"crease", px(50, 45), false, 2.5},
      {"detail (sill)", px(25, 30), true, 1.3},
  };
  for (const Cut& c : cuts) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(images[i].Across(static_cast<int>(c.at.x), static_cast<int>(c.at.y), c.horizontal),
                  c.width, 0.15 * c.width + 0.2)
          << c.what << " in " << kReader[i];
    }
  }
  // Nothing where there is no line.
  for (std::size_t i = 0; i < 3; ++i) {
    const Vec2 empty = px(25, 45);
    EXPECT_EQ(images[i].Ink(static_cast<int>(empty.x), static_cast<int>(empty.y)), 0) << kReader[i];
  }
}

TEST_F(ExportReaders, OnBlackInThePreviewsColour) {
  const TestPicture t;
  const ExportStyle style = ExportStyle::OnBlack(false);
  const auto images = ThreeWays(t.Picture(), style, nullptr);
  ASSERT_EQ(images.size(), 3u);
  const auto layout = LayOutPage(t.Picture(), style, nullptr);
  const Vec2 on = layout->ToPage(Vec2{25, 0}) * (kWidth / 297.0);
  for (std::size_t i = 0; i < 3; ++i) {
    const Image& img = images[i];
    const std::uint8_t* corner = &img.rgb[0];
    EXPECT_EQ(Rgb(corner[0], corner[1], corner[2]), colors::Black) << kReader[i];
    const std::uint8_t* line = &img.rgb[(static_cast<std::size_t>(on.y) * img.width + static_cast<std::size_t>(on.x)) * 3];
    EXPECT_EQ(Rgb(line[0], line[1], line[2]), colors::Aqua) << kReader[i];
  }
}

TEST_F(ExportReaders, TheJapaneseTitleNeedsNoFontInTheReader) {
  const auto candidates = JapaneseFontCandidates();
  const auto font = FindJapaneseFont(candidates);
  if (!font) GTEST_SKIP() << "no Japanese font (fonts-ipafont-gothic) to take the title's outlines from";
  const TestPicture t;
  ExportStyle style;
  style.title = "南東から見た外観　Ａ棟 (1/100)";
  const auto images = ThreeWays(t.Picture(), style, font.get());
  ASSERT_EQ(images.size(), 3u);
  const auto layout = LayOutPage(t.Picture(), style, font.get());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->titleMissing, 0u);
  const double k = kWidth / 297.0;
  // The title's band: under the picture, above the bottom margin.
  const int top = static_cast<int>(layout->ToPage(Vec2{0, 0}).y * k) + 10;
  const Image::Box ours = images[0].InkBox(top);
  ASSERT_GE(ours.x1, 0) << "no title drawn";
  EXPECT_NEAR(ours.x0, 15 * k, 0.01 * k * 15 + 3) << "the title starts at the left margin";
  EXPECT_LT(ours.y1, (210 - 15) * k + 1) << "and stays above the bottom margin";
  EXPECT_GT(ours.x1 - ours.x0, 60 * k) << "a line of 18 characters, 6 mm each";
  for (std::size_t i = 1; i < 3; ++i) {
    const Image::Box b = images[i].InkBox(top);
    EXPECT_NEAR(b.x0, ours.x0, 2) << kReader[i];
    EXPECT_NEAR(b.x1, ours.x1, 2) << kReader[i];
    EXPECT_NEAR(b.y0, ours.y0, 2) << kReader[i];
    EXPECT_NEAR(b.y1, ours.y1, 2) << kReader[i];
    EXPECT_NEAR(images[i].InkSum(top), images[0].InkSum(top), 0.04 * images[0].InkSum(top)) << kReader[i];
  }
  // The PDF holds no font at all, and its title for the reader's window.
  const std::string pdf = test::ReadFile(dir.File("picture.pdf"));
  EXPECT_EQ(pdf.find("/Font"), std::string::npos);
  EXPECT_NE(pdf.find("/Title <FEFF53576771"), std::string::npos) << "南東 in UTF-16BE";
}

TEST_F(ExportReaders, TheA3PageIsA3ForThePdfReader) {
  const TestPicture t;
  ExportStyle style;
  style.paper = Paper::A3;
  const auto pdf = dir.File("a3.pdf");
  ASSERT_EQ(SavePdf(pdf, t.Picture(), style, nullptr), ExportStatus::Written);
  if (Have("pdfinfo")) {
    const auto info = dir.File("info.txt");
    ASSERT_EQ(std::system(("pdfinfo " + Quoted(pdf) + " > " + Quoted(info)).c_str()), 0);
    EXPECT_NE(test::ReadFile(info).find("1190.55 x 841.89 pts (A3)"), std::string::npos)
        << test::ReadFile(info);
  }
  const auto svg = dir.File("a3.svg");
  ASSERT_EQ(SaveSvg(svg, t.Picture(), style, nullptr), ExportStatus::Written);
  EXPECT_NE(test::ReadFile(svg).find("width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\""),
            std::string::npos);
}

// --- Without the readers ---

TEST(Export, TheLayoutFitsThePictureAndLeavesRoomForTheTitle) {
  const TestPicture t;
  ExportStyle style;
  // A tall picture fits the height: 180 mm less the thickest line.
  LineSet tall = {Tacline{{0, 0, 0}, {0, 100, 0}, MenRight}, Tacline{{0, 0, 0}, {10, 0, 0}, MenRight}};
  const auto a = LayOutPage(ExportPicture{tall, {}}, style, nullptr);
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->scale, (180 - kPlainLineWeight) / 100, 1e-12);
  EXPECT_NEAR(a->ToPage(Vec2{5, 50}).x, 297 / 2.0, 1e-9);
  EXPECT_NEAR(a->ToPage(Vec2{5, 50}).y, 210 / 2.0, 1e-9);
  // Weights off: every line plain.
  style.weights = false;
  EXPECT_EQ(LineWidth(style, LineClass::Ground), kPlainLineWeight);
  style.weights = true;
  EXPECT_EQ(LineWidth(style, LineClass::Ground), 0.7);
  EXPECT_EQ(LineWidth(style, std::nullopt), kPlainLineWeight);
}

TEST(Export, WhatCannotBeDrawnIsSaidAndNothingIsWritten) {
  const test::TempDir dir("kavex export ");
  const TestPicture t;
  const LineSet none;
  const double nan = std::nan("");
  const LineSet dot = {Tacline{{1, 1, 0}, {1, 1, 0}, MenRight}};
  const LineSet noImage = {Tacline{{nan, nan, 0}, {nan, nan, 0}, MenRight}};
  ExportStyle style;
  const auto file = dir.File("図.pdf");
  for (const LineSet* lines : {&none, &dot, &noImage}) {
    EXPECT_EQ(SavePdf(file, ExportPicture{*lines, {}}, style, nullptr), ExportStatus::NoLines);
    EXPECT_EQ(SaveSvg(file, ExportPicture{*lines, {}}, style, nullptr), ExportStatus::NoLines);
    EXPECT_EQ(SavePng(file, ExportPicture{*lines, {}}, style, nullptr, 100), ExportStatus::NoLines);
  }
  style.title = "題";
  EXPECT_EQ(SavePdf(file, t.Picture(), style, nullptr), ExportStatus::NoFont);
  style.title.clear();
  EXPECT_EQ(SavePng(file, t.Picture(), style, nullptr, 15), ExportStatus::TooLarge);
  EXPECT_EQ(SavePng(file, t.Picture(), style, nullptr, kMaxExportWidth + 1), ExportStatus::TooLarge);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A folder where the file should go stays as it was, and no file of ours
  // is left beside it.
  std::filesystem::create_directory(file);
  EXPECT_EQ(SavePdf(file, t.Picture(), style, nullptr), ExportStatus::WriteFailed);
  EXPECT_EQ(SavePng(file, t.Picture(), style, nullptr, 100), ExportStatus::WriteFailed);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // A file there is replaced whole.
  const auto svg = dir.Write("old.svg", "old");
  EXPECT_EQ(SaveSvg(svg, t.Picture(), style, nullptr), ExportStatus::Written);
  EXPECT_EQ(test::ReadFile(svg).substr(0, 5), "<?xml");
}

TEST(Export, TheSvgGroupsEachClassUnderItsLayersName) {
  const TestPicture t;
  ExportStyle style;
  const std::string svg = SvgBytes(t.Picture(), style, *LayOutPage(t.Picture(), style, nullptr));
  for (const auto layer : kLineClassLayers) EXPECT_NE(svg.find("<g id=\"" + std::string(layer) + "\""), std::string::npos) << layer;
  // The outline's three lines run on from each other: one subpath.
  const std::size_t g = svg.find("id=\"KAVEX_OUTLINE\"");
  const std::size_t d = svg.find(" d=\"", g);
  const std::string outline = svg.substr(d, svg.find("</g>", g) - d);
  EXPECT_EQ(std::count(outline.begin(), outline.end(), 'M'), 1);
  EXPECT_EQ(std::count(outline.begin(), outline.end(), 'L'), 3);
  // Lines without classes: one group at the plain weight.
  const std::string plain = SvgBytes(ExportPicture{t.lines, {}}, style, *LayOutPage(ExportPicture{t.lines, {}}, style, nullptr));
  EXPECT_NE(plain.find("id=\"KAVEX_LINES\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.25\""), std::string::npos);
  EXPECT_EQ(plain.find("KAVEX_GROUND"), std::string::npos);
  // The title's text, for the reader's window, escaped.
  const auto candidates = JapaneseFontCandidates();
  if (const auto font = FindJapaneseFont(candidates)) {
    style.title = "<A & B>";
    const std::string titled = SvgBytes(t.Picture(), style, *LayOutPage(t.Picture(), style, font.get()));
    EXPECT_NE(titled.find("<title>&lt;A &amp; B&gt;</title>"), std::string::npos);
    EXPECT_NE(titled.find("<path id=\"KAVEX_TITLE\" fill=\"#000000\" d=\"M"), std::string::npos);
  }
}

}  // namespace
}  // namespace kavex
