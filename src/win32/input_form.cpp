#include "win32/input_form.h"

#include <algorithm>

#include "common/utf16.h"
#include "ui/dpi_scale.h"
#include "win32/win_controls.h"

namespace kavex {
namespace {

// The dialog keys' ids: the message loop's IsDialogMessage turns Enter into
// IDOK and Esc into IDCANCEL.
constexpr int kOk = IDOK;
constexpr int kCancel = IDCANCEL;

// The designed places (at 96 DPI) around the question: its left and top
// margin, the room from its last line to the edit, and from the edit to the
// buttons.
constexpr int kLabelMargin = 14;
constexpr int kLabelTop = 11;
constexpr int kEditTop = 32;
constexpr int kLabelToEdit = 6;
constexpr int kEditToButtons = 18;
constexpr int kBottomMargin = 10;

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
  // Made hidden at the designed size, then sized to the question.
  HWND hwnd = form.MakeWindow(exStyle, kWindowClass, WideFromUtf8(caption).c_str(), style, 0, 0,
                              kClientWidth, kClientHeight, owner, nullptr, inst);
  if (!hwnd) return std::nullopt;

  // At the scale of the monitor its owner stands on.
  const int dpi = WindowDpi(owner);
  auto px = [dpi](int length) { return ScaleToDpi(length, dpi); };
  const ScopedFont font = CreateTahomaFont(px(kFormFontHeight));
  // Label1 holds the whole question: wrapped at the form's designed width,
  // and the form made wider for a word that does not fit even so.
  const std::wstring question = WideFromUtf8(label);
  const RECT wrapped =
      WrappedTextRect(hwnd, font.Get(), question, px(kClientWidth - 2 * kLabelMargin));
  const int textWidth = static_cast<int>(wrapped.right);
  const int textHeight = static_cast<int>(wrapped.bottom);
  const int clientWidth = std::max(px(kClientWidth), textWidth + 2 * px(kLabelMargin));
  CreateChild(hwnd, L"STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX, px(kLabelMargin),
              px(kLabelTop), textWidth, textHeight, -1, font.Get());
  // The edit and the buttons keep their designed places below a one-line
  // question, move down under a longer one and stay centred in a wider form.
  const int dx = (clientWidth - px(kClientWidth)) / 2;
  const int editTop = std::max(px(kEditTop), px(kLabelTop) + textHeight + px(kLabelToEdit));
  const int editHeight = px(21);
  form.edit_ = CreateChild(hwnd, L"EDIT", WideFromUtf8(preset).c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                           dx + px(48), editTop, px(137), editHeight, 100, font.Get(),
                           WS_EX_CLIENTEDGE);
  const int buttonTop = editTop + editHeight + px(kEditToButtons);
  CreateChild(hwnd, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, dx + px(40), buttonTop,
              px(75), px(25), kOk, font.Get());
  CreateChild(hwnd, L"BUTTON", L"キャンセル", WS_TABSTOP | BS_PUSHBUTTON, dx + px(128), buttonTop,
              px(75), px(25), kCancel, font.Get());
  const int clientHeight = buttonTop + px(25) + px(kBottomMargin);

  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  // Centred on the owner (or the screen without one).
  RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &o);
  const int x = o.left + (o.right - o.left - w) / 2;
  const int y = o.top + (o.bottom - o.top - h) / 2;
  SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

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
