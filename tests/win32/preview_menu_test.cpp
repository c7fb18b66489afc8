// The preview's menu as the main window builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/main_window.h"

namespace kavex {
namespace {

TEST(PreviewMenu, OneCheckItemThatShowsTheState) {
  for (const bool hidden : {false, true}) {
    const HMENU menu = MainWindow::MakePreviewMenu(hidden);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    wchar_t text[64] = {};
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"隠線を消す");
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(MainWindow::kHideLinesCommand));
    EXPECT_EQ((GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED) != 0, hidden);
    DestroyMenu(menu);
  }
}

}  // namespace
}  // namespace kavex
