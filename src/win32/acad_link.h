// The CAD link over the CAD application's windows: the main window found by
// caption and class among the top-level windows, command text handed to it
// as a copy-data message, and the prompt and history read from the two edits
// of its text window.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "cadlink/cad_link.h"

namespace kavex {

class Win32CadLink : public CadLink {
 public:
  // How long a send to the CAD application (a command, or a read of one of
  // its edits) may wait for it. A CAD application that does not answer in
  // this time is treated as absent for that call, so that a hung one cannot
  // freeze this program.
  static constexpr UINT kAnswerTimeoutMs = 3000;

  // --- CadLink ---
  bool ActivateAcad() noexcept override;
  // False, with nothing sent, when there is no CAD main window, when the text
  // has more than 511 UTF-16 units, or when the CAD application did not take
  // it in time (no WM_NULL follows then).
  bool SendAcadCommand(std::string_view text) noexcept override;
  // FindAcadTextWindow, then ReadWindowText of the command-line edit or the
  // history edit. The 100 ms wait before the read is the caller's
  // (ReadAcadCommandLine and ReadAcadHistory through the Clock).
  std::string CommandLineText() noexcept override;
  std::string HistoryText() noexcept override;
  bool AcadWindowAlive() noexcept override;

  // Searches the top-level windows front to back for the CAD main window;
  // the first match goes to AcadWindow and its process to AcadProcessId.
  // Returns AcadWindow, unchanged (possibly null or stale) when nothing
  // matched.
  HWND FindAcadWindow() noexcept;
  // FindAcadWindow, then the first text window of AcadProcessId into
  // AcadTextWindow, then its edits: three times the first child down to
  // AcadCommandLineEdit, and the next sibling of that to AcadHistoryEdit.
  // Returns AcadTextWindow.
  HWND FindAcadTextWindow() noexcept;
  // The window's text, UTF-8; empty for a null or dead handle, a window
  // without text, or one that does not answer in time.
  std::string ReadWindowText(HWND window) noexcept;

  // What the searches found. Only the searches write these, and a search
  // that finds nothing leaves them as they were: they can name windows that
  // no longer exist.
  HWND AcadWindow = nullptr;
  DWORD AcadProcessId = 0;
  HWND AcadTextWindow = nullptr;
  HWND AcadCommandLineEdit = nullptr;
  HWND AcadHistoryEdit = nullptr;
};

}  // namespace kavex
