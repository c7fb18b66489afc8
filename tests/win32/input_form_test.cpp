// The input form as the capture shows it: Enter answers "OK" with the
// edit's text, Esc answers "キャンセル", and the question stands whole in
// its label however long it is.
#include "win32/input_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "common/utf16.h"
#include "tests/support/win_process.h"
#include "win32/win_controls.h"

namespace {

using kavex::TForm4;
using kavex::test::ChildWindow;
using kavex::test::ChildWindows;
using kavex::test::WaitFor;

// The longest question the capture asks.
constexpr const char* kLongQuestion = "Y 軸方向の距離(カメラ方向はマイナス)を入力:";

// Waits for the form, lets `look` see it, then posts `key` to its edit as
// the keyboard would, while this thread runs the form. *closedByKey: the
// key closed the form (else it was closed by its close button).
std::optional<std::string> AskAndPress(const char* question, UINT key,
                                       const std::function<void(HWND)>& look,
                                       bool* closedByKey = nullptr) {
  bool keyClosed = false;
  const DWORD formThread = GetCurrentThreadId();
  std::thread user([&] {
    HWND form = nullptr;
    HWND edit = nullptr;
    const bool shown = WaitFor([&] {
      form = FindWindowW(TForm4::kWindowClass, L"距離");
      edit = form ? FindWindowExW(form, nullptr, L"Edit", nullptr) : nullptr;
      // Ready once the form has put the focus in its edit.
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return edit && IsWindowVisible(form) && GetGUIThreadInfo(formThread, &info) &&
             info.hwndFocus == edit;
    });
    if (!shown) return;
    look(form);
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
    // A form that ignores the key is closed with its close button (an
    // answer of nothing), so that the test fails instead of hanging.
    keyClosed = WaitFor([&] { return !IsWindow(form); });
    if (!keyClosed) PostMessageW(form, WM_CLOSE, 0, 0);
  });
  auto answer = TForm4::Ask(nullptr, "距離", question, "-1500");
  user.join();
  if (closedByKey) *closedByKey = keyClosed;
  return answer;
}

TEST(InputForm, EnterAnswersOkAndEscCancels) {
  const struct {
    UINT key;
    std::optional<std::string> answer;
  } cases[] = {
      {VK_RETURN, "-1500"},
      {VK_ESCAPE, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool closedByKey = false;
    EXPECT_EQ(AskAndPress(kLongQuestion, c.key, [](HWND) {}, &closedByKey), c.answer);
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(FindWindowW(TForm4::kWindowClass, nullptr), nullptr);
  }
}

// The label's rectangle holds the text as the label draws it (wrapped at
// its width in its font); it lies inside the form and above the edit.
TEST(InputForm, TheQuestionIsShownWhole) {
  for (const char* question : {"距離を入力:", kLongQuestion,
                               "X 軸方向の距離(カメラ方向はマイナス)を入力してから OK を押す:"}) {
    SCOPED_TRACE(question);
    bool looked = false;
    AskAndPress(question, VK_ESCAPE, [&](HWND form) {
      looked = true;
      RECT client;
      GetClientRect(form, &client);
      const ChildWindow* label = nullptr;
      const ChildWindow* edit = nullptr;
      const auto children = ChildWindows(form);
      for (const ChildWindow& c : children) {
        if (c.cls == L"Static") label = &c;
        if (c.cls == L"Edit") edit = &c;
      }
      ASSERT_NE(label, nullptr);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(label->text, kavex::WideFromUtf8(question));
      const auto font = reinterpret_cast<HFONT>(SendMessageW(label->hwnd, WM_GETFONT, 0, 0));
      const LONG width = label->rect.right - label->rect.left;
      const RECT needed = kavex::WrappedTextRect(label->hwnd, font, label->text, width);
      EXPECT_LE(needed.right, width);
      EXPECT_LE(needed.bottom, label->rect.bottom - label->rect.top);
      EXPECT_GE(label->rect.left, 0);
      EXPECT_LE(label->rect.right, client.right);
      EXPECT_LE(label->rect.bottom, edit->rect.top);
    });
    EXPECT_TRUE(looked);
  }
}

// Not a check: the scene of docs/input-form*.png, run by
// scripts/screenshot-input-form.sh. Shows the longest question, writes the
// form's rectangle to the file named by KAVEX_SCREENSHOT_MARKER and waits
// for the picture.
TEST(InputForm, DISABLED_QuestionScene) {
  AskAndPress(kLongQuestion, VK_ESCAPE, [](HWND form) {
    SetWindowPos(form, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    Sleep(1000);
    RECT r;
    GetWindowRect(form, &r);
    if (const char* marker = std::getenv("KAVEX_SCREENSHOT_MARKER")) {
      std::ofstream(marker) << r.left << " " << r.top << " " << (r.right - r.left) << " "
                            << (r.bottom - r.top) << "\n";
    }
    Sleep(8000);
  });
}

}  // namespace
