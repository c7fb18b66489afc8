#include "win32/input_form.h"

#include "common/utf16.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

constexpr int kOk = 201;      // not IDOK: neither button is the default one
constexpr int kCancel = 202;  // not IDCANCEL: Esc does not close the form

}  // namespace

LRESULT TForm4::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      return DefWindowProcW(Handle(), msg, wp, lp);
  }
}

void TForm4::OnCommand(int id, int code) {
  if (code != BN_CLICKED || (id != kOk && id != kCancel)) return;
  ok_ = id == kOk;
  if (ok_) answer_ = WindowText(edit_);
  done_ = true;
}

// The caption's close button: Cancel.
void TForm4::OnClose() {
  ok_ = false;
  done_ = true;
}

std::optional<std::string> TForm4::Ask(HWND owner, std::string_view caption,
                                       std::string_view label, std::string_view preset) {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  static bool registered = false;
  if (!registered) {
    registered =
        RegisterWindowClass(inst, kWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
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
  HWND hwnd = form.MakeWindow(exStyle, kWindowClass, WideFromUtf8(caption).c_str(), style, x, y,
                              w, h, owner, nullptr, inst);
  if (!hwnd) return std::nullopt;

  const ScopedFont font = CreateTahomaFont(kFormFontHeight);
  // Label1 sizes itself to the question.
  CreateLabel(hwnd, font.Get(), WideFromUtf8(label), 14, 11);
  form.edit_ = CreateChild(hwnd, L"EDIT", WideFromUtf8(preset).c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                           48, 32, 137, 21, 100, font.Get(), WS_EX_CLIENTEDGE);
  CreateChild(hwnd, L"BUTTON", L"OK", WS_TABSTOP | BS_PUSHBUTTON, 40, 71, 75, 25, kOk, font.Get());
  CreateChild(hwnd, L"BUTTON", L"キャンセル", WS_TABSTOP | BS_PUSHBUTTON, 128, 71, 75, 25, kCancel,
              font.Get());

  // Modal: the owner takes no input until the form is closed.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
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
    if (!IsDialogMessageW(hwnd, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(hwnd);
  if (owner) SetForegroundWindow(owner);
  if (!form.ok_) return std::nullopt;
  return Utf8FromWide(form.answer_);
}

}  // namespace kavex
