// The preview's menu as the main window builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/main_window.h"

namespace kavex {
namespace {

TEST(PreviewMenu, TheChecksShowTheStateAndTheVersionFollows) {
  for (const bool hidden : {false, true}) {
    for (const bool solid : {false, true}) {
      const HMENU menu = MainWindow::MakePreviewMenu(hidden, solid);
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(GetMenuItemCount(menu), 5);
      struct Item {
        const wchar_t* text;
        int command;
        bool checked;
      };
      const Item items[] = {{L"隠線を消す", MainWindow::kHideLinesCommand, hidden},
                            {L"立体", MainWindow::kSolidCommand, solid},
                            {L"立体を CAD へ挿入", MainWindow::kInsertMassCommand, false}};
      for (UINT k = 0; k < 3; ++k) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, k, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), items[k].text);
        EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(k)), static_cast<UINT>(items[k].command));
        EXPECT_EQ((GetMenuState(menu, k, MF_BYPOSITION) & MF_CHECKED) != 0, items[k].checked);
      }
      EXPECT_NE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR, 0u);
      wchar_t text[64] = {};
      GetMenuStringW(menu, 4, text, 64, MF_BYPOSITION);
      EXPECT_EQ(std::wstring(text), L"バージョン情報");
      EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(MainWindow::kAboutCommand));
      DestroyMenu(menu);
    }
  }
}

}  // namespace
}  // namespace kavex
