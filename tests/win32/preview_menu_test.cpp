// The preview's menu as the main window builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/main_window.h"
#include "win32/picture_output.h"

namespace kavex {
namespace {

std::wstring Text(HMENU menu, int at) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(at), text, 128, MF_BYPOSITION);
  return text;
}

bool Checked(HMENU menu, int at) { return (GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_CHECKED) != 0; }
bool Separator(HMENU menu, int at) {
  return (GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

TEST(PreviewMenu, TheChecksShowTheStateAndThePicturesAndTheVersionFollow) {
  for (const bool hidden : {false, true}) {
    for (const bool solid : {false, true}) {
      for (const bool weights : {false, true}) {
        const HMENU menu = MainWindow::MakePreviewMenu(hidden, solid, weights);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(GetMenuItemCount(menu), 10);
        struct Item {
          int at;
          const wchar_t* text;
          int command;
          bool checked;
        };
        const Item items[] = {
            {0, L"隠線を消す", MainWindow::kHideLinesCommand, hidden},
            {1, L"立体", MainWindow::kSolidCommand, solid},
            {2, L"線の太さ", MainWindow::kLineWeightsCommand, weights},
            {4, L"立体を CAD へ挿入", MainWindow::kInsertMassCommand, false},
            {5, L"画像として保存…", MainWindow::kSavePictureCommand, false},
            {6, L"クリップボードにコピー", MainWindow::kCopyPictureCommand, false},
            {9, L"バージョン情報", MainWindow::kAboutCommand, false},
        };
        for (const Item& item : items) {
          EXPECT_EQ(Text(menu, item.at), item.text);
          EXPECT_EQ(GetMenuItemID(menu, item.at), static_cast<UINT>(item.command));
          EXPECT_EQ(Checked(menu, item.at), item.checked) << item.at;
        }
        EXPECT_TRUE(Separator(menu, 3));
        EXPECT_EQ(Text(menu, 7), L"視点");
        EXPECT_NE(GetSubMenu(menu, 7), nullptr);
        EXPECT_TRUE(Separator(menu, 8));
        DestroyMenu(menu);
      }
    }
  }
}

// Each viewpoint by its name (an "&" shown as itself), with its three
// commands; without any, only "今の視点を保存…".
TEST(PreviewMenu, TheViewpointsByName) {
  const HMENU none = MainWindow::MakePreviewMenu(false, false, false, {});
  const HMENU empty = GetSubMenu(none, 7);
  ASSERT_EQ(GetMenuItemCount(empty), 1);
  EXPECT_EQ(Text(empty, 0), L"今の視点を保存…");
  EXPECT_EQ(GetMenuItemID(empty, 0), static_cast<UINT>(MainWindow::kSaveViewpointCommand));
  DestroyMenu(none);

  const HMENU menu = MainWindow::MakePreviewMenu(false, false, false, {"南東から", "A&B"});
  const HMENU views = GetSubMenu(menu, 7);
  ASSERT_EQ(GetMenuItemCount(views), 4);
  EXPECT_TRUE(Separator(views, 1));
  EXPECT_EQ(Text(views, 2), L"南東から");
  EXPECT_EQ(Text(views, 3), L"A&&B");
  for (int i = 0; i < 2; ++i) {
    const HMENU one = GetSubMenu(views, 2 + i);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(GetMenuItemCount(one), 3);
    const std::wstring texts[] = {L"この視点にする", L"名前の変更…", L"削除…"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Text(one, k), texts[k]);
      EXPECT_EQ(GetMenuItemID(one, k), static_cast<UINT>(MainWindow::kViewpointCommands + 4 * i + k));
    }
  }
  DestroyMenu(menu);
}

// The title's font on Windows: one the system has, with Japanese glyphs
// (under Wine, the IPA font that fontconfig hands to GDI or its file).
TEST(TitleFont, TheSystemHasAJapaneseFont) {
  const auto font = SystemJapaneseFont();
  ASSERT_NE(font, nullptr) << "no Japanese font (fonts-ipafont-gothic)";
  const auto glyph = font->GlyphOf(U'図');
  ASSERT_TRUE(glyph);
  EXPECT_FALSE(glyph->outline.Empty());
  EXPECT_GT(glyph->advance, 0.5);
}

}  // namespace
}  // namespace kavex
