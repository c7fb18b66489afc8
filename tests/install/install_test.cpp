// The installer as a user meets it, under Wine: installed silently under
// Program Files; kavex.exe started from there captures against the CAD
// application stand-in and keeps its settings and views in %APPDATA%\KAVEX
// and its files for the CAD application in %LOCALAPPDATA%\KAVEX; a restart
// shows the same picture; the silent uninstaller removes the program and
// leaves the user's data.
//
// Wine runs as root here, so Program Files can be written: kavex.exe is
// started with its switch for tests that counts its folder as not
// writable, which is what an installed copy finds on Windows.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "common/utf8_path.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_process.h"
#include "tools/cadstub/cad_session.h"
#include "tools/cadstub/sample_views.h"
#include "tools/cadstub/stub_protocol.h"
#include "ui/data_folders.h"
#include "win32/main_window.h"
#include "win32/program_info.h"
#include "win32/user_folders.h"

namespace kavex {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ReadFile;
using test::WaitFor;

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR p = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &p)) && p) folder = p;
  CoTaskMemFree(p);
  return folder;
}

// A string value of HKLM, 64-bit view; empty when missing.
std::wstring MachineString(const wchar_t* key, const wchar_t* name) {
  wchar_t buf[1024] = {};
  DWORD size = sizeof buf;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr,
                   buf, &size) != ERROR_SUCCESS) {
    return {};
  }
  return buf;
}
DWORD MachineNumber(const wchar_t* key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY, nullptr,
               &value, &size);
  return value;
}
bool MachineKeyExists(const wchar_t* key) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, &k) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(k);
  return true;
}

constexpr const wchar_t* kUninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVEX";

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.insert(PathToUtf8(it->path().filename()));
  }
  return names;
}

// The text in the CAD application's code page, as the LISP file holds it.
std::string Cp932(const std::string& utf8) {
  const std::wstring w = WideFromUtf8(utf8);
  const int n = WideCharToMultiByte(932, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(932, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    programFolder = KnownFolder(FOLDERID_ProgramFiles) / "KAVEX";
    settingsFolder = KnownFolder(FOLDERID_RoamingAppData) / "KAVEX";
    workFolder = KnownFolder(FOLDERID_LocalAppData) / "KAVEX";
    startMenu = KnownFolder(FOLDERID_CommonPrograms) / "KAVEX.lnk";
    desktop = KnownFolder(FOLDERID_PublicDesktop) / "KAVEX.lnk";
    ASSERT_FALSE(programFolder.empty() || settingsFolder.empty() || workFolder.empty());
    // What an earlier run in this prefix may have left.
    for (const fs::path& f : {programFolder, settingsFolder, workFolder}) {
      std::error_code ec;
      fs::remove_all(f, ec);
    }
  }
  void TearDown() override {
    kavex.reset();
    stub.reset();
  }

  // Runs a program of the installer to its end; its exit code.
  static int Run(const fs::path& exe, const std::wstring& args) {
    ChildProcess p(exe, args);
    EXPECT_TRUE(p.Started()) << "error " << p.StartError();
    return p.ExitCode(120000);
  }

  void StartStub() {
    stub = std::make_unique<ChildProcess>(fs::path(CADSTUB_EXE),
                                          L"--log \"" + logPath.wstring() + L"\"", dir.path());
    ASSERT_TRUE(stub->Started());
    ASSERT_TRUE(WaitFor([&] { return (stubMain = FindWindowW(kStubMainClass, nullptr)) != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return Log().find(kStubLogReady) != std::string::npos; }));
  }
  void StartKavex() {
    kavex = std::make_unique<ChildProcess>(programFolder / "kavex.exe",
                                           kReadOnlyExeFolderSwitch, dir.path());
    ASSERT_TRUE(kavex->Started());
    ASSERT_TRUE(WaitFor([&] {
      main = FindWindowW(MainWindow::kWindowClass, nullptr);
      return main && IsWindowVisible(main);
    }));
  }
  void CloseKavex() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex->WaitForExit(15000));
    kavex.reset();
  }

  std::string Log() const { return ReadFile(logPath); }
  // What the stand-in received, in order, as sent.
  std::vector<std::string> Received() const {
    std::vector<std::string> out;
    const std::string log = Log();
    const std::string recv = kStubLogReceived;
    for (std::size_t at = 0; at < log.size();) {
      const std::size_t end = log.find('\n', at);
      const std::string line = log.substr(at, end - at);
      if (line.rfind(recv, 0) == 0) out.push_back(UnescapeReceived(line.substr(recv.size())));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }
  std::size_t Count(const std::string& what) const {
    const std::string log = Log();
    std::size_t n = 0;
    for (std::size_t i = 0; (i = log.find(what, i)) != std::string::npos; i += what.size()) ++n;
    return n;
  }
  void Press(const std::wstring& text) {
    HWND b = test::FindChild(main, text);
    ASSERT_NE(b, nullptr);
    PostMessageW(b, BM_CLICK, 0, 0);
  }
  void UserDoes(const std::string& action) {
    const std::wstring w = WideFromUtf8(action);
    COPYDATASTRUCT cds{kStubUserAction, static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)),
                       const_cast<wchar_t*>(w.c_str())};
    SendMessageTimeoutW(stubMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                        200, nullptr);
  }
  // The text of the box of `caption` once it shows; OK pressed.
  std::string AnswerBox(const wchar_t* caption) {
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindWindowW(L"#32770", caption)) && IsWindowVisible(box); })) {
      ADD_FAILURE() << "no box " << Utf8FromWide(caption);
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

  // A view of the sample house ("right", "left", "plan") captured at
  // distance 0, as a user does it: its button, the selection and the base
  // point in the CAD application, OK to the distance.
  void Capture(const std::string& view) {
    std::string file, base;
    for (const SampleView& v : ReadSampleViews(fs::path(KAVEX_SOURCE_DIR) / "samples")) {
      if (v.view == view) {
        file = PathToUtf8(fs::absolute(fs::path(KAVEX_SOURCE_DIR) / "samples" / v.file));
        base = v.base;
      }
    }
    ASSERT_FALSE(file.empty());
    const std::string select = kStubLogReceived + std::string("SELECT ");
    const std::string id = kStubLogReceived + std::string("ID ");
    const std::size_t selects = Count(select);
    const std::size_t ids = Count(id);
    Press(view == "right" ? L"右立面" : view == "left" ? L"左立面" : L"平面／３Ｄ");
    ASSERT_TRUE(WaitFor([&] { return Count(select) > selects; }));
    UserDoes("select " + file + " 1,1,0");
    ASSERT_TRUE(WaitFor([&] { return Count(id) > ids; }));
    UserDoes("pick " + base + ",0");
    HWND form = nullptr;
    HWND ok = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      form = FindWindowW(nullptr, view == "plan" ? L"平面の高さ" : L"原点からの距離");
      ok = form ? test::FindChild(form, L"OK") : nullptr;
      return ok && IsWindowVisible(form);
    }));
    PostMessageW(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(form); }));
  }
  // Presses "CAD へ挿入": the file the CAD application was told to insert.
  fs::path Insert() {
    const std::size_t inserts = Count("-INSERT ");
    Press(L"CAD へ挿入");
    if (!WaitFor([&] { return Count("-INSERT ") > inserts; })) {
      ADD_FAILURE() << "no insert reached the CAD application";
      return {};
    }
    const std::string command = Received().back();
    const std::size_t at = command.find("-INSERT ") + 8;
    UserDoes("pick 0,0,0");
    return PathFromUtf8(command.substr(at, command.find('\r', at) - at));
  }

  const test::TempDir dir{"kavex インストール "};
  const fs::path logPath = dir.File("cadstub.log");
  fs::path programFolder, settingsFolder, workFolder, startMenu, desktop;
  std::unique_ptr<ChildProcess> stub, kavex;
  HWND stubMain = nullptr;
  HWND main = nullptr;
};

TEST_F(Installer, InstallRunRestartAndUninstallKeepingTheData) {
  // Insert files of earlier runs: the one older than a week goes at the
  // start; a newer one and a file of another name stay.
  fs::create_directories(workFolder);
  const auto file = [&](const char* name, int daysOld) {
    const fs::path p = workFolder / name;
    { std::ofstream(p) << "0\nEOF\n"; }
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::days(daysOld));
    return p;
  };
  const fs::path oldInsert = file("kavex_160101_120000.dxf", 10);
  const fs::path newInsert = file("kavex_160102_120000.dxf", 2);
  const fs::path notOurs = file("kavex_notes.dxf", 10);

  // --- The silent install ---
  ASSERT_EQ(Run(fs::path(KAVEX_SETUP_EXE), L"/S"), 0);
  EXPECT_EQ(FileNames(programFolder),
            (std::set<std::string>{"kavex.exe", "kavex.lsp", "uninstall.exe"}));
  EXPECT_TRUE(ReadFile(programFolder / "kavex.exe") == ReadFile(fs::path(KAVEX_EXE)))
      << "the installed kavex.exe is not the one built";
  EXPECT_TRUE(fs::exists(startMenu));
  EXPECT_TRUE(fs::exists(desktop));
  EXPECT_EQ(MachineString(kUninstallKey, L"DisplayName"), L"KAVEX");
  EXPECT_EQ(MachineString(kUninstallKey, L"DisplayVersion"), WideFromUtf8(KAVEX_PROJECT_VERSION));
  EXPECT_FALSE(MachineString(kUninstallKey, L"Publisher").empty());
  EXPECT_EQ(MachineString(kUninstallKey, L"DisplayIcon"),
            (programFolder / "kavex.exe").wstring() + L",0");
  EXPECT_EQ(MachineString(kUninstallKey, L"UninstallString"),
            L"\"" + (programFolder / "uninstall.exe").wstring() + L"\"");
  // In KB: the program is about 2 MB.
  EXPECT_GT(MachineNumber(kUninstallKey, L"EstimatedSize"), 1000u);
  EXPECT_EQ(MachineString(L"Software\\KAVEX", L"InstallDir"), programFolder.wstring());
  // The LISP file as the CAD application reads it: Shift_JIS, CR LF.
  const std::string lisp = ReadFile(programFolder / "kavex.lsp");
  EXPECT_NE(lisp.find("(defun c:KAVEX"), std::string::npos);
  EXPECT_NE(lisp.find(Cp932("kavex.exe が見つかりません。")), std::string::npos);
  EXPECT_NE(lisp.find("startapp"), std::string::npos);
  EXPECT_EQ(lisp.find("\n"), lisp.find("\r\n") + 1);

  // --- Started from Program Files: a capture, an insert, the close ---
  StartStub();
  StartKavex();
  EXPECT_EQ(FileNames(workFolder), (std::set<std::string>{"kavex_160102_120000.dxf", "kavex_notes.dxf"}))
      << "only the insert file older than a week is removed";
  // "バージョン情報" of the preview's menu.
  PostMessageW(main, WM_COMMAND, MainWindow::kAboutCommand, 0);
  EXPECT_EQ(AnswerBox(L"バージョン情報"), AboutText());

  Capture("plan");
  const std::string exportPath = PathToUtf8(workFolder / "kavex.dxf");
  const std::vector<std::string> received = Received();
  EXPECT_NE(std::find(received.begin(), received.end(),
                      "DXFOUT " + exportPath + "\rO P \rV 2000 16\r"),
            received.end())
      << Log();
  const fs::path first = Insert();
  EXPECT_EQ(first.parent_path(), workFolder);
  const std::string picture = ReadFile(first);
  EXPECT_FALSE(picture.empty());
  CloseKavex();
  EXPECT_TRUE(fs::exists(settingsFolder / "kavex.ini"));
  EXPECT_TRUE(fs::exists(settingsFolder / "kavex.views.dxf"));
  EXPECT_NE(ReadFile(settingsFolder / "kavex.ini").find("[Camera]"), std::string::npos);
  EXPECT_EQ(FileNames(programFolder),
            (std::set<std::string>{"kavex.exe", "kavex.lsp", "uninstall.exe"}))
      << "nothing is written beside the installed program";

  // --- A restart shows the same picture: the same insert ---
  Sleep(1000);  // a new time stamp for the next insert file
  StartKavex();
  const fs::path second = Insert();
  EXPECT_NE(second, first);
  EXPECT_EQ(second.parent_path(), workFolder);
  EXPECT_EQ(ReadFile(second), picture);
  CloseKavex();

  // --- The silent uninstall: the program goes, the user's data stays ---
  ASSERT_EQ(Run(programFolder / "uninstall.exe", L"/S"), 0);
  // The uninstaller goes on from a copy of itself in the temp folder.
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(programFolder); }, 60000))
      << "left: " << ::testing::PrintToString(FileNames(programFolder));
  EXPECT_FALSE(fs::exists(startMenu));
  EXPECT_FALSE(fs::exists(desktop));
  EXPECT_FALSE(MachineKeyExists(kUninstallKey));
  EXPECT_FALSE(MachineKeyExists(L"Software\\KAVEX"));
  EXPECT_TRUE(fs::exists(settingsFolder / "kavex.ini"));
  EXPECT_TRUE(fs::exists(settingsFolder / "kavex.views.dxf"));
  // The files handed to the CAD application go; a file of another name
  // stays, and the folder with it.
  EXPECT_EQ(FileNames(workFolder), (std::set<std::string>{"kavex_notes.dxf"}));
}

// A top-level dialog whose caption holds `part`, shown; null when none.
HWND DialogWithCaption(const std::wstring& part) {
  for (HWND w : test::TopLevelWindows()) {
    wchar_t cls[64] = {};
    wchar_t caption[256] = {};
    GetClassNameW(w, cls, 64);
    GetWindowTextW(w, caption, 256);
    if (std::wstring(cls) == L"#32770" && std::wstring(caption).find(part) != std::wstring::npos &&
        IsWindowVisible(w)) {
      return w;
    }
  }
  return nullptr;
}

// The uninstaller as a user runs it, ticking the box of the settings and
// views: they go with the program.
TEST_F(Installer, TheTickedBoxRemovesTheSettingsAndViewsToo) {
  ASSERT_EQ(Run(fs::path(KAVEX_SETUP_EXE), L"/S"), 0);
  fs::create_directories(settingsFolder);
  { std::ofstream(settingsFolder / "kavex.ini") << "[Camera]\r\n"; }
  { std::ofstream(settingsFolder / "kavex.views.dxf") << "999\r\nKAVEX\r\n"; }

  // It goes on from a copy of itself: its pages are found by their caption.
  ASSERT_EQ(Run(programFolder / "uninstall.exe", L""), 0);
  HWND wizard = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (wizard = DialogWithCaption(L"KAVEX")) != nullptr; }));
  const auto next = [&] {
    HWND button = GetDlgItem(wizard, 1);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != FALSE; }));
    PostMessageW(button, BM_CLICK, 0, 0);
  };
  next();  // the confirmation: on to the components
  HWND tree = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (const test::ChildWindow& c : test::ChildWindows(wizard)) {
      if (c.cls == L"SysTreeView32" && IsWindowVisible(c.hwnd)) tree = c.hwnd;
    }
    return tree != nullptr;
  }));
  // The one box the user sees, unticked; the space bar ticks it.
  const auto item = reinterpret_cast<LPARAM>(
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
  ASSERT_NE(item, 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item), 0) << "more than one box";
  const auto state = [&] {
    return SendMessageW(tree, TVM_GETITEMSTATE, item, TVIS_STATEIMAGEMASK) >> 12;
  };
  const LRESULT unticked = state();
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item);
  PostMessageW(tree, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(tree, WM_KEYUP, VK_SPACE, 0);
  ASSERT_TRUE(WaitFor([&] { return state() != unticked; }));
  next();  // uninstall
  // Done: the last page's button closes it.
  ASSERT_TRUE(WaitFor([&] { return !fs::exists(programFolder / "kavex.exe"); }, 60000));
  ASSERT_TRUE(WaitFor([&] {
    wchar_t text[64] = {};
    GetWindowTextW(GetDlgItem(wizard, 1), text, 64);
    return IsWindowEnabled(GetDlgItem(wizard, 1)) && std::wstring(text).find(L"閉じる") == 0;
  }, 60000));
  next();
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(wizard); }));

  EXPECT_TRUE(WaitFor([&] { return !fs::exists(programFolder); }, 30000));
  EXPECT_FALSE(fs::exists(settingsFolder));
  EXPECT_FALSE(MachineKeyExists(kUninstallKey));
}

// Not a check: the scene of docs/installed-window.png, run by
// scripts/screenshot-installed.sh. The installed kavex.exe, its icon on the
// caption, after the three captures; the window's rectangle goes to the
// file named by KAVEX_SCREENSHOT_MARKER.
TEST_F(Installer, DISABLED_InstalledWindowScene) {
  ASSERT_EQ(Run(fs::path(KAVEX_SETUP_EXE), L"/S"), 0);
  StartStub();
  StartKavex();
  for (const char* view : {"right", "left", "plan"}) Capture(view);
  SetForegroundWindow(main);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  Sleep(2000);
  RECT r;
  GetWindowRect(main, &r);
  if (const char* marker = std::getenv("KAVEX_SCREENSHOT_MARKER")) {
    std::ofstream(marker) << r.left << " " << r.top << " " << (r.right - r.left) << " "
                          << (r.bottom - r.top) << "\n";
  }
  Sleep(15000);
}

}  // namespace
}  // namespace kavex
