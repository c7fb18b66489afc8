// For the tests that drive programs under Wine: a program started for the
// test, waiting for a condition, and the windows of a program as a user sees
// them.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kavex::test {

// A program started for a test, in `dir` (the test's own folder when
// empty); ended when the test lets it go while it still runs.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& exe, const std::wstring& args,
               const std::filesystem::path& dir = {}) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + exe.wstring() + L"\"";
    if (!args.empty()) cmd += L" " + args;
    // Under a loaded Wine a start right after the executable was copied
    // can fail once; a person would try again, and so does the test.
    for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
      if (attempt > 0) Sleep(500);
      started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                dir.empty() ? nullptr : dir.c_str(), &si, &pi_) != 0;
      if (!started_) error_ = GetLastError();
    }
  }
  ~ChildProcess() {
    if (!started_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return started_; }
  // Why the last attempt to start failed (GetLastError), 0 if it started.
  DWORD StartError() const { return started_ ? 0 : error_; }
  HANDLE Handle() const { return pi_.hProcess; }
  DWORD Id() const { return pi_.dwProcessId; }
  bool WaitForExit(DWORD ms) {
    return started_ && WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0;
  }
  // The exit code once it ended within `ms`, or -1.
  int ExitCode(DWORD ms) {
    if (!WaitForExit(ms)) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  PROCESS_INFORMATION pi_{};
  DWORD error_ = 0;
  bool started_ = false;
};

// Polls `done` every 25 ms for up to `ms`; whether it came true.
inline bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  for (int waited = 0; waited < ms; waited += 25) {
    if (done()) return true;
    Sleep(25);
  }
  return done();
}

// The text of a window of any process, as WM_GETTEXT gives it (the content
// of an edit); empty when the window does not answer within two seconds.
inline std::wstring TextOf(HWND hwnd) {
  wchar_t buf[512] = {};
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return buf;
}

struct ChildWindow {
  HWND hwnd;
  std::wstring cls;
  std::wstring text;
  RECT rect;  // in the parent's client coordinates
};

// Every window below `parent`, children of children included.
inline std::vector<ChildWindow> ChildWindows(HWND parent) {
  struct Ctx {
    HWND parent;
    std::vector<ChildWindow> out;
  } ctx{parent, {}};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        wchar_t cls[256] = {};
        GetClassNameW(h, cls, 256);
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, c->parent, reinterpret_cast<POINT*>(&r), 2);
        c->out.push_back(ChildWindow{h, cls, TextOf(h), r});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.out;
}

// The first window below `parent` with this text, and with its top-left
// corner at (x, y) when x is not negative; null when there is none.
inline HWND FindChild(HWND parent, const std::wstring& text, int x = -1, int y = -1) {
  for (const ChildWindow& c : ChildWindows(parent)) {
    if (c.text == text && (x < 0 || (c.rect.left == x && c.rect.top == y))) return c.hwnd;
  }
  return nullptr;
}

// The first edit control below `parent` (its class may carry a version
// prefix); null when there is none.
inline HWND FindEdit(HWND parent) {
  for (const ChildWindow& c : ChildWindows(parent)) {
    if (c.cls.size() >= 4 && _wcsicmp(c.cls.c_str() + c.cls.size() - 4, L"edit") == 0) {
      return c.hwnd;
    }
  }
  return nullptr;
}

// The top-level windows in the order EnumWindows visits them: front first.
inline std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND w, LPARAM p) noexcept -> BOOL {
        try {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        } catch (...) {
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

}  // namespace kavex::test
