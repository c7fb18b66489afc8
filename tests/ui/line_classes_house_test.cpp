#include "engine/line_classes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/hidden_lines.h"
#include "engine/projection.h"
#include "tests/ui/house_fixture.h"
#include "ui/glyph_outlines.h"
#include "ui/picture_export.h"

namespace kavex {
namespace {

TEST(HouseLook, Draw) {
  LineModel m = test::SampleHouse();
  for (const bool hide : {false, true}) {
    RebuildOutputs(m, 45.0, 0.0);
    std::vector<Wall> walls;
    for (const Men men : kAllMen)
      for (Wall& w : ViewWalls(m.InputSet(men), men)) walls.push_back(std::move(w));
    LineSet visible;
    if (hide) RemoveHiddenLines(m, walls, false, 45, 0, {true, true, true}, visible);
    ClassedLines c;
    ClassifyLines(hide ? visible : m.PerspectiveLines, {true, true, true}, BuildingOfWalls(walls),
                  CameraOfPicture(m, false, 45, 0), c);
    ExportStyle style;
    style.title = "南東から見た外観　透視図";
    const auto cand = JapaneseFontCandidates();
    auto font = FindJapaneseFont(cand);
    ExportPicture pic{c.lines, c.classes};
    std::filesystem::create_directories(KAVEX_TEST_TEMP_DIR);
    const std::string base = std::string(KAVEX_TEST_TEMP_DIR) + (hide ? "/house-hidden" : "/house-all");
    EXPECT_EQ(SavePng(base + ".png", pic, style, font.get(), 2400), ExportStatus::Written);
    EXPECT_EQ(SaveSvg(base + ".svg", pic, style, font.get()), ExportStatus::Written);
    EXPECT_EQ(SavePdf(base + ".pdf", pic, style, font.get()), ExportStatus::Written);
  }
}

}  // namespace
}  // namespace kavex
