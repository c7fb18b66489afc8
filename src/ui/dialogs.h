// The modal questions the main window asks. The Windows program shows real
// dialogs owned by the main window; tests answer from a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavex {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with Yes and No; true only for Yes.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;

  // The input form: its caption, the question in Label1 and the preset
  // answer in Edit1. The answer when the user pressed OK; nothing for
  // "キャンセル" or the caption's close button.
  virtual std::optional<std::string> AskInput(std::string_view caption, std::string_view label,
                                              std::string_view preset) = 0;

  // A message box with an OK button, for a failure the user must know of.
  virtual void ShowError(std::string_view text) = 0;

  // A plain message box with an OK button and its own caption.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

}  // namespace kavex
