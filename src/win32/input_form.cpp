#include "win32/input_form.h"

#include "common/utf16.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

constexpr int kOk = 201;      // not IDOK: neither button is the default one
constexpr int kCancel = 202;  // not IDCANCEL: Esc does not close the form

}  // namespace

LRESULT CALLBACK TForm4::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (auto* self = Attached<TForm4>(hwnd, msg, lp)) {
    switch (msg) {
      case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && (LOWORD(wp) == kOk || LOWORD(wp) == kCancel)) {
          self->ok_ = LOWORD(wp) == kOk;
          if (self->ok_) self->answer_ = WindowText(self->edit_);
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
    registered = RegisterWindowClass(inst, kWindowClass, WindowProc,
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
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
  form.hwnd_ = CreateWindowExW(exStyle, kWindowClass, WideFromUtf8(caption).c_str(), style, x, y, w, h, owner,
                               nullptr, inst, &form);
  if (!form.hwnd_) return std::nullopt;

  HFONT font = CreateTahomaFont(kFormFontHeight);
  // Label1 sizes itself to the question.
  CreateLabel(form.hwnd_, font, WideFromUtf8(label), 14, 11);
  form.edit_ = CreateChild(form.hwnd_, L"EDIT", WideFromUtf8(preset).c_str(),
                           WS_TABSTOP | ES_AUTOHSCROLL, 48, 32, 137, 21, 100, font, WS_EX_CLIENTEDGE);
  CreateChild(form.hwnd_, L"BUTTON", L"OK", WS_TABSTOP | BS_PUSHBUTTON, 40, 71, 75, 25, kOk, font);
  CreateChild(form.hwnd_, L"BUTTON", L"キャンセル", WS_TABSTOP | BS_PUSHBUTTON, 128, 71, 75, 25,
              kCancel, font);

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
