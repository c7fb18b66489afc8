// cadstub.exe: a stand-in for the CAD application under Wine. It shows the
// windows KAVEX looks for (a main window and a text window with the
// command-line and history edits), takes WM_COPYDATA text as typed input
// and plays the commands KAVEX types (see cad_session.h).
//
// A test plays the user's part through WM_COPYDATA with dwData 2 and one
// of the texts of UserAction (cad_session.h): select, select-fail, pick,
// cancel, hang. Every text received and every file written goes to the log file.
//
// With --samples DIR the main window also offers buttons for a person to
// play that part by hand with the sample house of DIR: select one of its
// views, pick a point, press Esc.
//
// --english plays the English edition: its text window's caption and its
// prompts. --text-caption gives the text window another caption, such as
// one edition's caption over the other's prompts.
//
// --ucs X,Y,Z,DEG works in a user coordinate system moved to X,Y,Z and
// turned by DEG degrees about the world z axis: the points it prints and
// the points typed to it are in that system, as a CAD application's are.
// --busy-after-export MS takes no message for MS milliseconds after each
// DXFOUT that wrote its file, as a CAD application busy with a large export.
//
// Usage: cadstub.exe [--caption PREFIX] [--class NAME] [--log FILE]
//                    [--samples DIR] [--english] [--text-caption CAPTION]
//                    [--ucs X,Y,Z,DEG] [--busy-after-export MS]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/cadstub/cad_session.h"
#include "tools/cadstub/sample_views.h"
#include "tools/cadstub/stub_protocol.h"
#include "common/utf16.h"

namespace {

using namespace kavex;

constexpr const wchar_t* kPaneClass = L"KavexStubPane";

struct Stub {
  CadSession session;
  HWND main = nullptr;
  HWND text = nullptr;
  HWND commandLine = nullptr;
  HWND history = nullptr;
  std::wstring logPath;
  std::FILE* log = nullptr;
  std::size_t loggedReceived = 0;
  std::size_t loggedWritten = 0;
  std::size_t loggedInserts = 0;
  std::wstring samples;
  HWND pointEdit = nullptr;
  DWORD busyAfterExport = 0;
} g;

// Posted to the main window after an export: the stand-in is busy.
constexpr UINT kBusyMessage = WM_APP + 1;

// The buttons of the hand-driven main window.
enum : int { kSelectRight = 301, kSelectLeft, kSelectPlan, kSelectNothing, kPickPoint, kEscape };

// The sample views of the samples folder and their buttons.
std::vector<SampleView> g_views;
int ButtonOf(const SampleView& v) {
  return v.view == "right" ? kSelectRight : v.view == "left" ? kSelectLeft : kSelectPlan;
}
const wchar_t* LabelOf(const SampleView& v) {
  return v.view == "right" ? L"右立面を選択" : v.view == "left" ? L"左立面を選択" : L"平面を選択";
}

void Log(const std::string& line) {
  if (!g.log) return;
  std::fputs((line + "\n").c_str(), g.log);
  std::fflush(g.log);
}

// Shows the session's prompt and history in the edits, and logs what is new.
void Refresh() {
  SetWindowTextW(g.commandLine, WideFromUtf8(g.session.CommandLine()).c_str());
  SetWindowTextW(g.history, WideFromUtf8(g.session.HistoryCrlf()).c_str());
  for (; g.loggedReceived < g.session.Received().size(); ++g.loggedReceived) {
    Log(kStubLogReceived + EscapeReceived(g.session.Received()[g.loggedReceived]));
  }
  for (; g.loggedWritten < g.session.Written().size(); ++g.loggedWritten) {
    Log(kStubLogWrote + g.session.Written()[g.loggedWritten]);
  }
  for (; g.loggedInserts < g.session.Inserts().size(); ++g.loggedInserts) {
    const auto& i = g.session.Inserts()[g.loggedInserts];
    char at[128];
    std::snprintf(at, sizeof at, "%.4f,%.4f,%.4f", i.at.x, i.at.y, i.at.z);
    Log(kStubLogInsert + i.path + " S " + i.scale + " R " + i.rotation + " at " + at);
  }
}

void PlayUser(const std::string& text) {
  Log(kStubLogUser + text);
  const kavex::UserAction action = ParseUserAction(text);
  if (action.verb == kavex::UserAction::Verb::Hang) {
    Sleep(static_cast<DWORD>(action.ms));
  } else {
    g.session.UserDoes(action);
  }
  Refresh();
}

void OnButton(int id) {
  for (const SampleView& v : g_views) {
    if (id != ButtonOf(v)) continue;
    const std::wstring file = g.samples + L"\\" + WideFromUtf8(v.file);
    PlayUser("select " + Utf8FromWide(file) + " 1,1,0");
    // The view's base point, ready to pick.
    SetWindowTextW(g.pointEdit, WideFromUtf8(v.base + ",0").c_str());
  }
  if (id == kSelectNothing) PlayUser("select -");
  if (id == kPickPoint) {
    wchar_t buf[128] = {};
    GetWindowTextW(g.pointEdit, buf, 128);
    PlayUser("pick " + Utf8FromWide(buf));
  }
  if (id == kEscape) PlayUser("cancel");
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED) OnButton(LOWORD(wp));
      return 0;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
      if (!cds || !cds->lpData) return FALSE;
      const auto* data = static_cast<const wchar_t*>(cds->lpData);
      std::size_t units = cds->cbData / sizeof(wchar_t);
      while (units > 0 && data[units - 1] == L'\0') --units;
      const std::string text = Utf8FromWide(std::wstring_view(data, units));
      if (cds->dwData == kStubTypedInput) {
        Log("cbData " + std::to_string(cds->cbData));
        const std::size_t exports = g.session.Written().size();
        g.session.Type(text);
        Refresh();
        // Busy once the sender has its answer, as a CAD application that
        // takes the command and then works on it.
        if (g.busyAfterExport > 0 && g.session.Written().size() > exports) {
          PostMessageW(hwnd, kBusyMessage, 0, 0);
        }
      } else if (cds->dwData == kStubUserAction) {
        PlayUser(text);
      }
      return TRUE;
    }
    case kBusyMessage:
      Log("busy " + std::to_string(g.busyAfterExport));
      Sleep(g.busyAfterExport);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

HWND Make(DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
          int h, HWND parent) {
  return CreateWindowExW(ex, cls, text, style, x, y, w, h, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring captionPrefix = L"AutoCAD 2016 - ";
  std::wstring mainClass = kStubMainClass;
  bool english = false;
  std::wstring textCaption;
  StubUcs ucs;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    if (a == L"--english") {
      english = true;
      continue;
    }
    // The other options take a value.
    if (i + 1 >= argc) break;
    const wchar_t* value = argv[++i];
    if (a == L"--caption") captionPrefix = value;
    if (a == L"--class") mainClass = value;
    if (a == L"--log") g.logPath = value;
    if (a == L"--samples") g.samples = value;
    if (a == L"--text-caption") textCaption = value;
    if (a == L"--busy-after-export") g.busyAfterExport = static_cast<DWORD>(_wtoi(value));
    if (a == L"--ucs") {
      double v[4] = {};
      if (swscanf(value, L"%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]) == 4) {
        ucs = StubUcs::Turned(StubPoint{v[0], v[1], v[2]}, v[3]);
      }
    }
  }
  if (english) g.session = CadSession(StubLanguage::English);
  g.session.SetUcs(ucs);
  if (textCaption.empty()) textCaption = english ? kStubEnglishTextCaption : kStubTextCaption;
  if (!g.logPath.empty()) g.log = _wfopen(g.logPath.c_str(), L"wb");

  const HINSTANCE inst = GetModuleHandleW(nullptr);
  for (const wchar_t* cls : {mainClass.c_str(), kStubTextClass, kPaneClass}) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = cls == mainClass.c_str() ? MainProc : DefWindowProcW;
    wc.hInstance = inst;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
  }
  const std::wstring caption = captionPrefix + L"[Drawing1.dwg]";
  g.main = Make(0, mainClass.c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                480, nullptr);
  g.text = Make(0, kStubTextClass, textCaption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 480, 640, 240,
                nullptr);
  // Three steps down the first children to the command line; its next
  // sibling is the history.
  HWND pane = Make(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 220, g.text);
  HWND inner = Make(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 220, pane);
  g.commandLine = Make(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 190, 640, 24, inner);
  g.history = Make(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                   0, 0, 640, 186, inner);
  if (!g.samples.empty()) {
    auto button = [](int id, const wchar_t* text, int x, int y, int w) {
      CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, w, 28, g.main,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                      nullptr);
    };
    // The labels name the prompts as the edition shows them.
    const std::wstring selectLabel = std::wstring(L"「") +
                                      (english ? L"Select objects:" : L"オブジェクトを選択:") +
                                      L"」のとき、ビューを選択します (クリック位置 1,1,0):";
    const std::wstring pointLabel =
        english ? L"「Specify point:」「Specify insertion point」のとき、点 X,Y,Z を指定します:"
                : L"「点を指定:」「挿入位置を指定」のとき、点 X,Y,Z を指定します:";
    Make(0, L"STATIC", selectLabel.c_str(), WS_CHILD | WS_VISIBLE, 16, 16, 600, 20, g.main);
    int x = 16;
    g_views = ReadSampleViews(g.samples);
    for (const SampleView& v : g_views) {
      button(ButtonOf(v), LabelOf(v), x, 44, 130);
      x += 140;
    }
    button(kSelectNothing, L"選択なしで終了", x, 44, 130);
    Make(0, L"STATIC", pointLabel.c_str(), WS_CHILD | WS_VISIBLE, 16, 96, 600, 20, g.main);
    g.pointEdit = Make(WS_EX_CLIENTEDGE, L"EDIT", L"0,0,0", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                       16, 124, 260, 24, g.main);
    button(kPickPoint, L"点を指定", 290, 122, 130);
    button(kEscape, L"Esc (キャンセル)", 16, 170, 130);
    Make(0, L"STATIC",
         L"コマンドの流れはテキスト ウィンドウ (下) に表示されます。",
         WS_CHILD | WS_VISIBLE, 16, 220, 600, 20, g.main);
  }
  Refresh();
  Log(kStubLogReady);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (g.log) std::fclose(g.log);
  return 0;
}
