// Every number the user types or the settings file holds, against its
// range: one table of what is taken (and as what) and what is refused (and
// how the message starts), for each kind of value; then the same through
// the window: the edits, and each numeric key of the settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "form_fixture.h"
#include "ui/ini_file.h"
#include "ui/value_ranges.h"

namespace kavex::test {
namespace {

enum class Kind { Distance, CameraX, CameraY, CameraZ, Pan, Swing, SwingProjection, Scale, PngWidth };

struct ValueCase {
  Kind kind;
  const char* typed;
  std::optional<double> taken;  // nothing: refused
  const char* why = "";         // the refusal's first sentence
  char separator = '.';
};

const char* Name(Kind k) {
  switch (k) {
    case Kind::Distance: return "distance";
    case Kind::CameraX: return "camera_x";
    case Kind::CameraY: return "camera_y";
    case Kind::CameraZ: return "camera_z";
    case Kind::Pan: return "pan";
    case Kind::Swing: return "swing";
    case Kind::SwingProjection: return "swing_projection";
    case Kind::Scale: return "scale";
    case Kind::PngWidth: return "png_width";
  }
  return "";
}

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << Name(c.kind) << " \"" << c.typed << "\" '" << c.separator << "'";
}

// The value taken, or the refusal, and the range sentence every refusal of
// the kind ends with.
struct Outcome {
  std::optional<double> value;
  std::string refusal;
};
Outcome Check(const ValueCase& c) {
  const auto out = [](const auto& checked) {
    return Outcome{checked.value ? std::optional<double>(*checked.value) : std::nullopt,
                   checked.refusal};
  };
  switch (c.kind) {
    case Kind::Distance: return out(CheckDistance(c.typed, c.separator, "原点からの距離"));
    case Kind::CameraX: return out(CheckCameraCoordinate(c.typed, c.separator, 'X'));
    case Kind::CameraY: return out(CheckCameraCoordinate(c.typed, c.separator, 'Y'));
    case Kind::CameraZ: return out(CheckCameraCoordinate(c.typed, c.separator, 'Z'));
    case Kind::Pan: return out(CheckPan(c.typed, c.separator));
    case Kind::Swing: return out(CheckSwing(c.typed, c.separator, false));
    case Kind::SwingProjection: return out(CheckSwing(c.typed, c.separator, true));
    case Kind::Scale: return out(CheckScale(c.typed, c.separator));
    case Kind::PngWidth: return out(CheckPngWidth(c.typed, c.separator));
  }
  return {};
}
const char* RangeSentence(Kind k) {
  switch (k) {
    case Kind::Distance:
      return "\n原点からの距離は -1000000000 から 1000000000 までの数値で入力してください。";
    case Kind::CameraX:
      return "\nカメラの X 座標は -1000000000 から -1 までの数値で入力してください。";
    case Kind::CameraY:
      return "\nカメラの Y 座標は -1000000000 から -1 までの数値で入力してください。";
    case Kind::CameraZ:
      return "\nカメラの高さは -1000000000 から 1000000000 までの数値で入力してください。";
    case Kind::Pan: return "\nパンは角度 (度) を数値で入力してください (360 度で一周します)。";
    case Kind::Swing: return "\n透視図のスイングは -30 から 30 までの数値で入力してください。";
    case Kind::SwingProjection:
      return "\n投影図のスイングは -90 から 90 までの数値で入力してください。";
    case Kind::Scale: return "\n尺度は 1 から 999999 までの整数で入力してください。";
    case Kind::PngWidth: return "\n画像の幅は 16 から 12000 ピクセルまでの整数で入力してください。";
  }
  return "";
}

class TypedValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TypedValue, IsTakenOrRefusedWithItsRange) {
  const ValueCase& c = GetParam();
  const Outcome got = Check(c);
  if (c.taken) {
    ASSERT_TRUE(got.value) << got.refusal;
    EXPECT_EQ(*got.value, *c.taken);
    EXPECT_FALSE(std::signbit(*got.value) && *got.value == 0) << "-0";
    EXPECT_TRUE(got.refusal.empty());
    return;
  }
  EXPECT_FALSE(got.value) << *got.value;
  EXPECT_EQ(got.refusal, std::string(c.why) + RangeSentence(c.kind));
}

constexpr auto D = Kind::Distance;
constexpr auto X = Kind::CameraX;
constexpr auto Y = Kind::CameraY;
constexpr auto Z = Kind::CameraZ;
constexpr auto P = Kind::Pan;
constexpr auto S = Kind::Swing;
constexpr auto SP = Kind::SwingProjection;
constexpr auto K = Kind::Scale;
constexpr auto W = Kind::PngWidth;
constexpr std::nullopt_t no = std::nullopt;
const char* const kNoNumber = "は数値ではありません。";

// Refusals quote the typed text.
std::string Quote(const char* typed, const char* why) {
  return std::string("「") + typed + "」" + why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedValue,
    ::testing::Values(
        // --- the distance (and the plan's height) ---
        ValueCase{D, "2400", 2400}, ValueCase{D, "-2400.5", -2400.5},
        ValueCase{D, "－２，４００．５", -2400.5}, ValueCase{D, "1,000,000", 1e6},
        ValueCase{D, "  0 ", 0}, ValueCase{D, "-0", 0}, ValueCase{D, "2,5", 2.5, "", ','},
        ValueCase{D, "1000000000", 1e9}, ValueCase{D, "-1e9", -1e9},
        ValueCase{D, "1000000000.5", no, "「1000000000.5」は範囲外です。"},
        ValueCase{D, "1e300", no, "「1e300」は範囲外です。"},
        ValueCase{D, "-1e300", no, "「-1e300」は範囲外です。"},
        ValueCase{D, "1e400", no, "「1e400」は数値ではありません。"},
        ValueCase{D, "inf", no, "「inf」は数値ではありません。"},
        ValueCase{D, "-inf", no, "「-inf」は数値ではありません。"},
        ValueCase{D, "nan", no, "「nan」は数値ではありません。"},
        ValueCase{D, "NaN", no, "「NaN」は数値ではありません。"},
        ValueCase{D, "abc", no, "「abc」は数値ではありません。"},
        ValueCase{D, "1,5", no, "「1,5」は数値ではありません。"},
        ValueCase{D, "12 34", no, "「12 34」は数値ではありません。"},
        ValueCase{D, "", no, "数値が入力されていません。"},
        ValueCase{D, "　", no, "数値が入力されていません。"},
        // --- the camera: whole units, x and y to the lower left ---
        ValueCase{X, "-12000", -12000}, ValueCase{X, "－１２，０００", -12000},
        ValueCase{X, "-1234.5", -1235}, ValueCase{X, "-1", -1}, ValueCase{X, "-0.5", -1},
        ValueCase{X, "-1000000000", -1e9}, ValueCase{X, "-1000000000.4", -1e9},
        ValueCase{X, "-1000000000.5", no, "「-1000000000.5」は範囲外です。"},
        ValueCase{X, "0", no, "「0」には置けません。カメラは原点の左下 (X と Y がともに 0 未満) にしか置けません。"},
        ValueCase{X, "-0.4", no, "「-0.4」には置けません。カメラは原点の左下 (X と Y がともに 0 未満) にしか置けません。"},
        ValueCase{Y, "5000", no, "「5000」には置けません。カメラは原点の左下 (X と Y がともに 0 未満) にしか置けません。"},
        ValueCase{Y, "1e300", no, "「1e300」は範囲外です。"},
        ValueCase{Y, "-2147483648", no, "「-2147483648」は範囲外です。"},
        ValueCase{Y, "-inf", no, "「-inf」は数値ではありません。"},
        ValueCase{Y, "", no, "数値が入力されていません。"},
        ValueCase{Z, "0", 0}, ValueCase{Z, "-99999", -99999}, ValueCase{Z, "1000000000", 1e9},
        ValueCase{Z, "-1000000000", -1e9},
        ValueCase{Z, "2147483647", no, "「2147483647」は範囲外です。"},
        ValueCase{Z, "ten", no, "「ten」は数値ではありません。"},
        // --- the pan: modulo 360 ---
        ValueCase{P, "45", 45}, ValueCase{P, "４５", 45}, ValueCase{P, "0", 0},
        ValueCase{P, "359.5", 359.5}, ValueCase{P, "360", 0}, ValueCase{P, "-45", 315},
        ValueCase{P, "1000", 280}, ValueCase{P, "1000.1", 280.1}, ValueCase{P, "-720", 0},
        ValueCase{P, "1,080", 0}, ValueCase{P, "-1e-12", 0},
        ValueCase{P, "1e300", std::fmod(1e300, 360.0)},
        ValueCase{P, "22,5", 22.5, "", ','},
        ValueCase{P, "abc", no, "「abc」は数値ではありません。"},
        ValueCase{P, "４５°", no, "「４５°」は数値ではありません。"},
        ValueCase{P, "inf", no, "「inf」は数値ではありません。"},
        ValueCase{P, "NaN", no, "「NaN」は数値ではありません。"},
        ValueCase{P, "", no, "数値が入力されていません。"},
        // --- the swing: the up-down's range ---
        ValueCase{S, "0", 0}, ValueCase{S, "－２０", -20}, ValueCase{S, "30", 30},
        ValueCase{S, "-30", -30}, ValueCase{S, "30.0001", no, "「30.0001」は範囲外です。"},
        ValueCase{S, "89", no, "「89」は範囲外です。"},
        ValueCase{S, "-1e300", no, "「-1e300」は範囲外です。"},
        ValueCase{S, "abc", no, "「abc」は数値ではありません。"},
        ValueCase{S, "", no, "数値が入力されていません。"},
        ValueCase{SP, "89", 89}, ValueCase{SP, "-90", -90}, ValueCase{SP, "-15", -15},
        ValueCase{SP, "90.5", no, "「90.5」は範囲外です。"},
        ValueCase{SP, "nan", no, "「nan」は数値ではありません。"},
        // --- the scale: whole, 1 .. 999999 ---
        ValueCase{K, "200", 200}, ValueCase{K, "１５０", 150}, ValueCase{K, "150000", 150000},
        ValueCase{K, "1,500", 1500}, ValueCase{K, "1", 1}, ValueCase{K, "999,999", 999999},
        ValueCase{K, "150.0", 150}, ValueCase{K, "1e3", 1000},
        ValueCase{K, "0", no, "「0」は範囲外です。"},
        ValueCase{K, "-3", no, "「-3」は範囲外です。"},
        ValueCase{K, "1000000", no, "「1000000」は範囲外です。"},
        ValueCase{K, "1e300", no, "「1e300」は範囲外です。"},
        ValueCase{K, "12.5", no, "「12.5」は整数ではありません。"},
        ValueCase{K, "inf", no, "「inf」は数値ではありません。"},
        ValueCase{K, "四百", no, "「四百」は数値ではありません。"},
        ValueCase{K, "", no, "数値が入力されていません。"},
        // --- the width of a saved PNG: whole pixels, 16 .. 12000 ---
        ValueCase{W, "3508", 3508}, ValueCase{W, "３，５０８", 3508}, ValueCase{W, "16", 16},
        ValueCase{W, "12000", 12000}, ValueCase{W, "2000.0", 2000},
        ValueCase{W, "15", no, "「15」は範囲外です。"},
        ValueCase{W, "12001", no, "「12001」は範囲外です。"},
        ValueCase{W, "0", no, "「0」は範囲外です。"},
        ValueCase{W, "1000.5", no, "「1000.5」は整数ではありません。"},
        ValueCase{W, "A4", no, "「A4」は数値ではありません。"},
        ValueCase{W, "", no, "数値が入力されていません。"},
        // a pasted page of digits is quoted by its start
        ValueCase{K, "1234567890123456789012345678901234567890", no,
                  "「123456789012345678901234…」は範囲外です。"}));

// --- Through the window ---

// A refused pan, swing or scale: the message gives the range and the edit
// shows the value in use again, which the picture kept using meanwhile.
// Left for another program, a refused text waits for the user's return.
TEST(TypedEdits, ARefusedValueGivesBackTheValueInUseWithAMessage) {
  TempDir temp{"kavex-edits "};
  WindowRun run(temp.File("kavex.ini"));
  TForm3& f = run.form;
  MemoryControls& c = run.controls;
  const struct {
    EditId edit;
    const char* typed;
    const char* shown;  // the edit afterwards
    const char* says;   // the message's start; "" for none
  } cases[] = {
      {EditId::Edit4, "1000", "280", ""},
      {EditId::Edit4, "abc", "280", "「abc」は数値ではありません。"},
      {EditId::Edit4, "-90", "270", ""},
      {EditId::Edit5, "20", "20", ""},
      {EditId::Edit5, "89", "20", "「89」は範囲外です。"},
      {EditId::Edit5, "", "20", "数値が入力されていません。"},
      {EditId::Edit1, "150000", "150000", ""},
      {EditId::Edit1, "0", "150000", "「0」は範囲外です。"},
      {EditId::Edit1, "1000000", "150000", "「1000000」は範囲外です。"},
  };
  for (const auto& k : cases) {
    run.dialogs.errors.clear();
    c.Edit(k.edit) = k.typed;
    if (k.edit == EditId::Edit1) f.Edit1Change();
    f.EditCommitted(k.edit);
    EXPECT_EQ(c.Edit(k.edit), k.shown) << k.typed;
    if (std::string(k.says).empty()) {
      EXPECT_TRUE(run.dialogs.errors.empty()) << k.typed;
    } else {
      ASSERT_EQ(run.dialogs.errors.size(), 1u) << k.typed;
      EXPECT_EQ(run.dialogs.errors[0].rfind(k.says, 0), 0u) << run.dialogs.errors[0];
    }
  }
  EXPECT_EQ(f.Diagrams().Scale2, 150000);

  // The focus went to another program: "abc" stays, nothing said, the
  // picture keeps the pan in use; back and left again, it is refused.
  run.dialogs.errors.clear();
  c.Edit(EditId::Edit4) = "abc";
  run.Forget();
  f.EditCommitted(EditId::Edit4, false);
  EXPECT_EQ(c.Edit(EditId::Edit4), "abc");
  EXPECT_TRUE(run.dialogs.errors.empty());
  f.EditCommitted(EditId::Edit4);
  EXPECT_EQ(c.Edit(EditId::Edit4), "270");
  EXPECT_EQ(run.dialogs.errors.size(), 1u);
}

// Back to the perspective, a swing beyond its +-30 becomes 0; one within
// it stays, whatever the up-down says.
TEST(TypedEdits, TheProjectionsSwingBeyond30IsNotKeptByThePerspective) {
  TempDir temp{"kavex-edits "};
  WindowRun run(temp.File("kavex.ini"));
  run.controls.Check(CheckId::CheckBox4) = true;
  run.form.CheckBox4Click();
  for (const auto& [typed, after] : {std::pair{"60", "0"}, std::pair{"-25.5", "-25.5"}}) {
    run.controls.Check(CheckId::CheckBox4) = true;
    run.form.CheckBox4Click();
    run.controls.Edit(EditId::Edit5) = typed;
    run.form.EditCommitted(EditId::Edit5);
    run.controls.Check(CheckId::CheckBox4) = false;
    run.form.CheckBox4Click();
    EXPECT_EQ(run.controls.Edit(EditId::Edit5), after) << typed;
  }
}

// Each numeric key of the settings file: a value in range is taken, any
// other leaves the default, and nothing is asked or said.
struct IniCase {
  const char* name;
  const char* file;
  // What the window starts with.
  const char* scale = "200";
  const char* pan = "45";
  const char* swing = "0";
  std::int32_t x = -25000, y = -25000, z = 1600;
  bool projection = false;
  PixelPoint position{682, 312};  // centred on the 1920 x 1080 screen
  bool planShown = true;
  bool hideLines = false;
  double ground = 0.7;  // the ground line's weight (mm)
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class StoredValue : public ::testing::TestWithParam<IniCase> {};

TEST_P(StoredValue, IsTakenInRangeOrLeavesTheDefault) {
  const IniCase& c = GetParam();
  TempDir temp{"kavex-ini "};
  std::ofstream(temp.File("kavex.ini"), std::ios::binary) << c.file;
  WindowRun run(temp.File("kavex.ini"));
  EXPECT_EQ(run.controls.Edit(EditId::Edit1), c.scale);
  EXPECT_EQ(run.controls.Edit(EditId::Edit4), c.pan);
  EXPECT_EQ(run.controls.Edit(EditId::Edit5), c.swing);
  EXPECT_EQ(run.form.Model.CameraX, c.x);
  EXPECT_EQ(run.form.Model.CameraY, c.y);
  EXPECT_EQ(run.form.Model.CameraZ, c.z);
  EXPECT_EQ(run.controls.Check(CheckId::CheckBox4), c.projection);
  EXPECT_EQ(run.controls.windowPosition, c.position);
  EXPECT_EQ(run.controls.Check(CheckId::CheckBox3), c.planShown);
  EXPECT_EQ(run.form.HideLinesChecked(), c.hideLines);
  EXPECT_EQ(run.form.Weights().Of(LineClass::Ground), c.ground);
  EXPECT_TRUE(run.dialogs.asked.empty() && run.dialogs.errors.empty());
}

const std::string k309Digits = "1" + std::string(308, '0');
const std::string kScale309 = "[Image23]\nScale=" + k309Digits + "\n";
const std::string kChecks309 = "[CheckBox]\nShowPlan=" + k309Digits +
                               "\nHideLines=" + std::string(309, '9') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Keys, StoredValue,
    ::testing::Values(
        IniCase{"nothing", ""},
        IniCase{"scale_in_range", "[Image23]\nScale=150000\n", "150000"},
        IniCase{"scale_edges", "[Image23]\nScale=999999\n", "999999"},
        IniCase{"scale_beyond", "[Image23]\nScale=1000000\n"},
        IniCase{"scale_309_digits", kScale309.c_str()},
        IniCase{"scale_infinite", "[Image23]\nScale=1e400\n"},
        IniCase{"scale_nan", "[Image23]\nScale=nan\n"},
        IniCase{"scale_full_width", "[Image23]\nScale=１５０\n"},
        IniCase{"pan_taken_modulo_360", "[Camera]\nPan=-45\n", "200", "315"},
        IniCase{"pan_in_range", "[Camera]\nPan=30.5\n", "200", "30.5"},
        IniCase{"pan_letters", "[Camera]\nPan=abc\n"},
        IniCase{"pan_huge", "[Camera]\nPan=1e400\n"},
        IniCase{"swing_in_range", "[Camera]\nSwing=-30\n", "200", "45", "-30"},
        IniCase{"swing_beyond_the_perspective", "[Camera]\nSwing=45\n"},
        IniCase{"swing_of_the_projection", "[CheckBox]\nToei=1\n[Camera]\nSwing=-89\n", "200",
                "45", "-89", -25000, -25000, 1600, true},
        IniCase{"swing_beyond_the_projection", "[CheckBox]\nToei=1\n[Camera]\nSwing=91\n", "200",
                "45", "-15", -25000, -25000, 1600, true},
        IniCase{"camera_in_range", "[Camera]\nX=-1000000000\nY=-1\nZ=-1000000000\n", "200", "45",
                "0", -1000000000, -1, -1000000000},
        IniCase{"camera_at_minus_2_to_the_31",
                "[Camera]\nX=-2147483648\nY=-2147483648\nZ=-2147483648\n"},
        // no integers: each the start camera's
        IniCase{"camera_no_integers", "[Camera]\nX=-1e308\nY=-1\nZ=1000000000000\n", "200",
                "45", "0", -25000, -1, 1600},
        IniCase{"toei_letters", "[CheckBox]\nToei=yes\n"},
        IniCase{"checks_as_integers", "[CheckBox]\nShowPlan=0\nHideLines=-7\n", "200", "45", "0",
                -25000, -25000, 1600, false, PixelPoint{682, 312}, false, true},
        // no 32-bit integers: the defaults
        IniCase{"checks_309_digits", kChecks309.c_str()},
        IniCase{"weight_in_range", "[LineWeights]\nGround=1.4\n", "200", "45", "0", -25000,
                -25000, 1600, false, PixelPoint{682, 312}, true, false, 1.4},
        IniCase{"weight_edges", "[LineWeights]\nGround=0.05\n", "200", "45", "0", -25000,
                -25000, 1600, false, PixelPoint{682, 312}, true, false, 0.05},
        IniCase{"weight_edges_5", "[LineWeights]\nGround=5\n", "200", "45", "0", -25000,
                -25000, 1600, false, PixelPoint{682, 312}, true, false, 5},
        IniCase{"weight_too_thin", "[LineWeights]\nGround=0.04\n"},
        IniCase{"weight_too_thick", "[LineWeights]\nGround=5.01\n"},
        IniCase{"weight_zero", "[LineWeights]\nGround=0\n"},
        IniCase{"weight_letters", "[LineWeights]\nGround=thick\n"},
        IniCase{"weight_infinite", "[LineWeights]\nGround=1e400\n"},
        IniCase{"position_309_digits",
                "[Form]\nLeft=1000000000000000000000000000000000000000000000000000\nTop=5\n",
                "200", "45", "0", -25000, -25000, 1600, false, PixelPoint{682, 5}}));

}  // namespace
}  // namespace kavex::test
