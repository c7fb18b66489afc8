// The plumbing shared by the program's windows: the form font, child
// controls, texts and painting.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "win32/scoped_gdi.h"

namespace kavex {

// Tahoma of `height` (as CreateFont takes it: negative for the character
// height in pixels). kFormFontHeight is the forms' 8 points.
inline constexpr int kFormFontHeight = -11;
ScopedFont CreateTahomaFont(int height);

// The dots per inch of the screen as the program was started with: the
// layout, the fonts and the pictures are scaled by it (96 is 100 %).
int ScreenDpi();

// The dots per inch of the monitor `window` stands on, where Windows tells
// it (Windows 10 and later, and Wine); the screen's otherwise.
int WindowDpi(HWND window);

// The rectangle (0, 0, width, height) that `text` takes in `font` when a
// static control of SS_LEFT | SS_NOPREFIX wraps it at `maxWidth`: lines
// break between words as the control breaks them, and a word longer than
// `maxWidth` makes the rectangle wider.
RECT WrappedTextRect(HWND window, HFONT font, std::wstring_view text, int maxWidth);

// The width of `text` on one line in `font`.
int TextWidth(HWND window, HFONT font, std::wstring_view text);

// A visible child control of `parent` (WS_CHILD | WS_VISIBLE | `style`)
// with the control id `id` (-1: none), in `font` unless that is null.
HWND CreateChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                 int w, int h, int id, HFONT font, DWORD exStyle = 0);

// A static label at (x, y) sized to its text in `font`.
HWND CreateLabel(HWND parent, HFONT font, std::wstring_view text, int x, int y);

// The size of `text` on one line in `font`, as a label takes it.
SIZE TextSize(HWND window, HFONT font, std::wstring_view text);

// Paints every window of this thread that waits for it, and nothing else:
// no input and no timer is handled, so no handler runs in between. For
// long work on the user-interface thread.
void DispatchPendingPaints();

// The whole text of a window.
std::wstring WindowText(HWND hwnd);

}  // namespace kavex
