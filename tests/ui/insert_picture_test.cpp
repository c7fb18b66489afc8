// The insert file written straight into its bytes against the same file
// built pair by pair with the list writers, as it was built before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "common/line_list.h"
#include "dxf/dxf_writer.h"
#include "engine/projection.h"
#include "tests/support/temp_dir.h"
#include "ui/insert_picture.h"

namespace kavex {
namespace {

// Random segments in the three views, both projections built; a few
// perspective lines without an image, and one projection line with NaN
// ends (the projection writes what it has).
LineModel RandomModel(std::size_t segments, bool wideRange) {
  LineModel m;
  std::mt19937_64 rng(segments);
  std::uniform_real_distribution<double> coord(-12000, 12000);
  std::uniform_real_distribution<double> unit(0, 1);
  for (std::size_t i = 0; i < segments; ++i) {
    const Men men = static_cast<Men>(i % 3);
    // Coordinates of every size, when asked: 12000 * 10^-8 .. 12000 * 10^8.
    const double scale = wideRange ? std::pow(10.0, std::floor(unit(rng) * 17) - 8) : 1.0;
    auto point = [&] { return cadpt{coord(rng) * scale, coord(rng) * scale, coord(rng) * scale}; };
    m.InputSet(men).push_back(Tacline{point(), point(), men});
  }
  // A segment behind the camera (which looks toward +x +y) has no
  // perspective image.
  const cadpt camera{static_cast<double>(m.CameraX), static_cast<double>(m.CameraY),
                     static_cast<double>(m.CameraZ)};
  m.RightLines().push_back(Tacline{{camera.x - 1000, camera.y - 1000, camera.z},
                                 {camera.x - 2000, camera.y - 500, 0}, MenRight});
  RebuildOutputs(m, 30, -12);
  m.ProjectionLines[1].edpt.x = std::nan("");
  return m;
}

// The file as MakeInsertPicture built it before, one string per pair.
std::string ListFile(const LineModel& m, bool projection, const std::array<bool, 3>& shown) {
  auto isShown = [&](std::int32_t men) { return shown[static_cast<std::size_t>(men)]; };
  DxfLineList list;
  WriteDxfHeader(list);
  WriteDxfLtypeTable(list);
  WriteDxfEntitiesStart(list);
  if (projection) {
    for (const Tacline& l : m.ProjectionLines) {
      if (!isShown(l.men)) continue;
      WriteDxfLine(list, TAcadPoint{l.stpt.x, l.stpt.y, 0}, TAcadPoint{l.edpt.x, l.edpt.y, 0}, "0",
                   "BYLAYER", 256);
    }
  } else {
    const auto [lo, hi] = FiniteBounds(m.PerspectiveLines).value_or(LineBounds{});
    const double cx = lo.x + (hi.x - lo.x) / 2;
    const double cy = lo.y + (hi.y - lo.y) / 2;
    for (const Tacline& l : m.PerspectiveLines) {
      if (!isShown(l.men) || !IsFiniteLine(l)) continue;
      WriteDxfLine(list, TAcadPoint{l.stpt.x - cx, l.stpt.y - cy, l.stpt.z},
                   TAcadPoint{l.edpt.x - cx, l.edpt.y - cy, l.edpt.z}, "0", "BYLAYER", 256);
    }
  }
  WriteDxfEnd(list);
  return JoinLineList(list);
}

std::size_t CountEntities(const std::string& bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; (i = bytes.find("\r\nLINE\r\n", i)) != std::string::npos; ++i) ++n;
  return n;
}

TEST(InsertPictureFile, SameBytesAsTheListWriters) {
  const LineModel drawing = RandomModel(300, false);
  const LineModel wide = RandomModel(300, true);
  const struct {
    const LineModel& model;
    bool projection;
    std::array<bool, 3> shown;
  } cases[] = {
      {drawing, false, {true, true, true}}, {drawing, false, {true, false, true}},
      {drawing, true, {true, true, true}},  {drawing, true, {false, true, false}},
      {wide, false, {true, true, true}},    {wide, true, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "projection " << c.projection << ", shown " << c.shown[0]
                                    << c.shown[1] << c.shown[2]);
    const auto pic = MakeInsertPicture(c.model, c.projection, c.shown);
    ASSERT_TRUE(pic);
    const std::string want = ListFile(c.model, c.projection, c.shown);
    const std::string bytes = InsertPictureBytes(*pic);
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(pic->lineCount, CountEntities(want));
  }
  // The cases hold what they are meant to: NaN in the projection's file,
  // perspective lines left out.
  EXPECT_NE(InsertPictureBytes(*MakeInsertPicture(drawing, true, {true, true, true})).find("NAN"),
            std::string::npos);
  EXPECT_LT(MakeInsertPicture(drawing, false, {true, true, true})->lineCount,
            drawing.PerspectiveLines.size());
}

// No LINE of no length: a line whose ends are written alike (a chord that
// rounding left a hair long, a line seen end-on) is not written, nor
// counted.
TEST(InsertPictureFile, NoLineOfNoLength) {
  LineModel m;
  m.PlanLines() = {Tacline{{0, 0, 0}, {1, 1, 0}, MenPlan}};
  // The perspective's file is centred on (0.5, 0.25): 0.75 is written
  // 0.25, and the double after it too.
  const double hair = std::nextafter(0.75, 1.0);
  const LineSet picture = {
      Tacline{{0, 0, 0}, {1, 0.5, 0}, MenPlan},                  // written
      Tacline{{0.75, 0.4, 0}, {0.75, 0.4, 0}, MenPlan},          // no length
      Tacline{{0.75, 0.4, 0}, {hair, 0.4, 0}, MenPlan},          // none as written
      Tacline{{0.75, 0.4, 0}, {0.75 + 1e-9, 0.4, 0}, MenPlan},  // short, but written
  };
  for (const bool projection : {true, false}) {
    SCOPED_TRACE(projection);
    m.ProjectionLines = picture;
    m.PerspectiveLines = picture;
    const auto pic = MakeInsertPicture(m, projection, {true, true, true});
    ASSERT_TRUE(pic);
    const std::string bytes = InsertPictureBytes(*pic);
    EXPECT_EQ(pic->lineCount, 2u);
    EXPECT_EQ(CountEntities(bytes), 2u);
  }
}

TEST(InsertPictureFile, SavedFileSpanningManyBlocks) {
  const test::TempDir temp("kavex insert ");
  // Some 2 MiB of text: the file is written in more than one block.
  const LineModel m = RandomModel(13000, false);
  for (const bool projection : {false, true}) {
    const auto pic = MakeInsertPicture(m, projection, {true, true, true});
    ASSERT_TRUE(pic);
    const auto path = temp.File(projection ? "投影.dxf" : "透視.dxf");
    ASSERT_TRUE(SaveInsertPicture(*pic, path));
    const std::string want = ListFile(m, projection, {true, true, true});
    ASSERT_GT(want.size(), std::size_t{2} << 20);
    EXPECT_TRUE(test::ReadFile(path) == want) << "projection " << projection;
  }
}

TEST(InsertPictureFile, SaveIntoAMissingFolderFails) {
  const test::TempDir temp("kavex insert ");
  const LineModel m = RandomModel(20, false);
  const auto pic = MakeInsertPicture(m, false, {true, true, true});
  ASSERT_TRUE(pic);
  const auto path = temp.File("no such folder") / "x.dxf";
  EXPECT_FALSE(SaveInsertPicture(*pic, path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kavex
