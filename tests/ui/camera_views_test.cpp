// The camera placement diagrams: their first drawing, the drags and the
// up-down redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "form_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace kavex::test {
namespace {

using Calls = std::vector<std::string>;

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class CameraViews : public FormTest {
 protected:
  void SetUp() override {
    form.FormCreate();
    Forget();
  }
};

TEST(CameraViewsAtStart, TopAndSideViewsWithTheDefaultCamera) {
  RecordingCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RecordingCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RecordingCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  const TempDir temp("kavex-ui-file ");
  TForm3 form(Env(controls, temp.File("kavex.ini")));
  form.FormCreate();

  EXPECT_EQ(image2.calls,
            (Calls{"brush #000000", "fill 0 0 200 200",
                   // reference cross, then the camera cross
                   "pen #008000", "move 0 50", "line 200 50", "move 150 0", "line 150 200",
                   "pen #0000FF", "move 0 175", "line 200 175", "move 25 0", "line 25 200",
                   "font #FFFFFF 10", "text 15 10 X = -25000",
                   "font #FFFFFF 10", "text 15 25 Y = -25000",
                   // camera circle turned by the pan, 45
                   "pen #00FFFF", "ellipse 20 170 30 180", "move 18 168", "line 32 182",
                   "move 18 182", "line 32 168",
                   // arrow toward the upper right
                   "pen #00FFFF", "move 25 175", "line 60 140", "line 46 146", "line 60 140",
                   "line 54 154", "line 46 146"}));
  EXPECT_EQ(image3.calls,
            (Calls{"brush #000000", "fill 0 0 200 200",
                   "pen #0000FF", "move 0 142", "line 200 142", "move 25 0", "line 25 200",
                   "pen #008000", "move 0 150", "line 200 150", "move 150 0", "line 150 200",
                   "font #FFFFFF 10", "text 15 10 Z = 1600",
                   // swing 0: upright circle strokes, level arrow
                   "pen #00FFFF", "ellipse 20 137 30 147", "move 25 132", "line 25 152",
                   "move 15 142", "line 35 142",
                   "pen #00FFFF", "move 25 142", "line 75 142", "line 61 136", "line 75 142",
                   "line 61 148", "line 61 136"}));
  // The preview is only cleared: the views are empty.
  for (const std::string& call : image1.calls)
    EXPECT_TRUE(call == "brush #000000" || call == "fill 0 0 324 305") << call;
}

TEST_F(CameraViews, SegmentsAreDrawnLeftRightPlanBetweenLabelsAndCamera) {
  form.Model.RightLines() = {Flat(0, 0, 2000, 0, MenRight)};
  form.Model.LeftLines() = {Flat(0, 0, 0, 2000, MenLeft)};
  form.Model.PlanLines() = {Flat(0, 0, -2000, 0, MenPlan)};
  form.ImageBase23Disp();
  const Calls expected{"pen #FFFF00", "move 150 50", "line 150 40",   // left
                       "pen #FFFF00", "move 150 50", "line 160 50",   // right
                       "pen #FFFF00", "move 150 50", "line 140 50"};  // plan
  const auto at = std::find(image2.calls.begin(), image2.calls.end(), "text 15 25 Y = -25000");
  ASSERT_NE(at, image2.calls.end());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), at + 1));
}

struct DragCase {
  int X, Y;
  bool accepted;
  std::int32_t cameraX, cameraY;
  const char* pan;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.X << "," << c.Y; }

class TopViewDrag : public CameraViews, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TopViewDrag, MovesTheCameraOnlyToTheLowerLeftOfTheOrigin) {
  const DragCase& c = GetParam();
  form.Image2MouseDown(c.X, c.Y);
  form.Image2MouseMove(c.X, c.Y);
  if (c.accepted) {
    EXPECT_EQ(form.Model.CameraX, c.cameraX);
    EXPECT_EQ(form.Model.CameraY, c.cameraY);
    EXPECT_EQ(form.Model.CameraZ, 1600);
    EXPECT_EQ(form.Diagrams().Marker2X, c.X);
    EXPECT_EQ(form.Diagrams().Marker2Y, c.Y);
    EXPECT_EQ(controls.Edit(EditId::Edit4), c.pan);
    EXPECT_TRUE(Has(image2.calls, "text 15 10 X = " + std::to_string(c.cameraX)));
    EXPECT_TRUE(Has(image2.calls, "move 0 " + std::to_string(c.Y)));  // the camera cross
    EXPECT_TRUE(Has(image3.calls, "move " + std::to_string(c.X) + " 0"));
    EXPECT_FALSE(image1.calls.empty());  // the preview follows
  } else {
    EXPECT_EQ(form.Model.CameraX, -25000);
    EXPECT_EQ(form.Model.CameraY, -25000);
    EXPECT_EQ(form.Diagrams().Marker2X, 25);
    EXPECT_EQ(form.Diagrams().Marker2Y, 175);
    EXPECT_EQ(controls.Edit(EditId::Edit4), "45");
    EXPECT_TRUE(image1.calls.empty() && image2.calls.empty() && image3.calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scale200, TopViewDrag,
    ::testing::Values(DragCase{100, 100, true, -10000, -10000, "45"},
                      DragCase{120, 60, true, -6000, -2000, "18"},  // 18.43 degrees
                      DragCase{149, 51, true, -200, -200, "45"},
                      DragCase{1, 199, true, -29800, -29800, "45"},
                      DragCase{140, 198, true, -2000, -29600, "86"},
                      DragCase{160, 100, false, 0, 0, ""},  // right of the origin
                      DragCase{100, 40, false, 0, 0, ""},   // above it
                      DragCase{150, 100, false, 0, 0, ""},  // on its column
                      DragCase{100, 50, false, 0, 0, ""},   // on its row
                      DragCase{0, 100, false, 0, 0, ""},    // on the border
                      DragCase{100, 200, false, 0, 0, ""}));

TEST_F(CameraViews, ADragEndsAtTheBorderAndWithTheButton) {
  form.Image2MouseMove(100, 100);  // no button down
  EXPECT_EQ(form.Model.CameraX, -25000);

  form.Image2MouseDown(50, 150);
  form.Image2MouseMove(100, 100);
  EXPECT_EQ(form.Model.CameraX, -10000);
  form.Image2MouseMove(100, 0);  // on the border: the drag is over
  EXPECT_FALSE(form.Diagrams().Drag2Flag);
  form.Image2MouseMove(50, 150);
  EXPECT_EQ(form.Model.CameraX, -10000);

  form.Image2MouseDown(50, 150);
  form.Image2MouseUp(50, 150);
  form.Image2MouseMove(50, 150);
  EXPECT_EQ(form.Model.CameraX, -10000);
}

TEST_F(CameraViews, TheSideViewSetsTheHeightOnly) {
  form.Image3MouseDown(10, 100);
  form.Image3MouseMove(180, 100);  // the pointer's column does not matter
  EXPECT_EQ(form.Model.CameraZ, 10000);
  EXPECT_EQ(form.Diagrams().Marker3Y, 100);
  EXPECT_EQ(form.Model.CameraX, -25000);
  EXPECT_EQ(form.Diagrams().Marker2X, 25);
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -25000"));
  EXPECT_TRUE(Has(image3.calls, "text 15 10 Z = 10000"));

  form.Image3MouseMove(20, 199);
  EXPECT_EQ(form.Model.CameraZ, -9800);  // below the ground
  form.Image3MouseMove(20, 200);
  EXPECT_FALSE(form.Diagrams().Drag3Flag);
  form.Image3MouseMove(20, 150);
  EXPECT_EQ(form.Model.CameraZ, -9800);
  form.Image3MouseDown(20, 150);
  form.Image3MouseUp(20, 150);
  form.Image3MouseMove(20, 120);
  EXPECT_EQ(form.Model.CameraZ, -9800);
}

// The camera at (-18600, -18200, 7800), placed at scale 200, then the
// scale doubled: the markers move to where the camera stands at 400, so a
// one-pixel drag moves the camera by one step of the new scale and keeps
// its height; the diagrams show the camera at once.
TEST_F(CameraViews, AScaleChangeMovesTheMarkersToTheCamera) {
  form.Image2MouseDown(57, 141);
  form.Image2MouseMove(57, 141);
  form.Image3MouseDown(57, 111);
  form.Image3MouseMove(57, 111);
  ASSERT_EQ(form.Model.CameraX, -18600);
  ASSERT_EQ(form.Model.CameraY, -18200);
  ASSERT_EQ(form.Model.CameraZ, 7800);
  form.Image2MouseUp(57, 141);
  form.Image3MouseUp(57, 111);
  Forget();

  controls.Edit(EditId::Edit1) = "400";
  form.Edit1Change();
  EXPECT_EQ(form.Diagrams().Marker2X, 104);  // 150 + trunc(-18600 / 400)
  EXPECT_EQ(form.Diagrams().Marker2Y, 95);   // 50 - trunc(-18200 / 400)
  EXPECT_EQ(form.Diagrams().Marker3Y, 131);  // 150 - trunc(7800 / 400)
  // The camera has not moved; the diagrams show it at the new scale.
  EXPECT_EQ(form.Model.CameraX, -18600);
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -18600"));
  EXPECT_TRUE(Has(image2.calls, "move 104 0"));
  EXPECT_TRUE(Has(image3.calls, "move 0 131"));

  form.Image2MouseDown(105, 95);
  form.Image2MouseMove(105, 95);
  EXPECT_EQ(form.Model.CameraX, -18000);  // one step of 400 from the marker
  EXPECT_EQ(form.Model.CameraY, -18000);
  EXPECT_EQ(form.Model.CameraZ, 7800);    // the height stays
  EXPECT_EQ(form.Diagrams().Marker3Y, 131);
}

// Typing the scale the diagrams already use changes nothing and redraws
// nothing.
TEST_F(CameraViews, TheSameScaleAgainRedrawsNothing) {
  controls.Edit(EditId::Edit1) = "200";
  form.Edit1Change();
  EXPECT_TRUE(image2.calls.empty());
  EXPECT_EQ(form.Diagrams().Marker2X, 25);
}

TEST_F(CameraViews, PanStepLabelsShowTheMarkerAtTheNewScale) {
  controls.Edit(EditId::Edit1) = "400";
  form.Edit1Change();
  Forget();
  controls.Edit(EditId::Edit4) = "90";
  form.UpDown1Click();
  // The marker (88, 112) stands for -24800 at 400: the camera, -25000,
  // to a whole step of the scale.
  EXPECT_EQ(image2.calls,
            (Calls{"brush #000000", "fill 0 0 200 200",
                   "pen #008000", "move 0 50", "line 200 50", "move 150 0", "line 150 200",
                   "pen #0000FF", "move 0 112", "line 200 112", "move 88 0", "line 88 200",
                   // the labels after the crosses: the blue lines do not run
                   // through their numbers
                   "font #FFFFFF 10", "text 15 10 X = -24800",
                   "font #FFFFFF 10", "text 15 25 Y = -24800",
                   "pen #00FFFF", "ellipse 83 107 93 117", "move 78 112", "line 98 112",
                   "move 88 122", "line 88 102",
                   // pan 90 looks along +y: up
                   "pen #00FFFF", "move 88 112", "line 88 62", "line 82 76", "line 88 62",
                   "line 94 76", "line 82 76"}));
  EXPECT_TRUE(image3.calls.empty());
  EXPECT_FALSE(image1.calls.empty());
  EXPECT_EQ(form.Model.CameraX, -25000);  // the camera has not moved

  form.UpDown2Click();
  EXPECT_TRUE(Has(image3.calls, "text 15 10 Z = 1600"));
  EXPECT_EQ(form.Model.CameraZ, 1600);
}

TEST_F(CameraViews, SwingStepRedrawsTheSideViewWithTheNewSwing) {
  controls.Edit(EditId::Edit5) = "-20";
  form.UpDown2Click();
  EXPECT_TRUE(image2.calls.empty());
  // 90 - (-20) = 110 degrees: the arrow points down to the right.
  EXPECT_TRUE(Has(image3.calls, "line 71 159"));
  EXPECT_FALSE(image1.calls.empty());
}

TEST(CameraViewsScale300, LabelsOfThePanStepShowTheMarkerNotTheCamera) {
  RecordingCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RecordingCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RecordingCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  const TempDir temp("kavex-ui-file ");
  const auto settings = temp.File("kavex.ini");
  std::ofstream(settings, std::ios::binary) << "[Image23]\r\nScale=300\r\n";
  TForm3 form(Env(controls, settings));
  form.FormCreate();
  EXPECT_EQ(form.Diagrams().Marker2X, 67);  // 150 + trunc(-25000 / 300)
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -25000"));
  image2.calls.clear();
  form.UpDown1Click();
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -24900"));
}

TEST_F(CameraViews, ClicksPutTheFocusIntoPanAndSwing) {
  form.Image2Click();
  EXPECT_EQ(controls.focused, EditId::Edit4);
  form.Image3Click();
  EXPECT_EQ(controls.focused, EditId::Edit5);
}

// --- The camera placed by number: a double click asks for it ---

class CameraByNumber : public FormTest {
 protected:
  MainFormEnv WithDialogs() {
    MainFormEnv env = Env(controls, settings);
    env.Ask = &dialogs;
    return env;
  }
  void SetUp() override {
    asking.FormCreate();
    Forget();
  }
  void Answer(const std::vector<std::optional<std::string>>& answers) {
    dialogs.inputs.assign(answers.begin(), answers.end());
  }
  // The camera, its markers and the pan as FormCreate places them, and
  // nothing drawn since.
  void ExpectNothingChanged() {
    EXPECT_EQ(asking.Model.CameraX, -25000);
    EXPECT_EQ(asking.Model.CameraY, -25000);
    EXPECT_EQ(asking.Model.CameraZ, 1600);
    EXPECT_EQ(asking.Diagrams().Marker2X, 25);
    EXPECT_EQ(asking.Diagrams().Marker2Y, 175);
    EXPECT_EQ(asking.Diagrams().Marker3Y, 142);
    EXPECT_EQ(controls.Edit(EditId::Edit4), "45");
    EXPECT_TRUE(image1.calls.empty() && image2.calls.empty() && image3.calls.empty());
  }

  ScriptedDialogs dialogs;
  TForm3 asking{WithDialogs()};
};

struct TypedCase {
  const char* name;
  std::vector<std::optional<std::string>> answers;
  // Each question asked, its axis and preset: "X -25000".
  std::vector<std::string> asked;
  bool taken;
  std::int32_t x, y;  // the camera when taken
  int marker2X, marker2Y;
  const char* pan;
  std::vector<std::string> errors;  // a part of each message, in order
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedTopView : public CameraByNumber, public ::testing::WithParamInterface<TypedCase> {};

// x, then y, each in the input form with the camera's own value preset. The
// camera takes exactly the typed point, rounded to whole units; its marker
// stands where the camera does at the scale (200); the pan turns toward
// the origin; both diagrams and the preview follow. A point that a drag
// cannot reach, or out of range, an answer that is no number is refused
// with a message that gives the range, and asked again with that answer
// preset: a good x stays while y is asked again. A cancelled question
// changes nothing.
TEST_P(TypedTopView, SetsTheCameraOrChangesNothing) {
  const TypedCase& c = GetParam();
  Answer(c.answers);
  asking.Image2DblClick();

  std::vector<std::string> asked;
  for (const std::string& a : dialogs.asked) {
    const bool x = a.find("X 座標") != std::string::npos;
    EXPECT_EQ(a.rfind(std::string("カメラの位置|カメラの ") + (x ? "X" : "Y") +
                          " 座標(マイナス)を入力:|",
                      0),
              0u)
        << a;
    asked.push_back(std::string(x ? "X " : "Y ") + a.substr(a.rfind('|') + 1));
  }
  EXPECT_EQ(asked, c.asked);
  ASSERT_EQ(dialogs.errors.size(), c.errors.size());
  for (std::size_t i = 0; i < c.errors.size(); ++i) {
    EXPECT_NE(dialogs.errors[i].find(c.errors[i]), std::string::npos) << dialogs.errors[i];
    // Every refusal gives the range.
    EXPECT_NE(dialogs.errors[i].find("座標は -1000000000 から -1 までの数値で入力してください。"),
              std::string::npos)
        << dialogs.errors[i];
  }
  if (!c.taken) return ExpectNothingChanged();

  EXPECT_EQ(asking.Model.CameraX, c.x);
  EXPECT_EQ(asking.Model.CameraY, c.y);
  EXPECT_EQ(asking.Model.CameraZ, 1600);
  EXPECT_EQ(asking.Diagrams().Marker2X, c.marker2X);
  EXPECT_EQ(asking.Diagrams().Marker2Y, c.marker2Y);
  EXPECT_EQ(asking.Diagrams().Marker3Y, 142);
  EXPECT_EQ(controls.Edit(EditId::Edit4), c.pan);
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = " + std::to_string(c.x)));
  EXPECT_TRUE(Has(image2.calls, "text 15 25 Y = " + std::to_string(c.y)));
  EXPECT_TRUE(Has(image3.calls, "text 15 10 Z = 1600"));
  EXPECT_FALSE(image1.calls.empty());
}

const std::vector<std::string> kXY = {"X -25000", "Y -25000"};

INSTANTIATE_TEST_SUITE_P(
    Scale200, TypedTopView,
    ::testing::Values(
        TypedCase{"on_the_scale", {"-12000", "-5000"}, kXY, true, -12000, -5000, 90, 75, "23", {}},
        // 150 + trunc(-61.725), 50 - trunc(-33.945); 28.8 degrees
        TypedCase{"between_steps", {"-12345", "-6789"}, kXY, true, -12345, -6789, 89, 83, "29", {}},
        TypedCase{"full_width_and_grouped", {"－１２，０００", "-５０００"}, kXY, true, -12000, -5000,
                  90, 75, "23", {}},
        // halves away from zero
        TypedCase{"decimals_rounded", {"-1234.5", "-0.5"}, kXY, true, -1235, -1, 144, 50, "0", {}},
        // closer than a pixel: the marker on the origin, the pan still 45
        TypedCase{"next_to_the_origin", {"-1", "-1"}, kXY, true, -1, -1, 150, 50, "45", {}},
        // the range's far end: taken, off the diagram (which says so)
        TypedCase{"far_end_of_the_range", {"-1000000000", "-100000000"}, kXY, true, -1000000000,
                  -100000000, 150 - 5000000, 50 + 500000, "6", {}},
        TypedCase{"x_zero", {"0", std::nullopt}, {"X -25000", "X 0"}, false, 0, 0, 0, 0, "",
                  {"「0」には置けません。カメラは原点の左下"}},
        // refused, asked again and taken
        TypedCase{"x_right_of_the_origin", {"5000", "-5000", "-5000"},
                  {"X -25000", "X 5000", "Y -25000"}, true, -5000, -5000, 125, 75, "45",
                  {"「5000」には置けません"}},
        TypedCase{"x_rounded_to_zero", {"-0.4", std::nullopt}, {"X -25000", "X -0.4"}, false, 0,
                  0, 0, 0, "", {"「-0.4」には置けません"}},
        TypedCase{"y_zero", {"-5000", "0", std::nullopt}, {"X -25000", "Y -25000", "Y 0"}, false,
                  0, 0, 0, 0, "", {"「0」には置けません"}},
        // a bad y keeps the good x
        TypedCase{"y_above_the_origin", {"-12000", "+7", "-5000"},
                  {"X -25000", "Y -25000", "Y +7"}, true, -12000, -5000, 90, 75, "23",
                  {"「+7」には置けません"}},
        TypedCase{"no_number", {"abc", std::nullopt}, {"X -25000", "X abc"}, false, 0, 0, 0, 0,
                  "", {"「abc」は数値ではありません。"}},
        TypedCase{"empty", {"", "　", std::nullopt}, {"X -25000", "X ", "X 　"}, false, 0, 0, 0,
                  0, "", {"数値が入力されていません。", "数値が入力されていません。"}},
        TypedCase{"y_no_number", {"-5000", "１２ab", std::nullopt},
                  {"X -25000", "Y -25000", "Y １２ab"}, false, 0, 0, 0, 0, "",
                  {"「１２ab」は数値ではありません。"}},
        TypedCase{"words_for_infinity", {"-inf", "NaN", "-1e400", std::nullopt},
                  {"X -25000", "X -inf", "X NaN", "X -1e400"}, false, 0, 0, 0, 0, "",
                  {"「-inf」は数値ではありません。", "「NaN」は数値ではありません。",
                   "「-1e400」は数値ではありません。"}},
        TypedCase{"beyond_the_range", {"-1000000001", "-1e300", std::nullopt},
                  {"X -25000", "X -1000000001", "X -1e300"}, false, 0, 0, 0, 0, "",
                  {"「-1000000001」は範囲外です。", "「-1e300」は範囲外です。"}},
        TypedCase{"y_beyond_32_bits", {"-1", "-2147483648.5", std::nullopt},
                  {"X -25000", "Y -25000", "Y -2147483648.5"}, false, 0, 0, 0, 0, "",
                  {"は範囲外です"}},
        TypedCase{"cancelled", {std::nullopt}, {"X -25000"}, false, 0, 0, 0, 0, "", {}},
        TypedCase{"cancelled_at_y", {"-5000", std::nullopt}, kXY, false, 0, 0, 0, 0, "", {}}));

// A camera outside both diagrams at the scale: each says so, with the
// scale that shows it.
TEST_F(CameraByNumber, ACameraOffTheDiagramsIsSaidWithTheScaleThatShowsIt) {
  Answer({"-100000000", "-10000000"});
  asking.Image2DblClick();
  // 1e8 over the 150 - 5 pixels left of the origin.
  for (const auto* calls : {&image2.calls, &image3.calls}) {
    EXPECT_TRUE(Has(*calls, "text 15 160 カメラは図の外です"));
    EXPECT_TRUE(Has(*calls, "text 15 175 尺度 689656 以上で見えます"));
  }
  // One beyond what the largest scale shows.
  Answer({"-1000000000", "-1"});
  asking.Image2DblClick();
  EXPECT_TRUE(Has(image2.calls, "text 15 175 尺度の上限でも入りません"));
  Answer({"-100000000", "-10000000"});
  asking.Image2DblClick();
  controls.Edit(EditId::Edit1) = "689656";
  asking.Edit1Change();
  Forget();
  asking.ImageBase23Disp();
  for (const auto* calls : {&image2.calls, &image3.calls}) {
    for (const std::string& call : *calls) EXPECT_EQ(call.find("図の外"), std::string::npos);
  }
  EXPECT_EQ(asking.Diagrams().Marker2X, 6);  // 150 + trunc(-144.9998)
}

struct HeightCase {
  const char* name;
  std::vector<std::optional<std::string>> answers;
  bool taken;
  std::int32_t z;
  int marker3Y;
  std::vector<std::string> errors;  // a part of each message, in order
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class TypedSideView : public CameraByNumber, public ::testing::WithParamInterface<HeightCase> {};

// Any height within the range is taken, under the ground too; the camera's
// x and y, the top view's marker and the pan stay. A refused height is
// asked again with the refused answer preset.
TEST_P(TypedSideView, SetsTheHeightOnly) {
  const HeightCase& c = GetParam();
  Answer(c.answers);
  asking.Image3DblClick();
  ASSERT_EQ(dialogs.asked.size(), c.answers.size());
  EXPECT_EQ(dialogs.asked[0], "カメラの高さ|カメラの高さ(Z 座標)を入力:|1600");
  for (std::size_t i = 1; i < c.answers.size(); ++i) {
    EXPECT_EQ(dialogs.asked[i], "カメラの高さ|カメラの高さ(Z 座標)を入力:|" + *c.answers[i - 1]);
  }
  ASSERT_EQ(dialogs.errors.size(), c.errors.size());
  for (std::size_t i = 0; i < c.errors.size(); ++i) {
    EXPECT_NE(dialogs.errors[i].find(c.errors[i]), std::string::npos) << dialogs.errors[i];
    EXPECT_NE(dialogs.errors[i].find(
                  "\nカメラの高さは -1000000000 から 1000000000 までの数値で入力してください。"),
              std::string::npos)
        << dialogs.errors[i];
  }
  if (!c.taken) return ExpectNothingChanged();
  EXPECT_EQ(asking.Model.CameraZ, c.z);
  EXPECT_EQ(asking.Diagrams().Marker3Y, c.marker3Y);
  EXPECT_EQ(asking.Model.CameraX, -25000);
  EXPECT_EQ(asking.Model.CameraY, -25000);
  EXPECT_EQ(asking.Diagrams().Marker2X, 25);
  EXPECT_EQ(controls.Edit(EditId::Edit4), "45");
  EXPECT_TRUE(Has(image3.calls, "text 15 10 Z = " + std::to_string(c.z)));
  EXPECT_TRUE(Has(image3.calls, "move 0 " + std::to_string(c.marker3Y)));
  EXPECT_FALSE(image1.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scale200, TypedSideView,
    ::testing::Values(
        HeightCase{"above", {"2500"}, true, 2500, 138, {}},
        HeightCase{"under_the_ground", {"-99999"}, true, -99999, 649, {}},
        HeightCase{"full_width_zero", {"０"}, true, 0, 150, {}},
        HeightCase{"grouped_decimals", {"１，６００．６"}, true, 1601, 142, {}},
        HeightCase{"top_of_the_range", {"1000000000"}, true, 1000000000, 150 - 5000000, {}},
        HeightCase{"bottom_of_the_range", {"-1000000000"}, true, -1000000000, 150 + 5000000, {}},
        HeightCase{"beyond_it", {"1000000001", std::nullopt}, false, 0, 0, {"は範囲外です"}},
        HeightCase{"beyond_32_bits", {"2147483648", std::nullopt}, false, 0, 0, {"は範囲外です"}},
        HeightCase{"huge", {"1e300", std::nullopt}, false, 0, 0, {"「1e300」は範囲外です"}},
        HeightCase{"infinity", {"inf", std::nullopt}, false, 0, 0, {"「inf」は数値ではありません"}},
        HeightCase{"words_then_a_number", {"ten", "2500"}, true, 2500, 138,
                   {"「ten」は数値ではありません。"}},
        HeightCase{"cancelled", {std::nullopt}, false, 0, 0, {}}));

// A double click comes after a press and a release, and the pointer may
// move between them: the camera is back where it stood before the press
// when the question comes, and stays there when it is cancelled.
TEST_F(CameraByNumber, TheClicksBeforeTheQuestionMoveNothing) {
  asking.Image2MouseDown(120, 60);
  asking.Image2MouseMove(120, 60);
  asking.Image2MouseUp(120, 60);
  asking.Image2Click();
  ASSERT_EQ(asking.Model.CameraX, -6000);
  ASSERT_EQ(controls.Edit(EditId::Edit4), "18");
  Answer({std::nullopt});
  asking.Image2DblClick();
  EXPECT_EQ(dialogs.asked.back(), "カメラの位置|カメラの X 座標(マイナス)を入力:|-25000");
  EXPECT_EQ(asking.Model.CameraX, -25000);
  EXPECT_EQ(asking.Model.CameraY, -25000);
  EXPECT_EQ(asking.Diagrams().Marker2X, 25);
  EXPECT_EQ(asking.Diagrams().Marker2Y, 175);
  EXPECT_EQ(controls.Edit(EditId::Edit4), "45");
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -25000"));
  EXPECT_FALSE(asking.Diagrams().Drag2Flag);

  // The side view likewise, and a typed height counts from there.
  asking.Image3MouseDown(10, 100);
  asking.Image3MouseMove(10, 100);
  asking.Image3MouseUp(10, 100);
  ASSERT_EQ(asking.Model.CameraZ, 10000);
  Answer({"-300"});
  asking.Image3DblClick();
  EXPECT_EQ(dialogs.asked.back(), "カメラの高さ|カメラの高さ(Z 座標)を入力:|1600");
  EXPECT_EQ(asking.Model.CameraZ, -300);
  EXPECT_EQ(asking.Diagrams().Marker3Y, 151);
  EXPECT_EQ(asking.Model.CameraX, -25000);
}

// After a typed camera, a drag moves it again in whole steps of the scale
// from its marker, as after a change of the scale.
TEST_F(CameraByNumber, ADragAfterwardsStartsFromTheMarker) {
  Answer({"-12345", "-6789"});
  asking.Image2DblClick();
  asking.Image2MouseDown(89, 83);
  asking.Image2MouseMove(90, 83);
  EXPECT_EQ(asking.Model.CameraX, -12000);
  EXPECT_EQ(asking.Model.CameraY, -6600);
}

}  // namespace
}  // namespace kavex::test
