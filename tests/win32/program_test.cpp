// What Windows shows of the built programs, read back from the files: the
// version resource of kavex.exe in both languages and its icon in each
// size, the installer's version and icon; the folders the program is given
// by Windows and its write probe.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/utf16.h"
#include "tests/support/temp_dir.h"
#include "win32/main_window.h"
#include "win32/program_info.h"
#include "win32/program_version.h"
#include "win32/resource_ids.h"
#include "win32/user_folders.h"

namespace kavex {
namespace {

namespace fs = std::filesystem;

// The version resource of a file; empty when it has none.
std::vector<BYTE> VersionInfo(const fs::path& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<BYTE> info(size);
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) info.clear();
  return info;
}

// A string of the block ("041104B0") of a version resource, UTF-8; empty
// when missing.
std::string VersionString(std::vector<BYTE>& info, const wchar_t* block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
  if (info.empty() || !VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) {
    return {};
  }
  return Utf8FromWide(static_cast<const wchar_t*>(value));
}

// The languages and code pages the resource lists.
std::vector<std::pair<WORD, WORD>> Translations(std::vector<BYTE>& info) {
  void* value = nullptr;
  UINT length = 0;
  std::vector<std::pair<WORD, WORD>> out;
  if (info.empty() || !VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length)) {
    return out;
  }
  const WORD* words = static_cast<const WORD*>(value);
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) out.emplace_back(words[i], words[i + 1]);
  return out;
}

// The project's version with the fourth number, as the fixed part holds it.
const std::wstring kVersion = WideFromUtf8(KAVEX_PROJECT_VERSION);

TEST(ProgramResources, VersionOfKavexInJapaneseAndEnglish) {
  std::vector<BYTE> info = VersionInfo(fs::path(KAVEX_EXE));
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(Translations(info),
            (std::vector<std::pair<WORD, WORD>>{{0x0411, 1200}, {0x0409, 1200}}));
  for (const wchar_t* block : {L"041104B0", L"040904B0"}) {
    SCOPED_TRACE(Utf8FromWide(block));
    EXPECT_EQ(VersionString(info, block, L"ProductName"), "KAVEX");
    EXPECT_EQ(VersionString(info, block, L"FileVersion"), KAVEX_PROJECT_VERSION);
    EXPECT_EQ(VersionString(info, block, L"ProductVersion"), KAVEX_PROJECT_VERSION);
    EXPECT_EQ(VersionString(info, block, L"OriginalFilename"), "kavex.exe");
    EXPECT_EQ(VersionString(info, block, L"LegalCopyright").rfind("Copyright (C) ", 0), 0u);
    EXPECT_FALSE(VersionString(info, block, L"CompanyName").empty());
  }
  // Each language its own description, the Japanese one read as Japanese.
  EXPECT_NE(VersionString(info, L"041104B0", L"FileDescription").find("三面図から透視図"),
            std::string::npos);
  EXPECT_EQ(VersionString(info, L"040904B0", L"FileDescription").rfind("KAVEX ", 0), 0u);

  // The numbers Explorer compares: the project's version and 0.
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  const std::wstring text = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                            std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                            std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(text, kVersion);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

// The caption's version ("Ver. 2016. 10.8", spaced as the caption has
// always been) and the about box name the project's version: a new version
// number is not forgotten in either.
TEST(ProgramResources, CaptionAndAboutBoxNameTheVersion) {
  std::wstring caption = MainWindow::kCaption;
  const std::size_t ver = caption.find(L"Ver. ");
  ASSERT_NE(ver, std::wstring::npos);
  std::wstring number;
  for (const wchar_t c : caption.substr(ver + 5)) {
    if (c != L' ') number += c;
  }
  EXPECT_EQ(number, kVersion);
  EXPECT_EQ(AboutText(), "KAVEX\nバージョン " KAVEX_PROJECT_VERSION "\n" KAVEX_COPYRIGHT);
}

// A module of `file` for its resources only.
struct ResourceModule {
  explicit ResourceModule(const fs::path& file)
      : module(LoadLibraryExW(file.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module) FreeLibrary(module);
  }
  HMODULE module;
};

// The widths of the pictures of an icon group (0 stands for 256).
std::set<int> IconWidths(HMODULE module, LPCWSTR group) {
  std::set<int> widths;
  const HRSRC found = FindResourceW(module, group, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (!found) return widths;
  const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  WORD count = 0;
  std::memcpy(&count, dir + 4, sizeof count);
  for (WORD i = 0; i < count; ++i) {
    const int width = dir[6 + 14 * i];
    widths.insert(width == 0 ? 256 : width);
  }
  return widths;
}

// The pixels of an icon as 32-bit colour, row by row.
std::vector<DWORD> IconPixels(HICON icon, int size) {
  std::vector<DWORD> pixels(static_cast<std::size_t>(size) * size);
  ICONINFO ii{};
  if (!GetIconInfo(icon, &ii)) return {};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size;
  bi.bmiHeader.biHeight = -size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  const HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, ii.hbmColor, 0, size, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  if (rows != size) return {};
  return pixels;
}

TEST(ProgramResources, IconOfKavexInEachSize) {
  const ResourceModule exe{fs::path(KAVEX_EXE)};
  ASSERT_NE(exe.module, nullptr);
  EXPECT_EQ(IconWidths(exe.module, MAKEINTRESOURCEW(IDI_KAVEX)), (std::set<int>{16, 32, 48, 256}));
  // Each size loads as itself, the 256-pixel one (PNG inside) too.
  for (const int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const HICON icon = static_cast<HICON>(
        LoadImageW(exe.module, MAKEINTRESOURCEW(IDI_KAVEX), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    const std::vector<DWORD> pixels = IconPixels(icon, size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size) * size);
    // Not blank: the house's cyan lines are there.
    std::size_t cyan = 0;
    for (const DWORD p : pixels) cyan += (p & 0xFFFFFF) == 0x00E5FF;
    EXPECT_GT(cyan, static_cast<std::size_t>(size));
    DestroyIcon(icon);
  }
  // Explorer's view of the file: one icon.
  EXPECT_EQ(ExtractIconExW(fs::path(KAVEX_EXE).c_str(), -1, nullptr, nullptr, 0), 1u);
}

TEST(ProgramResources, TheInstallerCarriesTheIconAndTheVersion) {
  const fs::path setup(KAVEX_SETUP_EXE);
  // A version resource per language; Windows reads the one of the user's
  // language (Japanese here), which lists both.
  {
    const ResourceModule module{setup};
    ASSERT_NE(module.module, nullptr);
    for (const WORD language : {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
      EXPECT_NE(FindResourceExW(module.module, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), language),
                nullptr)
          << std::hex << language;
    }
  }
  std::vector<BYTE> info = VersionInfo(setup);
  const auto translations = Translations(info);
  ASSERT_FALSE(translations.empty());
  EXPECT_EQ(translations.front().first, 0x0411);
  wchar_t block[16];
  swprintf(block, 16, L"%04X%04X", translations.front().first, translations.front().second);
  EXPECT_EQ(VersionString(info, block, L"ProductName"), "KAVEX");
  EXPECT_EQ(VersionString(info, block, L"ProductVersion"), KAVEX_PROJECT_VERSION);
  EXPECT_EQ(VersionString(info, block, L"FileDescription"), "KAVEX セットアップ");
  // The installer's icon as Explorer takes it is the program's.
  HICON fromSetup = nullptr;
  ASSERT_EQ(ExtractIconExW(setup.c_str(), 0, &fromSetup, nullptr, 1), 1u);
  const ResourceModule exe{fs::path(KAVEX_EXE)};
  const HICON fromKavex = static_cast<HICON>(
      LoadImageW(exe.module, MAKEINTRESOURCEW(IDI_KAVEX), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(fromKavex, nullptr);
  EXPECT_EQ(IconPixels(fromSetup, 32), IconPixels(fromKavex, 32));
  DestroyIcon(fromSetup);
  DestroyIcon(fromKavex);
}

// The main window made here, in a program that carries kavex.exe's
// resources: its caption and task bar show the program's icon. (Wine
// answers no WM_GETICON from another process, so kavex.exe itself cannot
// be asked.)
TEST(ProgramResources, TheMainWindowShowsTheIcon) {
  MainWindow window{MainFormEnv{}};
  ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), SW_HIDE));
  for (const auto& [type, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
    SCOPED_TRACE(type);
    const int size = GetSystemMetrics(metric);
    const auto shown = reinterpret_cast<HICON>(SendMessageW(window.Handle(), WM_GETICON, type, 0));
    ASSERT_NE(shown, nullptr);
    const HICON own = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_KAVEX), IMAGE_ICON, size, size, 0));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(IconPixels(shown, size), IconPixels(own, size));
    DestroyIcon(own);
  }
  DestroyWindow(window.Handle());
}

TEST(UserFolders, WindowsNamesThemAndTheyExist) {
  const fs::path exe = fs::path(L"C:\\Program Files\\KAVEX\\kavex.exe");
  const SystemFolders folders = UserSystemFolders(exe);
  EXPECT_EQ(folders.exeFolder, fs::path(L"C:\\Program Files\\KAVEX"));
  for (const fs::path& f : {folders.roamingAppData, folders.localAppData, folders.temp}) {
    EXPECT_TRUE(fs::is_directory(f)) << f.string();
  }
  EXPECT_NE(folders.roamingAppData, folders.localAppData);
}

TEST(UserFolders, TheProbeWritesAndLeavesNothing) {
  const test::TempDir dir("kavex プローブ ");
  Win32FolderAccess access;
  EXPECT_TRUE(access.Writable(dir.path()));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(access.Writable(dir.File("missing")));

  const fs::path nested = dir.File("a") / "b" / "KAVEX";
  EXPECT_TRUE(access.Make(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(access.Make(nested));  // already there
  // A file where the folder should be: no folder.
  const fs::path blocked = dir.Write("file", "x");
  EXPECT_FALSE(access.Make(blocked));
  EXPECT_FALSE(access.Make(blocked / "KAVEX"));
}

}  // namespace
}  // namespace kavex
