#include "cadlink/acad_var.h"

#include <gtest/gtest.h>

#include <vector>

#include "cadlink/window_rules.h"
#include "common/utf16.h"
#include "tests/support/fake_clock.h"

namespace kavex {
namespace {

// A CAD application that answers every read with fixed texts.
class ScriptedCad : public CadLink {
 public:
  bool alive = true;
  std::string commandLine;
  std::string history;
  std::vector<std::string> sent;

  bool ActivateAcad() override { return alive; }
  bool SendAcadCommand(std::string_view text) override {
    if (!alive) return false;
    sent.emplace_back(text);
    return true;
  }
  std::string CommandLineText() override { return commandLine; }
  std::string HistoryText() override { return history; }
  bool AcadWindowAlive() override { return alive; }
  CadStatus LastStatus() const override { return alive ? CadStatus::Ok : CadStatus::NoCad; }
  AcadInstance FoundAcad() const override { return {1, 1}; }
  void BindAcad(AcadInstance) override {}
};

TEST(GetAcadVar, ReadsTheValueBetweenTheLastAngleBrackets) {
  ScriptedCad cad;
  FakeClock clock;
  cad.commandLine = "LASTPOINT の新しい値を入力 <1,2,3> <10.5000,20.0000,0.0000>: ";
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "10.5000,20.0000,0.0000");
  EXPECT_EQ(cad.sent, (std::vector<std::string>{"'SETVAR LastPoint\r", "\x03"}));
  EXPECT_EQ(clock.WaitedMs, 200);
}

TEST(GetAcadVar, FallsBackToTheHistory) {
  ScriptedCad cad;
  FakeClock clock;
  cad.commandLine = "値 <不明: ";  // "<" with no ">" after it
  cad.history = "コマンド: LastPoint = 1,2,3 (古い)\nコマンド: LastPoint = 4.5,6,7 (読み込み専用)\n";
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "4.5,6,7");
  EXPECT_EQ(cad.sent.back(), "\x03");  // the prompt is cancelled all the same
  EXPECT_EQ(clock.WaitedMs, 300);

  // The name is matched in the history as spelled.
  EXPECT_EQ(GetAcadVar(cad, clock, "LASTPOINT"), "");
}

TEST(GetAcadVar, TypesSomeNamesDirectlyAndSendsNothingWithoutCad) {
  ScriptedCad cad;
  FakeClock clock;
  cad.history = "ACADVER = \"20.1s (LMS Tech)\" (読み込み専用)";
  GetAcadVar(cad, clock, "acadver");
  EXPECT_EQ(cad.sent.front(), "acadver\r");
  GetAcadVar(cad, clock, "LayerPMode");
  EXPECT_EQ(cad.sent[2], "LayerPMode\r");

  ScriptedCad none;
  none.alive = false;
  none.commandLine = "<1,2,3>";
  EXPECT_EQ(GetAcadVar(none, clock, "LastPoint"), "");
  EXPECT_TRUE(none.sent.empty());
}

TEST(TextAfterLast, Cases) {
  const struct {
    const char* sub;
    const char* text;
    const char* expected;
  } cases[] = {
      {"aa", "aaa", "a"},
      {"X", "aXbXc ", "c"},
      {"=", "name = value ", "value"},
      {"end", "the end", ""},
      {"", "text", ""},
      {"q", "text", ""},
      {"LastPoint", "LastPoint = 1,2,3 (x)\r\n", "= 1,2,3 (x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextAfterLast(c.sub, c.text), c.expected) << c.text;
}

TEST(ParseAcadPoint, Cases) {
  const struct {
    const char* text;
    char sep;
    bool ok;
    long double x, y, z;
  } cases[] = {
      {"1.5,2", '.', true, 1.5L, 2, 0},
      {"1,2,3", '.', true, 1, 2, 3},
      {" 10.5000, 20.0000 ,0.0000 ", '.', true, 10.5L, 20, 0},
      {"123,456,789", '.', true, 123, 456, 789},
      {"-1e3,2E-1,+3", '.', true, -1000, static_cast<long double>(0.2), 3},
      {"7", '.', false, 0, 0, 0},
      {",2,3", '.', false, 0, 0, 0},
      {"1,,3", '.', false, 1, 0, 0},
      {"1,2,3,4", '.', false, 1, 2, 0},
      {"a,2,3", '.', false, 0, 0, 0},
      {"\"1,2\"", '.', true, 1, 2, 0},
      {"\"1,2x", '.', true, 1, 2, 0},
      {"\"", '.', false, 0, 0, 0},
      {"", '.', false, 0, 0, 0},
      {"1;5,2;5", ';', true, 1.5L, 2.5L, 0},
  };
  for (const auto& c : cases) {
    TAcadPoint p{9, 9, 9};
    EXPECT_EQ(ParseAcadPoint(c.text, p, c.sep), c.ok) << c.text;
    EXPECT_EQ(p.x, c.x) << c.text;
    EXPECT_EQ(p.y, c.y) << c.text;
    EXPECT_EQ(p.z, c.z) << c.text;
  }
}

TEST(WindowRules, MainAndTextWindows) {
  const struct {
    std::u16string_view caption, cls;
    bool main;
  } mains[] = {
      {u"AutoCAD 2016 - [Drawing1.dwg]", u"Afx:00400000:8:00010003:00000000:00000000", true},
      {u"DWG TrueView 2016 - [a.dwg]", u"AfxMDIFrame140u", true},
      {u"Autodesk AutoCAD LT 2017", u"Afx:1:8:2", true},
      {u"AutoCAD", u"Afx:00400000:8:00010003:00000000:00000000", false},
      {u"AUTOCAD 2016", u"Afx:00400000:8:00010003:00000000:00000000", false},
      {u"AutoCAD 2016", u"Afx:00400000:b:00010003", false},
      {u"AutoCAD 2016", u"Notepad", false},
      {u"My AutoCAD 2016", u"AfxMDIFrame140u", false},
  };
  for (const auto& c : mains) EXPECT_EQ(IsAcadMainWindow(c.caption, c.cls), c.main);

  EXPECT_TRUE(IsAcadTextWindow(u"AutoCAD テキスト ウィンドウ - Drawing1.dwg", u"Afx:00400000:b:0001"));
  EXPECT_FALSE(IsAcadTextWindow(u"AutoCAD テキスト　ウィンドウ - Drawing1.dwg", u"Afx:00400000:b:0001"));
  EXPECT_FALSE(IsAcadTextWindow(u"AutoCAD テキスト ウィンドウ", u"Afx:00400000:8:0001"));
  EXPECT_FALSE(IsAcadTextWindow(u"Text テキスト ウィンドウ", u"Afx:00400000:b:0001"));
}

// The text windows of both editions, with the near misses of each.
TEST(WindowRules, TextWindowsOfEachEdition) {
  constexpr std::u16string_view kText = u"Afx:00400000:b:00010003:00000000:00000000";
  constexpr std::u16string_view kMain = u"Afx:00400000:8:00010003:00000000:00000000";
  const std::u16string far = u"AutoCAD " + std::u16string(kMaxWindowText - 8, u'x');
  const struct {
    std::u16string caption;
    std::u16string_view cls;
    bool textWindow;
  } cases[] = {
      {u"AutoCAD テキスト ウィンドウ - Drawing1.dwg", kText, true},
      {u"AutoCAD Text Window - Drawing1.dwg", kText, true},
      {u"DWG TrueView Text Window - a.dwg", kText, true},
      {u"Autodesk AutoCAD LT Text Window - b.dwg", kText, true},
      {u"AutoCAD Text Window", kText, true},
      {u"AutoCAD テキスト　ウィンドウ - Drawing1.dwg", kText, false},  // a wide blank
      {u"AutoCAD Text window - Drawing1.dwg", kText, false},
      {u"AutoCAD TEXT WINDOW - Drawing1.dwg", kText, false},
      {u"AutoCAD TextWindow - Drawing1.dwg", kText, false},
      {u"AutoCAD Text  Window - Drawing1.dwg", kText, false},
      {u"AutoCAD 2016 - [Drawing1.dwg]", kText, false},
      {u"Notepad Text Window - Drawing1.dwg", kText, false},
      {u"AutoCADText Window - Drawing1.dwg", kText, false},
      {u"AutoCAD Text Window - Drawing1.dwg", kMain, false},
      {u"AutoCAD Text Window - Drawing1.dwg", u"Notepad", false},
      {far + u"Text Window", kText, false},  // beyond what is read of a caption
      {far + u"テキスト ウィンドウ", kText, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAcadTextWindow(c.caption, c.cls), c.textWindow)
        << Utf16ToUtf8(c.caption);
  }
  EXPECT_TRUE(IsTextWindowCaption(u"Text Window"));
  EXPECT_TRUE(IsTextWindowCaption(u"テキスト ウィンドウ"));
  EXPECT_FALSE(IsTextWindowCaption(u"Text Windo"));
  EXPECT_FALSE(IsTextWindowCaption(u""));
}

// The idle prompt of every edition, exactly: whichever caption the text
// window has, the prompt alone says that the CAD application waits.
TEST(WindowRules, IdlePromptsOfEachEdition) {
  const struct {
    std::string_view commandLine;
    bool idle;
  } cases[] = {
      {"コマンド: ", true},
      {"Command: ", true},
      {"コマンド:", false},
      {"コマンド:　", false},  // a wide blank
      {"コマンド: LINE", false},
      {"Command:", false},
      {"Command:  ", false},
      {" Command: ", false},
      {"command: ", false},
      {"COMMAND: ", false},
      {"Commands: ", false},
      {"Command: LINE", false},
      {"Command: \r\n", false},
      {"Command: コマンド: ", false},
      {"Select objects: ", false},
      {"オブジェクトを選択: ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsIdlePrompt(c.commandLine), c.idle) << c.commandLine;
}

TEST(WindowRules, CommandRecordHoldsAtMost511Units) {
  AcadCommandRecord r;
  ASSERT_TRUE(MakeAcadCommandRecord(u"\x03\x03LASTPOINT 123,456,789 ", r));
  EXPECT_EQ(r.cbData, 2u * 24 + 2);
  EXPECT_EQ(r.buffer[24], u'\0');
  EXPECT_TRUE(MakeAcadCommandRecord(std::u16string(511, u'x'), r));
  EXPECT_EQ(r.cbData, 1024u);
  r.cbData = 7;
  EXPECT_FALSE(MakeAcadCommandRecord(std::u16string(512, u'x'), r));
  EXPECT_EQ(r.cbData, 7u);
}

}  // namespace
}  // namespace kavex
