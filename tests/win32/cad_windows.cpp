/*
 * Creates the windows the link tests look for and records the WM_COPYDATA and WM_NULL messages
 * that reach a main window. Classes must be registered first, because creation finds them by name.
 * A log pointer travels as the creation parameter into the window's user data, where the window
 * procedure picks it up for later messages. The window doesn't own the log, so the log must
 * outlive it.
 */
#include "cad_windows.h"

namespace kavex::test {
namespace {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Collapses the selection at the end of the text, so that the replacement inserts there and
// overwrites nothing.
void Append(HWND edit, const wchar_t* text) {
  const LRESULT end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Messages that arrive before WM_NCCREATE find no log and take the default path. WM_NCCREATE
  // itself also goes on to DefWindowProcW, whose result lets creation continue.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* log = reinterpret_cast<CadMessageLog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (log == nullptr || (message != WM_COPYDATA && message != WM_NULL)) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // An exception leaving this noexcept procedure would end the process.
  try {
    CadMessage got;
    got.message = message;
    if (message == WM_COPYDATA) {
      const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      got.dwData = record->dwData;
      got.cbData = record->cbData;
      if (record->lpData != nullptr) {
        // The sender's buffer is only valid during the message, hence the copy. cbData counts
        // bytes: 10 bytes give 5 units, and an odd last byte is dropped.
        got.data.assign(static_cast<const char16_t*>(record->lpData), record->cbData / 2);
      }
      if (log->echoTo != nullptr) {
        const std::u16string text(got.data.c_str());  // up to its NUL
        Append(log->echoTo, reinterpret_cast<const wchar_t*>(text.c_str()));
      }
    }
    log->messages.push_back(std::move(got));
  } catch (...) {
  }
  return message == WM_COPYDATA ? TRUE : 0;
}

void Register(const wchar_t* className, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = Instance();
  wc.lpszClassName = className;
  RegisterClassW(&wc);  // fails harmlessly when already registered
}

}  // namespace

int CadMessageLog::Count(UINT message) const {
  int n = 0;
  for (const CadMessage& m : messages) n += m.message == message ? 1 : 0;
  return n;
}

void RegisterCadWindowClasses() {
  Register(kMainClass, MainWindowProc);
  Register(kTextClass, DefWindowProcW);
  Register(kOtherAfxClass, DefWindowProcW);
  Register(kPlainClass, DefWindowProcW);
}

HWND CreateTopLevel(const wchar_t* className, const wchar_t* caption, CadMessageLog* log) {
  return CreateWindowExW(0, className, caption, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                         nullptr, Instance(), log);
}

// A failed parent makes its children fail too, since WS_CHILD needs a parent, so a null edit
// handle also reveals an earlier failure.
CadWindows CreateTextWindow(const wchar_t* className, const wchar_t* caption, const wchar_t* prompt,
                            const wchar_t* history) {
  CadWindows w;
  w.text = CreateTopLevel(className, caption);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  HWND outer = CreateWindowExW(0, kPlainClass, L"", child, 0, 0, 400, 300, w.text, nullptr,
                               Instance(), nullptr);
  HWND inner = CreateWindowExW(0, kPlainClass, L"", child, 0, 0, 400, 300, outer, nullptr,
                               Instance(), nullptr);
  // Children are added below their elder siblings: the prompt line first
  // makes it the first child, and the history its next sibling.
  w.commandLine = CreateWindowExW(0, L"EDIT", prompt, child | ES_AUTOHSCROLL, 0, 270, 400, 30,
                                  inner, nullptr, Instance(), nullptr);
  w.history = CreateWindowExW(0, L"EDIT", history, child | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                              400, 270, inner, nullptr, Instance(), nullptr);
  SendMessageW(w.history, EM_SETLIMITTEXT, 0, 0);  // as much as the system allows
  return w;
}

CadWindows CreateCadWindows(const wchar_t* mainCaption, const wchar_t* textCaption,
                            const wchar_t* prompt, const wchar_t* history, CadMessageLog* log) {
  HWND main = CreateTopLevel(kMainClass, mainCaption, log);
  CadWindows w = CreateTextWindow(kTextClass, textCaption, prompt, history);
  w.main = main;
  return w;
}

// Destroying the text window takes its panels and edits with it. Clearing the handles makes a
// second call do nothing.
void DestroyCadWindows(CadWindows& windows) {
  if (windows.text != nullptr) DestroyWindow(windows.text);
  if (windows.main != nullptr) DestroyWindow(windows.main);
  windows = CadWindows{};
}

void PumpMessages() {
  MSG msg;
  // PeekMessageW also delivers messages sent from other threads, so a sent WM_COPYDATA is handled
  // inside this call, even when nothing is queued.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace kavex::test
