// The CAD link against real windows: window pairs made by the test itself,
// and by cad_windows_helper.exe for a CAD application in another process.
#include "win32/acad_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad_windows.h"
#include "tests/support/win_process.h"
#include "win32/platform.h"
#include "win32/win32_clock.h"

namespace kavex {
namespace {

using namespace test;

constexpr wchar_t kMainCaption[] = L"AutoCAD 2016 - [Drawing1.dwg]";
constexpr wchar_t kTextCaption[] = L"AutoCAD テキスト ウィンドウ - Drawing1.dwg";
constexpr wchar_t kPrompt[] = L"コマンド: ";
constexpr wchar_t kHistory[] = L"コマンド: LINE\r\n最初の点を指定: *キャンセル*\r\nコマンド: ";

// Whether the search meets `front` before `back`.
bool InFront(HWND front, HWND back) {
  const std::vector<HWND> all = TopLevelWindows();
  const auto f = std::find(all.begin(), all.end(), front);
  const auto b = std::find(all.begin(), all.end(), back);
  return f != all.end() && b != all.end() && f < b;
}

// One CAD application in this process, with windows in front of it that
// each fail one rule.
class CadWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCadWindowClasses();
    cad = CreateCadWindows(kMainCaption, kTextCaption, kPrompt, kHistory, &log);
    ASSERT_NE(cad.commandLine, nullptr);
    ASSERT_NE(cad.history, nullptr);
    decoys = {
        CreateTopLevel(kMainClass, L"AutoCAD", &decoyLog),  // no blank after the name
        CreateTopLevel(kMainClass, L"autocad 2016 - [Drawing1.dwg]", &decoyLog),
        CreateTopLevel(kPlainClass, L"AutoCAD 2016"),  // not an Afx frame
        CreateTopLevel(kOtherAfxClass, L"AutoCAD 2016"),
        CreateTopLevel(kTextClass, L"AutoCAD 2016 - [Drawing1.dwg]"),  // the text window's class
    };
    // A text window of the wrong class, with its own edits.
    fakeText = CreateTextWindow(kOtherAfxClass, kTextCaption, L"偽物: ", L"偽物");
    for (HWND d : decoys) ASSERT_TRUE(InFront(d, cad.main));
    ASSERT_TRUE(InFront(fakeText.text, cad.text));
  }

  void TearDown() override {
    DestroyCadWindows(cad);
    DestroyCadWindows(fakeText);
    for (HWND d : decoys) DestroyWindow(d);
    PumpMessages();
  }

  CadMessageLog log;
  CadMessageLog decoyLog;
  CadWindows cad;
  CadWindows fakeText;
  std::vector<HWND> decoys;
};

TEST_F(CadWindowsTest, FindsTheCadWindowsBehindLookAlikes) {
  Win32CadLink link;
  EXPECT_EQ(link.FindAcadWindow(), cad.main);
  EXPECT_EQ(link.AcadProcessId, GetCurrentProcessId());
  EXPECT_EQ(link.FindAcadTextWindow(), cad.text);
  EXPECT_EQ(link.AcadCommandLineEdit, cad.commandLine);
  EXPECT_EQ(link.AcadHistoryEdit, cad.history);
  EXPECT_TRUE(link.AcadWindowAlive());
}

TEST_F(CadWindowsTest, ReadsThePromptAndTheHistoryAsTheyAreNow) {
  Win32CadLink link;
  EXPECT_EQ(link.CommandLineText(), "コマンド: ");
  EXPECT_EQ(link.HistoryText(), "コマンド: LINE\r\n最初の点を指定: *キャンセル*\r\nコマンド: ");

  SetWindowTextW(cad.commandLine, L"オブジェクトを選択: ");
  Win32Clock clock;
  EXPECT_EQ(ReadAcadCommandLine(link, clock), "オブジェクトを選択: ");

  // A long history comes back whole.
  std::wstring longHistory;
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    longHistory += L"コマンド: ID 点を指定: X = 1  Y = 2  Z = 0\r\n";
    expected += "コマンド: ID 点を指定: X = 1  Y = 2  Z = 0\r\n";
  }
  SetWindowTextW(cad.history, longHistory.c_str());
  const std::string read = link.HistoryText();
  EXPECT_EQ(read.size(), expected.size());
  EXPECT_TRUE(read == expected);

  SetWindowTextW(cad.commandLine, L"");
  EXPECT_EQ(link.CommandLineText(), "");
}

TEST_F(CadWindowsTest, SendsEachCommandAsOneCopyDataRecordAndAWakeUp) {
  const struct {
    std::string text;
    std::u16string units;
  } cases[] = {
      {"LINE ", u"LINE "},
      {"\x03\x03LASTPOINT 123,456,789 ", u"\x03\x03LASTPOINT 123,456,789 "},
      {"-INSERT C:\\図面\\家_161008_142530.dxf\rS 1 R 0\r",
       u"-INSERT C:\\図面\\家_161008_142530.dxf\rS 1 R 0\r"},
      {"𠀋 ", u"𠀋 "},  // one character, two units
      {"", u""},
      {std::string(511, 'x'), std::u16string(511, u'x')},
      // 511 units in 1533 bytes: the limit is in units.
      {[] {
         std::string s;
         for (int i = 0; i < 511; ++i) s += "あ";
         return s;
       }(),
       std::u16string(511, u'あ')},
  };
  Win32CadLink link;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units.size());
    log.messages.clear();
    ASSERT_TRUE(link.SendAcadCommand(c.text));
    PumpMessages();
    ASSERT_EQ(log.messages.size(), 2u);
    const CadMessage& record = log.messages[0];
    EXPECT_EQ(record.message, static_cast<UINT>(WM_COPYDATA));
    EXPECT_EQ(record.dwData, 1u);
    EXPECT_EQ(record.cbData, 2 * c.units.size() + 2);
    EXPECT_EQ(record.data, c.units + u'\0');
    EXPECT_EQ(log.messages[1].message, static_cast<UINT>(WM_NULL));
  }
  EXPECT_TRUE(decoyLog.messages.empty());
}

TEST_F(CadWindowsTest, RefusesMoreThan511UnitsAndSendsNothing) {
  const std::string tooLong[] = {
      std::string(512, 'x'),
      std::string(510, 'x') + "𠀋",  // 511 characters, 512 units
  };
  Win32CadLink link;
  for (const std::string& text : tooLong) {
    EXPECT_FALSE(link.SendAcadCommand(text));
    PumpMessages();
    EXPECT_TRUE(log.messages.empty());
  }
}

TEST_F(CadWindowsTest, ActivatesTheMainWindow) {
  Win32CadLink link;
  EXPECT_TRUE(link.ActivateAcad());
  EXPECT_EQ(GetForegroundWindow(), cad.main);
}

TEST_F(CadWindowsTest, KeepsTheLastWindowsOnceTheCadApplicationIsGone) {
  Win32CadLink link;
  ASSERT_EQ(link.FindAcadTextWindow(), cad.text);
  const CadWindows gone = cad;
  DestroyCadWindows(cad);

  EXPECT_EQ(link.FindAcadWindow(), gone.main);
  EXPECT_EQ(link.FindAcadTextWindow(), gone.text);
  EXPECT_EQ(link.AcadProcessId, GetCurrentProcessId());
  EXPECT_FALSE(link.AcadWindowAlive());
  EXPECT_FALSE(link.SendAcadCommand("LINE "));
  EXPECT_FALSE(link.ActivateAcad());
  EXPECT_EQ(link.CommandLineText(), "");
  EXPECT_EQ(link.HistoryText(), "");
  EXPECT_EQ(link.AcadCommandLineEdit, nullptr);
}

TEST(Win32CadLinkAlone, FindsNothingWithoutACadApplication) {
  Win32CadLink link;
  EXPECT_EQ(link.FindAcadWindow(), nullptr);
  EXPECT_EQ(link.FindAcadTextWindow(), nullptr);
  EXPECT_FALSE(link.AcadWindowAlive());
  EXPECT_FALSE(link.SendAcadCommand("LINE "));
  EXPECT_FALSE(link.ActivateAcad());
  EXPECT_EQ(link.CommandLineText(), "");
  EXPECT_EQ(link.HistoryText(), "");
}

// The English edition's text window, behind one whose caption only looks
// like it.
TEST(Win32CadLinkEditions, FindsTheTextWindowOfTheEnglishEdition) {
  RegisterCadWindowClasses();
  CadMessageLog log;
  CadWindows cad = CreateCadWindows(kMainCaption, L"AutoCAD Text Window - Drawing1.dwg",
                                    L"Command: ", L"Command: LINE\r\nCommand: ", &log);
  CadWindows lookAlike = CreateTextWindow(kTextClass, L"AutoCAD Text window - Drawing1.dwg",
                                          L"偽物: ", L"偽物");
  ASSERT_TRUE(InFront(lookAlike.text, cad.text));
  Win32CadLink link;
  EXPECT_EQ(link.FindAcadTextWindow(), cad.text);
  EXPECT_EQ(link.CommandLineText(), "Command: ");
  EXPECT_EQ(link.HistoryText(), "Command: LINE\r\nCommand: ");
  DestroyCadWindows(lookAlike);
  DestroyCadWindows(cad);
  PumpMessages();
}

// cad_windows_helper.exe, beside this program, as a CAD application in a
// process of its own.
class HelperCad {
 public:
  explicit HelperCad(const wchar_t* mode) {
    static int serial = 0;
    const std::wstring tag =
        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    const std::wstring readyName = L"kavex-link-test-ready-" + tag;
    const std::wstring quitName = L"kavex-link-test-quit-" + tag;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    quit_ = CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());

    const std::filesystem::path exe = ExecutablePath().parent_path() / L"cad_windows_helper.exe";
    process_ = std::make_unique<ChildProcess>(exe, std::wstring(mode) + L" " + readyName + L" " +
                                                       quitName);
    if (!process_->Started()) return;
    // Wait for its windows, handling what is sent to ours meanwhile.
    const ULONGLONG end = GetTickCount64() + 30000;
    HANDLE wait[] = {ready_, process_->Handle()};
    while (GetTickCount64() < end) {
      const DWORD r = MsgWaitForMultipleObjects(2, wait, FALSE, 500, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) {
        started_ = true;
        break;
      }
      if (r == WAIT_OBJECT_0 + 1) break;  // it ended early
      PumpMessages();
    }
  }

  ~HelperCad() {
    Quit();
    process_.reset();
    CloseHandle(ready_);
    CloseHandle(quit_);
  }

  bool Started() const { return started_; }
  DWORD ProcessId() const { return process_->Id(); }

  // Tells it to end; its exit code, the number of WM_NULL its main window
  // got, or -1 when it did not end.
  int Quit() {
    SetEvent(quit_);
    return process_->ExitCode(10000);
  }
  // Ends it at once, as a crash or the task manager does: its windows go
  // without handling another message.
  void Kill() { TerminateProcess(process_->Handle(), 3); }

 private:
  HANDLE ready_ = nullptr;
  HANDLE quit_ = nullptr;
  std::unique_ptr<ChildProcess> process_;
  bool started_ = false;
};

constexpr wchar_t kOtherMainCaption[] = L"AutoCAD 2016 - [Other.dwg]";
constexpr wchar_t kOtherTextCaption[] = L"AutoCAD テキスト ウィンドウ - Other.dwg";

TEST(Win32CadLinkTwoInstances, TakesTheFrontInstanceAndOnlyItsOwnTextWindow) {
  RegisterCadWindowClasses();
  CadMessageLog log;
  CadWindows cad = CreateCadWindows(kMainCaption, kTextCaption, kPrompt, kHistory, &log);
  HelperCad other(L"instance");
  ASSERT_TRUE(other.Started());
  HWND otherMain = FindWindowW(kMainClass, kOtherMainCaption);
  HWND otherText = FindWindowW(kTextClass, kOtherTextCaption);
  ASSERT_TRUE(InFront(cad.main, otherMain));
  ASSERT_TRUE(InFront(otherText, cad.text));

  Win32CadLink link;
  EXPECT_EQ(link.FindAcadWindow(), cad.main);
  EXPECT_EQ(link.FindAcadTextWindow(), cad.text);
  EXPECT_EQ(link.CommandLineText(), "コマンド: ");

  // With this one closed, the other instance is the CAD application, its
  // text window included.
  DestroyCadWindows(cad);
  EXPECT_EQ(link.FindAcadWindow(), otherMain);
  EXPECT_EQ(link.AcadProcessId, other.ProcessId());
  EXPECT_EQ(link.CommandLineText(), "別のプロセス: ");
  // The text crosses into the other process intact; it shows it in its
  // history.
  EXPECT_TRUE(link.SendAcadCommand("-INSERT C:\\図面\\家.dxf\r"));
  EXPECT_EQ(link.HistoryText(), "コマンド: -INSERT C:\\図面\\家.dxf\r");
  EXPECT_EQ(other.Quit(), 1);  // one WM_NULL
}

// A CAD application that takes no message is waited for as long as its
// window lives, the caller's windows painted all along: until the caller
// stops the wait, or the CAD application's process ends, which is said at
// once.
TEST(Win32CadLinkHung, AWaitLastsUntilStoppedOrTheCadApplicationEnds) {
  HelperCad hung(L"hung");
  ASSERT_TRUE(hung.Started());
  Win32CadLink link;
  int waits = 0;
  int over = 0;
  DWORD waited = 0;
  link.WhileWaiting = [&](DWORD ms) {
    ++waits;
    waited = ms;
    return ms < 1500;
  };
  link.WaitOver = [&] { ++over; };
  ASSERT_EQ(link.FindAcadWindow(), FindWindowW(kMainClass, kOtherMainCaption));

  EXPECT_FALSE(link.SendAcadCommand("LINE "));
  EXPECT_EQ(link.LastStatus(), CadStatus::Stopped);
  EXPECT_GE(waited, 1500u);
  EXPECT_GT(waits, 5);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(link.CommandLineText(), "");
  EXPECT_EQ(link.LastStatus(), CadStatus::Stopped);
  EXPECT_EQ(over, 2);

  // Never stopped: the wait ends when the process does, and says so.
  bool killed = false;
  link.WhileWaiting = [&](DWORD ms) {
    if (ms >= 1000 && !killed) {
      killed = true;
      hung.Kill();
    }
    return true;
  };
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(link.CommandLineText(), "");
  EXPECT_EQ(link.LastStatus(), CadStatus::NoCad);
  EXPECT_LT(GetTickCount64() - start, 8000u);
  EXPECT_EQ(over, 3);
  // The command that never got its turn was not taken.
  EXPECT_EQ(hung.Quit(), 3);
}

// A link bound to one CAD application reaches no other: not one started
// after it was closed, not one that came in front of it.
TEST(Win32CadLinkBound, ReachesOnlyTheBoundCadApplication) {
  RegisterCadWindowClasses();
  CadMessageLog log;
  CadWindows cad = CreateCadWindows(kMainCaption, kTextCaption, kPrompt, kHistory, &log);
  Win32CadLink link;
  ASSERT_TRUE(link.ActivateAcad());
  const AcadInstance first = link.FoundAcad();
  EXPECT_EQ(first.window, reinterpret_cast<std::uintptr_t>(cad.main));
  EXPECT_EQ(first.processId, GetCurrentProcessId());
  link.BindAcad(first);
  EXPECT_TRUE(link.SendAcadCommand("SELECT "));

  // Another CAD application in front of the bound one.
  HelperCad other(L"instance");
  ASSERT_TRUE(other.Started());
  SetWindowPos(FindWindowW(kMainClass, kOtherMainCaption), HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(link.SendAcadCommand("ID "));
  EXPECT_EQ(link.LastStatus(), CadStatus::OtherCad);
  EXPECT_EQ(link.CommandLineText(), "");
  EXPECT_EQ(link.LastStatus(), CadStatus::OtherCad);

  // The bound one closed: the other is the only one left.
  DestroyCadWindows(cad);
  EXPECT_FALSE(link.SendAcadCommand("ID "));
  EXPECT_EQ(link.LastStatus(), CadStatus::NoCad);
  EXPECT_FALSE(link.ActivateAcad());
  EXPECT_EQ(other.Quit(), 0);  // nothing reached it
  EXPECT_EQ(log.Count(WM_COPYDATA), 1);  // the bound one had the SELECT only
}

TEST(Win32Clock, GivesTheLocalDateAndTime) {
  Win32Clock clock;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const LocalTime now = clock.Now();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_s(&tm, &t);
    if (tm.tm_sec != now.second) continue;  // a second went by in between
    EXPECT_EQ(now.year, tm.tm_year + 1900);
    EXPECT_EQ(now.month, tm.tm_mon + 1);
    EXPECT_EQ(now.day, tm.tm_mday);
    EXPECT_EQ(now.hour, tm.tm_hour);
    EXPECT_EQ(now.minute, tm.tm_min);
    return;
  }
  ADD_FAILURE() << "the seconds never agreed";
}

}  // namespace
}  // namespace kavex
