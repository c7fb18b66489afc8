// kavex.exe as a user starts it: the main window's layout and texts, a few
// clicks, and the settings file it leaves behind. Runs under Wine with a
// display; the program runs from a folder named with Japanese characters
// and a blank.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kCaption = L"KAVEX for Acad2014-2017 Ver. 2016. 10.8";

struct Child {
  HWND hwnd;
  std::wstring cls;
  std::wstring text;
  RECT rect;  // in the main window's client coordinates
};

std::wstring TextOf(HWND hwnd) {
  wchar_t buf[512] = {};
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return buf;
}

std::vector<Child> Children(HWND main) {
  std::vector<Child> out;
  struct Ctx {
    HWND main;
    std::vector<Child>* out;
  } ctx{main, &out};
  EnumChildWindows(
      main,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        wchar_t cls[256] = {};
        GetClassNameW(h, cls, 256);
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, c->main, reinterpret_cast<POINT*>(&r), 2);
        c->out->push_back(Child{h, cls, TextOf(h), r});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return out;
}

const Child* Find(const std::vector<Child>& children, const std::wstring& text, int x, int y) {
  for (const Child& c : children) {
    if (c.text == text && c.rect.left == x && c.rect.top == y) return &c;
  }
  return nullptr;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KavexProcess {
 public:
  explicit KavexProcess(const fs::path& exe) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + exe.wstring() + L"\"";
    const std::wstring dir = exe.parent_path().wstring();
    started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              dir.c_str(), &si, &pi_) != 0;
  }
  ~KavexProcess() {
    if (!started_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool Started() const { return started_; }
  HWND WaitForWindow() {
    for (int i = 0; i < 300; ++i) {
      HWND w = FindWindowW(L"KavexMainWindow", kCaption);
      if (w && IsWindowVisible(w)) return w;
      Sleep(50);
    }
    return nullptr;
  }
  bool WaitForExit(DWORD ms) { return WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0; }

 private:
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / fs::path(u8"カベックス テスト");
    fs::remove_all(dir);
    fs::create_directories(dir);
    exe = dir / "kavex.exe";
    fs::copy_file(fs::path(KAVEX_EXE), exe);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  fs::path exe;
};

TEST_F(MainWindowTest, LayoutClicksAndSettings) {
  KavexProcess kavex(exe);
  ASSERT_TRUE(kavex.Started());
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

  const std::vector<Child> children = Children(main);
  const struct {
    const wchar_t* text;
    int x, y, w, h;
  } expected[] = {
      {L"45", 30, 10, 25, 21},          {L"0", 137, 10, 25, 21},
      {L"200", 221, 10, 33, 21},        {L"投影図", 272, 12, 52, 17},
      {L"パン", 8, 13, -1, -1},         {L"スイング", 97, 13, -1, -1},
      {L"尺度", 193, 13, -1, -1},       {L"左立面", 6, 361, 70, 25},
      {L"表示", 6, 393, 44, 17},        {L"消", 51, 388, 25, 21},
      {L"平面／３Ｄ", 81, 361, 70, 25}, {L"表示", 82, 392, 44, 17},
      {L"消", 126, 388, 25, 21},        {L"右立面", 156, 361, 70, 25},
      {L"表示", 156, 392, 44, 17},      {L"消", 201, 388, 25, 22},
      {L"CAD へ挿入", 240, 361, 82, 49},
  };
  for (const auto& e : expected) {
    const Child* c = Find(children, e.text, e.x, e.y);
    ASSERT_NE(c, nullptr) << "no control with this text at " << e.x << "," << e.y;
    if (e.w > 0) {
      EXPECT_EQ(c->rect.right - c->rect.left, e.w) << e.x << "," << e.y;
      EXPECT_EQ(c->rect.bottom - c->rect.top, e.h) << e.x << "," << e.y;
    }
  }
  int images = 0;
  for (const Child& c : children) {
    if (c.cls != L"KavexImage") continue;
    ++images;
    const int w = c.rect.right - c.rect.left;
    const int h = c.rect.bottom - c.rect.top;
    EXPECT_TRUE((c.rect.left == 8 && c.rect.top == 47 && w == 324 && h == 305) ||
                (c.rect.left == 338 && c.rect.top == 8 && w == 200 && h == 200) ||
                (c.rect.left == 338 && c.rect.top == 214 && w == 200 && h == 200));
  }
  EXPECT_EQ(images, 3);
  const Child* edit5 = Find(children, L"0", 137, 10);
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

}  // namespace
