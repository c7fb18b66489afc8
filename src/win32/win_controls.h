// The plumbing shared by the program's windows: their classes, the form
// font, child controls, texts, and the object behind a window.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kavex {

// Registers a window class with the arrow cursor and `background` (null:
// none). False when the class could not be registered.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc,
                         HBRUSH background);

// Tahoma of `height` (as CreateFont takes it: negative for the character
// height in pixels). kFormFontHeight is the forms' 8 points.
inline constexpr int kFormFontHeight = -11;
HFONT CreateTahomaFont(int height);

// A visible child control of `parent` (WS_CHILD | WS_VISIBLE | `style`)
// with the control id `id` (-1: none), in `font` unless that is null.
HWND CreateChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                 int w, int h, int id, HFONT font, DWORD exStyle = 0);

// A static label at (x, y) sized to its text in `font`.
HWND CreateLabel(HWND parent, HFONT font, std::wstring_view text, int x, int y);

// Paints every window of this thread that waits for it, and nothing else:
// no input and no timer is handled, so no handler runs in between. For
// long work on the user-interface thread.
void DispatchPendingPaints();

// The whole text of a window.
std::wstring WindowText(HWND hwnd);

// The object a window was created for (the lpParam of CreateWindowEx),
// kept in its user data from WM_NCCREATE on; null for the messages before.
// Called first thing by the window procedure with every message.
void* AttachedObject(HWND hwnd, UINT msg, LPARAM lp);
template <class T>
T* Attached(HWND hwnd, UINT msg, LPARAM lp) {
  return static_cast<T*>(AttachedObject(hwnd, msg, lp));
}

}  // namespace kavex
