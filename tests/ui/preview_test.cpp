// The preview fit and the drawing primitives, call by call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "form_fixture.h"
#include "ui/insert_picture.h"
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
  form.Model.RightLines() = {Seg(0, 0, 0, 1000, 0, 0, MenRight)};
  form.Model.LeftLines() = {Seg(1000, 0, 0, 1000, 0, 500, MenLeft)};
  form.Model.PlanLines() = {Seg(0, 0, 500, 1000, 0, 500, MenPlan)};
  form.Toushi();
  EXPECT_EQ(image1.calls, (Calls{"brush #000000", "fill 0 0 324 305", "pen #808080",
                                 "move 35 216", "line 289 216", "move 289 216", "line 289 90",
                                 "move 35 90", "line 289 90"}));

  Forget();
  controls.Check(CheckId::CheckBox2) = false;
  form.CheckBox2Click();
  EXPECT_EQ(PreviewLines(),
            (Calls{"pen #808080", "move 35 216", "line 289 216", "move 35 90", "line 289 90"}));

  // No view shown: no line, and the preview says why.
  Forget();
  controls.Check(CheckId::CheckBox1) = false;
  controls.Check(CheckId::CheckBox3) = false;
  form.CheckBox1Click();
  EXPECT_EQ(PreviewLines(),
            (Calls{"pen #808080", "brush #000080", "fill 0 144 324 168", "font #FFFFFF 9",
                   "text 4 148 線のある面の「表示」がすべてオフです"}));
}

// A preview that shows no line says in a line across its middle why, or
// before the first capture what to do first; a capture's note over it
// says what to do instead.
struct EmptyCase {
  const char* name;
  std::function<void(LineModel&, MemoryControls&)> set;
  const char* says;  // the band's text, lines joined by '|'; "" for none
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class EmptyPicture : public PreviewTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyPicture, SaysWhyInOneLine) {
  form.FormCreate();
  form.ReadLastViews();
  GetParam().set(form.Model, controls);
  Forget();
  form.Toushi();
  std::string said;
  bool lines = false;
  for (const std::string& call : image1.calls) {
    if (call.rfind("text ", 0) == 0) {
      if (!said.empty()) said += "|";
      said += call.substr(call.find(' ', call.find(' ', 5) + 1) + 1);
    }
    lines = lines || call.rfind("line ", 0) == 0;
  }
  EXPECT_EQ(said, GetParam().says);
  // The band stands alone, or over lines: never lines and a line saying there are none.
  if (!said.empty() && std::string(GetParam().name) != "a_capture_note") EXPECT_FALSE(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyPicture,
    ::testing::Values(
        EmptyCase{"no_views_yet", [](LineModel&, MemoryControls&) {},
                  "まず [左立面] [平面／３Ｄ] [右立面] のボタンを押し、|"
                  "CAD で図形を選択して基点を指示してください。"},
        EmptyCase{"a_view_drawn",
                  [](LineModel& m, MemoryControls&) { m.PlanLines() = {Seg(0, 0, 0, 1000, 0, 0, MenPlan)}; },
                  ""},
        EmptyCase{"every_view_hidden",
                  [](LineModel& m, MemoryControls& c) {
                    m.PlanLines() = {Seg(0, 0, 0, 1000, 0, 0, MenPlan)};
                    c.Check(CheckId::CheckBox3) = false;
                  },
                  "線のある面の「表示」がすべてオフです"},
        EmptyCase{"only_an_empty_view_shown",
                  [](LineModel& m, MemoryControls& c) {
                    m.PlanLines() = {Seg(0, 0, 0, 1000, 0, 0, MenPlan)};
                    c.Check(CheckId::CheckBox3) = false;  // right and left shown, empty
                  },
                  "線のある面の「表示」がすべてオフです"},
        // The camera looks at the origin from (-25000, -25000): a plan far
        // behind it has no image.
        EmptyCase{"everything_behind_the_camera",
                  [](LineModel& m, MemoryControls&) {
                    m.PlanLines() = {Seg(-90000, -90000, 0, -91000, -90000, 0, MenPlan)};
                  },
                  "図がすべてカメラの後ろにあります (カメラ・パンを確認)"},
        EmptyCase{"everything_one_point",
                  [](LineModel& m, MemoryControls& c) {
                    c.Check(CheckId::CheckBox4) = true;
                    m.PlanLines() = {Seg(5, 5, 5, 5, 5, 5, MenPlan)};
                  },
                  "図が一点に重なり、表示できません"}));

TEST_F(PreviewTest, ACaptureNoteTakesThePlaceOfTheFirstStartHint) {
  form.FormCreate();
  form.ReadLastViews();
  Forget();
  form.ShowPreviewNote("右立面: CAD で図形を選択してください");
  EXPECT_EQ(image1.calls.back(), "text 4 4 右立面: CAD で図形を選択してください");
  EXPECT_EQ(std::count_if(image1.calls.begin(), image1.calls.end(),
                          [](const std::string& c) { return c.rfind("text ", 0) == 0; }),
            1);
}

TEST_F(PreviewTest, ThePerspectiveIsDrawnInAquaWhenTheProjectionIsOff) {
  form.Model.PlanLines() = {Seg(0, 0, 0, 1000, 0, 0, MenPlan), Seg(0, 0, 0, 0, 1000, 0, MenPlan)};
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
  add(m.RightLines(), MenRight,
      {{0, 0, 0}, {6000, 0, 0}, {6000, 0, 3000}, {3000, 0, 4500}, {0, 0, 3000}, {0, 0, 0}});
  add(m.RightLines(), MenRight, {{2500, 0, 0}, {2500, 0, 2000}, {3500, 0, 2000}, {3500, 0, 0}});
  add(m.LeftLines(), MenLeft, {{0, 0, 0}, {0, 4000, 0}, {0, 4000, 3000}, {0, 0, 3000}});
  add(m.PlanLines(), MenPlan, {{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}, {0, 0, 0}});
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

// --- "隠線を消す" ---

// A box seen from the usual camera: the front (y = 0) and side (x = 0)
// elevations, 3000 high, and the floor plan inside them with `inner` lines
// across it (all hidden behind the walls).
LineModel BoxModel(std::size_t inner) {
  LineModel m;
  const auto polygon = [](LineSet& set, Men men, std::vector<cadpt> c) {
    for (std::size_t k = 0; k < c.size(); ++k) set.push_back(Tacline{c[k], c[(k + 1) % c.size()], men});
  };
  polygon(m.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  polygon(m.LeftLines(), MenLeft, {{0, 0, 0}, {0, 6000, 0}, {0, 6000, 3000}, {0, 0, 3000}});
  polygon(m.PlanLines(), MenPlan, {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});
  for (std::size_t k = 0; k < inner; ++k) {
    const double y = 1000 + 4000.0 * static_cast<double>(k) / static_cast<double>(inner);
    m.PlanLines().push_back(Tacline{{2000, y, 0}, {7000, y, 0}, MenPlan});
  }
  return m;
}

std::vector<std::string> Strokes(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k + 1 < calls.size(); ++k) {
    if (calls[k].rfind("move ", 0) == 0 && calls[k + 1].rfind("line ", 0) == 0)
      out.push_back(calls[k] + " " + calls[k + 1]);
  }
  return out;
}

class HideLines : public PreviewTest {
 protected:
  void SetUp() override {
    form.FormCreate();
    form.Model = BoxModel(3);
  }
};

TEST_F(HideLines, TheMenuItemRemovesWhatIsBehindTheWallsAndKeepsTheFit) {
  for (const bool projection : {false, true}) {
    controls.Check(CheckId::CheckBox4) = projection;
    Forget();
    form.CheckBox4Click();
    const std::vector<std::string> all = Strokes(image1.calls);
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(form.VisibleLines(), nullptr);

    Forget();
    form.HideLinesClick();
    ASSERT_NE(form.VisibleLines(), nullptr);
    const std::vector<std::string> seen = Strokes(image1.calls);
    // The walls' eight lines and the floor's front and left edges, each
    // where it was drawn with all lines.
    EXPECT_EQ(seen.size(), 10u) << projection;
    for (const std::string& s : seen) EXPECT_NE(std::find(all.begin(), all.end(), s), all.end()) << s;
    EXPECT_EQ(form.VisibleLines()->size(), seen.size());

    // The insert writes those lines, placed and scaled as with all lines.
    const std::array<bool, 3> shown{true, true, true};
    const auto whole = MakeInsertPicture(form.Model, projection, shown);
    const auto cut = MakeInsertPicture(form.Model, projection, shown, form.VisibleLines());
    ASSERT_TRUE(whole && cut);
    EXPECT_EQ(cut->lineCount, 10u);
    EXPECT_EQ(cut->scale, whole->scale);
    EXPECT_EQ(cut->centreX, whole->centreX);
    EXPECT_EQ(cut->centreY, whole->centreY);

    Forget();
    form.HideLinesClick();
    EXPECT_EQ(form.VisibleLines(), nullptr);
    EXPECT_EQ(Strokes(image1.calls), all);
  }
}

TEST_F(HideLines, AViewNotShownIsNoWall) {
  form.HideLinesClick();
  controls.Check(CheckId::CheckBox1) = false;
  form.CheckBox1Click();
  // Without the front wall the floor shows where the side wall does not
  // cover it: its right edge, part of its back edge and of the inner lines.
  const std::vector<std::string> seen = Strokes(image1.calls);
  EXPECT_GT(seen.size(), 4u + 2u);
  for (const Tacline& l : *form.VisibleLines()) EXPECT_NE(l.men, MenRight);
}

// During a drag of the camera a large scene shows all its lines; the
// removal follows when the button is released. A small one loses its
// hidden lines on every move.
TEST_F(HideLines, ADragOfALargeSceneShowsAllLinesUntilTheButtonIsUp) {
  for (const std::size_t inner : {std::size_t{3}, std::size_t{70'000}}) {
    form.Model = BoxModel(inner);
    if (!form.HideLinesChecked()) form.HideLinesClick();
    ASSERT_NE(form.VisibleLines(), nullptr);
    form.Image2MouseDown(20, 170);
    Forget();
    form.Image2MouseMove(20, 170);
    const bool large = inner > 3;
    EXPECT_EQ(form.VisibleLines() == nullptr, large) << inner;
    EXPECT_EQ(Strokes(image1.calls).size(), large ? 12 + inner : 10u) << inner;
    Forget();
    form.Image2MouseUp(20, 170);
    ASSERT_NE(form.VisibleLines(), nullptr);
    EXPECT_EQ(form.VisibleLines()->size(), 10u);
    EXPECT_EQ(Strokes(image1.calls).size(), large ? 10u : 0u) << inner;
  }
  // A drag that leaves the image ends there, and so does the wait.
  form.Image3MouseDown(100, 100);
  form.Image3MouseMove(100, 90);
  EXPECT_EQ(form.VisibleLines(), nullptr);
  form.Image3MouseMove(100, 0);
  EXPECT_NE(form.VisibleLines(), nullptr);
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
  form.Model.PlanLines() = {Flat(0, 0, 1000, 0, MenPlan)};
  form.Toushi();
  EXPECT_EQ(form.Model.PerspectiveLines.size(), 1u);

  TForm3 unhosted(MainFormEnv{});
  unhosted.FormCreate();
  unhosted.Toushi();
  unhosted.FormDestroy();
}

}  // namespace
}  // namespace kavex::test
