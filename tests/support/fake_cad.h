// The CAD application for in-process tests: the stand-in's command line
// behind the CadLink interface (and FakeClock, a clock that never sleeps).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cadlink/cad_link.h"
#include "tests/support/fake_clock.h"
#include "tools/cadstub/cad_session.h"

namespace kavex {

class FakeCad : public CadLink {
 public:
  CadSession Session;
  bool Running = true;   // false: no CAD main window to be found
  bool Hung = false;     // its window is there but takes nothing
  // Busy, and the user stopped the wait for it.
  bool WaitStopped = false;
  // Another CAD application has come in front of this one: a search finds
  // that one first (whose session this fake does not keep).
  bool OtherInFront = false;
  int Activations = 0;
  // When not negative: how many more texts it takes before it hangs.
  int SendsBeforeHang = -1;
  // Which run of the CAD application this is: each Restart starts a new
  // one, with a new window and process and an empty session in the same
  // edition.
  std::uint32_t Run = 1;
  // When set, what the CAD application's edits show instead of the
  // stand-in's text (numbers in another unit format, an answer not shown
  // yet): given the text, returns what is read.
  std::function<std::string(const std::string&)> Shows;

  void Restart() {
    ++Run;
    Session = CadSession(Session.Language());
    Running = true;
    Hung = false;
  }

  bool ActivateAcad() override {
    if (!Reach()) return false;
    ++Activations;
    return true;
  }
  bool SendAcadCommand(std::string_view text) override {
    if (SendsBeforeHang == 0) Hung = true;
    if (SendsBeforeHang > 0) --SendsBeforeHang;
    if (!Reach() || !Answers()) return false;
    Session.Type(text);
    return true;
  }
  std::string CommandLineText() override {
    return Reach() && Answers() ? Shown(Session.CommandLine()) : "";
  }
  std::string HistoryText() override {
    return Reach() && Answers() ? Shown(Session.History()) : "";
  }
  bool AcadWindowAlive() override { return Running && (!found_ || found_ == Instance()); }
  CadStatus LastStatus() const override { return status_; }
  AcadInstance FoundAcad() const override { return found_; }
  void BindAcad(AcadInstance cad) override { bound_ = cad; }

 private:
  std::string Shown(const std::string& text) const { return Shows ? Shows(text) : text; }
  AcadInstance Instance() const { return AcadInstance{0x1000u + Run, 4000u + Run}; }
  // The search: the running instance, if any, as the real link finds it.
  bool Reach() {
    if (Running) found_ = OtherInFront ? AcadInstance{0x9000, 9000} : Instance();
    const bool foundAlive = Running;
    status_ = ReachStatus(found_, foundAlive, bound_, Running && bound_ == Instance());
    return status_ == CadStatus::Ok;
  }
  bool Answers() {
    if (Hung) status_ = CadStatus::NotAnswering;
    if (WaitStopped) status_ = CadStatus::Stopped;
    return !Hung && !WaitStopped;
  }

  AcadInstance found_;
  AcadInstance bound_;
  CadStatus status_ = CadStatus::Ok;
};

}  // namespace kavex
