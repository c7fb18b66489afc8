// Numbers typed into the main window: full-width forms and digits grouped
// in threes read as their plain forms in pan, swing and scale, and a typed
// value applies on Enter or when its edit loses the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "form_fixture.h"
#include "ui/ini_file.h"

namespace kavex::test {
namespace {

using Calls = std::vector<std::string>;

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A started window with a few lines in every view, so that the preview and
// the diagrams show what the pan and swing do to them.
class TypedNumbers : public FormTest {
 protected:
  void SetUp() override {
    form.FormCreate();
    emptyTop = image2.calls;
    emptySide = image3.calls;
    form.Model.RightLines() = {Flat(-5000, 0, 5000, 0, MenRight), Flat(0, -5000, 0, 5000, MenRight)};
    form.Model.PlanLines() = {Seg(-3000, -3000, 0, 3000, 3000, 4000, MenPlan)};
    Forget();
  }

  // The diagrams at start, before any line is in.
  Calls emptyTop, emptySide;

  // The preview and both diagrams with the given pan and swing texts.
  struct Pictures {
    Calls preview, top, side;
  };
  Pictures Draw(const std::string& pan, const std::string& swing) {
    controls.Edit(EditId::Edit4) = pan;
    controls.Edit(EditId::Edit5) = swing;
    Forget();
    form.ImageBase23Disp();
    form.Toushi();
    return {image1.calls, image2.calls, image3.calls};
  }
};

struct TypedCase {
  const char* typed;
  // What it reads as: the ASCII text of the same value; nullptr for text
  // that is no number, which draws as the value in use (45 and 0).
  const char* plain;
  char separator;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << '"' << c.typed << "\" with '" << c.separator << "'";
}

class TypedAngles : public TypedNumbers, public ::testing::WithParamInterface<TypedCase> {};

// The pan and the swing typed either way draw the same preview and the
// same diagrams.
TEST_P(TypedAngles, DrawAsTheirPlainForm) {
  const TypedCase& c = GetParam();
  controls.decimalSeparator = c.separator;
  const Pictures plainPan = Draw(c.plain ? c.plain : "45", "0");
  const Pictures typedPan = Draw(c.typed, "0");
  EXPECT_EQ(typedPan.preview, plainPan.preview);
  EXPECT_EQ(typedPan.top, plainPan.top);

  const Pictures plainSwing = Draw("45", c.plain ? c.plain : "0");
  const Pictures typedSwing = Draw("45", c.typed);
  EXPECT_EQ(typedSwing.preview, plainSwing.preview);
  EXPECT_EQ(typedSwing.side, plainSwing.side);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedAngles,
    ::testing::Values(
        TypedCase{"45", "45", '.'}, TypedCase{"４５", "45", '.'},
        TypedCase{"－１５", "-15", '.'}, TypedCase{"＋３０", "30", '.'},
        TypedCase{"２２．５", "22.5", '.'}, TypedCase{"２２，５", "22,5", ','},
        TypedCase{"2,5", "2,5", ','}, TypedCase{"１，０", "1,0", ','},
        // not numbers: drawn as the value in use, never as 0
        TypedCase{"1,5", nullptr, '.'}, TypedCase{"四十五", nullptr, '.'},
        TypedCase{"", nullptr, '.'}, TypedCase{"４５°", nullptr, '.'}));

// Before typed numbers were read, "４５" drew as 0: the preview now agrees
// with the up-down, which reads it as 45.
TEST_F(TypedNumbers, FullWidthPanIsNotZero) {
  const Pictures zero = Draw("0", "0");
  const Pictures typed = Draw("４５", "0");
  EXPECT_NE(typed.preview, zero.preview);
  EXPECT_NE(typed.top, zero.top);
}

struct ScaleCase {
  const char* typed;
  double scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TypedScale : public TypedNumbers, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TypedScale, ReadsAsAWholeNumber) {
  controls.Edit(EditId::Edit1) = GetParam().typed;
  form.Edit1Change();
  EXPECT_EQ(form.Diagrams().Scale2, GetParam().scale);
  EXPECT_EQ(form.Diagrams().Scale3, GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedScale,
    ::testing::Values(ScaleCase{"１５０", 150}, ScaleCase{"＋７", 7}, ScaleCase{"1,000", 1000},
                      ScaleCase{"１，５００", 1500}, ScaleCase{"999,999", 999999},
                      // beyond the range, or no whole number: the scale stays
                      ScaleCase{"1,000,000", 200},
                      ScaleCase{"1,5", 200}, ScaleCase{"－３", 200}, ScaleCase{"１２．５", 200},
                      ScaleCase{"四百", 200}));

// Enter or the loss of focus: the typed pan or swing applies to the preview
// and to both diagrams, and stays in the edit in plain digits for the
// up-down bound to it.
TEST_F(TypedNumbers, ACommittedPanOrSwingRedrawsEverything) {
  const Pictures expected = Draw("30", "-20");
  controls.Edit(EditId::Edit4) = "45";
  controls.Edit(EditId::Edit5) = "0";
  form.ImageBase23Disp();
  form.Toushi();

  controls.Edit(EditId::Edit4) = "３０";
  form.EditCommitted(EditId::Edit4);
  EXPECT_EQ(controls.Edit(EditId::Edit4), "30");
  controls.Edit(EditId::Edit5) = "－２０";
  Forget();
  form.EditCommitted(EditId::Edit5);
  EXPECT_EQ(controls.Edit(EditId::Edit5), "-20");
  EXPECT_EQ(image1.calls, expected.preview);
  EXPECT_EQ(image2.calls, expected.top);
  EXPECT_EQ(image3.calls, expected.side);
}

// Text that is no number goes back to the value in use, which draws.
TEST_F(TypedNumbers, ACommittedTextThatIsNoNumberGivesBackTheValueInUse) {
  const Pictures inUse = Draw("45", "0");
  controls.Edit(EditId::Edit4) = "abc";
  Forget();
  form.EditCommitted(EditId::Edit4);
  EXPECT_EQ(controls.Edit(EditId::Edit4), "45");
  EXPECT_EQ(image1.calls, inUse.preview);
  EXPECT_EQ(image2.calls, inUse.top);
}

// A committed scale redraws the diagrams with the camera where it was and
// shows the scale in use.
TEST_F(TypedNumbers, ACommittedScaleAppliesAndShowsItsValue) {
  controls.Edit(EditId::Edit1) = "１，０００";
  form.EditCommitted(EditId::Edit1);
  EXPECT_EQ(form.Diagrams().Scale2, 1000);
  EXPECT_EQ(controls.Edit(EditId::Edit1), "1000");
  EXPECT_EQ(form.Diagrams().Marker2X, 125);  // 150 + trunc(-25000 / 1000)
  EXPECT_TRUE(Has(image2.calls, "move 125 0"));
  EXPECT_TRUE(Has(image2.calls, "text 15 10 X = -25000"));
  EXPECT_FALSE(image1.calls.empty());

  // Refused: the scale in use stays, and the edit shows it again.
  controls.Edit(EditId::Edit1) = "abc";
  form.Edit1Change();
  form.EditCommitted(EditId::Edit1);
  EXPECT_EQ(form.Diagrams().Scale2, 1000);
  EXPECT_EQ(controls.Edit(EditId::Edit1), "1000");
}

// A stored scale with decimals shows rounded in the edit; committing that
// text unchanged (the focus passing through the edit) keeps the real scale,
// and the file gets it back.
TEST_F(TypedNumbers, AStoredScaleWithDecimalsSurvivesTheSession) {
  std::ofstream(settings, std::ios::binary) << "[Image23]\r\nScale=200.4\r\n";
  TForm3 again(Env(controls, settings));
  again.FormCreate();
  EXPECT_EQ(controls.Edit(EditId::Edit1), "200");
  again.EditCommitted(EditId::Edit1);
  EXPECT_EQ(again.Diagrams().Scale2, 200.4);
  again.FormDestroy();
  EXPECT_EQ(IniFile::Load(settings).Read("Image23", "Scale"), "200.4");
}

// What the diagrams show changes with the views and the swing: each of
// these redraws them.
TEST_F(TypedNumbers, TheDiagramsFollowAClearAndTheProjectionCheck) {
  form.ImageBase23Disp();
  ASSERT_TRUE(Has(image2.calls, "pen #FFFF00"));
  Forget();
  form.SpeedButton1Click();
  EXPECT_TRUE(Has(image2.calls, "line 165 35"));  // the plan's line is still in
  Forget();
  form.SpeedButton3Click();
  EXPECT_EQ(image2.calls, emptyTop);  // no segments left
  EXPECT_EQ(image3.calls, emptySide);

  const Calls level = Draw("45", "0").side;
  controls.Check(CheckId::CheckBox4) = true;
  Forget();
  form.CheckBox4Click();  // the swing becomes -15
  EXPECT_EQ(image3.calls, Draw("45", "-15").side);
  EXPECT_NE(image3.calls, level);
}

}  // namespace
}  // namespace kavex::test
