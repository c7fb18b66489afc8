#include "win32/win_controls.h"

namespace kavex {

ScopedFont CreateTahomaFont(int height) {
  return ScopedFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
  // Looked up, not linked: Windows 7 and 8.1 have no such function.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

RECT WrappedTextRect(HWND window, HFONT font, std::wstring_view text, int maxWidth) {
  RECT r{0, 0, maxWidth, 0};
  const WindowDc dc(window);
  const SelectedObject inFont(dc.Get(), font);
  // The flags a static control of SS_LEFT | SS_NOPREFIX draws its text with.
  DrawTextW(dc.Get(), text.data(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return r;
}

SIZE TextSize(HWND window, HFONT font, std::wstring_view text) {
  SIZE size{};
  const WindowDc dc(window);
  const SelectedObject inFont(dc.Get(), font);
  GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
  return size;
}

int TextWidth(HWND window, HFONT font, std::wstring_view text) {
  return TextSize(window, font, text).cx;
}

HWND CreateChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                 int w, int h, int id, HFONT font, DWORD exStyle) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (font) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

HWND CreateLabel(HWND parent, HFONT font, std::wstring_view text, int x, int y) {
  const SIZE size = TextSize(parent, font, text);
  const std::wstring caption(text);
  return CreateChild(parent, L"STATIC", caption.c_str(), SS_LEFT | SS_NOPREFIX, x, y, size.cx,
                     size.cy, -1, font);
}

std::wstring WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
  return text;
}

void DispatchPendingPaints() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
    if (msg.message == WM_QUIT) {
      // Not ours to take: back for the message loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessageW(&msg);
  }
}

}  // namespace kavex
