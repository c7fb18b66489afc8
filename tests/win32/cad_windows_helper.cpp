// A second CAD application for the CAD link tests: the window pair in a
// process of its own.
//
//   cad_windows_helper.exe instance|hung READY-EVENT QUIT-EVENT
//
// "instance" keeps answering messages and echoes each command text into its
// history; it sends its main window to the back of the Z order and leaves
// its text window in front. "hung" makes its windows and then stops taking
// messages until told to quit. Both set READY-EVENT once the windows exist,
// end when QUIT-EVENT is set (or after a minute, should the test be gone),
// and exit with the number of WM_NULL messages their main window got.
#include <windows.h>

#include <cwchar>

#include "cad_windows.h"

using namespace kavex::test;

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 100;
  const bool hung = std::wcscmp(argv[1], L"hung") == 0;
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
  HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
  if (ready == nullptr || quit == nullptr) return 101;

  RegisterCadWindowClasses();
  CadMessageLog log;
  CadWindows cad = CreateCadWindows(L"AutoCAD 2016 - [Other.dwg]",
                                    L"AutoCAD テキスト ウィンドウ - Other.dwg",
                                    L"別のプロセス: ", L"コマンド: ", &log);
  if (cad.main == nullptr || cad.commandLine == nullptr || cad.history == nullptr) return 102;
  log.echoTo = cad.history;
  if (!hung) {
    SetWindowPos(cad.main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetEvent(ready);

  const DWORD limit = 60000;
  if (hung) {
    WaitForSingleObject(quit, limit);
  } else {
    const ULONGLONG end = GetTickCount64() + limit;
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      if (now >= end) break;
      const DWORD wait = MsgWaitForMultipleObjects(1, &quit, FALSE, static_cast<DWORD>(end - now),
                                                   QS_ALLINPUT);
      if (wait != WAIT_OBJECT_0 + 1) break;  // quit, time-out or failure
      PumpMessages();
    }
  }
  // Whatever was left waiting, a late command included.
  PumpMessages();
  return log.Count(WM_NULL);
}
