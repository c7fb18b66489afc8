// kavex.exe: the main window beside the running CAD application.
#include <windows.h>

#include <commctrl.h>

#include "ui/views_file.h"
#include "win32/acad_link.h"
#include "win32/main_window.h"
#include "win32/platform.h"
#include "win32/win32_clock.h"
#include "win32/win_controls.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);

  using namespace kavex;
  Win32CadLink cad;
  // While the CAD application keeps the program waiting, the program's
  // windows are still painted, under the wait cursor.
  cad.WhileWaiting = [] {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    DispatchPendingPaints();
  };
  Win32Clock clock;
  HWND mainWindow = nullptr;
  Win32Dialogs dialogs(&mainWindow);

  MainFormEnv env;
  env.ExePath = ExecutablePath();
  env.SettingsPath = std::filesystem::path(env.ExePath).replace_extension(".ini");
  env.ViewsPath = ViewsFilePath(env.ExePath);
  env.Cad = &cad;
  env.Time = &clock;
  env.Ask = &dialogs;

  MainWindow window(env);
  if (!window.Create(instance, show)) return 1;
  mainWindow = window.Handle();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(mainWindow, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
