// What the program shows of itself: its icon on the window and its
// version in the about box ("バージョン情報" of the preview's menu).
#pragma once

#include <windows.h>

#include <string>

namespace kavex {

// The about box's text: the product name, the version, the copyright
// (UTF-8).
std::string AboutText();

// The about box, owned by `owner`, with the program's icon.
void ShowAboutBox(HWND owner);

// The program's icon on `window`'s caption and in the task bar, in the
// sizes the system asks for.
void SetProgramIcon(HWND window);

}  // namespace kavex
