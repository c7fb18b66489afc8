// The preview's menu as the main window builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/main_window.h"

namespace kavex {
namespace {

TEST(PreviewMenu, HideLinesShowsTheStateAndTheVersionFollows) {
  for (const bool hidden : {false, true}) {
    const HMENU menu = MainWindow::MakePreviewMenu(hidden);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    wchar_t text[64] = {};
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"隠線を消す");
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(MainWindow::kHideLinesCommand));
    EXPECT_EQ((GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED) != 0, hidden);
    EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    GetMenuStringW(menu, 2, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"バージョン情報");
    EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(MainWindow::kAboutCommand));
    DestroyMenu(menu);
  }
}

}  // namespace
}  // namespace kavex
