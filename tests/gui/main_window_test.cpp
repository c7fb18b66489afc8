// kavex.exe as a user starts it: the main window's layout and texts, a few
// clicks, and the settings file it leaves behind. Runs under Wine with a
// display; the program runs from a folder named with Japanese characters
// and a blank.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_process.h"
#include "ui/views_file.h"
#include "win32/input_form.h"
#include "win32/main_window.h"

namespace {

namespace fs = std::filesystem;

using kavex::MainWindow;
using kavex::test::ChildProcess;
using kavex::test::ChildWindow;
using kavex::test::ChildWindows;
using kavex::test::TextOf;
using kavex::test::WaitFor;

const ChildWindow* Find(const std::vector<ChildWindow>& children, const std::wstring& text, int x,
                        int y) {
  for (const ChildWindow& c : children) {
    if (c.text == text && c.rect.left == x && c.rect.top == y) return &c;
  }
  return nullptr;
}

using kavex::test::ReadFile;

// kavex.exe started from its own folder.
class KavexProcess : public ChildProcess {
 public:
  explicit KavexProcess(const fs::path& exe) : ChildProcess(exe, L"", exe.parent_path()) {}
  HWND WaitForWindow() {
    HWND w = nullptr;
    const bool shown = WaitFor([&] {
      w = FindWindowW(MainWindow::kWindowClass, MainWindow::kCaption);
      return w && IsWindowVisible(w);
    });
    return shown ? w : nullptr;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = dir / "kavex.exe";
    fs::copy_file(fs::path(KAVEX_EXE), exe);
  }
  // A folder with Japanese letters and a blank in its name.
  const kavex::test::TempDir tempDir{"カベックス テスト "};
  const fs::path& dir = tempDir.path();
  fs::path exe;
};

TEST_F(MainWindowTest, LayoutClicksAndSettings) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr) << "the main window did not appear";

  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 540);
  EXPECT_EQ(client.bottom, 417);
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);

  const std::vector<ChildWindow> children = ChildWindows(main);
  const struct {
    const wchar_t* text;
    int x, y, w, h;
  } expected[] = {
      // The view settings' row moves right where a caption in this font
      // needs the room; the swing edit is wide enough for "-90".
      {L"45", 33, 10, 26, 21},          {L"0", 148, 10, 26, 21},
      {L"200", 223, 10, 44, 21},        {L"投影図", 272, 12, 57, 17},
      {L"パン", 8, 13, -1, -1},         {L"スイング", 99, 13, -1, -1},
      {L"尺度", 198, 13, -1, -1},       {L"左立面", 6, 361, 70, 25},
      {L"表示", 6, 393, 44, 17},        {L"消", 51, 388, 25, 21},
      {L"平面／３Ｄ", 81, 361, 70, 25}, {L"表示", 82, 392, 44, 17},
      {L"消", 126, 388, 25, 21},        {L"右立面", 156, 361, 70, 25},
      {L"表示", 156, 392, 44, 17},      {L"消", 201, 388, 25, 22},
      {L"CAD へ挿入", 240, 361, 82, 49},
  };
  for (const auto& e : expected) {
    const ChildWindow* c = Find(children, e.text, e.x, e.y);
    ASSERT_NE(c, nullptr) << "no control with this text at " << e.x << "," << e.y;
    if (e.w > 0) {
      EXPECT_EQ(c->rect.right - c->rect.left, e.w) << e.x << "," << e.y;
      EXPECT_EQ(c->rect.bottom - c->rect.top, e.h) << e.x << "," << e.y;
    }
  }
  int images = 0;
  for (const ChildWindow& c : children) {
    if (c.cls != MainWindow::kImageClass) continue;
    ++images;
    const int w = c.rect.right - c.rect.left;
    const int h = c.rect.bottom - c.rect.top;
    EXPECT_TRUE((c.rect.left == 8 && c.rect.top == 47 && w == 324 && h == 305) ||
                (c.rect.left == 338 && c.rect.top == 8 && w == 200 && h == 200) ||
                (c.rect.left == 338 && c.rect.top == 214 && w == 200 && h == 200));
  }
  EXPECT_EQ(images, 3);
  const ChildWindow* edit5 = Find(children, L"0", 148, 10);
  ASSERT_NE(edit5, nullptr);
  EXPECT_TRUE(GetWindowLongW(edit5->hwnd, GWL_STYLE) & ES_RIGHT);

  // A "消" button on an empty view, then "投影図": the swing becomes -15.
  SendMessageW(Find(children, L"消", 201, 388)->hwnd, BM_CLICK, 0, 0);
  SendMessageW(Find(children, L"投影図", 272, 12)->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(Find(children, L"投影図", 272, 12)->hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(TextOf(edit5->hwnd), L"-15");

  RECT frame;
  GetWindowRect(main, &frame);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));

  const std::string ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("[Form]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Left=" + std::to_string(frame.left)), std::string::npos) << ini;
  EXPECT_NE(ini.find("Top=" + std::to_string(frame.top)), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Image23]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Scale=200"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[CheckBox]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Toei=1"), std::string::npos) << ini;
  EXPECT_LT(ini.find("[Form]"), ini.find("[Image23]"));
  EXPECT_LT(ini.find("[Image23]"), ini.find("[CheckBox]"));

  // The next start restores the position and the projection.
  KavexProcess again(exe);
  HWND second = again.WaitForWindow();
  ASSERT_NE(second, nullptr);
  RECT frame2;
  GetWindowRect(second, &frame2);
  EXPECT_EQ(frame2.left, frame.left);
  EXPECT_EQ(frame2.top, frame.top);
  PostMessageW(second, WM_CLOSE, 0, 0);
  EXPECT_TRUE(again.WaitForExit(10000));
}

// The thread's keyboard focus in the program that shows `window`.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// The mouse on each image reaches that image's view, each case in a program
// of its own: a drag on the top view (Image2) with any button moves the
// camera and turns the pan (Edit4) toward the origin, until it leaves the
// image; a left click, pressed and released on a camera view, puts the
// focus in that view's edit; the preview (Image1) takes no mouse input.
TEST_F(MainWindowTest, TheMouseOnEachImageReachesItsOwnView) {
  enum Focus { kUnchanged, kPan, kSwing };
  const struct {
    const char* name;
    POINT image;  // the image's top-left corner in the client area
    UINT down, up;
    POINT from, to;    // in the image: pressed, then moved to and released
    const wchar_t* pan;  // Edit4 afterwards; the camera starts at (25, 175)
    Focus focus;
  } cases[] = {
      {"left drag on the top view", {338, 8}, WM_LBUTTONDOWN, WM_LBUTTONUP, {25, 175}, {100, 150},
       L"63", kPan},
      {"right drag on the top view", {338, 8}, WM_RBUTTONDOWN, WM_RBUTTONUP, {25, 175}, {100, 150},
       L"63", kUnchanged},
      {"left drag off the top view", {338, 8}, WM_LBUTTONDOWN, WM_LBUTTONUP, {25, 175}, {250, 150},
       L"45", kUnchanged},
      {"left click on the side view", {338, 214}, WM_LBUTTONDOWN, WM_LBUTTONUP, {100, 100},
       {100, 100}, L"45", kSwing},
      {"left drag on the preview", {8, 47}, WM_LBUTTONDOWN, WM_LBUTTONUP, {25, 175}, {100, 150},
       L"45", kUnchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from the first start: the drag of the case before is kept
    // as soon as it ends.
    fs::remove(dir / "kavex.ini");
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started());
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    const std::vector<ChildWindow> children = ChildWindows(main);
    HWND image = nullptr;
    for (const ChildWindow& w : children) {
      if (w.cls == MainWindow::kImageClass && w.rect.left == c.image.x && w.rect.top == c.image.y) {
        image = w.hwnd;
      }
    }
    ASSERT_NE(image, nullptr);
    const ChildWindow* pan = Find(children, L"45", 33, 10);
    const ChildWindow* swing = Find(children, L"0", 148, 10);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(swing, nullptr);
    const HWND focusBefore = FocusOf(main);

    const WPARAM held = c.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
    SendMessageW(image, c.down, held, MAKELPARAM(c.from.x, c.from.y));
    SendMessageW(image, WM_MOUSEMOVE, held, MAKELPARAM(c.to.x, c.to.y));
    SendMessageW(image, c.up, 0, MAKELPARAM(c.to.x, c.to.y));

    EXPECT_EQ(TextOf(pan->hwnd), c.pan);
    const HWND focus = c.focus == kPan ? pan->hwnd : c.focus == kSwing ? swing->hwnd : focusBefore;
    EXPECT_EQ(FocusOf(main), focus);
  }
}

// The preview's menu, "隠線を消す": a right click on the preview opens it;
// choosing its item with Enter turns the hiding on, which the settings file
// keeps; on the next start the same choice turns it off again. (The menu's
// items, owned by the program, cannot be read from here under Wine: the
// window tests read them in their own process.)
TEST_F(MainWindowTest, ThePreviewMenuHidesLinesAndIsRemembered) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "second start" : "first start");
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started());
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    HWND preview = nullptr;
    for (const ChildWindow& w : ChildWindows(main)) {
      if (w.cls == MainWindow::kImageClass && w.rect.left == 8 && w.rect.top == 47) preview = w.hwnd;
    }
    ASSERT_NE(preview, nullptr);

    // The menu runs its own message loop in the program: posted, not sent.
    // Opened by a right click, then by the keyboard's menu key (what a
    // control without a menu of its own hands on to the window).
    if (!second) {
      PostMessageW(preview, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
      PostMessageW(preview, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    } else {
      PostMessageW(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main), -1);
    }
    HWND popup = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      popup = FindWindowW(L"#32768", nullptr);
      return popup != nullptr && IsWindowVisible(popup);
    })) << "no menu";
    // Chosen with the keyboard, as a user may: the first item highlighted,
    // then Enter; the menu closes and sends its command.
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(popup); })) << "the menu stayed open";

    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex.WaitForExit(10000));
    const std::string ini = ReadFile(dir / "kavex.ini");
    EXPECT_NE(ini.find(second ? "HideLines=0\r\n" : "HideLines=1\r\n"), std::string::npos) << ini;
  }
}

// Closed while minimised (from the task bar, say), the window keeps the
// place it is restored to and opens there the next time; a kept place off
// every monitor, such as the parking place of a minimised window, opens
// centred on the screen.
TEST_F(MainWindowTest, ClosedWhileMinimisedItOpensWhereItWas) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  // Not where it opened, so that the file cannot hold the place by chance.
  SetWindowPos(main, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT frame;
  GetWindowRect(main, &frame);
  ASSERT_EQ(frame.left, 120);
  ASSERT_EQ(frame.top, 90);
  SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));
  const std::string ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("Left=120\r\nTop=90\r\n"), std::string::npos) << ini;

  const auto opensAt = [&](POINT expected) {
    KavexProcess again(exe);
    HWND w = again.WaitForWindow();
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, expected.x);
    EXPECT_EQ(r.top, expected.y);
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(again.WaitForExit(10000));
  };
  opensAt(POINT{120, 90});

  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.ini", "[Form]\r\nLeft=-32000\r\nTop=-32000\r\n"));
  const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
  opensAt(POINT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                (GetSystemMetrics(SM_CYSCREEN) - height) / 2});
}

// The edit of `children` that shows `text`, or null.
HWND EditShowing(const std::vector<ChildWindow>& children, const std::wstring& text) {
  for (const ChildWindow& c : children) {
    const bool edit = CompareStringOrdinal(c.cls.c_str(), -1, L"Edit", -1, TRUE) == CSTR_EQUAL;
    if (edit && c.text == text) {
      return c.hwnd;
    }
  }
  return nullptr;
}

// Numbers typed on a Japanese keyboard apply when their edit loses the
// focus: the pan and the scale are taken in plain digits, and the scale
// the file gets is the typed one. A stored scale with decimals, shown
// rounded, comes back unchanged.
TEST_F(MainWindowTest, TypedNumbersApplyWhenTheEditIsLeft) {
  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.ini", "[Image23]\r\nScale=200.4\r\n"));
  {
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started());
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(EditShowing(ChildWindows(main), L"200"), nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex.WaitForExit(10000));
    const std::string ini = ReadFile(dir / "kavex.ini");
    EXPECT_NE(ini.find("Scale=200.4\r\n"), std::string::npos) << ini;
  }

  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  const std::vector<ChildWindow> children = ChildWindows(main);
  HWND pan = EditShowing(children, L"45");
  HWND scale = EditShowing(children, L"200");
  ASSERT_NE(pan, nullptr);
  ASSERT_NE(scale, nullptr);
  // What the edit tells its window when the user leaves it.
  const auto leave = [&](HWND edit) {
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(edit));
  };
  SetWindowTextW(pan, L"３０");
  leave(pan);
  EXPECT_EQ(TextOf(pan), L"30");
  SetWindowTextW(scale, L"１，０００");
  leave(scale);
  EXPECT_EQ(TextOf(scale), L"1000");

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));
  const std::string ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("Scale=1000\r\n"), std::string::npos) << ini;
}

// Windows ends the session with the program open: the settings and the
// views are written then, though no WM_DESTROY follows.
TEST_F(MainWindowTest, TheSettingsAreWrittenWhenTheSessionEnds) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  const ChildWindow* projection = Find(ChildWindows(main), L"投影図", 272, 12);
  ASSERT_NE(projection, nullptr);
  SendMessageW(projection->hwnd, BM_CLICK, 0, 0);
  // Kept at once; gone again, to be written at the session's end.
  EXPECT_NE(ReadFile(dir / "kavex.ini").find("Toei=1"), std::string::npos);
  fs::remove(dir / "kavex.ini");

  EXPECT_NE(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  const std::string ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("Toei=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Camera]"), std::string::npos) << ini;
  // The views too, as at a close.
  EXPECT_EQ(ReadFile(dir / "kavex.views.dxf"), kavex::ViewsFileBytes({}));
  EXPECT_TRUE(IsWindow(main));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(kavex.WaitForExit(10000));
}

// The pixels of a window as the screen shows them, once they have stopped
// changing (the program paints after it shows the window); empty when they
// cannot be read.
std::vector<COLORREF> ScreenPixels(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const auto grab = [&] {
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY)) {
      pixels.reserve(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(memory, x, y));
      }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
  };
  std::vector<COLORREF> last = grab();
  WaitFor([&] {
    Sleep(200);
    std::vector<COLORREF> now = grab();
    const bool same = now == last;
    last = std::move(now);
    return same;
  });
  return last;
}

// The image window at (x, y) in the main window's client area.
HWND ImageAt(HWND main, int x, int y) {
  for (const ChildWindow& c : ChildWindows(main)) {
    if (c.cls == MainWindow::kImageClass && c.rect.left == x && c.rect.top == y) return c.hwnd;
  }
  return nullptr;
}

// The pixels of the preview and of both camera diagrams on the screen (not
// of the rest of the window, where a caret blinks).
std::vector<COLORREF> Pictures(HWND main) {
  std::vector<COLORREF> all;
  for (const POINT at : {POINT{8, 47}, POINT{338, 8}, POINT{338, 214}}) {
    HWND image = ImageAt(main, at.x, at.y);
    if (!image) return {};
    const std::vector<COLORREF> pixels = ScreenPixels(image);
    all.insert(all.end(), pixels.begin(), pixels.end());
  }
  return all;
}

// A small house as the views file holds it: four walls, a ridge, the plan.
std::string HouseViews() {
  using kavex::MenLeft;
  using kavex::MenPlan;
  using kavex::MenRight;
  using kavex::Tacline;
  const kavex::LineSet right = {Tacline{{0, 0, 0}, {8000, 0, 0}, MenRight},
                                Tacline{{8000, 0, 0}, {8000, 0, 2500}, MenRight},
                                Tacline{{0, 0, 2500}, {4000, 0, 4000.000000000001}, MenRight},
                                Tacline{{4000, 0, 4000.000000000001}, {8000, 0, 2500}, MenRight}};
  const kavex::LineSet left = {Tacline{{0, 0, 0}, {0, 6000, 0}, MenLeft},
                               Tacline{{0, 6000, 0}, {0, 6000, 2500}, MenLeft},
                               Tacline{{0, 0, 2500}, {0, 6000, 2500}, MenLeft}};
  const kavex::LineSet plan = {Tacline{{0, 0, 0}, {8000, 6000, 0}, MenPlan},
                               Tacline{{0.1, 6000, 0}, {8000, 0.2, 0}, MenPlan}};
  return kavex::ViewsFileBytes(
      {kavex::View{right, kavex::cadpt{10000, 20000, 0}}, kavex::View{left}, kavex::View{plan}});
}

// The views kept from the last run come back with the camera: closed and
// started again, the window shows the same picture, and writes the same
// views and the same camera when it closes again.
TEST_F(MainWindowTest, ARestartShowsTheSamePicture) {
  const std::string house = HouseViews();
  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.views.dxf", house));
  std::vector<COLORREF> before;
  std::string ini;
  {
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started());
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    // The camera dragged in the top view and in the side view.
    HWND top = ImageAt(main, 338, 8);
    HWND side = ImageAt(main, 338, 214);
    ASSERT_TRUE(top && side);
    SendMessageW(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(57, 141));
    SendMessageW(top, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(57, 141));
    SendMessageW(top, WM_LBUTTONUP, 0, MAKELPARAM(57, 141));
    SendMessageW(side, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(57, 111));
    SendMessageW(side, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(57, 111));
    SendMessageW(side, WM_LBUTTONUP, 0, MAKELPARAM(57, 111));
    SetForegroundWindow(main);
    before = Pictures(main);
    // The house in the preview's aqua (its first 324 x 305 pixels).
    const auto aqua = std::count(before.begin(), before.begin() + std::min<std::size_t>(before.size(), 324 * 305),
                                 RGB(0, 255, 255));
    EXPECT_GT(aqua, 100) << "the preview shows no house";
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex.WaitForExit(10000));
  }
  EXPECT_TRUE(ReadFile(dir / "kavex.views.dxf") == house);
  ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("[Camera]\r\nX=-18600\r\nY=-18200\r\nZ=7800\r\nPan=44\r\nSwing=0\r\n"),
            std::string::npos)
      << ini;
  EXPECT_FALSE(fs::exists(dir / "kavex.views.dxf.new"));

  KavexProcess again(exe);
  ASSERT_TRUE(again.Started());
  HWND main = again.WaitForWindow();
  ASSERT_NE(main, nullptr);
  SetForegroundWindow(main);
  const std::vector<COLORREF> after = Pictures(main);
  ASSERT_EQ(after.size(), before.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < after.size(); ++i) differ += after[i] != before[i];
  EXPECT_EQ(differ, 0u) << "pixels of the pictures that differ after the restart";
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(again.WaitForExit(10000));
  EXPECT_TRUE(ReadFile(dir / "kavex.views.dxf") == house);
  EXPECT_EQ(ReadFile(dir / "kavex.ini"), ini);

  // Without the views the same camera shows another picture: the pixels
  // compared above are those of the views.
  fs::remove(dir / "kavex.views.dxf");
  KavexProcess empty(exe);
  HWND third = empty.WaitForWindow();
  ASSERT_NE(third, nullptr);
  SetForegroundWindow(third);
  EXPECT_NE(Pictures(third), before);
  PostMessageW(third, WM_CLOSE, 0, 0);
  ASSERT_TRUE(empty.WaitForExit(10000));
}

// Answers kavex.exe's input form with this caption, or cancels it; the
// question's text (its static control).
std::wstring AnswerInputForm(const wchar_t* caption, const wchar_t* answer) {
  HWND form = nullptr, edit = nullptr, button = nullptr;
  if (!WaitFor([&] {
        form = FindWindowW(kavex::TForm4::kWindowClass, caption);
        edit = form ? kavex::test::FindEdit(form) : nullptr;
        button = form ? kavex::test::FindChild(form, answer ? L"OK" : L"キャンセル") : nullptr;
        return edit && button && IsWindowVisible(form);
      })) {
    ADD_FAILURE() << "no input form";
    return {};
  }
  std::wstring question;
  for (const ChildWindow& c : ChildWindows(form)) {
    if (_wcsicmp(c.cls.c_str(), L"static") == 0) question += c.text;
  }
  if (answer) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer));
  PostMessageW(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(form); }));
  return question;
}

// A double click as the mouse makes it: press, release, the double click in
// place of the second press, release.
void DoubleClick(HWND image, int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(image, WM_LBUTTONUP, 0, at);
  PostMessageW(image, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(image, WM_LBUTTONUP, 0, at);
}

// A double click on the top view asks for the camera's x and y, one on the
// side view for its height; the pan turns toward the origin, and the camera
// is where it was typed. A point right of the origin is refused.
TEST_F(MainWindowTest, ADoubleClickPlacesTheCameraByNumber) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  HWND top = ImageAt(main, 338, 8);
  HWND side = ImageAt(main, 338, 214);
  ASSERT_TRUE(top && side);
  HWND pan = EditShowing(ChildWindows(main), L"45");
  ASSERT_NE(pan, nullptr);

  DoubleClick(top, 100, 100);
  EXPECT_EQ(AnswerInputForm(L"カメラの位置", L"-12345"), L"カメラの X 座標(マイナス)を入力:");
  EXPECT_EQ(AnswerInputForm(L"カメラの位置", L"－６，７８９"), L"カメラの Y 座標(マイナス)を入力:");
  EXPECT_TRUE(WaitFor([&] { return TextOf(pan) == L"29"; })) << kavex::Utf8FromWide(TextOf(pan));
  DoubleClick(side, 30, 30);
  EXPECT_EQ(AnswerInputForm(L"カメラの高さ", L"2345"), L"カメラの高さ(Z 座標)を入力:");

  // Refused: the message with the range, the question again with the
  // answer in it; cancelled, the camera stays.
  DoubleClick(top, 20, 20);
  AnswerInputForm(L"カメラの位置", L"100");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindWindowW(L"#32770", L"KAVEX")) && IsWindowVisible(box); }));
  std::wstring text;
  for (const ChildWindow& c : ChildWindows(box)) {
    if (_wcsicmp(c.cls.c_str(), L"static") == 0) text += c.text;
  }
  EXPECT_NE(text.find(L"「100」には置けません。"), std::wstring::npos) << kavex::Utf8FromWide(text);
  EXPECT_NE(text.find(L"-1000000000 から -1 まで"), std::wstring::npos) << kavex::Utf8FromWide(text);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_EQ(AnswerInputForm(L"カメラの位置", nullptr), L"カメラの X 座標(マイナス)を入力:");
  EXPECT_EQ(TextOf(pan), L"29");

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));
  const std::string ini = ReadFile(dir / "kavex.ini");
  EXPECT_NE(ini.find("[Camera]\r\nX=-12345\r\nY=-6789\r\nZ=2345\r\nPan=29\r\n"), std::string::npos)
      << ini;
}

// The screen scale the prefix's programs start with (Wine reads it when a
// program starts), set for one test and put back after it.
class ScreenDpi {
 public:
  explicit ScreenDpi(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof old_;
    had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
  }
  ~ScreenDpi() {
    if (had_) {
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                     sizeof old_);
    } else {
      RegDeleteValueW(key_, L"LogPixels");
    }
    RegCloseKey(key_);
  }
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 96;
  bool had_ = false;
};

std::wstring Describe(const ChildWindow& c) {
  return c.cls + L" \"" + c.text + L"\" " + std::to_wstring(c.rect.left) + L"," +
         std::to_wstring(c.rect.top) + L"-" + std::to_wstring(c.rect.right) + L"," +
         std::to_wstring(c.rect.bottom);
}

// The whole window at `dpi`: its client area, and every control inside it,
// none covering another (a caption under an edit, an edit over its
// neighbour's number), the group boxes' frames holding their controls and
// the pictures shown at the scaled size.
void ExpectLaidOutAt(HWND main, int dpi) {
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, MulDiv(MainWindow::kClientWidth, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(MainWindow::kClientHeight, dpi, 96));

  std::vector<ChildWindow> controls;
  std::vector<ChildWindow> groups;
  for (const ChildWindow& c : ChildWindows(main)) {
    const bool group = c.cls == L"Button" &&
                       (GetWindowLongW(c.hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    (group ? groups : controls).push_back(c);
  }
  ASSERT_EQ(groups.size(), 2u);
  std::wstring all;
  for (const ChildWindow& c : controls) all += Describe(c) + L"\n";
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const RECT& a = controls[i].rect;
    EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
        << kavex::Utf8FromWide(Describe(controls[i]));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      RECT both;
      EXPECT_FALSE(IntersectRect(&both, &a, &controls[j].rect))
          << kavex::Utf8FromWide(Describe(controls[i]) + L" and " + Describe(controls[j]) +
                                 L"\nall:\n" + all);
    }
    // Each control other than a picture lies inside one group box, and
    // no group box reaches into a picture.
    RECT inside;
    int holders = 0;
    for (const ChildWindow& g : groups) {
      if (IntersectRect(&inside, &a, &g.rect) && EqualRect(&inside, &a)) ++holders;
      if (controls[i].cls == MainWindow::kImageClass) {
        EXPECT_FALSE(IntersectRect(&inside, &a, &g.rect))
            << kavex::Utf8FromWide(Describe(g) + L" over " + Describe(controls[i]));
      }
    }
    if (controls[i].cls != MainWindow::kImageClass) {
      EXPECT_EQ(holders, 1) << kavex::Utf8FromWide(Describe(controls[i]));
    } else {
      EXPECT_EQ(a.right - a.left == MulDiv(324, dpi, 96) ||
                    a.right - a.left == MulDiv(200, dpi, 96),
                true)
          << kavex::Utf8FromWide(Describe(controls[i]));
    }
  }
}

// The edits holding their widest whole values (the pan 359, the swing -90,
// the largest scale): each shows the whole number, its first digit not
// scrolled out on the left and its last inside the right margin.
void ExpectWholeNumbersIn(HWND main) {
  std::vector<ChildWindow> edits;
  for (const ChildWindow& c : ChildWindows(main)) {
    if (_wcsicmp(c.cls.c_str(), L"edit") == 0) edits.push_back(c);
  }
  ASSERT_EQ(edits.size(), 3u);
  std::sort(edits.begin(), edits.end(),
            [](const ChildWindow& a, const ChildWindow& b) { return a.rect.left < b.rect.left; });
  const wchar_t* widest[] = {L"359", L"-90", L"999999"};  // pan, swing, scale
  for (std::size_t i = 0; i < 3; ++i) {
    const HWND e = edits[i].hwnd;
    const std::wstring before = TextOf(e);
    SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(widest[i]));
    const int n = static_cast<int>(wcslen(widest[i]));
    const auto x = [&](int at) {
      return static_cast<short>(LOWORD(SendMessageW(e, EM_POSFROMCHAR, at, 0)));
    };
    RECT client;
    GetClientRect(e, &client);
    const int rightMargin = HIWORD(SendMessageW(e, EM_GETMARGINS, 0, 0));
    const int digit = x(n - 1) - x(n - 2);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << kavex::Utf8FromWide(widest[i]);
    EXPECT_GE(x(0), 0) << kavex::Utf8FromWide(widest[i]);
    EXPECT_LE(x(n - 1) + digit, client.right - rightMargin)
        << kavex::Utf8FromWide(widest[i]) << " in " << client.right;
    SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()));
  }
}

// At 100, 125, 150 and 200 % the whole window scales, and its edits show
// their widest numbers whole.
TEST_F(MainWindowTest, NoTwoControlsOverlapAtEachScreenScale) {
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const ScreenDpi scale(static_cast<DWORD>(dpi));
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started());
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    ExpectLaidOutAt(main, dpi);
    ExpectWholeNumbersIn(main);
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex.WaitForExit(10000));
  }
}

// Moved to a monitor of another scale, as Windows tells it: the window takes
// the place it is offered, lays itself out again at the new scale, and its
// edits keep what they hold; back at 100 % it is as it started.
TEST_F(MainWindowTest, AMoveToAMonitorOfAnotherScaleLaysTheWindowOutAgain) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  std::vector<ChildWindow> before = ChildWindows(main);
  const ChildWindow* pan = Find(before, L"45", 33, 10);
  ASSERT_NE(pan, nullptr);
  const HWND panEdit = pan->hwnd;
  SetWindowTextW(panEdit, L"30");
  for (const int dpi : {144, 192, 120, 96}) {
    SCOPED_TRACE(dpi);
    RECT window;
    GetWindowRect(main, &window);
    // Windows offers the old rectangle scaled; the window fits its client
    // area to the design whatever the frame's size at the new scale.
    RECT offered{window.left + 10, window.top + 20, window.left + 10 + MulDiv(600, dpi, 96),
                 window.top + 20 + MulDiv(470, dpi, 96)};
    // The rectangle lives in the program's own memory, as Windows gives it.
    void* there = VirtualAllocEx(kavex.Handle(), nullptr, sizeof offered, MEM_COMMIT | MEM_RESERVE,
                                 PAGE_READWRITE);
    ASSERT_NE(there, nullptr);
    ASSERT_TRUE(WriteProcessMemory(kavex.Handle(), there, &offered, sizeof offered, nullptr));
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(there));
    VirtualFreeEx(kavex.Handle(), there, 0, MEM_RELEASE);
    GetWindowRect(main, &window);
    EXPECT_EQ(window.left, offered.left);
    EXPECT_EQ(window.top, offered.top);
    ExpectLaidOutAt(main, dpi);
    EXPECT_EQ(TextOf(panEdit), L"30");
  }
  // At 100 % again every control stands where it stood at the start.
  const std::vector<ChildWindow> after = ChildWindows(main);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(EqualRect(&after[i].rect, &before[i].rect))
        << kavex::Utf8FromWide(Describe(before[i]) + L" now " + Describe(after[i]));
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(kavex.WaitForExit(10000));
}

// One KAVEX per user session: a second start brings the first window to
// the front, restored from the taskbar, and ends without a window or a
// settings file of its own.
TEST_F(MainWindowTest, ASecondStartBringsTheFirstForward) {
  KavexProcess first(exe);
  ASSERT_TRUE(first.Started()) << first.StartError();
  HWND main = first.WaitForWindow();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != 0; }));

  // Another copy, in a folder of its own.
  const kavex::test::TempDir otherDir{"カベックス 二つ目 "};
  const fs::path other = otherDir.path() / "kavex.exe";
  fs::copy_file(exe, other);
  KavexProcess second(other);
  ASSERT_TRUE(second.Started()) << second.StartError();
  EXPECT_EQ(second.ExitCode(10000), 0);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(main) && GetForegroundWindow() == main; }))
      << "iconic " << IsIconic(main) << ", foreground " << GetForegroundWindow();
  int windows = 0;
  for (HWND w : kavex::test::TopLevelWindows()) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    windows += wcscmp(cls, MainWindow::kWindowClass) == 0;
  }
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(fs::exists(otherDir.path() / "kavex.ini"));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(first.WaitForExit(10000));
}

// --- The pictures for a presentation through the preview's menu ---

// A menu command as the chosen item sends it.
void Command(HWND main, int id) { PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Waits until the views of the last run are read and drawn (after the
// window's first paint): the preview shows aqua lines.
bool WaitForViews(HWND main) {
  SetForegroundWindow(main);
  return WaitFor([&] {
    const std::vector<COLORREF> preview = ScreenPixels(ImageAt(main, 8, 47));
    return std::count(preview.begin(), preview.end(), RGB(0, 255, 255)) > 100;
  });
}

// Answers a message box of kavex.exe with this caption by `button`; its text.
std::wstring AnswerMessageBox(const wchar_t* caption, int button) {
  HWND box = nullptr;
  if (!WaitFor([&] {
        box = FindWindowW(L"#32770", caption);
        return box != nullptr && IsWindowVisible(box);
      })) {
    ADD_FAILURE() << "no message box";
    return {};
  }
  std::wstring text;
  for (const ChildWindow& c : ChildWindows(box)) {
    if (_wcsicmp(c.cls.c_str(), L"static") == 0) text += c.text;
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  return text;
}

// Pixels of 24 bits, rows top to bottom: how dark each is (0 .. 255).
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> dark;
  // The box of the pixels darker than half: left, top, right, bottom.
  std::array<int, 4> InkBox() const {
    std::array<int, 4> b{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (dark[static_cast<std::size_t>(y) * width + x] > 128)
          b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    return b;
  }
};

// The packed DIB of the clipboard, rows bottom up.
Grey FromDib(const BITMAPINFOHEADER* head) {
  Grey g{head->biWidth, std::abs(head->biHeight), {}};
  const std::size_t stride = (static_cast<std::size_t>(g.width) * 3 + 3) / 4 * 4;
  const auto* rows = reinterpret_cast<const unsigned char*>(head + 1);
  g.dark.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = rows + stride * static_cast<std::size_t>(head->biHeight > 0 ? g.height - 1 - y : y);
    for (int x = 0; x < g.width; ++x)
      g.dark[static_cast<std::size_t>(y) * g.width + x] =
          static_cast<unsigned char>(255 - (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3);
  }
  return g;
}

// The metafile played onto white pixels of that size.
Grey Played(HENHMETAFILE emf, int width, int height) {
  Grey g{width, height, {}};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PlayEnhMetaFile(dc, emf, &all);
  GdiFlush();
  const auto* px = static_cast<const unsigned char*>(bits);
  g.dark.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < g.dark.size(); ++i)
    g.dark[i] = static_cast<unsigned char>(255 - (px[4 * i] + px[4 * i + 1] + px[4 * i + 2]) / 3);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return g;
}

// The pens of the metafile's lines: their widths, in its logical units (a
// geometric pen may be written as a plain one with its width).
std::vector<DWORD> PenWidths(HENHMETAFILE emf) {
  std::vector<DWORD> widths;
  EnumEnhMetaFile(
      nullptr, emf,
      [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) -> int {
        auto* widths = reinterpret_cast<std::vector<DWORD>*>(data);
        if (r->iType == EMR_EXTCREATEPEN)
          widths->push_back(reinterpret_cast<const EMREXTCREATEPEN*>(r)->elp.elpWidth);
        if (r->iType == EMR_CREATEPEN)
          widths->push_back(static_cast<DWORD>(reinterpret_cast<const EMRCREATEPEN*>(r)->lopn.lopnWidth.x));
        return 1;
      },
      &widths, nullptr);
  return widths;
}

// "クリップボードにコピー": the clipboard holds an enhanced metafile of the
// A4 page and a bitmap of it, and both draw the house at the same place on
// white; with 線の太さ the metafile's lines come in their classes' widths.
TEST_F(MainWindowTest, TheCopyPutsAMetafileAndABitmapOfThePictureOnTheClipboard) {
  // A gabled box whose views close their outlines, with a window: walls
  // for the classes, so that the ground line, the outline and the details
  // differ.
  using kavex::Tacline;
  const auto loop = [](std::vector<kavex::cadpt> p, std::int32_t men) {
    kavex::LineSet s;
    for (std::size_t i = 0; i < p.size(); ++i) s.push_back(Tacline{p[i], p[(i + 1) % p.size()], men});
    return s;
  };
  kavex::LineSet right = loop({{0, 0, 0}, {8000, 0, 0}, {8000, 0, 2500}, {4000, 0, 4000}, {0, 0, 2500}}, kavex::MenRight);
  const kavex::LineSet window = loop({{2000, 0, 800}, {3500, 0, 800}, {3500, 0, 1800}, {2000, 0, 1800}}, kavex::MenRight);
  right.insert(right.end(), window.begin(), window.end());
  const kavex::LineSet left = loop({{0, 0, 0}, {0, 6000, 0}, {0, 6000, 2500}, {0, 0, 2500}}, kavex::MenLeft);
  const kavex::LineSet plan = loop({{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}}, kavex::MenPlan);
  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.views.dxf",
                                    kavex::ViewsFileBytes({kavex::View{right}, kavex::View{left}, kavex::View{plan}})));
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForViews(main));
  for (const bool weights : {false, true}) {
    SCOPED_TRACE(weights ? "線の太さ" : "plain");
    if (weights) Command(main, MainWindow::kLineWeightsCommand);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Command(main, MainWindow::kCopyPictureCommand);
    ASSERT_TRUE(WaitFor([] { return IsClipboardFormatAvailable(CF_ENHMETAFILE) && IsClipboardFormatAvailable(CF_DIB); }))
        << "nothing on the clipboard";
    ASSERT_TRUE(WaitFor([] { return OpenClipboard(nullptr) != 0; }));
    const auto emf = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    const HANDLE dibHandle = GetClipboardData(CF_DIB);
    ASSERT_NE(emf, nullptr);
    ASSERT_NE(dibHandle, nullptr);
    const auto* head = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dibHandle));
    ASSERT_NE(head, nullptr);
    const Grey bitmap = FromDib(head);
    GlobalUnlock(dibHandle);
    ENHMETAHEADER emh{};
    GetEnhMetaFileHeader(emf, sizeof emh, &emh);
    const Grey played = Played(emf, bitmap.width, bitmap.height);
    const std::vector<DWORD> pens = PenWidths(emf);
    CloseClipboard();

    // A4 on its long side, in hundredths of a millimetre; the bitmap of
    // the same aspect.
    EXPECT_EQ(emh.rclFrame.right - emh.rclFrame.left, 29700);
    EXPECT_EQ(emh.rclFrame.bottom - emh.rclFrame.top, 21000);
    EXPECT_EQ(bitmap.width, MainWindow::kClipboardBitmapWidth);
    EXPECT_NEAR(bitmap.height, 2000 * 210 / 297, 1);
    const auto ours = bitmap.InkBox();
    const auto theirs = played.InkBox();
    EXPECT_GT(ours[2] - ours[0], bitmap.width / 2) << "the house fills the page";
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(theirs[i], ours[i], 4) << "side " << i;
    // The paper is white in both.
    EXPECT_EQ(bitmap.dark[0], 0);
    EXPECT_EQ(played.dark[0], 0);
    std::vector<DWORD> widths = pens;
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    if (weights) {
      ASSERT_GE(widths.size(), 3u) << "ground, outline and details; pens " << pens.size() << ", first " << (pens.empty() ? 0 : pens[0]);
      EXPECT_EQ(widths.back(), 70u) << "the ground line at 0.7 mm";
    } else {
      EXPECT_EQ(widths, std::vector<DWORD>{25}) << "every line at 0.25 mm";
    }
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));
}

// 視点 through the running program: saved under a name, the pan changed,
// the viewpoint chosen brings it back; renamed, another deleted; after a
// restart the viewpoint is there and chosen again.
TEST_F(MainWindowTest, ViewpointsSavedSwitchedRenamedDeletedAndKept) {
  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.views.dxf", HouseViews()));
  {
    KavexProcess kavex(exe);
    ASSERT_TRUE(kavex.Started()) << kavex.StartError();
    HWND main = kavex.WaitForWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForViews(main));
    HWND pan = EditShowing(ChildWindows(main), L"45");
    ASSERT_NE(pan, nullptr);
    const auto typePan = [&](const wchar_t* text) {
      SetWindowTextW(pan, text);
      SendMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pan), EN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(pan));
    };
    typePan(L"30");
    Command(main, MainWindow::kSaveViewpointCommand);
    EXPECT_EQ(AnswerInputForm(L"視点", L"南東から"), L"この視点の名前を入力:");
    typePan(L"60");
    Command(main, MainWindow::kSaveViewpointCommand);
    AnswerInputForm(L"視点", L"二つ目");
    ASSERT_TRUE(WaitFor([&] { return ReadFile(dir / "kavex.viewpoints.txt").find("二つ目") != std::string::npos; }));

    typePan(L"10");
    Command(main, MainWindow::kViewpointCommands + 0);  // 南東から
    EXPECT_TRUE(WaitFor([&] { return TextOf(pan) == L"30"; })) << "pan " << kavex::Utf8FromWide(TextOf(pan));
    Command(main, MainWindow::kViewpointCommands + 4 + 0);  // 二つ目
    EXPECT_TRUE(WaitFor([&] { return TextOf(pan) == L"60"; }));

    Command(main, MainWindow::kViewpointCommands + 1);  // rename 南東から
    EXPECT_EQ(AnswerInputForm(L"視点", L"南東"), L"視点の新しい名前を入力:");
    Command(main, MainWindow::kViewpointCommands + 4 + 2);  // delete 二つ目
    EXPECT_EQ(AnswerMessageBox(L"視点", IDYES), L"視点「二つ目」を削除しますか？");
    ASSERT_TRUE(WaitFor([&] { return ReadFile(dir / "kavex.viewpoints.txt").find("二つ目") == std::string::npos; }));
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kavex.WaitForExit(10000));
  }
  const std::string file = ReadFile(dir / "kavex.viewpoints.txt");
  EXPECT_EQ(file.rfind("KAVEX viewpoints 1\r\n", 0), 0u) << file;
  EXPECT_NE(file.find("\r\n南東\t-25000\t-25000\t1600\t30\t0\t0\t0\t0\t0\r\n"), std::string::npos) << file;

  KavexProcess again(exe);
  ASSERT_TRUE(again.Started()) << again.StartError();
  HWND main = again.WaitForWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForViews(main));
  HWND pan = EditShowing(ChildWindows(main), L"60");  // the pan of the last run
  ASSERT_NE(pan, nullptr);
  Command(main, MainWindow::kViewpointCommands + 0);
  EXPECT_TRUE(WaitFor([&] { return TextOf(pan) == L"30"; }));
  // One viewpoint left: the commands of a second do nothing but say so.
  Command(main, MainWindow::kViewpointCommands + 4 + 0);
  EXPECT_EQ(AnswerMessageBox(L"KAVEX", IDOK), L"その視点はもうありません。");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(again.WaitForExit(10000));
}

// A control of `dialog` or of a dialog inside it, by its id.
HWND ControlById(HWND dialog, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      dialog,
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (GetDlgCtrlID(w) != s->id) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// "画像として保存…": the system's save dialog with the page's options below
// it; a PNG width out of range is refused with the dialog left open, then
// the page is saved as a PDF with a Japanese title drawn from the system's
// font.
TEST_F(MainWindowTest, SavePictureThroughTheSaveDialog) {
  ASSERT_TRUE(kavex::WriteFileBytes(dir / "kavex.views.dxf", HouseViews()));
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started()) << kavex.StartError();
  HWND main = kavex.WaitForWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForViews(main));
  const auto openDialog = [&] {
    Command(main, MainWindow::kSavePictureCommand);
    HWND dialog = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      dialog = FindWindowW(L"#32770", L"画像として保存");
      return dialog != nullptr && IsWindowVisible(dialog) && ControlById(dialog, 1103) != nullptr;
    }));
    return dialog;
  };
  // The file name box: an edit, or the edit of a combo box.
  const auto fileName = [](HWND dialog) {
    HWND box = GetDlgItem(dialog, 0x47c);  // cmb13
    if (box == nullptr) return GetDlgItem(dialog, 0x480);  // edt1
    HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    return edit ? edit : box;
  };
  const auto save = [](HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  };

  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(ControlById(dialog, 1102)), L"3508");
  const fs::path png = dir / "page.png";
  SetWindowTextW(fileName(dialog), png.wstring().c_str());
  SetWindowTextW(ControlById(dialog, 1102), L"15");
  save(dialog);
  EXPECT_NE(AnswerMessageBox(L"KAVEX", IDOK).find(L"画像の幅は 16 から 12000 ピクセルまで"), std::wstring::npos);
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays for the width to be mended";
  EXPECT_FALSE(fs::exists(png));
  SetWindowTextW(ControlById(dialog, 1102), L"800");
  save(dialog);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(png); }));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(ControlById(dialog, 1102)), L"800") << "the options of the last save";
  const fs::path pdf = dir / "page.pdf";
  SetWindowTextW(fileName(dialog), pdf.wstring().c_str());
  SetWindowTextW(ControlById(dialog, 1103), L"南東からの透視図");
  save(dialog);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(pdf) && !IsWindow(dialog); })) << "no PDF";
  const std::string bytes = ReadFile(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  // The PNG is 800 pixels wide (its header's width, big-endian).
  const std::string head = ReadFile(png);
  ASSERT_GE(head.size(), 24u);
  EXPECT_EQ((static_cast<unsigned char>(head[18]) << 8) | static_cast<unsigned char>(head[19]), 800);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kavex.WaitForExit(10000));
}

}  // namespace