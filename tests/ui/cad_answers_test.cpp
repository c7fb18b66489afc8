// What the CAD application shows and takes, whatever the user's settings,
// against the stand-in in process: its points read with a point for the
// decimal mark, an answer that does not read ending the capture with what
// was read, the picked point taken from the user coordinate system to the
// world, an old export that cannot be removed, and the insert's scale, its
// file's name and an insert of nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "form_fixture.h"
#include "tests/support/fake_cad.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/cad_messages.h"
#include "ui/file_messages.h"
#include "ui/data_folders.h"
#include "ui/insert_picture.h"

namespace kavex::test {
namespace {

namespace fs = std::filesystem;

// A drawing of one line, as the CAD application exports a selection.
std::string LineDrawing(double x0, double y0, double x1, double y1) {
  char line[256];
  std::snprintf(line, sizeof line,
                "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%.16g\r\n 20\r\n%.16g\r\n 30\r\n0.0\r\n"
                " 11\r\n%.16g\r\n 21\r\n%.16g\r\n 31\r\n0.0\r\n",
                x0, y0, x1, y1);
  return std::string("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                     "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n") +
         line + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

class CadAnswers : public FormTest {
 protected:
  FakeCad cad;
  FakeClock clock;
  ScriptedDialogs dialogs;
  TempDir tempDir{"kavex 数値 "};
  fs::path dir = tempDir.path();
  fs::path exportFile = dir / PathFromUtf8("kavex.dxf");
  TForm3 kavex{MainFormEnv{&controls, settings, &cad, &clock, &dialogs,
                           dir / PathFromUtf8("kavex.exe"), {}, {}, {}}};

  void SetUp() override { kavex.FormCreate(); }

  void Click(Men men) {
    if (men == MenRight) kavex.Button1Click();
    if (men == MenLeft) kavex.Button3Click();
    if (men == MenPlan) kavex.Button5Click();
  }
  // The capture button, then the selection of `drawing` with a click next
  // to `base` (none without `click`).
  void StartAndSelect(Men men, const std::string& drawing, StubPoint base, bool click = true) {
    Click(men);
    const StubPoint at{base.x + 1, base.y + 1, base.z};
    cad.Session.UserSelects(CadScenario{drawing, false}, click ? &at : nullptr);
    kavex.Timer1Timer();  // exports, asks for the base point
  }
  // A whole capture: the base point `base` (a world point) picked.
  void Capture(Men men, const std::string& drawing, StubPoint base) {
    StartAndSelect(men, drawing, base);
    cad.Session.UserPicksPoint(base);
    kavex.Timer1Timer();  // reads, asks, places
  }
  LineSet& Set(Men men) { return kavex.Model.InputSet(men); }
  // Whether a text beginning with `start` was sent, from the `from`th text
  // received on.
  bool Sent(const std::string& start, std::size_t from = 0) const {
    const auto& received = cad.Session.Received();
    for (std::size_t i = from; i < received.size(); ++i) {
      if (received[i].rfind(start, 0) == 0) return true;
    }
    return false;
  }
};

// The CAD application writes numbers with a point in every locale: with a
// comma for the user's decimal mark the captures land where they do with a
// point, a selection ended with Esc is still told from one with objects,
// and the insert's scale goes with a point (a comma would end the answer).
// Only the distance the user types is read with the user's mark.
class DecimalMark : public CadAnswers, public ::testing::WithParamInterface<char> {};

TEST_P(DecimalMark, TheCadsNumbersReadTheSame) {
  const char mark = GetParam();
  controls.decimalSeparator = mark;
  const auto typed = [&](std::string text) {
    for (char& ch : text) {
      if (ch == '.') ch = mark;
    }
    return text;
  };
  dialogs.inputs = {typed("-2000.5"), typed("3000.25"), typed("2400.5")};
  const StubPoint base{100.25, 50.5, 0};
  const std::string drawing = LineDrawing(1100.25, 850.5, 100.25, 50.5);
  Capture(MenRight, drawing, base);
  Capture(MenLeft, drawing, base);
  Capture(MenPlan, drawing, base);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  for (const Men men : kAllMen) {
    const cadpt o = kavex.Model.ViewOf(men).Origin;
    EXPECT_EQ(o.x, 100.25);
    EXPECT_EQ(o.y, 50.5);
    EXPECT_EQ(o.z, 0);
    ASSERT_EQ(Set(men).size(), 1u);
  }
  EXPECT_EQ(Set(MenRight)[0].stpt.x, 1000);
  EXPECT_EQ(Set(MenRight)[0].stpt.y, -2000.5);
  EXPECT_EQ(Set(MenRight)[0].stpt.z, 800);
  EXPECT_EQ(Set(MenLeft)[0].stpt.x, 3000.25);
  EXPECT_EQ(Set(MenPlan)[0].stpt.z, 2400.5);

  // Esc in the selection: LASTPOINT still holds the mark KAVEX set.
  const std::size_t received = cad.Session.Received().size();
  StartAndSelect(MenRight, drawing, base, /*click=*/false);
  EXPECT_FALSE(kavex.CaptureRunning());
  EXPECT_FALSE(Sent("DXFOUT", received));
  EXPECT_EQ(Set(MenRight).size(), 1u);

  // The insert: the scale with a point, as the CAD application takes it.
  const auto picture = MakeInsertPicture(kavex.Model, false, {true, true, true});
  ASSERT_TRUE(picture);
  const std::string scale = FormatScale(picture->scale, '.');
  ASSERT_NE(scale.find('.'), std::string::npos);
  kavex.Button2Click();
  cad.Session.UserPicksPoint({0, 0, 0});
  ASSERT_EQ(cad.Session.Inserts().size(), 1u);
  EXPECT_EQ(cad.Session.Inserts()[0].scale, scale);
  EXPECT_EQ(cad.Session.Inserts()[0].rotation, "0");
  EXPECT_TRUE(cad.Session.Idle());

  // An insert that does not arrive: the scale to insert the saved file at,
  // as it is typed into the CAD application.
  cad.Running = false;
  dialogs.errors.clear();
  kavex.Button2Click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string& told = dialogs.errors[0];
  EXPECT_EQ(told.substr(told.rfind('\n') + 1),
            "このファイルを CAD に挿入するときは、尺度を " + scale + " にしてください。");
}

INSTANTIATE_TEST_SUITE_P(UsersMark, DecimalMark, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

// The same under a C runtime locale whose decimal mark is a comma (a
// library of the process may set one): nothing KAVEX reads from or writes
// to the CAD application goes through it.
TEST_F(CadAnswers, ACommaCRuntimeLocaleChangesNothing) {
  const std::string drawing = LineDrawing(1100.25, 850.5, 100.25, 50.5);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* set = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de-DE", "German_Germany.1252"}) {
    if ((set = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
  if (set == nullptr) GTEST_SKIP() << "no German locale in this C runtime";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const bool comma = std::string(probe) == "1,5";
  dialogs.inputs = {"2400"};
  Capture(MenPlan, drawing, {100.25, 50.5, 0});
  kavex.Button2Click();
  std::setlocale(LC_ALL, before.c_str());
  ASSERT_TRUE(comma) << "the locale " << set << " writes " << probe;
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  EXPECT_EQ(kavex.Model.ViewOf(MenPlan).Origin.x, 100.25);
  EXPECT_EQ(kavex.Model.ViewOf(MenPlan).Origin.y, 50.5);
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_EQ(Set(MenPlan)[0].stpt.x, 1000);
  const std::string& insert = cad.Session.Received().back();
  const auto picture = MakeInsertPicture(kavex.Model, false, {true, true, true});
  ASSERT_TRUE(picture);
  EXPECT_EQ(insert.substr(insert.find("\rS ")), "\rS " + FormatScale(picture->scale, '.') + " R 0\r");
}

// What the CAD application shows for a point may not read as three numbers:
// another unit format (feet and inches, fractions), nothing yet (a CAD
// application slow to show its prompt), anything else. The capture ends
// there with a message that quotes what was read; the view stays as it
// was, never placed from (0, 0, 0), and after the selection nothing is
// exported.
struct UnreadCase {
  const char* name;
  bool atSelection;  // the LASTPOINT read after the selection, else after the pick
  const char* shownBefore;  // the text before the value, as the edit shows it
  const char* shownAfter;   // the text after the value
  const char* value;        // what the edit shows instead of the value
  std::string message;
};

void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class UnreadPoint : public CadAnswers, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadPoint, EndsTheCaptureWithWhatWasRead) {
  const UnreadCase& c = GetParam();
  dialogs.inputs = {"0"};
  Capture(MenPlan, LineDrawing(10, 10, 20, 10), {10, 10, 0});
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  const LineSet before = Set(MenPlan);
  dialogs.asked.clear();

  // Replace the value between `shownBefore` and `shownAfter`, wherever the
  // edits show it.
  const auto shows = [&c](const std::string& text) {
    std::string out = text;
    for (std::size_t at = 0; (at = out.find(c.shownBefore, at)) != std::string::npos;) {
      const std::size_t from = at + std::string(c.shownBefore).size();
      const std::size_t to = out.find(c.shownAfter, from);
      if (to == std::string::npos) break;
      out.replace(from, to - from, c.value);
      at = from + std::string(c.value).size();
    }
    return out;
  };
  dialogs.yesNo = {false};  // replace: the plan must keep its line all the same
  const std::size_t received = cad.Session.Received().size();
  Click(MenPlan);
  if (c.atSelection) cad.Shows = shows;
  const StubPoint at{31, 31, 0};
  cad.Session.UserSelects(CadScenario{LineDrawing(30, 30, 40, 30), false}, &at);
  kavex.Timer1Timer();
  if (!c.atSelection) {
    EXPECT_TRUE(Sent("DXFOUT", received));
    cad.Shows = shows;
    cad.Session.UserPicksPoint({30, 30, 0});
    kavex.Timer1Timer();
  }

  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{c.message + "\n平面の取り込みを中止しました。"}));
  EXPECT_FALSE(kavex.CaptureRunning());
  EXPECT_EQ(kavex.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_TRUE(kavex.PreviewNote().empty());
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"追加処理|平面を追加しますか？"}));
  EXPECT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_EQ(Set(MenPlan)[0].stpt.x, before[0].stpt.x);
  EXPECT_EQ(kavex.Model.ViewOf(MenPlan).Origin.x, 10);
  if (c.atSelection) {
    EXPECT_FALSE(Sent("DXFOUT", received)) << "exported after an unread selection";
  }
  // The CAD application is left at its prompt; a capture after it works.
  EXPECT_TRUE(cad.Session.Idle());
  cad.Shows = nullptr;
  dialogs.yesNo = {false};
  dialogs.inputs = {"0"};
  Capture(MenPlan, LineDrawing(30, 30, 40, 30), {30, 30, 0});
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_EQ(Set(MenPlan)[0].stpt.x, 0);
  EXPECT_EQ(Set(MenPlan)[0].edpt.x, 10);
}

constexpr const char* kLastPointValue = "LASTPOINT の新しい値を入力 <";
// A value that was shown but does not read: the unit format is the likely
// cause, and the message says how to change it.
const std::string kUnits =
    "\nCAD の長さの単位の形式を「十進表記」にして (UNITS コマンド)、もう一度取り込んでください。";
const std::string kNotShown =
    "を読み取れません (CAD のコマンド行に値が表示されませんでした)。\n"
    "CAD がコマンドを待つ状態になってから、もう一度取り込んでください。";

const UnreadCase kUnreadCases[] = {
    {"FeetAndInchesAtTheBasePoint", false, kLastPointValue, ">", "2'-6\",2'-6\",0\"",
     "CAD の基点 (LASTPOINT)「2'-6\",2'-6\",0\"」を座標として読み取れません。" + kUnits},
    {"FractionsAtTheBasePoint", false, kLastPointValue, ">", "30 1/2,30,0",
     "CAD の基点 (LASTPOINT)「30 1/2,30,0」を座標として読み取れません。" + kUnits},
    {"NothingShownAtTheBasePoint", false, kLastPointValue, ">", "",
     "CAD の基点 (LASTPOINT)" + kNotShown},
    {"WordsAtTheBasePoint", false, kLastPointValue, ">", "x,y,z",
     "CAD の基点 (LASTPOINT)「x,y,z」を座標として読み取れません。" + kUnits},
    {"FeetAndInchesAfterTheSelection", true, kLastPointValue, ">", "10'-3\",38'\",65'-9\"",
     "CAD の最後の点 (LASTPOINT)「10'-3\",38'\",65'-9\"」を座標として読み取れません。" + kUnits},
    {"NothingShownAfterTheSelection", true, kLastPointValue, ">", "",
     "CAD の最後の点 (LASTPOINT)" + kNotShown},
    {"FeetAndInchesInTheSystemsOrigin", false, "UCSORG = ", " (", "0\",0\",0\"",
     "CAD のユーザー座標系の原点 (UCSORG)「0\",0\",0\"」を座標として読み取れません。" + kUnits},
    {"NothingShownForTheSystemsYAxis", false, "UCSYDIR = ", " (", "",
     "CAD のユーザー座標系の Y 軸の向き (UCSYDIR)" + kNotShown},
};

INSTANTIATE_TEST_SUITE_P(Answers, UnreadPoint, ::testing::ValuesIn(kUnreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The CAD application closed right after it came back to its prompt: the
// point's query finds no window, and the user is told that, not that the
// point did not read.
TEST_F(CadAnswers, ACadClosedAtThePointsQueryIsTold) {
  Click(MenPlan);
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{LineDrawing(0, 0, 5, 5), false}, &at);
  cad.Shows = [this](const std::string& text) {
    cad.Running = false;
    return text;
  };
  kavex.Timer1Timer();
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{"CAD が終了しました。\n平面の取り込みを中止しました。"}));
  EXPECT_FALSE(kavex.CaptureRunning());
  EXPECT_FALSE(Sent("DXFOUT"));
}

// The CAD application shows the picked point in its current user coordinate
// system; the export holds world coordinates. The base point is taken to
// the world through the system's origin and axes, so each view lands as
// without the system. Directions shown with four decimals are made unit
// length and at right angles; a quarter turn maps without rounding.
struct UcsCase {
  const char* name;
  StubUcs ucs;
  double tolerance;  // of the base point; 0: exactly
};

void PrintTo(const UcsCase& c, std::ostream* os) { *os << c.name; }

class UserCoordinates : public CadAnswers, public ::testing::WithParamInterface<UcsCase> {};

TEST_P(UserCoordinates, TheBasePointInTheWorld) {
  const UcsCase& c = GetParam();
  cad.Session.SetUcs(c.ucs);
  dialogs.inputs = {"2400"};
  const StubPoint base{1500, 2500, 0};
  Capture(MenPlan, LineDrawing(1600, 2500, 2500, 2500), base);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  const cadpt o = kavex.Model.ViewOf(MenPlan).Origin;
  if (c.tolerance == 0) {
    EXPECT_EQ(o.x, base.x);
    EXPECT_EQ(o.y, base.y);
    EXPECT_EQ(o.z, base.z);
  } else {
    EXPECT_NEAR(o.x, base.x, c.tolerance);
    EXPECT_NEAR(o.y, base.y, c.tolerance);
    EXPECT_NEAR(o.z, base.z, c.tolerance);
  }
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  const Tacline& l = Set(MenPlan)[0];
  EXPECT_NEAR(l.stpt.x, 100, c.tolerance);
  EXPECT_NEAR(l.stpt.y, 0, c.tolerance);
  EXPECT_NEAR(l.edpt.x, 1000, c.tolerance);
  EXPECT_EQ(l.stpt.z, 2400);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, UserCoordinates,
    ::testing::Values(UcsCase{"World", StubUcs{}, 0},
                      UcsCase{"Moved", StubUcs{{-1000.5, 250, 300}}, 0},
                      UcsCase{"QuarterTurn", StubUcs::Turned({1000, 2000, 0}, 90), 0},
                      UcsCase{"HalfTurn", StubUcs::Turned({-300, 700, 0}, 180), 0},
                      UcsCase{"Turned30Degrees", StubUcs::Turned({1000, 2000, 0}, 30), 0.05},
                      UcsCase{"Turned123Degrees", StubUcs::Turned({-4321, 1234, 0}, 123), 0.5},
                      // The front: the system's y is the world's z.
                      UcsCase{"Front", StubUcs{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 0},
                      UcsCase{"Right", StubUcs{{100, 0, -50}, {0, 1, 0}, {0, 0, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Axes that give no system (the same direction twice, none): told, with
// the directions read; nothing is placed.
TEST_F(CadAnswers, AUserCoordinateSystemWithoutAxesIsTold) {
  cad.Session.SetUcs(StubUcs{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  dialogs.inputs = {"0"};
  Capture(MenPlan, LineDrawing(1600, 2500, 2500, 2500), {1500, 2500, 0});
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{
                "CAD のユーザー座標系の軸の向き (UCSXDIR「1.0000,0.0000,0.0000」、UCSYDIR"
                "「1.0000,0.0000,0.0000」) から座標系を作れません。\n"
                "CAD で UCS をワールドに戻して (UCS コマンドで W)、もう一度取り込んでください。\n"
                "平面の取り込みを中止しました。"}));
  EXPECT_TRUE(Set(MenPlan).empty());
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_FALSE(kavex.CaptureRunning());
}

// An export of an earlier capture that cannot be removed would be read as
// this view's when the CAD application's export fails: the capture stops
// with the file and the reason, before anything reaches the CAD
// application at the start, before the export once the selection is made.
// (A folder in the export's place stands for a file that cannot be removed
// for any user, the administrator's too.)
TEST_F(CadAnswers, AnOldExportThatCannotBeRemovedStopsTheCapture) {
  kavex.Model.PlanLines() = {Seg(0, 0, 0, 1, 1, 0, MenPlan)};
  fs::create_directory(exportFile);
  const fs::path held = exportFile / "held.dxf";
  std::ofstream(held) << "0\n";
  Click(MenPlan);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string& told = dialogs.errors[0];
  // The reason between the file and what to do: the system's own (a
  // folder here, access denied under Windows).
  const std::string file = "前回 CAD から書き出したファイルを削除できません:\n" + PathToUtf8(exportFile) + "\n";
  const std::string todo =
      "\nこのままでは、CAD の書き出しが失敗したときに前回の図形を取り込んでしまいます。\n"
      "ファイルを閉じるか削除してから、もう一度取り込んでください。\n"
      "平面の取り込みを開始できません。";
  ASSERT_GT(told.size(), file.size() + todo.size()) << told;
  EXPECT_EQ(told.substr(0, file.size()), file);
  EXPECT_EQ(told.substr(told.size() - todo.size()), todo);
  EXPECT_EQ(told.substr(file.size(), told.size() - file.size() - todo.size()).find('\n'),
            std::string::npos);
  EXPECT_TRUE(cad.Session.Received().empty());
  EXPECT_EQ(cad.Activations, 0);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_FALSE(kavex.CaptureRunning());
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_EQ(kavex.Model.PlanLines().size(), 1u);

  // Removable again: the capture starts. Something puts the file back
  // while the user selects: the capture stops before the export.
  fs::remove_all(exportFile);
  dialogs.errors.clear();
  dialogs.yesNo = {false};
  Click(MenPlan);
  ASSERT_TRUE(kavex.CaptureRunning());
  fs::create_directory(exportFile);
  std::ofstream(held) << "0\n";
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{LineDrawing(0, 0, 5, 5), false}, &at);
  kavex.Timer1Timer();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find(PathToUtf8(exportFile) + "\n"), std::string::npos);
  EXPECT_EQ(dialogs.errors[0].substr(dialogs.errors[0].rfind('\n') + 1),
            "平面の取り込みを中止しました。");
  EXPECT_FALSE(Sent("FILEDIA"));
  EXPECT_FALSE(Sent("DXFOUT"));
  EXPECT_FALSE(kavex.CaptureRunning());
  EXPECT_TRUE(cad.Session.Idle());
  EXPECT_EQ(kavex.Model.PlanLines().size(), 1u);
}

// An old export that can be removed is gone before the CAD application is
// asked for anything: an export that then fails reads nothing old.
TEST_F(CadAnswers, AnOldExportIsRemovedAtTheStart) {
  const std::string old = LineDrawing(0, 0, 9999, 9999);
  std::ofstream(exportFile, std::ios::binary) << old;
  kavex.Button5Click();
  EXPECT_FALSE(fs::exists(exportFile));
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{LineDrawing(0, 0, 5, 5), /*exportFails=*/true}, &at);
  kavex.Timer1Timer();
  cad.Session.UserPicksPoint({0, 0, 0});
  kavex.Timer1Timer();
  EXPECT_TRUE(Set(MenPlan).empty());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("CAD が図形をファイルに書き出しませんでした。", 0), 0u);
}

TEST(CadMessages, FileErrorReasons) {
  const std::string denied =
      "書き込みが許可されていません (読み取り専用のファイルか、書き込めないフォルダです)。";
  const std::string held = "ほかのプログラムがファイルを開いています。そのプログラムを閉じてください。";
  const std::string folder = "同じ名前のフォルダがあります。";
  const struct {
    std::error_code error;
    std::string reason;
  } cases[] = {
      {std::make_error_code(std::errc::permission_denied), denied},
      {std::make_error_code(std::errc::operation_not_permitted), denied},
      {std::make_error_code(std::errc::read_only_file_system), "読み取り専用のドライブです。"},
      {std::make_error_code(std::errc::no_space_on_device), "ディスクに空きがありません。"},
      {std::make_error_code(std::errc::device_or_resource_busy), held},
      {std::make_error_code(std::errc::text_file_busy), held},
      {std::make_error_code(std::errc::directory_not_empty), folder},
      {std::make_error_code(std::errc::is_a_directory), folder},
      {std::make_error_code(std::errc::io_error),
       "ファイルを操作できません (エラー番号 " + std::to_string(static_cast<int>(std::errc::io_error)) +
           ")。"},
#ifdef _WIN32
      // The system's own numbers, as the file functions report them there.
      {std::error_code(5, std::system_category()), denied},
      {std::error_code(32, std::system_category()), held},
      {std::error_code(33, std::system_category()), held},
      {std::error_code(145, std::system_category()), folder},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorReason(c.error), c.reason) << c.error.message();
  }
}

// A long answer is quoted up to 80 characters, whole characters only.
TEST(CadMessages, LongAnswersAreCut) {
  const std::string shown = std::string(79, '9') + "点点点";
  const std::string told = UnreadCadPointReason("基点 (LASTPOINT)", "  " + shown + "  ");
  EXPECT_EQ(told.rfind("CAD の基点 (LASTPOINT)「" + std::string(79, '9') + "点…」を", 0), 0u)
      << told;
}

// Inserts within one second: each file, and so each block of the drawing,
// gets a name of its own (a counter after the time), so that the CAD
// application never asks whether to redefine a block, a question the rest
// of the insert command would answer. The names stay insert files that the
// start removes when they are old.
TEST_F(CadAnswers, InsertsInOneSecondGetNamesOfTheirOwn) {
  kavex.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  kavex.Toushi();
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    kavex.Button2Click();
    cad.Session.UserPicksPoint({i * 100.0, 0, 0});
  }
  ASSERT_EQ(cad.Session.Inserts().size(), 3u);
  const char* names[] = {"kavex_161008_142530.dxf", "kavex_161008_142530_2.dxf",
                         "kavex_161008_142530_3.dxf"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cad.Session.Inserts()[i].path, PathToUtf8(dir / PathFromUtf8(names[i])));
    EXPECT_TRUE(fs::exists(dir / PathFromUtf8(names[i]))) << names[i];
    EXPECT_TRUE(IsInsertFileName(names[i], "kavex")) << names[i];
  }
  // The next second starts without a counter again.
  clock.Time.second = 31;
  kavex.Button2Click();
  EXPECT_NE(cad.Session.Received().back().find(
                PathToUtf8(dir / PathFromUtf8("kavex_161008_142531.dxf")) + "\r"),
            std::string::npos);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST(InsertPicture, FileNamesWithACounter) {
  const fs::path exe = PathFromUtf8("/opt/道具/prog.exe");
  const LocalTime t{2016, 10, 8, 14, 25, 30};
  EXPECT_EQ(PathToUtf8(InsertFilePath(exe, t, 1)), "/opt/道具/prog_161008_142530.dxf");
  EXPECT_EQ(PathToUtf8(InsertFilePath(exe, t, 2)), "/opt/道具/prog_161008_142530_2.dxf");
  EXPECT_EQ(PathToUtf8(InsertFilePath(exe, t, 12)), "/opt/道具/prog_161008_142530_12.dxf");
}

// With every view's "表示" off the picture has no line: nothing is written
// or sent (an invisible block and a junk definition in the drawing), and
// the user is told that no view is shown.
TEST_F(CadAnswers, NothingShownNothingInserted) {
  kavex.Model.RightLines() = {Seg(0, 0, 0, 1000, 0, 3000, MenRight)};
  kavex.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  for (const CheckId box : {CheckId::CheckBox1, CheckId::CheckBox2, CheckId::CheckBox3}) {
    controls.Check(box) = false;
  }
  for (const bool projection : {false, true}) {
    controls.Check(CheckId::CheckBox4) = projection;
    kavex.Toushi();
    dialogs.errors.clear();
    kavex.Button2Click();
    EXPECT_EQ(dialogs.errors,
              (std::vector<std::string>{
                  "表示している面がありません (線のある面の「表示」がすべてオフです)。\n"
                  "挿入する面の「表示」にチェックを入れてから、もう一度「CAD へ挿入」を押してください。\n"
                  "図は CAD に挿入されていません。"}));
    EXPECT_TRUE(cad.Session.Received().empty());
    EXPECT_EQ(cad.Activations, 0);
    for (const auto& e : fs::directory_iterator(dir)) {
      EXPECT_FALSE(IsInsertFileName(PathToUtf8(e.path().filename()), "kavex"))
          << PathToUtf8(e.path());
    }
  }
  // Only the empty view shown: the same.
  controls.Check(CheckId::CheckBox2) = true;
  dialogs.errors.clear();
  kavex.Button2Click();
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(cad.Session.Received().empty());
  // The plan shown: it goes in.
  controls.Check(CheckId::CheckBox3) = true;
  kavex.Toushi();
  dialogs.errors.clear();
  kavex.Button2Click();
  EXPECT_TRUE(dialogs.errors.empty());
  ASSERT_EQ(cad.Session.Received().size(), 1u);
  EXPECT_EQ(cad.Session.Received()[0].rfind("\x03\x03-INSERT ", 0), 0u);
}

}  // namespace
}  // namespace kavex::test
