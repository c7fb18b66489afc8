// The program's place in the system: its own path, message boxes, the
// dialogs of the main window and the DXF reader's messages.
#pragma once

#include <windows.h>

#include <filesystem>

#include "dxf/dxf_reader.h"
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

 private:
  HWND* owner_;  // the main window, once it exists
};

// The DXF reader's read-error and busy boxes.
class Win32DxfMessageBox : public DxfMessageBox {
 public:
  void Show(std::uintptr_t owner, const std::string& text, const std::string& caption) override;
};

}  // namespace kavex
