// Whole captures and inserts against the CAD application stand-in, in
// process: the command texts it receives, the questions asked, where the
// lines land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "form_fixture.h"
#include "tests/support/fake_cad.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/insert_picture.h"

namespace kavex::test {
namespace {

// A drawing as the CAD application exports a selection.
std::string Drawing(const std::string& entities) {
  return "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
         entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The same with block definitions: `blocks` is the BLOCKS section's content.
std::string DrawingWithBlocks(const std::string& blocks, const std::string& entities) {
  return "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
         "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n" +
         blocks + "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities +
         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::string Line(double x0, double y0, double x1, double y1) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%.16g\r\n 20\r\n%.16g\r\n 30\r\n0.0\r\n"
                " 11\r\n%.16g\r\n 21\r\n%.16g\r\n 31\r\n0.0\r\n",
                x0, y0, x1, y1);
  return buf;
}

std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Line(i, 0, i, 100);
  return s;
}

class CaptureTest : public FormTest {
 protected:
  FakeCad cad;
  FakeClock clock;
  ScriptedDialogs dialogs;
  TempDir tempDir{"kavex フォルダ "};
  std::filesystem::path dir = tempDir.path();
  std::filesystem::path exe = dir / PathFromUtf8("kavex.exe");
  TForm3 capture{MainFormEnv{&controls, settings, &cad, &clock, &dialogs, exe, {}, {}, {}}};

  void SetUp() override { capture.FormCreate(); }

  void Click(Men men) {
    if (men == MenRight) capture.Button1Click();
    if (men == MenLeft) capture.Button3Click();
    if (men == MenPlan) capture.Button5Click();
  }

  // One capture as a user does it: selects (clicking in the drawing unless
  // `click` is false), then picks the base point.
  void Capture(Men men, const std::string& entities, StubPoint base, bool click = true) {
    CaptureDrawing(men, entities.empty() ? "" : Drawing(entities), base, click);
  }
  void CaptureDrawing(Men men, const std::string& drawing, StubPoint base, bool click = true) {
    Click(men);
    capture.Timer1Timer();  // still selecting: nothing happens
    const StubPoint at{base.x + 1, base.y + 1, 0};
    cad.Session.UserSelects(CadScenario{drawing, false}, click ? &at : nullptr);
    capture.Timer1Timer();  // exports, asks for the base point
    capture.Timer1Timer();  // still picking
    cad.Session.UserPicksPoint(base);
    capture.Timer1Timer();  // reads, asks, places
  }

  LineSet& Set(Men men) { return capture.Model.InputSet(men); }
};

TEST_F(CaptureTest, RightElevationCommandsAndPlacement) {
  dialogs.inputs = {"-2000"};
  Capture(MenRight, Line(1100, 850, 100, 50), {100, 50, 0});

  const std::string exportPath = PathToUtf8(dir / PathFromUtf8("kavex.dxf"));
  const std::vector<std::string> expected = {
      "\x03\x03LASTPOINT 123,456,789 ",
      "SELECT ",
      "'SETVAR LastPoint\r",
      "\x03",
      "FILEDIA 0 ",
      "DXFOUT " + exportPath + "\rO P \rV 2000 16\r",
      "FILEDIA 1 ",
      "ID ",
      "'SETVAR LastPoint\r",
      "\x03",
      "'SETVAR UCSORG\r",
      "\x03",
      "'SETVAR UCSXDIR\r",
      "\x03",
      "'SETVAR UCSYDIR\r",
      "\x03",
  };
  EXPECT_EQ(cad.Session.Received(), expected);
  EXPECT_EQ(dialogs.asked,
            (std::vector<std::string>{"原点からの距離|Y 軸方向の距離(カメラ方向はマイナス)を入力:|0"}));
  EXPECT_EQ(controls.bringToFrontCount, 1);
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_EQ(capture.Model.ViewOf(MenRight).Origin.x, 100);
  EXPECT_EQ(capture.Model.ViewOf(MenRight).Origin.y, 50);

  ASSERT_EQ(Set(MenRight).size(), 1u);
  const Tacline& l = Set(MenRight)[0];
  EXPECT_EQ(l.men, MenRight);
  EXPECT_NEAR(l.stpt.x, 1000, 1e-9);
  EXPECT_NEAR(l.stpt.y, -2000, 1e-9);
  EXPECT_NEAR(l.stpt.z, 800, 1e-9);
  EXPECT_NEAR(l.edpt.y, -2000, 1e-9);
  EXPECT_NEAR(l.edpt.z, 0, 1e-9);
  // The preview follows: both outputs hold the new line.
  EXPECT_EQ(capture.Model.PerspectiveLines.size(), 1u);
  // The consumed lists are emptied.
  EXPECT_TRUE(capture.Capture().Export().EntLines.empty());
}

// Each edition of the CAD application: its idle prompt ends each step, so
// the three captures go through and the insert reaches it.
class CaptureInEdition : public CaptureTest,
                         public ::testing::WithParamInterface<StubLanguage> {};

TEST_P(CaptureInEdition, ThreeCapturesAndTheInsert) {
  cad.Session = CadSession(GetParam());
  dialogs.inputs = {"-2000", "3000", "2400"};
  Capture(MenRight, Line(1100, 850, 100, 50), {100, 50, 0});
  Capture(MenLeft, Line(1100, 850, 100, 50), {100, 50, 0});
  Capture(MenPlan, Line(1100, 850, 100, 50), {100, 50, 0});
  EXPECT_EQ(cad.Session.Received().size(), 48u);
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_TRUE(dialogs.errors.empty());
  ASSERT_EQ(Set(MenRight).size(), 1u);
  ASSERT_EQ(Set(MenLeft).size(), 1u);
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_NEAR(Set(MenRight)[0].stpt.y, -2000, 1e-9);
  EXPECT_NEAR(Set(MenLeft)[0].stpt.x, 3000, 1e-9);
  EXPECT_EQ(Set(MenPlan)[0].stpt.z, 2400);
  EXPECT_EQ(capture.Model.ViewOf(MenPlan).Origin.x, 100);

  capture.Button2Click();
  ASSERT_EQ(cad.Session.Received().size(), 49u);
  EXPECT_EQ(cad.Session.Received().back().rfind("\x03\x03-INSERT ", 0), 0u);
  cad.Session.UserPicksPoint({0, 0, 0});
  EXPECT_EQ(cad.Session.Inserts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Editions, CaptureInEdition,
                         ::testing::Values(StubLanguage::Japanese, StubLanguage::English),
                         [](const auto& info) {
                           return info.param == StubLanguage::English ? "English" : "Japanese";
                         });

// The distance is asked as a typed number: full-width digits and grouping
// read as plain ones. The diagrams show the new segments at once.
TEST_F(CaptureTest, TypedDistanceAndTheDiagramsAfterTheCapture) {
  dialogs.inputs = {"－２，０００", "1,5", "0"};
  Forget();
  Capture(MenRight, Line(1100, 850, 100, 50), {100, 50, 0});
  ASSERT_EQ(Set(MenRight).size(), 1u);
  EXPECT_NEAR(Set(MenRight)[0].stpt.y, -2000, 1e-9);
  const auto yellow = [](const std::vector<std::string>& calls) {
    return std::count(calls.begin(), calls.end(), "pen #FFFF00");
  };
  // (1000, -2000) to (0, -2000) in the top view, at heights 800 and 0 in
  // the side view.
  EXPECT_EQ(yellow(image2.calls), 1);
  EXPECT_EQ(yellow(image3.calls), 1);
  EXPECT_NE(std::find(image2.calls.begin(), image2.calls.end(), "move 155 60"), image2.calls.end());

  // "1,5" is no grouping, and no number: refused, and asked again.
  Forget();
  Capture(MenPlan, Line(1100, 850, 100, 50), {100, 50, 0});
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("「1,5」は数値ではありません。", 0), 0u) << dialogs.errors[0];
  EXPECT_EQ(Set(MenPlan)[0].stpt.z, 0);
  EXPECT_EQ(yellow(image2.calls), 2);
}

// Every answer to the distance question is checked: one that is no number,
// or lies beyond +-1e9, is refused with the range and the question comes
// again with that answer in it; the first answer taken places the view. A
// cancelled question places nothing.
struct DistanceCase {
  const char* name;
  std::vector<std::optional<std::string>> answers;
  std::optional<double> placed;     // the plan's height; nothing: not placed
  std::vector<std::string> errors;  // the start of each message, in order
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class DistanceAnswers : public CaptureTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceAnswers, AreTakenOrAskedAgain) {
  const DistanceCase& c = GetParam();
  dialogs.inputs.assign(c.answers.begin(), c.answers.end());
  Capture(MenPlan, Line(1100, 850, 100, 50), {100, 50, 0});
  ASSERT_EQ(dialogs.asked.size(), c.answers.size());
  for (std::size_t i = 0; i < c.answers.size(); ++i) {
    EXPECT_EQ(dialogs.asked[i],
              "平面の高さ|平面の高さを入力:|" + (i == 0 ? std::string("0") : *c.answers[i - 1]));
  }
  ASSERT_EQ(dialogs.errors.size(), c.errors.size());
  for (std::size_t i = 0; i < c.errors.size(); ++i) {
    EXPECT_EQ(dialogs.errors[i],
              c.errors[i] + "\n平面の高さは -1000000000 から 1000000000 までの数値で入力してください。");
  }
  if (!c.placed) {
    EXPECT_TRUE(Set(MenPlan).empty());
    EXPECT_EQ(capture.Model.ViewOf(MenPlan).Origin.x, 0);
    return;
  }
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_EQ(Set(MenPlan)[0].stpt.z, *c.placed);
  EXPECT_EQ(capture.Model.PerspectiveLines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DistanceAnswers,
    ::testing::Values(
        DistanceCase{"plain", {"2400"}, 2400, {}},
        DistanceCase{"full_width_grouped", {"－１，２００．５"}, -1200.5, {}},
        DistanceCase{"top_of_the_range", {"1000000000"}, 1e9, {}},
        DistanceCase{"bottom_of_the_range", {"-1e9"}, -1e9, {}},
        DistanceCase{"cancelled", {std::nullopt}, std::nullopt, {}},
        DistanceCase{"letters", {"abc", "2400"}, 2400, {"「abc」は数値ではありません。"}},
        DistanceCase{"empty", {"", "　", std::nullopt}, std::nullopt,
                     {"数値が入力されていません。", "数値が入力されていません。"}},
        DistanceCase{"huge", {"1e300", "-1000000001", "5"}, 5,
                     {"「1e300」は範囲外です。", "「-1000000001」は範囲外です。"}},
        DistanceCase{"beyond_a_double", {"1e400", "5"}, 5, {"「1e400」は数値ではありません。"}},
        DistanceCase{"words_for_infinity", {"inf", "-Infinity", "NaN", "5"}, 5,
                     {"「inf」は数値ではありません。", "「-Infinity」は数値ではありません。",
                      "「NaN」は数値ではありません。"}},
        DistanceCase{"pasted_page",
                     {std::string(400, '9') + "x", "5"}, 5,
                     {"「999999999999999999999999…」は数値ではありません。"}}));

TEST_F(CaptureTest, LeftElevationAndPlanPlacement) {
  dialogs.inputs = {"3000", "2400"};
  Capture(MenLeft, Line(1100, 850, 100, 50), {100, 50, 0});
  Capture(MenPlan, Line(1100, 850, 100, 50), {100, 50, 0});
  ASSERT_EQ(Set(MenLeft).size(), 1u);
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  const cadpt left = Set(MenLeft)[0].stpt;
  EXPECT_NEAR(left.x, 3000, 1e-9);
  EXPECT_NEAR(left.y, -1000, 1e-9);
  EXPECT_NEAR(left.z, 800, 1e-9);
  EXPECT_EQ(Set(MenLeft)[0].men, MenLeft);
  const cadpt plan = Set(MenPlan)[0].stpt;
  EXPECT_EQ(plan.x, 1000);
  EXPECT_EQ(plan.y, 800);
  EXPECT_EQ(plan.z, 2400);
  EXPECT_EQ(dialogs.asked.back(), "平面の高さ|平面の高さを入力:|0");
  EXPECT_EQ(dialogs.asked.front(), "原点からの距離|X 軸方向の距離(カメラ方向はマイナス)を入力:|0");
  // The left elevation comes first in the outputs, then the plan.
  EXPECT_EQ(capture.Model.ProjectionLines.size(), 2u);
  EXPECT_EQ(capture.Model.ProjectionLines[1].men, MenPlan);
}

TEST_F(CaptureTest, AppendReplaceAndEmptyExport) {
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(10), {0, 0, 0});
  ASSERT_EQ(Set(MenRight).size(), 10u);
  const LineSet first = Set(MenRight);

  dialogs.yesNo = {true};
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(5), {0, 0, 0});
  EXPECT_EQ(dialogs.asked[1], "追加処理|右立面を追加しますか？");
  ASSERT_EQ(Set(MenRight).size(), 15u);
  EXPECT_EQ(Set(MenRight)[9].stpt.x, first[9].stpt.x);

  dialogs.yesNo = {false};
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(5), {0, 0, 0});
  EXPECT_EQ(Set(MenRight).size(), 5u);

  // Replace, but the export holds nothing: the old lines stay, no question.
  const std::size_t questions = dialogs.asked.size();
  dialogs.yesNo = {false};
  Capture(MenRight, "", {0, 0, 0});
  EXPECT_EQ(Set(MenRight).size(), 5u);
  EXPECT_EQ(dialogs.asked.size(), questions + 1);  // only "追加処理"
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  // ... but the user learns why nothing came.
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{"選択した図形に、取り込める線 (線分・ポリライン・円・円弧・楕円・スプライン・ブロック) がありません。\n"
                                      "右立面の取り込みを中止しました。"}));
}

TEST_F(CaptureTest, ReadErrorShowsThePairAndKeepsWhatWasRead) {
  // The fourth line's start has a comma for a decimal point.
  const std::string broken = "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1,5\r\n";
  const std::string before = Drawing(Lines(3) + broken);
  const std::size_t codeLine =
      static_cast<std::size_t>(std::count(before.begin(), before.begin() + before.find("1,5"), '\n'));
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(3) + broken + Lines(2), {0, 0, 0});
  EXPECT_EQ(dialogs.messages,
            (std::vector<std::string>{"DxfReport|" + std::to_string(codeLine) + " :  10 / " +
                                      std::to_string(codeLine + 1) + " : 1,5"}));
  EXPECT_TRUE(dialogs.errors.empty());
  // What was read before the broken pair is placed: three lines and the
  // broken one as far as it was filled; nothing after it.
  EXPECT_EQ(Set(MenRight).size(), 4u);
  EXPECT_EQ(dialogs.asked.size(), 1u);  // the distance
}

TEST_F(CaptureTest, FailedExportAndCancelledBasePoint) {
  // The export writes no file: no question, the view keeps its lines.
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(3), {0, 0, 0});
  dialogs.yesNo = {false};
  capture.Button1Click();
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Lines(5)), /*exportFails=*/true}, &at);
  capture.Timer1Timer();
  cad.Session.UserPicksPoint({0, 0, 0});
  capture.Timer1Timer();
  EXPECT_EQ(Set(MenRight).size(), 3u);
  EXPECT_EQ(dialogs.asked.size(), 2u);  // the first distance and "追加処理"
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{"CAD が図形をファイルに書き出しませんでした。\n" +
                                      PathToUtf8(dir / PathFromUtf8("kavex.dxf")) +
                                      "\n右立面の取り込みを中止しました。"}));
  dialogs.errors.clear();

  // The base point pick is cancelled: LASTPOINT still holds the click of
  // the selection, and that is the base point.
  dialogs.inputs = {"0"};
  capture.Button5Click();
  const StubPoint click{40, 30, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Line(40, 30, 140, 30)), false}, &click);
  capture.Timer1Timer();
  cad.Session.UserCancels();
  capture.Timer1Timer();
  EXPECT_EQ(capture.Model.ViewOf(MenPlan).Origin.x, 40);
  EXPECT_EQ(capture.Model.ViewOf(MenPlan).Origin.y, 30);
  ASSERT_EQ(Set(MenPlan).size(), 1u);
  EXPECT_EQ(Set(MenPlan)[0].stpt.x, 0);
  EXPECT_EQ(Set(MenPlan)[0].edpt.x, 100);
}

TEST_F(CaptureTest, NoPointPickedMeansNothingExported) {
  Capture(MenPlan, Lines(3), {7, 7, 7}, /*click=*/false);
  for (const std::string& text : cad.Session.Received()) {
    EXPECT_EQ(text.find("DXFOUT"), std::string::npos) << text;
  }
  EXPECT_TRUE(Set(MenPlan).empty());
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::PlanSelect);  // over, the step kept, the timer off
  EXPECT_FALSE(controls.timerEnabled);
  capture.Timer1Timer();
  EXPECT_TRUE(Set(MenPlan).empty());
}

// キャンセル (or Esc) at the distance question: the user wants nothing of
// this capture. Whether the view was to be replaced (いいえ) or added to
// (はい), it keeps its lines and its base point, and the picture stays.
TEST_F(CaptureTest, CancelledDistanceChangesNothing) {
  dialogs.inputs = {"-2000"};
  Capture(MenRight, Line(1100, 850, 100, 50), {100, 50, 0});
  const LineSet good = Set(MenRight);
  const cadpt origin = capture.Model.ViewOf(MenRight).Origin;
  const LineSet picture = capture.Model.PerspectiveLines;
  for (const bool add : {false, true}) {
    SCOPED_TRACE(add ? "はい" : "いいえ");
    dialogs.yesNo = {add};
    dialogs.inputs = {std::nullopt};
    dialogs.errors.clear();
    Capture(MenRight, Lines(4), {700, 800, 0});
    EXPECT_FALSE(capture.CaptureRunning());
    EXPECT_FALSE(controls.timerEnabled);
    EXPECT_TRUE(capture.PreviewNote().empty());
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_EQ(Set(MenRight).size(), good.size());
    EXPECT_EQ(Set(MenRight)[0].stpt.y, good[0].stpt.y);
    EXPECT_EQ(capture.Model.ViewOf(MenRight).Origin.x, origin.x);
    EXPECT_EQ(capture.Model.ViewOf(MenRight).Origin.y, origin.y);
    ASSERT_EQ(capture.Model.PerspectiveLines.size(), picture.size());
    EXPECT_EQ(capture.Model.PerspectiveLines[0].stpt.x, picture[0].stpt.x);
  }
}

TEST_F(CaptureTest, CirclesArriveAsChordsOfTheView) {
  dialogs.inputs = {"0"};
  Capture(MenLeft,
          "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 40\r\n500.0\r\n",
          {0, 0, 0});
  ASSERT_EQ(Set(MenLeft).size(), 36u);  // no chord of no length back to 0 degrees
  for (const Tacline& l : Set(MenLeft)) EXPECT_EQ(l.men, MenLeft);
}

// A window block placed twice, once mirrored, and a reference to a block
// the export does not hold: the user is told what is missing before the
// distance is asked, and the view holds what could be drawn.
TEST_F(CaptureTest, BlockReferencesArriveWithTheirLinesAndMissingOnesAreTold) {
  const std::string block =
      "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nWINDOW\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
      " 30\r\n0\r\n" + Line(0, 0, 100, 0) + "  0\r\nENDBLK\r\n  8\r\n0\r\n";
  const auto insert = [](const char* name, double x, double xScale) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\n%s\r\n 10\r\n%g\r\n 20\r\n0\r\n"
                  " 30\r\n0\r\n 41\r\n%g\r\n",
                  name, x, xScale);
    return std::string(buf);
  };
  dialogs.inputs = {"0"};
  CaptureDrawing(MenPlan,
                 DrawingWithBlocks(block, insert("WINDOW", 1000, 1) + insert("window", 500, -1) +
                                              insert("DOOR", 0, 1)),
                 {0, 0, 0});
  ASSERT_EQ(Set(MenPlan).size(), 2u);
  EXPECT_EQ(Set(MenPlan)[0].edpt.x, 1100);
  EXPECT_EQ(Set(MenPlan)[1].edpt.x, 400);
  EXPECT_EQ(dialogs.messages,
            (std::vector<std::string>{"DxfReport|平面: 定義が見つからないブロックの参照 (1 個) は描いていません。"}));
  EXPECT_EQ(dialogs.asked.size(), 1u);  // then the height, as always
}

TEST_F(CaptureTest, AnotherButtonDropsTheRunningCapture) {
  capture.Button1Click();
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Lines(2)), false}, &at);
  capture.Timer1Timer();
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::RightBasePoint);

  dialogs.inputs = {"0"};
  Capture(MenPlan, Lines(4), {0, 0, 0});
  EXPECT_TRUE(Set(MenRight).empty());
  EXPECT_EQ(Set(MenPlan).size(), 4u);
}

// No CAD application: the user is told so at once, before any question
// about the view's lines.
TEST_F(CaptureTest, WithoutCadNothingStartsAndTheUserIsTold) {
  cad.Running = false;
  capture.Model.RightLines() = {Seg(0, 0, 0, 1, 1, 1, MenRight)};
  capture.Button1Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(capture.Capture().Keep(), 0);
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_EQ(Set(MenRight).size(), 1u);
  EXPECT_TRUE(cad.Session.Received().empty());
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{"CAD が見つかりません。\n右立面の取り込みを開始できません。"}));
}

// The CAD application fails the capture at one of its steps. Whatever the
// step, the capture ends there: the user is told why, nothing more reaches
// any CAD application, and the view keeps the lines it had.
struct CadFailureCase {
  const char* name;
  std::function<void(FakeCad&)> fail;  // what happens to the CAD application
  CaptureStage step;                   // while the capture is at this step
  const char* message;
};

void PrintTo(const CadFailureCase& c, std::ostream* os) { *os << c.name; }

class CaptureFailure : public CaptureTest,
                       public ::testing::WithParamInterface<CadFailureCase> {};

TEST_P(CaptureFailure, EndsTheCaptureAndKeepsTheLines) {
  const CadFailureCase& c = GetParam();
  dialogs.inputs = {"0"};
  Capture(MenRight, Lines(3), {0, 0, 0});
  const LineSet before = Set(MenRight);
  const std::size_t received = cad.Session.Received().size();

  dialogs.yesNo = {false};  // replace: the lines must stay all the same
  capture.Button1Click();
  const StubPoint at{1, 1, 0};
  if (c.step == CaptureStage::RightBasePoint) {
    cad.Session.UserSelects(CadScenario{Drawing(Lines(5)), false}, &at);
    capture.Timer1Timer();
    ASSERT_EQ(capture.Capture().Stage(), CaptureStage::RightBasePoint);
  }
  const std::size_t sent = cad.Session.Received().size();
  c.fail(cad);
  // The user goes on in the CAD application (the new one, if started).
  if (c.step == CaptureStage::RightSelect) cad.Session.UserSelects(CadScenario{Drawing(Lines(5)), false}, &at);
  if (c.step == CaptureStage::RightBasePoint) cad.Session.UserPicksPoint({0, 0, 0});
  for (int tick = 0; tick < 3; ++tick) capture.Timer1Timer();

  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_TRUE(capture.PreviewNote().empty());
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{c.message}));
  EXPECT_EQ(Set(MenRight).size(), before.size());
  EXPECT_EQ(Set(MenRight)[2].stpt.x, before[2].stpt.x);
  EXPECT_EQ(dialogs.asked.size(), 2u);  // the first distance and "追加処理"
  // A restarted CAD application received nothing; the same one nothing
  // after the failure.
  if (cad.Run > 1) {
    EXPECT_TRUE(cad.Session.Received().empty());
  } else if (!cad.Hung) {
    EXPECT_EQ(cad.Session.Received().size(), sent);
  }
  EXPECT_GE(sent, received + 2);
}

const CadFailureCase kCadFailures[] = {
    {"HungWhileSelecting", [](FakeCad& c) { c.Hung = true; }, CaptureStage::RightSelect,
     "CAD が応答しません。\n右立面の取り込みを中止しました。"},
    {"ClosedWhileSelecting", [](FakeCad& c) { c.Running = false; }, CaptureStage::RightSelect,
     "CAD が終了しました。\n右立面の取り込みを中止しました。"},
    {"RestartedWhileSelecting", [](FakeCad& c) { c.Restart(); }, CaptureStage::RightSelect,
     "CAD が終了しました。\n右立面の取り込みを中止しました。"},
    {"AnotherInFrontWhileSelecting", [](FakeCad& c) { c.OtherInFront = true; }, CaptureStage::RightSelect,
     "別の CAD に切り替わりました。\n右立面の取り込みを中止しました。"},
    // Idle again, LASTPOINT asked for: its query does not arrive.
    {"HungAtTheLastPointQuery", [](FakeCad& c) { c.SendsBeforeHang = 0; }, CaptureStage::RightSelect,
     "CAD が応答しません。\n右立面の取り込みを中止しました。"},
    // The export's commands: FILEDIA 0 arrives, the DXFOUT does not.
    {"HungAtTheExport", [](FakeCad& c) { c.SendsBeforeHang = 3; }, CaptureStage::RightSelect,
     "CAD が応答しません。\n右立面の取り込みを中止しました。"},
    {"RestartedWhilePickingTheBasePoint", [](FakeCad& c) { c.Restart(); }, CaptureStage::RightBasePoint,
     "CAD が終了しました。\n右立面の取り込みを中止しました。"},
    {"HungAtTheBasePointQuery", [](FakeCad& c) { c.SendsBeforeHang = 0; }, CaptureStage::RightBasePoint,
     "CAD が応答しません。\n右立面の取り込みを中止しました。"},
    // Busy, and the user stopped the wait (Esc or the capture's button).
    {"WaitStoppedWhileSelecting", [](FakeCad& c) { c.WaitStopped = true; }, CaptureStage::RightSelect,
     "CAD の処理が終わるのを待たずに中止しました。\n右立面の取り込みを中止しました。"},
    {"WaitStoppedWhilePickingTheBasePoint", [](FakeCad& c) { c.WaitStopped = true; },
     CaptureStage::RightBasePoint,
     "CAD の処理が終わるのを待たずに中止しました。\n右立面の取り込みを中止しました。"},
};
INSTANTIATE_TEST_SUITE_P(AtEachStep, CaptureFailure, ::testing::ValuesIn(kCadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, AFailedStartSendIsToldAndNothingFollows) {
  cad.SendsBeforeHang = 1;  // the cancel and LASTPOINT arrive, SELECT does not
  capture.Button5Click();
  EXPECT_EQ(cad.Session.Received(), (std::vector<std::string>{"\x03\x03LASTPOINT 123,456,789 "}));
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"CAD が応答しません。\n平面の取り込みを中止しました。"}));
}

TEST_F(CaptureTest, EscOrTheSameButtonAbandonsTheCapture) {
  // While the CAD application waits for the user, the preview says what to
  // do there.
  capture.Button3Click();
  EXPECT_EQ(capture.PreviewNote(),
            "左立面: CAD で図形を選択してください\n中止: Esc キー または [左立面] ボタン");
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Lines(2)), false}, &at);
  capture.Timer1Timer();
  EXPECT_EQ(capture.PreviewNote(),
            "左立面: CAD で基点を指示してください\n中止: Esc キー または [左立面] ボタン");

  // Esc: the point pick is cancelled in the CAD application.
  capture.CancelCapture();
  EXPECT_EQ(cad.Session.Received().back(), "\x03\x03");
  EXPECT_TRUE(cad.Session.Idle());
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_EQ(capture.Capture().Stage(), CaptureStage::Idle);
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_TRUE(capture.PreviewNote().empty());
  // Esc again, with nothing running: nothing is sent.
  const std::size_t received = cad.Session.Received().size();
  capture.CancelCapture();
  EXPECT_EQ(cad.Session.Received().size(), received);

  // The same button again.
  capture.Button5Click();
  EXPECT_EQ(capture.PreviewNote(),
            "平面: CAD で図形を選択してください\n中止: Esc キー または [平面／３Ｄ] ボタン");
  capture.Button5Click();
  EXPECT_EQ(cad.Session.Received().back(), "\x03\x03");
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_TRUE(capture.PreviewNote().empty());
  EXPECT_TRUE(Set(MenLeft).empty());
  EXPECT_TRUE(Set(MenPlan).empty());
  EXPECT_TRUE(dialogs.errors.empty());
  // A capture after it works as ever.
  dialogs.inputs = {"0"};
  Capture(MenPlan, Lines(4), {0, 0, 0});
  EXPECT_EQ(Set(MenPlan).size(), 4u);
}

// Closed while the CAD application waits for the selection (or Windows
// ending the session): the CAD application's command is cancelled first,
// as Esc cancels it, and then the settings are written.
TEST_F(CaptureTest, ClosingDuringACaptureCancelsItInTheCad) {
  capture.Button1Click();
  ASSERT_EQ(cad.Session.Received().back(), "SELECT ");
  capture.FormDestroy();
  EXPECT_EQ(cad.Session.Received().back(), "\x03\x03");
  EXPECT_TRUE(cad.Session.Idle());
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_TRUE(std::filesystem::exists(settings));
  // Closed with no capture running: nothing reaches the CAD application.
  const std::size_t received = cad.Session.Received().size();
  capture.FormDestroy();
  EXPECT_EQ(cad.Session.Received().size(), received);
}

TEST_F(CaptureTest, ALargeExportShowsItsProgress) {
  // Some 2 MB of lines: the read reports its progress over the preview,
  // under the wait cursor.
  dialogs.inputs = {"0"};
  std::string entities;
  for (int i = 0; i < 25000; ++i) entities += Line(i + 0.5, 0, i, 1000);
  ASSERT_GT(entities.size(), 2'000'000u);
  Capture(MenRight, entities, {0, 0, 0});
  EXPECT_EQ(Set(MenRight).size(), 25000u);
  EXPECT_GE(controls.shownDuringWork, 8);  // the notes in steps of 10 %
  EXPECT_FALSE(controls.waitCursor);
  EXPECT_TRUE(capture.PreviewNote().empty());
}

TEST_F(CaptureTest, AnInsertThatDoesNotReachTheCadIsToldWithItsFile) {
  capture.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  capture.Toushi();
  const auto file = dir / PathFromUtf8("kavex_161008_142530.dxf");
  const struct {
    std::function<void(FakeCad&)> fail;
    const char* reason;
  } cases[] = {
      {[](FakeCad& c) { c.Running = false; }, "CAD が見つかりません。"},
      {[](FakeCad& c) { c.Hung = true; }, "CAD が応答しません。"},
      {[](FakeCad& c) { c.SendsBeforeHang = 0; }, "CAD が応答しません。"},
  };
  for (const auto& c : cases) {
    cad.Restart();
    c.fail(cad);
    dialogs.errors.clear();
    std::filesystem::remove(file);
    const int onTop = controls.onTopTimes;
    capture.Button2Click();
    EXPECT_TRUE(std::filesystem::exists(file)) << c.reason;
    // A hung CAD application keeps the foreground: the message stands above
    // it, and the window goes back among the others after it.
    EXPECT_EQ(controls.onTopTimes - onTop, std::string(c.reason) == "CAD が応答しません。");
    EXPECT_FALSE(controls.onTop);
    EXPECT_EQ(dialogs.errors,
              (std::vector<std::string>{std::string(c.reason) +
                                        "\n図は CAD に挿入されていません。次のファイルに保存しました:\n" +
                                        PathToUtf8(file) +
                                        "\nこのファイルを CAD に挿入するときは、尺度を 25000.0 にしてください。"}));
    EXPECT_TRUE(cad.Session.Received().empty());
  }
}

TEST_F(CaptureTest, AnInsertEndsARunningCapture) {
  capture.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  capture.Toushi();
  capture.Button1Click();
  ASSERT_TRUE(capture.CaptureRunning());
  capture.Button2Click();
  EXPECT_FALSE(capture.CaptureRunning());
  EXPECT_FALSE(controls.timerEnabled);
  EXPECT_EQ(cad.Session.Received().back().rfind("\x03\x03-INSERT ", 0), 0u);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(CaptureTest, ClearedWhileCapturingKeepsNoBlankLines) {
  dialogs.inputs = {"0", "0"};
  Capture(MenRight, Lines(3), {0, 0, 0});
  dialogs.yesNo = {true};
  capture.Button1Click();
  capture.SpeedButton1Click();  // "消" while the capture runs
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Lines(2)), false}, &at);
  capture.Timer1Timer();
  cad.Session.UserPicksPoint({0, 0, 0});
  capture.Timer1Timer();
  ASSERT_EQ(Set(MenRight).size(), 2u);
}

// --- Insert ---

TEST_F(CaptureTest, InsertsTheProjectionFlatWithScaleOne) {
  capture.Model.RightLines() = {Seg(0, 0, 0, 1000, 0, 3000, MenRight)};
  capture.Model.LeftLines() = {Seg(0, 0, 0, 0, -1000, 3000, MenLeft)};
  capture.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  controls.Check(CheckId::CheckBox4) = true;
  capture.Toushi();
  capture.Button2Click();

  const auto file = dir / PathFromUtf8("kavex_161008_142530.dxf");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string bytes = ReadFile(file);
  std::size_t lines = 0;
  for (std::size_t i = 0; (i = bytes.find("\r\nLINE\r\n", i)) != std::string::npos; ++i) ++lines;
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(bytes.find(" 30\r\n3000"), std::string::npos);  // z = 0 everywhere
  ASSERT_FALSE(cad.Session.Received().empty());
  EXPECT_EQ(cad.Session.Received().back(),
            "\x03\x03-INSERT " + PathToUtf8(file) + "\rS 1.0 R 0\r");
  EXPECT_EQ(cad.Activations, 1);
}

// "立体を CAD へ挿入": the mass as 3DFACEs in world coordinates, inserted at
// scale 1 as the picture is; views that make no mass say why and send
// nothing.
TEST_F(CaptureTest, InsertsTheMassAsFacesWithScaleOne) {
  const auto rect = [](LineSet& set, Men men, std::vector<cadpt> c) {
    for (std::size_t k = 0; k < c.size(); ++k) set.push_back(Tacline{c[k], c[(k + 1) % 4], men});
  };
  rect(capture.Model.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  rect(capture.Model.LeftLines(), MenLeft, {{0, 0, 0}, {0, 6000, 0}, {0, 6000, 3000}, {0, 0, 3000}});
  capture.InsertMassClick();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0],
            "平面に線がないため、立体を作れません。\n立体は CAD に挿入されていません。");
  EXPECT_TRUE(cad.Session.Received().empty());

  rect(capture.Model.PlanLines(), MenPlan, {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});
  capture.InsertMassClick();
  EXPECT_EQ(dialogs.errors.size(), 1u);
  const auto file = dir / PathFromUtf8("kavex_161008_142530.dxf");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string bytes = ReadFile(file);
  std::size_t faces = 0;
  for (std::size_t i = 0; (i = bytes.find("\r\n3DFACE\r\n", i)) != std::string::npos; ++i) ++faces;
  EXPECT_EQ(faces, 6u);
  EXPECT_NE(bytes.find("\r\n8000\r\n"), std::string::npos);  // world coordinates
  ASSERT_FALSE(cad.Session.Received().empty());
  EXPECT_EQ(cad.Session.Received().back(),
            "\x03\x03-INSERT " + PathToUtf8(file) + "\rS 1.0 R 0\r");
}

TEST(InsertPicture, PerspectiveScaleAndCentre) {
  LineModel m;
  // The model spans heights 500 to 3000 (zmin stays 0); its perspective
  // spans 0.75 in y, and one line has no image.
  m.RightLines() = {Tacline{{0, 0, 500}, {0, 0, 3000}, MenRight}};
  m.PlanLines() = {Tacline{{0, 0, 0}, {1, 1, 0}, MenPlan}};
  const double nan = std::nan("");
  m.PerspectiveLines = {Tacline{{0.5, 0.25, 0}, {1.5, 1.0, 0}, MenRight},
                        Tacline{{nan, nan, 0}, {1, 1, 0}, MenPlan},
                        Tacline{{1, 0.5, 0}, {1, 0.5, 0}, MenPlan}};
  auto pic = MakeInsertPicture(m, false, {true, false, true});
  ASSERT_TRUE(pic);
  EXPECT_DOUBLE_EQ(pic->scale, 4000);
  EXPECT_EQ(InsertCommand("C:\\Tools\\prog_161008_142530.dxf", pic->scale),
            "\x03\x03-INSERT C:\\Tools\\prog_161008_142530.dxf\rS 4000.0 R 0\r");
  const std::string bytes = InsertPictureBytes(*pic);
  // Centred on the origin: the first line from (-0.5, -0.375) to (0.5, 0.375).
  EXPECT_NE(bytes.find(" 10\r\n-0.5\r\n 20\r\n-0.375\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("nan"), std::string::npos);
  EXPECT_EQ(bytes.find("NAN"), std::string::npos);

  // Hidden views still count for the box and the height range.
  auto hidden = MakeInsertPicture(m, false, {false, false, false});
  ASSERT_TRUE(hidden);
  EXPECT_DOUBLE_EQ(hidden->scale, 4000);
  EXPECT_EQ(InsertPictureBytes(*hidden).find("LINE"), std::string::npos);

  // A flat model, and a perspective without height: 25000.0, never infinite.
  LineModel flat = m;
  flat.RightLines().clear();
  EXPECT_EQ(MakeInsertPicture(flat, false, {true, true, true})->scale, 25000.0);
  LineModel level = m;
  level.PerspectiveLines = {Tacline{{0, 0.5, 0}, {1, 0.5, 0}, MenRight}};
  EXPECT_EQ(MakeInsertPicture(level, false, {true, true, true})->scale, 25000.0);

  // Nothing to insert.
  const LineModel empty;
  EXPECT_FALSE(MakeInsertPicture(empty, false, {true, true, true}));
  EXPECT_FALSE(MakeInsertPicture(empty, true, {true, true, true}));
}

TEST(InsertPicture, FileNameAndScaleText) {
  EXPECT_EQ(PathToUtf8(InsertFilePath(PathFromUtf8("/opt/道具/prog.exe"), {2016, 10, 8, 14, 25, 30})),
            "/opt/道具/prog_161008_142530.dxf");
  EXPECT_EQ(PathToUtf8(InsertFilePath(PathFromUtf8("/x/prog.exe"), {2009, 1, 2, 3, 4, 5})),
            "/x/prog_090102_030405.dxf");
}

// Six significant figures, in plain decimals the CAD application's prompt
// takes, down to one decimal.
TEST(InsertPicture, ScaleText) {
  const struct {
    double scale;
    char separator;
    const char* text;
  } cases[] = {
      {1.0, '.', "1.0"},
      {25000, '.', "25000.0"},
      {4000, ',', "4000,0"},
      {0.04, '.', "0.04"},  // "0.0" with one decimal: refused by the CAD
      {0.0123456, '.', "0.0123456"},
      {0.01234564, '.', "0.0123456"},
      {0.01234566, ',', "0,0123457"},
      {3.99996, '.', "3.99996"},  // 4.0 with one decimal
      {4.00004, '.', "4.00004"},
      {1234.56, ',', "1234,56"},
      {1.0 / 3, '.', "0.333333"},
      {2.0 / 3, '.', "0.666667"},
      {99999.96, '.', "100000.0"},
      {999999.7, '.', "999999.7"},
      {0.000999999, '.', "0.000999999"},
      {0.0009999996, '.', "0.001"},
      {1234567.8, '.', "1234567.8"},  // never shorter than one decimal
      {1234567.84, '.', "1234567.8"},
      {1e-7, '.', "0.0000001"},
      {1.5e-10, ',', "0,00000000015"},
      {1e12, '.', "1000000000000.0"},
      {1e22, '.', "10000000000000000000000.0"},
      {0.0, '.', "0.0"},
      {-0.0, '.', "0.0"},
      {-2.5, '.', "-2.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScale(c.scale, c.separator), c.text) << c.scale;
  }
  // No exponent however small or large the number: every digit written.
  const std::string tiny = FormatScale(5e-324, '.');
  EXPECT_EQ(tiny.rfind("0.000", 0), 0u);
  EXPECT_EQ(tiny.substr(tiny.size() - 6), "494066");
  EXPECT_EQ(tiny.find_first_not_of("0123456789."), std::string::npos) << tiny;
  const std::string huge = FormatScale(1.7976931348623157e308, '.');
  EXPECT_EQ(huge.size(), 311u);
  EXPECT_EQ(huge.rfind("17976931348623157", 0), 0u);
  EXPECT_EQ(huge.find_first_not_of("0123456789."), std::string::npos);

  for (const double bad : {0.0, -0.0, -1.0, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(IsInsertScale(bad)) << bad;
  }
  for (const double good : {5e-324, 0.0123456, 1.0, 1e300}) {
    EXPECT_TRUE(IsInsertScale(good)) << good;
  }
}

// A model whose height range is next to nothing beside the picture's height:
// its scale comes out as zero, which the CAD application refuses (and would
// then take " R 0" as the answers to other prompts). The user is told;
// nothing is written or sent.
TEST_F(CaptureTest, AnInsertScaleOfZeroIsToldAndNothingSent) {
  const struct {
    const char* name;
    double height;   // the model's height range, 0 .. height
    double pictureY;  // the perspective's picture spans -pictureY .. pictureY
  } cases[] = {
      {"a height range too small", 1e-320, 1e4},
      {"a picture too large", 1e-300, 1e300},
      {"a picture of infinite height", 3000, 1.7e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    capture.Model.RightLines() = {Seg(0, 0, 0, 0, 0, c.height, MenRight)};
    capture.Model.PerspectiveLines = {Seg(0, -c.pictureY, 0, 1, c.pictureY, 0, MenRight)};
    ASSERT_EQ(MakeInsertPicture(capture.Model, false, {true, true, true})->scale, 0.0);
    dialogs.errors.clear();
    capture.Button2Click();
    EXPECT_TRUE(cad.Session.Received().empty());
    EXPECT_EQ(cad.Activations, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / PathFromUtf8("kavex_161008_142530.dxf")));
    EXPECT_EQ(dialogs.errors,
              (std::vector<std::string>{"挿入の尺度 (0.0) を CAD に渡せません。\n"
                                        "三面図の高さの範囲が、図の大きさに比べて小さすぎます。\n"
                                        "図は CAD に挿入されていません。"}));
  }
  // The same picture with a height range it can show goes in.
  capture.Model.RightLines() = {Seg(0, 0, 0, 0, 0, 3000, MenRight)};
  capture.Model.PerspectiveLines = {Seg(0, -0.5, 0, 1, 0.5, 0, MenRight)};
  dialogs.errors.clear();
  capture.Button2Click();
  ASSERT_EQ(cad.Session.Received().size(), 1u);
  EXPECT_EQ(cad.Session.Received()[0].substr(cad.Session.Received()[0].find("\rS ")),
            "\rS 3000.0 R 0\r");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(CaptureTest, InsertOfNothingAndAFailedSave) {
  capture.Button2Click();
  EXPECT_TRUE(cad.Session.Received().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("挿入する図がありません。", 0), 0u) << dialogs.errors[0];
  dialogs.errors.clear();

  capture.Model.PlanLines() = {Seg(0, 0, 0, 1000, 1000, 0, MenPlan)};
  capture.Toushi();
  std::filesystem::remove_all(dir);  // the folder is gone: the save fails
  capture.Button2Click();
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(cad.Session.Received().empty());
}

// --- The capture alone: ViewCapture with a host that records what it is
// asked, no window logic around it. ---

class RecordingHost : public CaptureHost {
 public:
  std::vector<std::string> calls;
  std::string note;
  void ShowNote(std::string text) override {
    note = std::move(text);
    calls.push_back("note " + note.substr(0, note.find('\n')));
  }
  bool NoteShown() const override { return !note.empty(); }
  void SetTimerEnabled(bool enabled) override { calls.push_back(enabled ? "timer on" : "timer off"); }
  void BringToFront() override { calls.push_back("front"); }
  void KeepOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
  void SetWaitCursor(bool on) override { calls.push_back(on ? "wait" : "no wait"); }
  char DecimalSeparator() const override { return '.'; }
  void ViewCaptured(Men men) override { calls.push_back("captured " + std::to_string(men)); }
};

class CaptureAlone : public ::testing::Test {
 protected:
  FakeCad cad;
  FakeClock clock;
  ScriptedDialogs dialogs;
  TempDir temp{"kavex-capture "};
  LineModel model;
  RecordingHost host;
  ViewCapture capture{model, host, CaptureLinks{&cad, &clock, &dialogs, temp.File("kavex.dxf")}};
};

TEST_F(CaptureAlone, StepByStepThroughTheHost) {
  model.LeftLines() = {Seg(0, 0, 0, 1, 1, 1, MenLeft)};
  dialogs.yesNo = {true};  // keeps the left elevation's line
  dialogs.inputs = {"3000"};
  capture.Start(MenLeft);
  EXPECT_EQ(capture.Stage(), CaptureStage::LeftSelect);
  EXPECT_EQ(capture.Keep(), 1u);
  EXPECT_TRUE(capture.Running());
  // Whatever ran before is ended first. The CAD application found, the
  // window comes in front of it for "追加処理", then the CAD application
  // again for the selection.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"timer off", "front", "timer on",
                                                  "note 左立面: CAD で図形を選択してください"}));
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"追加処理|左立面を追加しますか？"}));
  EXPECT_EQ(cad.Activations, 2);
  EXPECT_EQ(host.note, "左立面: CAD で図形を選択してください\n中止: Esc キー または [左立面] ボタン");

  host.calls.clear();
  capture.Tick();  // still selecting
  EXPECT_TRUE(host.calls.empty());
  const StubPoint at{11, 21, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Line(110, 20, 210, 20)), false}, &at);
  capture.Tick();
  EXPECT_EQ(capture.Stage(), CaptureStage::LeftBasePoint);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"timer off", "timer on",
                                                  "note 左立面: CAD で基点を指示してください"}));

  host.calls.clear();
  cad.Session.UserPicksPoint({10, 20, 0});
  capture.Tick();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"timer off", "timer off", "note ", "wait",
                                                  "no wait", "front", "captured 1"}));
  EXPECT_FALSE(capture.Running());
  EXPECT_EQ(capture.Stage(), CaptureStage::Idle);
  EXPECT_TRUE(capture.Export().EntLines.empty());
  EXPECT_EQ(model.ViewOf(MenLeft).Origin.x, 10);
  // The kept line first, then the new one on the plane x = 3000.
  ASSERT_EQ(model.LeftLines().size(), 2u);
  EXPECT_EQ(model.LeftLines()[0].stpt.x, 0);
  EXPECT_EQ(model.LeftLines()[1].stpt.x, 3000);
  EXPECT_TRUE(model.RightLines().empty() && model.PlanLines().empty());
  EXPECT_TRUE(dialogs.errors.empty());
}

// Cancel, the same button again, another view's button: each ends the
// running capture; only the other view's button starts one of its own.
TEST_F(CaptureAlone, CancelledOrReplaced) {
  capture.Start(MenRight);
  capture.Cancel();
  EXPECT_FALSE(capture.Running());
  EXPECT_EQ(capture.Stage(), CaptureStage::Idle);
  EXPECT_EQ(cad.Session.Received().back(), "\x03\x03");
  EXPECT_TRUE(host.note.empty());

  capture.Start(MenRight);
  capture.Start(MenRight);
  EXPECT_FALSE(capture.Running());
  EXPECT_EQ(cad.Session.Received().back(), "\x03\x03");

  capture.Start(MenRight);
  capture.Start(MenPlan);
  EXPECT_TRUE(capture.Running());
  EXPECT_EQ(capture.Stage(), CaptureStage::PlanSelect);
  EXPECT_EQ(host.note.substr(0, host.note.find('\n')), "平面: CAD で図形を選択してください");

  capture.End();  // another piece of work has cancelled the command
  EXPECT_FALSE(capture.Running());
  EXPECT_EQ(cad.Session.Received().back(), "SELECT ");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(model.PlanLines().empty());
}

// A CAD application that stops answering: the capture ends, the window is
// not brought in front of the hung one, the user is told in a message that
// stands above every window while it is shown.
TEST_F(CaptureAlone, AHungCadEndsItWithAMessage) {
  capture.Start(MenPlan);
  host.calls.clear();
  cad.Hung = true;
  capture.Tick();
  EXPECT_FALSE(capture.Running());
  EXPECT_EQ(capture.Stage(), CaptureStage::Idle);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"timer off", "note ", "on top", "not on top"}));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("平面の取り込みを中止しました。"), std::string::npos)
      << dialogs.errors[0];
}

}  // namespace
}  // namespace kavex::test
