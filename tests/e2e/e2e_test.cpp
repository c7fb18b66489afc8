// kavex.exe against cadstub.exe under Wine, used as a user does: its
// buttons and dialogs on one side, the stand-in playing the user's part in
// the CAD application on the other. The inserted files are checked against
// the same pipeline run here on the sample views.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/utf16.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "engine/projection.h"
#include "geometry/point_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_process.h"
#include "tools/cadstub/cad_session.h"
#include "tools/cadstub/sample_views.h"
#include "tools/cadstub/stub_protocol.h"
#include "ui/insert_picture.h"
#include "ui/view_placement.h"
#include "win32/input_form.h"
#include "win32/main_window.h"

namespace kavex {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::FindChild;
using test::FindEdit;
using test::WaitFor;

// A line of the stand-in's log for a text it received.
std::string Recv(const std::string& text) { return kStubLogReceived + text; }

using test::ReadFile;

// One sample view and where it is placed.
struct View {
  Men men;
  std::string file;
  cadpt base;
  double distance;
};

// The sample view of `men` (samples/views.tsv), at the distance this test
// types for it; without a file when the table has no such view.
View SampleAt(Men men, double distance) {
  const char* name = men == MenRight ? "right" : men == MenLeft ? "left" : "plan";
  for (const SampleView& v : ReadSampleViews(fs::path(KAVEX_SOURCE_DIR) / "samples")) {
    TAcadPoint base;
    if (v.view == name && ParseAcadPoint(v.base, base, '.')) {
      return View{men, v.file, ToCadpt(base), distance};
    }
  }
  return View{men, {}, {}, distance};
}

const View kRight = SampleAt(MenRight, -500);
const View kLeft = SampleAt(MenLeft, 250);
const View kPlan = SampleAt(MenPlan, 0);

// The pan typed or dragged, and the camera where it stands then.
struct Look {
  std::string pan = "45";
  std::optional<cadpt> camera;  // the camera at start if none
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    kavexExe = dir / "kavex.exe";
    fs::copy_file(fs::path(KAVEX_EXE), kavexExe);
    samples = fs::absolute(fs::path(KAVEX_SOURCE_DIR) / "samples");
    logPath = dir / "cadstub.log";
  }
  void TearDown() override {
    kavex.reset();
    stub.reset();
  }

  void StartStub(const std::wstring& mainClass = kStubMainClass, const std::wstring& args = L"") {
    stub = std::make_unique<ChildProcess>(fs::path(CADSTUB_EXE),
                                     L"--log \"" + logPath.wstring() + L"\" " + args, dir);
    stubMain = nullptr;
    ASSERT_TRUE(stub->Started());
    ASSERT_TRUE(WaitFor([&] { return (stubMain = FindWindowW(mainClass.c_str(), nullptr)) != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return Log().find(kStubLogReady) != std::string::npos; }));
  }
  void StartKavex() {
    kavex = std::make_unique<ChildProcess>(kavexExe, L"", dir);
    ASSERT_TRUE(kavex->Started());
    ASSERT_TRUE(WaitFor([&] {
      main = FindWindowW(MainWindow::kWindowClass, nullptr);
      return main && IsWindowVisible(main);
    }));
  }

  std::string Log() const { return ReadFile(logPath); }
  std::size_t Count(const std::string& what) const {
    const std::string log = Log();
    std::size_t n = 0;
    for (std::size_t i = 0; (i = log.find(what, i)) != std::string::npos; i += what.size()) ++n;
    return n;
  }
  // What the stand-in received, in order, as sent (the log escapes control
  // characters and backslashes).
  std::vector<std::string> Received() const {
    std::vector<std::string> out;
    const std::string log = Log();
    std::size_t at = 0;
    while (at < log.size()) {
      const std::size_t end = log.find('\n', at);
      const std::string line = log.substr(at, end - at);
      const std::string recv = kStubLogReceived;
      if (line.rfind(recv, 0) == 0) out.push_back(UnescapeReceived(line.substr(recv.size())));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }

  void Press(const std::wstring& text, int x = -1, int y = -1) {
    HWND b = FindChild(main, text, x, y);
    ASSERT_NE(b, nullptr);
    PostMessageW(b, BM_CLICK, 0, 0);
  }
  void PressCapture(Men men) {
    Press(men == MenRight ? L"右立面" : men == MenLeft ? L"左立面" : L"平面／３Ｄ");
  }
  void UserDoes(const std::string& action) {
    const std::wstring w = WideFromUtf8(action);
    COPYDATASTRUCT cds{kStubUserAction, static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)),
                       const_cast<wchar_t*>(w.c_str())};
    SendMessageTimeoutW(stubMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                        200, nullptr);
  }
  // Answers "追加処理" with Yes or No.
  void AnswerAppend(bool yes) {
    HWND box = nullptr;
    HWND button = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      box = FindWindowW(L"#32770", L"追加処理");
      button = box ? GetDlgItem(box, yes ? IDYES : IDNO) : nullptr;
      return button && IsWindowVisible(box);
    }));
    PostMessageW(button, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }
  // Waits for kavex.exe's message box, presses its OK button and returns
  // its text; empty (and a failure) when none came within `ms`.
  std::string AnswerMessage(int ms = 15000) {
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindWindowW(L"#32770", L"KAVEX")) && IsWindowVisible(box); },
                 ms)) {
      ADD_FAILURE() << "no message box";
      return {};
    }
    std::wstring text;
    for (const test::ChildWindow& c : test::ChildWindows(box)) {
      if (_wcsicmp(c.cls.c_str(), L"static") == 0) text += c.text;
    }
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    return Utf8FromWide(text);
  }
  // The "表示" boxes: checks only the views of `shown` (by men).
  void ShowViews(const std::array<bool, 3>& shown) {
    // The boxes of the right elevation, the left elevation and the plan.
    const POINT at[3] = {{156, 392}, {6, 393}, {82, 392}};
    for (std::size_t men = 0; men < 3; ++men) {
      HWND box = FindChild(main, L"表示", at[men].x, at[men].y);
      ASSERT_NE(box, nullptr);
      const bool checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (checked != shown[men]) PostMessageW(box, BM_CLICK, 0, 0);
    }
  }
  // A person's pause: looking at the drawing, thinking, answering the
  // phone. Long enough for the system to call an idle program hung.
  static void Pause() { Sleep(8000); }

  // Fills the distance question and presses OK, or "キャンセル".
  void AnswerDistance(const wchar_t* caption, std::optional<std::string> answer) {
    HWND form = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] { return (form = FindWindowW(TForm4::kWindowClass, caption)) != nullptr; }, stepMs));
    // The form shows once its controls are made; wait for them too.
    HWND edit = nullptr;
    HWND button = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      edit = FindEdit(form);
      button = FindChild(form, answer ? L"OK" : L"キャンセル");
      return edit && button && IsWindowVisible(form);
    }));
    if (answer) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideFromUtf8(*answer).c_str()));
    PostMessageW(button, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(form); }));
  }

  // One capture as a user does it, after the capture button was pressed
  // (and "追加処理" answered): select the view (clicking in the drawing),
  // pick its base point, answer the distance.
  void CaptureAfterPress(const View& v, std::size_t selectsBefore, const std::string& selection,
                         std::optional<std::string> distance, bool click = true,
                         bool pause = false) {
    const std::size_t ids = Count(Recv("ID "));
    ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > selectsBefore; }, stepMs));
    if (pause) Pause();
    UserDoes("select " + selection + (click ? " 1,1,0" : ""));
    if (!click) return;
    ASSERT_TRUE(WaitFor([&] { return Count(Recv("ID ")) > ids; }, stepMs));
    if (pause) Pause();
    char pick[128];
    std::snprintf(pick, sizeof pick, "pick %.4f,%.4f,%.4f", v.base.x, v.base.y, v.base.z);
    UserDoes(pick);
    if (selection == "-") return;
    AnswerDistance(v.men == MenPlan ? L"平面の高さ" : L"原点からの距離", distance);
  }
  // One capture; with `pause`, at a person's pace: a pause before the
  // button, before the selection and before the base point.
  void Capture(const View& v, std::optional<std::string> distance, bool pause = false) {
    const std::size_t selects = Count(Recv("SELECT "));
    if (pause) Pause();
    PressCapture(v.men);
    CaptureAfterPress(v, selects, Sample(v), distance, true, pause);
  }
  std::string Sample(const View& v) const { return PathToUtf8(samples / v.file); }

  // What the stand-in receives for `captures` whole captures, in order.
  std::vector<std::string> CaptureCommands(int captures) const {
    const std::string exportPath = PathToUtf8(dir / "kavex.dxf");
    const std::vector<std::string> one = {
        "\x03\x03LASTPOINT 123,456,789 ", "SELECT ", "'SETVAR LastPoint\r", "\x03",
        "FILEDIA 0 ", "DXFOUT " + exportPath + "\rO P \rV 2000 16\r", "FILEDIA 1 ", "ID ",
        "'SETVAR LastPoint\r", "\x03", "'SETVAR UCSORG\r", "\x03", "'SETVAR UCSXDIR\r", "\x03",
        "'SETVAR UCSYDIR\r", "\x03"};
    std::vector<std::string> all;
    for (int i = 0; i < captures; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
  }

  // Presses "CAD へ挿入" and returns the inserted file and the scale text.
  std::pair<fs::path, std::string> Insert() {
    const std::size_t inserts = Count("-INSERT ");
    Press(L"CAD へ挿入");
    if (!WaitFor([&] { return Count("-INSERT ") > inserts; })) {
      ADD_FAILURE() << "no insert command reached the CAD application";
      return {};
    }
    const std::vector<std::string> received = Received();
    const std::string& cmd = received.back();
    const std::size_t p = cmd.find("-INSERT ") + 8;
    const std::size_t cr = cmd.find('\r', p);
    const std::size_t s = cmd.find("S ", cr) + 2;
    const std::size_t r = cmd.find(" R 0\r", s);
    return {PathFromUtf8(cmd.substr(p, cr - p)), cmd.substr(s, r - s)};
  }

  // The same pipeline here: read, convert, place, project, write.
  struct Expected {
    std::string bytes;
    std::string scale;
  };
  Expected Compute(const std::vector<std::pair<View, double>>& views, bool projection,
                   const std::array<bool, 3>& shown = {true, true, true},
                   const Look& look = {}) const {
    LineModel m;
    if (look.camera) {
      m.CameraX = static_cast<std::int32_t>(look.camera->x);
      m.CameraY = static_cast<std::int32_t>(look.camera->y);
      m.CameraZ = static_cast<std::int32_t>(look.camera->z);
    }
    for (const auto& [v, d] : views) {
      DxfModel dxf;
      ReadDxfFile(dxf, samples / v.file);
      LineSet drawn;
      DrawView(dxf, v.men, drawn);
      LineSet& set = m.InputSet(v.men);
      PlaceDrawnView(set, set.size(), std::move(drawn), v.base, d);
    }
    RebuildOutputs(m, look.pan, projection ? "-15" : "0", '.');
    const auto pic = MakeInsertPicture(m, projection, shown);
    if (!pic) return {};
    return {InsertPictureBytes(*pic), FormatScale(pic->scale, '.')};
  }

  const test::TempDir tempDir{"カベックス e2e "};
  const fs::path& dir = tempDir.path();
  fs::path kavexExe, samples, logPath;
  std::unique_ptr<ChildProcess> stub, kavex;
  HWND stubMain = nullptr;
  HWND main = nullptr;
  // How long a step of a capture may take to show in the stand-in or in
  // kavex.exe: longer where the stand-in is busy after each export.
  int stepMs = 15000;
};

// The stand-in as each edition of the CAD application: its text window's
// caption and its prompts, and each edition's prompts under the other's
// caption.
struct Edition {
  const char* name;
  const wchar_t* stubArgs;
  const wchar_t* textCaption;
  const wchar_t* idlePrompt;
};

const Edition kEditions[] = {
    {"Japanese", L"", L"AutoCAD テキスト ウィンドウ - Drawing1.dwg", L"コマンド: "},
    {"English", L"--english", L"AutoCAD Text Window - Drawing1.dwg", L"Command: "},
    {"EnglishPromptsJapaneseCaption",
     L"--english --text-caption \"AutoCAD テキスト ウィンドウ - Drawing1.dwg\"",
     L"AutoCAD テキスト ウィンドウ - Drawing1.dwg", L"Command: "},
    {"JapanesePromptsEnglishCaption", L"--text-caption \"AutoCAD Text Window - Drawing1.dwg\"",
     L"AutoCAD Text Window - Drawing1.dwg", L"コマンド: "},
};

void PrintTo(const Edition& e, std::ostream* os) { *os << e.name; }

class EndToEndEdition : public EndToEnd, public ::testing::WithParamInterface<Edition> {
 protected:
  // The stand-in's text window shows the edition's caption, and its
  // command line (three steps down) the edition's idle prompt.
  void ExpectStubEdition() {
    HWND text = FindWindowW(kStubTextClass, nullptr);
    ASSERT_NE(text, nullptr);
    wchar_t caption[256] = {};
    GetWindowTextW(text, caption, 256);
    EXPECT_STREQ(caption, GetParam().textCaption);
    HWND line = text;
    for (int step = 0; step < 3 && line; ++step) line = GetWindow(line, GW_CHILD);
    ASSERT_NE(line, nullptr);
    // An edit of another process: its text is asked of it.
    wchar_t prompt[256] = {};
    SendMessageW(line, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(prompt));
    EXPECT_STREQ(prompt, GetParam().idlePrompt);
  }
};

INSTANTIATE_TEST_SUITE_P(Editions, EndToEndEdition, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EndToEndEdition, ThreeCapturesAndThePerspectiveInserted) {
  StartStub(kStubMainClass, GetParam().stubArgs);
  ExpectStubEdition();
  StartKavex();
  Capture(kRight, "-500");
  Capture(kLeft, "250");
  Capture(kPlan, "0");

  EXPECT_EQ(Received(), CaptureCommands(3));

  const auto [file, scale] = Insert();
  const Expected want = Compute({{kRight, -500}, {kLeft, 250}, {kPlan, 0}}, false);
  EXPECT_EQ(scale, want.scale);
  EXPECT_EQ(ReadFile(file), want.bytes);
  EXPECT_EQ(file.parent_path(), dir);
  EXPECT_EQ(PathToUtf8(file.filename()).rfind("kavex_", 0), 0u);
  // The user picks the insertion point: the block is in the drawing.
  UserDoes("pick 0,0,0");
  EXPECT_TRUE(WaitFor([&] { return Count(kStubLogInsert + PathToUtf8(file)) == 1; })) << Log();
}

TEST_F(EndToEnd, AppendReplaceAndAnEmptySelection) {
  StartStub();
  StartKavex();
  Capture(kPlan, "0");
  // Yes: the plan twice.
  std::size_t selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  AnswerAppend(true);
  CaptureAfterPress(kPlan, selects, Sample(kPlan), "0");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}, {kPlan, 0}}, false).bytes);
  // No: the plan once again.
  selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  AnswerAppend(false);
  CaptureAfterPress(kPlan, selects, Sample(kPlan), "0");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}}, false).bytes);
  // No, but nothing selected: the old lines stay.
  selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  AnswerAppend(false);
  CaptureAfterPress(kPlan, selects, "-", std::nullopt);
  EXPECT_EQ(AnswerMessage(),
            "選択した図形に、取り込める線 (線分・ポリライン・円・円弧・楕円・スプライン・ブロック) がありません。\n"
            "平面の取り込みを中止しました。");
  Sleep(1500);
  EXPECT_EQ(FindWindowW(TForm4::kWindowClass, nullptr), nullptr);
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}}, false).bytes);
}

TEST_F(EndToEnd, NoPointPickedMeansNothingExported) {
  StartStub();
  StartKavex();
  PressCapture(MenRight);
  CaptureAfterPress(kRight, 0, Sample(kRight), std::nullopt, /*click=*/false);
  Sleep(2000);  // a few ticks of the capture timer
  for (const std::string& r : Received()) EXPECT_EQ(r.find("DXFOUT"), std::string::npos) << r;
  EXPECT_EQ(Count(Recv("ID ")), 0u);
}

TEST_F(EndToEnd, DistanceZeroAndTheProjection) {
  StartStub();
  StartKavex();
  Capture(kRight, "0");
  Press(L"投影図");
  const auto [file, scale] = Insert();
  const Expected want = Compute({{kRight, 0}}, true);
  EXPECT_EQ(scale, "1.0");
  EXPECT_EQ(ReadFile(file), want.bytes);
  const std::string bytes = ReadFile(file);
  EXPECT_EQ(bytes.find(" 30\r\n-"), std::string::npos);
  for (std::size_t i = 0; (i = bytes.find(" 30\r\n", i)) != std::string::npos; i += 5) {
    EXPECT_EQ(bytes.substr(i + 5, 3), "0\r\n");
  }
}

TEST_F(EndToEnd, WithoutCadTheUserIsToldAndTheInsertStillWritesItsFile) {
  StartStub();
  StartKavex();
  Capture(kPlan, "0");
  PostMessageW(stubMain, WM_CLOSE, 0, 0);  // the CAD application is closed
  ASSERT_TRUE(stub->WaitForExit(10000));

  // A capture button says so, and starts nothing: no question, no timer
  // at work. The plan holds lines: still no "追加処理" before the message.
  Press(L"右立面");
  EXPECT_EQ(AnswerMessage(), "CAD が見つかりません。\n右立面の取り込みを開始できません。");
  Press(L"平面／３Ｄ");
  EXPECT_EQ(AnswerMessage(), "CAD が見つかりません。\n平面の取り込みを開始できません。");
  Sleep(1500);
  EXPECT_EQ(FindWindowW(L"#32770", nullptr), nullptr);
  EXPECT_EQ(FindWindowW(TForm4::kWindowClass, nullptr), nullptr);

  // The insert writes its file all the same, and names it.
  Press(L"CAD へ挿入");
  const std::string message = AnswerMessage();
  EXPECT_EQ(message.rfind("CAD が見つかりません。\n図は CAD に挿入されていません。", 0), 0u)
      << message;
  const std::string want = Compute({{kPlan, 0}}, false).bytes;
  fs::path written;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = PathToUtf8(e.path().filename());
      if (name.rfind("kavex_", 0) == 0 && e.path().extension() == ".dxf") written = e.path();
    }
    return !written.empty() && ReadFile(written).size() == want.size();
  }));
  EXPECT_EQ(ReadFile(written), want);
  EXPECT_NE(message.find(PathToUtf8(written.filename())), std::string::npos) << message;
}

TEST_F(EndToEnd, NothingToInsertIsSaid) {
  StartStub();
  StartKavex();
  Press(L"CAD へ挿入");
  EXPECT_EQ(AnswerMessage().rfind("挿入する図がありません。", 0), 0u);
  EXPECT_EQ(Count(Recv("")), 0u);
}

// Other products of the family: another caption and an MDI frame class.
TEST_F(EndToEnd, AnotherProductOfTheFamily) {
  StartStub(L"AfxMDIFrame140u", L"--caption \"DWG TrueView 2016 - \" --class AfxMDIFrame140u");
  StartKavex();
  Capture(kPlan, "2400");
  const auto [file, scale] = Insert();
  EXPECT_EQ(ReadFile(file), Compute({{kPlan, 2400}}, false).bytes);
}

TEST_F(EndToEnd, AHungCadApplicationDoesNotFreezeKavex) {
  StartStub();
  StartKavex();
  PressCapture(MenRight);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > 0; }));
  const DWORD hungAt = GetTickCount();
  UserDoes("hang 9000");  // the stand-in stops answering while kavex polls it
  for (int i = 0; i < 8; ++i) {
    wchar_t buf[128] = {};
    DWORD_PTR got = 0;
    const DWORD t0 = GetTickCount();
    ASSERT_NE(SendMessageTimeoutW(main, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(buf),
                                  SMTO_NORMAL, 1000, &got),
              0)
        << "kavex.exe did not answer within a second";
    EXPECT_LT(GetTickCount() - t0, 1000u);
    EXPECT_STREQ(buf, MainWindow::kCaption);
    Sleep(500);
  }
  // Busy for less than the time limit: once it is back, the capture goes
  // on where it was.
  ASSERT_TRUE(WaitFor([&] { return GetTickCount() - hungAt > 9500; }, 12000));
  CaptureAfterPress(kRight, 0, Sample(kRight), "0");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, 0}}, false).bytes);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// A capture abandoned from kavex.exe: Esc, or its button pressed again.
// Each cancels the CAD application's selection; a capture after them works.
TEST_F(EndToEnd, EscOrTheSameButtonAbandonsACapture) {
  StartStub();
  StartKavex();
  PressCapture(MenRight);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) == 1; }));
  HWND button = FindChild(main, L"右立面");
  ASSERT_NE(button, nullptr);
  PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(WaitFor([&] { return Received().back() == "\x03\x03"; })) << Log();

  PressCapture(MenLeft);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) == 2; }));
  PressCapture(MenLeft);
  ASSERT_TRUE(WaitFor([&] { return Received().back() == "\x03\x03"; })) << Log();
  Sleep(1500);  // no timer at work: nothing more is sent
  EXPECT_EQ(Received().back(), "\x03\x03");
  EXPECT_EQ(FindWindowW(L"#32770", nullptr), nullptr);

  Capture(kPlan, "0");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}}, false).bytes);
}

// A person's pace: pauses of seconds before each capture, between the
// selection and the base point, and before the insert. Every command
// arrives once and in order, and each view holds its own drawing.
TEST_F(EndToEnd, ThreeCapturesAtAPersonsPace) {
  StartStub();
  StartKavex();
  Capture(kRight, "-500", /*pause=*/true);
  Capture(kLeft, "250", true);
  Capture(kPlan, "0", true);

  EXPECT_EQ(Received(), CaptureCommands(3));

  const std::vector<std::pair<View, double>> all = {{kRight, -500}, {kLeft, 250}, {kPlan, 0}};
  Pause();
  const auto [file, scale] = Insert();
  EXPECT_EQ(ReadFile(file), Compute(all, false).bytes);
  EXPECT_EQ(scale, Compute(all, false).scale);

  // Each view alone, in the projection: its own lines, no other view's.
  // Each insert gets a file and a block of its own, within one second too.
  Press(L"投影図");
  std::vector<fs::path> files = {file};
  for (std::size_t men = 0; men < 3; ++men) {
    std::array<bool, 3> shown{};
    shown[men] = true;
    ShowViews(shown);
    const fs::path one = Insert().first;
    EXPECT_EQ(ReadFile(one), Compute(all, true, shown).bytes) << "view " << men;
    EXPECT_EQ(std::find(files.begin(), files.end(), one), files.end()) << PathToUtf8(one);
    files.push_back(one);
  }
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// Under a locale whose decimal mark is a comma (e2e_tests_comma runs the
// tests under de_DE.UTF-8): the CAD application still shows and takes
// numbers with a point. The captures land and the insert goes in as under
// the Japanese locale, its scale written with a point; only the distance
// the user types is read with the comma. A selection ended with nothing
// picked is still told from one with objects.
TEST_F(EndToEnd, DecimalCommaLocaleReadsTheCadsNumbersAlike) {
  wchar_t mark[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, mark, 8);
  if (std::wstring(mark) != L",") {
    GTEST_SKIP() << "needs a locale with a decimal comma: ctest -R e2e_tests_comma";
  }
  StartStub();
  StartKavex();
  Capture(kRight, "-500,5");
  Capture(kLeft, "250");
  Capture(kPlan, "0");
  EXPECT_EQ(Received(), CaptureCommands(3));

  const std::vector<std::pair<View, double>> all = {{kRight, -500.5}, {kLeft, 250}, {kPlan, 0}};
  const auto [file, scale] = Insert();
  const Expected want = Compute(all, false);
  EXPECT_EQ(scale, want.scale);
  EXPECT_NE(scale.find('.'), std::string::npos) << scale;
  EXPECT_EQ(ReadFile(file), want.bytes);
  UserDoes("pick 0,0,0");
  EXPECT_TRUE(WaitFor([&] {
    return Count(kStubLogInsert + PathToUtf8(file) + " S " + scale + " R 0 at 0.0000") == 1;
  })) << Log();

  // Nothing picked: LASTPOINT still holds KAVEX's mark, nothing is exported
  // and the plan keeps its lines.
  const std::size_t exports = Count(Recv("DXFOUT"));
  const std::size_t selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  AnswerAppend(false);
  CaptureAfterPress(kPlan, selects, Sample(kPlan), std::nullopt, /*click=*/false);
  Sleep(2000);  // a few ticks of the capture timer
  EXPECT_EQ(Count(Recv("DXFOUT")), exports) << Log();
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
  EXPECT_EQ(ReadFile(Insert().first), want.bytes);
}

// A user coordinate system moved and turned (the stand-in shows the picked
// points in it, as the CAD application does, and its export holds world
// coordinates): the views land as without it, the same picture goes in.
TEST_F(EndToEnd, AMovedAndTurnedUserCoordinateSystem) {
  StartStub(kStubMainClass, L"--ucs 1000,-2000,50,90");
  StartKavex();
  Capture(kRight, "-500");
  Capture(kLeft, "250");
  Capture(kPlan, "0");
  EXPECT_EQ(Received(), CaptureCommands(3));
  const auto [file, scale] = Insert();
  const Expected want = Compute({{kRight, -500}, {kLeft, 250}, {kPlan, 0}}, false);
  EXPECT_EQ(scale, want.scale);
  EXPECT_EQ(ReadFile(file), want.bytes);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// The previous export in the work folder cannot be removed: read-only (as
// in a folder the user may not write to) or held open by another program.
// Were it left, an export that fails would be read as the new view: the
// capture stops at once with the file and the reason, nothing reaches the
// CAD application, the views stay. Once the file can go, a capture works.
TEST_F(EndToEnd, AnOldExportThatCannotBeRemovedStopsTheCapture) {
  StartStub();
  StartKavex();
  Capture(kPlan, "0");
  const fs::path old = dir / "kavex.dxf";  // the plan's export, still there
  ASSERT_TRUE(fs::exists(old));
  const std::string told =
      "前回 CAD から書き出したファイルを削除できません:\n" + PathToUtf8(old) + "\n";
  const std::string todo =
      "\nこのままでは、CAD の書き出しが失敗したときに前回の図形を取り込んでしまいます。\n"
      "ファイルを閉じるか削除してから、もう一度取り込んでください。\n"
      "右立面の取り込みを開始できません。";
  const std::size_t received = Received().size();

  ASSERT_TRUE(SetFileAttributesW(old.c_str(), FILE_ATTRIBUTE_READONLY));
  PressCapture(MenRight);
  EXPECT_EQ(AnswerMessage(),
            told + "書き込みが許可されていません (読み取り専用のファイルか、書き込めないフォルダです)。" +
                todo);
  ASSERT_TRUE(SetFileAttributesW(old.c_str(), FILE_ATTRIBUTE_NORMAL));

  HANDLE held = CreateFileW(old.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PressCapture(MenRight);
  EXPECT_EQ(AnswerMessage(), told + "ほかのプログラムがファイルを開いています。そのプログラムを閉じてください。" + todo);
  CloseHandle(held);

  Sleep(1500);  // ticks of a capture timer, were one at work
  EXPECT_EQ(Received().size(), received) << Log();
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}}, false).bytes);
  Capture(kRight, "-500");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}, {kRight, -500}}, false).bytes);
}

// The CAD application is closed while it waits for the user's selection
// and started again: the capture ends with a message, nothing is typed
// into the new one, the views stay as they were; a new capture then works.
TEST_F(EndToEnd, ACadApplicationClosedDuringACaptureAndStartedAgain) {
  StartStub();
  StartKavex();
  Capture(kRight, "-500");
  const std::size_t selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > selects; }));
  PostMessageW(stubMain, WM_CLOSE, 0, 0);
  ASSERT_TRUE(stub->WaitForExit(10000));
  logPath = dir / "cadstub-2.log";
  StartStub();

  EXPECT_EQ(AnswerMessage(), "CAD が終了しました。\n平面の取り込みを中止しました。");
  Sleep(3000);  // ticks of a capture timer, were one still at work
  EXPECT_EQ(Count(Recv("")), 0u) << Log();

  // The views are as before: the right elevation alone.
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, -500}}, false).bytes);
  Capture(kPlan, "0");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, -500}, {kPlan, 0}}, false).bytes);
}

// A CAD application that stops answering for 20 s while the capture polls
// it is waited for: kavex.exe keeps answering its own messages, and Esc
// stops the wait; the capture ends with a message that stands above the
// CAD application, nothing half-done. Once the CAD application is back, a
// new capture works.
TEST_F(EndToEnd, EscStopsTheWaitForACadApplicationHungFor20Seconds) {
  StartStub();
  StartKavex();
  Capture(kPlan, "0");
  PressCapture(MenRight);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > 1; }));
  const DWORD hungAt = GetTickCount();
  UserDoes("hang 20000");
  // Waited for past any fixed limit of old: no message of its own.
  while (GetTickCount() - hungAt < 12000) {
    wchar_t buf[128] = {};
    DWORD_PTR got = 0;
    ASSERT_NE(SendMessageTimeoutW(main, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(buf),
                                  SMTO_NORMAL, 1000, &got),
              0)
        << "kavex.exe did not answer within a second";
    ASSERT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
    Sleep(250);
  }
  PostMessageW(FindChild(main, L"右立面"), WM_KEYDOWN, VK_ESCAPE, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] { return (box = FindWindowW(L"#32770", L"KAVEX")) && IsWindowVisible(box); }, 5000))
      << "Esc did not stop the wait";
  EXPECT_LT(GetTickCount() - hungAt, 19000u);
  // Seen in front of the hung CAD application, which keeps the foreground:
  // the first visible window of the screen's z-order, above every window.
  HWND front = nullptr;
  for (HWND w : test::TopLevelWindows()) {
    if (IsWindowVisible(w)) {
      front = w;
      break;
    }
  }
  EXPECT_EQ(front, box) << "in front: " << Utf8FromWide(test::TextOf(front));
  EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(AnswerMessage(),
            "CAD の処理が終わるのを待たずに中止しました。\n右立面の取り込みを中止しました。");
  EXPECT_TRUE(WaitFor([&] { return !(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST); }));
  // Back after its hang: it got nothing more than the capture's first two
  // commands, and a new capture goes through; the plan was kept.
  ASSERT_TRUE(WaitFor([&] { return GetTickCount() - hungAt > 21000; }, 25000));
  Sleep(1000);
  EXPECT_EQ(Count(Recv("")), 18u) << Log();
  Capture(kRight, "-500");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 0}, {kRight, -500}}, false).bytes);
}

// A CAD application busy for 15 s after each export (a large selection):
// each capture waits for it and completes, with no message.
TEST_F(EndToEnd, ACadApplicationBusyAfterEachExportIsWaitedFor) {
  StartStub(kStubMainClass, L"--busy-after-export 15000");
  StartKavex();
  stepMs = 40000;
  Capture(kRight, "-500");
  Capture(kLeft, "250");
  Capture(kPlan, "0");
  EXPECT_EQ(Received(), CaptureCommands(3));
  EXPECT_EQ(Count("busy 15000"), 3u) << Log();
  EXPECT_EQ(ReadFile(Insert().first),
            Compute({{kRight, -500}, {kLeft, 250}, {kPlan, 0}}, false).bytes);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// The same, and the user presses Esc while kavex.exe waits: the capture
// ends with a message and the views keep their lines.
TEST_F(EndToEnd, EscWhileABusyCadApplicationIsWaitedFor) {
  StartStub(kStubMainClass, L"--busy-after-export 15000");
  StartKavex();
  stepMs = 40000;
  Capture(kRight, "-500");
  const std::size_t selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > selects; }, stepMs));
  UserDoes("select " + Sample(kPlan) + " 1,1,0");
  ASSERT_TRUE(WaitFor([&] { return Count("busy 15000") == 2; }, 20000)) << Log();
  Sleep(4000);  // the preview says what is waited for, and Esc is heard
  PostMessageW(FindChild(main, L"平面／３Ｄ"), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(AnswerMessage(8000),
            "CAD の処理が終わるのを待たずに中止しました。\n平面の取り込みを中止しました。");
  Sleep(12000);  // the CAD application is back
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, -500}}, false).bytes);
}

// kavex.exe ended by its process id right after a capture (a crash, a
// power cut): started again, it shows that capture and the camera.
TEST_F(EndToEnd, ACaptureSurvivesAnEndedProcess) {
  StartStub();
  StartKavex();
  Capture(kRight, "-500");
  Capture(kPlan, "0");
  const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, kavex->Id());
  ASSERT_NE(process, nullptr);
  ASSERT_TRUE(TerminateProcess(process, 9));
  WaitForSingleObject(process, 10000);
  CloseHandle(process);
  ASSERT_TRUE(WaitFor([&] { return FindWindowW(MainWindow::kWindowClass, nullptr) == nullptr; }));
  StartKavex();
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, -500}, {kPlan, 0}}, false).bytes);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// キャンセル at the distance question after いいえ (replace): nothing changes,
// the good view stays.
TEST_F(EndToEnd, CancelAfterReplaceKeepsTheOldView) {
  StartStub();
  StartKavex();
  Capture(kPlan, "2400");
  const std::size_t selects = Count(Recv("SELECT "));
  PressCapture(MenPlan);
  AnswerAppend(false);
  CaptureAfterPress(kPlan, selects, Sample(kRight), std::nullopt);
  Sleep(1500);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kPlan, 2400}}, false).bytes);
}

// A damaged views file: said at the start, and kept aside under a name
// with the date instead of being written over; the window starts empty.
TEST_F(EndToEnd, ADamagedViewsFileIsSaidAndKeptAside) {
  const std::string damaged = "999\r\nKAVEX views 1\r\n999\r\nbase PLAN 0 0";
  std::ofstream(dir / "kavex.views.dxf", std::ios::binary) << damaged;
  StartStub();
  StartKavex();
  const std::string told = AnswerMessage();
  EXPECT_EQ(told.rfind("前回の三面図のファイルが壊れていて読めません。", 0), 0u) << told;
  fs::path aside;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (PathToUtf8(e.path().filename()).rfind("kavex.views.damaged-", 0) == 0) aside = e.path();
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadFile(aside), damaged);
  EXPECT_NE(told.find(PathToUtf8(aside.filename())), std::string::npos) << told;
  Capture(kPlan, "0");
  EXPECT_EQ(ReadFile(aside), damaged);
  EXPECT_TRUE(fs::exists(dir / "kavex.views.dxf"));
}

// The distance question refuses what the picture cannot use, says the
// range and comes again with the refused answer in it: 1e300 (which once
// made a black preview and an insert of zero-length lines), then letters
// (which once became 0 without a word); the third answer places the view.
TEST_F(EndToEnd, TheDistanceQuestionRefusesAndAsksAgain) {
  StartStub();
  StartKavex();
  PressCapture(MenRight);
  CaptureAfterPress(kRight, 0, Sample(kRight), "1e300");
  EXPECT_EQ(AnswerMessage(),
            "「1e300」は範囲外です。\n原点からの距離は -1000000000 から 1000000000 "
            "までの数値で入力してください。");
  auto presetOfTheQuestion = [&] {
    HWND form = nullptr;
    HWND edit = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      form = FindWindowW(TForm4::kWindowClass, L"原点からの距離");
      edit = form ? FindEdit(form) : nullptr;
      return edit && IsWindowVisible(form);
    }));
    return edit ? Utf8FromWide(test::TextOf(edit)) : std::string();
  };
  EXPECT_EQ(presetOfTheQuestion(), "1e300");
  AnswerDistance(L"原点からの距離", "abc");
  EXPECT_EQ(AnswerMessage().rfind("「abc」は数値ではありません。\n", 0), 0u);
  EXPECT_EQ(presetOfTheQuestion(), "abc");
  AnswerDistance(L"原点からの距離", "-500");
  EXPECT_EQ(ReadFile(Insert().first), Compute({{kRight, -500}}, false).bytes);
  EXPECT_EQ(FindWindowW(L"#32770", L"KAVEX"), nullptr);
}

// Closing kavex.exe while the CAD application waits for the selection of a
// capture: the CAD application gets the cancel first, as Esc sends it, and
// is not left at its selection.
TEST_F(EndToEnd, ClosingDuringACaptureCancelsTheCadCommand) {
  StartStub();
  StartKavex();
  PressCapture(MenPlan);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) == 1; }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex->WaitForExit(10000));
  EXPECT_TRUE(WaitFor([&] { return Received().back() == "\x03\x03"; })) << Log();
  const std::vector<std::string> received = Received();
  EXPECT_EQ(std::count(received.begin(), received.end(), "\x03\x03"), 1) << Log();
}

}  // namespace
}  // namespace kavex

namespace kavex {
namespace {

// Not checks: scenes for the screenshots of docs/, run by
// scripts/screenshot-e2e-scene.sh. Each puts kavex.exe in front and writes
// its window rectangle to the file named by KAVEX_SCREENSHOT_MARKER, then
// waits for the picture.
void MarkScreenshotScene(HWND main) {
  Sleep(1000);
  SetForegroundWindow(main);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  Sleep(1000);
  RECT r;
  GetWindowRect(main, &r);
  if (const char* marker = std::getenv("KAVEX_SCREENSHOT_MARKER")) {
    std::ofstream(marker) << r.left << " " << r.top << " " << (r.right - r.left) << " "
                          << (r.bottom - r.top) << "\n";
  }
  Sleep(15000);
}

// The preview, the diagrams and the insert follow what the user does in the
// window between captures and the insert: the camera diagrams show the
// captured views; a pan typed in full-width digits applies on Enter; a
// scale change then a drag in the top view moves the camera in x and y at
// the new scale and leaves its height where it was.
TEST_F(EndToEnd, TypedValuesAndDragsReachTheInsert) {
  StartStub();
  StartKavex();
  HWND topView = nullptr;
  for (const test::ChildWindow& c : test::ChildWindows(main)) {
    if (c.cls == MainWindow::kImageClass && c.rect.left == 338 && c.rect.top == 8) topView = c.hwnd;
  }
  ASSERT_NE(topView, nullptr);
  // The plan's lines in the top view, in the colour it draws them in, as
  // the screen shows them (a window's own surface is its program's).
  auto planPixels = [&] {
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(main);
    RECT r;
    GetWindowRect(topView, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const HDC screen = GetDC(nullptr);
    const HDC copy = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    const HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    int yellow = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(copy, x, y) == RGB(255, 255, 0)) ++yellow;
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return yellow;
  };
  UpdateWindow(main);
  EXPECT_EQ(planPixels(), 0);
  Capture(kRight, "-500");
  Capture(kLeft, "250");
  Capture(kPlan, "0");
  EXPECT_TRUE(WaitFor([&] { return planPixels() > 50; })) << "the top view shows no plan";

  // A click in the top view puts the focus in the pan's edit.
  HWND pan = FindChild(main, L"45", 33, 10);
  ASSERT_NE(pan, nullptr);
  PostMessageW(topView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  PostMessageW(topView, WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
  SendMessageW(pan, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"３０"));
  PostMessageW(pan, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(pan, WM_KEYUP, VK_RETURN, 0);
  EXPECT_TRUE(WaitFor([&] { return test::TextOf(pan) == L"30"; }));
  {
    const auto [file, scale] = Insert();
    const Expected want =
        Compute({{kRight, -500}, {kLeft, 250}, {kPlan, 0}}, false, {true, true, true}, {"30", std::nullopt});
    EXPECT_EQ(scale, want.scale);
    EXPECT_EQ(ReadFile(file), want.bytes) << "the typed pan did not reach the insert";
  }

  // 尺度 100, then a drag to (100, 100) of the top view: the camera at
  // (-50, -50) pixels from the origin at 100 units a pixel, 1600 high.
  HWND scaleEdit = FindChild(main, L"200");
  ASSERT_NE(scaleEdit, nullptr);
  SendMessageW(scaleEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"100"));
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(scaleEdit), EN_KILLFOCUS),
               reinterpret_cast<LPARAM>(scaleEdit));
  SendMessageW(topView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  SendMessageW(topView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageW(topView, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  EXPECT_EQ(test::TextOf(pan), L"45");
  {
    const auto [file, scale] = Insert();
    const Expected want = Compute({{kRight, -500}, {kLeft, 250}, {kPlan, 0}}, false,
                                  {true, true, true}, {"45", cadpt{-5000, -5000, 1600}});
    EXPECT_EQ(scale, want.scale);
    EXPECT_EQ(ReadFile(file), want.bytes) << "the camera is not at (-5000, -5000, 1600)";
  }
}

// docs/after-capture.png: the three views of the sample house captured.
TEST_F(EndToEnd, DISABLED_AfterCaptureScene) {
  StartStub();
  StartKavex();
  Capture(kRight, "0");
  Capture(kLeft, "0");
  Capture(kPlan, "0");
  MarkScreenshotScene(main);
}

// docs/empty-picture.png: the plan captured, its "表示" unchecked: the
// preview says why it shows nothing.
TEST_F(EndToEnd, DISABLED_EmptyPictureScene) {
  StartStub();
  StartKavex();
  Capture(kPlan, "0");
  ShowViews({true, true, false});
  MarkScreenshotScene(main);
}

// docs/during-capture.png: two views captured, the plan's capture waiting
// for the user's selection in the CAD application.
TEST_F(EndToEnd, DISABLED_DuringCaptureScene) {
  StartStub();
  StartKavex();
  Capture(kRight, "0");
  Capture(kLeft, "0");
  PressCapture(MenPlan);
  ASSERT_TRUE(WaitFor([&] { return Count(Recv("SELECT ")) > 2; }));
  MarkScreenshotScene(main);
}

// docs/after-capture-hidden-lines.png: the sample house captured and
// "隠線を消す" chosen in the preview's menu.
TEST_F(EndToEnd, DISABLED_HiddenLinesScene) {
  StartStub();
  StartKavex();
  Capture(kRight, "0");
  Capture(kLeft, "0");
  Capture(kPlan, "0");
  HWND preview = nullptr;
  for (const test::ChildWindow& c : test::ChildWindows(main)) {
    if (c.cls == MainWindow::kImageClass && c.rect.left == 8 && c.rect.top == 47) preview = c.hwnd;
  }
  ASSERT_NE(preview, nullptr);
  auto openMenu = [&] {
    PostMessageW(preview, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 60));
    PostMessageW(preview, WM_RBUTTONUP, 0, MAKELPARAM(200, 60));
    HWND popup = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      popup = FindWindowW(L"#32768", nullptr);
      return popup != nullptr && IsWindowVisible(popup);
    }));
    return popup;
  };
  HWND popup = openMenu();
  ASSERT_NE(popup, nullptr);
  PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(popup); }));
  MarkScreenshotScene(main);
}

// The rectangle of `window` (a dialog of the program) written for the
// screenshot without touching the windows' order.
void MarkScreenshotRect(HWND window) {
  Sleep(1500);
  RECT r;
  GetWindowRect(window, &r);
  if (const char* marker = std::getenv("KAVEX_SCREENSHOT_MARKER")) {
    std::ofstream(marker) << std::max(0L, r.left) << " " << std::max(0L, r.top) << " "
                          << (r.right - std::max(0L, r.left)) << " " << (r.bottom - std::max(0L, r.top)) << "\n";
  }
  Sleep(15000);
}

// docs/save-dialog.png: "画像として保存…" chosen: the system's save dialog
// with the page's options below it.
TEST_F(EndToEnd, DISABLED_SaveDialogScene) {
  StartStub();
  StartKavex();
  Capture(kRight, "0");
  Capture(kLeft, "0");
  Capture(kPlan, "0");
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(MainWindow::kSavePictureCommand, 0), 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    dialog = FindWindowW(L"#32770", L"画像として保存");
    return dialog != nullptr && IsWindowVisible(dialog);
  }));
  MarkScreenshotRect(dialog);
}

}  // namespace
}  // namespace kavex