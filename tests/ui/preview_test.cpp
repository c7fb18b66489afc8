// The preview fit and the drawing primitives, call by call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "form_fixture.h"
#include "ui/raster_canvas.h"

namespace kavex::test {
namespace {

using Calls = std::vector<std::string>;

class PreviewTest : public FormTest {};

TEST_F(PreviewTest, A1000By500DrawingSpans127PixelsEachSideOfTheCentre) {
  // k = 1000 / 305 * 1.2 = 3.934 units per pixel, centre (500, 250).
  form.ImageDisp({Flat(0, 0, 1000, 0), Flat(1000, 0, 1000, 500)}, colors::Gray);
  EXPECT_EQ(image1.calls, (Calls{"pen #808080", "move 35 216", "line 289 216", "move 289 216",
                                 "line 289 90"}));
}

// A frame of 305 x 305 units centred on the origin makes k exactly 1.2, so
// an offset of 0.6 units is half a pixel.
struct TruncCase {
  double x, y;  // start of the probed segment
  const char* move;
};

void PrintTo(const TruncCase& c, std::ostream* os) { *os << c.x << "," << c.y; }

class PreviewTruncation : public PreviewTest, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(PreviewTruncation, CutsTowardZero) {
  const TruncCase& c = GetParam();
  form.ImageDisp({Flat(-152.5, -152.5, 152.5, 152.5), Flat(c.x, c.y, 0, 0)}, colors::Gray);
  ASSERT_EQ(image1.calls.size(), 5u);
  EXPECT_EQ(image1.calls[3], c.move);
}

INSTANTIATE_TEST_SUITE_P(
    HalfPixels, PreviewTruncation,
    ::testing::Values(TruncCase{-0.6, 0, "move 162 153"},   // -0.5 px: centre column
                      TruncCase{0.6, 0, "move 162 153"},    // +0.5 px
                      TruncCase{-1.8, 0, "move 161 153"},   // -1.5 px
                      TruncCase{1.14, 0, "move 162 153"},   // +0.95 px
                      TruncCase{0, -0.6, "move 162 153"},   // half a pixel down
                      TruncCase{0, 1.8, "move 162 152"},    // 1.5 pixels up
                      TruncCase{0, -1.8, "move 162 154"}));

TEST_F(PreviewTest, HidingAViewNeitherMovesNorRescalesTheOthers) {
  // Pan 90, swing 0: the projection shows world x to the right, z upward.
  controls.Edit(EditId::Edit4) = "90";
  controls.Edit(EditId::Edit5) = "0";
  controls.Check(CheckId::CheckBox4) = true;
  form.Model.RightLines = {Seg(0, 0, 0, 1000, 0, 0, MenRight)};
  form.Model.LeftLines = {Seg(1000, 0, 0, 1000, 0, 500, MenLeft)};
  form.Model.PlanLines = {Seg(0, 0, 500, 1000, 0, 500, MenPlan)};
  form.Toushi();
  EXPECT_EQ(image1.calls, (Calls{"brush #000000", "fill 0 0 324 305", "pen #808080",
                                 "move 35 216", "line 289 216", "move 289 216", "line 289 90",
                                 "move 35 90", "line 289 90"}));

  Forget();
  controls.Check(CheckId::CheckBox2) = false;
  form.CheckBox2Click();
  EXPECT_EQ(PreviewLines(),
            (Calls{"pen #808080", "move 35 216", "line 289 216", "move 35 90", "line 289 90"}));

  Forget();
  controls.Check(CheckId::CheckBox1) = false;
  controls.Check(CheckId::CheckBox3) = false;
  form.CheckBox1Click();
  EXPECT_EQ(PreviewLines(), (Calls{"pen #808080"}));
}

TEST_F(PreviewTest, ThePerspectiveIsDrawnInAquaWhenTheProjectionIsOff) {
  form.Model.PlanLines = {Seg(0, 0, 0, 1000, 0, 0, MenPlan), Seg(0, 0, 0, 0, 1000, 0, MenPlan)};
  form.Toushi();
  ASSERT_GE(image1.calls.size(), 3u);
  EXPECT_EQ(image1.calls[2], "pen #00FFFF");
  EXPECT_EQ(form.Model.ProjectionLines.size(), 2u);  // both sets rebuilt
  EXPECT_EQ(form.Model.PerspectiveLines.size(), 2u);
}

TEST_F(PreviewTest, AnEmptySceneOnlyClearsThePreview) {
  form.Toushi();
  EXPECT_EQ(image1.calls, (Calls{"brush #000000", "fill 0 0 324 305"}));
}

TEST_F(PreviewTest, SegmentsThatAreNotFiniteStayOutOfTheFitAndTheDrawing) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  form.ImageDisp({Flat(nan, nan, 5e9, 5e9), Flat(0, 0, 1000, 0), Flat(0, 0, inf, 0),
                  Flat(1000, 0, 1000, 500)},
                 colors::Aqua);
  EXPECT_EQ(image1.calls, (Calls{"pen #00FFFF", "move 35 216", "line 289 216", "move 289 216",
                                 "line 289 90"}));
}

TEST_F(PreviewTest, NothingIsDrawnWhenEveryEndpointIsOnePoint) {
  form.ImageDisp({Flat(7, 7, 7, 7), Flat(7, 7, 7, 7, MenPlan)}, colors::Gray);
  EXPECT_TRUE(image1.calls.empty());
  form.ImageDisp({}, colors::Gray);
  EXPECT_TRUE(image1.calls.empty());
}

TEST_F(PreviewTest, ExtentsBeyondTheDoubleRangeStillFit) {
  constexpr double big = std::numeric_limits<double>::max();
  form.ImageDisp({Flat(-big, -big, big, big), Flat(0, 0, big, 0)}, colors::Gray);
  EXPECT_EQ(image1.calls, (Calls{"pen #808080", "move 35 280", "line 289 26", "move 162 153",
                                 "line 289 153"}));
}

// ImageDisp2 and ImageDisp3 at scale 200: the world origin at (150, 50) in
// the top view and at (150, 150) in the side view.
struct DiagramCase {
  cadpt p;
  const char* top;
  const char* side;
};

void PrintTo(const DiagramCase& c, std::ostream* os) {
  *os << c.p.x << "," << c.p.y << "," << c.p.z;
}

class DiagramMapping : public PreviewTest, public ::testing::WithParamInterface<DiagramCase> {};

TEST_P(DiagramMapping, AtScale200) {
  const DiagramCase& c = GetParam();
  const LineSet lines{Tacline{c.p, cadpt{0, 0, 0}, MenPlan}};
  form.ImageDisp2(lines, colors::Yellow);
  form.ImageDisp3(lines, colors::Yellow);
  EXPECT_EQ(image2.calls, (Calls{"pen #FFFF00", c.top, "line 150 50"}));
  EXPECT_EQ(image3.calls, (Calls{"pen #FFFF00", c.side, "line 150 150"}));
}

INSTANTIATE_TEST_SUITE_P(
    Points, DiagramMapping,
    ::testing::Values(DiagramCase{{-400, 200, 0}, "move 148 49", "move 148 150"},
                      DiagramCase{{0, 0, 1600}, "move 150 50", "move 150 142"},
                      DiagramCase{{-300, -300, -300}, "move 149 51", "move 149 151"},
                      DiagramCase{{199, 199, 199}, "move 150 50", "move 150 150"}));

TEST_F(PreviewTest, DiagramsDrawEverySegmentWhateverItsView) {
  controls.Check(CheckId::CheckBox1) = false;
  form.ImageDisp2({Flat(0, 0, 2000, 0, MenRight), Flat(0, 0, 0, 2000, 7)}, colors::Yellow);
  EXPECT_EQ(image2.calls,
            (Calls{"pen #FFFF00", "move 150 50", "line 160 50", "move 150 50", "line 150 40"}));
}

struct ArrowCase {
  double D;
  Calls calls;
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << "D=" << c.D; }

class Arrow : public PreviewTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrow, ShaftOfRAndBarbsOfRDiv3) {
  form.ImageArrow(ImageId::Image2, 100, 100, 50, GetParam().D, colors::Aqua);
  Calls expected{"pen #00FFFF", "move 100 100"};
  expected.insert(expected.end(), GetParam().calls.begin(), GetParam().calls.end());
  EXPECT_EQ(image2.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Arrow,
    ::testing::Values(
        ArrowCase{90, {"line 150 100", "line 136 94", "line 150 100", "line 136 106",
                       "line 136 94"}},
        ArrowCase{0, {"line 100 50", "line 94 64", "line 100 50", "line 106 64", "line 94 64"}},
        ArrowCase{180, {"line 100 150", "line 106 136", "line 100 150", "line 94 136",
                        "line 106 136"}}));

TEST_F(PreviewTest, CircleStrokesReachBeyondTheCircle) {
  form.ImageCircle(ImageId::Image3, 100, 100, 5, 20, 20, 0, colors::Aqua);
  form.ImageCircle(ImageId::Image3, 100, 100, 5, 20, 20, 45, colors::Aqua);
  EXPECT_EQ(image3.calls,
            (Calls{"pen #00FFFF", "ellipse 95 95 105 105", "move 100 90", "line 100 110",
                   "move 90 100", "line 110 100",
                   // turned counter-clockwise on the screen by 45 degrees
                   "pen #00FFFF", "ellipse 95 95 105 105", "move 93 93", "line 107 107",
                   "move 93 107", "line 107 93"}));
}

TEST_F(PreviewTest, CrossAndTextUseTheWholeImageAndA10PointFont) {
  form.ImageCross(ImageId::Image2, 25, 175, colors::Blue);
  form.ImageText(ImageId::Image2, 15, 10, "X = -25000", colors::White);
  EXPECT_EQ(image2.calls, (Calls{"pen #0000FF", "move 0 175", "line 200 175", "move 25 0",
                                 "line 25 200", "font #FFFFFF 10", "text 15 10 X = -25000"}));
}

// On a raster: the circle is filled with the brush (black after a clear),
// so it hides what lies under it, and its strokes stop one pixel short.
TEST(PreviewRaster, TheCameraSymbolCoversTheLinesUnderIt) {
  RasterCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RasterCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RasterCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  TForm3 form(Env(controls));
  form.ImageClear(ImageId::Image2);
  form.ImageCross(ImageId::Image2, 97, 97, colors::Yellow);
  ASSERT_EQ(image2.Pixel(97, 98), colors::Yellow);
  form.ImageCircle(ImageId::Image2, 100, 100, 5, 20, 20, 0, colors::Aqua);
  EXPECT_EQ(image2.Pixel(97, 98), colors::Black);   // inside: brush
  EXPECT_EQ(image2.Pixel(95, 100), colors::Aqua);   // outline
  EXPECT_EQ(image2.Pixel(97, 110), colors::Yellow);  // outside: untouched
  EXPECT_EQ(image2.Pixel(100, 90), colors::Aqua);   // stroke start
  EXPECT_EQ(image2.Pixel(100, 109), colors::Aqua);
  EXPECT_EQ(image2.Pixel(100, 110), colors::Black);  // the last pixel is not set
  EXPECT_EQ(image2.Pixel(109, 100), colors::Aqua);
  EXPECT_EQ(image2.Pixel(110, 100), colors::Black);
}

// A small house: the front (right elevation), the side (left elevation)
// and the ground plan, in the default perspective.
TEST(PreviewRaster, ASmallSceneInPerspective) {
  RasterCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RasterCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RasterCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  TForm3 form(Env(controls));
  LineModel& m = form.Model;
  auto add = [](LineSet& set, Men men, std::initializer_list<cadpt> path) {
    for (auto p = path.begin(); p + 1 != path.end(); ++p) set.push_back({*p, *(p + 1), men});
  };
  add(m.RightLines, MenRight,
      {{0, 0, 0}, {6000, 0, 0}, {6000, 0, 3000}, {3000, 0, 4500}, {0, 0, 3000}, {0, 0, 0}});
  add(m.RightLines, MenRight, {{2500, 0, 0}, {2500, 0, 2000}, {3500, 0, 2000}, {3500, 0, 0}});
  add(m.LeftLines, MenLeft, {{0, 0, 0}, {0, 4000, 0}, {0, 4000, 3000}, {0, 0, 3000}});
  add(m.PlanLines, MenPlan, {{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}, {0, 0, 0}});
  form.Toushi();

  EXPECT_EQ(image1.Pixel(0, 0), colors::Black);
  int aqua = 0;
  for (int y = 0; y < image1.Height(); ++y)
    for (int x = 0; x < image1.Width(); ++x) aqua += image1.Pixel(x, y) == colors::Aqua;
  EXPECT_GT(aqua, 800);
  // The wider side of the drawing spans H / 1.2 = 254 pixels about column 162.
  int left = image1.Width(), right = -1;
  for (int y = 0; y < image1.Height(); ++y)
    for (int x = 0; x < image1.Width(); ++x)
      if (image1.Pixel(x, y) == colors::Aqua) left = std::min(left, x), right = std::max(right, x);
  EXPECT_EQ(left, 162 - 127);
  EXPECT_EQ(right, 162 + 127);

  const auto dir = std::filesystem::path(KAVEX_TEST_TEMP_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(image1.WritePng(dir / "preview-house.png"));
}

class ThrowingCanvas : public RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  void LineTo(int, int) override { throw std::runtime_error("device lost"); }
};

TEST(PreviewFailure, AFailingCanvasEndsTheEventQuietly) {
  ThrowingCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RecordingCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RecordingCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  TForm3 form(Env(controls));
  form.Model.PlanLines = {Flat(0, 0, 1000, 0, MenPlan)};
  form.Toushi();
  EXPECT_EQ(form.Model.PerspectiveLines.size(), 1u);

  TForm3 unhosted(MainFormEnv{});
  unhosted.FormCreate();
  unhosted.Toushi();
  unhosted.FormDestroy();
}

}  // namespace
}  // namespace kavex::test
