// The input form: a small modal dialog with a question, one edit, "OK" and
// "キャンセル". One instance serves one question. Enter is "OK", Esc is
// "キャンセル".
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "win32/base_window.h"

namespace kavex {

class TForm4 : public BaseWindow<TForm4> {
 public:
  // The designed client size at 96 DPI, for a question of one line; the
  // form grows to hold a longer question whole.
  static constexpr int kClientWidth = 245;
  static constexpr int kClientHeight = 106;
  // The form's window class, by which tests find it.
  static constexpr const wchar_t* kWindowClass = L"KavexInputForm";

  // Shows the form modally, centred on `owner`, with `caption`, the whole
  // question in Label1 (wrapped) and `preset` in Edit1. The text of Edit1
  // after "OK"; nothing after "キャンセル" or the caption's close button.
  static std::optional<std::string> Ask(HWND owner, std::string_view caption,
                                        std::string_view label, std::string_view preset);

 private:
  friend class BaseWindow<TForm4>;
  TForm4() = default;

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void OnCommand(int id, int code);
  void OnClose();

  HWND edit_ = nullptr;
  bool done_ = false;
  bool ok_ = false;
  std::wstring answer_;
};

}  // namespace kavex
