// The program's place in the system: its own path, message boxes, the
// dialogs of the main window.
#pragma once

#include <windows.h>

#include <filesystem>

#include "ui/dialogs.h"

namespace kavex {

// The full path of the running executable.
std::filesystem::path ExecutablePath();

// A message box owned by `owner` (none when null); UTF-8 texts.
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// The questions of the main window, owned by it.
class Win32Dialogs : public Dialogs {
 public:
  explicit Win32Dialogs(HWND* owner) : owner_(owner) {}
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> AskInput(std::string_view caption, std::string_view label,
                                      std::string_view preset) override;
  void ShowError(std::string_view text) override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

 private:
  HWND* owner_;  // the main window, once it exists
};

}  // namespace kavex
