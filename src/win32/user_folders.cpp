#include "win32/user_folders.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <system_error>

namespace kavex {
namespace {

namespace fs = std::filesystem;

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR p = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &p)) && p) folder = p;
  CoTaskMemFree(p);
  return folder;
}

fs::path TempFolder() {
  wchar_t buf[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  if (n == 0 || n > MAX_PATH) return {};
  return fs::path(buf).parent_path();  // without the trailing backslash
}

bool OnCommandLine(const wchar_t* option) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return false;
  bool found = false;
  for (int i = 1; i < count && !found; ++i) found = lstrcmpiW(args[i], option) == 0;
  LocalFree(args);
  return found;
}

}  // namespace

SystemFolders UserSystemFolders(const fs::path& exePath) {
  SystemFolders folders;
  if (!OnCommandLine(kReadOnlyExeFolderSwitch)) folders.exeFolder = exePath.parent_path();
  folders.roamingAppData = KnownFolder(FOLDERID_RoamingAppData);
  folders.localAppData = KnownFolder(FOLDERID_LocalAppData);
  folders.temp = TempFolder();
  return folders;
}

bool Win32FolderAccess::Writable(const fs::path& folder) {
  const std::wstring name = L"~kavex-probe-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64()) + L".tmp";
  const fs::path probe = folder / name;
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return DeleteFileW(probe.c_str()) != 0;
}

bool Win32FolderAccess::Make(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

}  // namespace kavex
