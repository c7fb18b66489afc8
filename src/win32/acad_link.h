// The CAD link over the CAD application's windows: the main window found by
// caption and class among the top-level windows, command text handed to it
// as a copy-data message, and the prompt and history read from the two edits
// of its text window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "cadlink/cad_link.h"

namespace kavex {

class Win32CadLink : public CadLink {
 public:
  // A call waits for the CAD application to take its message (a command,
  // or a read of one of its edits) for as long as the CAD application's
  // window lives: one that is merely idle takes it at once, one that is
  // busy (a large export, a regeneration) when it is done. The user may
  // stop the wait (WhileWaiting); a window that goes ends it at once
  // (CadStatus::NoCad).
  // The wait is made of tries this long; between them WhileWaiting runs.
  static constexpr UINT kTryMs = 100;
  // Once the CAD application has answered the question that comes before a
  // command, how long the command itself may take to be taken; past this it
  // is reported as not answering (CadStatus::NotAnswering), as it may be
  // taken later or never.
  static constexpr DWORD kHandLimitMs = 10000;

  // Run between the tries of a wait for the CAD application, from the
  // second on, with the milliseconds waited so far: the program repaints
  // its windows there (and shows the wait cursor), and tells the user after
  // a while what it waits for and how to stop. False stops the wait: the
  // call fails with CadStatus::Stopped. Nothing when empty.
  std::function<bool(DWORD waitedMs)> WhileWaiting;
  // Run when a wait that ran WhileWaiting is over, however it ended.
  std::function<void()> WaitOver;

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
  CadStatus LastStatus() const noexcept override { return status_; }
  AcadInstance FoundAcad() const noexcept override;
  void BindAcad(AcadInstance cad) noexcept override { bound_ = cad; }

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
  // without text, or one that does not answer in time (LastStatus tells
  // these apart).
  std::string ReadWindowText(HWND window) noexcept;

  // What the searches found. Only the searches write these, and a search
  // that finds nothing leaves them as they were: they can name windows that
  // no longer exist.
  HWND AcadWindow = nullptr;
  DWORD AcadProcessId = 0;
  HWND AcadTextWindow = nullptr;
  HWND AcadCommandLineEdit = nullptr;
  HWND AcadHistoryEdit = nullptr;

 private:
  // A fresh search for the main window; true when it exists and is the
  // bound CAD application (if one is bound). Sets LastStatus.
  bool ReachAcad() noexcept;
  // Sends a message that changes nothing in the CAD application (a
  // question: WM_GETTEXTLENGTH, WM_GETTEXT) in tries of kTryMs until it is
  // answered, while the window lives and WhileWaiting lets it go on. A try
  // given up on is taken back, unanswered, so trying again is harmless.
  // Sets LastStatus.
  bool Ask(HWND window, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) noexcept;
  // Hands the CAD application a message that must arrive once (a command):
  // a question first, as Ask, then the message itself, bounded by
  // kHandLimitMs. Sets LastStatus.
  bool Hand(HWND window, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) noexcept;

  CadStatus status_ = CadStatus::Ok;
  AcadInstance bound_;
};

}  // namespace kavex
