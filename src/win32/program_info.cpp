#include "win32/program_info.h"

#include "common/utf16.h"
#include "win32/program_version.h"
#include "win32/resource_ids.h"

namespace kavex {

std::string AboutText() {
  return std::string("KAVEX\nバージョン ") + KAVEX_VERSION_TEXT + "\n" + KAVEX_COPYRIGHT;
}

void ShowAboutBox(HWND owner) {
  const std::wstring text = WideFromUtf8(AboutText());
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = owner;
  box.hInstance = GetModuleHandleW(nullptr);
  box.lpszText = text.c_str();
  box.lpszCaption = L"バージョン情報";
  box.dwStyle = MB_OK | MB_USERICON;
  box.lpszIcon = MAKEINTRESOURCEW(IDI_KAVEX);
  MessageBoxIndirectW(&box);
}

void SetProgramIcon(HWND window) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Shared icons of the system's sizes: loaded once, never destroyed.
  const auto icon = [&](int width, int height) {
    return reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KAVEX), IMAGE_ICON,
                                               width, height, LR_SHARED));
  };
  SendMessageW(window, WM_SETICON, ICON_BIG,
               icon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               icon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
}

}  // namespace kavex
