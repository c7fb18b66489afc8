// Start and end of the main window: the settings file, the scale and the
// swing range.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "form_fixture.h"
#include "common/number_text.h"
#include "ui/form_numbers.h"
#include "ui/ini_file.h"

namespace kavex::test {
namespace {

class Settings : public FormTest {
 protected:
  void WriteSettings(const std::string& text) {
    std::ofstream(settings, std::ios::binary) << text;
  }
  std::string ReadSettings() const {
    return ReadFile(settings);
  }
  void ExpectSwing(int min, int max, int position, const char* text) {
    const auto& updown = controls.UpDownState(UpDownId::UpDown2);
    EXPECT_EQ(updown.min, min);
    EXPECT_EQ(updown.max, max);
    EXPECT_EQ(updown.position, position);
    EXPECT_EQ(controls.Edit(EditId::Edit5), text);
  }
};

TEST_F(Settings, FirstStartWithoutAFile) {
  form.FormCreate();
  // (1920 - 556) / 2, (1080 - 456) / 2
  EXPECT_EQ(controls.windowPosition, (PixelPoint{682, 312}));
  EXPECT_EQ(form.Diagrams().Scale2, 200);
  EXPECT_EQ(form.Diagrams().Scale3, 200);
  EXPECT_EQ(controls.Edit(EditId::Edit1), "200");
  EXPECT_FALSE(controls.Check(CheckId::CheckBox4));
  ExpectSwing(-30, 30, 0, "0");
  EXPECT_EQ(form.Model.CameraX, -25000);
  EXPECT_EQ(form.Model.CameraY, -25000);
  EXPECT_EQ(form.Model.CameraZ, 1600);
  EXPECT_EQ(form.Diagrams().Base2X, 150);
  EXPECT_EQ(form.Diagrams().Base2Y, 50);
  EXPECT_EQ(form.Diagrams().Base3X, 150);
  EXPECT_EQ(form.Diagrams().Base3Y, 150);
  EXPECT_EQ(form.Diagrams().Marker2X, 25);
  EXPECT_EQ(form.Diagrams().Marker2Y, 175);
  EXPECT_EQ(form.Diagrams().Marker3Y, 142);
  EXPECT_FALSE(form.Diagrams().Drag2Flag || form.Diagrams().Drag3Flag);
  EXPECT_FALSE(controls.timerEnabled);
}

TEST_F(Settings, ToeiOneStartsWithTheProjectionAndSwingMinus15) {
  WriteSettings("[CheckBox]\r\nToei=1\r\n");
  form.FormCreate();
  EXPECT_TRUE(controls.Check(CheckId::CheckBox4));
  ExpectSwing(-90, 90, -15, "-15");
}

struct ToeiCase {
  const char* stored;
  bool checked;
};

void PrintTo(const ToeiCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class ToeiValues : public Settings, public ::testing::WithParamInterface<ToeiCase> {};

TEST_P(ToeiValues, AnyIntegerButZeroIsTrue) {
  WriteSettings(std::string("[CheckBox]\nToei=") + GetParam().stored + "\n");
  form.FormCreate();
  EXPECT_EQ(controls.Check(CheckId::CheckBox4), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Stored, ToeiValues,
                         ::testing::Values(ToeiCase{"0", false}, ToeiCase{"2", true},
                                           ToeiCase{"-1", true}, ToeiCase{" 1 ", true},
                                           ToeiCase{"yes", false}, ToeiCase{"1.0", false},
                                           ToeiCase{"", false}));

struct ScaleCase {
  const char* stored;
  char separator;
  const char* edit1;
  double scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << '"' << c.stored << "\" " << c.separator;
}

class StoredScale : public Settings, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(StoredScale, SetsBothScalesAndTheScaleText) {
  const ScaleCase& c = GetParam();
  WriteSettings(std::string("[Image23]\r\nScale=") + c.stored + "\r\n");
  controls.decimalSeparator = c.separator;
  form.FormCreate();
  EXPECT_EQ(controls.Edit(EditId::Edit1), c.edit1);
  EXPECT_EQ(form.Diagrams().Scale2, c.scale);
  EXPECT_EQ(form.Diagrams().Scale3, c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredScale,
    ::testing::Values(
        // the text becomes "151", whose change sets the integer scale
        ScaleCase{"150.6", '.', "151", 151}, ScaleCase{"150,6", ',', "151", 151},
        ScaleCase{"150.6", ',', "151", 151},  // a file from a '.' locale
        ScaleCase{"100", '.', "100", 100},
        // "200" is already the text: no change, the real scale stays
        ScaleCase{"200.4", '.', "200", 200.4},
        // the range's ends
        ScaleCase{"1", '.', "1", 1}, ScaleCase{"999999", '.', "999999", 999999},
        // out of range (1 .. 999999) or no number: 200
        ScaleCase{"0", '.', "200", 200}, ScaleCase{"-5", '.', "200", 200},
        ScaleCase{"abc", '.', "200", 200}, ScaleCase{"", '.', "200", 200},
        ScaleCase{"0.4", '.', "200", 200}, ScaleCase{"1000000", '.', "200", 200},
        ScaleCase{"1e22", '.', "200", 200}, ScaleCase{"inf", '.', "200", 200},
        ScaleCase{"nan", '.', "200", 200},
        // a number of 309 digits
        ScaleCase{"1000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "000000000000000000000000000000000000000000000000000000000000000000000",
                  '.', "200", 200}));

struct EdgeCase {
  const char* file;
  PixelPoint position;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.position.x << "," << c.position.y; }

class StoredPosition : public Settings, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(StoredPosition, BeyondTheRightOrBottomEdgeIsCentred) {
  WriteSettings(GetParam().file);
  form.FormCreate();
  EXPECT_EQ(controls.windowPosition, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredPosition,
    ::testing::Values(EdgeCase{"[Form]\nLeft=100\nTop=200\n", {100, 200}},
                      EdgeCase{"[Form]\nLeft=5000\nTop=200\n", {682, 200}},
                      EdgeCase{"[Form]\nLeft=1364\nTop=624\n", {1364, 624}},  // just fits
                      EdgeCase{"[Form]\nLeft=1365\nTop=625\n", {682, 312}},
                      // beyond the left or top edge, still partly on the screen: kept
                      EdgeCase{"[Form]\nLeft=-50\nTop=-100\n", {-50, -100}},
                      EdgeCase{"[Form]\nLeft=-555\nTop=-455\n", {-555, -455}},
                      // on no monitor: centred
                      EdgeCase{"[Form]\nLeft=-50\nTop=-3000\n", {682, 312}},
                      EdgeCase{"[Form]\nLeft=-556\nTop=100\n", {682, 312}},
                      EdgeCase{"[Form]\nLeft=-32000\nTop=-32000\n", {682, 312}},
                      EdgeCase{"[Form]\nLeft=-2147483648\nTop=0\n", {682, 312}},
                      EdgeCase{"[Form]\nLeft=abc\nTop=99999999999\n", {682, 312}},
                      EdgeCase{"[form]\nLEFT=7\ntop=8\n", {7, 8}}));

// A second monitor left of the primary one and a little lower: a window
// left on it opens there again, one left where it has no monitor (above
// it) is centred on the primary screen.
TEST_F(Settings, APositionOnAnotherMonitorIsKept) {
  controls.otherMonitors = {{PixelPoint{-1280, 200}, PixelSize{1280, 1024}}};
  const struct {
    const char* file;
    PixelPoint position;
  } cases[] = {
      {"[Form]\nLeft=-1000\nTop=500\n", {-1000, 500}},
      {"[Form]\nLeft=-1000\nTop=-300\n", {682, 312}},  // above both monitors
      {"[Form]\nLeft=-2000\nTop=500\n", {682, 312}},   // left of the second
  };
  for (const auto& c : cases) {
    WriteSettings(c.file);
    form.FormCreate();
    EXPECT_EQ(controls.windowPosition, c.position) << c.file;
  }
}

TEST_F(Settings, AFileWrittenFromScratchHoldsTheKeysInOrder) {
  form.FormCreate();
  controls.windowPosition = {-8, 40};
  controls.Check(CheckId::CheckBox4) = true;
  form.FormDestroy();
  EXPECT_EQ(ReadSettings(),
            "[Form]\r\nLeft=-8\r\nTop=40\r\n\r\n[Image23]\r\nScale=200\r\n\r\n"
            "[CheckBox]\r\nToei=1\r\nHideLines=0\r\nSolid=0\r\nLineWeights=0\r\nShowRight=1\r\nShowLeft=1\r\nShowPlan=1\r\n\r\n"
            "[Camera]\r\nX=-25000\r\nY=-25000\r\nZ=1600\r\nPan=45\r\nSwing=0\r\n"
            "\r\n[LineWeights]\r\nGround=0.7\r\nOutline=0.5\r\nCrease=0.25\r\nDetail=0.13\r\n");

  // ... and the next start reads it back.
  WindowRun next(settings);
  EXPECT_EQ(next.controls.windowPosition, (PixelPoint{-8, 40}));
  EXPECT_TRUE(next.controls.Check(CheckId::CheckBox4));
}

TEST_F(Settings, WritingKeepsTheRestOfTheFile) {
  WriteSettings(
      "; kept as it is\n[Other]\nName=\xE5\x80\xA4\n[form]\nleft=10\nExtra=1\n\n"
      "[CheckBox]\nToei=1\n");
  form.FormCreate();
  controls.windowPosition = {20, 30};
  controls.Check(CheckId::CheckBox4) = false;
  form.FormDestroy();
  EXPECT_EQ(ReadSettings(),
            "; kept as it is\r\n[Other]\r\nName=\xE5\x80\xA4\r\n[form]\r\nleft=20\r\nExtra=1\r\n"
            "Top=30\r\n\r\n[CheckBox]\r\nToei=0\r\nHideLines=0\r\nSolid=0\r\nLineWeights=0\r\nShowRight=1\r\nShowLeft=1\r\nShowPlan=1\r\n\r\n[Image23]\r\nScale=200\r\n\r\n"
            "[Camera]\r\nX=-25000\r\nY=-25000\r\nZ=1600\r\nPan=45\r\nSwing=-15\r\n"
            "\r\n[LineWeights]\r\nGround=0.7\r\nOutline=0.5\r\nCrease=0.25\r\nDetail=0.13\r\n");
}

// "隠線を消す" is kept under [CheckBox] as HideLines: a file from before it
// reads as off, and the state chosen in the menu is written back.
TEST_F(Settings, HideLinesIsKeptAndAnOlderFileReadsAsOff) {
  WriteSettings("[CheckBox]\r\nToei=0\r\n");
  form.FormCreate();
  EXPECT_FALSE(form.HideLinesChecked());
  form.HideLinesClick();
  EXPECT_TRUE(form.HideLinesChecked());
  form.FormDestroy();
  EXPECT_EQ(ReadSettings(), "[CheckBox]\r\nToei=0\r\nHideLines=1\r\nSolid=0\r\nLineWeights=0\r\nShowRight=1\r\nShowLeft=1\r\nShowPlan=1\r\n\r\n[Form]\r\nLeft=682\r\n"
                            "Top=312\r\n\r\n[Image23]\r\nScale=200\r\n\r\n"
                            "[Camera]\r\nX=-25000\r\nY=-25000\r\nZ=1600\r\nPan=45\r\nSwing=0\r\n"
            "\r\n[LineWeights]\r\nGround=0.7\r\nOutline=0.5\r\nCrease=0.25\r\nDetail=0.13\r\n");

  WindowRun next(settings);
  EXPECT_TRUE(next.form.HideLinesChecked());
  next.form.HideLinesClick();
  EXPECT_FALSE(next.form.HideLinesChecked());
}

// "線の太さ" is kept under [CheckBox] as LineWeights, off in an older file;
// the weights under [LineWeights], written back with the user's decimal
// separator for the user to find and change.
TEST_F(Settings, LineWeightsAreKeptEachWithinItsRange) {
  controls.decimalSeparator = ',';
  WriteSettings("[CheckBox]\r\nToei=0\r\n");
  form.FormCreate();
  EXPECT_FALSE(form.LineWeightsChecked());
  EXPECT_EQ(form.Weights(), LineWeights{});
  form.LineWeightsClick();
  form.FormDestroy();
  EXPECT_EQ(IniFile::Load(settings).Read("CheckBox", "LineWeights"), "1");
  EXPECT_EQ(IniFile::Load(settings).Read("LineWeights", "Detail"), "0,13");


  // ... and the next start reads them back (each key's range:
  // value_ranges_test.cpp).
  WriteSettings("[CheckBox]\r\nLineWeights=1\r\n[LineWeights]\r\nGround=1\r\nOutline=0,35\r\n");
  TForm3 next(Env(controls, settings));
  next.FormCreate();
  EXPECT_TRUE(next.LineWeightsChecked());
  EXPECT_EQ(next.Weights().Of(LineClass::Ground), 1);
  EXPECT_EQ(next.Weights().Of(LineClass::Outline), 0.35);
  EXPECT_EQ(next.Weights().Of(LineClass::Detail), 0.13);
}

TEST_F(Settings, TheScaleReadsBackAsTheSameReal) {
  controls.decimalSeparator = ',';
  for (const double scale : {1 + 0.1 + 0.2, 150.6, 123456.125, 999998.9}) {
    // Kept by a run as it writes it, read by the next, written again. The
    // edit shows the scale rounded already, so that nothing replaces the
    // stored real by the shown whole number.
    WriteSettings("[Image23]\r\nScale=" + FormatShortest(scale, ',') + "\r\n");
    controls.Edit(EditId::Edit1) = FormatWhole(scale);
    TForm3 run(Env(controls, settings));
    run.FormCreate();
    EXPECT_EQ(run.Diagrams().Scale2, scale);
    run.FormDestroy();
    const auto text = IniFile::Load(settings).Read("Image23", "Scale");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('.'), std::string::npos) << *text;
    EXPECT_EQ(TextToFloat(*text, ','), scale) << *text;
  }
}

TEST_F(Settings, AFolderThatIsNotThereGivesDefaultsAndNoFile) {
  const auto path = settings / "no such folder" / "x.ini";
  TForm3 elsewhere(Env(controls, path));
  elsewhere.FormCreate();
  EXPECT_EQ(elsewhere.Diagrams().Scale2, 200);
  elsewhere.FormDestroy();
  EXPECT_FALSE(std::filesystem::exists(path));
}

struct SwingCase {
  int position;
  int after;
  const char* text;  // Edit5 afterwards; the typed text stays unless moved
};

void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.position; }

class SwingRange : public Settings, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingRange, ThePerspectiveKeepsTheSwingWithin30) {
  form.FormCreate();
  controls.Check(CheckId::CheckBox4) = true;
  form.CheckBox4Click();
  ExpectSwing(-90, 90, -15, "-15");

  controls.UpDownState(UpDownId::UpDown2).position = GetParam().position;
  controls.Edit(EditId::Edit5) = std::to_string(GetParam().position);
  controls.Check(CheckId::CheckBox4) = false;
  form.CheckBox4Click();
  ExpectSwing(-30, 30, GetParam().after, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Positions, SwingRange,
                         ::testing::Values(SwingCase{45, 0, "0"}, SwingCase{-20, -20, "-20"},
                                           SwingCase{30, 30, "30"}, SwingCase{31, 0, "0"},
                                           SwingCase{-30, -30, "-30"},
                                           SwingCase{-31, 0, "0"}));

TEST_F(Settings, SwitchingThePictureRedrawsThePreviewInItsColour) {
  form.FormCreate();
  form.Model.PlanLines() = {Flat(0, 0, 1000, 0, MenPlan), Flat(0, 0, 0, 1000, MenPlan)};
  Forget();
  controls.Check(CheckId::CheckBox4) = true;
  form.CheckBox4Click();
  EXPECT_EQ(PreviewLines().front(), "pen #808080");
  Forget();
  controls.Check(CheckId::CheckBox4) = false;
  form.CheckBox4Click();
  EXPECT_EQ(PreviewLines().front(), "pen #00FFFF");
}

struct ScaleTextCase {
  const char* text;
  double scale;
};

void PrintTo(const ScaleTextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ScaleText : public Settings, public ::testing::WithParamInterface<ScaleTextCase> {};

TEST_P(ScaleText, AWholePositiveNumberOr200) {
  controls.Edit(EditId::Edit1) = GetParam().text;
  form.Edit1Change();
  EXPECT_EQ(form.Diagrams().Scale2, GetParam().scale);
  EXPECT_EQ(form.Diagrams().Scale3, GetParam().scale);
  EXPECT_EQ(controls.Edit(EditId::Edit1), GetParam().text);  // the text stays as typed
  EXPECT_TRUE(image1.calls.empty() && image2.calls.empty() && image3.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ScaleText,
    ::testing::Values(ScaleTextCase{"100", 100}, ScaleTextCase{" 150", 150},
                      ScaleTextCase{"+7", 7}, ScaleTextCase{"1", 1}, ScaleTextCase{"0", 200},
                      ScaleTextCase{"-3", 200}, ScaleTextCase{"", 200},
                      ScaleTextCase{"12.5", 200}, ScaleTextCase{"abc", 200},
                      ScaleTextCase{"+-5", 200}, ScaleTextCase{"99999999999", 200}));

TEST_F(Settings, ClearButtonsEmptyTheirViewAndRedraw) {
  form.Model.RightLines() = {Flat(0, 0, 1, 0, MenRight), Flat(0, 0, 2, 0, MenRight)};
  form.Model.LeftLines() = {Flat(0, 0, 0, 1, MenLeft)};
  form.Model.PlanLines() = {Flat(0, 0, 5, 5, MenPlan)};
  form.SpeedButton1Click();
  EXPECT_TRUE(form.Model.RightLines().empty());
  ASSERT_EQ(form.Model.ProjectionLines.size(), 2u);
  EXPECT_EQ(form.Model.ProjectionLines[0].men, MenLeft);
  EXPECT_EQ(form.Model.PerspectiveLines[1].men, MenPlan);

  Forget();
  form.SpeedButton1Click();  // already empty: still redrawn
  EXPECT_EQ(image1.calls.front(), "brush #000000");
  form.SpeedButton2Click();
  form.SpeedButton3Click();
  EXPECT_TRUE(form.Model.LeftLines().empty() && form.Model.PlanLines().empty());
  EXPECT_TRUE(form.Model.PerspectiveLines.empty());
}

TEST(FormNumbers, WholeNumberTextRoundsHalvesAwayFromZero) {
  EXPECT_EQ(FormatWhole(150.5), "151");
  EXPECT_EQ(FormatWhole(18.43), "18");
  EXPECT_EQ(FormatWhole(-0.4), "0");
  EXPECT_EQ(FormatWhole(-2.5), "-3");
  EXPECT_EQ(FormatShortest(200, ','), "200");
  EXPECT_EQ(FormatShortest(150.6, ','), "150,6");
}

}  // namespace
}  // namespace kavex::test
