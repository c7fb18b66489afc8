// Windows that the CAD link takes for the CAD application's: a main window
// that logs what it is sent, and a text window with the command-line edit
// three levels down and the history edit beside it. Used by the link tests
// and by cad_windows_helper.exe, which puts them in a process of their own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kavex::test {

inline constexpr wchar_t kMainClass[] = L"Afx:00400000:8:00010003:00000000:00000000";
inline constexpr wchar_t kTextClass[] = L"Afx:00400000:b:00010003:00000000:00000000";
// An "Afx:" class that is neither a main nor a text window, and a class that
// is not "Afx:" at all.
inline constexpr wchar_t kOtherAfxClass[] = L"Afx:00400000:0:00010003:00000000:00000000";
inline constexpr wchar_t kPlainClass[] = L"KavexTestFrame";

// One message that reached a main window: WM_COPYDATA with its record, or
// WM_NULL.
struct CadMessage {
  UINT message = 0;
  ULONG_PTR dwData = 0;
  DWORD cbData = 0;
  std::u16string data;  // the cbData bytes as UTF-16 units
};

struct CadMessageLog {
  std::vector<CadMessage> messages;
  // When set, each command text is appended to this edit, as the CAD
  // application shows typed input in its history.
  HWND echoTo = nullptr;

  int Count(UINT message) const;
};

// The classes above, for this process; once is enough, more is harmless.
void RegisterCadWindowClasses();

// A top-level window (not shown) of one of the classes above. A window of
// kMainClass logs into `log` when one is given.
HWND CreateTopLevel(const wchar_t* className, const wchar_t* caption, CadMessageLog* log = nullptr);

struct CadWindows {
  HWND main = nullptr;  // null for a text window alone
  HWND text = nullptr;
  HWND commandLine = nullptr;
  HWND history = nullptr;
};

// A text window: panel, panel, then the command-line edit and the history
// edit below it.
CadWindows CreateTextWindow(const wchar_t* className, const wchar_t* caption, const wchar_t* prompt,
                            const wchar_t* history);
// A main window, then its text window in front of it.
CadWindows CreateCadWindows(const wchar_t* mainCaption, const wchar_t* textCaption,
                            const wchar_t* prompt, const wchar_t* history, CadMessageLog* log);
void DestroyCadWindows(CadWindows& windows);

// Handles every message waiting for this thread.
void PumpMessages();

}  // namespace kavex::test
