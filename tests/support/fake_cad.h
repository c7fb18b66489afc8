// The CAD application for in-process tests: the stand-in's command line
// behind the CadLink interface (and FakeClock, a clock that never sleeps).
#pragma once

#include <string>
#include <string_view>

#include "cadlink/cad_link.h"
#include "tests/support/fake_clock.h"
#include "tools/cadstub/cad_session.h"

namespace kavex {

class FakeCad : public CadLink {
 public:
  CadSession Session;
  bool Running = true;  // false: no CAD main window to be found
  int Activations = 0;

  bool ActivateAcad() override {
    if (!Running) return false;
    ++Activations;
    return true;
  }
  bool SendAcadCommand(std::string_view text) override {
    if (!Running) return false;
    Session.Type(text);
    return true;
  }
  std::string CommandLineText() override { return Running ? Session.CommandLine() : ""; }
  std::string HistoryText() override { return Running ? Session.History() : ""; }
  bool AcadWindowAlive() override { return Running; }
};

}  // namespace kavex
