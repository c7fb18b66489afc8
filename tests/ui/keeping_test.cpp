// What the window keeps for the user whatever happens: every change on disk
// at once (a run ended by force loses nothing), a failed write said once
// and tried again, an event that fails said and logged with the data as it
// was, no capture step under an open question, a busy CAD application
// waited for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "common/file_bytes.h"
#include "form_fixture.h"
#include "tests/support/fake_cad.h"
#include "ui/ini_file.h"
#include "ui/views_file.h"

namespace kavex::test {
namespace {

namespace fs = std::filesystem;

std::string Drawing(const std::string& entities) {
  return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::string Line(double x0, double y0, double x1, double y1) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%g\r\n 20\r\n%g\r\n 30\r\n0.0\r\n"
                " 11\r\n%g\r\n 21\r\n%g\r\n 31\r\n0.0\r\n",
                x0, y0, x1, y1);
  return buf;
}

// A canvas that fails when told to, as a drawing device may.
class FailingCanvas : public RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  std::function<void()> fail;
  void LineTo(int x, int y) override {
    if (fail) fail();
    RecordingCanvas::LineTo(x, y);
  }
};

// The stand-in, which fails when told to as it reads the command line.
class FailingCad : public FakeCad {
 public:
  std::function<void()> fail;
  std::string CommandLineText() override {
    if (fail) fail();
    return FakeCad::CommandLineText();
  }
};

// Public: the tables' steps reach the window and the stand-in.
class Keeping : public ::testing::Test {
 public:
  void SetUp() override {
    form.FormCreate();
    form.ReadLastViews();
  }

  // One capture as the user makes it, the distance answered `distance`.
  void Capture(Men men, const std::string& entities, const char* distance = "0") {
    if (men == MenRight) form.Button1Click();
    if (men == MenLeft) form.Button3Click();
    if (men == MenPlan) form.Button5Click();
    const StubPoint at{1, 1, 0};
    cad.Session.UserSelects(CadScenario{Drawing(entities), false}, &at);
    form.Timer1Timer();
    cad.Session.UserPicksPoint({0, 0, 0});
    dialogs.inputs.push_back(std::string(distance));
    form.Timer1Timer();
  }

  // The views file as a new run reads it.
  SavedViews OnDisk() const {
    SavedViews saved;
    EXPECT_EQ(ReadViewsFile(views, saved), ViewsFileStatus::Read);
    return saved;
  }
  std::string Setting(const char* section, const char* key) const {
    return IniFile::Load(settings).Read(section, key).value_or("");
  }
  LineSet& Set(Men men) { return form.Model.InputSet(men); }

  TempDir temp{"kavex-keep "};
  fs::path settings = temp.File("kavex.ini");
  fs::path views = temp.File("kavex.views.dxf");
  fs::path log = temp.File("kavex.log");
  FailingCanvas image1{kPreviewSize.width, kPreviewSize.height};
  RecordingCanvas image2{kCameraViewSize.width, kCameraViewSize.height};
  RecordingCanvas image3{kCameraViewSize.width, kCameraViewSize.height};
  MemoryControls controls{image1, image2, image3};
  FailingCad cad;
  FakeClock clock;
  ScriptedDialogs dialogs;
  MainFormEnv env{&controls, settings,        &cad,       &clock,     &dialogs,
                  temp.File("kavex.exe"),     views,      temp.path(), temp.path()};
  TForm3 form{env};
};

// --- Every change on disk at once ---

// Each capture, each 消, the camera at the end of a drag or a typed value:
// on disk as soon as it is made. A run that is ended there (no close)
// starts again with all of it.
TEST_F(Keeping, EveryChangeIsOnDiskAtOnce) {
  Capture(MenRight, Line(0, 0, 1000, 0), "-2000");
  ASSERT_EQ(OnDisk()[0].Lines.size(), 1u);
  EXPECT_EQ(OnDisk()[0].Lines[0].stpt.y, -2000);
  Capture(MenPlan, Line(0, 0, 1000, 1000) + Line(0, 0, 0, 500));
  EXPECT_EQ(OnDisk()[2].Lines.size(), 2u);
  form.SpeedButton3Click();
  EXPECT_TRUE(OnDisk()[2].Lines.empty());
  Capture(MenPlan, Line(0, 0, 1000, 1000));

  // A drag of the camera: kept when the button comes up.
  form.Image2MouseDown(100, 150);
  form.Image2MouseMove(60, 150);
  EXPECT_NE(Setting("Camera", "X"), std::to_string(form.Model.CameraX));
  form.Image2MouseUp(60, 150);
  EXPECT_NE(form.Model.CameraX, -25000);
  EXPECT_EQ(Setting("Camera", "X"), std::to_string(form.Model.CameraX));
  // A typed pan, a typed camera height, a view's 表示.
  controls.Edit(EditId::Edit4) = "30";
  form.EditCommitted(EditId::Edit4);
  EXPECT_EQ(Setting("Camera", "Pan"), "30");
  dialogs.inputs = {"4321"};
  form.Image3MouseDown(100, 100);  // the double click's first press
  form.Image3MouseUp(100, 100);
  form.Image3DblClick();
  EXPECT_EQ(Setting("Camera", "Z"), "4321");
  controls.Check(CheckId::CheckBox2) = false;
  form.CheckBox2Click();
  EXPECT_EQ(Setting("CheckBox", InfoOf(MenLeft).showKey), "0");
  EXPECT_TRUE(dialogs.errors.empty());

  // Started again without a close in between.
  WindowRun again(settings, views);
  EXPECT_EQ(again.form.Model.InputSet(MenRight).size(), 1u);
  EXPECT_EQ(again.form.Model.InputSet(MenPlan).size(), 1u);
  EXPECT_EQ(again.form.Model.CameraX, form.Model.CameraX);
  EXPECT_EQ(again.form.Model.CameraZ, 4321);
  EXPECT_EQ(again.controls.Edit(EditId::Edit4), "30");
  EXPECT_TRUE(again.dialogs.errors.empty());
}

// A write that fails is said once, with the file and why, and tried again
// at the next change; once one has gone through, the next failure is said
// again. The file on disk stays as it was written last.
struct FailedWriteCase {
  const char* name;
  const char* file;                   // the file written
  std::function<void(Keeping&)> change;  // a change that writes it
  const char* what;                   // as the message names it
  const char* after;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public Keeping, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWrite, IsToldOnceAndTriedAgain) {
  const FailedWriteCase& c = GetParam();
  const fs::path file = temp.File(c.file);
  const fs::path blocked = temp.File(std::string(c.file) + ".new");
  c.change(*this);
  const std::string first = ReadFile(file);
  ASSERT_FALSE(first.empty());

  fs::create_directory(blocked);  // where the new file would be made
  c.change(*this);
  c.change(*this);
  // The reason as the system gives it: a folder where the file goes
  // (POSIX), no permission to write there (Windows).
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string head = std::string(c.what) + "を保存できません。\n" + PathToUtf8(file) + "\n";
  const std::string& told = dialogs.errors[0];
  EXPECT_EQ(told.rfind(head, 0), 0u) << told;
  EXPECT_TRUE(told.ends_with(std::string("。\n") + c.after)) << told;
  const std::string reason = told.substr(head.size(), told.size() - head.size() - std::strlen(c.after) - 1);
  EXPECT_TRUE(reason == "同じ名前のフォルダがあります。" ||
              reason == "書き込みが許可されていません (読み取り専用のファイルか、書き込めないフォルダです)。")
      << reason;
  EXPECT_EQ(ReadFile(file), first);

  fs::remove(blocked);
  c.change(*this);
  EXPECT_NE(ReadFile(file), first);
  EXPECT_EQ(dialogs.errors.size(), 1u);
  fs::create_directory(blocked);
  c.change(*this);
  EXPECT_EQ(dialogs.errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedWrite,
    ::testing::Values(
        FailedWriteCase{"views", "kavex.views.dxf",
                        [](Keeping& k) {
                          static int n = 0;
                          k.Capture(MenPlan, Line(0, 0, ++n, 100));
                        },
                        "三面図", "次に三面図を変えたときに、もう一度保存します。"},
        FailedWriteCase{"settings", "kavex.ini",
                        [](Keeping& k) {
                          static int pan = 0;
                          auto& f = k;
                          f.controls.Edit(EditId::Edit4) = std::to_string(++pan);
                          f.form.EditCommitted(EditId::Edit4);
                        },
                        "設定", "次に設定を変えたときに、もう一度保存します。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the views file may be written is decided at each write: a file
// that could not be opened at the start no longer stops the next capture
// from being kept; a file of a later version is never written over, and
// said so once.
TEST_F(Keeping, EachWriteDecidesWhetherTheViewsFileMayBeWritten) {
  fs::remove(views);
  fs::create_directory(views);  // not a file: it cannot be opened
  {
    TForm3 locked{env};
    locked.FormCreate();
    locked.ReadLastViews();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].rfind("前回の三面図のファイルを開けません", 0), 0u) << dialogs.errors[0];
    fs::remove(views);  // the obstacle is gone
    locked.Model.PlanLines() = {Seg(0, 0, 0, 1, 1, 1, MenPlan)};
    locked.SpeedButton1Click();
    EXPECT_EQ(OnDisk()[2].Lines.size(), 1u);
  }
  dialogs.errors.clear();

  const std::string newer = "999\r\nKAVEX views 2\r\n";
  WriteFileBytes(views, newer);
  Capture(MenRight, Line(0, 0, 1, 1));
  Capture(MenRight, Line(0, 0, 2, 2));
  EXPECT_EQ(ReadFile(views), newer);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("三面図のファイルは、新しい版の KAVEX が保存したものです。", 0), 0u);

  // Before the views of the last run are read, nothing is written over
  // them.
  fs::remove(views);
  WriteFileBytes(views, ViewsFileBytes({View{{Seg(0, 0, 0, 5, 5, 5, MenRight)}, {}}, View{}, View{}}));
  const std::string kept = ReadFile(views);
  TForm3 early{env};
  early.FormCreate();
  early.SpeedButton1Click();
  early.FormDestroy();
  EXPECT_EQ(ReadFile(views), kept);
}

// --- An event that fails ---

// An event that throws ends with a message that names it and says that the
// views and the camera are as they were; a line goes to the log beside the
// settings. The window goes on working.
struct EventFailureCase {
  const char* name;
  std::function<void(Keeping&)> before;  // brings the window where it fails
  std::function<void()> fail;            // what fails (thrown)
  bool inCad;                            // the stand-in fails, else the preview
  std::function<void(Keeping&)> event;
  const char* event_name;
  const char* said;  // what the message says of the failure
};

void PrintTo(const EventFailureCase& c, std::ostream* os) { *os << c.name; }

class EventFailure : public Keeping, public ::testing::WithParamInterface<EventFailureCase> {};

TEST_P(EventFailure, IsToldLoggedAndLeavesTheDataAsItWas) {
  const EventFailureCase& c = GetParam();
  Capture(MenRight, Line(0, 0, 1000, 0) + Line(0, 0, 0, 800), "-2000");
  Capture(MenPlan, Line(0, 0, 1000, 1000));
  if (c.before) c.before(*this);
  const LineSet right = Set(MenRight);
  const std::string onDisk = ReadFile(views);
  const std::int32_t cameraX = form.Model.CameraX;
  (c.inCad ? cad.fail : image1.fail) = c.fail;
  c.event(*this);
  cad.fail = nullptr;
  image1.fail = nullptr;

  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string& told = dialogs.errors[0];
  EXPECT_EQ(told, std::string(c.event_name) + "の途中でエラーが起きたため、中止しました。\n" + c.said +
                      "三面図とカメラの位置は、この操作の前のままです。\n記録: " + PathToUtf8(log));
  const std::string logged = ReadFile(log);
  EXPECT_EQ(logged.substr(0, 20), "2016-10-08 14:25:30 ");
  EXPECT_NE(logged.find(c.event_name), std::string::npos) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);

  ASSERT_EQ(Set(MenRight).size(), right.size());
  EXPECT_EQ(Set(MenRight)[1].edpt.z, right[1].edpt.z);
  EXPECT_EQ(ReadFile(views), onDisk);
  EXPECT_EQ(form.Model.CameraX, cameraX);
  EXPECT_FALSE(form.CaptureRunning());
  EXPECT_FALSE(controls.timerEnabled);
  // The window goes on: the picture is drawn, the next capture runs.
  form.Toushi();
  EXPECT_EQ(form.Model.PerspectiveLines.size(), right.size() + 1);
  Capture(MenLeft, Line(0, 0, 10, 10));
  EXPECT_EQ(Set(MenLeft).size(), 1u);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

const auto kDeviceLost = [] { throw std::runtime_error("device lost"); };
const auto kNoMemory = [] { throw std::bad_alloc(); };
constexpr const char* kDeviceLostSaid = "(device lost)\nもう一度操作してください。\n";
constexpr const char* kNoMemorySaid =
    "メモリが足りません。ほかのプログラムを閉じてから、もう一度操作してください。\n";

INSTANTIATE_TEST_SUITE_P(
    Events, EventFailure,
    ::testing::Values(
        EventFailureCase{"CameraDrag", nullptr, kDeviceLost, false,
                         [](Keeping& k) {
                           auto& f = k.form;
                           f.Image2MouseDown(100, 150);
                           f.Image2MouseMove(60, 150);
                           f.Image2MouseUp(60, 150);
                         },
                         "カメラの移動", kDeviceLostSaid},
        EventFailureCase{"ClearWithoutMemory", nullptr, kNoMemory, false,
                         [](Keeping& k) { k.form.SpeedButton1Click(); },
                         "右立面の消去", kNoMemorySaid},
        // The stand-in fails while the capture waits for the selection:
        // the capture ends, its command cancelled in the CAD application.
        EventFailureCase{"CaptureTick",
                         [](Keeping& k) {
                           auto& e = k;
                           e.dialogs.yesNo = {false};
                           e.form.Button1Click();
                         },
                         kDeviceLost, true,
                         [](Keeping& k) {
                           auto& e = k;
                           e.form.Timer1Timer();
                           EXPECT_EQ(e.cad.Session.Received().back(), "\x03\x03");
                         },
                         "取り込み", kDeviceLostSaid},
        // The new view is placed, and the picture of it fails: the view
        // as it was comes back.
        EventFailureCase{"CapturedViewShown",
                         [](Keeping& k) {
                           auto& e = k;
                           e.dialogs.yesNo = {false};
                           e.form.Button1Click();
                           const StubPoint at{1, 1, 0};
                           e.cad.Session.UserSelects(CadScenario{Drawing(Line(5, 5, 6, 6)), false},
                                                     &at);
                           e.form.Timer1Timer();
                           e.cad.Session.UserPicksPoint({0, 0, 0});
                           e.dialogs.inputs = {"0"};
                         },
                         kDeviceLost, false,
                         [](Keeping& k) { k.form.Timer1Timer(); },
                         "取り込み", kDeviceLostSaid}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Questions inside questions ---

// While the camera's question is open, the capture's tick does nothing
// (its next step would ask the distance under it); the tick after the
// question closes goes on.
TEST_F(Keeping, NoCaptureStepWhileTheCameraQuestionIsOpen) {
  form.Button5Click();
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(CadScenario{Drawing(Line(0, 0, 100, 100)), false}, &at);
  int ticks = 0;
  dialogs.whileOpen = [&] {
    form.Timer1Timer();
    ++ticks;
  };
  dialogs.inputs = {"-5000", "-6000"};
  form.Image2DblClick();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(form.Capture().Stage(), CaptureStage::PlanSelect);
  EXPECT_EQ(dialogs.asked.size(), 2u);  // X and Y, nothing of the capture
  EXPECT_EQ(form.Model.CameraX, -5000);
  dialogs.whileOpen = nullptr;

  form.Timer1Timer();
  EXPECT_EQ(form.Capture().Stage(), CaptureStage::PlanBasePoint);
  cad.Session.UserPicksPoint({0, 0, 0});
  dialogs.inputs = {"0"};
  form.Timer1Timer();
  EXPECT_EQ(Set(MenPlan).size(), 1u);
}

// --- A busy CAD application ---

// After a while of waiting, the preview says what is waited for and how
// to stop; when the wait is over it says again what it said before.
TEST_F(Keeping, ABusyCadIsSaidOverThePreview) {
  form.Button3Click();
  const std::string selecting = form.PreviewNote();
  form.CadBusy(true);
  EXPECT_EQ(form.PreviewNote(),
            "左立面: CAD の処理が終わるのを待っています…\n中止: Esc キー または [左立面] ボタン");
  EXPECT_EQ(form.CaptureButton(), ButtonId::Button3);
  form.CadBusy(false);
  EXPECT_EQ(form.PreviewNote(), selecting);
  form.CancelCapture();
  EXPECT_EQ(form.CaptureButton(), std::nullopt);
  // Without a capture (an insert): Esc alone.
  form.CadBusy(true);
  EXPECT_EQ(form.PreviewNote(), "CAD の処理が終わるのを待っています…\n中止: Esc キー");
  form.CadBusy(false);
  EXPECT_TRUE(form.PreviewNote().empty());
}

}  // namespace
}  // namespace kavex::test
