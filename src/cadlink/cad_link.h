// The CAD application as the rest of the program reaches it: command text
// in, prompt and history text out. The Windows program implements it over
// the CAD application's windows; tests use a stand-in.
#pragma once

#include <string>
#include <string_view>

// The clock and the reads of the prompt and the history that go with the
// link, for the files that reach them through this header.
#include "cadlink/acad_var.h"
#include "cadlink/clock.h"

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

}  // namespace kavex
