// The CAD application as the rest of the program reaches it: command text
// in, prompt and history text out. The Windows program implements it over
// the CAD application's windows; tests use a stand-in.
#pragma once

#include <string>
#include <string_view>

namespace kavex {

class CadLink {
 public:
  virtual ~CadLink() = default;

  // Searches the CAD main window afresh and asks for it to be the foreground
  // window. False when there is none.
  virtual bool ActivateAcad() = 0;

  // Searches the CAD main window afresh and hands it `text` (UTF-8) as typed
  // input. False when there is no CAD main window, or the text did not reach
  // it.
  virtual bool SendAcadCommand(std::string_view text) = 0;

  // Searches both CAD windows afresh and reads the command-line edit (the
  // current prompt) or the history edit right away, UTF-8. Empty when
  // there is nothing to read.
  virtual std::string CommandLineText() = 0;
  virtual std::string HistoryText() = 0;

  // Whether the CAD main window found by the last search still exists; no
  // new search.
  virtual bool AcadWindowAlive() = 0;
};

// The local date and time, for time-stamped file names.
struct LocalTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The blocking waits and the clock. Tests pass one that never sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Wait(int milliseconds) = 0;
  virtual LocalTime Now() = 0;
};

// The CAD application's current prompt, read after a 100 ms wait that gives
// it time to answer a command sent just before: exactly "コマンド: " while
// it waits for a command.
std::string ReadAcadCommandLine(CadLink& link, Clock& clock);
// The CAD application's command history, after the same wait.
std::string ReadAcadHistory(CadLink& link, Clock& clock);

}  // namespace kavex
