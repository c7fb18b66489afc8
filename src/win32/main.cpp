// kavex.exe: the main window beside the running CAD application.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <filesystem>

#include "ui/data_folders.h"
#include "win32/acad_link.h"
#include "win32/main_window.h"
#include "win32/platform.h"
#include "win32/user_folders.h"
#include "win32/win32_clock.h"
#include "win32/win_controls.h"

namespace {

// One KAVEX per user session: two would drive the same CAD application and
// write the same settings and views files, the last to close winning. The
// mutex is the session's own (Local\) and lives as long as the process.
constexpr const wchar_t* kOneKavexMutex = L"Local\\KAVEX-one-per-session";

// The KAVEX that runs already: its window (or the dialog it shows) to the
// front, restored when minimised. Its window may not be made yet when it
// was started a moment ago: waited for a few seconds.
void BringRunningKavexForward() {
  HWND running = nullptr;
  for (int waited = 0; waited < 5000 && running == nullptr; waited += 50) {
    running = FindWindowW(kavex::MainWindow::kWindowClass, nullptr);
    if (running == nullptr) Sleep(50);
  }
  if (running == nullptr) return;
  if (IsIconic(running)) ShowWindowAsync(running, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(running));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const HANDLE oneKavex = CreateMutexW(nullptr, FALSE, kOneKavexMutex);
  if (oneKavex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    BringRunningKavexForward();
    CloseHandle(oneKavex);
    return 0;
  }

  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);

  using namespace kavex;
  Win32CadLink cad;
  // While the CAD application keeps the program waiting, the program's
  // windows are still painted, under the wait cursor; once the main window
  // is there, it says what it waits for and takes Esc to stop.
  MainWindow* shown = nullptr;
  cad.WhileWaiting = [&shown](DWORD waitedMs) {
    if (shown != nullptr) return shown->WhileCadWaits(waitedMs);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    DispatchPendingPaints();
    return true;
  };
  cad.WaitOver = [&shown] {
    if (shown != nullptr) shown->CadWaitOver();
  };
  Win32Clock clock;
  HWND mainWindow = nullptr;
  Win32Dialogs dialogs(&mainWindow);

  MainFormEnv env;
  env.ExePath = ExecutablePath();
  // Beside the executable in a folder it may write in, else in the user's
  // application data; the user is told of a folder that cannot be made.
  Win32FolderAccess access;
  const DataFolders folders = ChooseDataFolders(UserSystemFolders(env.ExePath), access);
  if (!folders.problem.empty()) {
    ShowMessageBox(nullptr, folders.problem, "KAVEX", MB_OK | MB_ICONWARNING);
  }
  PlaceDataFiles(env, folders);
  // The insert files serve only their insert: a week later they go.
  RemoveOldInsertFiles(ExeNameIn(env.WorkFolder, env.ExePath).parent_path(), env.ExePath,
                       std::filesystem::file_time_type::clock::now() - std::chrono::days(7));
  env.Cad = &cad;
  env.Time = &clock;
  env.Ask = &dialogs;

  MainWindow window(env);
  if (!window.Create(instance, show)) return 1;
  mainWindow = window.Handle();
  shown = &window;

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(mainWindow, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
