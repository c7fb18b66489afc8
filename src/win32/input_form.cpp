#include "win32/input_form.h"

#include "win32/wide_text.h"

namespace kavex {
namespace {

constexpr const wchar_t* kClass = L"KavexInputForm";
constexpr int kOk = 201;      // not IDOK: neither button is the default one
constexpr int kCancel = 202;  // not IDCANCEL: Esc does not close the form

}  // namespace

LRESULT CALLBACK TForm4::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TForm4*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    switch (msg) {
      case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && (LOWORD(wp) == kOk || LOWORD(wp) == kCancel)) {
          self->ok_ = LOWORD(wp) == kOk;
          if (self->ok_) {
            const int n = GetWindowTextLengthW(self->edit_);
            self->answer_.assign(static_cast<std::size_t>(n) + 1, L'\0');
            const int got = GetWindowTextW(self->edit_, self->answer_.data(), n + 1);
            self->answer_.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
          }
          self->done_ = true;
        }
        return 0;
      case WM_CLOSE:  // the caption's close button: Cancel
        self->ok_ = false;
        self->done_ = true;
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

std::optional<std::string> TForm4::Ask(HWND owner, std::string_view caption,
                                       std::string_view label, std::string_view preset) {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    registered = RegisterClassExW(&wc) != 0;
  }

  TForm4 form;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
  RECT r{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  // Centred on the owner (or the screen without one).
  RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &o);
  const int x = o.left + (o.right - o.left - w) / 2;
  const int y = o.top + (o.bottom - o.top - h) / 2;
  form.hwnd_ = CreateWindowExW(exStyle, kClass, WideFromUtf8(caption).c_str(), style, x, y, w, h, owner,
                               nullptr, inst, &form);
  if (!form.hwnd_) return std::nullopt;

  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
  auto control = [&](const wchar_t* cls, const std::wstring& text, DWORD st, int cx, int cy,
                     int cw, int ch, int id, DWORD ex = 0) {
    HWND c = CreateWindowExW(ex, cls, text.c_str(), WS_CHILD | WS_VISIBLE | st, cx, cy, cw, ch,
                             form.hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst,
                             nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  // Label1 sizes itself to the question.
  const std::wstring question = WideFromUtf8(label);
  HDC dc = GetDC(form.hwnd_);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, question.c_str(), static_cast<int>(question.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(form.hwnd_, dc);
  control(L"STATIC", question, SS_LEFT | SS_NOPREFIX, 14, 11, size.cx, size.cy, -1);
  form.edit_ = control(L"EDIT", WideFromUtf8(preset), WS_TABSTOP | ES_AUTOHSCROLL, 48, 32, 137, 21, 100,
                       WS_EX_CLIENTEDGE);
  control(L"BUTTON", L"OK", WS_TABSTOP | BS_PUSHBUTTON, 40, 71, 75, 25, kOk);
  control(L"BUTTON", L"キャンセル", WS_TABSTOP | BS_PUSHBUTTON, 128, 71, 75, 25, kCancel);

  // Modal: the owner takes no input until the form is closed.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(form.hwnd_, SW_SHOW);
  SetForegroundWindow(form.hwnd_);
  SetFocus(form.edit_);
  SendMessageW(form.edit_, EM_SETSEL, 0, -1);
  MSG msg;
  while (!form.done_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {  // the program is ending: pass the quit on
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (!IsDialogMessageW(form.hwnd_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(form.hwnd_);
  DeleteObject(font);
  if (owner) SetForegroundWindow(owner);
  if (!form.ok_) return std::nullopt;
  return Utf8FromWide(form.answer_);
}

}  // namespace kavex
