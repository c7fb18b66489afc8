#include "win32/acad_link.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

#include "cadlink/window_rules.h"
#include "common/utf16.h"

namespace kavex {
namespace {

// No SMTO_ABORTIFHUNG: the system calls a thread hung when it has not
// asked for a message for some seconds, and under Wine that includes a CAD
// application that has merely sat idle in its message loop while the user
// paused; the send would then be dropped at once. While this thread waits,
// messages sent to it are still handled, as with a plain SendMessageW.
constexpr UINT kSendFlags = SMTO_NORMAL;

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

struct WindowSearch {
  bool textWindow = false;  // false: the main window
  DWORD processId = 0;      // for the text window: the main window's process
  HWND found = nullptr;
};

BOOL CALLBACK VisitTopLevelWindow(HWND window, LPARAM param) noexcept {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  // Read into char16_t storage: wchar_t is the same 16-bit unit here.
  char16_t caption[kMaxWindowText + 1];
  const int captionLength =
      GetWindowTextW(window, reinterpret_cast<LPWSTR>(caption), static_cast<int>(std::size(caption)));
  if (captionLength <= 0) return TRUE;
  char16_t className[kMaxWindowText + 1];
  const int classLength =
      GetClassNameW(window, reinterpret_cast<LPWSTR>(className), static_cast<int>(std::size(className)));
  if (classLength <= 0) return TRUE;

  const std::u16string_view captionText(caption, static_cast<std::size_t>(captionLength));
  const std::u16string_view classText(className, static_cast<std::size_t>(classLength));
  if (!search.textWindow) {
    if (!IsAcadMainWindow(captionText, classText)) return TRUE;
  } else {
    if (!IsAcadTextWindow(captionText, classText)) return TRUE;
    if (ProcessOf(window) != search.processId) return TRUE;
  }
  search.found = window;
  return FALSE;
}

bool IsLiveWindow(HWND window) { return window != nullptr && IsWindow(window); }

}  // namespace

HWND Win32CadLink::FindAcadWindow() noexcept {
  WindowSearch search;
  EnumWindows(VisitTopLevelWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found != nullptr) {
    AcadWindow = search.found;
    AcadProcessId = ProcessOf(search.found);
  }
  return AcadWindow;
}

HWND Win32CadLink::FindAcadTextWindow() noexcept {
  FindAcadWindow();
  WindowSearch search;
  search.textWindow = true;
  search.processId = AcadProcessId;
  // Without a CAD process known, no window can belong to it.
  if (AcadProcessId != 0) EnumWindows(VisitTopLevelWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found != nullptr) AcadTextWindow = search.found;

  // GetWindow gives null for a null or dead handle, so a missing step
  // leaves both edits null.
  HWND edit = AcadTextWindow;
  for (int step = 0; step < 3; ++step) edit = edit != nullptr ? GetWindow(edit, GW_CHILD) : nullptr;
  AcadCommandLineEdit = edit;
  AcadHistoryEdit = edit != nullptr ? GetWindow(edit, GW_HWNDNEXT) : nullptr;
  return AcadTextWindow;
}

AcadInstance Win32CadLink::FoundAcad() const noexcept {
  return AcadInstance{reinterpret_cast<std::uintptr_t>(AcadWindow), AcadProcessId};
}

bool Win32CadLink::ReachAcad() noexcept {
  const HWND bound = reinterpret_cast<HWND>(bound_.window);
  const bool boundAlive = IsLiveWindow(bound) && ProcessOf(bound) == bound_.processId;
  status_ = ReachStatus(FoundAcad(), IsLiveWindow(AcadWindow), bound_, boundAlive);
  return status_ == CadStatus::Ok;
}

bool Win32CadLink::Ask(HWND window, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) noexcept {
  const DWORD start = GetTickCount();
  bool waited = false;
  const auto over = [&](CadStatus status) {
    status_ = status;
    if (waited && WaitOver) {
      try {
        WaitOver();
      } catch (...) {
      }
    }
    return status == CadStatus::Ok;
  };
  for (;;) {
    const DWORD tryStart = GetTickCount();
    if (SendMessageTimeoutW(window, msg, wp, lp, kSendFlags, kTryMs, result) != 0) {
      return over(CadStatus::Ok);
    }
    // Closed, or its process ended: said at once.
    if (!IsWindow(window)) return over(CadStatus::NoCad);
    // A refusal that came at once is not waited out in a busy loop.
    const DWORD spent = GetTickCount() - tryStart;
    if (spent < kTryMs) Sleep(kTryMs - spent);
    if (WhileWaiting) {
      waited = true;
      bool goOn = true;
      try {
        goOn = WhileWaiting(GetTickCount() - start);
      } catch (...) {
      }
      if (!goOn) return over(CadStatus::Stopped);
    }
  }
}

bool Win32CadLink::Hand(HWND window, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) noexcept {
  // A question first that may be given up on without harm (not WM_NULL,
  // which stands for the wake-up after a command), with this program's
  // windows repainted meanwhile. Once it is answered the CAD application
  // is reading its messages, and the real one follows at once.
  DWORD_PTR ignored = 0;
  if (!Ask(window, WM_GETTEXTLENGTH, 0, 0, &ignored)) return false;
  if (SendMessageTimeoutW(window, msg, wp, lp, kSendFlags, kHandLimitMs, result) != 0) {
    status_ = CadStatus::Ok;
    return true;
  }
  status_ = IsWindow(window) ? CadStatus::NotAnswering : CadStatus::NoCad;
  return false;
}

std::string Win32CadLink::ReadWindowText(HWND window) noexcept {
  status_ = CadStatus::Ok;
  if (window == nullptr) return {};
  DWORD_PTR length = 0;
  if (!Ask(window, WM_GETTEXTLENGTH, 0, 0, &length)) return {};
  // The result is an LRESULT: a negative one comes back as a huge number.
  if (static_cast<LRESULT>(length) <= 0 || length >= static_cast<DWORD_PTR>(INT_MAX)) return {};
  try {
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    DWORD_PTR copied = 0;
    if (!Ask(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
             reinterpret_cast<LPARAM>(text.data()), &copied)) {
      return {};
    }
    // Text that grew in between was cut to the buffer; stop at the NUL
    // whatever the count says.
    text.resize(std::min<std::size_t>(static_cast<std::size_t>(copied), text.size()));
    const std::size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    return Utf16ToUtf8(text);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::string Win32CadLink::CommandLineText() noexcept {
  FindAcadTextWindow();
  if (!ReachAcad()) return {};
  return ReadWindowText(AcadCommandLineEdit);
}

std::string Win32CadLink::HistoryText() noexcept {
  FindAcadTextWindow();
  if (!ReachAcad()) return {};
  return ReadWindowText(AcadHistoryEdit);
}

bool Win32CadLink::AcadWindowAlive() noexcept { return IsLiveWindow(AcadWindow); }

bool Win32CadLink::SendAcadCommand(std::string_view text) noexcept {
  FindAcadWindow();
  if (!ReachAcad()) return false;

  AcadCommandRecord record;
  try {
    if (!MakeAcadCommandRecord(Utf8ToUtf16(text), record)) {
      status_ = CadStatus::TooLong;
      return false;
    }
  } catch (const std::bad_alloc&) {
    status_ = CadStatus::TooLong;
    return false;
  }
  COPYDATASTRUCT data{};
  data.dwData = AcadCommandRecord::kDwData;
  data.cbData = record.cbData;
  data.lpData = record.buffer.data();
  // The receiver's result means nothing; only whether it took the message.
  DWORD_PTR result = 0;
  if (!Hand(AcadWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), &result)) {
    return false;
  }
  // Wakes the CAD application's message loop so that it takes up the input.
  PostMessageW(AcadWindow, WM_NULL, 0, 0);
  return true;
}

bool Win32CadLink::ActivateAcad() noexcept {
  FindAcadWindow();
  if (!ReachAcad()) return false;
  // Whether the system lets the window come to the front is its own
  // business: the request is all there is to do.
  SetForegroundWindow(AcadWindow);
  return true;
}

}  // namespace kavex
