// Measures how long kavex.exe takes from its start to a drawn main window:
// starts it, waits until its main window is visible, then until the program
// waits for input (its first paint done, and the views of the last run
// read), closes it; several times, then prints every time and the medians
// in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "win32/main_window.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: startup_probe KAVEX.EXE [RUNS]\n");
    return 2;
  }
  const std::wstring exe = argv[1];
  const int runs = argc > 2 ? _wtoi(argv[2]) : 10;
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  std::vector<double> times, shown;
  const auto ms = [&](const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) /
           static_cast<double>(freq.QuadPart);
  };
  for (int i = 0; i < runs; ++i) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    LARGE_INTEGER t0, tShown, t1;
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
      std::fwprintf(stderr, L"cannot start %ls\n", exe.c_str());
      return 1;
    }
    // No WaitForInputIdle: kavex.exe reads the last views once its window
    // is shown, and would not be idle until then.
    HWND w = nullptr;
    for (int k = 0; k < 20000 && !(w && IsWindowVisible(w)); ++k) {
      w = FindWindowW(kavex::MainWindow::kWindowClass, nullptr);
      if (!(w && IsWindowVisible(w))) Sleep(1);
    }
    QueryPerformanceCounter(&tShown);
    // The window has painted once it answers: a round trip through its queue.
    DWORD_PTR r = 0;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &r);
    QueryPerformanceCounter(&t1);
    shown.push_back(ms(t0, tShown));
    times.push_back(ms(t0, t1));
    PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::printf("run %d: shown %.1f ms, answering %.1f ms\n", i + 1, shown.back(), times.back());
  }
  std::sort(shown.begin(), shown.end());
  std::printf("median start to a shown window: %.1f ms over %d runs\n", shown[shown.size() / 2],
              runs);
  std::sort(times.begin(), times.end());
  std::printf("median start to drawn window: %.1f ms over %d runs\n", times[times.size() / 2], runs);
  return 0;
}
