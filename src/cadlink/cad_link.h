// The CAD application as the rest of the program reaches it: command text
// in, prompt and history text out. The Windows program implements it over
// the CAD application's windows; tests use a stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The clock and the reads of the prompt and the history that go with the
// link, for the files that reach them through this header.
#include "cadlink/acad_var.h"
#include "cadlink/clock.h"

namespace kavex {

// One running CAD application as a search finds it: its main window (the
// handle's value) and its process. Both 0 when none was found.
struct AcadInstance {
  std::uintptr_t window = 0;
  std::uint32_t processId = 0;
  explicit operator bool() const { return window != 0; }
  friend bool operator==(const AcadInstance&, const AcadInstance&) = default;
};

// How the last call to the CAD application ended.
enum class CadStatus : std::uint8_t {
  Ok,            // it took the text, or answered the read
  NoCad,         // no CAD main window (none found, or the bound one is gone)
  NotAnswering,  // its window exists but did not take a command it had made room for
  Stopped,       // busy, and the user stopped waiting for it
  OtherCad,      // a search found another CAD application than the bound one
  TooLong,       // the text is longer than the channel takes: nothing sent
};

// Whether a call may go to the CAD application that a search found
// (`found`, {} for none), when the link is bound to `bound` ({} for none):
// Ok; NoCad when none was found alive or the bound one is gone (closed,
// perhaps started again as another); OtherCad when another one stands in
// front of the bound one, which is still there.
CadStatus ReachStatus(AcadInstance found, bool foundAlive, AcadInstance bound, bool boundAlive);

class CadLink {
 public:
  virtual ~CadLink() = default;

  // Searches the CAD main window afresh and asks for it to be the foreground
  // window. False when there is none.
  virtual bool ActivateAcad() = 0;

  // Searches the CAD main window afresh and hands it `text` (UTF-8) as typed
  // input. False when there is no CAD main window, or the text did not reach
  // it; LastStatus says which.
  virtual bool SendAcadCommand(std::string_view text) = 0;

  // Searches both CAD windows afresh and reads the command-line edit (the
  // current prompt) or the history edit right away, UTF-8. Empty when
  // there is nothing to read, and then LastStatus tells a CAD application
  // that has nothing to show from one that could not be read.
  virtual std::string CommandLineText() = 0;
  virtual std::string HistoryText() = 0;

  // Whether the CAD main window found by the last search still exists; no
  // new search.
  virtual bool AcadWindowAlive() = 0;

  // The outcome of the last ActivateAcad, SendAcadCommand, CommandLineText
  // or HistoryText.
  virtual CadStatus LastStatus() const = 0;

  // The CAD application the last search found; {} before any was found.
  virtual AcadInstance FoundAcad() const = 0;

  // Ties the calls that follow to `cad`: a call whose search finds another
  // CAD application first (OtherCad) or finds `cad`'s window gone (NoCad)
  // reaches nothing. {} unties them: each call goes to whichever CAD
  // application its search finds, as by default.
  virtual void BindAcad(AcadInstance cad) = 0;
};

// One piece of work with one CAD application (a capture, an insert): it
// talks only to the CAD application that was in front when it began, and
// its first failed call ends it, so that nothing more reaches any CAD
// application after a command that did not arrive. The link it wraps is
// bound for the lifetime of this object; one such object at a time.
class CadWork : public CadLink {
 public:
  explicit CadWork(CadLink& link) : link_(link) {}
  ~CadWork() override { link_.BindAcad({}); }
  CadWork(const CadWork&) = delete;
  CadWork& operator=(const CadWork&) = delete;

  // ActivateAcad on the wrapped link, then binds it to the CAD application
  // found. False, with Failure() saying why, when there is none.
  bool Begin();

  // Ok until a call fails; then why the first one failed.
  CadStatus Failure() const { return failure_; }
  bool Failed() const { return failure_ != CadStatus::Ok; }

  // --- CadLink: the wrapped link's, until the first failure; after it
  // each call does nothing and reports that failure. ---
  bool ActivateAcad() override;
  bool SendAcadCommand(std::string_view text) override;
  std::string CommandLineText() override;
  std::string HistoryText() override;
  bool AcadWindowAlive() override { return !Failed() && link_.AcadWindowAlive(); }
  CadStatus LastStatus() const override { return failure_; }
  AcadInstance FoundAcad() const override { return cad_; }
  // Bound already, from Begin on: nothing to change.
  void BindAcad(AcadInstance) override {}

 private:
  // Takes the wrapped link's outcome; true when it was Ok.
  bool Took();

  CadLink& link_;
  AcadInstance cad_;
  CadStatus failure_ = CadStatus::Ok;
};

}  // namespace kavex
