#include "win32/platform.h"

#include <string>

#include "common/utf16.h"
#include "win32/input_form.h"

namespace kavex {
std::filesystem::path ExecutablePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return std::filesystem::path(buf);
    }
    buf.resize(buf.size() * 2);
  }
}

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), type);
}

bool Win32Dialogs::AskYesNo(std::string_view text, std::string_view caption) {
  return ShowMessageBox(*owner_, text, caption, MB_YESNO) == IDYES;
}

std::optional<std::string> Win32Dialogs::AskInput(std::string_view caption,
                                                  std::string_view label,
                                                  std::string_view preset) {
  return TForm4::Ask(*owner_, caption, label, preset);
}

// Above every window while its owner is (MainWindow::KeepOnTop): in front
// of a CAD application that does not answer.
void Win32Dialogs::ShowError(std::string_view text) {
  const HWND owner = *owner_;
  const bool onTop = owner && (GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST);
  ShowMessageBox(owner, text, "KAVEX", MB_OK | MB_ICONERROR | (onTop ? MB_TOPMOST : 0));
}

void Win32Dialogs::ShowMessage(std::string_view text, std::string_view caption) {
  ShowMessageBox(*owner_, text, caption, MB_OK);
}

}  // namespace kavex
